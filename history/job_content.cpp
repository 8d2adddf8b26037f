/*
 * Derives from a job's Settings the text that the history stores, searches and shows. Fields are
 * looked up by name in the field catalogue and rendered as plain text, and a user's field is named
 * by prefix, index and suffix, such as "UserNote[2].Name" or "UserNumber[2]". One code-field check
 * drives both the masking of stored differences and the masked settings dump, and the search text
 * never reads those two fields. Differences are converted to compact JSON and back, and settings
 * are packed with qCompress around SettingsContent.
 */
#include "history/job_content.h"

#include "fields/field_text.h"
#include "history/history_texts.h"
#include "model/field_catalogue.h"
#include "model/setting_counts.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace morvel::history {

namespace {

// A national number is the last nine digits of one written with its country code.
constexpr qsizetype kNationalDigits = 9;

// Matched against catalogue names exactly; these are the fields whose values get masked.
const char* const kCodeFields[] = {"SimPin", "SmsAccessCode"};

// An unknown field name gives an empty string, so a missing field reads like an empty one.
QString FieldText(const Settings& settings, const std::string& name)
{
    const FieldInfo* field = FindField(name);
    if (field == nullptr)
        return {};
    return QString::fromStdString(PlainText(*field, FieldBytes(*field, settings.record, settings.notes)));
}

// For user 3, ".Notes" gives "UserNote[3].Notes", while suffix "" with prefix "UserNumber" gives
// "UserNumber[3]".
QString UserField(const Settings& settings, int user, const char* suffix, const char* prefix = "UserNote")
{
    return FieldText(settings, prefix + ("[" + std::to_string(user) + "]") + suffix);
}

// Keeps only the digits, so "+48 600-111" becomes "48600111".
QString Digits(const QString& text)
{
    QString digits;
    for (const QChar c : text)
        if (c.isDigit())
            digits += c;
    return digits;
}

FieldBlock BlockOfName(const std::string& block)
{
    // Any block name other than "notes", an unknown one included, maps to the record.
    return block == "notes" ? FieldBlock::Notes : FieldBlock::Record;
}

// The field a stored difference is about, by its name or, for a byte listed by its offset, by
// where that byte lies.
const FieldInfo* FieldOf(const StoredDifference& difference)
{
    if (const FieldInfo* field = FindField(difference.name))
        return field;
    // When the name is not found, the byte's offset locates the field within its block; an offset
    // past the block's end gives null instead of a lookup out of range.
    if (difference.block == "image")
        return ImageFieldAt(difference.offset);
    const std::size_t blockSize = difference.block == "notes" ? kNotesSize : kRecordSize;
    return difference.offset < blockSize ? FieldAt(BlockOfName(difference.block), difference.offset) : nullptr;
}

std::string MaskedValue(const FieldInfo& field, std::span<const std::uint8_t> bytes)
{
    // A short-string code field with at most one value byte prints as an empty pair of quotes; any
    // other code field prints text::kMasked.
    return ValueBytes(field, bytes) <= 1 && field.kind == FieldKind::ShortString ? std::string("\"\"")
                                                                                   : std::string(text::kMasked);
}

} // namespace

bool IsCodeField(const FieldInfo* field)
{
    // Null, meaning a difference whose field could not be found, is not treated as a code field,
    // so its values stay unmasked.
    if (field == nullptr)
        return false;
    for (const char* name : kCodeFields)
        if (field->name == name)
            return true;
    return false;
}

SearchText SearchTextOf(const std::optional<Settings>& settings, const QString& fileName, const QString& port)
{
    SearchText text;
    // Only the file's own name is kept, so a folder's name in the path is never matched.
    text.file = fileName.isEmpty() ? QString() : QFileInfo(fileName).fileName();
    text.port = port;
    if (!settings)
        return text;
    QStringList names, numbers, notes;
    for (int user = 1; user <= kUserCount; ++user) {
        names << UserField(*settings, user, ".Name");
        notes << UserField(*settings, user, ".Notes");
        const QString digits = Digits(UserField(*settings, user, "", "UserNumber"));
        if (digits.isEmpty())
            continue;
        numbers << digits;
        // For example, "48600111222" is stored both whole and as "600111222", so a search without
        // the country code still matches; a number of nine digits or fewer is stored once.
        if (digits.size() > kNationalDigits)
            numbers << digits.right(kNationalDigits);
    }
    // Users with an empty name or empty notes are dropped, so the joined text has no runs of
    // separators.
    names.removeAll(QString());
    notes.removeAll(QString());
    text.names = names.join(u' ');
    text.numbers = numbers.join(u' ');
    text.notes = notes.join(u'\n');
    return text;
}

QString FirstName(const Settings& settings) { return UserField(settings, 1, ".Name"); }
QString FirstNumber(const Settings& settings) { return UserField(settings, 1, "", "UserNumber"); }

