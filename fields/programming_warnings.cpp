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
    const FieldInfo* field = FindField(name);
    if (field == nullptr)
        return false;
    const QString value = FieldTextValue(*field, FieldBytes(*field, record, TUserNotes{}));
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
        std::vector<std::uint8_t> bits;
    };
    std::array<Finding, record_offset::kUserCount + 1> users; // [0]: the SMS centre
    const bool hasCentre = Shows(record, kSmsCentreField);
    std::array<bool, record_offset::kUserCount + 1> hasNumber{};
    for (int user = 1; user <= record_offset::kUserCount; ++user)
        hasNumber[std::size_t(user)] = Shows(record, "UserNumber[" + std::to_string(user) + "]");

    for (const FieldInfo& field : FieldCatalogue()) {
        if (field.block != FieldBlock::Record || field.bits.empty())
            continue;
        const std::uint8_t byte = FieldBytes(field, record, TUserNotes{})[0];
        std::array<std::vector<std::string>, record_offset::kUserCount + 1> meanings;
        std::array<std::uint8_t, record_offset::kUserCount + 1> bits{};
        for (const FieldBit& bit : field.bits) {
            if ((byte & bit.mask) == 0 || bit.user == 0)
                continue;
            if (!hasNumber[std::size_t(bit.user)]) {
                meanings[std::size_t(bit.user)].push_back(bit.meaning);
                bits[std::size_t(bit.user)] |= bit.mask;
            }
            if (bit.sendsSms && !hasCentre) {
                meanings[0].push_back(bit.meaning);
                bits[0] |= bit.mask;
            }
        }
        for (std::size_t i = 0; i < meanings.size(); ++i) {
            if (meanings[i].empty())
                continue;
            users[i].fields.push_back(field.name);
            users[i].named.push_back(Named(field, meanings[i]));
            users[i].bits.push_back(bits[i]);
        }
    }

    std::vector<ProgrammingWarning> warnings;
    for (int user = 1; user <= record_offset::kUserCount; ++user) {
        const Finding& finding = users[std::size_t(user)];
        if (!finding.fields.empty())
            warnings.push_back({QString::fromUtf8(change_text::kInformsUserWithoutNumber)
                                    .arg(user)
                                    .arg(QString::fromStdString(Listed(finding.named)))
                                    .toStdString(),
                                finding.fields, finding.bits, user});
    }
    if (!users[0].fields.empty())
        warnings.push_back({QString::fromUtf8(change_text::kSmsWithoutCentre)
                                .arg(QString::fromStdString(Listed(users[0].named)))
                                .toStdString(),
                            users[0].fields, users[0].bits, 0});
    return warnings;
}

QStringList ProgrammingWarningsInWords(const TSettingsRecord& record, const TUserNotes& notes)
{
    QStringList said;
    for (const ProgrammingWarning& warning : ProgrammingWarnings(record)) {
        QStringList places;
        for (std::size_t i = 0; i < warning.fields.size(); ++i) {
            const FieldInfo* field = FindField(warning.fields[i]);
            const QString place = QString::fromStdString(DifferingBitsPlace(*field, 0, warning.bits[i]));
            if (!places.contains(place))
                places << place;
        }
        const QString where = places.join(QStringLiteral("; "));
        if (warning.user == 0) {
            said << QString::fromUtf8(change_text::kWarningNoSmsCentre)
                        .arg(where, QString::fromStdString(FieldPlace(*FindField(kSmsCentreField))));
            continue;
        }
        const FieldInfo* nameField = FindField("UserNote[" + std::to_string(warning.user) + "].Name");
        const QString name = FieldTextValue(*nameField, FieldBytes(*nameField, record, notes));
        const QString who = name.isEmpty()
                                ? QString::fromUtf8(change_text::kWarningUser).arg(warning.user)
                                : QString::fromUtf8(change_text::kWarningNamedUser).arg(warning.user).arg(name);
        said << QString::fromUtf8(change_text::kWarningNoNumber).arg(who, where);
    }
    return said;
}

} // namespace morvel
