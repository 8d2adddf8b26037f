/*
 * Applies a list of named field changes to a settings record and its user notes as a single,
 * all-or-nothing step. Each change is matched to the catalogue, case-insensitively, and handed by
 * field kind to the number, bit or text rules, working on a copy of both blocks; cross-field rules
 * then refuse texts that the window would empty. Only when nothing is refused are the copies
 * written back, along with warnings about users informed without a phone number. The last
 * functions turn command-line arguments of the form NAME=VALUE into changes, rejoining arguments
 * the shell split around the "=".
 */
#include "fields/field_changes.h"

#include "fields/change_support.h"
#include "fields/change_texts.h"
#include "fields/field_text.h"
#include "fields/nearest_names.h"
#include "model/record_offsets.h"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace morvel {

namespace {

namespace text = change_text;
using namespace change_detail;

// The field's bytes within its block, at the catalogue's offset and size.
std::span<std::uint8_t> MutableBytes(const FieldInfo& field, TSettingsRecord& record, TUserNotes& notes)
{
    std::span<std::uint8_t> block = field.block == FieldBlock::Record ? std::span<std::uint8_t>(record.bytes)
                                                                       : std::span<std::uint8_t>(notes.bytes);
    return block.subspan(field.offset, field.size);
}

// The text a control shows for the field: up to the first NUL.
QString ShownText(const FieldInfo& field, std::span<const std::uint8_t> bytes)
{
    // The control shows the text only up to the first NUL, so the bytes after it do not count.
    const QString value = FieldTextValue(field, bytes);
    const qsizetype end = value.indexOf(QChar(0));
    return end < 0 ? value : value.left(end);
}

// Refuses a value that is not whole, is out of the field's range, or changes a field the window
// cannot edit; given 75 where the range is 0 to 60, the message is "75 is out of range".
Problem ApplyNumber(const FieldInfo& field, const GivenValue& value, std::span<std::uint8_t> bytes)
{
    const std::optional<long long> number = WholeNumber(value);
    if (!number)
        return Arg(text::kNotANumber, GivenAsText(value));
    // Checked before editability, so restating the value a field already holds is accepted even
    // where the window has no control for it.
    if (*number == bytes[0])
        return std::nullopt;
    if (!Editable(field))
        return text::kNoControl;
    if (*number < field.minimum || *number > field.maximum)
        return Arg(text::kOutOfRange, *number);
    bytes[0] = static_cast<std::uint8_t>(*number);
    return std::nullopt;
}

// Each kind goes to its own rules; the bit rules also need the notifiable bits.
Problem Apply(const FieldInfo& field, const GivenValue& value, std::span<std::uint8_t> bytes, std::uint8_t notifiable)
{
    switch (field.kind) {
    case FieldKind::Byte:
    case FieldKind::Reserved:
        return ApplyNumber(field, value, bytes);
    case FieldKind::Flags:
    case FieldKind::OutputReaction:
    case FieldKind::Notification:
        return ApplyBits(field, value, bytes, notifiable);
    case FieldKind::ShortString:
    case FieldKind::Code:
        return ApplyText(field, value, bytes);
    }
    // Only reached for a kind outside the switch, which then passes unchanged.
    return std::nullopt;
}

// --- between fields ----------------------------------------------------------------------------

struct Working {
    // A copy of the record and the notes: changes land here first, so a refused command leaves the
    // caller's data untouched.
    TSettingsRecord record;
    TUserNotes notes;
    std::span<const std::uint8_t> Bytes(const FieldInfo& field) const { return FieldBytes(field, record, notes); }
};

// A text that the window empties while a bit of another field is clear: refused where either
// of the two was changed to that state.
void CheckEmptiedFields(const Working& w, const std::set<std::string>& changed, std::vector<RefusedChange>& refused)
{
    // For each text field that the window empties unless a bit of another field is set.
    for (const FieldInfo& field : FieldCatalogue()) {
        if (!field.emptiedUnless)
            continue;
        const FieldInfo* other = FindField(field.emptiedUnless->field);
        const std::uint8_t mask = field.emptiedUnless->mask;
        const QString shown = ShownText(field, w.Bytes(field));
        // Nothing to check if the other field is missing, the text is already empty, or the bit is
        // set.
        if (other == nullptr || shown.isEmpty() || (w.Bytes(*other)[0] & mask) != 0)
            continue;
        const QString option = Meaning(*other, mask);
        // Blamed on whichever of the two the command changed, the text first; if neither was
        // changed, the state came with the loaded data and nothing is refused.
        if (changed.count(field.name)) {
            refused.push_back({field.name, Arg(text::kEmptiedWithout, Q(other->name), option), AllowedValues(field)});
        } else if (changed.count(other->name)) {
            refused.push_back({other->name, Arg(text::kEmptiesOther, option, Q(field.name), shown),
                               Arg(text::kAllowedOtherField, Q(field.name), Q(other->name), option)});
        }
    }
}

// Every user from 1 to kUserCount must have a number field, since the notification rules need one
// for each.
const FieldInfo& UserNumberField(int user)
{
    const FieldInfo* field = FindField("UserNumber[" + std::to_string(user) + "]");
    if (field == nullptr)
        throw std::logic_error("the catalogue lacks the number of user " + std::to_string(user));
    return *field;
}

// The window takes a number field holding any character at all for a number.
bool HasNumber(const Working& w, int user)
{
    const FieldInfo& number = UserNumberField(user);
    return !ShownText(number, w.Bytes(number)).isEmpty();
}

// The notification bits of the users who have a number once the command's numbers are typed
// in, as the notification dialog finds the number fields when it opens.
std::uint8_t NotifiableBits(const Working& w, std::span<const FieldChange> changes)
{
    // Applies this command's number changes to a copy; their problems are ignored here, because
    // ApplyFieldChanges reports them when it reaches those changes.
    Working typed = w;
    for (int user = 1; user <= record_offset::kUserCount; ++user) {
        const FieldInfo& number = UserNumberField(user);
        for (const FieldChange& change : changes) {
            if (change.name == number.name) // a refused number refuses the whole command anyway
                ApplyText(number, change.value, MutableBytes(number, typed.record, typed.notes));
        }
    }
    std::uint8_t bits = 0;
    for (int user = 1; user <= record_offset::kUserCount; ++user) {
        // A user with a number makes both of its notification bits, SMS and CLIP, available.
        if (HasNumber(typed, user))
            bits |= record_offset::NotifySmsBit(user) | record_offset::NotifyClipBit(user);
    }
    return bits;
}

// The catalogue says which bits inform which user; one warning per user the newly set bits inform
// without a number.
void WarnOfUnreachableUsers(const Working& w, const FieldInfo& field, std::uint8_t before,
                            std::vector<std::string>& warnings)
{
    // Only bits that were clear before and set now: a byte going from 0x01 to 0x05 adds 0x04.
    const std::uint8_t added = w.Bytes(field)[0] & std::uint8_t(~before);
    // One warning per user, even when several newly set bits inform the same user.
    std::set<int> warned;
    for (const FieldBit& bit : field.bits) {
        if ((added & bit.mask) && bit.user != 0 && !HasNumber(w, bit.user) && warned.insert(bit.user).second)
            warnings.push_back(Arg(text::kNoPhoneNumber, Q(field.name), QString::number(bit.user)));
    }
}

} // namespace