QString FullTextQuery(const QString& typed)
{
    // Digits mixed only with these signs count as one phone number.
    static const QString numberSigns = QStringLiteral("+-/() ");
    bool number = false;
    bool other = false;
    for (const QChar c : typed) {
        if (c.isDigit())
            number = true;
        else if (!numberSigns.contains(c))
            other = true;
    }
    QStringList words;
    // "+48 601-23" becomes the single word "4860123"; "Jan 60" contains a letter, so it splits
    // into "Jan" and "60".
    if (number && !other) {
        words << Digits(typed);
    } else {
        QString word;
        // The appended space flushes the last word; text with no letters or digits, the empty
        // string included, yields no words and therefore an empty query.
        for (const QChar c : typed + u' ') {
            if (c.isLetterOrNumber()) {
                word += c;
            } else if (!word.isEmpty()) {
                words << word;
                word.clear();
            }
        }
    }
    QStringList terms;
    for (const QString& word : words)
        terms << u'"' + word + QStringLiteral("\"*");
    return terms.join(u' ');
}

std::vector<StoredDifference> StoredDifferences(const std::vector<FieldDifference>& differences)
{
    std::vector<StoredDifference> stored;
    for (const FieldDifference& d : differences)
        stored.push_back({d.name, d.place, d.first, d.second, BlockName(d.block), d.offset});
    return stored;
}

QByteArray DifferencesJson(const std::vector<StoredDifference>& differences)
{
    QJsonArray array;
    for (const StoredDifference& d : differences)
        array.append(QJsonObject{{QStringLiteral("name"), QString::fromStdString(d.name)},
                                 {QStringLiteral("place"), QString::fromStdString(d.place)},
                                 {QStringLiteral("first"), QString::fromStdString(d.first)},
                                 {QStringLiteral("second"), QString::fromStdString(d.second)},
                                 {QStringLiteral("block"), QString::fromStdString(d.block)},
                                 {QStringLiteral("offset"), qint64(d.offset)}});
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

std::vector<StoredDifference> DifferencesFromJson(const QByteArray& json)
{
    std::vector<StoredDifference> differences;
    // Malformed JSON gives an empty array and so no differences; a missing key gives an empty
    // string, or offset 0.
    for (const QJsonValue& value : QJsonDocument::fromJson(json).array()) {
        const QJsonObject o = value.toObject();
        differences.push_back({o.value(QStringLiteral("name")).toString().toStdString(),
                               o.value(QStringLiteral("place")).toString().toStdString(),
                               o.value(QStringLiteral("first")).toString().toStdString(),
                               o.value(QStringLiteral("second")).toString().toStdString(),
                               o.value(QStringLiteral("block")).toString().toStdString(),
                               std::size_t(o.value(QStringLiteral("offset")).toInteger())});
    }
    return differences;
}

StoredDifference Masked(const StoredDifference& difference, Codes codes)
{
    // FieldOf also resolves a difference listed by byte offset, so a single byte of a code field
    // is masked as well.
    if (codes == Codes::Shown || !IsCodeField(FieldOf(difference)))
        return difference;
    StoredDifference masked = difference;
    // Both the sent value and the module's value are hidden.
    masked.first = masked.second = text::kMasked;
    return masked;
}

std::vector<std::string> SettingsLines(const Settings& settings, Codes codes)
{
    std::vector<std::string> lines;
    for (const FieldInfo& field : FieldCatalogue()) {
        const auto bytes = FieldBytes(field, settings.record, settings.notes);
        const std::string value =
            codes == Codes::Masked && IsCodeField(&field) ? MaskedValue(field, bytes) : FieldValueText(field, bytes);
        lines.push_back(field.name + " = " + value);
    }
    return lines;
}

std::vector<std::string> UserLines(const Settings& settings)
{
    std::vector<std::string> lines;
    for (int user = 1; user <= kUserCount; ++user) {
        const QString name = UserField(settings, user, ".Name");
        const QString number = UserField(settings, user, "", "UserNumber");
        // A user with neither a name nor a number gets no line.
        if (!name.isEmpty() || !number.isEmpty())
            lines.push_back(QStringLiteral("%1  %2  %3").arg(user).arg(name, number).toStdString());
    }
    return lines;
}

QByteArray Packed(const Settings& settings)
{
    return qCompress(SettingsContent(settings));
}

std::optional<Settings> Unpacked(const QByteArray& packed)
{
    // An empty column means no settings were stored; damaged data uncompresses to something that
    // fails SettingsFromContent's length check, so it also gives nothing.
    if (packed.isEmpty())
        return std::nullopt;
    return SettingsFromContent(qUncompress(packed));
}

} // namespace morvel::history
