/*
 * Drives the notification dialog through OpenNotification and checks two things: what the operator
 * sees, and what lands in the settings record. Each test registers an action with WhenModalShows
 * before opening, so the action runs while the dialog shows. Observe first records the title, the
 * user captions and the state of the eight boxes. The action then clicks boxes and closes the
 * dialog with BitBtn1 (OK), BitBtn2 (Cancel) or Escape. The opener's result, and a copy of the
 * record taken beforehand, show whether only the button's own byte changed. One dialog object is
 * reused for every opening within a test.
 */
#include "dialogs/notification_dialog.h"
#include "dialogs/reaction_openers.h"
#include "model/settings_record.h"
#include "widgets/control_lookup.h"

#include "modal_driver.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QTest>

#include <stdexcept>

// Its own namespace: the test programs are built with their files compiled together.
namespace morvel::notification_dialog_test {
namespace {

// The eight boxes from bit 0 up to bit 7; observations list them in this order.
const QStringList kBoxes = {"ChBUS1SMS", "ChBUS1Clip", "ChBUS2SMS", "ChBUS2Clip",
                            "ChBUS3SMS", "ChBUS3Clip", "ChBUS4SMS", "ChBUS4Clip"};

QStringList Names(const char* spaceSeparated)
{
    // Qt::SkipEmptyParts turns "" into an empty list, so a case with nothing ticked equals an
    // observation that added nothing.
    return QString::fromLatin1(spaceSeparated).split(' ', Qt::SkipEmptyParts);
}

// Throws rather than returning null, so a renamed control fails the test with its name instead of
// crashing inside Observe.
template <typename Control>
Control& Find(const QDialog& dialog, const QString& name)
{
    Control* control = FindControl<Control>(dialog, name);
    if (control == nullptr)
        throw std::logic_error("no control " + name.toStdString());
    return *control;
}

// What the operator sees while the dialog is up. A box counts as ticked only when it can be
// seen ticked.
struct Shown {
    QString title;
    // Captions of the user rows Luser1 to Luser4, in that order.
    QStringList labels;
    QStringList ticked;
    QStringList greyed;
    // Taken from whether Label6 is visible; Observe expects the four Clip boxes to be visible
    // exactly when this is true.
    bool clipColumnShown;
};

Shown Observe(const QDialog& dialog)
{
    Shown shown{dialog.windowTitle(), {}, {}, {}, Find<QLabel>(dialog, "Label6").isVisible()};
    for (int user = 1; user <= 4; ++user)
        shown.labels << Find<QLabel>(dialog, QStringLiteral("Luser%1").arg(user)).text();
    for (const QString& name : kBoxes) {
        const auto& box = Find<QCheckBox>(dialog, name);
        // A Clip box must be hidden exactly when Label6 is, while SMS boxes always show; a
        // mismatch is reported but the observation goes on.
        EXPECT_EQ(box.isVisible(), shown.clipColumnShown || name.endsWith("SMS")) << name.toStdString();
        // Hidden boxes are left out of ticked and greyed, so CLIP bits carried through an output
        // confirmation never appear as ticked.
        if (box.isChecked() && box.isVisible())
            shown.ticked << name;
        if (!box.isEnabled() && box.isVisible())
            shown.greyed << name;
    }
    return shown;
}

// Where the button sits.
enum class Opener { Input, SpecialInput, OutputConfirmation };

// Returns what OpenNotification returns, which the tests read as true after OK and false after
// Cancel or Escape.
bool Open(TFConfigWorkWeRe& dialog, TSettingsRecord& record, Opener, const QString& button, const UserFields& users)
{
    return OpenNotification(dialog, record, button, users);
}

// Every user has a name and a number, so no box is greyed.
const UserFields kAllUsers = {{{"Jan", "+48601000001"}, {"Ewa", "+48601000002"},
                               {"Piotr", "+48601000003"}, {"Anna", "+48601000004"}}};
// Names but no numbers, so every box is greyed.
const UserFields kNoNumbers = {{{"Jan", ""}, {"Ewa", ""}, {"Piotr", ""}, {"Anna", ""}}};
// User 2 has no number, user 3 no name, user 4 only blanks in both fields.
const UserFields kMixedUsers = {{{"Jan", "601000001"}, {"Ewa", ""}, {"", "601000003"}, {"   ", " "}}};

TSettingsRecord PatternedRecord()
{
    TSettingsRecord record;
    // Byte i holds (i*11+5) mod 256, so neighbours differ by 11; byte 57 starts as 0x78 (632 less
    // 512). A load from the wrong offset ticks other boxes, and a store to the wrong offset
    // changes a byte the comparison with `expected` covers.
    for (std::size_t i = 0; i < record.bytes.size(); ++i)
        record.bytes[i] = static_cast<std::uint8_t>(i * 11 + 5);
    return record;
}

class NotificationDialogTest : public ::testing::Test {
protected:
    template <typename Act>
    std::pair<Shown, bool> OpenAndAct(Opener opener, const QString& button, const UserFields& users, Act act)
    {
        Shown shown;
        // Registered before Open, because the action must run while the dialog shows, before Open
        // returns; `shown` holds the state seen before `act` clicks anything.
        WhenModalShows(actions, [&](QDialog& showing) {
            shown = Observe(showing);
            act(showing);
        });
        const bool accepted = Open(dialog, record, opener, button, users);
        return {shown, accepted};
    }

