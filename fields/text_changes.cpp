/*
 * Checks and writes a text or code value that the operator gives for a field. ApplyText is the
 * entry point. It takes only a text-form value and does nothing when the text equals what the
 * bytes already show. It refuses a field Editable rejects and turns a memo's line breaks into CR
 * LF. It then checks the code page, the characters and the encoded length, in that order, before
 * writing. A code field takes its first two encoded bytes; any other text goes through ShortString
 * within the field's capacity.
 */
#include "fields/change_support.h"
#include "fields/change_texts.h"
#include "fields/field_text.h"
#include "model/short_string.h"

// The rules for texts and codes: the code page, the characters and the length an edit takes, a
// memo's line breaks.
namespace morvel::change_detail {

namespace {

namespace text = change_text;

constexpr QChar kTab = u'\t';
constexpr QChar kLineFeed = u'\n';
constexpr QChar kCarriageReturn = u'\r';
constexpr QChar kMinus = u'-';

// A memo's line breaks as the notes block stores them: CR LF, whichever break was given.
QString StoredLineBreaks(QString text)
{
    // CR LF is collapsed first so that it stays one break: replacing a lone CR first would turn
    // "a\r\nb" into "a\n\nb", two breaks.
    text.replace(QLatin1String("\r\n"), QString(kLineFeed));
    text.replace(kCarriageReturn, kLineFeed);
    text.replace(kLineFeed, QLatin1String("\r\n"));
    return text;
}

Problem CodePageProblem(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is checked as one character so that EncodedText sees the whole code
        // point; a high surrogate at the very end is checked alone.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        if (!EncodedText(character))
            return Arg(text::kNoCodePage, character);
        // Steps past the low surrogate of a pair just checked.
        i += length - 1;
    }
    return std::nullopt;
}

Problem CharacterProblem(const FieldInfo& field, const QString& text)
{
    const bool memo = field.editor == FieldEditor::Memo;
    int signs = 0;
    for (const QChar c : text) {
        // Control means below 0x20 or DEL; a memo lets tab, LF and CR through, and any other field
        // lets none through.
        const bool control = c.unicode() < 0x20 || c.unicode() == 0x7F;
        if (control && !(memo && (c == kTab || c == kLineFeed || c == kCarriageReturn)))
            return text::kControlCharacter;
        switch (field.characters) {
        case TextCharacters::Any:
            break;
        case TextCharacters::Digits:
            // QChar::isDigit also accepts non-ASCII digits, so the 0x7F test keeps the field to
            // 0-9.
            if (!c.isDigit() || c.unicode() > 0x7F)
                return Arg(text::kNotADigit, QString(c));
            break;
        case TextCharacters::PhoneNumber:
            // Signs are counted over the whole text, not just its start: "+48-1" fails at the
            // minus.
            if (c == kPlus || c == kMinus) {
                if (++signs > 1)
                    return text::kTwoSigns;
            } else if (!c.isDigit() || c.unicode() > 0x7F) {
                return Arg(text::kNotInNumber, QString(c));
            }
            break;
        }
    }
    return std::nullopt;
}

} // namespace

Problem ApplyText(const FieldInfo& field, const GivenValue& value, std::span<std::uint8_t> bytes)
{
    if (value.form != GivenValue::Form::Text)
        return text::kExpectsText;
    // An unchanged text returns here, before the Editable test, so giving back the shown value
    // never fails.
    if (value.text == FieldTextValue(field, bytes))
        return std::nullopt;
    if (!Editable(field))
        return text::kNoControl;
    const QString given = field.editor == FieldEditor::Memo ? StoredLineBreaks(value.text) : value.text;
    if (Problem problem = CodePageProblem(given))
        return problem;
    if (Problem problem = CharacterProblem(field, given))
        return problem;
    const std::string encoded = *EncodedText(given);
    const long long length = static_cast<long long>(encoded.size());
    // The length counts encoded bytes, not QChars, and it is compared against maxLength only when
    // that is positive.
    if (field.maxLength > 0 && length > field.maxLength)
        return Arg(field.editor == FieldEditor::Memo ? text::kTooManyBytes : text::kLength, length);
    // An empty text always passes: with requiredLength 4, "" and "1234" pass and "123" fails.
    if (field.requiredLength > 0 && length != 0 && std::size_t(length) != field.requiredLength)
        return Arg(text::kLength, length);

    if (field.kind == FieldKind::Code) {
        // An empty text writes two zeros; a one-byte text gets 0 as its second byte, the NUL that
        // std::string yields at index size().
        bytes[0] = encoded.empty() ? 0 : std::uint8_t(encoded[0]);
        bytes[1] = encoded.empty() ? 0 : std::uint8_t(encoded[1]);
    } else {
        ShortString(bytes.data(), field.capacity).assign(encoded); // the tail stays, as the window leaves it
    }
    return std::nullopt;
}

} // namespace morvel::change_detail
