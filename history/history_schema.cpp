#include "history/history_schema.h"

#include <QSqlError>
#include <QSqlQuery>

#include <initializer_list>

namespace morvel::history::schema {

namespace {

// Version 3. The jobs table stays narrow, so that lists and searches read little; the settings
// and differences live beside it. The search index holds the users' names, numbers and notes,
// the file's name and the port, never a code. `to_upload` marks the jobs (and the deleted marks)
// the shop server has not yet taken; `shop` holds this workstation's id and the state of its sync.
constexpr const char* kCurrent[] = {
    "CREATE TABLE jobs ("
    " id INTEGER PRIMARY KEY,"
    " uuid TEXT NOT NULL UNIQUE,"
    " kind TEXT NOT NULL,"
    " outcome TEXT NOT NULL,"
    " message TEXT NOT NULL DEFAULT '',"
    " started_at TEXT NOT NULL,"          // UTC, ISO 8601 with milliseconds
    " ended_at TEXT,"
    " port TEXT NOT NULL DEFAULT '',"
    " adapter TEXT NOT NULL DEFAULT '',"
    " adapter_serial TEXT NOT NULL DEFAULT '',"
    " tool TEXT NOT NULL,"
    " tool_version TEXT NOT NULL,"
    " host TEXT NOT NULL,"
    " user_name TEXT NOT NULL,"
    " pid INTEGER NOT NULL DEFAULT 0,"    // of the process that runs the job, while it is started
    " file_name TEXT NOT NULL DEFAULT '',"
    " first_name TEXT NOT NULL DEFAULT '',"
    " first_number TEXT NOT NULL DEFAULT '',"
    " batch_id TEXT,"
    " batch_row INTEGER,"
    " batch_meta TEXT,"                   // a JSON object
    " deleted_at TEXT,"
    " to_upload INTEGER NOT NULL DEFAULT 1)",
    "CREATE INDEX jobs_by_start ON jobs (started_at)",
    "CREATE INDEX jobs_to_upload ON jobs (id) WHERE to_upload = 1 AND outcome <> 'started'",
    "CREATE TABLE shop (key TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID",
    "CREATE INDEX jobs_started ON jobs (id) WHERE outcome = 'started'",
    "CREATE INDEX jobs_by_batch ON jobs (batch_id) WHERE batch_id IS NOT NULL",
    "CREATE TABLE job_settings ("
    " job INTEGER PRIMARY KEY REFERENCES jobs (id) ON DELETE CASCADE,"
    " sent BLOB,"
    " read_back BLOB,"
    " differences TEXT NOT NULL DEFAULT '[]')",
    "CREATE VIRTUAL TABLE job_search USING fts5 (names, numbers, notes, file, port,"
    " tokenize = 'unicode61 remove_diacritics 2', prefix = '2 4')",
};

// From version 1, which kept the settings in the jobs table, had a deleted flag without a time
// and no batch columns, and an index without prefixes.
constexpr const char* kFrom1[] = {
    "CREATE TABLE job_settings ("
    " job INTEGER PRIMARY KEY REFERENCES jobs (id) ON DELETE CASCADE,"
    " sent BLOB,"
    " read_back BLOB,"
    " differences TEXT NOT NULL DEFAULT '[]')",
    "INSERT INTO job_settings (job, sent, read_back, differences)"
    " SELECT id, sent, read_back, COALESCE(differences, '[]') FROM jobs",
    "ALTER TABLE jobs DROP COLUMN sent",
    "ALTER TABLE jobs DROP COLUMN read_back",
    "ALTER TABLE jobs DROP COLUMN differences",
    "ALTER TABLE jobs ADD COLUMN batch_id TEXT",
    "ALTER TABLE jobs ADD COLUMN batch_row INTEGER",
    "ALTER TABLE jobs ADD COLUMN batch_meta TEXT",
    "ALTER TABLE jobs ADD COLUMN deleted_at TEXT",
    "UPDATE jobs SET deleted_at = COALESCE(ended_at, started_at) WHERE deleted <> 0",
    "ALTER TABLE jobs DROP COLUMN deleted",
    "CREATE INDEX jobs_started ON jobs (id) WHERE outcome = 'started'",
    "CREATE INDEX jobs_by_batch ON jobs (batch_id) WHERE batch_id IS NOT NULL",
    "CREATE VIRTUAL TABLE job_search_2 USING fts5 (names, numbers, notes, file, port,"
    " tokenize = 'unicode61 remove_diacritics 2', prefix = '2 4')",
    "INSERT INTO job_search_2 (rowid, names, numbers, notes, file, port)"
    " SELECT rowid, names, numbers, notes, file, port FROM job_search",
    "DROP TABLE job_search",
    "ALTER TABLE job_search_2 RENAME TO job_search",
};

// From version 2, which knew no shop server: every job is still to be uploaded.
constexpr const char* kFrom2[] = {
    "ALTER TABLE jobs ADD COLUMN to_upload INTEGER NOT NULL DEFAULT 1",
    "CREATE INDEX jobs_to_upload ON jobs (id) WHERE to_upload = 1 AND outcome <> 'started'",
    "CREATE TABLE shop (key TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID",
};

template <std::size_t N>
QString Run(QSqlDatabase& database, const char* const (&statements)[N])
{
    for (const char* statement : statements) {
        QSqlQuery query(database);
        if (!query.exec(QString::fromLatin1(statement)))
            return query.lastError().text();
    }
    return {};
}

} // namespace

QString Create(QSqlDatabase& database)
{
    return Run(database, kCurrent);
}

QString Migrate(QSqlDatabase& database, int version)
{
    // One step after the other, each from the schema the one before made.
    switch (version) {
    case 1:
        if (QString problem = Run(database, kFrom1); !problem.isEmpty())
            return problem;
        [[fallthrough]];
    case 2:
        return Run(database, kFrom2);
    default:
        return QStringLiteral("no migration from schema %1").arg(version);
    }
}

} // namespace morvel::history::schema
