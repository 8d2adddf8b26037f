/*
 * Runs `morvel batch`. It parses the options, loads the template and plans every row of the CSV
 * table before any module is touched. Unless --no-history is given, it opens the job history to
 * find a batch to continue. It then drives batch::BatchRun through TerminalHost until the run
 * reports Finished, and prints the summary as text or as JSON. TerminalHost sends link lines,
 * prompts and progress to stderr. In operator mode it reads Enter on stdin and posts
 * ModuleConnected or Stop back to the run through the event loop. The host must be attached to the
 * run before Start, because its callbacks read the run.
 */
#include "batch/batch_run.h"
#include "batch/csv_table.h"
#include "fields/utf8_text.h"
#include "link/console.h"
#include "link/terminal_lines.h"
#include "tools/morvel/cli_support.h"
#include "tools/morvel/command_line.h"
#include "tools/morvel/comparison_report.h"
#include "tools/morvel/tool_texts.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <iostream>
#include <optional>
#include <string>

namespace morvel::cli {

namespace {

// This is the command's help text. It also states the behaviour the batch code is held to:
// checking before touching, the stop rules, and the resume rules.
constexpr const char* kBatchDescription =
    "Programs a fleet: one module per row of CARS.csv, each with the settings of TEMPLATE.orv and\n"
    "the row's values. The header names the columns: a field's name as `morvel set` takes it\n"
    "(UserNumber[1], UserNote[1].Name, SimPin, ...) gives that field's value, through the same rules;\n"
    "any other column (plate, VIN, driver) is kept with the unit in the job history. An empty cell\n"
    "empties its field, as `set` does. The table is UTF-8 text (a byte-order mark is fine), with\n"
    "commas or semicolons between the fields, and quotes around a field that holds either or a\n"
    "line break; a quote inside quotes is written twice.\n"
    "\n"
    "Every row is checked first: a value refused, or settings a programming run would refuse, stop\n"
    "the batch before any module is touched. Then, for each row: its settings file is written into\n"
    "--out as NAME.orv (NAME from --name-column, else row-01, row-02, ...), the module is programmed\n"
    "and read back, the unit is recorded in the job history with the batch's id, its row and its\n"
    "other columns, and with --reports its report is written as NAME.pdf.\n"
    "\n"
    "The next module:\n"
    "  by default  the tool shows \"unit 3 of 30: VAN-03 (Jan Nowak)\" and waits for Enter on its\n"
    "              standard input once the module is connected.\n"
    "  --auto      the tool finds the next module by itself. It first waits until the programmed\n"
    "              one has gone: its port disappears (an adapter in the module's cable is\n"
    "              unplugged) or the module leaves a read unanswered (a fixed adapter). Then a port\n"
    "              that appears is taken as the next module at once, and on a port that stayed the\n"
    "              first module to answer a read is. A module is never programmed twice in a row.\n"
    "\n"
    "A unit that fails or differs stops the batch, with its row and the reason (--keep-going goes\n"
    "on with the next row). At the end, and on Ctrl-C, the summary: the units in total, succeeded,\n"
    "failed and not done, the time, and the files and reports written. Running the same command\n"
    "again into the same --out folder continues the batch recorded there at the first row not\n"
    "done; --resume BATCH_ID continues a given batch. A row edited since is done again. A new batch\n"
    "replaces no settings file or report that exists unless given --force.";

// Flushing after every line makes prompts and news appear at once, even when the stream is piped
// or buffered.
void PrintTo(std::FILE* out, const QString& line)
{
    std::fprintf(out, "%s\n", line.toLocal8Bit().constData());
    std::fflush(out);
}

// Going through Fail gives the message the "morvel: " prefix and puts it on stderr in the local
// encoding.
void Refuse(const QString& message)
{
    Fail(message.toLocal8Bit().toStdString());
}

// The command line's end of a batch: the link's lines, the prompts and the news on stderr, the
// operator's Enter on stdin.
class TerminalHost final : public batch::BatchHost {
public:
    TerminalHost(const QString& port, bool operatorDetection)
        : lines_(stderr), port_(port), operatorDetection_(operatorDetection)
    {
    }
    // Must be called before the run is started, because UnitNext and UnitChanged dereference run_.
    void Attach(batch::BatchRun& run) { run_ = &run; }
    const std::optional<batch::BatchSummary>& summary() const { return summary_; }

