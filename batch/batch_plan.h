#pragma once

#include "batch/csv_table.h"
#include "history/job.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

// What a batch will program: one unit per row of the table, each the template with the row's
// values applied through the rules `morvel set` applies, checked as a programming run would check
// it before a module is touched.
namespace morvel::batch {

struct BatchUnit {
    int row = 0;  // 1 for the first row of the table
    int line = 0; // the line of the file the row begins on
    QString name; // what its files are named after: the name column's value, or "row-03"
    QString label; // how the operator is told which car it is: "VAN-03 (Jan Nowak)"
    history::Settings settings;
    QJsonObject metadata; // the columns that are no fields, by name
    std::vector<std::string> warnings; // made, but probably not meant (as `morvel set` warns)
};

// A row that cannot be programmed, or a column that cannot be read.
struct PlanProblem {
    int row = 0;  // 0 for a problem of the columns
    int line = 0;
    QString message; // "row 2 (line 3): SimPin: is 2 characters long; allowed: ..."
};

struct PlanRequest {
    history::Settings templateSettings;
    QString nameColumn; // empty: the units are named after their row numbers
};

struct BatchPlan {
    QStringList fieldColumns;    // as the catalogue names them
    QStringList metadataColumns; // as the header names them
    std::vector<BatchUnit> units;
};

// Builds the plan: a column whose name is a field of the catalogue (letter case aside) gives the
// field's value in each row; any other column is kept as metadata, except a name that looks like
// a field's (with brackets or a dot), which is taken for a misspelt one. A row whose cells are all
// empty is left out. Nothing, and every problem in `problems`, when a column or a row is refused.
std::optional<BatchPlan> PlanBatch(const CsvTable& table, const PlanRequest& request,
                                   std::vector<PlanProblem>& problems);

// A file name from a cell: the characters no file system takes become "_", blanks and dots at
// the ends go, and a name Windows reserves for a device gets a "_".
QString FileNameFrom(const QString& value);

} // namespace morvel::batch
