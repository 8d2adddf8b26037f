/*
 * Implements the history command and its subcommands on top of the job store. RunHistory checks
 * whether the first argument names an entry of kSubcommands and otherwise hands the whole argument
 * list to List as a search. Each handler parses its own options first and only then opens the
 * existing store through OpenHistory, reporting store errors through Fail. Show and Export share
 * LoadJob to resolve an id, or its beginning, to one job. List, Show and the JSON output share the
 * time and job formatting helpers.
 */
#include "history/history_store.h"
#include "fields/utf8_text.h"
#include "history/job_content.h"
#include "model/settings_file.h"
#include "tools/morvel/cli_support.h"
#include "tools/morvel/command_line.h"
#include "tools/morvel/comparison_report.h"
#include "tools/morvel/tool_texts.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace morvel::cli {

namespace {

using history::HistoryError;
using history::HistoryStore;
using history::Job;

// Number of leading id characters shown in a list line; Show and Export take such a beginning as
// ID.
constexpr int kShortId = 8;


// Opens the store at its default path without creating it. On failure the store's message goes
// through Fail and a null pointer is returned, which every caller turns into kExitFailure.
std::unique_ptr<HistoryStore> OpenHistory()
{
    HistoryError error;
    auto store = HistoryStore::Open(history::DefaultHistoryPath(), HistoryStore::Opening::ExistingOnly, error);
    if (!store)
        Fail(ToLocal(error.message));
    return store;
}

// "2025-03-01" (the local day's start, or with `endOfDay` the next day's) or a date and time
// ("2025-03-01T09:15", local unless it names its zone: "2025-03-01T09:15Z").
std::optional<QDateTime> ParseWhen(const std::string& text, bool endOfDay)
{
    const QString given = FromLocal(text).trimmed();
    const QDate date = QDate::fromString(given, Qt::ISODate);
    // With endOfDay, a plain day yields the midnight that ends it, i.e. the start of the next day;
    // that is how --until makes a whole day count. --since and --before pass false and get the
    // midnight that starts the day.
    if (date.isValid())
        return (endOfDay ? date.addDays(1) : date).startOfDay();
    // Text that is not a plain day must be a full ISO date and time. Text matching neither,
    // including an empty string after trimming, gives nullopt, and the caller turns that into a
    // usage error.
    const QDateTime time = QDateTime::fromString(given, Qt::ISODate);
    if (time.isValid())
        return time;
    return std::nullopt;
}

// An invalid time, such as an unset end, becomes an empty string. PrintField then leaves it out,
// and a list line shows it as an empty column.
QString LocalTime(const QDateTime& time)
{
    return time.isValid() ? time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

// Unlike the text output, times here are not converted to local time. An invalid end becomes JSON
// null.
QJsonObject JobJson(const Job& job)
{
    QJsonObject json{{QStringLiteral("id"), job.id},
                     {QStringLiteral("kind"), history::KindName(job.kind)},
                     {QStringLiteral("outcome"), history::OutcomeName(job.outcome)},
                     {QStringLiteral("message"), job.message},
                     {QStringLiteral("started"), job.started.toString(Qt::ISODateWithMs)},
                     {QStringLiteral("ended"), job.ended.isValid() ? QJsonValue(job.ended.toString(Qt::ISODateWithMs)) : QJsonValue()},
                     {QStringLiteral("port"), job.port},
                     {QStringLiteral("adapter"), job.adapter},
                     {QStringLiteral("adapterSerial"), job.adapterSerial},
                     {QStringLiteral("tool"), job.tool},
                     {QStringLiteral("toolVersion"), job.toolVersion},
                     {QStringLiteral("host"), job.host},
                     {QStringLiteral("user"), job.user},
                     {QStringLiteral("file"), job.fileName},
                     {QStringLiteral("firstName"), job.firstName},
                     {QStringLiteral("firstNumber"), job.firstNumber},
                     {QStringLiteral("deleted"), job.deleted}};
    // The batch key is left out entirely, rather than set to null, for jobs outside a batch.
    if (job.batch)
        json.insert(QStringLiteral("batch"), QJsonObject{{QStringLiteral("id"), job.batch->batchId},
                                                         {QStringLiteral("row"), job.batch->row}});
    return json;
}

// id, time, kind, outcome, user 1's name and number, file, port, workstation: one job a line,
// tab-separated.
void PrintJobLine(const Job& job)
{
    // The id is cut to kShortId characters and the file to its name without the directory. An
    // empty file name stays an empty column, so every line joins the same nine columns.
    const QStringList columns{job.id.left(kShortId), LocalTime(job.started), history::KindName(job.kind),
                              history::OutcomeName(job.outcome), job.firstName, job.firstNumber,
                              job.fileName.isEmpty() ? QString() : QFileInfo(job.fileName).fileName(), job.port,
                              job.host};
    std::cout << ToLocal(columns.join(u'\t')) << '\n';
}

int List(const Command& command, Arguments arguments)
{
    CommandLine line(command,
                     std::string("Lists the jobs of the history, newest on record first: each programming run, verification,\n"
                     "reading, backup before programming and report export that the window and this tool made,\n"
                     "and, after \"morvel history sync\", those of the shop's other workstations (listed as\n"
                     "they arrived).\n"
                     "TEXT finds jobs by the users' names, phone numbers (with or without the country code)\n"
                     "and notes, the settings file's name and the port; each word matches the beginning of a\n"
                     "word. The SIM PIN and the SMS access code are never searched. A line holds: the job's id\n"
                     "(its beginning; \"morvel history show ID\" takes it), the local start time, the kind, the\n"
                     "outcome, user 1's name and number, the file, the port and the workstation that ran it,\n"
                     "tab-separated.\n"
                     "\n"
                     "The history is ") + history::DefaultHistoryPlaceText() + ";\n"
                     "it holds the SIM PINs of the modules programmed. More commands:\n"
                     "  morvel history show [--show-codes] ID                a job with its settings and differences\n"
                     "  morvel history export [--read] [--force] ID OUT.orv  the settings a job sent (or read) as a file\n"
                     "  morvel history backup OUT.sqlite                     a consistent, checked copy of the history\n"
                     "  morvel history check                                 the database's integrity check\n"
                     "  morvel history purge --before DATE                   remove deleted and older jobs\n"
                     "  morvel history sync [--init | --status]              share the jobs with the shop's server\n"
                     "Each describes itself with --help.",
                     texts::kHistoryListExitStatuses);
    const QCommandLineOption since = line.AddValueOption("since", "DATE", "Jobs started on or after DATE (2025-03-01, or 2025-03-01T09:15).");
    const QCommandLineOption until = line.AddValueOption("until", "DATE", "Jobs started on or before DATE (a day counts whole).");
    const QCommandLineOption kind = line.AddValueOption(
        "kind", "KIND", "Jobs of one kind: program, verify, read, backup, \"report export\", \"batch unit\".");
    const QCommandLineOption limit = line.AddValueOption("limit", "N", "At most N jobs, the newest.");
    const QCommandLineOption json = line.AddFlag("json", "Print one JSON document: {\"jobs\": [...]}.");
    line.AddMoreArguments("TEXT", "Words to look for; none lists every job.");
    if (const auto finished = line.Parse(arguments))
        return *finished;

    // Each filter is set only when its option is present. A bad value stops the command with a
    // usage error before the store is opened.
    history::JobQuery query;
    QStringList words;
    for (const std::string& word : line.MoreArguments())
        words << FromLocal(word);
    // The free words are joined with single spaces into one search text. With no words the text is
    // empty, and the help says every job is then listed.
    query.text = words.join(u' ');
    if (const auto value = line.Value(since)) {
        const auto when = ParseWhen(*value, false);
        if (!when)
            return line.UsageError("--since takes a date, 2025-03-01, or a date and time, 2025-03-01T09:15");
        query.since = *when;
    }
    if (const auto value = line.Value(until)) {
        // true: --until given a day reaches up to the start of the next day, so the whole day
        // counts.
        const auto when = ParseWhen(*value, true);
        if (!when)
            return line.UsageError("--until takes a date, 2025-03-01, or a date and time, 2025-03-01T09:15");
        query.until = *when;
    }
    if (const auto value = line.Value(kind)) {
        query.kind = history::KindFromName(FromLocal(*value));
        // An unknown name leaves the kind unset, and this check turns that into a usage error.
        if (!query.kind)
            return line.UsageError("--kind takes program, verify, read, backup, \"report export\" or \"batch unit\"");
    }
    if (const auto value = line.Value(limit)) {
        bool number = false;
        // toInt reports failure through `number`, so non-numeric text and values of 0 or less are
        // both refused. For example, "abc" and "0" fail, while "5" asks for the five newest jobs.
        query.limit = FromLocal(*value).toInt(&number);
        if (!number || query.limit <= 0)
            return line.UsageError("--limit takes a number of jobs, 1 or more");
    }

    const auto store = OpenHistory();
    if (!store)
        return kExitFailure;
    std::vector<Job> jobs;
    // Search fills `jobs` and returns an error only on failure. The message is reported by Fail,
    // whose value becomes the exit status.
    if (const auto error = store->Search(query, jobs))
        return Fail(ToLocal(error->message));
    if (line.IsSet(json)) {
        QJsonArray array;
        for (const Job& job : jobs)
            array.append(JobJson(job));
        // The document is printed even when nothing matched, as {"jobs": []}.
        PrintJson({{QStringLiteral("jobs"), array}});
    } else {
        for (const Job& job : jobs)
            PrintJobLine(job);
        std::cout.flush();
    }
    // An empty result exits with kExitFailure although nothing failed, the same status as a store
    // that would not open.
    return jobs.empty() ? kExitFailure : kExitSuccess;
}

// The job `id` names, after printing why when there is none.
std::optional<Job> LoadJob(const std::string& id)
{
    const auto store = OpenHistory();
    if (!store)
        return std::nullopt;
    Job job;
    // Any error from Load is reported here, so callers only need to return kExitFailure on
    // nullopt.
    if (const auto error = store->Load(FromLocal(id), job)) {
        Fail(ToLocal(error->message));
        return std::nullopt;
    }
    return job;
}

void PrintField(const char* label, const QString& value)
{
    // Empty values print nothing, so Show omits lines such as Ended for a job with no valid end
    // time, or File for a job without a file.
    if (!value.isEmpty())
        std::cout << label << ": " << ToLocal(value) << '\n';
}

void PrintSettings(const char* title, const history::Settings& settings, history::Codes codes)
{
    // A blank line and the title precede the indented field lines. `codes` decides whether
    // SettingsLines shows the SIM PIN and access code or masks them.
    std::cout << '\n' << title << ":\n";
    for (const std::string& fieldLine : history::SettingsLines(settings, codes))
        std::cout << "  " << fieldLine << '\n';
}

int Show(const Command& command, Arguments arguments)
{
    CommandLine line(command,
                     "Prints one job of the history: when, where and by whom it ran and how it ended, the\n"
                     "settings it sent (or, for a read, the settings it read) with every field as \"morvel dump\"\n"
                     "prints it, and the fields in which the module differed. ID is a job's id or its beginning.\n"
                     "The SIM PIN and the SMS access code are printed as **** unless --show-codes is given.");
    const QCommandLineOption showCodes = line.AddFlag("show-codes", "Prints the SIM PIN and the SMS access code.");
    line.AddFile("ID", "The job's id, or its first characters.");
    if (const auto finished = line.Parse(arguments))
        return *finished;
    const std::optional<Job> job = LoadJob(line.Files()[0]);
    if (!job)
        return kExitFailure;
    // Masked is the default. The same choice applies both to the settings and to the differences
    // printed below.
    const history::Codes codes = line.IsSet(showCodes) ? history::Codes::Shown : history::Codes::Masked;

    std::cout << "Job " << ToLocal(job->id) << '\n';
    PrintField("Kind", history::KindName(job->kind));
    PrintField("Outcome", history::OutcomeName(job->outcome) + (job->message.isEmpty() ? QString() : QStringLiteral(": ") + job->message));
    PrintField("Started", LocalTime(job->started));
    PrintField("Ended", LocalTime(job->ended));
    // The adapter name and its serial are gathered and empty entries dropped, so the port gets a
    // parenthesis only when one is known. For example, port P with no adapter name and serial S
    // prints as "P (serial S)".
    QStringList adapter{job->adapter};
    if (!job->adapterSerial.isEmpty())
        adapter << QStringLiteral("serial ") + job->adapterSerial;
    adapter.removeAll(QString());
    PrintField("Port", job->port + (adapter.isEmpty() ? QString() : QStringLiteral(" (") + adapter.join(QStringLiteral(", ")) + u')'));
    PrintField("File", job->fileName);
    PrintField("Tool", job->tool + u' ' + job->toolVersion);
    // Workstation is user@host when a user is recorded, otherwise just the host.
    PrintField("Workstation", job->user.isEmpty() ? job->host : job->user + u'@' + job->host);
    if (job->batch)
        PrintField("Batch", job->batch->batchId + QStringLiteral(", row ") + QString::number(job->batch->row));
    if (job->deleted)
        PrintField("Deleted", QStringLiteral("yes (a purge removes it)"));
    // When a job holds both sides, the sent settings are shown; the read ones appear only if
    // nothing was sent.
    if (job->sent)
        PrintSettings(job->kind == history::JobKind::ReportExport ? "Settings reported" : "Settings sent", *job->sent, codes);
    else if (job->readBack)
        PrintSettings("Settings read", *job->readBack, codes);
    if (!job->differences.empty()) {
        std::cout << "\nDifferences:\n";
        std::vector<FieldDifference> listed;
        for (const history::StoredDifference& stored : job->differences) {
            // Each stored difference is masked with the same choice before printing; `first` is
            // the sent value and `second` the module's.
            const history::StoredDifference d = history::Masked(stored, codes);
            std::cout << "  " << d.name;
            if (!d.place.empty())
                std::cout << " (" << d.place << ')';
            std::cout << ": sent " << d.first << ", module " << d.second << '\n';
        }
    }
    std::cout.flush();
    // The stream state after flushing decides the status, so a failed write to stdout ends in
    // failure.
    return std::cout ? kExitSuccess : Fail("cannot write the job");
}

int Export(const Command& command, Arguments arguments)
{
    CommandLine line(command,
                     "Writes the settings a job sent to the module (the settings file as it was programmed,\n"
                     "verified or reported, names and notes included) as a settings file, byte for byte; with\n"
                     "--read, the settings it read from the module instead (a read, a backup, or the read-back\n"
                     "of a verification, on the sent names and notes).");
    const QCommandLineOption read = line.AddFlag("read", "Write the settings the job read from the module.");
    const QCommandLineOption force = line.AddFlag(texts::kForceOption, "Replace OUT.orv when it exists.");
    line.AddFile("ID", "The job's id, or its first characters.");
    line.AddFile("OUT.orv", "The settings file to write; an existing one is refused without --force.");
    if (const auto finished = line.Parse(arguments))
        return *finished;
    // The output path is checked before the store is opened, so a refused OUT.orv costs no
    // database access.
    if (!MayCreate(line.Files()[1], line.IsSet(force)))
        return kExitFailure;
    const std::optional<Job> job = LoadJob(line.Files()[0]);
    if (!job)
        return kExitFailure;
    // --read picks the read-back settings, otherwise the sent ones. The reference binds to a
    // member of `job`, which outlives its use below.
    const std::optional<history::Settings>& settings = line.IsSet(read) ? job->readBack : job->sent;
    // Either side can be absent. When the sent side is missing, the message points to --read.
    if (!settings)
        return Fail(line.IsSet(read) ? "the job read no settings from the module"
                                     : "the job sent no settings; --read writes what it read");
    // The stored record and notes are saved as they are, with no conversion in between.
    return SaveSettings(settings->record, settings->notes, line.Files()[1]) ? kExitSuccess : kExitFailure;
}

int Backup(const Command& command, Arguments arguments)
{
    CommandLine line(command,
                     "Copies the history into OUT.sqlite as it stands at one moment, even while other programs\n"
                     "write to it, then checks the copy. The copy is readable by its owner only: it holds SIM PINs.");
    line.AddFile("OUT.sqlite", "The copy to create; it must not exist.");
    if (const auto finished = line.Parse(arguments))
        return *finished;
    const auto store = OpenHistory();
    if (!store)
        return kExitFailure;
    const QString copy = FromLocal(line.Files()[0]);
    // This command makes no existence test of its own, unlike the commands with --force; any
    // refusal comes back as Backup's error.
    if (const auto error = store->Backup(copy))
        return Fail(ToLocal(error->message));
    // Paths are printed with the platform's native separators.
    std::cout << ToLocal(Text(texts::kHistoryCopied).arg(QDir::toNativeSeparators(copy))) << std::endl;
    return kExitSuccess;
}

int Check(const Command& command, Arguments arguments)
{
    CommandLine line(command, "Runs the database's integrity check on the history and lists what it finds.");
    if (const auto finished = line.Parse(arguments))
        return *finished;
    const auto store = OpenHistory();
    if (!store)
        return kExitFailure;
    QStringList problems;
    // An error here means the check could not run at all; findings arrive in `problems` instead.
    if (const auto error = store->Check(problems))
        return Fail(ToLocal(error->message));
    for (const QString& problem : problems)
        std::cout << ToLocal(problem) << '\n';
    // Any finding is listed and then ends in failure, naming the store's path. The job count is
    // read only for a history with no findings.
    if (!problems.isEmpty())
        return Fail(ToLocal(Text(texts::kHistoryDamaged).arg(QDir::toNativeSeparators(store->Path()))));
    qint64 count = 0;
    if (const auto error = store->Count(count))
        return Fail(ToLocal(error->message));
    std::cout << ToLocal(Text(texts::kHistorySound).arg(QDir::toNativeSeparators(store->Path())).arg(count)) << std::endl;
    return kExitSuccess;
}

int Purge(const Command& command, Arguments arguments)
{
    CommandLine line(command,
                     "Removes from the history the jobs marked deleted (in the window, \"Delete job\") and every\n"
                     "job started before DATE, then compacts the file. Jobs still running stay. Nothing else\n"
                     "ever removes a job.");
    const QCommandLineOption before = line.AddValueOption("before", "DATE", "Remove the jobs started before DATE (2025-01-01).");
    if (const auto finished = line.Parse(arguments))
        return *finished;
    const auto value = line.Value(before);
    // --before has no default, so a purge without an explicit bound is refused as a usage error.
    if (!value)
        return line.UsageError("--before DATE is required");
    // false: a plain day means that day's first moment, so jobs started on that day itself stay.
    const auto when = ParseWhen(*value, false);
    if (!when)
        return line.UsageError("--before takes a date, 2025-03-01, or a date and time, 2025-03-01T09:15");
    const auto store = OpenHistory();
    if (!store)
        return kExitFailure;
    HistoryStore::Purged purged;
    if (const auto error = store->Purge(*when, purged))
        return Fail(ToLocal(error->message));
    // The message takes the total first, then each part, then DATE as typed. For example, 3 marked
    // and 10 older jobs give 13, 3 and 10.
    std::cout << ToLocal(Text(texts::kHistoryPurged).arg(purged.marked + purged.older).arg(purged.marked).arg(purged.older).arg(FromLocal(*value)))
              << std::endl;
    return kExitSuccess;
}

// Pairs a handler with the first argument that selects it; `run` receives its own Command and the
// remaining arguments.
struct Subcommand {
    Command command;
    std::string_view word;
};

// List has no entry here, because it is what RunHistory falls back to.
const Subcommand kSubcommands[] = {
    {{"history show", "[--show-codes] ID", "", Show}, "show"},
    {{"history export", "[--read] [--force] ID OUT.orv", "", Export}, "export"},
    {{"history backup", "OUT.sqlite", "", Backup}, "backup"},
    {{"history check", "", "", Check}, "check"},
    {{"history purge", "--before DATE", "", Purge}, "purge"},
    {{"history sync", "[--init | --status] [--json]", "", RunHistorySync}, "sync"},
};

} // namespace

int RunHistory(const Command& command, Arguments arguments)
{
    if (!arguments.empty()) {
        // Only the first argument is matched, and only exactly. For example, "show abc" runs Show
        // with "abc", while "alice show" searches for both words. A search whose first word equals
        // one of these words is taken as that subcommand.
        for (const Subcommand& sub : kSubcommands)
            if (arguments.front() == sub.word)
                return sub.command.run(sub.command, arguments.subspan(1));
    }
    // With no arguments, or no match, the whole list, first argument included, becomes List's
    // options and search words.
    return List(command, arguments);
}

} // namespace morvel::cli
