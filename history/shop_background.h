#pragma once

#include "history/shop_server.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <atomic>
#include <optional>
#include <thread>

// The window's sync with the shop server: each on a thread of its own with a history connection of
// its own, so that the operator never waits for the server. A sync asked for while one runs
// follows it; the object's going stops a running sync at once and waits for its thread.
namespace morvel::history {

// How a sync ended, with where the history stands after it.
struct SyncReport {
    std::optional<ShopError> failure; // none: it succeeded
    qint64 waiting = 0;               // ended jobs the server has not taken yet
    QDateTime syncedAt;               // the last success (invalid: never)
    qint64 downloaded = 0;            // jobs and deleted marks this sync took
};

class BackgroundSync final : public QObject {
    Q_OBJECT
public:
    explicit BackgroundSync(QString historyPath, QObject* parent = nullptr);
    ~BackgroundSync() override;

    // The server's connection string; empty: none, and nothing is synced.
    void SetServer(const QString& connection);
    const QString& Server() const { return server_; }

    // Starts a sync now, or after the one that runs.
    void Request();
    bool Running() const { return worker_.joinable(); }

signals:
    void Started();
    void Finished(const morvel::history::SyncReport& report);

private:
    void Start();
    void Done(const SyncReport& report);

    QString historyPath_;
    QString server_;
    std::thread worker_;
    std::atomic<bool> stop_{false};
    bool again_ = false;
};

} // namespace morvel::history