// Describes the values the window accepts, for the message of a refused change; a field the
// operator cannot edit accepts only what it holds.
std::string AllowedValues(const FieldInfo& field)
{
    if (!Editable(field))
        return text::kAllowedNothing;
    QString allowed;
    switch (field.editor) {
    case FieldEditor::SpinEdit:
        // Two chained arg calls fill %1 with the minimum and %2 with the maximum.
        return Std(QString::fromUtf8(text::kAllowedRange).arg(field.minimum).arg(field.maximum));
    case FieldEditor::Memo:
        return Arg(text::kAllowedNotes, field.maxLength);
    case FieldEditor::Edit: {
        const char* characters = field.characters == TextCharacters::Digits        ? text::kDigits
                                 : field.characters == TextCharacters::PhoneNumber ? text::kPhoneCharacters
                                                                                   : text::kAnyCharacter;
        // A required length means exactly that many characters or none; a code field also names
        // the empty case.
        if (field.requiredLength > 0) {
            allowed = QString::fromUtf8(text::kAllowedExactly).arg(field.requiredLength).arg(QString::fromUtf8(characters));
            if (field.kind == FieldKind::Code)
                allowed += QString::fromUtf8(text::kAllowedNoCode);
        } else {
            allowed = QString::fromUtf8(text::kAllowedUpTo).arg(field.maxLength).arg(QString::fromUtf8(characters));
        }
        if (field.emptiedUnless) {
            const FieldInfo* other = FindField(field.emptiedUnless->field);
            if (other)
                allowed += QString::fromUtf8(text::kAllowedEmptyUnless)
                               .arg(Q(other->name), Meaning(*other, field.emptiedUnless->mask));
        }
        return Std(allowed);
    }
    case FieldEditor::CheckBoxes:
    case FieldEditor::ReactionDialog:
    case FieldEditor::NotificationDialog: {
        const std::uint8_t offered = field.OfferedBits();
        // Reactions list their options plus the inactive option, which must stand alone; other bit
        // fields accept a number or a list.
        if (field.kind == FieldKind::OutputReaction)
            allowed = QString::fromUtf8(text::kAllowedReaction)
                          .arg(MeaningsOf(field, offered), Meaning(field, record_offset::kReactionInactive));
        else
            allowed = Q(Arg(text::kAllowedBits, MeaningsOf(field, offered)));
        // One more clause for each group of options that exclude each other.
        for (std::uint8_t group : field.exclusiveBits)
            allowed += QString::fromUtf8(text::kAllowedOneOf).arg(MeaningsOf(field, group, " / "));
        return Std(allowed);
    }
    case FieldEditor::None:
        break;
    }
    return text::kAllowedNothing;
}

