/*
 * Runs syncs with the shop server on a worker thread so the window is never blocked. Request
 * either starts a thread or, while one runs, marks another to follow. The thread opens its own
 * HistoryStore, syncs with a stop flag, reads the sync status and queues Done back onto the
 * object's thread. Done joins the thread, emits Finished and starts the follow-up if one was asked
 * for. Running is only whether the thread is joinable, so it stays true until Done has joined it.
 */
#include "history/shop_background.h"

#include "history/history_store.h"
#include "history/shop_sync.h"

#include <QMetaObject>

namespace morvel::history {

namespace {

// Smaller than the command line's: the window's own jobs wait for each batch's commit.
constexpr int kBatchSize = 200;

// Uses a store opened on this thread; if it cannot be opened, the failure is reported as a history
// error and the server is never contacted.
SyncReport RunSync(const QString& historyPath, const QString& server, const std::atomic<bool>& stop)
{
    SyncReport report;
    HistoryError error;
    auto store = HistoryStore::Open(historyPath, HistoryStore::Opening::CreateIfMissing, error);
    if (!store) {
        report.failure = ShopError{ShopError::Kind::History, error.message};
        return report;
    }
    SyncOptions options;
    options.batchSize = kBatchSize;
    SyncResult result;
    report.failure = SyncWithShop(*store, server, options, result, {}, &stop);
    report.downloaded = result.downloaded + result.marks;
    SyncStatus status;
    // A sync failure takes precedence over a status failure, and when the status cannot be read,
    // waiting and syncedAt stay at their defaults.
    if (const auto failure = StatusOfSync(*store, status)) {
        if (!report.failure)
            report.failure = ShopError{ShopError::Kind::History, failure->message};
        return report;
    }
    report.waiting = status.waiting;
    report.syncedAt = status.syncedAt;
    return report;
}

} // namespace

BackgroundSync::BackgroundSync(QString historyPath, QObject* parent) : QObject(parent), historyPath_(std::move(historyPath))
{
    // Registered so the report can travel through the queued Finished signal.
    qRegisterMetaType<SyncReport>("morvel::history::SyncReport");
}

BackgroundSync::~BackgroundSync()
{
    // The stop flag is set before the join so a running sync can end early instead of running to
    // completion.
    stop_ = true;
    if (worker_.joinable())
        worker_.join();
}

void BackgroundSync::SetServer(const QString& connection)
{
    server_ = connection.trimmed();
}

void BackgroundSync::Request()
{
    if (server_.isEmpty())
        return;
    if (Running()) {
        // Any number of requests made while a sync runs add up to just one follow-up sync.
        again_ = true;
        return;
    }
    Start();
}

void BackgroundSync::Start()
{
    again_ = false;
    stop_ = false;
    emit Started();
    // Path and server are copied into the thread, so later SetServer calls on the window's thread
    // cannot race with it.
    worker_ = std::thread([this, path = historyPath_, server = server_] {
        const SyncReport report = RunSync(path, server, stop_);
        // Handed to the object's own thread; dropped when the object has gone meanwhile.
        QMetaObject::invokeMethod(this, [this, report] { Done(report); }, Qt::QueuedConnection);
    });
}

void BackgroundSync::Done(const SyncReport& report)
{
    // The worker has already queued this call and returns right after, so the join does not wait
    // long.
    worker_.join();
    emit Finished(report);
    // The server is checked again, so one cleared in the meantime cancels the follow-up.
    if (again_ && !server_.isEmpty())
        Start();
}

} // namespace morvel::history
