// morvel-sim: a simulated Morvel module on a pseudo-terminal, for trying the loader and the
// command-line tool without hardware.
#include "link/wire_trace.h"
#include "link_lock.h"
#include "pty_module.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cerrno>
#include <cstdint>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using morvel::sim::ModuleMemory;
using morvel::sim::ModuleOptions;

// Written in front of every message and put into the help's usage line in place of the path the
// program was started with.
constexpr char kProgram[] = "morvel-sim";
constexpr char kDescription[] =
    "Simulates a Morvel module on a pseudo-terminal and prints the path of its port. Options inject\n"
    "the faults of real modules and cables.";
// Printed after Qt's help text. Status 0 is main's normal return, 1 is each setup failure inside
// main, and 2 is what usageError returns.
constexpr char kExitStatuses[] =
    "\nExit status:\n"
    "  0  stopped by a signal (SIGINT, SIGTERM) or after a hang-up it was told to make\n"
    "  1  the port, the link or the memory file could not be set up, or another morvel-sim serves the link\n"
    "  2  the command line was wrong\n";

// Filled by Parse. An empty link or memoryFile turns that feature off, since main only acts on
// them when they are non-empty. The codes stay Masked unless --trace-codes is given.
struct Arguments {
    ModuleOptions options;
    std::string link;
    std::string memoryFile;
    bool trace = false;
    morvel::SecretCodes codes = morvel::SecretCodes::Masked;
};

// The self-pipe trick: a signal only writes a byte; the main thread stops the module.
int g_signalPipe[2] = {-1, -1};

// Runs in signal context, so it does nothing but write() one byte. That byte makes the pipe's read
// end readable, which ends the poll loop in main; the write's result is discarded on purpose.
void OnSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(g_signalPipe[1], &byte, 1);
}

// Accepts only text that converts wholly to a long that is not negative. For example, "12" gives
// 12, while "-3", "1.5" and "" give nullopt, which Parse turns into a usage error naming the
// option.
std::optional<long> Number(const QString& text)
{
    bool ok = false;
    const long value = text.toLong(&ok);
    if (!ok || value < 0)
        return std::nullopt;
    return value;
}

