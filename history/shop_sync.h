#pragma once

#include "history/history_store.h"
#include "history/shop_server.h"

#include <QDateTime>
#include <QString>

#include <atomic>
#include <functional>
#include <optional>

// The sync of a workstation's history with the shop server. Jobs are never changed once ended and
// carry UUIDs, so a sync copies: it uploads the ended jobs the server lacks, then downloads the
// jobs other workstations sent since the last sync, each batch in one transaction on each side.
// A job sent twice is one row; a sync cut off anywhere loses nothing and goes on from where it
// was at the next one. A deleted mark travels both ways; a later mark replaces an earlier one and
// none is ever taken away.
namespace morvel::history {

struct SyncOptions {
    bool setUp = false;   // create the server's tables, or bring them to the current layout
    int batchSize = 500;  // jobs per transaction
};

struct SyncProgress {
    enum class Phase { Uploading, Downloading };
    Phase phase = Phase::Uploading;
    qint64 done = 0;  // jobs uploaded, or changes downloaded, so far
    qint64 total = 0; // jobs to upload; 0 while downloading (the server's count is not asked)
};

struct SyncResult {
    QString server;       // as messages name it
    bool encrypted = false;
    int setUpFrom = -1;   // with SyncOptions::setUp: the layout found (0: none); -1 otherwise
    qint64 uploaded = 0;
    qint64 downloaded = 0; // jobs this workstation lacked
    qint64 marks = 0;      // deleted marks taken from the server
};

// Called after each batch, once both sides have committed it.
using SyncObserver = std::function<void(const SyncProgress&)>;

// Syncs `store` with the server `connection` names. The outcome (the time of success, or the
// reason of failure) is noted in the history for SyncStatus.
std::optional<ShopError> SyncWithShop(HistoryStore& store, const QString& connection, const SyncOptions& options,
                                      SyncResult& result, const SyncObserver& observer = {},
                                      const std::atomic<bool>* stop = nullptr);

// Where the sync stands, from the history alone (the server is not asked).
struct SyncStatus {
    QDateTime syncedAt;    // the last success; invalid when there was none
    QDateTime attemptedAt; // the last attempt
    QString failure;       // why the last attempt failed; empty when it succeeded
    qint64 waiting = 0;    // ended jobs (and deleted marks) the server has not taken
};
std::optional<HistoryError> StatusOfSync(HistoryStore& store, SyncStatus& status);

} // namespace morvel::history
