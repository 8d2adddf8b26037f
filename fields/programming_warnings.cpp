/*
 * Checks a settings record for set bits that would have the module inform someone it cannot reach.
 * It first notes which users have a phone number and whether an SMS centre number is set. It then
 * walks every record field with bits and collects each set bit's meaning under its user when that
 * user's number is missing, and under the centre when the bit sends SMS and no centre is set. The
 * findings become one warning per user, in user order, with the centre's last.
 */
#include "fields/programming_warnings.h"

#include "fields/change_texts.h"
#include "fields/field_text.h"
#include "model/record_offsets.h"

#include <QString>

#include <array>

namespace morvel {

namespace {

constexpr const char* kSmsCentreField = "SmsCentre";

// Whether the record's text field shows anything in the window.
bool Shows(const TSettingsRecord& record, const std::string& name)
{
    // An unknown field name counts as not shown, so it is treated as an unset number.
    const FieldInfo* field = FindField(name);
    if (field == nullptr)
        return false;
    const QString value = FieldTextValue(*field, FieldBytes(*field, record, TUserNotes{}));
    // A first character of NUL is what the window shows as empty, so a number stored as a NUL
    // followed by digits counts as unset.
    return !value.isEmpty() && value.front() != QChar(0);
}

std::string Listed(const std::vector<std::string>& entries)
{
    std::string text;
    for (const std::string& entry : entries)
        text += (text.empty() ? "" : change_text::kListSeparator) + entry;
    return text;
}

// "InputNotification[1][1] (SMS user 1, CLIP user 1)": a field with the meanings of its set bits
// that the rule picked.
std::string Named(const FieldInfo& field, const std::vector<std::string>& meanings)
{
    return field.name + " (" + Listed(meanings) + ")";
}

} // namespace

std::vector<ProgrammingWarning> ProgrammingWarnings(const TSettingsRecord& record)
{
    // Per user, then for the centre: each field once, with the meanings of its bits at fault.
    struct Finding {
        std::vector<std::string> fields;
        std::vector<std::string> named;
    };
    std::array<Finding, record_offset::kUserCount + 1> users; // [0]: the SMS centre
    const bool hasCentre = Shows(record, kSmsCentreField);
    // hasNumber[0] stays false and is never read, because bits with user 0 are skipped below.
    std::array<bool, record_offset::kUserCount + 1> hasNumber{};
    for (int user = 1; user <= record_offset::kUserCount; ++user)
        hasNumber[std::size_t(user)] = Shows(record, "UserNumber[" + std::to_string(user) + "]");

    for (const FieldInfo& field : FieldCatalogue()) {
        if (field.block != FieldBlock::Record || field.bits.empty())
            continue;
        // Only the first byte of a bit field is read.
        const std::uint8_t byte = FieldBytes(field, record, TUserNotes{})[0];
        std::array<std::vector<std::string>, record_offset::kUserCount + 1> meanings;
        for (const FieldBit& bit : field.bits) {
            // A bit tied to no user is skipped entirely, even one that sends SMS, so the centre
            // rule covers only user-bound bits.
            if ((byte & bit.mask) == 0 || bit.user == 0)
                continue;
            // One bit can land in two findings: an SMS bit for user 2, with neither that number
            // nor a centre set, is listed under user 2 and under the centre.
            if (!hasNumber[std::size_t(bit.user)])
                meanings[std::size_t(bit.user)].push_back(bit.meaning);
            if (bit.sendsSms && !hasCentre)
                meanings[0].push_back(bit.meaning);
        }
        // A field joins each finding at most once, carrying all of its picked meanings, so the
        // fields of a finding stay in catalogue order.
        for (std::size_t i = 0; i < meanings.size(); ++i) {
            if (meanings[i].empty())
                continue;
            users[i].fields.push_back(field.name);
            users[i].named.push_back(Named(field, meanings[i]));
        }
    }

    std::vector<ProgrammingWarning> warnings;
    for (int user = 1; user <= record_offset::kUserCount; ++user) {
        const Finding& finding = users[std::size_t(user)];
        // The user number and the listed fields fill the text's placeholders in that order.
        if (!finding.fields.empty())
            warnings.push_back({QString::fromUtf8(change_text::kInformsUserWithoutNumber)
                                    .arg(user)
                                    .arg(QString::fromStdString(Listed(finding.named)))
                                    .toStdString(),
                                finding.fields});
    }
    if (!users[0].fields.empty())
        warnings.push_back({QString::fromUtf8(change_text::kSmsWithoutCentre)
                                .arg(QString::fromStdString(Listed(users[0].named)))
                                .toStdString(),
                            users[0].fields});
    return warnings;
}

} // namespace morvel