// The command line, or the exit status when there is nothing to run (help, version, a mistake).
std::variant<Arguments, int> Parse(const QStringList& commandLine)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(kDescription));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Shows this help."));
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Shows the version."));
    parser.addOptions({help, version});
    const QCommandLineOption link(QStringLiteral("link"), QStringLiteral("Keep a symbolic link PATH to the port while running, and PATH.lock beside it. "
                                                 "Refused while another morvel-sim serves PATH; a link whose "
                                                 "simulator is gone is replaced."),
                                  QStringLiteral("PATH"));
    const QCommandLineOption memory(QStringLiteral("memory"),
                                    QStringLiteral("Load the 2048-byte memory from FILE (if it exists) and save it there "
                                                   "after every programming run; FILE's folder must exist."),
                                    QStringLiteral("FILE"));
    const QCommandLineOption ack(QStringLiteral("ack"),
                                 QStringLiteral("Reply to each frame with TEXT (default OK*1; \"*1\" is a faulty module; "
                                                "a reply without OK*1 makes the tool finish with *5*1)."),
                                 QStringLiteral("TEXT"));
    const QCommandLineOption silent(QStringLiteral("silent"), QStringLiteral("Never answer."));
    const QCommandLineOption silentAfter(QStringLiteral("silent-after"), QStringLiteral("Answer N times, then fall silent."),
                                         QStringLiteral("N"));
    const QCommandLineOption split(QStringLiteral("split"),
                                   QStringLiteral("Write replies in pieces of N bytes, a few ms apart."), QStringLiteral("N"));
    const QCommandLineOption garbage(QStringLiteral("garbage"), QStringLiteral("Send N junk bytes ahead of every reply."),
                                     QStringLiteral("N"));
    const QCommandLineOption delay(QStringLiteral("delay"), QStringLiteral("Wait MS milliseconds before every reply."),
                                   QStringLiteral("MS"));
    const QCommandLineOption pace(QStringLiteral("pace"),
                                  QStringLiteral("Move bytes at the 115200-baud wire rate (at real-time priority where "
                                                 "allowed, to keep time on a busy machine)."));
    const QCommandLineOption hangUpAfter(QStringLiteral("hang-up-after"),
                                         QStringLiteral("Hang up once N bytes have been sent."), QStringLiteral("N"));
    const QCommandLineOption trace(QStringLiteral("trace"),
                                   QStringLiteral("Print every reception and write on stderr, with the time since the "
                                                  "run began; the SIM PIN and the SMS access code shown as ****. A run "
                                                  "begins with the reception that completes \"*2*1\" or \"*3*1\"; "
                                                  "before the first, the time counts from the start."));
    const QCommandLineOption traceCodes(QStringLiteral("trace-codes"),
                                        QStringLiteral("Trace as --trace does, with the codes shown."));
    const QCommandLineOption corrupt(QStringLiteral("corrupt"),
                                     QStringLiteral("Store the programmed byte at memory OFFSET (0 to 2047) wrongly (its "
                                                    "lowest bit flipped), as a worn memory cell does."),
                                     QStringLiteral("OFFSET"));
    parser.addOptions({link, memory, ack, silent, silentAfter, split, garbage, delay, pace, hangUpAfter, corrupt,
                       trace, traceCodes});

    // Prints "morvel-sim: PROBLEM (see morvel-sim --help)" on stderr and yields exit status 2.
    const auto usageError = [&parser](const QString& problem) {
        std::cerr << kProgram << ": " << problem.toLocal8Bit().constData() << " (see " << kProgram << " --help)\n";
        return 2;
    };
    if (!parser.parse(commandLine))
        return usageError(parser.errorText());
    // Help is checked before version and before positional arguments, so "-h extra" still prints
    // help and exits 0.
    if (parser.isSet(help)) {
        // Qt's usage line names the program by the path it was started with.
        QString text = parser.helpText();
        // Replaces everything before the first newline. For example, "Usage:
        // /usr/local/bin/morvel-sim [options]" becomes "Usage: morvel-sim [options]".
        text.replace(0, text.indexOf(u'\n'), QStringLiteral("Usage: %1 [options]").arg(QString::fromLatin1(kProgram)));
        std::cout << text.toLocal8Bit().constData() << kExitStatuses;
        return 0;
    }
    if (parser.isSet(version)) {
        std::cout << kProgram << ' ' << MORVEL_VERSION << '\n';
        return 0;
    }
    // Every setting comes from an option, so any bare word on the command line is a mistake.
    if (!parser.positionalArguments().isEmpty())
        return usageError(QStringLiteral("takes no file arguments"));

    Arguments arguments;
    // QCommandLineParser gives an empty value for an unset option, and an empty string means no
    // link.
    arguments.link = parser.value(link).toLocal8Bit().toStdString();
    arguments.memoryFile = parser.value(memory).toLocal8Bit().toStdString();
    if (parser.isSet(ack))
        arguments.options.acknowledgement = parser.value(ack).toLocal8Bit().toStdString();
    // The numeric loop below runs after this, so giving both --silent and --silent-after 3 leaves
    // repliesBeforeSilence at 3.
    if (parser.isSet(silent))
        arguments.options.repliesBeforeSilence = 0;
    // --trace-codes alone is enough to turn tracing on; it does not also need --trace.
    arguments.trace = parser.isSet(trace) || parser.isSet(traceCodes);
    if (parser.isSet(traceCodes))
        arguments.codes = morvel::SecretCodes::Shown;
    // One option sets both flags, so wire pacing always asks for real-time priority as well.
    if (parser.isSet(pace)) {
        arguments.options.paceAtWireRate = true;
        arguments.options.realTimePriority = true;
    }
    // The numeric options, each with where its value goes.
    const std::pair<const QCommandLineOption*, std::function<void(long)>> numbers[] = {
        {&silentAfter, [&](long n) { arguments.options.repliesBeforeSilence = n; }},
        {&split, [&](long n) { arguments.options.splitBytes = std::size_t(n); }},
        {&garbage, [&](long n) { arguments.options.garbageBytes = std::size_t(n); }},
        {&delay, [&](long n) { arguments.options.delay = std::chrono::milliseconds(n); }},
        {&hangUpAfter, [&](long n) { arguments.options.hangUpAfterBytes = n; }},
        {&corrupt, [&](long n) { arguments.options.corruptOffset = n; }},
    };
    // Options are checked in the table's order, and the first bad value stops parsing with status
    // 2. The message uses the option's first name, as in "--split takes a whole number of 0 or
    // more".
    for (const auto& [option, apply] : numbers) {
        if (!parser.isSet(*option))
            continue;
        const std::optional<long> number = Number(parser.value(*option));
        if (!number)
            return usageError(QStringLiteral("--%1 takes a whole number of 0 or more").arg(option->names().constFirst()));
        apply(*number);
    }
    // The range is checked only after every value has been applied. With the 2048-byte memory the
    // help describes, "--corrupt 2048" is refused and the message offers 0 to 2047.
    if (arguments.options.corruptOffset >= long(morvel::sim::kMemorySize))
        return usageError(QStringLiteral("--corrupt takes a memory offset from 0 to %1").arg(morvel::sim::kMemorySize - 1));
    return arguments;
}

