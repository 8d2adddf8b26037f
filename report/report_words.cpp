/*
 * Turns raw settings-record bytes into the report's words. ReportFields looks each field up by
 * name in the field catalogue and reads its bytes from the record and user notes it was built
 * with. It offers them as a first byte, trimmed text, multi-line text, a value text, or a test
 * against a new file's settings. ReportUsers builds user labels from the name and number fields.
 * The free functions turn the reaction, notification and CLIP bitmasks into phrases, marking
 * options the window hides.
 */
#include "report/report_words.h"

#include "fields/field_text.h"
#include "fields/settings_comparison.h"
#include "fields/utf8_text.h"
#include "model/start_up_settings.h"
#include "model/record_offsets.h"
#include "report/report_texts.h"

#include <array>
#include <stdexcept>
#include <string>
#include <utility>

namespace morvel {

namespace {

namespace ro = record_offset;
namespace text = report_text;

// The baseline for IsDefault: a default record with the start-up settings applied, built once on
// the first call and shared by all later calls.
const TSettingsRecord& NewFileRecord()
{
    static const TSettingsRecord record = [] {
        TSettingsRecord r;
        ApplyStartUpSettings(r);
        return r;
    }();
    return record;
}

// Default-constructed notes stand for a new file's notes in IsDefault's comparison.
const TUserNotes& NewFileNotes()
{
    static const TUserNotes notes;
    return notes;
}

// The CLIP options in the order a sentence names them.
const std::array<std::pair<std::uint8_t, const char*>, 6> kCallPhrases{{
    {ro::kClipEnableOutput1, text::kClipEnableOutput1},
    {ro::kClipDisableOutput1, text::kClipDisableOutput1},
    {ro::kClipToggleOutput1, text::kClipToggleOutput1},
    {ro::kClipEnableOutput2, text::kClipEnableOutput2},
    {ro::kClipDisableOutput2, text::kClipDisableOutput2},
    {ro::kClipToggleOutput2, text::kClipToggleOutput2},
}};

// The reaction options in the order the report names them: the alarm's own outputs, the two
// outputs, the delay.
constexpr std::array<std::uint8_t, 7> kReactionOrder{ro::kReactionSiren,      ro::kReactionImmobiliser,
                                                     ro::kReactionOutput1On,  ro::kReactionOutput1Off,
                                                     ro::kReactionOutput2On,  ro::kReactionOutput2Off,
                                                     ro::kReactionDelayed};

// A linear search that returns the first catalogue bit whose mask equals the given one exactly, or
// null when the field lists none.
const FieldBit* BitOf(const FieldInfo& field, std::uint8_t mask)
{
    for (const FieldBit& bit : field.bits) {
        if (bit.mask == mask)
            return &bit;
    }
    return nullptr;
}

// A bit the catalogue lacks counts as not offered, so AsShown marks it.
bool Offered(const FieldInfo& field, std::uint8_t mask)
{
    const FieldBit* bit = BitOf(field, mask);
    return bit != nullptr && bit->offered;
}

// An option the window offers as it is; one it hides, marked so.
QString AsShown(const QString& option, bool offered)
{
    return offered ? option : Text(text::kNotShownInWindow).arg(option);
}

} // namespace

ReportFields::ReportFields(const TSettingsRecord& record, const TUserNotes& notes) : record_(record), notes_(notes) {}

// A missing name is treated as a programming error: every accessor below goes through here, so
// each one throws logic_error rather than printing nothing.
const FieldInfo& ReportFields::Field(std::string_view name) const
{
    const FieldInfo* field = FindField(name);
    if (field == nullptr)
        throw std::logic_error("the report names a field the catalogue lacks: " + std::string(name));
    return *field;
}

std::uint8_t ReportFields::Byte(std::string_view name) const
{
    // Only the field's first byte is returned, so this suits one-byte fields; any further bytes
    // are ignored.
    return FieldBytes(Field(name), record_, notes_)[0];
}

QString ReportFields::Shown(std::string_view name) const
{
    const FieldInfo& field = Field(name);
    const QString value = FieldTextValue(field, FieldBytes(field, record_, notes_));
    // The text is cut at the first NUL character, so whatever follows a terminating zero is
    // dropped: "Gate\0\0" gives "Gate". A value without a NUL is kept whole.
    const qsizetype end = value.indexOf(QChar(0));
    return end < 0 ? value : value.left(end);
}

QString ReportFields::Text(std::string_view name) const
{
    return VisibleText(Shown(name));
}

QString ReportFields::TextLines(std::string_view name) const
{
    // Splits only at CR LF pairs, cleans each line on its own and joins them with a bare \n, which
    // Escaped later prints as <br>. "a\r\nb" becomes "a\nb"; a lone CR or LF stays inside its
    // line.
    QStringList lines = Shown(name).split(QLatin1String("\r\n"));
    for (QString& line : lines)
        line = VisibleText(line);
    return lines.join(u'\n');
}

QString ReportFields::ValueText(std::string_view name) const
{
    const FieldInfo& field = Field(name);
    return QString::fromStdString(FieldValueText(field, FieldBytes(field, record_, notes_)));
}

bool ReportFields::IsDefault(std::string_view name) const
{
    const FieldInfo& field = Field(name);
    const auto bytes = FieldBytes(field, record_, notes_);
    // Compares through FieldValuesDiffer rather than byte by byte, so the catalogue decides which
    // differences count; true means the value matches a new file's.
    return !FieldValuesDiffer(field, bytes, FieldBytes(field, NewFileRecord(), NewFileNotes()));
}

ReportUsers::ReportUsers(const ReportFields& fields) : fields_(fields) {}

QString ReportUsers::Named(int user) const
{
    // The user number goes into the field name as given, for example "UserNote[3].Name"; a number
    // the catalogue has no field for makes Field throw.
    const QString name = fields_.Text("UserNote[" + std::to_string(user) + "].Name");
    if (name.isEmpty())
        return Text(text::kUserNumbered).arg(user);
    return Text(text::kUserNamed).arg(user).arg(name);
}

QString ReportUsers::Recipient(int user) const
{
    const QString named = Named(user);
    // Number is called only to test for emptiness; the phone number itself is not part of the
    // label.
    return Number(user).isEmpty() ? Text(text::kNoPhoneNumber).arg(named) : named;
}

QString ReportUsers::Number(int user) const
{
    return fields_.Text("UserNumber[" + std::to_string(user) + "]");
}

QString JoinedPhrases(const QStringList& phrases)
{
    // No phrases give an empty string and one phrase gives itself; the separators are needed only
    // from two phrases on.
    if (phrases.size() < 2)
        return phrases.join(QString());
    return phrases.mid(0, phrases.size() - 1).join(Text(text::kListSeparator)) + Text(text::kLastSeparator) + phrases.back();
}

QString ReactionWords(const FieldInfo& field, std::uint8_t byte)
{
    QStringList options;
    QStringList shown; // the same, each marked when the window hides its box
    for (std::uint8_t mask : kReactionOrder) {
        const FieldBit* bit = BitOf(field, mask);
        // Skips bits that are clear, bits missing from the catalogue, and entries whose page is
        // not empty; only the rest are listed.
        if ((byte & mask) == 0 || bit == nullptr || !bit->page.empty())
            continue;
        options << QString::fromStdString(bit->meaning);
        shown << AsShown(options.back(), bit->offered);
    }
    // The inactive bit overrides the rest. With it set, the result is kNoReaction, or
    // kNoReactionButSet listing the plain meanings; for example siren and output 1 on plus
    // inactive give "no reaction (set but not in effect: …, …)". Otherwise the marked list is
    // used, or the field's noBitSet text when no listed bit is set.
    if (byte & ro::kReactionInactive)
        return options.isEmpty() ? Text(text::kNoReaction)
                                 : Text(text::kNoReactionButSet).arg(options.join(Text(text::kListSeparator)));
    return shown.isEmpty() ? QString::fromStdString(field.noBitSet) : shown.join(Text(text::kListSeparator));
}

QString NotificationWords(const FieldInfo& field, std::uint8_t byte, const ReportUsers& users)
{
    QStringList words;
    // Users run from 1 to kUserCount; each one's SMS and CLIP bits come from the record_offset
    // helpers.
    for (int user = 1; user <= ro::kUserCount; ++user) {
        const bool sms = byte & ro::NotifySmsBit(user);
        const bool call = byte & ro::NotifyClipBit(user);
        if (!sms && !call)
            continue;
        const QString who = users.Recipient(user);
        const bool smsOffered = Offered(field, ro::NotifySmsBit(user));
        const bool callOffered = Offered(field, ro::NotifyClipBit(user));
        if (sms && call && smsOffered && callOffered) {
            words << Text(text::kSmsAndCallTo).arg(who);
            continue;
        }
        if (sms)
            words << AsShown(Text(text::kSmsTo).arg(who), smsOffered);
        if (call)
            words << AsShown(Text(text::kCallTo).arg(who), callOffered);
    }
    // Returns kNobody when no user has either bit set.
    return words.isEmpty() ? Text(text::kNobody) : words.join(Text(text::kListSeparator));
}

QString CallWords(std::uint8_t flags, const ReportUsers& users)
{
    QStringList phrases;
    // Phrases follow kCallPhrases: output 1 on, off and toggle, then output 2. The report phrase
    // comes last. Output 1 on plus the report flag gives "switches output 1 on and sends a report
    // to User 1 …".
    for (const auto& [mask, phrase] : kCallPhrases) {
        if (flags & mask)
            phrases << Text(phrase);
    }
    if (flags & ro::kClipReportToUser1)
        phrases << Text(text::kClipReport).arg(users.Recipient(1));
    return phrases.isEmpty() ? Text(text::kDoesNothing) : JoinedPhrases(phrases);
}

} // namespace morvel
