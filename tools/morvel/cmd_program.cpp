#include "fields/programming_warnings.h"
#include "fields/utf8_text.h"
#include "model/defaults.h"
#include "model/settings_file.h"
#include "tools/morvel/cli_support.h"
#include "tools/morvel/command_line.h"
#include "tools/morvel/job_recording.h"
#include "tools/morvel/module_check.h"
#include "tools/morvel/terminal_run.h"
#include "tools/morvel/tool_texts.h"

#include <QJsonArray>
#include <QJsonValue>

#include <iostream>
#include <optional>

namespace morvel::cli {

namespace {

constexpr int kExitReadBackDiffers = 3;
constexpr int kExitReadBackFailed = 4;

// What the command did, for its messages, its JSON document and its exit status.
struct ProgramOutcome {
    bool noPort = false; // --port auto or --wait found none: a usage matter
    bool programmed = false;
    std::string failure;              // why it was not programmed
    QString hint;                     // and what to do about it
    std::optional<ModuleCheck> check; // none with --no-verify or when nothing was programmed
    std::vector<ProgrammingWarning> warnings;

    int ExitStatus() const
    {
        if (noPort)
            return kExitUsage;
        if (!programmed)
            return kExitFailure;
        if (!check || check->verdict == Verdict::Verified)
            return kExitSuccess;
        return check->verdict == Verdict::Different ? kExitReadBackDiffers : kExitReadBackFailed;
    }
};

void PrintLine(std::FILE* out, const QString& line)
{
    std::fprintf(out, "%s\n", line.toLocal8Bit().constData());
    std::fflush(out);
}

// Reads the module onto the defaults with empty notes, as `morvel read` does, and saves it with
// the safe save. False, with the reason printed and in `problem`, when either fails; the read's
// success line comes only once the backup is saved. The job ends on record.
bool BackUp(const ChosenPort& port, const std::string& file, std::FILE* lines, CommandHistory& jobs,
            const RecordedJob& job, std::string& problem)
{
    SettingsModel old;
    ApplyDefaults(old.record);
    TerminalLink link(old, port, lines);
    const LinkSession::Result read = link.Run(ModuleRun::Read);
    link.EndLines();
    if (!read.ok()) {
        problem = FailureText(read);
        PrintFailure(problem, FailureHint(read, ModuleRun::Read));
        jobs.End(job, {FailedRunOutcome(read), FromLocal(problem), std::nullopt, {}});
        return false;
    }
    if (!SaveSettings(old.record, old.notes, file, &problem)) {
        jobs.End(job, {history::JobOutcome::Failed, Text(texts::kBackupNotSaved).arg(FromLocal(file)), SettingsOf(old), {}});
        return false;
    }
    jobs.End(job, {history::JobOutcome::Succeeded, {}, SettingsOf(old), {}});
    link.KeepRead();
    PrintLine(lines, Text(texts::kBackupSaved).arg(FromLocal(file)));
    return true;
}

// Programs, prints the run's summary on `summary`, then reads the module back over the same
// open port and compares it with what the frames carried; fills in what happened. The link's
// last line is ended before anything else is printed.
void ProgramAndVerify(SettingsModel& model, const ChosenPort& port, std::FILE* lines, std::FILE* summary, bool verify,
                      LinkSession::Result& programmed, ProgramOutcome& outcome)
{
    TerminalLink link(model, port, lines);
    programmed = link.Run(ModuleRun::Program);
    link.EndLines();
    outcome.programmed = programmed.ok();
    outcome.failure = FailureText(programmed);
    outcome.hint = FailureHint(programmed, ModuleRun::Program);
    if (outcome.programmed)
        PrintLine(summary, RunSummary(programmed, ModuleRun::Program));
    if (outcome.programmed && verify)
        outcome.check = CheckModule(link, link.ProgrammedImage());
}

// The verification's result in text: the verdict on stdout, or the report and what to do.
void PrintCheck(const ModuleCheck& check, const std::string& file)
{
    switch (check.verdict) {
    case Verdict::Verified:
        PrintLine(stdout, Text(texts::kVerified).arg(FromLocal(file)));
        break;
    case Verdict::Different:
        PrintDifferences(check.differences, kFileAndModule, std::cout);
        std::cout << DifferenceCount(check.differences) << std::endl;
        break;
    case Verdict::CouldNotVerify:
        break;
    }
}

// The read-back's own advice (read again, plug the adapter in) would contradict the one thing to
// do now, which is to verify: that alone is said.
void PrintCheckProblem(const ModuleCheck& check, const std::string& file, const QString& port)
{
    if (check.verdict == Verdict::Different)
        Fail(Text(texts::kModuleDiffers).arg(FromLocal(file)).toStdString());
    else if (check.verdict == Verdict::CouldNotVerify)
        PrintFailure(Text(texts::kProgrammedNotVerified).arg(QString::fromStdString(check.problem)).toStdString(),
                     Text(texts::kVerifyLater).arg(port, FromLocal(file)));
}

// {"text", "fields"} for each finding before programming.
QJsonArray WarningsJson(const std::vector<ProgrammingWarning>& warnings)
{
    QJsonArray array;
    for (const ProgrammingWarning& warning : warnings) {
        QJsonArray fields;
        for (const std::string& field : warning.fields)
            fields.append(QString::fromStdString(field));
        array.append(QJsonObject{{QStringLiteral("text"), QString::fromStdString(warning.text)},
                                 {QStringLiteral("fields"), fields}});
    }
    return array;
}

QJsonObject OutcomeJson(const ProgramOutcome& outcome, const std::string& file, const std::string& port,
                        const std::optional<std::string>& backup)
{
    return {{QStringLiteral("file"), FromLocal(file)},
            {QStringLiteral("port"), FromLocal(port)},
            {QStringLiteral("backup"), backup ? QJsonValue(FromLocal(*backup)) : QJsonValue()},
            {QStringLiteral("programmed"), outcome.programmed},
            {QStringLiteral("error"), outcome.programmed ? QJsonValue() : QJsonValue(FromLocal(outcome.failure))},
            {QStringLiteral("verification"), outcome.check ? QJsonValue(CheckJson(*outcome.check)) : QJsonValue()},
            {QStringLiteral("warnings"), WarningsJson(outcome.warnings)},
            {QStringLiteral("exit"), outcome.ExitStatus()}};
}

// The programming job's end: how the run and its verification went.
history::JobEnd ProgramEnd(const ProgramOutcome& outcome, const LinkSession::Result& run, const history::Settings& sent)
{
    if (!outcome.programmed)
        return {FailedRunOutcome(run), FromLocal(outcome.failure), std::nullopt, {}};
    if (!outcome.check)
        return {history::JobOutcome::Succeeded, {}, std::nullopt, {}};
    return CheckEnd(*outcome.check, sent, true);
}

} // namespace

int RunProgram(const Command& command, Arguments arguments)
{
    CommandLine line(command,
                     "Programs the settings of SETTINGS.orv into the module on PORT, as \"Program settings\"\n"
                     "does: 27 frames, each acknowledged by the module. Then reads the module back and\n"
                     "compares it with what was programmed, listing each field that differs.\n"
                     "Before the first frame it warns (and goes on) of settings that inform a user without a\n"
                     "phone number, or send SMS without an SMS centre number.\n"
                     "The JSON document holds \"programmed\", the \"verification\" (as verify --json gives it),\n"
                     "the \"warnings\" ({\"text\", \"fields\"} each), the \"error\" and the \"exit\" status.\n"
                     "To restore a backup taken with --backup OLD.orv: morvel program --port PORT OLD.orv",
                     texts::kProgramExitStatuses);
    PortOptions portOptions(line);
    const QCommandLineOption noVerify = line.AddFlag("no-verify", "Do not read the module back after programming.");
    const QCommandLineOption backup = line.AddValueOption(
        "backup", "OLD.orv", "First save the module's settings as OLD.orv; if that fails, program nothing.");
    const QCommandLineOption force =
        line.AddFlag(texts::kForceOption, "Replace OLD.orv when it exists (without it, nothing is programmed).");
    const QCommandLineOption json = line.AddFlag("json", "Print one JSON document on stdout.");
    const HistoryOption historyOption(line);
    line.AddFile("SETTINGS.orv", "The settings file to program.");
    if (const auto finished = line.Parse(arguments))
        return *finished;
    if (const auto mistake = portOptions.Read(line))
        return *mistake;
    const std::string& file = line.Files()[0];
    const auto backupFile = line.Value(backup);
    // Progress and messages on stderr; the summary is a result, unless the JSON document is.
    std::FILE* summary = line.IsSet(json) ? stderr : stdout;

    ProgramOutcome outcome;
    SettingsModel model;
    std::optional<ChosenPort> port;
    // A backup that could not be saved where it is asked for stops everything before it starts.
    const bool backupMayBeSaved = !backupFile || MayCreate(*backupFile, line.IsSet(force), &outcome.failure);
    if (backupMayBeSaved && LoadSettings(file, model.record, model.notes, &outcome.failure)) {
        // What the settings would do wrong, said before anything is read or programmed.
        outcome.warnings = ProgrammingWarnings(model.record);
        for (const ProgrammingWarning& warning : outcome.warnings)
            Fail(Text(texts::kWarning).arg(QString::fromStdString(warning.text)).toLocal8Bit().toStdString());
        port = portOptions.Choose(&outcome.failure);
        CommandHistory jobs(historyOption.Off(line));
        std::optional<RecordedJob> backupJob, job;
        std::string backupProblem;
        if (!port) {
            outcome.noPort = true;
        } else if (backupFile && !(backupJob = jobs.Begin(RunStart(history::JobKind::Backup, *port, *backupFile), &outcome.failure))) {
            // The history has said why nothing was done.
        } else if (backupFile && !BackUp(*port, *backupFile, stderr, jobs, *backupJob, backupProblem)) {
            Fail(texts::kBackupFailed);
            outcome.failure = Text(texts::kBackupFailedBecause).arg(QString::fromStdString(backupProblem)).toStdString();
        } else {
            history::JobStart start = RunStart(history::JobKind::Program, *port, file);
            start.sent = SettingsOf(model);
            if ((job = jobs.Begin(start, &outcome.failure))) {
                LinkSession::Result run;
                ProgramAndVerify(model, *port, stderr, summary, !line.IsSet(noVerify), run, outcome);
                if (!outcome.programmed)
                    PrintFailure(outcome.failure, outcome.hint);
                jobs.End(*job, ProgramEnd(outcome, run, *start.sent));
            }
        }
    }

    if (line.IsSet(json))
        PrintJson(OutcomeJson(outcome, file, port ? port->name.toLocal8Bit().toStdString() : portOptions.request().port,
                              backupFile));
    else if (outcome.check)
        PrintCheck(*outcome.check, file);
    if (outcome.check)
        PrintCheckProblem(*outcome.check, file, port ? port->name : QString());
    return outcome.ExitStatus();
}

} // namespace morvel::cli
