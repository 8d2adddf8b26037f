// The checks before programming: users who are to be informed without a phone number, SMS with
// no SMS centre; nothing for what the window does not let the operator set.
#include "fields/programming_warnings.h"

#include "model/record_fields.h"
#include "model/start_up_settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace morvel {
namespace {

// Offsets restated: the notification bytes of input 3 edge 1 and of the output 1 confirmation
// (switched on), the flag bytes.
constexpr std::size_t kInput3Edge1Notification = 61, kOutput1OnNotification = 89, kFlags = 12,
                      kClipUserFlags = 38, kClipUnknownFlags = 39;
constexpr std::uint8_t kSmsUser1 = 0x01, kClipUser2 = 0x08, kSmsUser3 = 0x10, kClipUser3 = 0x20;

struct WarningCase {
    const char* name;
    std::function<void(TSettingsRecord&, TUserNotes&)> set;
    std::vector<std::string> expected; // each warning, in order
};

void PrintTo(const WarningCase& c, std::ostream* out)
{
    *out << c.name;
}

class ProgrammingWarningsCases : public ::testing::TestWithParam<WarningCase> {};

// Every user has a number and there is an SMS centre, unless a case takes them away.
TEST_P(ProgrammingWarningsCases, FindWhatTheSettingsLack)
{
    TSettingsRecord record;
    TUserNotes notes;
    ApplyStartUpSettings(record);
    for (int user = 1; user <= 4; ++user)
        UserNumber(record, user).assign("+4860100000" + std::to_string(user));
    SmsCentre(record).assign("+48602951111");
    GetParam().set(record, notes);
    std::vector<std::string> found;
    for (const QString& warning : ProgrammingWarnings(record, notes))
        found.push_back(warning.toStdString());
    EXPECT_EQ(found, GetParam().expected);
}

const std::string kInput3 = "Inputs / Input 3 / Connecting to GND / Send information";

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgrammingWarningsCases,
    ::testing::Values(
        WarningCase{"NothingLacks",
                    [](TSettingsRecord& r, TUserNotes&) { r.bytes[kInput3Edge1Notification] = kSmsUser1 | kClipUser2; },
                    {}},
        WarningCase{"SmsToAUserWithoutANumber",
                    [](TSettingsRecord& r, TUserNotes& n) {
                        r.bytes[kInput3Edge1Notification] = kSmsUser3;
                        UserNumber(r, 3).assign("");
                        UserName(n, 3).assign("Anna");
                    },
                    {"User 3 (Anna) has no phone number, but is to be informed by: " + kInput3}},
        WarningCase{"CallsAndAReportToUsersWithoutNumbers",
                    [](TSettingsRecord& r, TUserNotes&) {
                        r.bytes[kInput3Edge1Notification] = kClipUser2;
                        r.bytes[kFlags] = 0x10;          // periodic report to user 1
                        r.bytes[kClipUnknownFlags] = 0x40; // a call from an unknown number: report to user 1
                        UserNumber(r, 1).assign("");
                        UserNumber(r, 2).assign("");
                    },
                    {"User 1 has no phone number, but is to be informed by: Basic / Periodic REPORT for USER 1 / "
                     "Send report every; Basic / CLIP settings / Clip from unknown user / Send REPORT to USER 1",
                     "User 2 has no phone number, but is to be informed by: " + kInput3}},
        WarningCase{"SmsWithoutACentre",
                    [](TSettingsRecord& r, TUserNotes&) {
                        r.bytes[kClipUserFlags] = 0x80; // unidentified SMS forwarded to user 1
                        SmsCentre(r).assign("");
                    },
                    {"SMS are to be sent (Basic / Unidentified SMS / Send unidentified SMS to USER 1, and maybe "
                     "more), but there is no SMS centre number: set it at Basic / SMS center no."}},
        WarningCase{"CallsNeedNoCentre",
                    [](TSettingsRecord& r, TUserNotes&) {
                        r.bytes[kInput3Edge1Notification] = kClipUser2;
                        SmsCentre(r).assign("");
                    },
                    {}},
        // The output confirmations offer SMS only: a call bit loaded from a file is not the
        // operator's to answer for.
        WarningCase{"BitsTheWindowDoesNotOfferAreLeftOut",
                    [](TSettingsRecord& r, TUserNotes&) {
                        r.bytes[kOutput1OnNotification] = kClipUser3;
                        UserNumber(r, 3).assign("");
                    },
                    {}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace morvel
