#include "link/console.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <cstdio>
#include <cstdlib>

#include <io.h>
#include <windows.h>

namespace morvel {

namespace {

void EnableEscapeSequences(DWORD whichHandle)
{
    const HANDLE handle = GetStdHandle(whichHandle);
    DWORD mode = 0;
    if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode))
        SetConsoleMode(handle, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
}

// A program built for windows has no standard output of its own; started from a console, it
// borrows that console for its answers. Handles the caller redirected stay as they are.
void BorrowParentConsole()
{
    if (GetStdHandle(STD_OUTPUT_HANDLE) != nullptr && GetStdHandle(STD_ERROR_HANDLE) != nullptr)
        return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (GetStdHandle(STD_OUTPUT_HANDLE) == nullptr && std::freopen("CONOUT$", "w", stdout) != nullptr)
        SetStdHandle(STD_OUTPUT_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stdout))));
    if (GetStdHandle(STD_ERROR_HANDLE) == nullptr && std::freopen("CONOUT$", "w", stderr) != nullptr)
        SetStdHandle(STD_ERROR_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stderr))));
}

} // namespace

void PrepareConsole()
{
    // No "program has stopped working" box, no "insert a disk" box; the C runtime's messages
    // (abort()'s among them) go to stderr, not to a message box.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    _set_error_mode(_OUT_TO_STDERR);
    BorrowParentConsole();
    SetConsoleOutputCP(CP_UTF8);
    EnableEscapeSequences(STD_OUTPUT_HANDLE);
    EnableEscapeSequences(STD_ERROR_HANDLE);
}

namespace {

std::function<void()> g_interruptHandler;

// Runs on a thread of the system's: the handler is queued to the event loop.
BOOL WINAPI OnConsoleControl(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        return FALSE;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] { g_interruptHandler(); }, Qt::QueuedConnection);
    return TRUE;
}

} // namespace

void OnInterrupt(std::function<void()> handler)
{
    if (g_interruptHandler)
        return;
    g_interruptHandler = std::move(handler);
    SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

} // namespace morvel
