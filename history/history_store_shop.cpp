// The history's side of the sync with a shop server: which jobs go up, what comes down, and
// where the sync stands. The server's side is shop_server_*.cpp; shop_sync.cpp runs the two.
#include "history/history_store.h"

#include "history/job_content.h"
#include "history/store_support.h"

#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

#include <map>

namespace morvel::history {

using store::Given;
using store::Timestamp;
using store::Transaction;

namespace {

// Keys of the rows in the shop table, which holds one value per key. ShopStateOf reads them and
// SetShopValues writes them. A key with no row reads as an empty string.
const QString kWorkstationKey = QStringLiteral("workstation");
const QString kServerKey = QStringLiteral("server");
const QString kCursorKey = QStringLiteral("cursor");
const QString kSyncedKey = QStringLiteral("synced_at");
const QString kAttemptedKey = QStringLiteral("attempted_at");
const QString kFailureKey = QStringLiteral("failure");

// The order here is the order of the indexes RecordFromRow reads, 0 to 23, so a column added or
// moved must be matched there. The aliases j and s are those of the jobs and job_settings join in
// Outgoing.
const QString kRecordColumns = QStringLiteral(
    "j.id, j.uuid, j.kind, j.outcome, j.message, j.started_at, j.ended_at, j.port, j.adapter, j.adapter_serial,"
    " j.tool, j.tool_version, j.host, j.user_name, j.file_name, j.first_name, j.first_number, j.batch_id,"
    " j.batch_row, j.batch_meta, s.sent, s.read_back, s.differences, j.deleted_at");

// Keeps SQL NULL apart from empty text: NULL gives nullopt, while '' gives an empty QString.
std::optional<QString> OptionalText(const QVariant& value)
{
    return value.isNull() ? std::nullopt : std::optional<QString>(value.toString());
}

std::optional<QByteArray> OptionalBytes(const QVariant& value)
{
    return value.isNull() ? std::nullopt : std::optional<QByteArray>(value.toByteArray());
}

// nullopt becomes a null QVariant of a typed kind, which is bound as SQL NULL. Uploaded relies on
// this for "deleted_at IS ?", where NULL IS NULL holds.
QVariant Nullable(const std::optional<QString>& text)
{
    return text ? QVariant(*text) : QVariant(QMetaType(QMetaType::QString));
}

QVariant Nullable(const std::optional<QByteArray>& bytes)
{
    return bytes ? QVariant(*bytes) : QVariant(QMetaType(QMetaType::QByteArray));
}

// Reads one row laid out as kRecordColumns, by position. Through the LEFT JOIN, a job without a
// job_settings row gets nullopt for sent and readBack and an empty differences.
JobRecord RecordFromRow(const QSqlQuery& q)
{
    JobRecord job;
    job.rowId = q.value(0).toLongLong();
    job.uuid = q.value(1).toString();
    job.kind = q.value(2).toString();
    job.outcome = q.value(3).toString();
    job.message = q.value(4).toString();
    job.startedAt = q.value(5).toString();
    job.endedAt = OptionalText(q.value(6));
    job.port = q.value(7).toString();
    job.adapter = q.value(8).toString();
    job.adapterSerial = q.value(9).toString();
    job.tool = q.value(10).toString();
    job.toolVersion = q.value(11).toString();
    job.host = q.value(12).toString();
    job.user = q.value(13).toString();
    job.fileName = q.value(14).toString();
    job.firstName = q.value(15).toString();
    job.firstNumber = q.value(16).toString();
    job.batchId = OptionalText(q.value(17));
    // batchRow stays unset for a NULL, so that row 0 is not confused with no row.
    if (!q.value(18).isNull())
        job.batchRow = q.value(18).toInt();
    job.batchMeta = OptionalText(q.value(19));
    job.sent = OptionalBytes(q.value(20));
    job.readBack = OptionalBytes(q.value(21));
    job.differences = q.value(22).toString();
    job.deletedAt = OptionalText(q.value(23));
    return job;
}

// The settings a job is found by: those it sent, or for a read those it read.
SearchText SearchTextOfRecord(const JobRecord& job)
{
    // Settings that were sent win; read-back settings are used only when none came from sent.
    std::optional<Settings> settings;
    if (job.sent)
        settings = Unpacked(*job.sent);
    if (!settings && job.readBack)
        settings = Unpacked(*job.readBack);
    return SearchTextOf(settings, job.fileName, job.port);
}

} // namespace

// Each pair is an upsert, so a key is created or overwritten. The loop stops at the first failed
// write, and pairs written before it stay unless the caller's transaction is not committed.
// UseServer and Incoming call this inside their own transaction.
std::optional<HistoryError> HistoryStore::SetShopValues(const std::vector<std::pair<QString, QString>>& values)
{
    QSqlQuery set(Database());
    set.prepare(QStringLiteral("INSERT INTO shop (key, value) VALUES (?, ?)"
                               " ON CONFLICT (key) DO UPDATE SET value = excluded.value"));
    for (const auto& [key, value] : values) {
        set.addBindValue(key);
        set.addBindValue(Given(value));
        if (!set.exec())
            return WriteFailure(set.lastError());
    }
    return std::nullopt;
}

std::optional<HistoryError> HistoryStore::ShopStateOf(ShopState& state)
{
    QSqlDatabase database = Database();
    // Loads every shop row into the map; a later duplicate key cannot occur because key is the
    // conflict target of the upsert.
    const auto read = [&](std::map<QString, QString>& values) -> std::optional<HistoryError> {
        QSqlQuery query(database);
        if (!query.exec(QStringLiteral("SELECT key, value FROM shop")))
            return ReadFailure(query.lastError());
        while (query.next())
            values[query.value(0).toString()] = query.value(1).toString();
        return std::nullopt;
    };
    std::map<QString, QString> values;
    if (auto failure = read(values))
        return failure;
    // On the first call there is no id. INSERT OR IGNORE keeps whichever id was written first, and
    // the re-read returns that id rather than the one made here.
    if (values[kWorkstationKey].isEmpty()) {
        // Another program may name the workstation at the same moment: the first name stays.
        QSqlQuery name(database);
        name.prepare(QStringLiteral("INSERT OR IGNORE INTO shop (key, value) VALUES (?, ?)"));
        name.addBindValue(kWorkstationKey);
        name.addBindValue(QUuid::createUuid().toString(QUuid::WithoutBraces));
        if (!name.exec())
            return WriteFailure(name.lastError());
        values.clear();
        if (auto failure = read(values))
            return failure;
    }
    state.workstation = values[kWorkstationKey];
    state.server = values[kServerKey];
    // A missing cursor is an empty string, and toLongLong gives 0 for it, which means reading from
    // the server's beginning.
    state.cursor = values[kCursorKey].toLongLong();
    // Times are stored as ISO text with milliseconds; an empty value gives an invalid QDateTime,
    // meaning never.
    state.syncedAt = values[kSyncedKey].isEmpty() ? QDateTime() : QDateTime::fromString(values[kSyncedKey], Qt::ISODateWithMs);
    state.attemptedAt =
        values[kAttemptedKey].isEmpty() ? QDateTime() : QDateTime::fromString(values[kAttemptedKey], Qt::ISODateWithMs);
    state.failure = values[kFailureKey];
    return std::nullopt;
}

// With the same server as before, nothing is written. Otherwise every job is flagged again and the
// server and a zero cursor are stored in one transaction, and `state` changes only after the
// commit.
std::optional<HistoryError> HistoryStore::UseServer(const QString& serverId, ShopState& state)
{
    if (auto failure = ShopStateOf(state))
        return failure;
    if (state.server == serverId)
        return std::nullopt;
    QSqlDatabase database = Database();
    Transaction transaction(database);
    if (!transaction.begun())
        return WriteFailure(transaction.error());
    // What another server has taken, this one has not.
    QSqlQuery all(database);
    // Rows already flagged are left as they are; afterwards every job row is flagged.
    if (!all.exec(QStringLiteral("UPDATE jobs SET to_upload = 1 WHERE to_upload = 0")))
        return WriteFailure(all.lastError());
    if (auto failure = SetShopValues({{kServerKey, serverId}, {kCursorKey, QStringLiteral("0")}}))
        return failure;
    if (!transaction.Commit())
        return WriteFailure(transaction.error());
    state.server = serverId;
    state.cursor = 0;
    return std::nullopt;
}

// Pages by row id: the caller passes the last rowId of the previous page as `afterRow`, starting
// with 0. For example, afterRow 0 and limit 2 with flagged ended rows 3, 5 and 9 gives 3 and 5,
// and the next call with afterRow 5 gives 9. Started jobs wait until they end.
std::optional<HistoryError> HistoryStore::Outgoing(qint64 afterRow, int limit, std::vector<JobRecord>& jobs)
{
    QSqlQuery query(Database());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT ") + kRecordColumns
                  + QStringLiteral(" FROM jobs j LEFT JOIN job_settings s ON s.job = j.id"
                                   " WHERE j.to_upload = 1 AND j.outcome <> 'started' AND j.id > ?"
                                   " ORDER BY j.id LIMIT ?"));
    query.addBindValue(afterRow);
    query.addBindValue(limit);
    if (!query.exec())
        return ReadFailure(query.lastError());
    // The output is cleared only after a successful exec, so on a read failure `jobs` keeps what
    // it held.
    jobs.clear();
    while (query.next())
        jobs.push_back(RecordFromRow(query));
    return std::nullopt;
}

