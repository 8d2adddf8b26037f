#pragma once

#include "fields/settings_comparison.h"
#include "history/job.h"

#include <QByteArray>
#include <QString>

#include <string>
#include <vector>

// What the history makes of a job's settings: the columns it searches, the differences as stored,
// and the settings as text with the secret codes masked.
namespace morvel::history {

// The searched columns of a job. The SIM PIN and the SMS access code are never among them.
struct SearchText {
    QString names;   // the four users' names
    QString numbers; // their numbers as digits, each also without its country code
    QString notes;   // their notes
    QString file;    // the settings file's name, without its folder
    QString port;
    bool operator==(const SearchText&) const = default;
};

SearchText SearchTextOf(const std::optional<Settings>& settings, const QString& fileName, const QString& port);

// User 1's name and number in UTF-8, for a job's line in a list.
QString FirstName(const Settings& settings);
QString FirstNumber(const Settings& settings);

// An FTS5 query for what the operator typed: each word a prefix, all of them required; a text of
// digits and the signs of a phone number ("+48 601-23") is one number. Empty for a text with
// nothing to search.
QString FullTextQuery(const QString& typed);

std::vector<StoredDifference> StoredDifferences(const std::vector<FieldDifference>& differences);
QByteArray DifferencesJson(const std::vector<StoredDifference>& differences);
std::vector<StoredDifference> DifferencesFromJson(const QByteArray& json);

// Whether the SIM PIN and the SMS access code are shown or replaced by "****".
enum class Codes { Masked, Shown };

// Whether the field is the SIM PIN or the SMS access code.
bool IsCodeField(const FieldInfo* field);

// A difference with the values of a code field (or of one of its bytes) masked.
StoredDifference Masked(const StoredDifference& difference, Codes codes);

// Every field of the settings as "Name = value", in catalogue order, as `morvel dump` prints them.
std::vector<std::string> SettingsLines(const Settings& settings, Codes codes);

// The users who have a name or a number: "1  Jan Kowalski  +48600111222".
std::vector<std::string> UserLines(const Settings& settings);

// The settings compressed for the database, and back; nothing for a damaged column.
QByteArray Packed(const Settings& settings);
std::optional<Settings> Unpacked(const QByteArray& packed);

} // namespace morvel::history
