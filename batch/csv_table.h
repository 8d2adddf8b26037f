#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>

#include <variant>
#include <vector>

// Tables as spreadsheets save them (RFC 4180 and what spreadsheets add to it). Qt, zlib and the
// libraries the program builds on read no such tables, so this small reader does.
namespace morvel::batch {

struct CsvRecord {
    int line = 0; // the line of the file it begins on, from 1
    QStringList fields;
};

struct CsvTable {
    QChar separator;               // ',' or ';'
    CsvRecord header;              // the first record: the columns' names
    std::vector<CsvRecord> records; // the records after it, in order
};

struct CsvError {
    int line = 0;    // where the problem is, from 1
    QString message; // "line 7 has 4 fields; the header has 5"
};

// Reads a table: UTF-8 text (a byte-order mark in front is skipped); records ended by CR LF, LF or
// CR; fields separated by commas or by semicolons; a field in double quotes may hold separators,
// line breaks and quotes written twice. The separator is the one the header line holds more of
// outside quotes, so a table saved with semicolons (as spreadsheets do where the decimal sign is
// a comma, in Polish among others) is read as well. A line with no characters at all is no
// record. Every record must have as many fields as the header.
std::variant<CsvTable, CsvError> ReadCsv(const QByteArray& bytes);

} // namespace morvel::batch