// A row is cleared only if its deleted_at still equals what was uploaded. A job read with no mark
// and marked before this call no longer matches, keeps to_upload = 1, and goes with the next
// Outgoing.
std::optional<HistoryError> HistoryStore::Uploaded(const std::vector<JobRecord>& jobs)
{
    QSqlDatabase database = Database();
    Transaction transaction(database);
    if (!transaction.begun())
        return WriteFailure(transaction.error());
    QSqlQuery done(database);
    done.prepare(QStringLiteral("UPDATE jobs SET to_upload = 0 WHERE id = ? AND deleted_at IS ?"));
    for (const JobRecord& job : jobs) {
        done.addBindValue(job.rowId);
        done.addBindValue(Nullable(job.deletedAt));
        if (!done.exec())
            return WriteFailure(done.lastError());
    }
    if (!transaction.Commit())
        return WriteFailure(transaction.error());
    return std::nullopt;
}

// For each server job, either the row is inserted with its settings and search row, or, when the
// uuid exists, its deleted mark is applied. Existing rows are never otherwise changed.
std::optional<HistoryError> HistoryStore::Incoming(const std::vector<JobRecord>& jobs, qint64 cursor, IncomingCount& count)
{
    QSqlDatabase database = Database();
    Transaction transaction(database);
    if (!transaction.begun())
        return WriteFailure(transaction.error());
    QSqlQuery add(database);
    add.prepare(QStringLiteral(
        "INSERT INTO jobs (uuid, kind, outcome, message, started_at, ended_at, port, adapter, adapter_serial, tool,"
        " tool_version, host, user_name, pid, file_name, first_name, first_number, batch_id, batch_row, batch_meta,"
        " deleted_at, to_upload)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, 0) ON CONFLICT (uuid) DO NOTHING"));
    QSqlQuery settings(database);
    settings.prepare(QStringLiteral("INSERT INTO job_settings (job, sent, read_back, differences) VALUES (?, ?, ?, ?)"));
    QSqlQuery index(database);
    index.prepare(QStringLiteral("INSERT INTO job_search (rowid, names, numbers, notes, file, port) VALUES (?, ?, ?, ?, ?, ?)"));
    // A mark is never taken away, and of two marks the later stays.
    QSqlQuery mark(database);
    // The stored text is compared, so an equal or later local mark is left as it is and the row
    // count is then 0.
    mark.prepare(QStringLiteral("UPDATE jobs SET deleted_at = ? WHERE uuid = ? AND (deleted_at IS NULL OR deleted_at < ?)"));
    QSqlQuery changes(database);

    // Counted apart and added to `count` only after the commit, so a failed call leaves `count` as
    // it was. `count` accumulates across calls, so the caller starts it at zero.
    IncomingCount counted;
    for (const JobRecord& job : jobs) {
        // Twenty values for the twenty placeholders, in the column order of the INSERT; pid and
        // to_upload are written as the literal 0.
        for (const QVariant& value :
             {QVariant(job.uuid), QVariant(job.kind), QVariant(job.outcome), QVariant(Given(job.message)),
              QVariant(job.startedAt), Nullable(job.endedAt), QVariant(Given(job.port)), QVariant(Given(job.adapter)),
              QVariant(Given(job.adapterSerial)), QVariant(Given(job.tool)), QVariant(Given(job.toolVersion)),
              QVariant(Given(job.host)), QVariant(Given(job.user)), QVariant(Given(job.fileName)),
              QVariant(Given(job.firstName)), QVariant(Given(job.firstNumber)), Nullable(job.batchId),
              job.batchRow ? QVariant(*job.batchRow) : QVariant(QMetaType(QMetaType::Int)), Nullable(job.batchMeta),
              Nullable(job.deletedAt)})
            add.addBindValue(value);
        if (!add.exec())
            return WriteFailure(add.lastError());
        // With ON CONFLICT DO NOTHING, one affected row means the uuid was new and zero means it
        // already existed.
        if (add.numRowsAffected() == 1) {
            // The new row id keys both the settings row and the job_search rowid, which ties the
            // search entry to the job.
            const qint64 row = add.lastInsertId().toLongLong();
            settings.addBindValue(row);
            settings.addBindValue(Nullable(job.sent));
            settings.addBindValue(Nullable(job.readBack));
            // An empty differences text, as RecordFromRow gives for a job without settings, is
            // stored as an empty JSON list.
            settings.addBindValue(job.differences.isEmpty() ? QStringLiteral("[]") : job.differences);
            if (!settings.exec())
                return WriteFailure(settings.lastError());
            const SearchText search = SearchTextOfRecord(job);
            for (const QVariant& value : {QVariant(row), QVariant(Given(search.names)), QVariant(Given(search.numbers)),
                                          QVariant(Given(search.notes)), QVariant(Given(search.file)),
                                          QVariant(Given(search.port))})
                index.addBindValue(value);
            if (!index.exec())
                return WriteFailure(index.lastError());
            ++counted.added;
        } else if (job.deletedAt) {
            mark.addBindValue(*job.deletedAt);
            mark.addBindValue(job.uuid);
            mark.addBindValue(*job.deletedAt);
            if (!mark.exec())
                return WriteFailure(mark.lastError());
            counted.marked += mark.numRowsAffected();
        }
    }
    // The cursor is written in the same transaction as the jobs, so a committed cursor never runs
    // ahead of the jobs it covers. Jobs seen again later are skipped by uuid.
    if (auto failure = SetShopValues({{kCursorKey, QString::number(cursor)}}))
        return failure;
    if (!transaction.Commit())
        return WriteFailure(transaction.error());
    count.added += counted.added;
    count.marked += counted.marked;
    return std::nullopt;
}

// attempted_at and failure are written every time, so a success clears the old reason. synced_at
// is written only on success, so through failures it keeps the last good sync.
std::optional<HistoryError> HistoryStore::NoteSync(const QDateTime& when, const QString& failure)
{
    std::vector<std::pair<QString, QString>> values{{kAttemptedKey, Timestamp(when)}, {kFailureKey, failure}};
    if (failure.isEmpty())
        values.emplace_back(kSyncedKey, Timestamp(when));
    return SetShopValues(values);
}

// Uses the same condition as Outgoing without the row bound, so it counts what a full run of
// Outgoing pages would return.
std::optional<HistoryError> HistoryStore::Waiting(qint64& jobs)
{
    QSqlQuery count(Database());
    if (!count.exec(QStringLiteral("SELECT count(*) FROM jobs WHERE to_upload = 1 AND outcome <> 'started'")) || !count.next())
        return ReadFailure(count.lastError());
    jobs = count.value(0).toLongLong();
    return std::nullopt;
}

} // namespace morvel::history
