/*
 * Keeps the job history in an SQLite file through Qt's SQL module. Open checks or creates the file
 * and opens a named connection; Prepare then sets up the connection, creates or migrates the
 * schema and marks jobs whose processes are gone as interrupted. A job is written in two steps.
 * Begin inserts its started row, settings and search text in one transaction and returns the job's
 * UUID. End takes that UUID, or a unique prefix of it that RowOf resolves to the integer row, and
 * records the outcome and read-back. Search, Load, the batch lookups, MarkDeleted, Purge, Backup,
 * Check and Count share the same connection, and each reports failure as a HistoryError built by
 * Failure.
 */
#include "history/history_store.h"

#include "fields/utf8_text.h"
#include "history/history_schema.h"
#include "history/history_texts.h"
#include "history/job_content.h"
#include "history/private_file.h"
#include "history/store_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QSysInfo>
#include <QUuid>
#include <QVariant>

#include <sqlite3.h>

#include <atomic>

namespace morvel::history {

using store::Given;
using store::IsDamage;
using store::Timestamp;
using store::Transaction;

namespace {

// How long a write waits for another program's transaction before it gives up.
constexpr int kBusyTimeoutMs = 10000;
// Less free room than this, and a failed write is put down to a full disk.
constexpr qint64 kFullDiskBytes = 256 * 1024;
// What every SQLite file begins with.
constexpr char kSqliteHeader[] = "SQLite format 3";

// Twenty-one columns in the order JobFromRow reads them, indices 0 to 20. Load appends its
// settings columns after them as 21 to 23, so a column added here shifts those numbers.
const QString kJobColumns = QStringLiteral(
    "j.id, j.uuid, j.kind, j.outcome, j.message, j.started_at, j.ended_at, j.port, j.adapter, j.adapter_serial,"
    " j.tool, j.tool_version, j.host, j.user_name, j.file_name, j.first_name, j.first_number, j.deleted_at,"
    " j.batch_id, j.batch_row, j.batch_meta");

// "2025-03-01T09:15:00.250Z", as Timestamp() writes it, read field by field: a list of thousands
// of jobs reads two a job. Anything else goes through the general parser.
QDateTime TimeFrom(const QVariant& value)
{
    // A NULL column, such as the ended_at of a job still running, gives an invalid time.
    if (value.isNull())
        return {};
    const QString text = value.toString();
    // Reads `length` decimal digits starting at `from`. Any non-digit gives -1, which makes the
    // QDate or QTime below invalid, so the text falls through to the general parser.
    const auto number = [&text](qsizetype from, qsizetype length) {
        int n = 0;
        for (qsizetype i = from; i < from + length; ++i) {
            const int digit = text[i].digitValue();
            if (digit < 0)
                return -1;
            n = n * 10 + digit;
        }
        return n;
    };
    // The fast path takes only the exact 24-character shape, with separators at positions 4, 7,
    // 10, 13, 16, 19 and 23. That leaves year 0–3, month 5–6, day 8–9, hours 11–12, minutes 14–15,
    // seconds 17–18 and milliseconds 20–22.
    if (text.size() == 24 && text[4] == u'-' && text[7] == u'-' && text[10] == u'T' && text[13] == u':'
        && text[16] == u':' && text[19] == u'.' && text[23] == u'Z') {
        const QDate date(number(0, 4), number(5, 2), number(8, 2));
        const QTime time(number(11, 2), number(14, 2), number(17, 2), number(20, 3));
        if (date.isValid() && time.isValid())
            return QDateTime(date, time, Qt::UTC);
    }
    // Any other form, such as one with an offset instead of Z, is parsed as ISO 8601 with
    // milliseconds and converted to UTC; text that does not parse gives an invalid time.
    return QDateTime::fromString(text, Qt::ISODateWithMs).toUTC();
}

QString UserName()
{
    // The first non-empty variable wins, so USER is preferred wherever both it and USERNAME are
    // set.
    for (const char* variable : {"USER", "USERNAME", "LOGNAME"}) {
        const QString name = qEnvironmentVariable(variable);
        if (!name.isEmpty())
            return name;
    }
    // With none of them set, the user is stored as an empty name, which the NOT NULL column
    // accepts.
    return QStringLiteral("");
}

// Builds a Job from a row selected with kJobColumns first. Kind and outcome names this code does
// not know fall back to Program and Failed instead of failing the read.
Job JobFromRow(const QSqlQuery& q)
{
    Job job;
    job.rowId = q.value(0).toLongLong();
    job.id = q.value(1).toString();
    job.kind = KindFromName(q.value(2).toString()).value_or(JobKind::Program);
    job.outcome = OutcomeFromName(q.value(3).toString()).value_or(JobOutcome::Failed);
    job.message = q.value(4).toString();
    job.started = TimeFrom(q.value(5));
    job.ended = TimeFrom(q.value(6));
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
    // A job counts as deleted exactly when it has a deletion time.
    job.deleted = !q.value(17).isNull();
    // batch_id alone decides batch membership. The row and metadata are taken as they are, so a
    // NULL row reads as 0 and NULL metadata as empty bytes.
    if (!q.value(18).isNull())
        job.batch = BatchPlace{q.value(18).toString(), q.value(19).toInt(), q.value(20).toByteArray()};
    return job;
}

QString NewConnectionName()
{
    // Qt keys its connections by name. This process-wide atomic counter gives every store its own
    // name, including the second store Backup opens on its copy while the first is still open.
    static std::atomic<int> counter{0};
    return QStringLiteral("morvel-history-%1").arg(counter++);
}

// A program that records one job and ends (each morvel command) would otherwise copy the journal
// into the database and delete it as it closes: two more waits for the disk and a deletion, more
// than the job's own two commits. The journal stays instead, and is copied in when it has grown
// (every thousand pages, by the commit that crosses that).
void KeepJournalAtClose(const QSqlDatabase& database)
{
    // The native handle is used only when the driver is SQLite's, recognised by the type name Qt
    // gives the handle; any other driver is left untouched.
    const QVariant handle = database.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return;
    // The variant holds a sqlite3 pointer; a null pointer means the connection is not open, and
    // then nothing is configured.
    if (sqlite3* connection = *static_cast<sqlite3* const*>(handle.constData()))
        sqlite3_db_config(connection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

bool HasSqliteHeader(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true; // the open itself will say why it fails
    // sizeof counts the terminating zero, so 16 bytes are read and compared. A file shorter than
    // that compares unequal and is refused as not a history.
    const QByteArray start = file.read(sizeof kSqliteHeader);
    return start == QByteArray(kSqliteHeader, sizeof kSqliteHeader);
}

} // namespace

QString DefaultHistoryPath()
{
    // The history lives under the user's generic data folder, in a morvel subfolder that Open
    // creates when it is missing.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("morvel/history.sqlite"));
}

HistoryStore::HistoryStore(QString path, QString connection) : path_(std::move(path)), connection_(std::move(connection))
{
}

HistoryStore::~HistoryStore()
{
    {
        // The handle is dropped at the end of this block, before removeDatabase, because Qt warns
        // and keeps the connection while a QSqlDatabase for it is still alive.
        QSqlDatabase database = QSqlDatabase::database(connection_, false);
        database.close();
    }
    QSqlDatabase::removeDatabase(connection_);
}

QSqlDatabase HistoryStore::Database() const
{
    // Fetched by name without opening it: Open opened the connection once, and every method shares
    // it.
    return QSqlDatabase::database(connection_, false);
}

HistoryError HistoryStore::Failure(HistoryError::Kind kind, const char* text, const QString& reason) const
{
    // SQLite names a full disk only when the database itself grows; creating its journal on a
    // full disk is "disk I/O error". The operator is told what the cause is.
    QString why = reason;
    // The free room is measured on the volume holding the history file, whatever the SQL error
    // says. With under 256 KiB free, the disk-full hint is appended to the reason.
    const QStorageInfo disk(QFileInfo(path_).absolutePath());
    if (disk.isValid() && disk.bytesAvailable() < kFullDiskBytes)
        why += Text(text::kDiskFull);
    // `text` is a template that takes the shown path and the reason, in that order.
    return {kind, Text(text).arg(QDir::toNativeSeparators(path_), why)};
}

std::unique_ptr<HistoryStore> HistoryStore::Open(const QString& path, Opening opening, HistoryError& error,
                                                 ProcessAlive alive)
{
    const QString shown = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    // A missing file is created empty only when the caller allows creating; its tables come later,
    // in Prepare.
    if (!info.exists()) {
        if (opening == Opening::ExistingOnly) {
            error = {HistoryError::Kind::Missing, Text(text::kMissing).arg(shown)};
            return nullptr;
        }
        // On first use the folder may be several levels deep. mkpath creates every level and also
        // succeeds when they exist already.
        if (!QDir().mkpath(info.absolutePath())) {
            error = {HistoryError::Kind::CannotOpen, Text(text::kCannotCreateFolder).arg(shown)};
            return nullptr;
        }
        QString reason;
        // Another program may create it at the same moment: then it is there, and that is fine.
        if (!CreatePrivateFile(path, reason) && !QFileInfo::exists(path)) {
            error = {HistoryError::Kind::CannotOpen, Text(text::kCannotCreate).arg(shown, reason)};
            return nullptr;
        }
    } else if (info.size() > 0 && !HasSqliteHeader(path)) {
        // Reached for a non-empty file without the SQLite header, which is refused before SQLite
        // touches it. An existing empty file goes on to be set up as a new history.
        error = {HistoryError::Kind::Foreign, Text(text::kNotAHistory).arg(shown)};
        return nullptr;
    }

    // From here the store owns its connection name. On every early return the unique_ptr destroys
    // the store, and its destructor removes the half-made connection.
    std::unique_ptr<HistoryStore> store(new HistoryStore(path, NewConnectionName()));
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), store->connection_);
        database.setDatabaseName(path);
        // A write that meets another program's lock retries for up to ten seconds before it fails
        // as busy.
        database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
        // addDatabase gives an invalid handle when the QSQLITE plugin cannot be loaded, so this is
        // tested before open.
        if (!database.isValid()) {
            error = {HistoryError::Kind::CannotOpen,
                     Text(text::kCannotOpen).arg(shown, QStringLiteral("Qt has no SQLite driver (libqt6sql6-sqlite)"))};
            return nullptr;
        }
        if (!database.open()) {
            error = store->Failure(HistoryError::Kind::CannotOpen, text::kCannotOpen, database.lastError().text());
            return nullptr;
        }
    }
    // Any failure in Prepare discards the store, so a caller only gets a store whose schema is
    // current and whose stale jobs are marked.
    if (const auto failure = store->Prepare(std::move(alive))) {
        error = *failure;
        return nullptr;
    }
    return store;
}

