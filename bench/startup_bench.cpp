// Time from process start to the main window shown: launches the start-up probe several times
// and reports the median, the fastest and the slowest run. Goal: median under 300 ms. With
// "history", to the History window's first paint after the main window's. With "shop", the
// window has a shop server set that takes connections and never answers (a socket in a
// temporary folder that nobody accepts on, in a configuration folder of the bench's own); goal:
// median under 150 ms, as without a server.
//
//   morvel_startup_bench [RUNS] [history|shop]   (default 11; under Xvfb: xvfb-run -a morvel_startup_bench)
// The history is the one under XDG_DATA_HOME: point it at a big one to time the window with it.
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// One launch: milliseconds from spawning the probe to its "shown" line; negative on failure.
double TimeOneStart(const char* probe, const char* argument)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    char* const argv[] = {const_cast<char*>(probe), const_cast<char*>(argument), nullptr};

    const Clock::time_point start = Clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, probe, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return -1;
    }
    std::string received;
    char buffer[64];
    while (received.find("shown\n") == std::string::npos) {
        const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        received.append(buffer, static_cast<std::size_t>(got));
    }
    const Clock::time_point shown = Clock::now();
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (received.find("shown\n") == std::string::npos)
        return -1;
    return std::chrono::duration<double, std::milli>(shown - start).count();
}

// A shop server that never answers: a listening socket where libpq looks for the server's,
// whose connections nobody accepts, and the window's setting that names it. Returns the socket.
int SilentShopServer(const std::filesystem::path& folder)
{
    const std::filesystem::path config = folder / "config" / "morvel";
    std::filesystem::create_directories(config);
    std::ofstream(config / "morvel-loader.conf") << "[shop]\nserver=host=" << folder.string()
                                                 << " dbname=morvel user=morvel\n";
    setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = (folder / ".s.PGSQL.5432").string();
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || listen(listener, 64) != 0)
        return -1;
    return listener;
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 11;
    if (runs < 1) {
        std::fprintf(stderr, "usage: morvel_startup_bench [RUNS] [history]\n");
        return 2;
    }
    const char* argument = argc > 2 ? argv[2] : nullptr;
    const bool shop = argument && std::strcmp(argument, "shop") == 0;
    std::filesystem::path shopFolder;
    int shopSocket = -1;
    if (shop) {
        char folder[] = "/tmp/morvel-startup-shop-XXXXXX";
        if (!mkdtemp(folder)) {
            std::fprintf(stderr, "cannot make a temporary folder\n");
            return 1;
        }
        shopFolder = folder;
        shopSocket = SilentShopServer(shopFolder);
        if (shopSocket < 0) {
            std::fprintf(stderr, "cannot listen in %s\n", folder);
            return 1;
        }
        argument = nullptr; // the probe itself starts as always
    }
    TimeOneStart(MORVEL_STARTUP_PROBE, argument);  // warm the file cache; not counted
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double ms = TimeOneStart(MORVEL_STARTUP_PROBE, argument);
        if (ms < 0) {
            std::fprintf(stderr, "the start-up probe did not show its window\n");
            return 1;
        }
        times.push_back(ms);
    }
    if (shop) {
        close(shopSocket);
        std::filesystem::remove_all(shopFolder);
    }
    std::sort(times.begin(), times.end());
    const double median = times.size() % 2 ? times[times.size() / 2]
                                           : (times[times.size() / 2 - 1] + times[times.size() / 2]) / 2;
    std::printf("start-up to %s shown over %d runs: median %.1f ms, fastest %.1f ms, slowest %.1f ms"
                " (goal: median under %d ms)\n",
                argument ? "History window" : shop ? "window with a silent shop server" : "window", runs, median,
                times.front(), times.back(), shop ? 150 : 300);
    return 0;
}
