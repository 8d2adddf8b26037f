/*
 * Syncs the workstation's history with the shop server in a fixed order: read the shop state, open
 * the connection, optionally set up the tables, check that their layout equals kVersion, point the
 * store at the server's id, upload waiting jobs in batches, then download other workstations'
 * changes from the saved cursor. The first failure ends the sync and is returned, with store
 * failures turned into kind History. SyncWithShop records each attempt in the store, and
 * StatusOfSync reads that record back with the count of waiting jobs.
 */
#include "history/shop_sync.h"

#include "fields/utf8_text.h"
#include "history/history_texts.h"
#include "history/shop_schema.h"

namespace morvel::history {

namespace {

ShopError FromHistory(const HistoryError& error)
{
    return {ShopError::Kind::History, error.message};
}

// Batches uploaded or downloaded before a failure stay done, since each one is committed and
// handed to the store on its own.
std::optional<ShopError> Sync(HistoryStore& store, const QString& connection, const SyncOptions& options,
                              SyncResult& result, const SyncObserver& observer, const std::atomic<bool>* stop)
{
    ShopState state;
    if (const auto failure = store.ShopStateOf(state))
        return FromHistory(*failure);
    ShopError error;
    const std::unique_ptr<ShopConnection> server = ShopConnection::Open(connection, stop, error);
    if (!server)
        return error;
    result.server = server->Name();
    result.encrypted = server->Encrypted();

    int version = 0;
    QString serverId;
    if (options.setUp) {
        if (auto failure = server->SetUp(result.setUpFrom))
            return failure;
    }
    // Read after SetUp as well, so a set-up server and an existing one pass the same version
    // checks.
    if (auto failure = server->Layout(version, serverId))
        return failure;
    if (version == 0)
        return ShopError{ShopError::Kind::NotSetUp, Text(text::kShopNotSetUp).arg(server->Name())};
    if (version < shop_schema::kVersion)
        return ShopError{ShopError::Kind::Older,
                         Text(text::kShopOlder).arg(server->Name()).arg(version).arg(shop_schema::kVersion)};
    if (version > shop_schema::kVersion)
        return ShopError{ShopError::Kind::Newer, Text(text::kShopNewer).arg(server->Name()).arg(version)};
    // Reached only when the layout equals kVersion and the server has an id.
    if (const auto failure = store.UseServer(serverId, state))
        return FromHistory(*failure);

    const auto stopped = [&]() -> std::optional<ShopError> {
        if (stop && stop->load())
            return ShopError{ShopError::Kind::Stopped, Text(text::kShopStopped).arg(server->Name())};
        return std::nullopt;
    };
    SyncProgress progress;
    if (const auto failure = store.Waiting(progress.total))
        return FromHistory(*failure);
    std::vector<JobRecord> jobs;
    // Each batch starts after the last row id of the one before: with batch size 50 and 120
    // waiting, batches of 50, 50 and 20, then an empty one ends the loop.
    for (qint64 afterRow = 0;;) {
        if (auto failure = stopped())
            return failure;
        if (const auto failure = store.Outgoing(afterRow, options.batchSize, jobs))
            return FromHistory(*failure);
        if (jobs.empty())
            break;
        if (auto failure = server->Upload(state.workstation, jobs))
            return failure;
        if (const auto failure = store.Uploaded(jobs))
            return FromHistory(*failure);
        afterRow = jobs.back().rowId;
        result.uploaded += qint64(jobs.size());
        progress.done = result.uploaded;
        if (observer)
            observer(progress);
    }

    // Download progress counts from zero with no total.
    progress = {SyncProgress::Phase::Downloading, 0, 0};
    for (qint64 cursor = state.cursor;;) {
        if (auto failure = stopped())
            return failure;
        qint64 next = cursor;
        if (auto failure = server->Download(state.workstation, cursor, options.batchSize, jobs, next))
            return failure;
        // A batch with no jobs but a later cursor still goes to Incoming, so the saved cursor
        // moves past this workstation's own changes.
        if (jobs.empty() && next == cursor)
            break;
        IncomingCount count;
        if (const auto failure = store.Incoming(jobs, next, count))
            return FromHistory(*failure);
        result.downloaded += count.added;
        result.marks += count.marked;
        progress.done += qint64(jobs.size());
        if (observer && !jobs.empty())
            observer(progress);
        cursor = next;
        // A short batch means Download read up to the server's last change.
        if (int(jobs.size()) < options.batchSize)
            break;
    }
    return std::nullopt;
}

} // namespace

std::optional<ShopError> SyncWithShop(HistoryStore& store, const QString& connection, const SyncOptions& options,
                                      SyncResult& result, const SyncObserver& observer, const std::atomic<bool>* stop)
{
    result = {};
    std::optional<ShopError> failure = Sync(store, connection, options, result, observer, stop);
    // A history that failed is not asked to note it.
    if (!failure || failure->kind != ShopError::Kind::History) {
        // A success notes an empty message; if noting fails after a success, that failure is
        // returned, while an earlier failure is kept over it.
        if (const auto noted = store.NoteSync(QDateTime::currentDateTimeUtc(), failure ? failure->message : QString()))
            if (!failure)
                failure = FromHistory(*noted);
    }
    return failure;
}

// Fills status from the stored shop state, then the number of jobs waiting to upload.
std::optional<HistoryError> StatusOfSync(HistoryStore& store, SyncStatus& status)
{
    ShopState state;
    if (auto failure = store.ShopStateOf(state))
        return failure;
    status.syncedAt = state.syncedAt;
    status.attemptedAt = state.attemptedAt;
    status.failure = state.failure;
    return store.Waiting(status.waiting);
}

} // namespace morvel::history
