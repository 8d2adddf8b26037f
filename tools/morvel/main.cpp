// morvel: the command-line tool for settings files and modules.
#include "fields/nearest_names.h"
#include "link/console.h"
#include "tools/morvel/cli_support.h"
#include "tools/morvel/commands.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

using morvel::cli::Command;

// One line per subcommand; a new subcommand adds its line here and its file beside this one.
constexpr Command kCommands[] = {
    {"encode", "[--force] SETTINGS.orv IMAGE.bin", "Encode the settings into the module's memory image.",
     morvel::cli::RunEncode},
    {"decode", "[--onto BASE.orv] [--force] IMAGE.bin SETTINGS.orv", "Decode a memory image into a settings file.",
     morvel::cli::RunDecode},
    {"dump", "[--json] SETTINGS.orv", "Print every field of a settings file.", morvel::cli::RunDump},
    {"diff", "[--all] [--json] A.orv B.orv", "List the fields in which two settings files differ.",
     morvel::cli::RunDiff},
    {"defaults", "[--force] SETTINGS.orv", "Write a settings file holding the start-up defaults.", morvel::cli::RunDefaults},
    {"program",
     "--port PORT|auto [--wait SECONDS] [--trace] [--backup OLD.orv [--force]] [--no-verify] [--json] [--no-history] "
     "SETTINGS.orv",
     "Program the settings into the module on PORT and verify them.", morvel::cli::RunProgram},
    {"read", "--port PORT|auto [--wait SECONDS] [--trace] [--onto BASE.orv] [--force] [--no-history] OUT.orv",
     "Read the module on PORT into a settings file.", morvel::cli::RunRead},
    {"verify", "--port PORT|auto [--wait SECONDS] [--trace] [--json] [--no-history] SETTINGS.orv",
     "Check that the module on PORT holds the settings of a file.", morvel::cli::RunVerify},
    {"ports", "[--json]", "List the serial ports with their adapters' descriptions.", morvel::cli::RunPorts},
    {"report", "[--show-codes] [--changed-only] [--no-history] SETTINGS.orv OUT.pdf|OUT.html",
     "Write the job report of a settings file as a PDF or an HTML page.", morvel::cli::RunReport,
     morvel::cli::CommandApplication::OffscreenGui},
    {"set", "SETTINGS.orv FIELD=VALUE ... | --from CHANGES.json", "Change named fields of a settings file.",
     morvel::cli::RunSet},
    {"batch", "--port PORT [--out DIR] [--name-column COLUMN] [--reports DIR] [--auto] [--keep-going] "
              "[--resume BATCH_ID] [--force] [--json] [--no-history] TEMPLATE.orv CARS.csv",
     "Program a fleet: one module per row of a table, each the template with the row's values.",
     morvel::cli::RunBatch, morvel::cli::CommandApplication::OffscreenGui},
    {"history", "[TEXT] [--since DATE] [--until DATE] [--kind KIND] [--limit N] [--json] | show ID | export ID OUT.orv "
                "| backup OUT.sqlite | check | purge --before DATE | sync [--init | --status]",
     "List, show, export, copy, check and purge the jobs on record, and share them with the shop's server.", morvel::cli::RunHistory},
};

// Used in messages, in the version line and as the Qt application name.
constexpr char kProgram[] = "morvel";

// Each command appears in table order, with its synopsis on one line and its summary indented
// beneath. main sends this to stderr when no arguments are given and to stdout for --help.
void PrintOverview(std::ostream& out)
{
    out << "Usage: " << kProgram << " COMMAND [OPTIONS] [FILES]\n\n"
        << "Works with the settings files (.orv) and the memory image of the Morvel module, and programs\n"
        << "and reads the module on a serial port.\n\nCommands:\n";
    for (const Command& command : kCommands)
        out << "  " << command.name << ' ' << command.synopsis << "\n      " << command.summary << '\n';
    out << "\nOptions:\n"
        << "  -h, --help     Shows this help.\n"
        << "  -v, --version  Shows the version.\n"
        << "\n" << kProgram << " COMMAND --help describes one command: its options, files and exit statuses.\n"
        << "A command that creates a settings file or an image refuses an existing one unless given --force.\n"
        << "\nExit status:\n"
        << "  0  the command did its work\n"
        << "  1  it could not (the message says why)\n"
        << "  2  the command line was wrong\n"
        << "  verify and diff: 0 the same, 1 different, 2 trouble; program adds 3 and 4 (see its --help).\n";
}

