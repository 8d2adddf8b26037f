#pragma once

#include <functional>

namespace morvel {

// Readies the process for a terminal, once at the start of main(). On Linux there is nothing to
// do. On Windows: lines go out in UTF-8 and the progress line's escape sequences work in the
// console; a window program started from a console answers --help and --version there; and a
// fatal error or a crash ends the program with its exit status instead of opening a box that
// waits for a click (which would hang a script or a test run). The system's side lives in
// console_posix.cpp and console_windows.cpp.
void PrepareConsole();

// From now on Ctrl-C (SIGINT, SIGTERM on Linux; the console's Ctrl-C and Ctrl-Break on Windows)
// no longer ends the program: `handler` runs on the event loop instead, once per press, for a
// command that must finish what it started and sum it up. A read of standard input that waits
// when it comes returns without a line. Call once, with a running QCoreApplication.
void OnInterrupt(std::function<void()> handler);

} // namespace morvel