    std::pair<Shown, bool> OpenAndClick(Opener opener, const QString& button, const UserFields& users,
                                        const char* closeButton)
    {
        return OpenAndAct(opener, button, users, [&](QDialog& showing) { ClickButton(showing, closeButton); });
    }

    QObject actions; // owns the pending actions on a showing dialog
    TFConfigWorkWeRe dialog;
    // A fresh patterned record for each test, since gtest builds the fixture anew for each one.
    TSettingsRecord record = PatternedRecord();
};

// One row per case: the byte stored beforehand, the users typed, what should be seen, and the byte
// expected after OK.
struct LoadStoreCase {
    Opener opener;
    const char* button;
    std::size_t offset; // record offset of the byte the button stands for
    const UserFields* users;
    std::uint8_t stored;
    bool clipColumnShown;
    const char* ticked; // visible ticked boxes, bit 0 first
    const char* greyed; // visible greyed boxes
    std::uint8_t onOk;
};

// Names each instance in gtest's output by its button and stored byte, e.g. "BBConfigWorkWe8Re2
// with 0x96".
void PrintTo(const LoadStoreCase& c, std::ostream* out)
{
    *out << c.button << " with " << std::hex << "0x" << int(c.stored);
}

class NotificationLoadStore : public NotificationDialogTest, public ::testing::WithParamInterface<LoadStoreCase> {};

TEST_P(NotificationLoadStore, ShowsTheStoredByteAndStoresTheChoiceOnOk)
{
    const LoadStoreCase& c = GetParam();
    record.bytes[c.offset] = c.stored;
    // `expected` is the record with only the target byte replaced, so the final comparison catches
    // a write to any other offset.
    TSettingsRecord expected = record;
    expected.bytes[c.offset] = c.onOk;

    const auto [shown, accepted] = OpenAndClick(c.opener, c.button, *c.users, "BitBtn1");

    EXPECT_TRUE(accepted);
    EXPECT_EQ(shown.clipColumnShown, c.clipColumnShown);
    EXPECT_EQ(shown.ticked, Names(c.ticked));
    EXPECT_EQ(shown.greyed, Names(c.greyed));
    EXPECT_EQ(record.bytes[c.offset], c.onOk);
    EXPECT_TRUE(record == expected) << "a byte other than " << c.offset << " changed";
}

// Offsets follow the button: input n, edge e sits at 57 + 2(n-1) + (e-1), so We8Re2 is 72. The
// special and output-confirmation buttons count the same way from 89, so SpecWe1Re2 is 90 and
// SpecWe5Re2 is 98. Bit 2u-2 is user u's SMS and bit 2u-1 its CLIP, so 0x96 sets bits 1, 2, 4 and
// 7, the ticked list of the second case. With kMixedUsers, user 2's bits 2 and 3 are cleared on
// OK, turning 0xFF into 0xF3 and 0x0D into 0x01.
INSTANTIATE_TEST_SUITE_P(
    Bytes, NotificationLoadStore,
    ::testing::Values(
        LoadStoreCase{Opener::Input, "BBConfigWorkWe1Re1", 57, &kAllUsers, 0x00, true, "", "", 0x00},
        LoadStoreCase{Opener::Input, "BBConfigWorkWe8Re2", 72, &kAllUsers, 0x96, true,
                      "ChBUS1Clip ChBUS2SMS ChBUS3SMS ChBUS4Clip", "", 0x96},
        // Nobody has a number: every box greyed and unticked, whatever was stored.
        LoadStoreCase{Opener::Input, "BBConfigWorkWe3Re2", 62, &kNoNumbers, 0xFF, true, "",
                      "ChBUS1SMS ChBUS1Clip ChBUS2SMS ChBUS2Clip ChBUS3SMS ChBUS3Clip ChBUS4SMS ChBUS4Clip", 0x00},
        // User 2 has no number; a number of blanks counts (user 4).
        LoadStoreCase{Opener::Input, "BBConfigWorkWe5Re1", 65, &kMixedUsers, 0xFF, true,
                      "ChBUS1SMS ChBUS1Clip ChBUS3SMS ChBUS3Clip ChBUS4SMS ChBUS4Clip", "ChBUS2SMS ChBUS2Clip",
                      0xF3},
        LoadStoreCase{Opener::SpecialInput, "BBConfigWorkSpecWe3Re1", 93, &kMixedUsers, 0x0D, true, "ChBUS1SMS",
                      "ChBUS2SMS ChBUS2Clip", 0x01},
        LoadStoreCase{Opener::SpecialInput, "BBConfigWorkSpecWe5Re2", 98, &kAllUsers, 0x42, true,
                      "ChBUS1Clip ChBUS4SMS", "", 0x42},
        // Output confirmations: SMS only; CLIP bits of users with a number are carried through.
        LoadStoreCase{Opener::OutputConfirmation, "BBConfigWorkSpecWe1Re1", 89, &kAllUsers, 0xAA, false, "", "",
                      0xAA},
        LoadStoreCase{Opener::OutputConfirmation, "BBConfigWorkSpecWe2Re2", 92, &kAllUsers, 0x55, false,
                      "ChBUS1SMS ChBUS2SMS ChBUS3SMS ChBUS4SMS", "", 0x55},
        LoadStoreCase{Opener::OutputConfirmation, "BBConfigWorkSpecWe1Re2", 90, &kMixedUsers, 0xFF, false,
                      "ChBUS1SMS ChBUS3SMS ChBUS4SMS", "ChBUS2SMS", 0xF3}));

struct LabelCase {
    Opener opener;
    const char* button;
    const char* title;
    const char* fallback; // row caption of user 3, who has no name
};

void PrintTo(const LabelCase& c, std::ostream* out)
{
    *out << c.button;
}

class NotificationLabels : public NotificationDialogTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(NotificationLabels, TitleAndRowCaptionsNameTheEntryAndTheUsers)
{
    const LabelCase& c = GetParam();
    const auto [shown, accepted] = OpenAndClick(c.opener, c.button, kMixedUsers, "BitBtn2");
    EXPECT_EQ(shown.title, QString::fromUtf8(c.title));
    // User 3 has a number but no name, so its row shows the fallback; user 4's name of three
    // blanks is shown as typed, not replaced.
    EXPECT_EQ(shown.labels, QStringList({"Jan", "Ewa", QString::fromUtf8(c.fallback), "   "}));
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, NotificationLabels,
    ::testing::Values(LabelCase{Opener::Input, "BBConfigWorkWe3Re1", "Reakcje Wejscie:3 Reakcja:1", "User       3"},
                      LabelCase{Opener::Input, "BBConfigWorkWe7Re2", "Reakcje Wejscie:7 Reakcja:2", "User       3"},
                      LabelCase{Opener::SpecialInput, "BBConfigWorkSpecWe5Re2", "Reakcja 2 Wejścia blokującego",
                                "Użytkownik 3"},
                      LabelCase{Opener::SpecialInput, "BBConfigWorkSpecWe3Re1", "Reakcja 1 Wejścia sabotażowego",
                                "Użytkownik 3"},
                      LabelCase{Opener::OutputConfirmation, "BBConfigWorkSpecWe1Re2", "Reakcja 2 wyjścia 1",
                                "Użytkownik 3"},
                      LabelCase{Opener::OutputConfirmation, "BBConfigWorkSpecWe2Re1", "Reakcja 1 wyjścia 2",
                                "Użytkownik 3"}));

TEST_F(NotificationDialogTest, CancelKeepsTheBitsOfAUserWithoutNumber)
{
    record.bytes[58] = 0x0F; // input 1, edge 2: users 1 and 2, SMS and CLIP
    const TSettingsRecord before = record;
    // User 2 has no number here, so OK would clear bits 2 and 3 as in the 0xF3 case; Cancel must
    // leave them set, and every other byte too, even after ChBUS3SMS was clicked.
    const auto [shown, accepted] = OpenAndAct(Opener::Input, "BBConfigWorkWe1Re2", kMixedUsers, [](QDialog& showing) {
        Find<QCheckBox>(showing, "ChBUS3SMS").click();
        ClickButton(showing, "BitBtn2");
    });
    EXPECT_FALSE(accepted);
    EXPECT_EQ(shown.greyed, Names("ChBUS2SMS ChBUS2Clip"));
    EXPECT_TRUE(record == before);
}

TEST_F(NotificationDialogTest, ClickedTicksAreStored)
{
    record.bytes[66] = 0x00; // input 5, edge 2
    OpenAndAct(Opener::Input, "BBConfigWorkWe5Re2", kAllUsers, [](QDialog& showing) {
        // ChBUS2Clip is bit 3 (0x08) and ChBUS4SMS bit 6 (0x40), so from 0x00 the stored byte
        // becomes 0x48.
        Find<QCheckBox>(showing, "ChBUS2Clip").click();
        Find<QCheckBox>(showing, "ChBUS4SMS").click();
        ClickButton(showing, "BitBtn1");
    });
    EXPECT_EQ(record.bytes[66], 0x48);
}

TEST_F(NotificationDialogTest, ReopeningUsesTheFieldsAsTheyStandAndShowsTheClipColumnAgain)
{
    record.bytes[89] = 0x30; // output 1 switched on: user 3, SMS and CLIP
    record.bytes[61] = 0x30; // input 3, edge 1: the same
    // With no numbers the output confirmation hides the CLIP column; cancelling leaves byte 89 at
    // 0x30.
    const auto [output, a] = OpenAndClick(Opener::OutputConfirmation, "BBConfigWorkSpecWe1Re1", kNoNumbers, "BitBtn2");
    EXPECT_FALSE(output.clipColumnShown);

    UserFields typed = kNoNumbers;
    // Index 2 is user 3, since the fields count from 0.
    typed[2].number = "601000003"; // the operator types a number for user 3
    // This input opening must show the CLIP column again and grey every user but 3, judged from
    // the fields as passed now rather than from the earlier opening; OK stores 0x30 back, since
    // only user 3's bits 4 and 5 are set.
    const auto [input, b] = OpenAndClick(Opener::Input, "BBConfigWorkWe3Re1", typed, "BitBtn1");
    EXPECT_TRUE(input.clipColumnShown);
    EXPECT_EQ(input.ticked, Names("ChBUS3SMS ChBUS3Clip"));
    EXPECT_EQ(input.greyed, Names("ChBUS1SMS ChBUS1Clip ChBUS2SMS ChBUS2Clip ChBUS4SMS ChBUS4Clip"));
    EXPECT_EQ(record.bytes[61], 0x30);
    EXPECT_EQ(record.bytes[89], 0x30);
}

// True when every visible label and box of the showing dialog has the room its text needs.
bool NothingClipped(const QDialog& showing)
{
    // Compares each visible descendant widget, of any kind, with the width its size hint asks for.
    for (const QWidget* control : showing.findChildren<QWidget*>()) {
        if (control->isVisible() && control->width() < control->sizeHint().width())
            return false;
    }
    return true;
}

TEST_F(NotificationDialogTest, TheWindowFitsALongNameAndShrinksBackAfterwards)
{
    UserFields longName = kAllUsers;
    longName[1].name = QString(30, QChar('W')); // the longest name the page takes
    // Carries the width seen with the long name out of the first action into the second.
    int widened = 0;
    OpenAndAct(Opener::Input, "BBConfigWorkWe1Re1", longName, [&](QDialog& showing) {
        EXPECT_TRUE(NothingClipped(showing));
        widened = showing.width();
        ClickButton(showing, "BitBtn2");
    });
    OpenAndAct(Opener::Input, "BBConfigWorkWe1Re1", kAllUsers, [&](QDialog& showing) {
        EXPECT_TRUE(NothingClipped(showing));
        // Short names must give a narrower dialog, so an opening does not keep the size an earlier
        // one gave it.
        EXPECT_LT(showing.width(), widened);
        ClickButton(showing, "BitBtn2");
    });
}

TEST_F(NotificationDialogTest, EscapeCancels)
{
    record.bytes[94] = 0x01;
    OpenAndAct(Opener::SpecialInput, "BBConfigWorkSpecWe3Re2", kAllUsers, [](QDialog& showing) {
        Find<QCheckBox>(showing, "ChBUS1SMS").click();
        // Escape must act like Cancel: the click that cleared ChBUS1SMS (bit 0 of 0x01) is
        // discarded.
        QTest::keyClick(&showing, Qt::Key_Escape);
    });
    EXPECT_EQ(record.bytes[94], 0x01);
}

struct BadButtonCase {
    Opener opener;
    const char* button;
};

void PrintTo(const BadButtonCase& c, std::ostream* out)
{
    *out << c.button;
}

class NotificationBadButton : public NotificationDialogTest, public ::testing::WithParamInterface<BadButtonCase> {};

TEST_P(NotificationBadButton, IsRefusedBeforeAnythingShows)
{
    const TSettingsRecord before = record;
    // Reports a failure if any dialog shows, and clicks OK so that a wrongly shown dialog cannot
    // block the run.
    WhenModalShows(actions, [](QDialog& showing) {
        ADD_FAILURE() << "the dialog showed";
        ClickButton(showing, "BitBtn1");
    });
    // Open must throw std::invalid_argument before anything shows, and leave the record as it was.
    EXPECT_THROW(Open(dialog, record, GetParam().opener, GetParam().button, kAllUsers), std::invalid_argument);
    EXPECT_TRUE(record == before);
}

// Rejected names: input 9, edges 0 and 3, special inputs 4 and 6 beside the accepted 3 and 5, an
// output-reaction button and a check box's name.
INSTANTIATE_TEST_SUITE_P(
    Names, NotificationBadButton,
    ::testing::Values(BadButtonCase{Opener::Input, "BBConfigWorkWe9Re1"},
                      BadButtonCase{Opener::Input, "BBConfigWorkWe1Re0"},
                      BadButtonCase{Opener::Input, "BB_ConfigNumerWe1Re1"},
                      BadButtonCase{Opener::Input, "ChBUS1SMS"},
                      BadButtonCase{Opener::SpecialInput, "BBConfigWorkSpecWe4Re1"},
                      BadButtonCase{Opener::OutputConfirmation, "BBConfigWorkSpecWe6Re2"},
                      BadButtonCase{Opener::OutputConfirmation, "BBConfigWorkSpecWe1Re3"}));

} // namespace
} // namespace morvel::notification_dialog_test
