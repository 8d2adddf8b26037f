// The questions the window asks before work is lost, as the real boxes ask them: their texts, their
// buttons and what each button does.
#include "loader_run.h"

#include "model/settings_file.h"
#include "pty_module.h"
#include "test_support.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace morvel {
namespace {

using namespace std::chrono_literals;

// The box's text, its detail and its buttons' captions, then clicks the named button.
QStringList AnswerBox(QDialog& showing, const char* button)
{
    // Starts with the title. For a QMessageBox it adds the text, the informative text, each button
    // as objectName:caption and the checkbox the same way, so one list comparison checks both
    // wording and wiring. Other dialogs give only the title.
    QStringList seen{showing.windowTitle()};
    if (auto* box = qobject_cast<QMessageBox*>(&showing)) {
        seen << box->text() << box->informativeText();
        QStringList buttons; // in the order the desktop's style puts them
        for (const QAbstractButton* shown : box->buttons())
            buttons << shown->objectName() + ":" + shown->text();
        // The button order depends on the desktop style, so sorting makes the expected list
        // independent of the style.
        buttons.sort();
        seen << buttons;
        if (box->checkBox())
            seen << box->checkBox()->objectName() + ":" + box->checkBox()->text();
    }
    ClickButton(showing, button);
    return seen;
}

// One answer to the unsaved-changes box: the button to click, whether the window should then be
// hidden, and whether the file should end up holding the edited PIN.
struct UnsavedCase {
    const char* button;
    bool closes;
    bool writesFile;
};

class WindowQuestionBoxes : public ::testing::TestWithParam<UnsavedCase> {};

TEST_P(WindowQuestionBoxes, UnsavedChangesBeforeExit)
{
    const UnsavedCase& c = GetParam();
    QTemporaryDir folder;
    ModalWindowQuestions real;
    LoaderRun run({}, &real);
    run.files.name = folder.filePath("kowalski.orv");
    run.window.show();
    run.Get<QLineEdit>("EPin").setText("2222");
    // Saving with 2222 and then typing 3333 leaves a file on disk plus an unsaved edit, so the
    // exit box must appear. The file's PIN byte then shows whether Save wrote the edit.
    run.window.SaveClick();
    run.Get<QLineEdit>("EPin").setText("3333");

    QObject actions;
    QStringList seen;
    // The handler runs while the box is modal inside the trigger call below, so seen is filled by
    // the time trigger returns.
    WhenModalShows(actions, [&](QDialog& showing) { seen = AnswerBox(showing, c.button); });
    run.Get<QAction>("Wyjscie1").trigger();

    EXPECT_EQ(seen, QStringList({"Morvel Loader", "Save the changes to kowalski.orv?",
                                 "If you do not save them, your changes are lost.", "CancelChanges:Cancel",
                                 "DiscardChanges:Discard", "SaveChanges:Save"}));
    EXPECT_EQ(run.window.isVisible(), !c.closes);
    SettingsModel saved;
    ASSERT_EQ(ReadSettingsFile(QFile::encodeName(run.files.name).toStdString(), saved.record, saved.notes), std::nullopt);
    // A PIN digit in the file: '3' only if Save wrote the edited PIN, '2' if the first save is
    // still what is on disk.
    EXPECT_EQ(saved.record.bytes[102], c.writesFile ? '3' : '2');
}

// The name generator reports each instance under its button's name: SaveChanges, DiscardChanges
// and CancelChanges.
INSTANTIATE_TEST_SUITE_P(Buttons, WindowQuestionBoxes,
                         ::testing::Values(UnsavedCase{"SaveChanges", true, true},
                                           UnsavedCase{"DiscardChanges", true, false},
                                           UnsavedCase{"CancelChanges", false, false}),
                         [](const auto& info) { return std::string(info.param.button); });

// Closing during programming: the box says what the module is left with; "Keep programming" is
// what Esc and Enter choose.
TEST(WindowQuestionBoxes, ExitDuringProgrammingSaysTheModuleWillHoldAMix)
{
    // The delay slows the simulated module, so the run is still going when the close is requested.
    sim::PtyModule module({.delay = 30ms});
    module.Start();
    ModalWindowQuestions real;
    LoaderRun run(QString::fromStdString(module.PortPath()), &real);
    run.Get<QAction>("VerifyAfterProgramming").setChecked(false);
    run.window.show();
    run.window.BprogramujClick();
    ASSERT_TRUE(run.window.Link().runInProgress());

    QObject actions;
    QStringList seen;
    WhenModalShows(actions, [&](QDialog& showing) {
        auto* box = qobject_cast<QMessageBox*>(&showing);
        ASSERT_NE(box, nullptr);
        // Both Enter and Esc must pick the harmless choice, so the default and escape buttons are
        // checked before the box is answered.
        EXPECT_EQ(box->defaultButton()->objectName(), QString("KeepProgramming"));
        EXPECT_EQ(box->escapeButton()->objectName(), QString("KeepProgramming"));
        seen = AnswerBox(showing, "CloseAnyway");
    });
    run.window.close();

    EXPECT_EQ(seen, QStringList({"Morvel Loader", "The module is being programmed. Close the window anyway?",
                                 "If you close now, the module will hold a mix of old and new settings. Program it "
                                 "again before it is used.",
                                 "CloseAnyway:Close anyway", "KeepProgramming:Keep programming"}));
    EXPECT_FALSE(run.window.isVisible());
    // Close anyway must also end the run, not only hide the window.
    EXPECT_FALSE(run.window.Link().runInProgress());
    module.Stop();
}

// The warnings before programming: what was found, "Program anyway" or "Cancel" (the default),
// and a box to not be asked again, which only "Program anyway" takes at its word.
TEST(WindowQuestionBoxes, WarningsBeforeProgrammingListTheFindings)
{
    sim::PtyModule module({});
    module.Start();
    ModalWindowQuestions real;
    LoaderRun run(QString::fromStdString(module.PortPath()), &real);
    run.Get<QAction>("VerifyAfterProgramming").setChecked(false);
    run.window.show();
    run.Get<QCheckBox>("ChBFlags_4").setChecked(true); // a report to user 1, who has no number, by SMS

    QObject actions;
    QStringList seen;
    WhenModalShows(actions, [&](QDialog& showing) {
        auto* box = qobject_cast<QMessageBox*>(&showing);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->defaultButton()->objectName(), QString("CancelProgramming"));
        // The box is ticked even though Cancel is clicked, to show that a cancel ignores the
        // do-not-ask-again choice. The check after the click confirms the option stayed on.
        box->checkBox()->setChecked(true);
        seen = AnswerBox(showing, "CancelProgramming");
    });
    run.window.BprogramujClick();
    EXPECT_EQ(seen, QStringList({"Morvel Loader", "Check these settings before you program the module:",
                                 QString::fromUtf8("\u2022 User 1 has no phone number, but is to be informed by: Basic / "
                                                   "Periodic REPORT for USER 1 / Send report every\n"
                                                   "\u2022 SMS are to be sent (Basic / Periodic REPORT for USER 1 / "
                                                   "Send report every), but there is no SMS centre "
                                                   "number: set it at Basic / SMS center no."),
                                 "CancelProgramming:Cancel", "ProgramAnyway:Program anyway",
                                 "StopAskingWarnings:Do not ask again"}));
    EXPECT_FALSE(run.window.Link().runInProgress());
    EXPECT_TRUE(run.Get<QAction>("WarnBeforeProgramming").isChecked()) << "cancelled: asked again next time";

    // Second round: the same tick with Program anyway turns the warning option off and lets the
    // run start. The run is then waited out so the module can be stopped.
    WhenModalShows(actions, [&](QDialog& showing) {
        qobject_cast<QMessageBox*>(&showing)->checkBox()->setChecked(true);
        ClickButton(showing, "ProgramAnyway");
    });
    run.window.BprogramujClick();
    EXPECT_TRUE(run.window.Link().runInProgress());
    EXPECT_FALSE(run.Get<QAction>("WarnBeforeProgramming").isChecked());
    ASSERT_TRUE(ProcessEventsUntil([&] { return !run.window.Link().runInProgress(); }, 10s));
    module.Stop();
}

} // namespace
} // namespace morvel
