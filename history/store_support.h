#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

// What the history store's files share: its times, its texts and its transactions.
namespace morvel::history::store {

// A time as the history writes it: UTC, ISO 8601 with milliseconds ("2025-03-01T09:15:00.250Z").
// Texts of this one form sort as their times do.
inline QString Timestamp(const QDateTime& time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

// An empty text rather than SQL's NULL, for the columns that hold text or nothing.
inline QString Given(const QString& text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

// SQLite's result codes for a damaged file and for a file that is no database.
inline bool IsDamage(const QSqlError& error)
{
    return error.nativeErrorCode() == QLatin1String("11") || error.nativeErrorCode() == QLatin1String("26");
}

// One write: BEGIN IMMEDIATE takes the write lock at once (waiting out other writers up to the
// busy time-out), so a transaction never fails half-way on a lock; it rolls back unless committed.
class Transaction {
public:
    explicit Transaction(QSqlDatabase& database) : database_(database)
    {
        QSqlQuery begin(database_);
        begun_ = begin.exec(QStringLiteral("BEGIN IMMEDIATE"));
        if (!begun_)
            error_ = begin.lastError();
    }
    ~Transaction()
    {
        if (begun_ && !committed_)
            QSqlQuery(database_).exec(QStringLiteral("ROLLBACK"));
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    bool begun() const { return begun_; }
    const QSqlError& error() const { return error_; }
    bool Commit()
    {
        QSqlQuery commit(database_);
        committed_ = commit.exec(QStringLiteral("COMMIT"));
        if (!committed_)
            error_ = commit.lastError();
        return committed_;
    }

private:
    QSqlDatabase& database_;
    bool begun_ = false;
    bool committed_ = false;
    QSqlError error_;
};

} // namespace morvel::history::store
