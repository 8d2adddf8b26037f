/*
 * Turns a parsed table and a template of settings into a batch plan. Header names that match
 * catalogue fields become field columns and the rest become metadata. Each non-empty row becomes a
 * unit: the template with its row's field values applied. Problems in the header, the values, what
 * programming would refuse and the file names are all collected. The plan comes back only when
 * there are none; otherwise the result is empty and the list is filled.
 */
#include "batch/batch_plan.h"

#include "batch/batch_texts.h"
#include "fields/field_changes.h"
#include "fields/utf8_text.h"
#include "history/job_content.h"
#include "link/link_texts.h"
#include "link/programming_checks.h"
#include "model/field_catalogue.h"
#include "model/image_codec.h"
#include "model/record_fields.h"
#include "model/user_number_check.h"

#include <QHash>
#include <QRegularExpression>

#include <array>

namespace morvel::batch {

namespace {

constexpr int kUsers = 4;

// The catalogue's field of that name, letter case aside.
const FieldInfo* FieldNamed(const QString& name)
{
    const std::string wanted = name.toStdString();
    // An exact match first; only then a case-insensitive scan of the whole catalogue.
    if (const FieldInfo* exact = FindField(wanted))
        return exact;
    for (const FieldInfo& field : FieldCatalogue()) {
        if (QString::fromStdString(field.name).compare(name, Qt::CaseInsensitive) == 0)
            return &field;
    }
    return nullptr;
}

bool LooksLikeAField(const QString& name)
{
    // A name with brackets or a dot that is no field, such as a misspelt "UserNumbr[1]", is
    // reported instead of being kept as metadata like "plate".
    return name.contains(u'[') || name.contains(u']') || name.contains(u'.');
}

struct Column {
    QString name;
    const FieldInfo* field = nullptr;
};

// The header's columns, or the problems of its names.
std::vector<Column> ReadColumns(const CsvRecord& header, std::vector<PlanProblem>& problems)
{
    std::vector<Column> columns;
    QHash<QString, int> seen;
    for (qsizetype i = 0; i < header.fields.size(); ++i) {
        // Each column is kept, problem or not, so its index matches the cells of every record.
        Column column{header.fields[i].trimmed(), nullptr};
        // Header problems carry row 0 and the header's line.
        const auto problem = [&](const QString& message) { problems.push_back({0, header.line, message}); };
        if (column.name.isEmpty()) {
            problem(Text(text::kColumnWithoutName).arg(i + 1));
        } else if (seen.contains(column.name.toCaseFolded())) {
            problem(Text(text::kColumnTwice).arg(column.name));
        } else if ((column.field = FieldNamed(column.name))) {
            // Takes the catalogue's spelling, so "usernumber[1]" is stored and matched under the
            // field's own name.
            column.name = QString::fromStdString(column.field->name);
            // The same field under two spellings is the same column twice.
            if (seen.contains(column.name.toCaseFolded()))
                problem(Text(text::kColumnTwice).arg(column.name));
        } else if (LooksLikeAField(column.name)) {
            problem(Text(text::kNotAField).arg(column.name));
        }
        // Keys are case-folded, so "Plate" and "plate" count as the same column.
        seen.insert(column.name.toCaseFolded(), int(i));
        columns.push_back(column);
    }
    return columns;
}

bool AllEmpty(const QStringList& cells)
{
    for (const QString& cell : cells)
        if (!cell.isEmpty())
            return false;
    return true;
}

// What a programming run would refuse before its first frame, in its own words.
QStringList ProgrammingRefusals(const history::Settings& settings)
{
    std::array<std::string, kUsers> numbers;
    for (int user = 1; user <= kUsers; ++user)
        numbers[std::size_t(user - 1)] = UserNumber(settings.record, user);
    QStringList refusals;
    // All four numbers are checked together, and a failure adds a single line.
    if (!CheckUserNumbers(numbers))
        refusals << Text(texts::kUserNumberFormat).trimmed();
    // Encoded here so the round-trip check can compare the image with the record it came from.
    TEepromImage image;
    EncodeImage(settings.record, image);
    refusals << CheckSimPin(settings.record) << CheckImageRoundTrip(settings.record, image);
    return refusals;
}

QString RowName(int row, int rows)
{
    // Zero-padded to the digits of the row count, at least two: with 150 rows, row 7 is written
    // 007; with 9 rows, 07. Names then sort in row order.
    const int width = int(QString::number(rows).size());
    return Text(text::kRowName).arg(row, std::max(width, 2), 10, QLatin1Char('0'));
}

} // namespace

QString FileNameFrom(const QString& value)
{
    // Path separators, wildcard and quote characters, angle brackets, the bar and control
    // characters all become underscores.
    static const QRegularExpression forbidden(QStringLiteral(R"([/\\:*?"<>|\x00-\x1F\x7F])"));
    static const QRegularExpression reserved(QStringLiteral(R"(^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])$)"),
                                             QRegularExpression::CaseInsensitiveOption);
    QString name = value;
    name.replace(forbidden, QStringLiteral("_"));
    qsizetype start = 0;
    qsizetype end = name.size();
    // Leading and trailing spaces and dots are removed: " WX 1001/A. " ends as "WX 1001_A", and
    // ".." as an empty name.
    while (start < end && (name[start].isSpace() || name[start] == u'.'))
        ++start;
    while (end > start && (name[end - 1].isSpace() || name[end - 1] == u'.'))
        --end;
    name = name.sliced(start, end - start);
    // Only a whole name matches, so "COM1" becomes "COM1_" while "COM10" stays.
    if (reserved.match(name).hasMatch())
        name += u'_';
    return name;
}

std::optional<BatchPlan> PlanBatch(const CsvTable& table, const PlanRequest& request, std::vector<PlanProblem>& problems)
{
    // Cleared so the list holds only this call's problems.
    problems.clear();
    const std::vector<Column> columns = ReadColumns(table.header, problems);
    BatchPlan plan;
    int nameColumn = -1;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        (columns[i].field ? plan.fieldColumns : plan.metadataColumns) << columns[i].name;
        // Compared, trimmed and ignoring case, with the catalogue's spelling of field columns.
        if (!request.nameColumn.isEmpty() && columns[i].name.compare(request.nameColumn.trimmed(), Qt::CaseInsensitive) == 0)
            nameColumn = int(i);
    }
    if (!request.nameColumn.isEmpty() && nameColumn < 0)
        problems.push_back({0, table.header.line, Text(text::kNoNameColumn).arg(request.nameColumn)});
    // Header problems stop the plan here, before any row is read.
    if (!problems.empty())
        return std::nullopt;

