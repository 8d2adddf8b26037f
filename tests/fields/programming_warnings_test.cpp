// What settings would do wrong once programmed: users informed without a phone number, SMS sent
// without an SMS centre.
#include "fields/programming_warnings.h"
#include "model/defaults.h"
#include "model/record_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace morvel {
namespace {

// Restated from the record's layout.
constexpr std::size_t kFlags = 12;
// Byte 38 of the record holds the bit that forwards unidentified SMS, and the expected warnings
// name that byte "ClipUserFlags".
constexpr std::size_t kClipUserFlags = 38;
constexpr std::uint8_t kPeriodicReport = 0x10;
// Each user takes two adjacent bits, SMS first and CLIP second, so user 1 uses 0x01 and 0x02, SMS
// for user 2 is 0x04, and CLIP for user 3 is 0x20.
constexpr std::uint8_t kSmsUser1 = 0x01, kClipUser1 = 0x02, kSmsUser2 = 0x04, kClipUser3 = 0x20;
constexpr std::uint8_t kForwardUnidentifiedSms = 0x80;

// The set function edits a defaulted record. The warnings are expected in order, and fields[i]
// lists the field names behind warnings[i].
struct Case {
    const char* name;
    void (*set)(TSettingsRecord& record);
    std::vector<std::string> warnings;
    std::vector<std::vector<std::string>> fields;
};

// Lets gtest print a failing case by its name instead of its raw bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class Warnings : public ::testing::TestWithParam<Case> {};

TEST_P(Warnings, NameTheUserOrTheCentreAndTheFieldsThatNeedThem)
{
    // The record starts from defaults, so only what set changes can raise a warning, which is why
    // NewFile expects none.
    TSettingsRecord record;
    ApplyDefaults(record);
    GetParam().set(record);
    const std::vector<ProgrammingWarning> warnings = ProgrammingWarnings(record);
    std::vector<std::string> texts;
    std::vector<std::vector<std::string>> fields;
    // Texts and fields are split into two vectors so each is compared whole, with order and count
    // included.
    for (const ProgrammingWarning& warning : warnings) {
        texts.push_back(warning.text);
        fields.push_back(warning.fields);
    }
    EXPECT_EQ(texts, GetParam().warnings);
    EXPECT_EQ(fields, GetParam().fields);
}

// The last lambda names each generated test after its case.
INSTANTIATE_TEST_SUITE_P(
    Settings, Warnings,
    ::testing::Values(
        Case{"NewFile", [](TSettingsRecord&) {}, {}, {}},
        Case{"EverythingInPlace",
             [](TSettingsRecord& r) {
                 // User 1 has a number and an SMS centre is set, so SMS, CLIP and the periodic
                 // report all to user 1 raise nothing.
                 SmsCentre(r).assign("+48602951111");
                 UserNumber(r, 1).assign("+48600111222");
                 r.bytes[InputNotificationOffset(1, 1)] = kSmsUser1 | kClipUser1;
                 r.bytes[kFlags] = kPeriodicReport;
             },
             {}, {}},
        Case{"TemplateWithoutNumbers",
             [](TSettingsRecord& r) {
                 // The periodic report counts both as informing user 1 and as an SMS. A CLIP bit
                 // alone never needs the centre, so InputNotification[4][2] appears under user 3
                 // but not in the centre warning.
                 r.bytes[InputNotificationOffset(1, 1)] = kSmsUser1 | kClipUser1;
                 r.bytes[InputNotificationOffset(4, 2)] = kClipUser3;
                 r.bytes[kFlags] = kPeriodicReport;
             },
             {"user 1 has no phone number, but is informed by Flags (periodic report), "
              "InputNotification[1][1] (SMS user 1, CLIP user 1)",
              "user 3 has no phone number, but is informed by InputNotification[4][2] (CLIP user 3)",
              "no SMS centre number is set, but SMS are sent by Flags (periodic report), "
              "InputNotification[1][1] (SMS user 1)"},
             {{"Flags", "InputNotification[1][1]"}, {"InputNotification[4][2]"}, {"Flags", "InputNotification[1][1]"}}},
        Case{"CallsNeedNoCentre",
             [](TSettingsRecord& r) {
                 // A CLIP call to a user with a number needs no SMS centre, so the empty centre
                 // raises no warning.
                 UserNumber(r, 1).assign("+48600111222");
                 r.bytes[SpecialNotificationOffset(3, 1)] = kClipUser1;
             },
             {}, {}},
        Case{"OutputConfirmationAndForwardedSms",
             [](TSettingsRecord& r) {
                 UserNumber(r, 1).assign("+48600111222");
                 // Three NUL characters count as no number, as the expected warning for user 2
                 // shows.
                 UserNumber(r, 2).assign(std::string(3, '\0')); // shows as empty in the window
                 r.bytes[SpecialNotificationOffset(1, 2)] = kSmsUser2;
                 // Forwarding needs the centre but raises no user warning, because user 1 has a
                 // number. In the centre warning, ClipUserFlags is listed before
                 // SpecialNotification[1][2].
                 r.bytes[kClipUserFlags] = kForwardUnidentifiedSms;
             },
             {"user 2 has no phone number, but is informed by SpecialNotification[1][2] (SMS user 2)",
              "no SMS centre number is set, but SMS are sent by ClipUserFlags (forward unidentified SMS to user 1), "
              "SpecialNotification[1][2] (SMS user 2)"},
             {{"SpecialNotification[1][2]"}, {"ClipUserFlags", "SpecialNotification[1][2]"}}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
} // namespace morvel