    void LinkLine(const QString& line, bool replacesProgress) override { lines_.Print(line, replacesProgress); }

    // The announcement is always printed after any progress line has been ended. Only in operator
    // mode does the host then prompt and block on stdin.
    void UnitNext(std::size_t, const QString& announcement) override
    {
        lines_.EndLine();
        PrintTo(stderr, announcement);
        if (!operatorDetection_)
            return;
        PrintTo(stderr, Text(texts::kBatchPressEnter).arg(port_));
        // The batch waits for the answer, so the event loop may wait as well.
        std::string answer;
        // End of input or a read error on stdin stops the batch instead of taking a module as
        // connected. The stream state is cleared.
        if (!std::getline(std::cin, answer)) {
            std::cin.clear();
            // Posting with a zero timer makes Stop and ModuleConnected run after UnitNext has
            // returned, so the run is not re-entered from inside its own callback.
            QTimer::singleShot(0, [this] { run_->Stop(); });
            return;
        }
        QTimer::singleShot(0, [this] { run_->ModuleConnected(); });
    }

    void Waiting(std::size_t, batch::WaitingFor what) override
    {
        lines_.EndLine();
        PrintTo(stderr, Text(what == batch::WaitingFor::PreviousToGo ? texts::kBatchWaitGone : texts::kBatchWaitCome)
                            .arg(port_));
    }

    // Only Verified, Failed and Differs produce a line. A failure goes through Refuse, so it
    // carries the "morvel: " prefix like any other error.
    void UnitChanged(std::size_t index) override
    {
        const batch::UnitStatus& unit = run_->Units()[index];
        const QString& name = run_->Plan().units[index].name;
        if (unit.state == batch::UnitState::Verified) {
            lines_.EndLine();
            PrintTo(stderr, Text(texts::kBatchUnitEnded).arg(name, batch::StateName(unit.state)));
        } else if (unit.state == batch::UnitState::Failed || unit.state == batch::UnitState::Differs) {
            lines_.EndLine();
            Refuse(Text(texts::kBatchUnitFailed).arg(name, batch::StateName(unit.state), unit.reason));
        }
    }

    // The summary is stored before the loop is quit, so WaitUntilFinished can see it even if
    // Finished arrives before the loop is entered.
    void Finished(const batch::BatchSummary& summary) override
    {
        lines_.EndLine();
        summary_ = summary;
        finishing_.quit();
    }

