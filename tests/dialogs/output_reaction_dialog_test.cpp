/*
 * Opens the output-reaction dialog through OpenOutputReaction for input and special-input buttons,
 * and checks both the eight boxes and the byte the record holds afterwards. Each test registers an
 * action with WhenModalShows and lets Open run the dialog. The action observes it, clicks boxes
 * and closes it with BitBtn1 (OK), BitBtn2 (Cancel) or Escape. The boxes stand for bits 7 to 0:
 * inactive on bit 7, the enable and disable options of two outputs on bits 6 to 3, and the immo,
 * siren and delayed-reaction options on bits 2 to 0. Ticking one option of an output greys its
 * partner, and ticking inactive greys all the rest. The patterned record shows whether any byte
 * but the button's own changed.
 */
#include "dialogs/output_reaction_dialog.h"
#include "dialogs/reaction_openers.h"
#include "model/settings_record.h"
#include "widgets/control_lookup.h"

#include "modal_driver.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTest>

#include <stdexcept>

namespace morvel {
namespace {

// The eight boxes from bit 7 down to bit 0; observations list them in this order.
const QStringList kBoxes = {"ChBNoActiv",    "ChBOFFWY2iN",   "ChBonWy2In",   "ChBOFFwy1In",
                            "ChBONwy1IN",    "ChBTimeOFFWy2", "ChBTimeOFFWy1", "ChBTimeRaport"};

QStringList Names(const char* spaceSeparated)
{
    // An empty string yields an empty list, matching an observation that added nothing.
    return QString::fromLatin1(spaceSeparated).split(' ', Qt::SkipEmptyParts);
}

QCheckBox& Box(const QDialog& dialog, const QString& name)
{
    QCheckBox* box = FindControl<QCheckBox>(dialog, name);
    // Throws with the box's name, so a renamed box fails the test at once instead of being
    // dereferenced as null.
    if (box == nullptr)
        throw std::logic_error("no check box " + name.toStdString());
    return *box;
}

// What the operator sees of the eight boxes while the dialog is up.
struct Shown {
    QString title;
    QStringList ticked;
    QStringList greyed;
    QStringList hidden;
};

Shown Observe(const QDialog& dialog)
{
    Shown shown{dialog.windowTitle(), {}, {}, {}};
    for (const QString& name : kBoxes) {
        const QCheckBox& box = Box(dialog, name);
        // Hidden boxes count here too, so a HIJACK byte with bit 0 set lists ChBTimeRaport as both
        // ticked and hidden.
        if (box.isChecked())
            shown.ticked << name;
        if (!box.isEnabled())
            shown.greyed << name;
        if (!box.isVisible())
            shown.hidden << name;
    }
    return shown;
}

// Returns OpenOutputReaction's result, which the tests read as true after OK and false after
// Cancel or Escape.
bool Open(TFconfigNumberWeRe& dialog, TSettingsRecord& record, const QString& button)
{
    return OpenOutputReaction(dialog, record, button);
}

// A record whose every byte differs from its neighbours, so a write to the wrong offset shows.
TSettingsRecord PatternedRecord()
{
    TSettingsRecord record;
    // Byte i starts as (i*7+3) mod 256; byte 41, for example, starts as 0x22 (290 less 256).
    // Neighbours therefore differ by 7, and a load or store at the wrong offset shows.
    for (std::size_t i = 0; i < record.bytes.size(); ++i)
        record.bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return record;
}

class OutputReactionDialogTest : public ::testing::Test {
protected:
    // Opens the dialog for `button`, lets `act` work on it while it shows, and returns what
    // was shown before `act` ran and the opener's result.
    template <typename Act>
    std::pair<Shown, bool> OpenAndAct(const QString& button, Act act)
    {
        Shown shown;
        // Registered before Open, because the action runs while the dialog is showing inside Open;
        // whatever `act` asserts is checked during that showing.
        WhenModalShows(actions, [&](QDialog& showing) {
            shown = Observe(showing);
            act(showing);
        });
        const bool accepted = Open(dialog, record, button);
        return {shown, accepted};
    }

    std::pair<Shown, bool> OpenAndClick(const QString& button, const char* closeButton)
    {
        return OpenAndAct(button, [&](QDialog& showing) { ClickButton(showing, closeButton); });
    }

