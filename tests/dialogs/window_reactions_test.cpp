// The reaction dialogs as the main window opens them, and the reactions they set carried
// through a settings file and through the simulated module.
#include "model/field_catalogue.h"
#include "pty_module.h"
#include "widgets/control_lookup.h"

#include "loader_run.h"
#include "modal_driver.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <memory>
#include <stdexcept>

namespace morvel {
namespace {

using namespace std::chrono_literals;

// One button's round trip: the dialog title expected, the boxes to tick, and the record byte at
// offset that must hold stored after OK.
struct WiringCase {
    const char* button;
    const char* title;
    const char* clicks; // boxes clicked, space separated
    std::size_t offset;
    std::uint8_t stored;
};

// gtest prints a parameter through PrintTo. Printing only the button keeps failure messages short.
void PrintTo(const WiringCase& c, std::ostream* out)
{
    *out << c.button;
}

class WindowOpensTheDialogs : public ::testing::TestWithParam<WiringCase> {};

TEST_P(WindowOpensTheDialogs, ForTheClickedButtonAndStoresOnOk)
{
    const WiringCase& c = GetParam();
    LoaderRun run;
    TypeUsers(run);
    // SkipEmptyParts turns an empty clicks string into no clicks, rather than one empty name.
    const QStringList clicks = QString::fromLatin1(c.clicks).split(' ', Qt::SkipEmptyParts);

    // BitBtn1 confirms the dialog, which is what makes it store its byte. The first entry of the
    // returned list is the dialog's title.
    const QStringList seen = ClickReactionButton(run, c.button, clicks, "BitBtn1");

    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.front(), QString::fromUtf8(c.title));
    EXPECT_EQ(run.model.record.bytes[c.offset], c.stored);
    // No message box may appear along the way. If any did, their texts are printed.
    EXPECT_TRUE(run.boxes.shown.isEmpty()) << run.boxes.shown.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, WindowOpensTheDialogs,
    ::testing::Values(
        WiringCase{"BB_ConfigNumerWe3Re1", "konfig wejscia 3 reakcji 1", "ChBNoActiv ChBONwy1IN", 45, 0x08},
        WiringCase{"BB_ConfigNumerWe6Re2", "konfig wejscia 6 reakcji 2", "ChBNoActiv ChBTimeOFFWy1", 52, 0x02},
        WiringCase{"BB_ConfigNumerSpecWe3Re2", "wejście sabotażowe reakcja 2", "ChBNoActiv ChBonWy2In", 78, 0x20},
        WiringCase{"BB_ConfigNumerSpecWe5Re1", "wejście blokujące reakcja 1", "ChBNoActiv ChBOFFWY2iN", 81, 0x40},
        WiringCase{"BBConfigWorkWe2Re2", "Reakcje Wejscie:2 Reakcja:2", "ChBUS1SMS ChBUS4Clip", 60, 0x81},
        WiringCase{"BBConfigWorkSpecWe3Re1", "Reakcja 1 Wejścia sabotażowego", "ChBUS2Clip", 93, 0x08},
        WiringCase{"BBConfigWorkSpecWe5Re2", "Reakcja 2 Wejścia blokującego", "ChBUS1SMS ChBUS1Clip", 98, 0x03},
        WiringCase{"BBConfigWorkSpecWe1Re2", "Reakcja 2 wyjścia 1", "ChBUS4SMS", 90, 0x40},
        WiringCase{"BBConfigWorkSpecWe2Re1", "Reakcja 1 wyjścia 2", "ChBUS1SMS ChBUS2SMS", 91, 0x05}));

// The catalogue's offered bits are the boxes each button's dialog shows; the bits shown
// elsewhere (the exit-time box) have no box of their own there.
TEST(WindowReactions, EveryDialogShowsTheBoxesTheCatalogueOffers)
{
    LoaderRun run;
    TypeUsers(run);
    int opened = 0;
    // Only fields edited through one of the two reaction dialogs are opened. Each field's bits are
    // checked against the dialog its button opens.
    for (const FieldInfo& field : FieldCatalogue()) {
        if (field.editor != FieldEditor::ReactionDialog && field.editor != FieldEditor::NotificationDialog)
            continue;
        QObject actions;
        bool shown = false;
        WhenModalShows(actions, [&](QDialog& showing) {
            shown = true;
            for (const FieldBit& bit : field.bits) {
                // A bit with a page lives on another page, like the exit-time box, so this dialog
                // has no box to check for it.
                if (!bit.page.empty())
                    continue;
                const auto* box = FindControl<QCheckBox>(showing, QString::fromStdString(bit.control));
                ASSERT_NE(box, nullptr) << field.name << " " << bit.meaning;
                EXPECT_EQ(box->isVisible(), bit.offered) << field.name << " " << bit.meaning;
            }
            // BitBtn2 cancels, so each dialog closes without storing and the record stays as it
            // was for the next field.
            ClickButton(showing, "BitBtn2");
        });
        run.Get<QPushButton>(QString::fromStdString(field.control)).click();
        EXPECT_TRUE(shown) << field.name;
        ++opened;
    }
    // The count must match exactly, so a field added to or dropped from the catalogue fails here
    // even if its dialog works.
    EXPECT_EQ(opened, 16 + 4 + 16 + 8);
}

// Takes the mail links the program hands to the desktop instead of opening them.
class MailRecorder : public QObject {
    Q_OBJECT
public:
    // The mailto handler sends mail links to Open, called by name, instead of to the desktop. The
    // destructor removes it so later tests are not affected.
    MailRecorder() { QDesktopServices::setUrlHandler(QStringLiteral("mailto"), this, "Open"); }
    ~MailRecorder() override { QDesktopServices::unsetUrlHandler(QStringLiteral("mailto")); }
    QList<QUrl> opened;
public slots:
    void Open(const QUrl& url) { opened << url; }
};

TEST(WindowHelpMenu, AboutShowsTheAboutBoxModallyEachTimeAndSupportOpensAMail)
{
    LoaderRun run;
    QObject actions;
    // Two rounds check that the about box can be shown again after it has been closed, not only
    // once.
    for (int showing = 1; showing <= 2; ++showing) {
        const QDialog* shown = nullptr;
        WhenModalShows(actions, [&](QDialog& modal) {
            shown = &modal;
            // Return closes the box from inside its modal loop, so InfoClick returns with the box
            // already hidden.
            QTest::keyClick(&modal, Qt::Key_Return);
        });
        run.window.InfoClick();
        // Comparing pointers shows the window used the run's own about dialog.
        EXPECT_EQ(shown, &run.about) << "showing " << showing;
        EXPECT_FALSE(run.about.isVisible());
    }

    MailRecorder mail;
    run.window.Kotaktzdziaemtechnicznym1Click();
    ASSERT_EQ(mail.opened.size(), 1);
    EXPECT_EQ(mail.opened.front().toEncoded(),
              QByteArray("mailto:support@morvel.example?subject=Uwagi%20do%20programu%20Telvor%20%20%20%20%20%20"));
}

TEST(WindowReactions, NotificationRowsFollowTheNumbersPageAsTyped)
{
    LoaderRun run;
    TypeUsers(run);
    const QStringList seen = ClickReactionButton(run, "BBConfigWorkWe1Re1");
    // Each entry is objectName:state. User 3's boxes are greyed while the numbers page has no
    // number for user 3; typing one below makes the reopened dialog enable them.
    EXPECT_EQ(seen, QStringList({"Reakcje Wejscie:1 Reakcja:1", "ChBUS1SMS:clear", "ChBUS1Clip:clear",
                                 "ChBUS2SMS:clear", "ChBUS2Clip:clear", "ChBUS3SMS:clear:greyed",
                                 "ChBUS3Clip:clear:greyed", "ChBUS4SMS:clear", "ChBUS4Clip:clear"}));
    // A user without a name keeps the padded default caption, and a named user shows the name.
    EXPECT_EQ(run.notification.findChild<QLabel*>("Luser2")->text(), "User       2");
    EXPECT_EQ(run.notification.findChild<QLabel*>("Luser3")->text(), "Piotr");

    run.Get<QLineEdit>("Enruser3").setText("+48601000003");
    const QStringList reopened = ClickReactionButton(run, "BBConfigWorkWe1Re1");
    EXPECT_TRUE(reopened.contains("ChBUS3SMS:clear")) << reopened.join(' ').toStdString();
}

// The exit-time option of the "Basic" page is bit 0 of the Arm/Disarm input's edge-2 reaction.
// "Inactive options" drops the hidden bit; the next transfer of the controls into the record
// (here: saving) sets it again.
TEST(WindowReactions, ExitTimeBitComesBackWithTheNextStorePass)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    LoaderRun run;
    run.Get<QCheckBox>("CHB_funkcjaczaswy").setChecked(true);
    // 0x09 sets both bits named in the comment. The dialog is then confirmed with only the
    // no-activity box ticked.
    run.model.record.bytes[82] = 0x09; // enable output 1, exit-time bit
    ClickReactionButton(run, "BB_ConfigNumerSpecWe5Re2", {"ChBNoActiv"}, "BitBtn1");
    // 0x80 is what the dialog stores for that choice. The exit-time bit, which has no box in this
    // dialog, is gone.
    EXPECT_EQ(run.model.record.bytes[82], 0x80);