// The memory file must be one the module can keep its memory in: an existing file, or a new one
// in a folder that exists and takes it.
bool LoadMemory(const std::string& file, ModuleMemory& memory)
{
    struct stat status {};
    // A file that cannot be stat'ed is treated as a new module. Its folder must then be writable
    // and searchable, because SaveMemory creates FILE.tmp there and renames it. A bare name like
    // "mem.bin" is checked against ".".
    if (::stat(file.c_str(), &status) != 0) {
        const std::string folder = std::filesystem::path(file).parent_path().empty()
                                       ? std::string(".")
                                       : std::filesystem::path(file).parent_path().string();
        if (::access(folder.c_str(), W_OK | X_OK) != 0) {
            std::cerr << "morvel-sim: cannot keep the memory in " << file << ": " << folder << ": "
                      << std::strerror(errno) << '\n';
            return false;
        }
        // The caller's memory stays as it was, which is zero-filled in main.
        return true; // a fresh module: all zero
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::cerr << "morvel-sim: cannot read " << file << '\n';
        return false;
    }
    // Reads exactly memory.size() bytes. A shorter file is refused, and any bytes past that size
    // are never read.
    in.read(reinterpret_cast<char*>(memory.data()), std::streamsize(memory.size()));
    if (in.gcount() != std::streamsize(memory.size())) {
        std::cerr << "morvel-sim: " << file << " does not hold " << memory.size() << " bytes\n";
        return false;
    }
    return true;
}

void SaveMemory(const std::string& file, const ModuleMemory& memory)
{
    // Writes to FILE.tmp and then renames it over FILE, so a failed write never leaves a partly
    // written FILE behind.
    const std::string temporary = file + ".tmp";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(memory.data()), std::streamsize(memory.size()));
    out.close();
    // The stream is checked after close(), so a failure in open, write or the final flush all end
    // up here. A failed save is only reported; the simulator keeps running.
    if (!out || std::rename(temporary.c_str(), file.c_str()) != 0)
        std::cerr << "morvel-sim: cannot save memory to " << file << '\n';
}

// Identifies the link itself (not its target): a link made again by another module, even to a
// reused terminal path and with a reused inode number, is made at another moment.
struct LinkIdentity {
    // Both fields are 0 when IdentifyLink cannot lstat the path, so two missing links compare
    // equal.
    ino_t inode = 0;
    std::int64_t changedNs = 0;
    bool operator==(const LinkIdentity&) const = default;
};

