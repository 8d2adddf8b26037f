// morvel history sync: the job history shared with the shop server.
#include "history/history_store.h"
#include "fields/utf8_text.h"
#include "history/history_texts.h"
#include "history/shop_config.h"
#include "history/shop_schema.h"
#include "history/shop_sync.h"
#include "link/terminal_lines.h"
#include "tools/morvel/cli_support.h"
#include "tools/morvel/command_line.h"
#include "tools/morvel/comparison_report.h"
#include "tools/morvel/tool_texts.h"

#include <QJsonObject>

#include <iostream>

namespace morvel::cli {

namespace {

using history::HistoryError;


// Formats a time in the machine's own zone for the text lines of --status, down to the second;
// milliseconds are dropped.
QString LocalTime(const QDateTime& time)
{
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// An invalid time, such as a sync never done or never tried, becomes JSON null rather than a
// string. A valid one is written in UTC as ISO 8601 with milliseconds, so the document reads the
// same whatever the machine's zone.
QJsonValue JsonTime(const QDateTime& time)
{
    return time.isValid() ? QJsonValue(time.toUTC().toString(Qt::ISODateWithMs)) : QJsonValue();
}

// Answers --status from the local history alone, without contacting the server. When there is no
// history file yet, the default-constructed SyncStatus is what gets reported.
int Status(const history::ShopSetting& setting, bool json)
{
    history::SyncStatus status;
    HistoryError error;
    // ExistingOnly, so asking for status never creates a history file. A missing file is the one
    // open error that is not a failure here; it just leaves store empty and skips the query below.
    auto store = history::HistoryStore::Open(history::DefaultHistoryPath(), history::HistoryStore::Opening::ExistingOnly, error);
    if (!store && error.kind != HistoryError::Kind::Missing)
        return Fail(ToLocal(error.message));
    if (store) {
        // StatusOfSync yields an optional failure: present means the status could not be read,
        // absent means `status` has been filled in.
        if (const auto failure = history::StatusOfSync(*store, status))
            return Fail(ToLocal(failure->message));
    }
    // An empty connection means no server is configured. DescribeShopServer is only asked about a
    // non-empty one, and the empty result then picks the "no server" line or a JSON null below.
    const QString server = setting.connection.isEmpty() ? QString() : history::DescribeShopServer(setting.connection);
    // Empty strings become JSON null rather than "", so a script can test for absence. The two
    // times go through JsonTime for the same reason.
    if (json) {
        PrintJson({{QStringLiteral("server"), server.isEmpty() ? QJsonValue() : QJsonValue(server)},
                   {QStringLiteral("source"), setting.source},
                   {QStringLiteral("lastSuccess"), JsonTime(status.syncedAt)},
                   {QStringLiteral("lastAttempt"), JsonTime(status.attemptedAt)},
                   {QStringLiteral("failure"), status.failure.isEmpty() ? QJsonValue() : QJsonValue(status.failure)},
                   {QStringLiteral("waiting"), status.waiting}});
        return kExitSuccess;
    }
    // First line: the server, or that there is none, together with where the setting came from.
    // Second line: when the last sync succeeded, or that none ever did.
    std::cout << ToLocal(server.isEmpty() ? Text(texts::kSyncNoServer).arg(setting.source)
                                        : Text(texts::kSyncServer).arg(server, setting.source))
              << '\n'
              << ToLocal(status.syncedAt.isValid() ? Text(texts::kSyncLastSuccess).arg(LocalTime(status.syncedAt))
                                                 : Text(texts::kSyncNeverSucceeded))
              << '\n';
    // The failure line appears only when the last attempt left a message. It pairs that message
    // with the attempt's time, not the last success's.
    if (!status.failure.isEmpty())
        std::cout << ToLocal(Text(texts::kSyncLastFailure).arg(LocalTime(status.attemptedAt), status.failure)) << '\n';
    // std::endl flushes, so the whole answer is out before the exit status is returned.
    std::cout << ToLocal(Text(texts::kSyncWaiting).arg(status.waiting)) << std::endl;
    return kExitSuccess;
}

} // namespace

// Steps run in a fixed order: parse the flags, check that the shop server can be used at all, read
// the shop setting, open the history, sync, then report. Each failure returns before the next step
// starts.
int RunHistorySync(const Command& command, Arguments arguments)
{
    CommandLine line(command,
                     "Syncs the job history with the shop's server, a PostgreSQL database that holds the jobs of\n"
                     "every workstation of the shop: uploads the ended jobs (and \"deleted\" marks) the server\n"
                     "lacks, then downloads the jobs the other workstations sent, so that \"morvel history\"\n"
                     "finds them here; each job names its workstation. Jobs are copied in batches, each one\n"
                     "transaction; a job synced twice is one job, and a sync cut off goes on from where it was\n"
                     "at the next one. Nothing is ever taken off the server.\n"
                     "\n"
                     "The server is a libpq connection string or service name, from the variable MORVEL_SHOP\n"
                     "or else from \"server = ...\" under [shop] in ~/.config/morvel/morvel.conf:\n"
                     "  [shop]\n"
                     "  server = postgresql://morvel@shop-server/morvel?sslmode=verify-full\n"
                     "or \"server = service=morvel\" with the service in ~/.pg_service.conf. The password belongs\n"
                     "in ~/.pgpass (or the service's entry), never in morvel.conf. libpq reads sslmode and\n"
                     "every other setting of the string as all PostgreSQL programs do.\n"
                     "\n"
                     "--init sets an empty database up (or brings the tables of an older version to this\n"
                     "version's layout), then syncs. --status tells, without asking the server, when the last\n"
                     "sync succeeded and how many jobs wait to be uploaded.",
                     texts::kSyncExitStatuses);
    const QCommandLineOption init = line.AddFlag("init", "Set the shop database up (or bring its tables up to date), then sync.");
    const QCommandLineOption status = line.AddFlag("status", "Tell when the last sync succeeded and how many jobs wait; no sync.");
    const QCommandLineOption json = line.AddFlag("json", "Print one JSON document instead of lines.");
    if (const auto finished = line.Parse(arguments))
        return *finished;
    // The two flags are exclusive: --init syncs, and --status promises not to touch the server.
    if (line.IsSet(init) && line.IsSet(status))
        return line.UsageError("--init and --status do not go together");

    // Checked before the setting is read, so an unavailable server support gives its own message
    // whatever the configuration holds.
    if (!history::ShopServerAvailable())
        return Fail(texts::kSyncUnavailable);
    history::ShopSetting setting;
    // The error is kept, not returned at once. Both branches fail on it, but --status accepts an
    // empty connection and reports "no server", while a sync below refuses it.
    const std::optional<history::ShopError> settingError = history::CommandLineShop(setting);
    if (line.IsSet(status))
        return settingError ? Fail(ToLocal(settingError->message)) : Status(setting, line.IsSet(json));
    if (settingError)
        return Fail(ToLocal(settingError->message));
    if (setting.connection.isEmpty())
        return Fail(ToLocal(Text(history::text::kShopNotConfigured).arg(history::ShopConfigPath())));

    HistoryError error;
    // CreateIfMissing, unlike the status query, because the download stores the other
    // workstations' jobs in this history even on a first sync.
    auto store = history::HistoryStore::Open(history::DefaultHistoryPath(), history::HistoryStore::Opening::CreateIfMissing, error);
    if (!store)
        return Fail(ToLocal(error.message));
    history::SyncOptions options;
    options.setUp = line.IsSet(init);
    history::SyncResult result;
    // Progress goes to stderr, so stdout carries only the final line or the JSON document.
    TerminalLines progress(stderr);
    // Uploading shows the jobs done out of the total; downloading shows only the count done so
    // far.
    const auto observe = [&progress](const history::SyncProgress& step) {
        progress.Print(step.phase == history::SyncProgress::Phase::Uploading
                           ? Text(texts::kSyncUploading).arg(step.done).arg(step.total)
                           : Text(texts::kSyncDownloading).arg(step.done),
                       true);
    };
    const std::optional<history::ShopError> failure =
        history::SyncWithShop(*store, setting.connection, options, result, observe);
    // The progress line is ended whether or not the sync failed, so the failure message or the
    // result starts on a line of its own.
    progress.EndLine();
    if (failure)
        return Fail(ToLocal(failure->message));

    if (line.IsSet(json)) {
        // The document holds counts only; "layoutFound" is added only with --init, where setUpFrom
        // has meaning.
        QJsonObject document{{QStringLiteral("server"), result.server},
                             {QStringLiteral("encrypted"), result.encrypted},
                             {QStringLiteral("uploaded"), result.uploaded},
                             {QStringLiteral("downloaded"), result.downloaded},
                             {QStringLiteral("deletedMarks"), result.marks}};
        if (options.setUp)
            document.insert(QStringLiteral("layoutFound"), result.setUpFrom);
        PrintJson(document);
        return kExitSuccess;
    }
    if (options.setUp) {
        // setUpFrom picks the message. 0 means an empty database was set up. A value below
        // kVersion means the tables were migrated; for example, with a kVersion of 3 and a
        // setUpFrom of 1, the message reads "from 1 to 3". Anything else means the layout was
        // already current.
        const QString done = result.setUpFrom == 0 ? Text(texts::kSyncSetUp).arg(result.server).arg(history::shop_schema::kVersion)
                             : result.setUpFrom < history::shop_schema::kVersion
                                 ? Text(texts::kSyncMigrated).arg(result.server).arg(result.setUpFrom).arg(history::shop_schema::kVersion)
                                 : Text(texts::kSyncAlreadySetUp).arg(result.server);
        std::cout << ToLocal(done) << '\n';
    }
    // The encrypted note is an empty argument when the connection is not encrypted, so the line
    // still takes the same number of arguments.
    std::cout << ToLocal(Text(texts::kSyncDone)
                           .arg(result.server, result.encrypted ? Text(texts::kSyncEncrypted) : QString())
                           .arg(result.uploaded)
                           .arg(result.downloaded)
                           .arg(result.marks))
              << std::endl;
    return kExitSuccess;
}

} // namespace morvel::cli