    std::vector<const CsvRecord*> rows;
    for (const CsvRecord& record : table.records)
        if (!AllEmpty(record.fields))
            rows.push_back(&record);
    if (rows.empty()) {
        problems.push_back({0, table.header.line, Text(text::kNoRows)});
        return std::nullopt;
    }

    QHash<QString, int> rowOfName; // by the name as a file system that ignores case sees it
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const CsvRecord& record = *rows[index];
        BatchUnit unit;
        unit.row = int(index) + 1;
        unit.line = record.line;
        // Each unit starts as a copy of the template; fields with no column keep the template's
        // values.
        unit.settings = request.templateSettings;
        const auto problem = [&](const QString& message) {
            problems.push_back({unit.row, unit.line, Text(text::kRowProblem).arg(unit.row).arg(unit.line).arg(message)});
        };

        std::vector<FieldChange> changes;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const QString& cell = record.fields[qsizetype(i)];
            if (columns[i].field)
                changes.push_back({columns[i].field->name, GivenValue{GivenValue::Form::Text, cell, 0, {}}});
            else
                unit.metadata.insert(columns[i].name, cell);
        }
        const ChangeResult result = ApplyFieldChanges(unit.settings.record, unit.settings.notes, changes);
        for (const RefusedChange& refusal : result.refused) {
            const QString field = QString::fromStdString(refusal.field);
            const QString why = QString::fromStdString(refusal.problem);
            problem(refusal.allowed.empty()
                        ? Text(text::kRefusedValue).arg(field, why)
                        : Text(text::kRefusedValueAllowing).arg(field, why, QString::fromStdString(refusal.allowed)));
        }
        // Programming checks and warnings apply only to a row whose values were all accepted.
        if (result.refused.empty()) {
            unit.warnings = result.warnings;
            for (const QString& refusal : ProgrammingRefusals(unit.settings))
                problem(refusal);
        }

        const QString given = nameColumn >= 0 ? record.fields[nameColumn] : QString();
        // Without a name column, each unit is named after its row.
        unit.name = nameColumn >= 0 ? FileNameFrom(given) : RowName(unit.row, int(rows.size()));
        if (unit.name.isEmpty()) {
            problem(Text(text::kEmptyName).arg(columns[std::size_t(nameColumn)].name));
        } else {
            const QString key = unit.name.toCaseFolded();
            // The first row keeps a name. A later row with the same name, letter case aside, is
            // reported along with the row that has it, so "WX 1001A" and "wx 1001a" clash.
            if (rowOfName.contains(key))
                problem(Text(text::kSameName).arg(unit.name + QStringLiteral(".orv")).arg(rowOfName.value(key)));
            else
                rowOfName.insert(key, unit.row);
        }
        const QString driver = history::FirstName(unit.settings);
        const QString shown = nameColumn >= 0 && !given.trimmed().isEmpty() ? given.trimmed() : unit.name;
        // Shows the name as given rather than as cleaned for a file, with the driver in brackets
        // when there is one.
        unit.label = driver.isEmpty() ? shown : QStringLiteral("%1 (%2)").arg(shown, driver);
        plan.units.push_back(std::move(unit));
    }
    // Every row has been checked by now, so one failed plan lists the problems of all rows.
    if (!problems.empty())
        return std::nullopt;
    return plan;
}

} // namespace morvel::batch
