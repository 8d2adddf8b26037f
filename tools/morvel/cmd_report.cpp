/*
 * Writes a customer report of a settings file as PDF or HTML and records the export as a history
 * job. OUT's extension is checked first, then the settings are loaded and the report is built in
 * memory. Only after that is a job begun, and it is ended as failed with the write error or as
 * succeeded with the report's absolute path. A bad extension or an unreadable settings file
 * therefore leaves no history entry.
 */
#include "fields/field_text.h"
#include "report/report_builder.h"
#include "report/report_file.h"
#include "report/report_texts.h"
#include "tools/morvel/cli_support.h"
#include "tools/morvel/command_line.h"
#include "tools/morvel/job_recording.h"

#include <QDateTime>
#include <QFileInfo>

#include <string>

namespace morvel::cli {

namespace {

constexpr const char* kReportDescription =
    "Writes the job report of a settings file for the customer: the users, the basic settings in\n"
    "words, what each input edge does (the idle ones in one line), the HIJACK and Arm/Disarm inputs\n"
    "and the outputs with their codes, timers and confirmations, then what reaches the module\n"
    "although the window does not show it. OUT's extension gives the format: .pdf (A4 pages) or\n"
    ".html. The SIM PIN and the SMS access code are printed as **** unless --show-codes is given.\n"
    "Needs no display.";

} // namespace

int RunReport(const Command& command, Arguments arguments)
{
    CommandLine line(command, kReportDescription);
    const QCommandLineOption showCodes = line.AddFlag("show-codes", "Prints the SIM PIN and the SMS access code.");
    const QCommandLineOption changedOnly =
        line.AddFlag("changed-only", "Lists only the settings that differ from those of a new settings file.");
    const HistoryOption historyOption(line);
    line.AddFile("SETTINGS.orv", "The settings file to report.");
    line.AddFile("OUT", "The report to write: OUT.pdf or OUT.html.");
    if (const auto finished = line.Parse(arguments))
        return *finished;
    const std::string& settings = line.Files()[0];
    const std::string& out = line.Files()[1];
    // The format comes from OUT's extension alone and is checked before the settings are loaded,
    // so a wrong name costs no work; an unknown extension is a usage error.
    const std::optional<ReportFormat> format = ReportFormatFor(QString::fromLocal8Bit(out.c_str()));
    if (!format)
        return line.UsageError(report_text::kUnknownFormat);

    SettingsModel model;
    if (!LoadSettings(settings, model.record, model.notes))
        return kExitFailure;

    // The report names the settings file without its directory, the tool with its version, and the
    // moment it was built; the last member is left empty.
    const ReportSource source{QFileInfo(QString::fromLocal8Bit(settings.c_str())).fileName(),
                              QStringLiteral("morvel " MORVEL_VERSION), QDateTime::currentDateTime(), std::nullopt};
    const ReportOptions options{line.IsSet(showCodes) ? ReportCodes::Shown : ReportCodes::Hidden,
                                line.IsSet(changedOnly) ? ReportScope::ChangedOnly : ReportScope::Everything};
    const ReportDocument report = BuildReport(model.record, model.notes, source, options);
    CommandHistory jobs(historyOption.Off(line));
    history::JobStart start;
    start.kind = history::JobKind::ReportExport;
    start.tool = QStringLiteral("morvel");
    // The history keeps the absolute path, so the job still points at the file whatever directory
    // the command was run from.
    start.fileName = QFileInfo(QString::fromLocal8Bit(settings.c_str())).absoluteFilePath();
    start.sent = SettingsOf(model);
    // The report is already built here, so only writing it can fail after the job has begun.
    const std::optional<RecordedJob> job = jobs.Begin(start);
    if (!job)
        return kExitFailure;
    // Resolved before writing, so the path recorded on success is the one the relative OUT meant
    // at start.
    const QString reportPath = QFileInfo(QString::fromLocal8Bit(out.c_str())).absoluteFilePath();
    // On failure the job records the error's text and Fail prints it; on success the message slot
    // holds the report's path.
    if (const auto error = WriteReportFile(report, *format, out)) {
        jobs.End(*job, {history::JobOutcome::Failed, QString::fromStdString(FileErrorText(*error)), std::nullopt, {}});
        return Fail(*error);
    }
    jobs.End(*job, {history::JobOutcome::Succeeded, reportPath, std::nullopt, {}});
    return kExitSuccess;
}

} // namespace morvel::cli