    // Runs the event loop until the batch has finished. (Processing events until the summary
    // is there would wait for ever on Windows when the last event posted ended the batch.)
    void WaitUntilFinished()
    {
        // If Finished has already run, the loop is not entered. A quit() issued before exec()
        // would not end a later exec().
        if (!summary_)
            finishing_.exec();
    }

private:
    TerminalLines lines_;
    QString port_;
    bool operatorDetection_;
    batch::BatchRun* run_ = nullptr;
    std::optional<batch::BatchSummary> summary_;
    QEventLoop finishing_;
};

// For example, 12345 ms gives "12.3".
QString SecondsToTenths(std::chrono::milliseconds elapsed)
{
    return QString::number(double(elapsed.count()) / 1000.0, 'f', 1);
}

void PrintSummary(const batch::BatchRun& run, const batch::BatchSummary& summary)
{
    PrintTo(stdout, Text(texts::kBatchSummaryHead).arg(summary.batchId));
    PrintTo(stdout, Text(texts::kBatchTotal).arg(summary.total));
    // When units were done in an earlier session, the succeeded line also names how many of them
    // there were.
    PrintTo(stdout, summary.earlier ? Text(texts::kBatchSucceededEarlier).arg(summary.succeeded).arg(summary.earlier)
                                    : Text(texts::kBatchSucceeded).arg(summary.succeeded));
    PrintTo(stdout, Text(texts::kBatchFailed).arg(summary.failed));
    for (std::size_t i = 0; i < run.Units().size(); ++i) {
        const batch::UnitStatus& unit = run.Units()[i];
        // Each unit that failed or differs is listed with its table row, name, state and reason.
        if (unit.state == batch::UnitState::Failed || unit.state == batch::UnitState::Differs)
            PrintTo(stdout, Text(texts::kBatchFailedRow)
                                .arg(run.Plan().units[i].row)
                                .arg(run.Plan().units[i].name, batch::StateName(unit.state), unit.reason));
    }
    PrintTo(stdout, Text(texts::kBatchNotDone).arg(summary.notDone));
    PrintTo(stdout, Text(texts::kBatchTime).arg(SecondsToTenths(summary.elapsed)));
    const auto list = [](const char* head, const QStringList& paths) {
        if (paths.isEmpty())
            return;
        PrintTo(stdout, Text(head));
        for (const QString& path : paths)
            PrintTo(stdout, Text(texts::kBatchListed).arg(path));
    };
    list(texts::kBatchFiles, summary.files);
    list(texts::kBatchReports, summary.reports);
    // The resume hint is shown whenever any unit has not succeeded, whether it failed or was not
    // reached.
    if (summary.succeeded < summary.total)
        PrintTo(stdout, Text(texts::kBatchResumeWith).arg(summary.batchId));
}

// An empty text becomes JSON null, so a missing reason, file, report or job is null rather than
// "".
QJsonValue OrNull(const QString& text)
{
    return text.isEmpty() ? QJsonValue() : QJsonValue(text);
}

// run.Units() and Plan().units share one index per row, so each JSON unit joins the plan's data
// with the run's outcome. The exit status is included so a reader of the JSON sees the same
// verdict.
QJsonObject SummaryJson(const batch::BatchRun& run, const batch::BatchSummary& summary, int exit)
{
    QJsonArray units;
    for (std::size_t i = 0; i < run.Units().size(); ++i) {
        const batch::UnitStatus& unit = run.Units()[i];
        const batch::BatchUnit& planned = run.Plan().units[i];
        units.append(QJsonObject{{QStringLiteral("row"), planned.row},
                                 {QStringLiteral("line"), planned.line},
                                 {QStringLiteral("name"), planned.name},
                                 {QStringLiteral("label"), planned.label},
                                 {QStringLiteral("state"), batch::StateName(unit.state)},
                                 {QStringLiteral("earlier"), unit.earlier},
                                 {QStringLiteral("reason"), OrNull(unit.reason)},
                                 {QStringLiteral("file"), OrNull(unit.file)},
                                 {QStringLiteral("report"), OrNull(unit.report)},
                                 {QStringLiteral("job"), OrNull(unit.jobId)},
                                 {QStringLiteral("metadata"), planned.metadata},
                                 {QStringLiteral("programMs"), qint64(unit.programTime.count())},
                                 {QStringLiteral("verifyMs"), qint64(unit.verifyTime.count())},
                                 {QStringLiteral("overheadMs"), qint64(unit.overhead.count())}});
    }
    // seconds keeps milliseconds, so 12345 ms is 12.345, unlike the text summary's tenths.
    return {{QStringLiteral("batch"), summary.batchId},
            {QStringLiteral("total"), summary.total},
            {QStringLiteral("succeeded"), summary.succeeded},
            {QStringLiteral("earlier"), summary.earlier},
            {QStringLiteral("failed"), summary.failed},
            {QStringLiteral("notDone"), summary.notDone},
            {QStringLiteral("stopped"), summary.stopped},
            {QStringLiteral("seconds"), double(summary.elapsed.count()) / 1000.0},
            {QStringLiteral("files"), QJsonArray::fromStringList(summary.files)},
            {QStringLiteral("reports"), QJsonArray::fromStringList(summary.reports)},
            {QStringLiteral("units"), units},
            {QStringLiteral("exit"), exit}};
}

// The table read and planned, or nothing after every problem was printed.
std::optional<batch::BatchPlan> Plan(const QString& tablePath, const batch::PlanRequest& request)
{
    QFile file(tablePath);
    if (!file.open(QIODevice::ReadOnly)) {
        Refuse(Text(texts::kBatchTableRefused).arg(tablePath, file.errorString()));
        return std::nullopt;
    }
    // ReadCsv gives either a CsvError or the CsvTable, and each case is taken from the variant.
    const auto table = batch::ReadCsv(file.readAll());
    if (const auto* error = std::get_if<batch::CsvError>(&table)) {
        Refuse(Text(texts::kBatchTableRefused).arg(tablePath, error->message));
        Refuse(Text(texts::kBatchNothingProgrammed));
        return std::nullopt;
    }
    std::vector<batch::PlanProblem> problems;
    std::optional<batch::BatchPlan> plan = batch::PlanBatch(std::get<batch::CsvTable>(table), request, problems);
    // Without a plan, every problem that PlanBatch collected is printed, each prefixed with the
    // table path, followed by the nothing-programmed line.
    if (!plan) {
        for (const batch::PlanProblem& problem : problems)
            Refuse(Text(texts::kBatchTableRefused).arg(tablePath, problem.message));
        Refuse(Text(texts::kBatchNothingProgrammed));
        return std::nullopt;
    }
    // Warnings do not stop the batch. They are printed with their row number before anything runs.
    for (const batch::BatchUnit& unit : plan->units)
        for (const std::string& warning : unit.warnings)
            PrintTo(stderr, Text(texts::kBatchRowWarning).arg(unit.row).arg(QString::fromStdString(warning)));
    return plan;
}

} // namespace

int RunBatch(const Command& command, Arguments arguments)
{
    CommandLine line(command, kBatchDescription, texts::kBatchExitStatuses);
    const QCommandLineOption port = line.AddValueOption("port", "PORT", "The port the modules are connected to.");
    const QCommandLineOption out =
        line.AddValueOption("out", "DIR", "Where the units' settings files go (default: the current folder).");
    const QCommandLineOption nameColumn = line.AddValueOption(
        "name-column", "COLUMN", "Names each unit's files after its value in this column (default: the row number).");
    const QCommandLineOption reports = line.AddValueOption("reports", "DIR", "Writes each verified unit's report there.");
    const QCommandLineOption automatic =
        line.AddFlag("auto", "Finds the next module without asking (see above); the default waits for Enter.");
    const QCommandLineOption keepGoing =
        line.AddFlag("keep-going", "Goes on with the next row after a unit that failed or differs.");
    const QCommandLineOption resume = line.AddValueOption(
        "resume", "BATCH_ID", "Continues that batch at its first row not done (an id's beginning will do).");
    const QCommandLineOption force = line.AddFlag(
        texts::kForceOption, "Replaces settings files and reports that exist in --out and --reports at the start of a new batch.");
    const QCommandLineOption json = line.AddFlag("json", "Prints the summary as one JSON document on stdout.");
    const QCommandLineOption noHistory =
        line.AddFlag("no-history", "Records nothing in the job history (the batch cannot be continued then).");
    line.AddFile("TEMPLATE.orv", "The settings every unit starts from.");
    line.AddFile("CARS.csv", "The table: a header of column names, then one row per unit.");
    // When parsing has already finished the command, its exit status is returned as is.
    if (const auto finished = line.Parse(arguments))
        return *finished;
    const std::optional<std::string> portName = line.Value(port);
    // --port is an option in form but is required, and an empty value counts as missing.
    if (!portName || portName->empty())
        return line.UsageError("expects --port PORT");
    // Continuing a batch needs the job history, so the two options exclude each other.
    if (line.IsSet(resume) && line.IsSet(noHistory))
        return line.UsageError(texts::kBatchResumeNeedsHistory);

    batch::PlanRequest request;
    // The files come in the order they were declared: Files()[0] is TEMPLATE.orv and Files()[1] is
    // CARS.csv.
    if (!LoadSettings(line.Files()[0], request.templateSettings.record, request.templateSettings.notes))
        return kExitFailure;
    if (const auto column = line.Value(nameColumn))
        request.nameColumn = FromLocal(*column);
    const QString tablePath = FromLocal(line.Files()[1]);
    const std::optional<batch::BatchPlan> plan = Plan(tablePath, request);
    if (!plan)
        return kExitFailure;

    batch::RunOptions options;
    options.port = FromLocal(*portName);
    // Both folders are made absolute once here; --out defaults to the current folder.
    options.outDir = QDir(line.IsSet(out) ? FromLocal(*line.Value(out)) : QDir::currentPath()).absolutePath();
    if (const auto folder = line.Value(reports))
        options.reportsDir = QDir(FromLocal(*folder)).absolutePath();
    options.keepGoing = line.IsSet(keepGoing);
    options.detection = line.IsSet(automatic) ? batch::Detection::Automatic : batch::Detection::Operator;
    options.tool = QStringLiteral("morvel");

    std::unique_ptr<history::HistoryStore> store;
    QString continued;
    if (!line.IsSet(noHistory)) {
        history::HistoryError error;
        store = history::HistoryStore::Open(history::DefaultHistoryPath(), history::HistoryStore::Opening::CreateIfMissing,
                                            error);
        std::optional<history::HistoryError> lookup;
        // --resume looks up the given id, and an id's beginning will do. Otherwise, the batch
        // recorded for the --out folder is looked up. Either lookup fills continued when it finds
        // one.
        if (store && line.IsSet(resume))
            lookup = store->FindBatch(FromLocal(*line.Value(resume)), continued);
        else if (store)
            lookup = batch::BatchInFolder(*store, options.outDir, continued);
        if (lookup)
            error = *lookup;
        // A history that cannot be opened or searched stops the command before any module is
        // touched. `error` holds whichever of the two failed.
        if (!store || lookup) {
            Refuse(Text(texts::kHistoryRefused).arg(error.message));
            return kExitFailure;
        }
    }

    TerminalHost host(options.port, options.detection == batch::Detection::Operator);
    batch::BatchRun run(*plan, options, store.get(), host);
    host.Attach(run);
    // Continuing a batch skips the existing-file check below. Only a new batch is held to it.
    if (!continued.isEmpty()) {
        if (const auto error = run.Resume(continued)) {
            Refuse(Text(texts::kHistoryRefused).arg(error->message));
            return kExitFailure;
        }
        const batch::BatchSummary before = run.Summary();
        // If every unit was done earlier, the line says the batch is already complete. Otherwise
        // it says how many of the total were done.
        PrintTo(stderr, before.earlier == before.total
                            ? Text(texts::kBatchAllDone).arg(continued)
                            : Text(texts::kBatchContinues).arg(continued).arg(before.earlier).arg(before.total));
    } else {
        // A new batch replaces no file it did not write, unless told to.
        bool mayCreate = true;
        for (const QString& file : run.FilesToWrite())
            mayCreate = MayCreate(file.toStdString(), line.IsSet(force)) && mayCreate;
        if (!mayCreate) {
            Refuse(Text(texts::kBatchFilesExist));
            return kExitFailure;
        }
        PrintTo(stderr, Text(texts::kBatchStarts).arg(run.BatchId()).arg(plan->units.size()).arg(tablePath));
    }

    // Ctrl-C only asks the run to stop. The summary still arrives through Finished, so it is
    // printed on interruption too.
    OnInterrupt([&run] { run.Stop(); });
    run.Start();
    // Blocks in the event loop, where the batch does its work, until Finished has stored the
    // summary.
    host.WaitUntilFinished();

    const batch::BatchSummary& summary = *host.summary();
    // The exit status is success only when succeeded equals total. For example, 29 of 30 gives
    // kExitFailure.
    const int exit = summary.succeeded == summary.total ? kExitSuccess : kExitFailure;
    if (line.IsSet(json))
        PrintJson(SummaryJson(run, summary, exit));
    else
        PrintSummary(run, summary);
    return exit;
}

} // namespace morvel::cli
