/*
 * Turns lists of FieldDifference into the tool's output: one text line per difference, a count
 * sentence, or a JSON array. It also prints whole JSON documents and converts text between the
 * terminal's 8-bit encoding and QString. A difference with a field pointer counts as a named
 * field, and one without as a byte listed by its offset. The words of the count come from the
 * texts constants.
 */
#include "tools/morvel/comparison_report.h"

#include "fields/field_text.h"
#include "fields/settings_json.h"
#include "tools/morvel/tool_texts.h"

#include <QJsonDocument>
#include <QString>

#include <algorithm>
#include <iostream>

namespace morvel::cli {

namespace {

QString Utf8(const std::string& text)
{
    return QString::fromStdString(text);
}

QString Counted(std::size_t count, const char* one, const char* many)
{
    // The singular text is used as it stands, while the plural one has the count filled in through
    // arg.
    return count == 1 ? QString::fromUtf8(one) : QString::fromUtf8(many).arg(count);
}

} // namespace

QString FromLocal(const std::string& text)
{
    return QString::fromLocal8Bit(text.c_str());
}

std::string ToLocal(const QString& text)
{
    return text.toLocal8Bit().toStdString();
}

void PrintDifferences(const std::vector<FieldDifference>& differences, const Sides& sides, std::ostream& out)
{
    for (const FieldDifference& d : differences) {
        out << d.name;
        if (!d.place.empty())
            out << " (" << d.place << ')';
        // The side labels come from Sides, so the same line serves file against module and file
        // against file.
        out << ": " << sides.first << ' ' << d.first << ", " << sides.second << ' ' << d.second << '\n';
    }
}

std::string DifferenceCount(const std::vector<FieldDifference>& differences)
{
    // Differences with a field pointer are counted as fields, and all the others as bytes.
    const auto fields = std::size_t(std::count_if(differences.begin(), differences.end(),
                                                  [](const FieldDifference& d) { return d.field != nullptr; }));
    const std::size_t bytes = differences.size() - fields;
    QString what;
    // For example, 2 field differences and 1 byte difference are joined through kAnd into one
    // phrase.
    if (fields > 0 && bytes > 0)
        what = QString::fromUtf8(texts::kAnd).arg(Counted(fields, texts::kOneField, texts::kFields),
                                                  Counted(bytes, texts::kOneByte, texts::kBytes));
    else if (fields > 0)
        what = Counted(fields, texts::kOneField, texts::kFields);
    else
        what = Counted(bytes, texts::kOneByte, texts::kBytes);
    // The verb follows the total: exactly one difference takes kDiffers. An empty list gives a
    // zero count of bytes with kDiffer.
    return QString::fromUtf8(differences.size() == 1 ? texts::kDiffers : texts::kDiffer).arg(what).toStdString();
}

QJsonArray DifferencesJson(const std::vector<FieldDifference>& differences, const Sides& keys)
{
    // Each side's raw value as the dump gives it, or a byte listed by its offset in hex, beside
    // the text the line shows.
    const auto side = [](const FieldDifference& d, const std::vector<std::uint8_t>& bytes, const std::string& text) {
        // A byte difference shows the first byte of that side in hex. at(0) throws
        // std::out_of_range when that side has no bytes.
        const QJsonValue value = d.field != nullptr ? FieldJsonValue(*d.field, bytes)
                                                    : QJsonValue(QString::fromStdString(HexByte(bytes.at(0))));
        return QJsonObject{{QLatin1String(settings_json::kValue), value},
                           {QLatin1String(settings_json::kText), Utf8(text)}};
    };
    QJsonArray array;
    for (const FieldDifference& d : differences) {
        // Page and caption are empty strings for a byte listed by its offset, and the two side
        // keys come from the caller's Sides.
        QJsonObject entry{
            {QStringLiteral("name"), Utf8(d.name)},
            {QStringLiteral("place"), Utf8(d.place)},
            {QStringLiteral("page"), d.field ? Utf8(d.field->page) : QString()},
            {QStringLiteral("caption"), d.field ? Utf8(d.field->caption) : QString()},
            {QStringLiteral("block"), QString::fromLatin1(BlockName(d.block))},
            {QStringLiteral("offset"), qint64(d.offset)},
            {Utf8(keys.first), side(d, d.firstBytes, d.first)},
            {Utf8(keys.second), side(d, d.secondBytes, d.second)},
        };
        array.append(entry);
    }
    return array;
}

void PrintJson(const QJsonObject& document)
{
    std::cout << QJsonDocument(document).toJson(QJsonDocument::Indented).toStdString();
    // Flushed so that the whole document is out before the command goes on to write anything to
    // stderr.
    std::cout.flush();
}

} // namespace morvel::cli
