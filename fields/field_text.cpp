/*
 * Turns the catalogue's field bytes into the texts the operator reads, and typed text back into
 * Windows-1250 bytes. TextBytes cuts a text or code field down to its characters. Decoded maps
 * each byte through the code page, and the result is either quoted with escapes for the dump or
 * left plain. Bit bytes are written as the meanings of their set bits. Place and
 * DifferingBitsPlace build the page-and-caption paths that reports name, so a report can point at
 * the bits of one byte that stand on different pages.
 */
#include "fields/field_text.h"

#include "model/windows1250.h"

#include <QString>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace morvel {

namespace {

// An empty page gives the caption alone, with no leading separator.
std::string Place(std::string_view page, std::string_view caption)
{
    if (page.empty())
        return std::string(caption);
    return std::string(page) + " / " + std::string(caption);
}

// How the dump writes a character a reader cannot see: a control character, among them those the
// bytes Windows-1250 has no letter for decode to (0x81 becomes U+0081); empty for the others.
QString InvisibleEscape(char16_t c)
{
    switch (c) {
    case '\r': return QStringLiteral("\\r");
    case '\n': return QStringLiteral("\\n");
    case '\t': return QStringLiteral("\\t");
    case 0: return QStringLiteral("\\0");
    default: break;
    }
    // Below 0x20 are the C0 controls, 0x7F is DEL and 0x80 to 0x9F are the C1 controls. Each is
    // written as \x with two uppercase hex digits, so U+001F becomes \x1F.
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
        return QString::asprintf("\\x%02X", unsigned(c));
    return {};
}

std::string Escaped(char16_t c)
{
    // Quote and backslash are escaped first, so a quote inside the value cannot end the quoted
    // text and a backslash cannot be taken for the start of an escape.
    if (c == '"')
        return "\\\"";
    if (c == '\\')
        return "\\\\";
    const QString invisible = InvisibleEscape(c);
    return (invisible.isEmpty() ? QString(QChar(c)) : invisible).toStdString();
}

// The two bytes of a code; nothing when no code is set.
std::string_view CodeBytes(std::span<const std::uint8_t> bytes)
{
    // Reads the first two bytes, so the span must hold at least two. Any other pair, even one with
    // a single zero, is kept whole, so a NUL in a code shows as \0.
    if (bytes[0] == 0 && bytes[1] == 0)
        return {};
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The characters a text field's value is made of.
std::string_view TextBytes(const FieldInfo& field, std::span<const std::uint8_t> bytes)
{
    if (field.kind == FieldKind::Code)
        return CodeBytes(bytes);
    if (field.kind != FieldKind::ShortString)
        return {};
    // The characters start after the length byte, and ValueBytes' count includes that byte, hence
    // the one skipped and the one subtracted. Kinds other than text and code give no characters.
    return {reinterpret_cast<const char*>(bytes.data()) + 1, ValueBytes(field, bytes) - 1};
}

QString Decoded(std::string_view bytes)
{
    QString text;
    text.reserve(qsizetype(bytes.size()));
    // One QChar per byte, so the text has as many characters as there are bytes.
    for (const char byte : bytes)
        text.append(QChar(Windows1250Character(static_cast<std::uint8_t>(byte))));
    return text;
}

} // namespace

// Fails as a whole at the first character the code page cannot hold, so a caller never gets a
// partly encoded text. An empty text gives an empty string, not nothing.
std::optional<std::string> EncodedText(const QString& text)
{
    std::string bytes;
    bytes.reserve(std::size_t(text.size()));
    for (const QChar c : text) {
        const std::optional<std::uint8_t> byte = Windows1250Byte(c.unicode());
        if (!byte)
            return std::nullopt;
        bytes.push_back(static_cast<char>(*byte));
    }
    return bytes;
}

QString FieldTextValue(const FieldInfo& field, std::span<const std::uint8_t> bytes)
{
    return Decoded(TextBytes(field, bytes));
}

// Unlike QuotedText, quotes and backslashes are left as they are; only invisible characters are
// escaped.
QString VisibleText(const QString& text)
{
    QString visible;
    visible.reserve(text.size());
    for (const QChar c : text) {
        const QString invisible = InvisibleEscape(c.unicode());
        visible += invisible.isEmpty() ? QString(c) : invisible;
    }
    return visible;
}

std::string QuotedText(std::string_view bytes)
{
    std::string quoted = "\"";
    for (const QChar c : Decoded(bytes))
        quoted += Escaped(c.unicode());
    return quoted + "\"";
}

std::string HexByte(std::uint8_t byte)
{
    char hex[8];
    // The widest result, "0xFF", takes five characters plus the NUL, well within eight.
    std::snprintf(hex, sizeof hex, "0x%02X", byte);
    return hex;
}

std::string BitsMeaning(const FieldInfo& field, std::uint8_t byte)
{
    std::string listed;
    // Meanings follow the order of the field's bits, not bit position. With bits 0x01 "a" and 0x04
    // "b", byte 0x05 gives "(a, b)" and byte 0 gives the field's noBitSet in parentheses.
    for (const FieldBit& bit : field.bits) {
        if ((byte & bit.mask) != 0)
            listed += (listed.empty() ? "" : ", ") + bit.meaning;
    }
    return "(" + (listed.empty() ? field.noBitSet : listed) + ")";
}

std::string FieldValueText(const FieldInfo& field, std::span<const std::uint8_t> bytes)
{
    switch (field.kind) {
    case FieldKind::Byte:
    case FieldKind::Reserved:
        return std::to_string(bytes[0]);
    case FieldKind::Flags:
    case FieldKind::OutputReaction:
    case FieldKind::Notification:
        return HexByte(bytes[0]) + " " + BitsMeaning(field, bytes[0]);
    case FieldKind::Code:
    case FieldKind::ShortString:
        return QuotedText(TextBytes(field, bytes));
    }
    return {};
}

std::string PlainText(const FieldInfo& field, std::span<const std::uint8_t> bytes)
{
    return FieldTextValue(field, bytes).toStdString();
}

std::string FieldPlace(const FieldInfo& field)
{
    return Place(field.page, field.caption);
}

std::string DifferingBitsPlace(const FieldInfo& field, std::uint8_t first, std::uint8_t second)
{
    std::vector<std::string> places;
    bool atFieldPlace = false;
    // XOR marks the differing bits. A differing bit without its own caption stands at the field's
    // place. Other places are kept in first-seen order without repeats.
    for (const FieldBit& bit : field.bits) {
        if (((first ^ second) & bit.mask) == 0)
            continue;
        if (bit.caption.empty()) {
            atFieldPlace = true;
            continue;
        }
        const std::string place = Place(bit.page, bit.caption);
        if (std::find(places.begin(), places.end(), place) == places.end())
            places.push_back(place);
    }
    // When no differing bit has its own place, the field's place alone is returned. When some do,
    // the field's place leads only if an uncaptioned bit differs too. Example: uncaptioned 0x01
    // and 0x02 on page P both differ, giving "field place; P / caption".
    if (places.empty())
        return FieldPlace(field);
    if (atFieldPlace)
        places.insert(places.begin(), FieldPlace(field));
    std::string joined;
    for (const std::string& place : places)
        joined += (joined.empty() ? "" : "; ") + place;
    return joined;
}

} // namespace morvel