    run.files.name = folder.filePath("exit.orv");
    run.window.Button1Click();
    // Saving moves the controls into the record again, and the still-checked exit-time box puts
    // bit 0 back: 0x80 becomes 0x81.
    EXPECT_EQ(run.model.record.bytes[82], 0x81);
}

// Sets a spread of reactions through the window's buttons: both dialogs, inputs, the HIJACK and
// Arm/Disarm inputs and an output confirmation. Returns the buttons used.
QStringList ChooseReactions(LoaderRun& run)
{
    TypeUsers(run);
    // Each pair is a window button and the boxes to tick before OK.
    const QList<std::pair<QString, QStringList>> choices = {
        {"BB_ConfigNumerWe1Re2", {"ChBNoActiv", "ChBOFFwy1In", "ChBTimeRaport"}},
        {"BB_ConfigNumerWe8Re1", {"ChBNoActiv", "ChBonWy2In", "ChBTimeOFFWy2"}},
        {"BB_ConfigNumerSpecWe3Re1", {"ChBNoActiv", "ChBONwy1IN", "ChBTimeOFFWy1"}},
        {"BB_ConfigNumerSpecWe5Re2", {"ChBNoActiv", "ChBOFFWY2iN"}},
        {"BBConfigWorkWe4Re1", {"ChBUS1SMS", "ChBUS2Clip", "ChBUS4SMS", "ChBUS4Clip"}},
        {"BBConfigWorkSpecWe3Re2", {"ChBUS1Clip", "ChBUS2SMS"}},
        {"BBConfigWorkSpecWe5Re1", {"ChBUS4Clip"}},
        {"BBConfigWorkSpecWe2Re2", {"ChBUS1SMS", "ChBUS4SMS"}},
    };
    QStringList buttons;
    for (const auto& [button, clicks] : choices) {
        ClickReactionButton(run, button, clicks, "BitBtn1");
        buttons << button;
    }
    return buttons;
}

