/*
 * Implements the verify subcommand: it parses the command line, loads the settings file, encodes
 * it into the image that programming would write, chooses a port, starts a job in the history,
 * reads the module and compares it with that image. Each step runs only if the one before it
 * succeeded. A failed step leaves its reason in the one ModuleCheck, and the comparison, when it
 * runs, replaces that check whole. Output is either a JSON document or plain text, and the exit
 * status comes from the check's verdict alone.
 */
#include "model/image_codec.h"
#include "tools/morvel/cli_support.h"
#include "tools/morvel/command_line.h"
#include "tools/morvel/job_recording.h"
#include "tools/morvel/module_check.h"
#include "tools/morvel/tool_texts.h"

#include <iostream>
#include <optional>

namespace morvel::cli {

namespace {

// Verified gives kExitSame and Different gives kExitDifferent. Any other verdict, CouldNotVerify
// included, gives kExitTrouble.
int ExitStatus(Verdict verdict)
{
    return verdict == Verdict::Verified ? kExitSame : verdict == Verdict::Different ? kExitDifferent : kExitTrouble;
}

// The link's lines (a time-out) on stderr, ended before the verdict is printed.
ModuleCheck ReadAndCompare(const ChosenPort& port, const TEepromImage& expected)
{
    SettingsModel untouched; // a read-back decodes nothing
    TerminalLink link(untouched, port, stderr);
    // The link and the model are locals, so both are destroyed as this returns, before RunVerify
    // prints anything.
    return CheckModule(link, expected);
}

// Prints nothing for CouldNotVerify. RunVerify prints that case itself, and only when a port was
// chosen and the history let the job start.
void PrintText(const ModuleCheck& check, const std::string& file)
{
    if (check.verdict == Verdict::Verified) {
        std::cout << QString::fromUtf8(texts::kModuleHolds).arg(FromLocal(file)).toStdString() << '\n';
    } else if (check.verdict == Verdict::Different) {
        // The two sides are labelled from kFileAndModule, and the count sentence follows the list.
        PrintDifferences(check.differences, kFileAndModule, std::cout);
        std::cout << DifferenceCount(check.differences) << '\n';
    }
}

} // namespace

int RunVerify(const Command& command, Arguments arguments)
{
    // Help lists the options and files in the order they are added below.
    CommandLine line(command,
                     "Reads the module on PORT and compares its memory with the image that programming\n"
                     "SETTINGS.orv writes (image bytes 0 to 1194). Lists each differing field with the page and\n"
                     "caption the window shows it under, both values, and a count. Writes nothing to the module.\n"
                     "The JSON document holds the verdict (\"verified\", \"different\", \"could not verify\"),\n"
                     "the differences with the \"value\" (as dump --json gives it) and \"text\" of the file and\n"
                     "of the module, and the \"error\" that stopped it.",
                     texts::kVerifyExitStatuses);
    PortOptions portOptions(line);
    const QCommandLineOption json =
        line.AddFlag("json", "Print one JSON document on stdout instead of text.");
    const HistoryOption historyOption(line);
    line.AddFile("SETTINGS.orv", "The settings file the module should hold.");
    // Parse returns a status when it has printed help or a usage error. When it returns nothing,
    // it has also checked that exactly the one file declared by AddFile was given, so Files()[0]
    // exists.
    if (const auto finished = line.Parse(arguments))
        return *finished;
    // A bad port option gives its own exit status before any file is read.
    if (const auto mistake = portOptions.Read(line))
        return *mistake;

    // With --json every outcome after a good command line is a document, trouble included.
    const std::string& file = line.Files()[0];
    SettingsModel model;
    std::optional<ChosenPort> port;
    ModuleCheck check;
    // Set only when jobs.Begin fails, so that the failure is not printed a second time at the end.
    bool refused = false; // by the history, which has said why
    // LoadSettings and Choose write their reason into check.problem and leave the verdict as
    // constructed.
    if (LoadSettings(file, model.record, model.notes, &check.problem)) {
        EncodeImage(model.record, model.image);
        port = portOptions.Choose(&check.problem);
        // With --no-history, Begin hands back an empty job and End then does nothing. Otherwise
        // the history is opened on the first Begin.
        CommandHistory jobs(historyOption.Off(line));
        history::JobStart start;
        if (port) {
            start = RunStart(history::JobKind::Verify, *port, file);
            // CheckEnd later decodes the module's image onto a copy of these sent settings, so the
            // recorded read-back keeps the file's notes.
            start.sent = SettingsOf(model);
            if (const auto job = jobs.Begin(start, &check.problem)) {
                check = ReadAndCompare(*port, model.image);
                // The false marks this as a plain verify, so a time-out is recorded as TimedOut
                // rather than as could not verify.
                jobs.End(*job, CheckEnd(check, *start.sent, false));
            } else {
                refused = true;
            }
        }
    }
    if (line.IsSet(json)) {
        QJsonObject document = CheckJson(check);
        document.insert(QStringLiteral("file"), FromLocal(file));
        // Falls back to the port as requested when none was chosen, so a document is still
        // produced when no port could be chosen.
        document.insert(QStringLiteral("port"), port ? port->name : FromLocal(portOptions.request().port));
        // The document carries the same status that the process returns.
        document.insert(QStringLiteral("exit"), ExitStatus(check.verdict));
        PrintJson(document);
    } else {
        PrintText(check, file);
    }
    // A file or a port that failed has said so already.
    if (port && !refused && check.verdict == Verdict::CouldNotVerify)
        PrintFailure(QString::fromUtf8(texts::kCouldNotVerify).arg(QString::fromStdString(check.problem)).toStdString(),
                     check.hint);
    return ExitStatus(check.verdict);
}

} // namespace morvel::cli
