#pragma once

#include "history/job.h"
#include "history/job_record.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// The job history: one SQLite database (WAL journal, synchronous FULL, foreign keys on, a busy
// time-out) that several programs may write at once. Every write is one short transaction; a job
// is committed as started before its run sends anything, and ended afterwards. A job still marked
// started when its process has gone is marked interrupted at the next opening.
//
// A file that is not a history of this program, is damaged or comes from a newer version is
// reported with its path and never changed.
namespace morvel::history {

// The schema this version writes (PRAGMA user_version); older ones are migrated on opening.
inline constexpr int kSchemaVersion = 3;

struct HistoryError {
    enum class Kind {
        Missing,    // no history yet (only when asked not to create one)
        Foreign,    // not a history of this program
        Damaged,
        Newer,      // written by a newer version
        CannotOpen, // the folder or the file cannot be created or opened
        CannotWrite,
        CannotRead,
        NotFound,   // no such job
        Ambiguous,  // a shortened id that names several jobs
    };
    Kind kind;
    QString message; // what happened and what to do, with the file's path
};

// What to look for; every part that is set must match.
struct JobQuery {
    QString text;                    // words in names, numbers, notes, file and port (prefixes)
    QDateTime since;                 // started at or after
    QDateTime until;                 // started before
    std::optional<JobKind> kind;
    int limit = 0;                   // 0: all
    bool withDeleted = false;
    qint64 olderThan = 0;            // only jobs listed after the one of this row id (0: from the newest)
};

// Where this workstation's sync with the shop server stands.
struct ShopState {
    QString workstation;   // this history's own id (a UUID), which the server notes with its jobs
    QString server;        // the id of the server last synced with
    qint64 cursor = 0;     // how far its changes have been taken
    QDateTime syncedAt;    // when a sync last succeeded (invalid: never)
    QDateTime attemptedAt; // when one was last tried
    QString failure;       // why the last one failed; empty when it succeeded
};

// What the server's jobs changed in the history.
struct IncomingCount {
    int added = 0;  // jobs this history lacked
    int marked = 0; // deleted marks taken
};

// Whether a process of this machine still runs; a seam, so tests can decide.
using ProcessAlive = std::function<bool(qint64 processId)>;
bool ProcessRuns(qint64 processId);

class HistoryStore {
public:
    enum class Opening { CreateIfMissing, ExistingOnly };

    // Opens (or creates, mode 0600) the history at `path`; nothing and `error` when it cannot.
    static std::unique_ptr<HistoryStore> Open(const QString& path, Opening opening, HistoryError& error,
                                              ProcessAlive alive = ProcessRuns);
    ~HistoryStore();
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    const QString& Path() const { return path_; }

    // Commits the job as started and returns its id (a UUID), or the error.
    std::optional<QString> Begin(const JobStart& start, HistoryError& error);
    // Ends a started job. `searchFrom` replaces the settings its search columns come from (a read
    // learns the numbers only at its end).
    std::optional<HistoryError> End(const QString& id, const JobEnd& end);

    // Newest on record first: jobs that came from the shop server stand where they arrived.
    std::optional<HistoryError> Search(const JobQuery& query, std::vector<Job>& jobs);
    // The job whose id is `id` or starts with it, with its settings and differences.
    std::optional<HistoryError> Load(const QString& id, Job& job);

    // The units of one batch, oldest first, without their settings (Load gives those).
    std::optional<HistoryError> BatchUnits(const QString& batchId, std::vector<Job>& jobs);
    // The batch whose id is `id` or starts with it; NotFound or Ambiguous otherwise.
    std::optional<HistoryError> FindBatch(const QString& id, QString& batchId);
    // The newest batch whose units' settings files were saved in `folder` (an absolute path);
    // an empty id when there is none.
    std::optional<HistoryError> LatestBatchIn(const QString& folder, QString& batchId);

    // Marks a job deleted: it leaves the lists and stays until a purge. The mark goes to the shop
    // server with the next sync.
    std::optional<HistoryError> MarkDeleted(const QString& id);
    struct Purged {
        int marked = 0; // jobs that were marked deleted
        int older = 0;  // other jobs started before the date
    };
    // Removes the jobs marked deleted and every job started before `before`, then vacuums.
    std::optional<HistoryError> Purge(const QDateTime& before, Purged& purged);

    // A consistent copy (VACUUM INTO), created with mode 0600, then checked.
    std::optional<HistoryError> Backup(const QString& copyPath);
    // PRAGMA integrity_check: the problems it lists, none when the database is sound.
    std::optional<HistoryError> Check(QStringList& problems);

    // How many jobs (marked deleted included).
    std::optional<HistoryError> Count(qint64& jobs);

    // The connection, for a model that reads the jobs itself.
    QSqlDatabase Database() const;

    // What the sync with a shop server needs of the history (history_store_shop.cpp).
    // This workstation's id (made at the first call) and where the sync stands.
    std::optional<HistoryError> ShopStateOf(ShopState& state);
    // Before a sync with the server whose id is `serverId`: a server other than the last one
    // gets every job again and is read from its beginning.
    std::optional<HistoryError> UseServer(const QString& serverId, ShopState& state);
    // Up to `limit` ended jobs the server lacks (or lacks their deleted mark), in the order they
    // were recorded, after the row `afterRow`.
    std::optional<HistoryError> Outgoing(qint64 afterRow, int limit, std::vector<JobRecord>& jobs);
    // The server has taken these jobs; a job marked deleted since it was read stays to go.
    std::optional<HistoryError> Uploaded(const std::vector<JobRecord>& jobs);
    // Takes the server's jobs in one transaction: new ones are added (searchable, not to be
    // uploaded), a later deleted mark replaces an earlier one or none (a mark is never taken
    // away), and the server's place `cursor` is kept with them.
    std::optional<HistoryError> Incoming(const std::vector<JobRecord>& jobs, qint64 cursor, IncomingCount& count);
    // Notes how a sync ended: when it succeeded, the time; else the reason.
    std::optional<HistoryError> NoteSync(const QDateTime& when, const QString& failure);
    // The ended jobs (and deleted marks) the server has not taken yet.
    std::optional<HistoryError> Waiting(qint64& jobs);

private:
    HistoryStore(QString path, QString connection);

    std::optional<HistoryError> Prepare(ProcessAlive alive);
    std::optional<HistoryError> MarkInterrupted(const ProcessAlive& alive);
    HistoryError Failure(HistoryError::Kind kind, const char* text, const QString& reason) const;
    std::optional<qint64> RowOf(const QString& id, HistoryError& error);
    HistoryError WriteFailure(const QSqlError& error) const;
    HistoryError ReadFailure(const QSqlError& error) const;
    std::optional<HistoryError> SetShopValues(const std::vector<std::pair<QString, QString>>& values);

    QString path_;
    QString connection_;
};

// The history's default place: "history.sqlite" in the program's folder of the user's data
// folder (~/.local/share/morvel/ on Linux, %LOCALAPPDATA%\morvel\ on Windows).
QString DefaultHistoryPath();
// That place as the help names it for every user (history_place_posix.cpp, _windows.cpp).
const char* DefaultHistoryPlaceText();

} // namespace morvel::history