// "morvel: unknown command "dumpp"; did you mean "dump"? (see morvel --help)", or the commands
// there are when none is near.
void ReportUnknownCommand(const std::string& typed, std::ostream& out)
{
    // Only the commands' names are offered to NearestNames. When none is near, every name is
    // listed instead.
    std::vector<std::string> names;
    for (const Command& command : kCommands)
        names.emplace_back(command.name);
    const std::vector<std::string> nearest = morvel::NearestNames(typed, names);
    if (nearest.empty())
        out << kProgram << ": unknown command \"" << typed << "\"; the commands are " << morvel::Alternatives(names);
    else
        out << kProgram << ": unknown command \"" << typed << "\"; did you mean " << morvel::Alternatives(nearest) << '?';
    out << " (see " << kProgram << " --help)\n";
}

// The handler that was in place before this tool's filter, saved so that every other message still
// reaches it. It is null until ApplicationFor installs the filter.
QtMessageHandler qtMessages = nullptr;

// Without a desktop session (a shell as root, a container) the graphical application warns that
// it has no runtime folder; the offscreen platform needs none, so that warning is left out.
void WithoutRuntimeFolderWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Only warnings that start with this exact prefix are dropped.
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR")))
        return;
    // The null check keeps an empty saved handler from being called.
    if (qtMessages)
        qtMessages(type, context, message);
}

// The application the command runs in. A page layout needs fonts but never a display, so the
// graphical one runs on the offscreen platform whatever the environment names.
std::unique_ptr<QCoreApplication> ApplicationFor(const Command& command, int& argc, char* argv[])
{
    if (command.application == morvel::cli::CommandApplication::OffscreenGui) {
        // Set before the QGuiApplication is built, because the platform is chosen at construction.
        // It overrides any platform the environment names.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Installed before the application exists, so warnings raised while it starts up are
        // filtered too.
        qtMessages = qInstallMessageHandler(WithoutRuntimeFolderWarning);
        return std::make_unique<QGuiApplication>(argc, argv);
    }
    // Every command not marked OffscreenGui gets the core application.
    return std::make_unique<QCoreApplication>(argc, argv);
}

} // namespace

int main(int argc, char* argv[])
{
    // Runs before anything is written to the console.
    morvel::PrepareConsole();
    // Skips the program name. std::min guards an argc of 0, which gives an empty list.
    const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    // With no command at all, the overview goes to stderr and the status is a usage error.
    if (arguments.empty()) {
        PrintOverview(std::cerr);
        return morvel::cli::kExitUsage;
    }
    const std::string& first = arguments.front();
    // Only as the first argument are these the tool's own options. After a command name, they go
    // to that command.
    if (first == "--help" || first == "-h") {
        PrintOverview(std::cout);
        return morvel::cli::kExitSuccess;
    }
    if (first == "--version" || first == "-v") {
        std::cout << kProgram << ' ' << MORVEL_VERSION << '\n';
        return morvel::cli::kExitSuccess;
    }
    // Command names must match exactly; near misses are only suggested.
    const auto command = std::find_if(std::begin(kCommands), std::end(kCommands),
                                      [&](const Command& c) { return c.name == first; });
    if (command == std::end(kCommands)) {
        ReportUnknownCommand(first, std::cerr);
        return morvel::cli::kExitUsage;
    }
    // The application is created only once the command is known, so help, version and unknown
    // commands never create one. Qt requires argc and argv to outlive it, which main's own
    // arguments do.
    const std::unique_ptr<QCoreApplication> application = ApplicationFor(*command, argc, argv);
    QCoreApplication::setApplicationName(QString::fromLatin1(kProgram));
    QCoreApplication::setApplicationVersion(QStringLiteral(MORVEL_VERSION));
    // The command name is dropped, so each command sees only its own arguments.
    const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
    // The command's status becomes the process exit status, and the application is destroyed after
    // the command returns.
    return command->run(*command, rest);
}
