#pragma once

#include <QSqlDatabase>
#include <QString>

// The tables of the job history and the steps from each earlier schema to the current one. Each
// function runs inside the caller's transaction and returns the failing statement's error, or
// an empty text.
namespace morvel::history::schema {

// PRAGMA application_id of a history: "MORV".
inline constexpr qint64 kApplicationId = 0x4D4F5256;

// The current tables in an empty database.
QString Create(QSqlDatabase& database);
// From schema `version` up to the current one.
QString Migrate(QSqlDatabase& database, int version);

} // namespace morvel::history::schema