namespace {

// "there is no such field; did you mean SimPin?" with the names nearest to the one given.
std::string NoSuchField(const std::string& name)
{
    // The list of catalogue names is built once, on the first unknown name.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const FieldInfo& field : FieldCatalogue())
            all.push_back(field.name);
        return all;
    }();
    const std::vector<std::string> nearest = NearestNames(name, names);
    if (nearest.empty())
        return text::kNoSuchField;
    // Suggests the nearest names when there are any; otherwise the plain message.
    return Arg(text::kNoSuchFieldNear, Q(Alternatives(nearest, "")));
}

// The changes with each name as the catalogue spells it, where one matches without regard to case.
std::vector<FieldChange> WithCatalogueNames(std::span<const FieldChange> changes)
{
    // A name with no match, even ignoring case, keeps its spelling and is refused later as
    // unknown.
    std::vector<FieldChange> named(changes.begin(), changes.end());
    for (FieldChange& change : named) {
        if (const FieldInfo* field = FindFieldIgnoringCase(change.name))
            change.name = field->name;
    }
    return named;
}

} // namespace

// An exact match first; otherwise the first catalogue field whose name matches ignoring case.
const FieldInfo* FindFieldIgnoringCase(std::string_view name)
{
    if (const FieldInfo* field = FindField(name))
        return field;
    const QString wanted = QString::fromUtf8(name.data(), qsizetype(name.size()));
    for (const FieldInfo& field : FieldCatalogue()) {
        if (Q(field.name).compare(wanted, Qt::CaseInsensitive) == 0)
            return &field;
    }
    return nullptr;
}