// Reopening each dialog without clicks reads back how its boxes look, which gives a snapshot of
// all the chosen reactions that can be compared.
QList<QStringList> AppearanceOfAll(LoaderRun& run, const QStringList& buttons)
{
    QList<QStringList> seen;
    for (const QString& button : buttons)
        seen << ClickReactionButton(run, button);
    return seen;
}

TEST(WindowReactions, ASavedFileShowsTheSameReactionsInAFreshRun)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath("reactions.orv");

    QList<QStringList> before;
    QStringList buttons;
    {
        LoaderRun first;
        buttons = ChooseReactions(first);
        before = AppearanceOfAll(first, buttons);
        first.files.name = file;
        first.window.Button1Click();
        ASSERT_TRUE(first.boxes.shown.isEmpty()) << first.boxes.shown.join('\n').toStdString();
    }

    LoaderRun fresh;
    fresh.files.name = file;
    fresh.window.Button2Click();
    ASSERT_TRUE(fresh.boxes.shown.isEmpty()) << fresh.boxes.shown.join('\n').toStdString();
    EXPECT_EQ(AppearanceOfAll(fresh, buttons), before);
}

TEST(WindowReactions, ProgrammingAndReadingTheModuleCarriesThemThrough)
{
    sim::PtyModule module({});
    module.Start();
    const QString port = QString::fromStdString(module.PortPath());

    QList<QStringList> before;
    QStringList buttons;
    TSettingsRecord programmed;
    {
        LoaderRun first(port);
        buttons = ChooseReactions(first);
        before = AppearanceOfAll(first, buttons);
        first.Get<QAction>("VerifyAfterProgramming").setChecked(false); // the run's own line is the last
        first.window.BprogramujClick();
        // Programming runs asynchronously. Events are pumped until the success line appears or 10
        // s pass.
        ASSERT_TRUE(ProcessEventsUntil(
            [&] { return first.LastInformation() == QString::fromUtf8("Programowanie zakończone pomyślnie."); }, 10s))
            << first.LastInformation().toStdString() << first.boxes.shown.join('\n').toStdString();
        // The record as programmed is kept so the read-back bytes can be compared against it.
        programmed = first.model.record;
    }

    LoaderRun fresh(port);
    TypeUsers(fresh); // names and numbers as the operator sees them on the numbers page
    fresh.window.BBloadClick();
    ASSERT_TRUE(ProcessEventsUntil([&] { return fresh.LastInformation() == "zaladowane ustawienia z eprom"; }, 10s))
        << fresh.LastInformation().toStdString() << fresh.boxes.shown.join('\n').toStdString();
    // Offsets 41 to 100 are compared one byte at a time, so a failure names the exact offset.
    for (std::size_t offset = 41; offset <= 100; ++offset)
        EXPECT_EQ(fresh.model.record.bytes[offset], programmed.bytes[offset]) << "offset " << offset;
    TypeUsers(fresh); // the read reloads the numbers page; names are not in the module
    EXPECT_EQ(AppearanceOfAll(fresh, buttons), before);
    module.Stop();
}

} // namespace
} // namespace morvel

#include "window_reactions_test.moc"
