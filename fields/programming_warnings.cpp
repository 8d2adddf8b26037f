#include "fields/programming_warnings.h"

#include "fields/change_texts.h"
#include "fields/field_text.h"
#include "model/field_catalogue.h"
#include "model/record_offsets.h"

#include <array>
#include <string>

namespace morvel {

namespace {

namespace ro = record_offset;

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

std::string Indexed(const char* name, int user) { return name + std::string("[") + std::to_string(user) + "]"; }

const FieldInfo& Field(const std::string& name)
{
    return *FindField(name);
}

std::uint8_t Byte(const FieldInfo& field, const TSettingsRecord& record, const TUserNotes& notes)
{
    return FieldBytes(field, record, notes)[0];
}

QString FieldString(const std::string& name, const TSettingsRecord& record, const TUserNotes& notes)
{
    const FieldInfo& field = Field(name);
    return QString::fromStdString(PlainText(field, FieldBytes(field, record, notes)));
}

// Options of the flag bytes that send something to user 1, and whether it goes by SMS.
struct UserOneOption {
    const char* field;
    std::uint8_t mask;
    bool bySms;
};
constexpr std::array<UserOneOption, 4> kUserOneOptions{{
    {"Flags", ro::kFlagPeriodicReport, true},
    {"ClipUserFlags", ro::kClipReportToUser1, true},
    {"ClipUnknownFlags", ro::kClipReportToUser1, true},
    {"ClipUserFlags", ro::kClipForwardUnknownSms, true},
}};

bool Offered(const FieldInfo& field, std::uint8_t mask)
{
    for (const FieldBit& bit : field.bits) {
        if (bit.mask == mask)
            return bit.offered;
    }
    return false;
}

// Where the operator finds one bit of a field.
QString BitPlace(const FieldInfo& field, std::uint8_t mask)
{
    return QString::fromStdString(DifferingBitsPlace(field, 0, mask));
}

} // namespace

QStringList ProgrammingWarnings(const TSettingsRecord& record, const TUserNotes& notes)
{
    // Per user, the places that send to the user; and the first place that sends an SMS.
    std::array<QStringList, ro::kUserCount + 1> sendsTo;
    QString firstSms;
    const auto sends = [&](int user, bool bySms, const QString& place) {
        if (!sendsTo[std::size_t(user)].contains(place))
            sendsTo[std::size_t(user)] << place;
        if (bySms && firstSms.isEmpty())
            firstSms = place;
    };
    for (const FieldInfo& field : FieldCatalogue()) {
        if (field.kind != FieldKind::Notification)
            continue;
        const std::uint8_t byte = Byte(field, record, notes);
        for (int user = 1; user <= ro::kUserCount; ++user) {
            for (const bool bySms : {true, false}) {
                const std::uint8_t mask = bySms ? ro::NotifySmsBit(user) : ro::NotifyClipBit(user);
                if ((byte & mask) != 0 && Offered(field, mask))
                    sends(user, bySms, QString::fromStdString(FieldPlace(field)));
            }
        }
    }
    for (const UserOneOption& option : kUserOneOptions) {
        const FieldInfo& field = Field(option.field);
        if ((Byte(field, record, notes) & option.mask) != 0 && Offered(field, option.mask))
            sends(1, option.bySms, BitPlace(field, option.mask));
    }

    QStringList warnings;
    for (int user = 1; user <= ro::kUserCount; ++user) {
        const QStringList& places = sendsTo[std::size_t(user)];
        if (places.isEmpty() || !FieldString(Indexed("UserNumber", user), record, notes).isEmpty())
            continue;
        const QString name = FieldString("UserNote[" + std::to_string(user) + "].Name", record, notes);
        const QString who = name.isEmpty() ? Text(change_text::kWarningUser).arg(user)
                                           : Text(change_text::kWarningNamedUser).arg(user).arg(name);
        warnings << Text(change_text::kWarningNoNumber).arg(who, places.join(QStringLiteral("; ")));
    }
    if (!firstSms.isEmpty() && FieldString("SmsCentre", record, notes).isEmpty())
        warnings << Text(change_text::kWarningNoSmsCentre).arg(firstSms, QString::fromStdString(FieldPlace(Field("SmsCentre"))));
    return warnings;
}

} // namespace morvel