ChangeResult ApplyFieldChanges(TSettingsRecord& record, TUserNotes& notes, std::span<const FieldChange> givenChanges)
{
    // With names spelled as in the catalogue, "simpin" and "SimPin" count as the same field for
    // the "given twice" check.
    const std::vector<FieldChange> named = WithCatalogueNames(givenChanges);
    const std::span<const FieldChange> changes(named);
    ChangeResult result;
    Working w{record, notes};
    std::set<std::string> given;
    std::set<std::string> changed;
    std::vector<std::pair<const FieldInfo*, std::uint8_t>> informing; // bit bytes, with the byte before
    // Computed once from all the changes before any is applied, so a number given after a
    // notification change still counts.
    const std::uint8_t notifiable = NotifiableBits(w, changes);
    for (const FieldChange& change : changes) {
        const FieldInfo* field = FindField(change.name);
        if (field == nullptr) {
            result.refused.push_back({change.name, NoSuchField(change.name), {}});
            continue;
        }
        // The second occurrence is refused; any refusal rejects the whole command anyway.
        if (!given.insert(change.name).second) {
            result.refused.push_back({change.name, text::kGivenTwice, AllowedValues(*field)});
            continue;
        }
        const std::span<std::uint8_t> bytes = MutableBytes(*field, w.record, w.notes);
        // The bytes before the change, for telling whether it changed anything and for the
        // warnings.
        const std::vector<std::uint8_t> before(bytes.begin(), bytes.end());
        if (Problem problem = Apply(*field, change.value, bytes, notifiable)) {
            result.refused.push_back({change.name, *problem, AllowedValues(*field)});
            continue;
        }
        // A change that leaves the bytes as they were is neither listed as changed nor warned
        // about.
        if (!std::equal(bytes.begin(), bytes.end(), before.begin())) {
            changed.insert(change.name);
            result.changed.push_back(change.name);
            // Only bit fields can inform users; their first byte before the change is kept.
            if (!field->bits.empty())
                informing.emplace_back(field, before[0]);
        }
    }
    // The cross-field check runs on the final state of all the changes, so their order does not
    // matter.
    CheckEmptiedFields(w, changed, result.refused);
    if (!result.refused.empty()) {
        // All or nothing: with any refusal, no change is reported and record and notes stay as
        // they were.
        result.changed.clear();
        return result;
    }
    // Warnings are collected only for a command that is applied.
    for (const auto& [field, before] : informing)
        WarnOfUnreachableUsers(w, *field, before, result.warnings);
    record = w.record;
    notes = w.notes;
    return result;
}

// Splits at the first "=", so "Name=a=b" gives the name "Name" and the value "a=b"; both sides are
// trimmed.
std::optional<FieldChange> ParseAssignment(const QString& argument)
{
    const qsizetype equals = argument.indexOf(u'=');
    // QString::left with a negative count returns the whole string; clamping at 0 makes the name
    // empty when there is no "=".
    const QString name = argument.left(std::max<qsizetype>(equals, 0)).trimmed();
    if (equals < 0 || name.isEmpty())
        return std::nullopt;
    FieldChange change;
    change.name = Std(name);
    change.value.text = argument.mid(equals + 1).trimmed();
    return change;
}

// Joins the arguments into assignments and stops at the first one that cannot be read, putting it
// into `wrong`.
std::optional<std::vector<FieldChange>> ParseAssignments(const QStringList& arguments, QString& wrong)
{
    std::vector<FieldChange> changes;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString assignment = arguments[i];
        // An empty text past the last argument, so neither joining rule fires at the end.
        const auto next = [&] { return i + 1 < arguments.size() ? arguments[i + 1] : QString(); };
        // "NAME" "=..." or "NAME" "=" "VALUE": the shell split at the blanks around "=".
        if (!assignment.contains(u'=') && next().startsWith(u'='))
            assignment += u'=' + arguments[++i].mid(1);
        // "NAME=" "VALUE": the value after a blank; a next argument with "=" is an assignment of its own.
        if (assignment.trimmed().endsWith(u'=') && i + 1 < arguments.size() && !next().contains(u'='))
            assignment += arguments[++i];
        // "Name" "=" "5" becomes "Name=" through the first rule and "Name=5" through the second;
        // "A=" followed by "B=1" keeps "A=" with an empty value.
        const std::optional<FieldChange> change = ParseAssignment(assignment);
        if (!change) {
            wrong = assignment;
            return std::nullopt;
        }
        changes.push_back(*change);
    }
    return changes;
}

} // namespace morvel
