/*
 * Turns the bytes of a spreadsheet-saved table into a header and records. ReadCsv skips a UTF-8
 * byte-order mark and decodes the text, reporting the first line that is not UTF-8. It then takes
 * the separator from the header line, and a Reader walks the text one character at a time, tagging
 * each record with the line it begins on. The first record becomes the header, and every later
 * record must have the same number of fields. Reader keeps a reference to the decoded text plus a
 * position and line counter shared by all its methods.
 */
#include "batch/csv_table.h"

#include "batch/batch_texts.h"
#include "fields/utf8_text.h"

#include <QStringDecoder>

namespace morvel::batch {

namespace {

constexpr QChar kQuote = u'"';
constexpr QChar kComma = u',';
constexpr QChar kSemicolon = u';';
constexpr QChar kLineFeed = u'\n';
constexpr QChar kReturn = u'\r';
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// The text, or the first line that is not UTF-8. A line feed never occurs inside a character's
// bytes, so the lines can be checked one by one.
std::variant<QString, CsvError> Decoded(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (!decoder.hasError())
        return text;
    int line = 1;
    for (QByteArrayView rest = bytes; !rest.isEmpty(); ++line) {
        const qsizetype end = rest.indexOf('\n');
        const QByteArrayView piece = end < 0 ? rest : rest.first(end);
        QStringDecoder lineDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        [[maybe_unused]] const QString ignored = lineDecoder.decode(piece);
        if (lineDecoder.hasError())
            break;
        // With no line feed left, the rest is emptied and the loop ends.
        rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
    }
    return CsvError{line, Text(text::kNotUtf8).arg(line)};
}

// The separator the header line holds more of outside quotes; a comma when neither.
QChar SeparatorOf(const QString& text)
{
    int commas = 0;
    int semicolons = 0;
    bool quoted = false;
    // A doubled quote toggles twice and so leaves the quoted state as it was.
    for (const QChar c : text) {
        if (c == kQuote)
            quoted = !quoted;
        else if (!quoted && (c == kLineFeed || c == kReturn))
            break;
        else if (!quoted && c == kComma)
            ++commas;
        else if (!quoted && c == kSemicolon)
            ++semicolons;
    }
    // A tie, such as "a;b,c" with one of each, falls to the comma.
    return semicolons > commas ? kSemicolon : kComma;
}

// The records of the text, one character at a time.
class Reader {
public:
    Reader(const QString& text, QChar separator) : text_(text), separator_(separator) {}

    std::variant<std::vector<CsvRecord>, CsvError> Records()
    {
        std::vector<CsvRecord> records;
        while (position_ < text_.size()) {
            // Only a line end right at the record's start is skipped; a line holding just
            // separators still gives a record of empty fields.
            if (AtLineEnd()) { // a line with no characters: no record
                SkipLineEnd();
                continue;
            }
            CsvRecord record;
            record.line = line_;
            if (const auto error = ReadRecord(record))
                return *error;
            records.push_back(std::move(record));
        }
        return records;
    }

private:
    bool AtLineEnd() const
    {
        return position_ < text_.size() && (text_[position_] == kLineFeed || text_[position_] == kReturn);
    }

    // CR LF, LF or CR, counted as one line.
    void SkipLineEnd()
    {
        // CR LF is consumed as a pair and line_ rises once, so files with CR LF line ends keep
        // true line numbers.
        if (text_[position_] == kReturn && position_ + 1 < text_.size() && text_[position_ + 1] == kLineFeed)
            ++position_;
        ++position_;
        ++line_;
    }