LinkIdentity IdentifyLink(const std::string& link)
{
    struct stat status {};
    if (::lstat(link.c_str(), &status) != 0)
        return {};
    // lstat describes the link itself, not its target. The ctime becomes nanoseconds, so 5 s plus
    // 7 ns gives 5000000007.
    return {status.st_ino, std::int64_t(status.st_ctim.tv_sec) * 1'000'000'000 + status.st_ctim.tv_nsec};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QString::fromLatin1(kProgram));
    QCoreApplication::setApplicationVersion(QStringLiteral(MORVEL_VERSION));
    // Parse returns an int for help, version or a command-line mistake, and main returns that int
    // as the exit status.
    const std::variant<Arguments, int> parsed = Parse(QCoreApplication::arguments());
    if (const int* finished = std::get_if<int>(&parsed))
        return *finished;
    const Arguments* arguments = &std::get<Arguments>(parsed);
    // An exception from building or running the module ends the program with status 1.
    try {
        morvel::sim::PtyModule module(arguments->options);
        // The memory is loaded and set before Start. After each programming run the handler saves
        // the programmed memory back to the file.
        if (!arguments->memoryFile.empty()) {
            ModuleMemory memory{};
            if (!LoadMemory(arguments->memoryFile, memory))
                return 1;
            module.SetMemory(memory);
            // The file name is captured by value, so the handler holds its own string.
            module.SetProgrammedHandler([file = arguments->memoryFile](const ModuleMemory& programmed) {
                SaveMemory(file, programmed);
            });
        }
        // The module's own view of the wire: what it receives is what the tool sent.
        std::optional<morvel::WireTrace> trace;
        // The trace is written from the module's side. Bytes the module received count as
        // ToModule, and every other wire event counts as FromModule.
        if (arguments->trace) {
            trace.emplace([](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); },
                          morvel::WireTrace::Side::Module, arguments->codes);
            module.SetWireObserver([&trace](morvel::sim::PtyModule::Wire wire, std::string_view bytes) {
                trace->Record(wire == morvel::sim::PtyModule::Wire::Received ? morvel::WireDirection::ToModule
                                                                             : morvel::WireDirection::FromModule,
                              bytes);
            });
        }
        // A link another simulator serves is left to it; a link whose simulator is gone is stale.
        std::optional<morvel::sim::LinkLock> linkLock;
        // The lock is taken before the link is touched. Without it, two simulators could both
        // delete and remake the same link.
        if (!arguments->link.empty()) {
            linkLock.emplace(arguments->link);
            switch (linkLock->Take()) {
            case morvel::sim::LinkLock::Outcome::Taken:
                break;
            case morvel::sim::LinkLock::Outcome::HeldByOther:
                std::cerr << "morvel-sim: " << arguments->link << " is served by another morvel-sim";
                // The holder is 0 when the lock file had no PID that could be read, and then the
                // PID is left out of the message.
                if (linkLock->holder() > 0)
                    std::cerr << " (PID " << linkLock->holder() << ')';
                std::cerr << "; stop it first, or choose another --link\n";
                return 1;
            case morvel::sim::LinkLock::Outcome::Failed:
                std::cerr << "morvel-sim: cannot lock " << linkLock->path() << ": " << linkLock->error() << '\n';
                return 1;
            }
        }
        LinkIdentity ownLink;
        if (!arguments->link.empty()) {
            ::unlink(arguments->link.c_str());
            if (::symlink(module.PortPath().c_str(), arguments->link.c_str()) != 0) {
                std::cerr << "morvel-sim: cannot link " << arguments->link << ": " << std::strerror(errno) << '\n';
                return 1;
            }
            // Recorded here so that at exit the link is removed only if it is still the one made
            // here.
            ownLink = IdentifyLink(arguments->link);
        }
        // endl flushes the output, so a program reading this output gets the port path right away.
        std::cout << module.PortPath() << std::endl;

        // The pipe is created before the handlers are installed, because OnSignal writes into
        // g_signalPipe[1].
        if (pipe(g_signalPipe) != 0)
            return 1;
        std::signal(SIGINT, OnSignal);
        std::signal(SIGTERM, OnSignal);
        // Started only after the handlers are in place, so SIGINT or SIGTERM during a run always
        // goes through the pipe.
        module.Start();
        // Wait for a signal or the module hanging up.
        while (!module.HungUp()) {
            // The 100 ms timeout means a hang-up is noticed within about a tenth of a second even
            // when no signal arrives. A readable pipe ends the wait at once.
            pollfd wait{g_signalPipe[0], POLLIN, 0};
            if (::poll(&wait, 1, 100) > 0)
                break;
        }
        // The module is stopped before the link is removed.
        module.Stop();
        // Leave alone a link that another module has taken over meanwhile.
        if (!arguments->link.empty() && IdentifyLink(arguments->link) == ownLink)
            ::unlink(arguments->link.c_str());
        // Leaving the block destroys linkLock first, which unlinks PATH.lock while still holding
        // it and then closes it.
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "morvel-sim: " << error.what() << '\n';
        return 1;
    }
}