    QObject actions; // owns the pending actions on a showing dialog
    TFconfigNumberWeRe dialog;
    // Rebuilt for each test, like the rest of the fixture.
    TSettingsRecord record = PatternedRecord();
};

struct LoadStoreCase {
    const char* button;
    std::size_t offset;   // record offset of the byte the button stands for
    std::uint8_t stored;
    const char* ticked;   // names of the boxes shown ticked, bit 7 first
    // Disabled boxes, hidden or not, bit 7 first.
    const char* greyed;
    // Boxes not visible for this button, bit 7 first.
    const char* hidden;
    std::uint8_t onOk;
};

void PrintTo(const LoadStoreCase& c, std::ostream* out)
{
    *out << c.button << " with " << std::hex << "0x" << int(c.stored);
}

class OutputReactionLoadStore : public OutputReactionDialogTest,
                                public ::testing::WithParamInterface<LoadStoreCase> {};

TEST_P(OutputReactionLoadStore, ShowsTheStoredByteAndStoresTheChoiceOnOk)
{
    const LoadStoreCase& c = GetParam();
    record.bytes[c.offset] = c.stored;
    // `expected` differs from the record only at the button's byte, so the final comparison
    // catches a write anywhere else.
    TSettingsRecord expected = record;
    expected.bytes[c.offset] = c.onOk;

    const auto [shown, accepted] = OpenAndClick(c.button, "BitBtn1");

    EXPECT_TRUE(accepted);
    EXPECT_EQ(shown.ticked, Names(c.ticked));
    EXPECT_EQ(shown.greyed, Names(c.greyed));
    EXPECT_EQ(shown.hidden, Names(c.hidden));
    EXPECT_EQ(record.bytes[c.offset], c.onOk);
    EXPECT_TRUE(record == expected) << "a byte other than " << c.offset << " changed";
}

// Input n, edge e is byte 41 + 2(n-1) + (e-1), so We5Re1 is 49 and We8Re2 is 56; special inputs 3
// and 5 sit at 77-78 and 81-82. Bits run from ChBNoActiv (0x80) down to ChBTimeRaport (0x01). So
// 0x7F ticks bits 0 to 6, the disable options on bits 6 and 4 lose to their partners on 5 and 3
// and are greyed, and OK stores 0x2F. A stored 0x00 comes back as 0x80, while 0x01 stays 0x01, and
// every inactive case stores just 0x80.
INSTANTIATE_TEST_SUITE_P(
    Bytes, OutputReactionLoadStore,
    ::testing::Values(
        // Enable and disable of one output together: the later bit (enable) wins.
        LoadStoreCase{"BB_ConfigNumerWe1Re1", 41, 0x18, "ChBONwy1IN", "ChBOFFwy1In", "", 0x08},
        LoadStoreCase{"BB_ConfigNumerWe8Re2", 56, 0x60, "ChBonWy2In", "ChBOFFWY2iN", "", 0x20},
        LoadStoreCase{"BB_ConfigNumerWe2Re1", 43, 0x00, "", "", "", 0x80},
        LoadStoreCase{"BB_ConfigNumerWe1Re2", 42, 0x01, "ChBTimeRaport", "", "", 0x01},
        LoadStoreCase{"BB_ConfigNumerWe3Re2", 46, 0x7F,
                      "ChBonWy2In ChBONwy1IN ChBTimeOFFWy2 ChBTimeOFFWy1 ChBTimeRaport",
                      "ChBOFFWY2iN ChBOFFwy1In", "", 0x2F},
        // Inactive: every other option greyed; siren and delayed reaction ticked as stored.
        LoadStoreCase{"BB_ConfigNumerWe4Re2", 48, 0x83, "ChBNoActiv ChBTimeOFFWy1 ChBTimeRaport",
                      "ChBOFFWY2iN ChBonWy2In ChBOFFwy1In ChBONwy1IN ChBTimeOFFWy2 ChBTimeOFFWy1 ChBTimeRaport",
                      "", 0x80},
        // Inactive with both options of output 1: still nothing clickable but "Inactive options".
        LoadStoreCase{"BB_ConfigNumerWe5Re1", 49, 0x98, "ChBNoActiv ChBONwy1IN",
                      "ChBOFFWY2iN ChBonWy2In ChBOFFwy1In ChBONwy1IN ChBTimeOFFWy2 ChBTimeOFFWy1 ChBTimeRaport",
                      "", 0x80},
        LoadStoreCase{"BB_ConfigNumerWe8Re1", 55, 0xFF,
                      "ChBNoActiv ChBonWy2In ChBONwy1IN ChBTimeOFFWy2 ChBTimeOFFWy1 ChBTimeRaport",
                      "ChBOFFWY2iN ChBonWy2In ChBOFFwy1In ChBONwy1IN ChBTimeOFFWy2 ChBTimeOFFWy1 ChBTimeRaport",
                      "", 0x80},
        // HIJACK input: no delayed-reaction option in view, its bit carried through.
        LoadStoreCase{"BB_ConfigNumerSpecWe3Re1", 77, 0x09, "ChBONwy1IN ChBTimeRaport", "ChBOFFwy1In",
                      "ChBTimeRaport", 0x09},
        LoadStoreCase{"BB_ConfigNumerSpecWe3Re2", 78, 0x46, "ChBOFFWY2iN ChBTimeOFFWy2 ChBTimeOFFWy1",
                      "ChBonWy2In", "ChBTimeRaport", 0x46},
        // Arm/Disarm input: bits 0-2 hidden and carried through, on either edge.
        LoadStoreCase{"BB_ConfigNumerSpecWe5Re1", 81, 0x27, "ChBonWy2In ChBTimeOFFWy2 ChBTimeOFFWy1 ChBTimeRaport",
                      "ChBOFFWY2iN", "ChBTimeOFFWy2 ChBTimeOFFWy1 ChBTimeRaport", 0x27},
        LoadStoreCase{"BB_ConfigNumerSpecWe5Re2", 82, 0x11, "ChBOFFwy1In ChBTimeRaport", "ChBONwy1IN",
                      "ChBTimeOFFWy2 ChBTimeOFFWy1 ChBTimeRaport", 0x11},
        LoadStoreCase{"BB_ConfigNumerSpecWe5Re2", 82, 0x81, "ChBNoActiv ChBTimeRaport",
                      "ChBOFFWY2iN ChBonWy2In ChBOFFwy1In ChBONwy1IN ChBTimeOFFWy2 ChBTimeOFFWy1 ChBTimeRaport",
                      "ChBTimeOFFWy2 ChBTimeOFFWy1 ChBTimeRaport", 0x80}));

struct TitleCase {
    const char* button;
    const char* title;
};

void PrintTo(const TitleCase& c, std::ostream* out)
{
    *out << c.button;
}

class OutputReactionTitle : public OutputReactionDialogTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(OutputReactionTitle, NamesTheInputAndEdge)
{
    const auto [shown, accepted] = OpenAndClick(GetParam().button, "BitBtn2");
    // Titles name the input and edge for plain inputs, and the kind of input for the special ones.
    EXPECT_EQ(shown.title, QString::fromUtf8(GetParam().title));
}

INSTANTIATE_TEST_SUITE_P(Buttons, OutputReactionTitle,
                         ::testing::Values(TitleCase{"BB_ConfigNumerWe3Re1", "konfig wejscia 3 reakcji 1"},
                                           TitleCase{"BB_ConfigNumerWe8Re2", "konfig wejscia 8 reakcji 2"},
                                           TitleCase{"BB_ConfigNumerSpecWe3Re2", "wejście sabotażowe reakcja 2"},
                                           TitleCase{"BB_ConfigNumerSpecWe5Re1", "wejście blokujące reakcja 1"}));

TEST_F(OutputReactionDialogTest, InactiveGreysAndClearsTheOthersButKeepsTheDelayedReaction)
{
    record.bytes[41] = 0x0B; // enable output 1, siren, delayed reaction
    const auto [shown, accepted] = OpenAndAct("BB_ConfigNumerWe1Re1", [](QDialog& showing) {
        // Ticking inactive clears bits 3 and 1 of 0x0B but keeps delayed reaction on bit 0.
        // Unticking it leaves them cleared and ungreys everything, so OK stores 0x01.
        Box(showing, "ChBNoActiv").click();
        const Shown inactive = Observe(showing);
        EXPECT_EQ(inactive.ticked, Names("ChBNoActiv ChBTimeRaport"));
        EXPECT_EQ(inactive.greyed, kBoxes.mid(1));

        Box(showing, "ChBNoActiv").click();
        const Shown active = Observe(showing);
        EXPECT_EQ(active.ticked, Names("ChBTimeRaport"));
        EXPECT_EQ(active.greyed, QStringList());
        ClickButton(showing, "BitBtn1");
    });
    EXPECT_TRUE(accepted);
    EXPECT_EQ(record.bytes[41], 0x01);
}

TEST_F(OutputReactionDialogTest, InactiveDropsTheHiddenBitsOfASpecialInput)
{
    // On the Arm/Disarm byte, 0x0F holds the hidden bits 0 to 2; once inactive is ticked, OK drops
    // them along with bit 3 and stores 0x80.
    record.bytes[82] = 0x0F;
    OpenAndAct("BB_ConfigNumerSpecWe5Re2", [](QDialog& showing) {
        Box(showing, "ChBNoActiv").click();
        ClickButton(showing, "BitBtn1");
    });
    EXPECT_EQ(record.bytes[82], 0x80);
}

struct PairCase {
    const char* clicked;
    const char* partner;
};

void PrintTo(const PairCase& c, std::ostream* out)
{
    *out << c.clicked;
}

class OutputReactionPair : public OutputReactionDialogTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(OutputReactionPair, TickingOneOptionGreysItsPartnerAndUntickingGivesItBack)
{
    record.bytes[50] = 0x80; // input 5, edge 2
    OpenAndAct("BB_ConfigNumerWe5Re2", [](QDialog& showing) {
        QCheckBox& clicked = Box(showing, GetParam().clicked);
        QCheckBox& partner = Box(showing, GetParam().partner);
        // The byte starts inactive (0x80), so inactive is unticked first; otherwise every option
        // would stay greyed.
        Box(showing, "ChBNoActiv").click();
        clicked.click();
        EXPECT_TRUE(clicked.isChecked());
        EXPECT_FALSE(partner.isEnabled());
        // QAbstractButton::click does nothing on a disabled button, so the partner stays unticked.
        partner.click(); // greyed: the operator cannot tick it
        EXPECT_FALSE(partner.isChecked());
        clicked.click();
        EXPECT_TRUE(partner.isEnabled());
        EXPECT_TRUE(clicked.isEnabled());
        // Once the clicked option is unticked too, nothing is left ticked, and the dialog is
        // cancelled.
        EXPECT_EQ(Observe(showing).ticked, QStringList());
        ClickButton(showing, "BitBtn2");
    });
}

INSTANTIATE_TEST_SUITE_P(Outputs, OutputReactionPair,
                         ::testing::Values(PairCase{"ChBONwy1IN", "ChBOFFwy1In"}, PairCase{"ChBOFFwy1In", "ChBONwy1IN"},
                                           PairCase{"ChBonWy2In", "ChBOFFWY2iN"}, PairCase{"ChBOFFWY2iN", "ChBonWy2In"}));

TEST_F(OutputReactionDialogTest, UntickingInactiveKeepsThePartnerOfATickedOptionGreyed)
{
    record.bytes[41] = 0x88; // inactive with "Enable output 1" still set
    OpenAndAct("BB_ConfigNumerWe1Re1", [](QDialog& showing) {
        // Unticking inactive keeps bit 3 ticked, so its partner on bit 4 stays greyed; OK stores
        // 0x08, the byte without bit 7.
        Box(showing, "ChBNoActiv").click();
        const Shown active = Observe(showing);
        EXPECT_EQ(active.ticked, Names("ChBONwy1IN"));
        EXPECT_EQ(active.greyed, Names("ChBOFFwy1In"));
        ClickButton(showing, "BitBtn1");
    });
    EXPECT_EQ(record.bytes[41], 0x08);
}

TEST_F(OutputReactionDialogTest, CancelLeavesTheRecordAndTheNextOpeningShowsTheStoredByte)
{
    record.bytes[44] = 0x22; // input 2, edge 2: enable output 2, siren
    const TSettingsRecord before = record;
    // Cancel after ticking inactive must leave the record untouched.
    const auto [first, accepted] = OpenAndAct("BB_ConfigNumerWe2Re2", [](QDialog& showing) {
        Box(showing, "ChBNoActiv").click();
        ClickButton(showing, "BitBtn2");
    });
    EXPECT_FALSE(accepted);
    EXPECT_TRUE(record == before);

    // The second opening must show the stored 0x22 (bits 5 and 1), not the ticks left from the
    // cancelled opening.
    const auto [second, again] = OpenAndClick("BB_ConfigNumerWe2Re2", "BitBtn2");
    EXPECT_EQ(second.ticked, Names("ChBonWy2In ChBTimeOFFWy1"));
    EXPECT_EQ(second.greyed, Names("ChBOFFWY2iN"));
    EXPECT_TRUE(record == before);
}

TEST_F(OutputReactionDialogTest, EachOpeningSetsTheTimeBoxesItNeeds)
{
    record.bytes[81] = 0x80;
    record.bytes[41] = 0x80;
    record.bytes[77] = 0x80;
    // This opening hides bits 0 to 2. The next input opening must show all boxes again, and the
    // HIJACK opening must hide only ChBTimeRaport, so each opening sets visibility itself.
    OpenAndClick("BB_ConfigNumerSpecWe5Re1", "BitBtn2");
    const auto [input, a] = OpenAndClick("BB_ConfigNumerWe1Re1", "BitBtn2");
    EXPECT_EQ(input.hidden, QStringList());
    const auto [hijack, b] = OpenAndClick("BB_ConfigNumerSpecWe3Re1", "BitBtn2");
    EXPECT_EQ(hijack.hidden, Names("ChBTimeRaport"));

    // Captions are read from the dialog after it closed, as the HIJACK opening left them; the
    // trailing blanks are part of the text.
    EXPECT_EQ(Box(dialog, "ChBTimeRaport").text(), "Delayed reaction for input     ");
    EXPECT_EQ(Box(dialog, "ChBTimeOFFWy1").text(), "Enable siren output    ");
    EXPECT_EQ(Box(dialog, "ChBTimeOFFWy2").text(), "Enable immo output   ");
}

TEST_F(OutputReactionDialogTest, ReopeningAfterOkShowsTheNewByte)
{
    record.bytes[54] = 0x80; // input 7, edge 2
    OpenAndAct("BB_ConfigNumerWe7Re2", [](QDialog& showing) {
        // From inactive 0x80: unticking it and ticking bit 6 (0x40) and bit 2 (0x04) stores 0x44,
        // which the next opening shows and OK keeps.
        Box(showing, "ChBNoActiv").click();
        Box(showing, "ChBOFFWY2iN").click();
        Box(showing, "ChBTimeOFFWy2").click();
        ClickButton(showing, "BitBtn1");
    });
    EXPECT_EQ(record.bytes[54], 0x44);
    const auto [shown, accepted] = OpenAndClick("BB_ConfigNumerWe7Re2", "BitBtn1");
    EXPECT_EQ(shown.ticked, Names("ChBOFFWY2iN ChBTimeOFFWy2"));
    EXPECT_EQ(record.bytes[54], 0x44);
}

TEST_F(OutputReactionDialogTest, EveryCaptionHasTheRoomItNeeds)
{
    OpenAndAct("BB_ConfigNumerWe1Re1", [](QDialog& showing) {
        for (const QWidget* control : showing.findChildren<QWidget*>()) {
            if (control->isVisible()) {
                // Every visible widget must be at least as wide as its size hint asks; the object
                // name goes into the failure message.
                EXPECT_GE(control->width(), control->sizeHint().width()) << control->objectName().toStdString();
            }
        }
        ClickButton(showing, "BitBtn2");
    });
}

TEST_F(OutputReactionDialogTest, EscapeCancels)
{
    record.bytes[41] = 0x08;
    OpenAndAct("BB_ConfigNumerWe1Re1", [](QDialog& showing) {
        // This click unticks bit 3, and Escape must discard it, leaving 0x08.
        Box(showing, "ChBONwy1IN").click();
        QTest::keyClick(&showing, Qt::Key_Escape);
    });
    EXPECT_EQ(record.bytes[41], 0x08);
}

class OutputReactionBadButton : public OutputReactionDialogTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(OutputReactionBadButton, IsRefusedBeforeAnythingShows)
{
    const TSettingsRecord before = record;
    // Reports a failure if a dialog shows, then clicks OK so the run cannot block on it.
    WhenModalShows(actions, [](QDialog& showing) {
        ADD_FAILURE() << "the dialog showed";
        ClickButton(showing, "BitBtn1");
    });
    // Open must throw std::invalid_argument before anything shows, and leave the record as it was.
    EXPECT_THROW(Open(dialog, record, GetParam()), std::invalid_argument);
    EXPECT_TRUE(record == before);
}

// Rejected names: inputs 0, 9 and 12, edge 3, a missing edge number, "Ra" in place of "Re", a
// notification button and the empty name. Also rejected are special inputs 1, 4, 6 and 7, beside
// the accepted 3 and 5, and the names of check boxes.
INSTANTIATE_TEST_SUITE_P(Names, OutputReactionBadButton,
                         ::testing::Values("BB_ConfigNumerWe9Re1", "BB_ConfigNumerWe0Re1", "BB_ConfigNumerWe1Re3",
                                           "BB_ConfigNumerWe1Re", "BB_ConfigNumerWe12Re1", "BB_ConfigNumerWe1Ra1",
                                           "BBConfigWorkWe1Re1", "", "BB_ConfigNumerSpecWe1Re1",
                                           "BB_ConfigNumerSpecWe4Re2", "BB_ConfigNumerSpecWe6Re1",
                                           "BB_ConfigNumerSpecWe7Re1",
                                           // boxes, also one that stands for a reaction bit in the window
                                           "ChBONwy1IN", "CHB_funkcjaczaswy", "ChBFlags_0"));

} // namespace
} // namespace morvel