// Checks what the file is, sets the connection up, creates or migrates the tables and marks the
// jobs whose programs have gone.
std::optional<HistoryError> HistoryStore::Prepare(ProcessAlive alive)
{
    QSqlDatabase database = Database();
    // Errors that IsDamage recognises become Damaged; every other error is reported as unable to
    // open.
    const auto failed = [this](const QSqlQuery& query) {
        const QSqlError sqlError = query.lastError();
        if (IsDamage(sqlError))
            return Failure(HistoryError::Kind::Damaged, text::kDamaged, sqlError.text());
        return Failure(HistoryError::Kind::CannotOpen, text::kCannotOpen, sqlError.text());
    };
    // One statement, so the three are read from one state of the file: read one by one, they
    // could straddle another program's creating the tables and make a new history look foreign.
    QSqlQuery query(database);
    if (!query.exec(QStringLiteral("SELECT (SELECT application_id FROM pragma_application_id), "
                                   "(SELECT user_version FROM pragma_user_version), "
                                   "(SELECT count(*) FROM sqlite_master)"))
        || !query.next())
        return failed(query);
    const qint64 applicationId = query.value(0).toLongLong();
    const int version = query.value(1).toInt();
    const bool empty = query.value(2).toInt() == 0;
    query.finish();
    // A fresh file has application id 0 and no schema objects; every other file must carry the
    // history's id. A file with tables but id 0 is therefore refused as foreign.
    if (applicationId != schema::kApplicationId && !(applicationId == 0 && empty))
        return HistoryError{HistoryError::Kind::Foreign, Text(text::kNotAHistory).arg(QDir::toNativeSeparators(path_))};
    // A newer schema is refused instead of read, since its tables may differ from the ones this
    // code queries.
    if (version > kSchemaVersion)
        return Failure(HistoryError::Kind::Newer, text::kNewer, QString::number(version));

    // The journal mode stays with the file; the other two are the connection's.
    for (const char* pragma : {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = FULL", "PRAGMA foreign_keys = ON"})
        if (!query.exec(QString::fromLatin1(pragma)))
            return failed(query);
    KeepJournalAtClose(database);

    if (version < kSchemaVersion) {
        // The schema statements, the application id and the version are committed together.
        // Another program therefore sees either the file as it was or the finished tables.
        Transaction transaction(database);
        if (!transaction.begun())
            return Failure(HistoryError::Kind::CannotWrite, text::kCannotWrite, transaction.error().text());
        // Another program may have set the tables up while this one waited for the lock.
        if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
            return failed(query);
        const int now = query.value(0).toInt();
        query.finish(); // a statement still open would lock the tables a migration drops
        if (now < kSchemaVersion) {
            // Version 0 means no tables yet, so the whole current schema is created. Any other
            // older version is handed to Migrate, which steps it up one version at a time: for
            // example, version 1 runs the step from 1 and then the step from 2.
            const QString problem = now == 0 ? schema::Create(database) : schema::Migrate(database, now);
            if (!problem.isEmpty())
                return Failure(HistoryError::Kind::CannotWrite, text::kCannotWrite, problem);
            if (!query.exec(QStringLiteral("PRAGMA application_id = %1").arg(schema::kApplicationId))
                || !query.exec(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion)))
                return failed(query);
        }
        if (!transaction.Commit())
            return Failure(HistoryError::Kind::CannotWrite, text::kCannotWrite, transaction.error().text());
    }
    // Marking interrupted jobs happens on every opening, also when the schema was already current.
    return MarkInterrupted(alive);
}

std::optional<HistoryError> HistoryStore::MarkInterrupted(const ProcessAlive& alive)
{
    QSqlDatabase database = Database();
    QSqlQuery started(database);
    // Only jobs started on this machine are checked, since a process id means something only on
    // the host that recorded it.
    started.prepare(QStringLiteral("SELECT id, pid FROM jobs WHERE outcome = 'started' AND host = ?"));
    started.addBindValue(QSysInfo::machineHostName());
    if (!started.exec())
        return Failure(HistoryError::Kind::CannotRead, text::kCannotRead, started.lastError().text());
    std::vector<qint64> gone;
    // Each started job whose recorded pid `alive` reports as not running is collected. With a
    // callback that always answers true, nothing is marked.
    while (started.next())
        if (!alive(started.value(1).toLongLong()))
            gone.push_back(started.value(0).toLongLong());
    // The read statement is finished before the write transaction begins, so it no longer holds
    // the rows it read.
    started.finish();
    if (gone.empty())
        return std::nullopt;
    Transaction transaction(database);
    if (!transaction.begun())
        return Failure(HistoryError::Kind::CannotWrite, text::kCannotWrite, transaction.error().text());
    QSqlQuery mark(database);
    // The outcome is tested again because the job's own program may have ended it between the read
    // above and this update; such a job keeps its real outcome.
    mark.prepare(QStringLiteral(
        "UPDATE jobs SET outcome = 'interrupted', message = ?, ended_at = ? WHERE id = ? AND outcome = 'started'"));
    for (const qint64 id : gone) {
        // Every gone job gets the same message and the current time, all within the one
        // transaction.
        mark.addBindValue(Text(text::kInterruptedMessage));
        mark.addBindValue(Timestamp(QDateTime::currentDateTimeUtc()));
        mark.addBindValue(id);
        if (!mark.exec())
            return Failure(HistoryError::Kind::CannotWrite, text::kCannotWrite, mark.lastError().text());
    }
    if (!transaction.Commit())
        return Failure(HistoryError::Kind::CannotWrite, text::kCannotWrite, transaction.error().text());
    return std::nullopt;
}

std::optional<QString> HistoryStore::Begin(const JobStart& start, HistoryError& error)
{
    QSqlDatabase database = Database();
    // Outside the store a job is known by this random UUID; inside, by the integer row the insert
    // gets.
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const auto writeFailed = [&](const QSqlError& sqlError) {
        error = WriteFailure(sqlError);
        return std::nullopt;
    };
    Transaction transaction(database);
    if (!transaction.begun())
        return writeFailed(transaction.error());

    QSqlQuery job(database);
    job.prepare(QStringLiteral(
        "INSERT INTO jobs (uuid, kind, outcome, started_at, port, adapter, adapter_serial, tool, tool_version, host,"
        " user_name, pid, file_name, first_name, first_number, batch_id, batch_row, batch_meta)"
        " VALUES (?, ?, 'started', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    job.addBindValue(id);
    job.addBindValue(KindName(start.kind));
    // Times are stored in UTC through Timestamp, the form that TimeFrom's fast path reads back.
    job.addBindValue(Timestamp(QDateTime::currentDateTimeUtc()));
    job.addBindValue(Given(start.port));
    job.addBindValue(Given(start.adapter));
    job.addBindValue(Given(start.adapterSerial));
    job.addBindValue(Given(start.tool));
    job.addBindValue(QStringLiteral(MORVEL_VERSION));
    job.addBindValue(Given(QSysInfo::machineHostName()));
    job.addBindValue(UserName());
    // The process id lets MarkInterrupted tell later whether this job's program has gone; End
    // resets it to 0.
    job.addBindValue(OwnProcessId());
    job.addBindValue(Given(start.fileName));
    // The first name and number come from the settings being sent, if there are any; for a job
    // that sends nothing, End fills them in from what it read back.
    job.addBindValue(Given(start.sent ? FirstName(*start.sent) : QString()));
    job.addBindValue(Given(start.sent ? FirstNumber(*start.sent) : QString()));
    // Without a batch, the three batch columns get typed null values, which bind as SQL NULL;
    // JobFromRow recognises a batch job by a non-null batch_id.
    job.addBindValue(start.batch ? QVariant(start.batch->batchId) : QVariant(QMetaType(QMetaType::QString)));
    job.addBindValue(start.batch ? QVariant(start.batch->row) : QVariant(QMetaType(QMetaType::Int)));
    job.addBindValue(start.batch ? QVariant(QString::fromUtf8(start.batch->metadata))
                                 : QVariant(QMetaType(QMetaType::QString)));
    if (!job.exec())
        return writeFailed(job.lastError());
    // The new rowid becomes the key of the settings row and the rowid of the search row, which
    // keeps the three rows joined.
    const qint64 row = job.lastInsertId().toLongLong();

    QSqlQuery settings(database);
    settings.prepare(QStringLiteral("INSERT INTO job_settings (job, sent) VALUES (?, ?)"));
    settings.addBindValue(row);
    settings.addBindValue(start.sent ? QVariant(Packed(*start.sent)) : QVariant(QMetaType(QMetaType::QByteArray)));
    if (!settings.exec())
        return writeFailed(settings.lastError());

    // The search row takes the job's rowid so that Search can join job_search to jobs on it.
    const SearchText search = SearchTextOf(start.sent, start.fileName, start.port);
    QSqlQuery index(database);
    index.prepare(QStringLiteral("INSERT INTO job_search (rowid, names, numbers, notes, file, port) VALUES (?, ?, ?, ?, ?, ?)"));
    for (const QVariant& value : {QVariant(row), QVariant(Given(search.names)), QVariant(Given(search.numbers)),
                                  QVariant(Given(search.notes)), QVariant(Given(search.file)), QVariant(Given(search.port))})
        index.addBindValue(value);
    if (!index.exec())
        return writeFailed(index.lastError());
    // The job's row, its settings and its search text become visible together with this commit.
    if (!transaction.Commit())
        return writeFailed(transaction.error());
    return id;
}

HistoryError HistoryStore::WriteFailure(const QSqlError& error) const
{
    // Damage is told apart from an ordinary failure, so the operator gets the damaged-file message
    // instead of the write one; ReadFailure below does the same for reads.
    return Failure(IsDamage(error) ? HistoryError::Kind::Damaged : HistoryError::Kind::CannotWrite,
                   IsDamage(error) ? text::kDamaged : text::kCannotWrite, error.text());
}

HistoryError HistoryStore::ReadFailure(const QSqlError& error) const
{
    return Failure(IsDamage(error) ? HistoryError::Kind::Damaged : HistoryError::Kind::CannotRead,
                   IsDamage(error) ? text::kDamaged : text::kCannotRead, error.text());
}

std::optional<qint64> HistoryStore::RowOf(const QString& id, HistoryError& error)
{
    QSqlQuery query(Database());
    // A shortened id matches by its beginning; the characters of a pattern are not in a UUID.
    query.prepare(QStringLiteral("SELECT id, uuid FROM jobs WHERE uuid >= ? AND uuid < ? LIMIT 2"));
    // Case and surrounding spaces are ignored. Since QUuid writes lower case, " 3F2A" matches
    // every uuid that begins with "3f2a".
    const QString lower = id.trimmed().toLower();
    query.addBindValue(lower);
    // Appending U+FFFF gives an upper bound above the uuids that start with `lower`, so the range
    // holds exactly those.
    query.addBindValue(lower + QChar(0xFFFF));
    if (!query.exec()) {
        error = Failure(HistoryError::Kind::CannotRead, text::kCannotRead, query.lastError().text());
        return std::nullopt;
    }
    std::vector<qint64> rows;
    while (query.next())
        rows.push_back(query.value(0).toLongLong());
    // Two rows are enough to tell one match from several. An empty id would match every job, so it
    // is reported as not found instead of ambiguous.
    if (rows.size() == 1 && !lower.isEmpty())
        return rows.front();
    error = rows.empty() || lower.isEmpty()
                ? HistoryError{HistoryError::Kind::NotFound, QStringLiteral("no job %1 in the history").arg(id)}
                : HistoryError{HistoryError::Kind::Ambiguous,
                               QStringLiteral("%1 names several jobs; give more of the id").arg(id)};
    return std::nullopt;
}

std::optional<HistoryError> HistoryStore::End(const QString& id, const JobEnd& end)
{
    HistoryError error;
    // The job may be named by a shortened id here too.
    const std::optional<qint64> row = RowOf(id, error);
    if (!row)
        return error;
    QSqlDatabase database = Database();
    const auto writeFailed = [&](const QSqlError& sqlError) { return WriteFailure(sqlError); };
    Transaction transaction(database);
    if (!transaction.begun())
        return writeFailed(transaction.error());
    // A job that sent nothing (a read) is found by what it read.
    QSqlQuery sent(database);
    sent.prepare(QStringLiteral("SELECT sent IS NULL, file_name, port FROM jobs JOIN job_settings ON job = id WHERE id = ?"));
    sent.addBindValue(*row);
    if (!sent.exec() || !sent.next())
        return writeFailed(sent.lastError());
    const bool sentNothing = sent.value(0).toBool();
    const QString fileName = sent.value(1).toString();
    const QString port = sent.value(2).toString();
    // The select is finished before the updates below write to the same tables.
    sent.finish();
    QSqlQuery job(database);
    // Each CASE takes a flag and a value, so the first name and number are replaced only when the
    // flag is true; the flag is bound twice, once per CASE. Setting pid to 0, together with the
    // outcome leaving 'started', takes the job out of MarkInterrupted's reach.
    job.prepare(QStringLiteral("UPDATE jobs SET outcome = ?, message = ?, ended_at = ?, pid = 0,"
                               " first_name = CASE WHEN ? THEN ? ELSE first_name END,"
                               " first_number = CASE WHEN ? THEN ? ELSE first_number END WHERE id = ?"));
    // A read-back can change the names only for a job that sent nothing; a job that sent settings
    // keeps the names Begin took from them.
    const bool reindexed = end.readBack.has_value();
    job.addBindValue(OutcomeName(end.outcome));
    job.addBindValue(Given(end.message));
    job.addBindValue(Timestamp(QDateTime::currentDateTimeUtc()));
    const bool names = reindexed && sentNothing;
    job.addBindValue(names);
    job.addBindValue(Given(names ? FirstName(*end.readBack) : QString()));
    job.addBindValue(names);
    job.addBindValue(Given(names ? FirstNumber(*end.readBack) : QString()));
    job.addBindValue(*row);
    if (!job.exec())
        return writeFailed(job.lastError());

    QSqlQuery settings(database);
    settings.prepare(QStringLiteral("UPDATE job_settings SET read_back = ?, differences = ? WHERE job = ?"));
    // Begin left read_back NULL, so a job without a read-back keeps it NULL.
    settings.addBindValue(end.readBack ? QVariant(Packed(*end.readBack)) : QVariant(QMetaType(QMetaType::QByteArray)));
    settings.addBindValue(QString::fromUtf8(DifferencesJson(end.differences)));
    settings.addBindValue(*row);
    if (!settings.exec())
        return writeFailed(settings.lastError());

    // The search text is rebuilt from the read-back, with the file name and port read above, so a
    // read job can be found by the names it read.
    if (names) {
        const SearchText search = SearchTextOf(end.readBack, fileName, port);
        QSqlQuery index(database);
        index.prepare(QStringLiteral("UPDATE job_search SET names = ?, numbers = ?, notes = ? WHERE rowid = ?"));
        index.addBindValue(Given(search.names));
        index.addBindValue(Given(search.numbers));
        index.addBindValue(Given(search.notes));
        index.addBindValue(*row);
        if (!index.exec())
            return writeFailed(index.lastError());
    }
    if (!transaction.Commit())
        return writeFailed(transaction.error());
    return std::nullopt;
}

std::optional<HistoryError> HistoryStore::Search(const JobQuery& query, std::vector<Job>& jobs)
{
    // Newest first is highest id first: a job gets its id as it is committed at its start. The
    // index hands its matches over in that order, so a limited list stops early instead of
    // reading and sorting every match by its time.
    QString sql = QStringLiteral("SELECT ") + kJobColumns;
    QString order = QStringLiteral(" ORDER BY j.id DESC");
    QStringList conditions;
    QVariantList values;
    // An empty match means the text offers nothing to search on; the branch below then tells blank
    // text apart from text made only of signs.
    const QString match = FullTextQuery(query.text);
    if (!match.isEmpty()) {
        sql += QStringLiteral(" FROM job_search s JOIN jobs j ON j.id = s.rowid");
        conditions << QStringLiteral("job_search MATCH ?");
        values << match;
        // The index's rowid equals the job id, so ordering by it keeps newest first while reading
        // straight from the full-text match.
        order = QStringLiteral(" ORDER BY s.rowid DESC");
    } else {
        sql += QStringLiteral(" FROM jobs j");
        // Only signs: nothing can match them.
        if (!query.text.trimmed().isEmpty())
            conditions << QStringLiteral("0");
    }
    // Deleted jobs are hidden unless they are asked for; they stay in the table until Purge.
    if (!query.withDeleted)
        conditions << QStringLiteral("j.deleted_at IS NULL");
    if (query.since.isValid()) {
        // Bounds are compared as timestamp text, whose fixed UTC form sorts like the times
        // themselves; `since` is inclusive and `until` exclusive.
        conditions << QStringLiteral("j.started_at >= ?");
        values << Timestamp(query.since);
    }
    if (query.until.isValid()) {
        conditions << QStringLiteral("j.started_at < ?");
        values << Timestamp(query.until);
    }
    if (query.kind) {
        conditions << QStringLiteral("j.kind = ?");
        values << KindName(*query.kind);
    }
    // olderThan pages through the list: passing the smallest id of the page shown returns the jobs
    // before it.
    if (query.olderThan > 0) {
        conditions << QStringLiteral("j.id < ?");
        values << query.olderThan;
    }
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    sql += order;
    // A limit of zero or less means no limit. The limit is written into the SQL as a number rather
    // than bound.
    if (query.limit > 0)
        sql += QStringLiteral(" LIMIT %1").arg(query.limit);

    QSqlQuery select(Database());
    // Forward-only lets Qt drop each row once it is read, instead of keeping the whole result for
    // scrolling back.
    select.setForwardOnly(true);
    select.prepare(sql);
    for (const QVariant& value : values)
        select.addBindValue(value);
    if (!select.exec())
        return ReadFailure(select.lastError());
    // The output is cleared only after the query has run, so a failure leaves the caller's list as
    // it was.
    jobs.clear();
    while (select.next())
        jobs.push_back(JobFromRow(select));
    return std::nullopt;
}

std::optional<HistoryError> HistoryStore::Load(const QString& id, Job& job)
{
    HistoryError error;
    const std::optional<qint64> row = RowOf(id, error);
    if (!row)
        return error;
    QSqlQuery query(Database());
    // The LEFT JOIN keeps a job that has no settings row; its settings columns are then NULL.
    query.prepare(QStringLiteral("SELECT ") + kJobColumns
                  + QStringLiteral(", s.sent, s.read_back, s.differences FROM jobs j"
                                   " LEFT JOIN job_settings s ON s.job = j.id WHERE j.id = ?"));
    query.addBindValue(*row);
    if (!query.exec() || !query.next())
        return ReadFailure(query.lastError());
    job = JobFromRow(query);
    // Columns 21 to 23 follow the twenty-one columns of kJobColumns.
    job.sent = Unpacked(query.value(21).toByteArray());
    job.readBack = Unpacked(query.value(22).toByteArray());
    job.differences = DifferencesFromJson(query.value(23).toByteArray());
    return std::nullopt;
}

std::optional<HistoryError> HistoryStore::BatchUnits(const QString& batchId, std::vector<Job>& jobs)
{
    QSqlQuery select(Database());
    select.setForwardOnly(true);
    // Only the batch's unit jobs are listed, deleted ones included, in id order, which is the
    // order they started.
    select.prepare(QStringLiteral("SELECT ") + kJobColumns
                   + QStringLiteral(" FROM jobs j WHERE j.batch_id = ? AND j.kind = ? ORDER BY j.id"));
    select.addBindValue(batchId);
    select.addBindValue(KindName(JobKind::BatchUnit));
    if (!select.exec())
        return Failure(IsDamage(select.lastError()) ? HistoryError::Kind::Damaged : HistoryError::Kind::CannotRead,
                       IsDamage(select.lastError()) ? text::kDamaged : text::kCannotRead, select.lastError().text());
    jobs.clear();
    while (select.next())
        jobs.push_back(JobFromRow(select));
    return std::nullopt;
}

std::optional<HistoryError> HistoryStore::FindBatch(const QString& id, QString& batchId)
{
    QSqlQuery query(Database());
    // As for a job: a shortened id matches by its beginning.
    query.prepare(QStringLiteral("SELECT DISTINCT batch_id FROM jobs WHERE batch_id >= ? AND batch_id < ? LIMIT 2"));
    const QString lower = id.trimmed().toLower();
    query.addBindValue(lower);
    query.addBindValue(lower + QChar(0xFFFF));
    if (!query.exec())
        return Failure(HistoryError::Kind::CannotRead, text::kCannotRead, query.lastError().text());
    QStringList found;
    while (query.next())
        found << query.value(0).toString();
    // As in RowOf, an empty id would match every batch and is reported as not found. DISTINCT
    // counts a batch once however many jobs share it.
    if (found.size() == 1 && !lower.isEmpty()) {
        batchId = found.front();
        return std::nullopt;
    }
    if (found.isEmpty() || lower.isEmpty())
        return HistoryError{HistoryError::Kind::NotFound, Text(text::kNoSuchBatch).arg(id)};
    return HistoryError{HistoryError::Kind::Ambiguous, Text(text::kAmbiguousBatch).arg(id)};
}

std::optional<HistoryError> HistoryStore::LatestBatchIn(const QString& folder, QString& batchId)
{
    QSqlQuery query(Database());
    // cleanPath drops a trailing slash, and the slash added back keeps a sibling folder from
    // matching. For "/data/run" the prefix "/data/run/" matches "/data/run/a.csv" but not
    // "/data/runs/a.csv".
    const QString prefix = QDir::cleanPath(folder) + u'/';
    // The newest undeleted batch unit whose file lies in the folder, or below it, decides.
    query.prepare(QStringLiteral("SELECT batch_id FROM jobs WHERE kind = ? AND batch_id IS NOT NULL AND deleted_at IS NULL"
                                 " AND substr(file_name, 1, ?) = ? ORDER BY id DESC LIMIT 1"));
    query.addBindValue(KindName(JobKind::BatchUnit));
    query.addBindValue(int(prefix.size()));
    query.addBindValue(prefix);
    if (!query.exec())
        return Failure(HistoryError::Kind::CannotRead, text::kCannotRead, query.lastError().text());
    // No match is no error: batchId comes back empty.
    batchId = query.next() ? query.value(0).toString() : QString();
    return std::nullopt;
}

std::optional<HistoryError> HistoryStore::MarkDeleted(const QString& id)
{
    HistoryError error;
    const std::optional<qint64> row = RowOf(id, error);
    if (!row)
        return error;
    QSqlQuery mark(Database());
    // to_upload is set again so that the deletion reaches the shop server. A job already deleted
    // keeps its first deletion time, and the call still succeeds.
    mark.prepare(QStringLiteral("UPDATE jobs SET deleted_at = ?, to_upload = 1 WHERE id = ? AND deleted_at IS NULL"));
    mark.addBindValue(Timestamp(QDateTime::currentDateTimeUtc()));
    mark.addBindValue(*row);
    if (!mark.exec())
        return Failure(HistoryError::Kind::CannotWrite, text::kCannotWrite, mark.lastError().text());
    return std::nullopt;
}

std::optional<HistoryError> HistoryStore::Purge(const QDateTime& before, Purged& purged)
{
    QSqlDatabase database = Database();
    const auto writeFailed = [&](const QSqlError& sqlError) {
        return Failure(HistoryError::Kind::CannotWrite, text::kCannotWrite, sqlError.text());
    };
    {
        Transaction transaction(database);
        if (!transaction.begun())
            return writeFailed(transaction.error());
        QSqlQuery count(database);
        // The counts are taken in the same transaction as the deletes, so they describe exactly
        // the jobs removed: first those marked deleted, then the undeleted ones started before
        // `before`.
        count.prepare(QStringLiteral("SELECT count(*) FILTER (WHERE deleted_at IS NOT NULL),"
                                     " count(*) FILTER (WHERE deleted_at IS NULL) FROM jobs"
                                     " WHERE (deleted_at IS NOT NULL OR started_at < ?) AND outcome <> 'started'"));
        count.addBindValue(Timestamp(before));
        if (!count.exec() || !count.next())
            return writeFailed(count.lastError());
        purged = {count.value(0).toInt(), count.value(1).toInt()};
        count.finish();
        // Jobs still running are left alone: their programs will end them.
        const QString chosen = QStringLiteral(
            "SELECT id FROM jobs WHERE (deleted_at IS NOT NULL OR started_at < ?) AND outcome <> 'started'");
        QSqlQuery index(database);
        // The search rows go first because their subquery still needs the jobs rows to choose
        // them. job_search is a virtual table with no foreign key, so nothing else would remove
        // them.
        index.prepare(QStringLiteral("DELETE FROM job_search WHERE rowid IN (") + chosen + u')');
        index.addBindValue(Timestamp(before));
        if (!index.exec())
            return writeFailed(index.lastError());
        QSqlQuery jobs(database);
        // Deleting the jobs removes their job_settings rows through ON DELETE CASCADE, which acts
        // because Prepare turned foreign keys on for this connection.
        jobs.prepare(QStringLiteral("DELETE FROM jobs WHERE id IN (") + chosen + u')');
        jobs.addBindValue(Timestamp(before));
        if (!jobs.exec())
            return writeFailed(jobs.lastError());
        if (!transaction.Commit())
            return writeFailed(transaction.error());
    }
    // VACUUM cannot run inside a transaction, so it comes after the block has committed and closed
    // it; it shrinks the file by the freed pages.
    QSqlQuery vacuum(database);
    // A failing VACUUM is reported, but by then the jobs are already purged.
    if (!vacuum.exec(QStringLiteral("VACUUM")))
        return writeFailed(vacuum.lastError());
    return std::nullopt;
}

std::optional<HistoryError> HistoryStore::Backup(const QString& copyPath)
{
    const QString shownCopy = QDir::toNativeSeparators(copyPath);
    // An existing file is never overwritten.
    if (QFileInfo::exists(copyPath))
        return HistoryError{HistoryError::Kind::CannotWrite,
                            QStringLiteral("%1 exists already; name a new file for the copy").arg(shownCopy)};
    QString reason;
    // The copy's file is created first, and VACUUM INTO then fills that empty file.
    if (!CreatePrivateFile(copyPath, reason))
        return HistoryError{HistoryError::Kind::CannotWrite, QStringLiteral("cannot create %1: %2").arg(shownCopy, reason)};
    QSqlQuery vacuum(Database());
    // VACUUM INTO writes a compacted copy from one consistent read, while this connection stays
    // open.
    vacuum.prepare(QStringLiteral("VACUUM INTO ?"));
    vacuum.addBindValue(copyPath);
    if (!vacuum.exec()) {
        QFile::remove(copyPath);
        return HistoryError{HistoryError::Kind::CannotWrite,
                            QStringLiteral("cannot copy the job history into %1: %2").arg(shownCopy, vacuum.lastError().text())};
    }
    HistoryError error;
    // The copy is opened like any history, so its header, id and version are checked. The callback
    // reports every process as alive, so opening it marks no job as interrupted.
    const auto copy = Open(copyPath, Opening::ExistingOnly, error, [](qint64) { return true; });
    if (!copy)
        return error;
    QStringList problems;
    // A check that cannot run is returned as it is; one that runs and lists problems is reported
    // as a damaged copy.
    if (const auto failure = copy->Check(problems))
        return failure;
    if (!problems.isEmpty())
        return HistoryError{HistoryError::Kind::Damaged,
                            QStringLiteral("the copy %1 fails its check: %2").arg(shownCopy, problems.join(QStringLiteral("; ")))};
    return std::nullopt;
}

std::optional<HistoryError> HistoryStore::Check(QStringList& problems)
{
    QSqlQuery check(Database());
    if (!check.exec(QStringLiteral("PRAGMA integrity_check")))
        return Failure(HistoryError::Kind::Damaged, text::kDamaged, check.lastError().text());
    problems.clear();
    while (check.next()) {
        const QString line = check.value(0).toString();
        if (line != QLatin1String("ok"))
            problems << line;
    }
    return std::nullopt;
}

std::optional<HistoryError> HistoryStore::Count(qint64& jobs)
{
    QSqlQuery count(Database());
    // Deleted jobs are counted too, since they stay in the table until Purge.
    if (!count.exec(QStringLiteral("SELECT count(*) FROM jobs")) || !count.next())
        return Failure(HistoryError::Kind::CannotRead, text::kCannotRead, count.lastError().text());
    jobs = count.value(0).toLongLong();
    return std::nullopt;
}

} // namespace morvel::history