    std::optional<CsvError> ReadRecord(CsvRecord& record)
    {
        for (;;) {
            QString field;
            // Counted from 1 for the error messages.
            const int fieldNumber = int(record.fields.size()) + 1;
            if (position_ < text_.size() && text_[position_] == kQuote) {
                if (const auto error = ReadQuoted(field, fieldNumber))
                    return error;
            } else if (const auto error = ReadPlain(field, fieldNumber)) {
                return error;
            }
            // A trailing separator leaves an empty last field: "a," gives "a" and "".
            record.fields << field;
            if (position_ >= text_.size())
                return std::nullopt;
            if (text_[position_] == separator_) {
                ++position_;
                continue;
            }
            // Reached only at a line end, since both readers stop only at a separator, a line end
            // or the end of the text.
            SkipLineEnd(); // only a separator or a line end stops a field
            return std::nullopt;
        }
    }

    std::optional<CsvError> ReadPlain(QString& field, int fieldNumber)
    {
        const qsizetype start = position_;
        while (position_ < text_.size() && text_[position_] != separator_ && !AtLineEnd()) {
            // A quote inside an unquoted field, as in ab"c, is refused rather than taken
            // literally.
            if (text_[position_] == kQuote)
                return CsvError{line_, Text(text::kStrayQuote).arg(line_).arg(fieldNumber)};
            ++position_;
        }
        field = text_.sliced(start, position_ - start);
        return std::nullopt;
    }

    std::optional<CsvError> ReadQuoted(QString& field, int fieldNumber)
    {
        // Kept because line_ advances over line breaks inside the field, and an unclosed quote is
        // reported where it opened.
        const int opened = line_;
        ++position_; // the opening quote
        for (;;) {
            if (position_ >= text_.size())
                return CsvError{opened, Text(text::kQuoteNotClosed).arg(opened)};
            const QChar c = text_[position_];
            if (c == kQuote) {
                // Two quotes in a row stand for one quote in the field.
                if (position_ + 1 < text_.size() && text_[position_ + 1] == kQuote) {
                    field += kQuote;
                    position_ += 2;
                    continue;
                }
                ++position_; // the closing quote
                // After the closing quote only a separator, a line end or the end may follow;
                // "ab"c is refused.
                if (position_ < text_.size() && text_[position_] != separator_ && !AtLineEnd())
                    return CsvError{line_, Text(text::kTextAfterQuote).arg(line_).arg(fieldNumber)};
                return std::nullopt;
            }
            if (c == kReturn || c == kLineFeed) {
                // A line break inside the field stays in it as the file has it.
                const qsizetype start = position_;
                // This also advances line_, so records after a multi-line field carry the right
                // line.
                SkipLineEnd();
                field += text_.sliced(start, position_ - start);
                continue;
            }
            field += c;
            ++position_;
        }
    }

    // A reference: the text must outlive the Reader, as it does in ReadCsv where the Reader lives
    // only within one statement.
    const QString& text_;
    const QChar separator_;
    qsizetype position_ = 0;
    int line_ = 1;
};

} // namespace

std::variant<CsvTable, CsvError> ReadCsv(const QByteArray& bytes)
{
    QByteArrayView content(bytes);
    if (content.startsWith(kByteOrderMark))
        content = content.sliced(3);
    std::variant<QString, CsvError> decoded = Decoded(content);
    if (const CsvError* error = std::get_if<CsvError>(&decoded))
        return *error;
    const QString& text = std::get<QString>(decoded);

    CsvTable table;
    table.separator = SeparatorOf(text);
    auto read = Reader(text, table.separator).Records();
    if (const CsvError* error = std::get_if<CsvError>(&read))
        return *error;
    std::vector<CsvRecord>& records = std::get<std::vector<CsvRecord>>(read);
    // Empty input, or input of empty lines only, gives no records at all.
    if (records.empty())
        return CsvError{1, Text(text::kEmptyTable)};
    table.header = std::move(records.front());
    const qsizetype columns = table.header.fields.size();
    for (auto record = records.begin() + 1; record != records.end(); ++record) {
        if (record->fields.size() != columns)
            return CsvError{record->line, Text(text::kWrongFieldCount)
                                              .arg(record->line)
                                              .arg(record->fields.size())
                                              .arg(table.header.line)
                                              .arg(columns)};
        table.records.push_back(std::move(*record));
    }
    return table;
}

} // namespace morvel::batch
