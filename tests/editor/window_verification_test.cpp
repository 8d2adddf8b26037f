// The "Tools" menu against the simulated module: verifying the module, verifying after
// programming and comparing with a file, none of which may change what the editor holds.
#include "window_fixture.h"

#include "editor/binding.h"
#include "editor/verification_dialog.h"
#include "model/image_codec.h"
#include "model/record_fields.h"
#include "model/settings_file.h"
#include "pty_module.h"
#include "test_support.h"
#include "widgets/spin_edit.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>

namespace morvel::window_test {
namespace {

using namespace std::chrono_literals;

// The texts, restated.
const QString kStarted = QStringLiteral("Verification: reading the module ...");
const QString kPassed = QStringLiteral("Verified: the module holds the settings shown in the editor.");
const QString kOneDiffers = QStringLiteral("Verification failed: 1 setting differs in the module. Program it again.");
const QString kAgrees = QStringLiteral("The module holds the settings shown in the editor.");
const QString kReadBackGoing =
    QStringLiteral("The module is being read for a verification: wait for its result, then try again.");
const QString kReadBackRefused = QStringLiteral("The module is being programmed or read: verify it once that run has ended.");
// The table row in ReportsTheByteTheModuleKeptWrongly shows the module's number differing from the
// typed one in a single character, the one at the cell this offset plus five points to.
constexpr std::size_t kUser2Slot = 135; // image offset of user 2's number

// What every control shows, by name: a verification must leave all of it as it was.
std::map<QString, QString> ControlStates(const QWidget& window)
{
    // Named widgets only: an unnamed widget has no stable key to compare across snapshots. Two
    // widgets with the same name share one entry, and the later one in findChildren order
    // overwrites the earlier.
    std::map<QString, QString> states;
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        const QString name = widget->objectName();
        if (name.isEmpty())
            continue;
        QString& state = states[name];
        // Each state starts with the enabled flag, so a control greyed or un-greyed by a
        // verification shows up even when its value is unchanged. Widget types not matched below
        // record only this flag.
        state = widget->isEnabled() ? "enabled " : "disabled ";
        if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
            state += edit->text();
        else if (const auto* memo = qobject_cast<const QPlainTextEdit*>(widget))
            state += memo->toPlainText();
        else if (const auto* box = qobject_cast<const QCheckBox*>(widget))
            state += box->isChecked() ? "checked" : "clear";
        else if (const auto* spin = qobject_cast<const SpinEdit*>(widget))
            state += spin->text();
        else if (const auto* combo = qobject_cast<const QComboBox*>(widget))
            state += QString::number(combo->currentIndex()) + " " + combo->currentText();
    }
    // Two snapshots compare equal only if every named control has the same enabled flag and the
    // same shown value.
    return states;
}

// Each test gets a fresh simulated module on its own pseudo-terminal, with the window's port combo
// pointed at it. The timeout given here is how long the window waits for a reply before it gives
// up on a run.
class WindowVerification : public ::testing::Test {
protected:
    explicit WindowVerification(sim::ModuleOptions options = {}, std::chrono::milliseconds timeout = 3s)
        : w({}, timeout), module(options)
    {
        module.Start();
        // The port must be set before any action fires; otherwise a run would try the window's
        // default port, not the simulator.
        w.Get<QComboBox>("CBcom").setEditText(QString::fromStdString(module.PortPath()));
    }
    // Stopping the module in the destructor also ends any run a failed assertion left waiting.
    ~WindowVerification() override { module.Stop(); }

    QAction& Action(const char* name) const { return *w.window->findChild<QAction*>(QString::fromLatin1(name)); }
    const QListWidget& List() const { return w.Get<QListWidget>("ListBox1"); }
    // The match is exact, so a line with extra text after the expected one does not count.
    bool ListHolds(const QString& line) const { return !List().findItems(line, Qt::MatchExactly).isEmpty(); }
    // The report dialog exists from the start and is only shown or hidden, so tests check
    // isVisible rather than whether it exists.
    VerificationDialog& Report() const { return *w.window->findChild<VerificationDialog*>("VerificationReport"); }
    const QTableWidget& Table() const { return *Report().findChild<QTableWidget*>("DifferenceTable"); }
    QString Verdict() const { return Report().findChild<QLabel*>("VerdictText")->text(); }
    // Verification reads run on the event loop, so the test must keep processing events until the
    // report appears. Ten seconds leaves room for a full read-back.
    bool WaitForReport() const { return ProcessEventsUntil([&] { return Report().isVisible(); }, 10s); }

    // The module holds what the editor shows, but for user 2's number.
    void HoldTheEditorsSettingsBut(const char* user2)
    {
        // The model's record can lag behind the controls, so the store pass copies what the
        // controls show into it. The module then holds the editor's visible settings, not stale
        // ones.
        TSettingsRecord shown = w.model.record;
        StoreRecordPass(w.window->Controls(), shown);
        UserNumber(shown, 2).assign(user2);
        TEepromImage image;
        // The record is encoded to the same image layout the module keeps, then copied into the
        // front of the simulator's memory. An empty user2 makes the module agree with the editor
        // whenever user 2's number field is empty.
        EncodeImage(shown, image);
        sim::ModuleMemory memory{};
        std::copy(image.bytes.begin(), image.bytes.end(), memory.begin());
        module.SetMemory(memory);
    }

    // A file of the settings the editor shows, with notes of its own.
    QString SaveTheEditorsSettingsWith(const char* name, void (*notesOf)(TUserNotes&))
    {
        SettingsModel file;
        file.record = w.model.record;
        // As in HoldTheEditorsSettingsBut, the store pass makes the file match the controls.
        // notesOf then adds the one difference the test compares for.
        StoreRecordPass(w.window->Controls(), file.record);
        notesOf(file.notes);
        const QString path = files.filePath(QString::fromLatin1(name));
        // WriteSettingsFile returns false on success here, so EXPECT_FALSE fails the test if the
        // file could not be written.
        EXPECT_FALSE(WriteSettingsFile(file.record, file.notes, path.toStdString()));
        return path;
    }

    WindowUnderTest w;
    sim::PtyModule module;
    QTemporaryDir files;
};

TEST_F(WindowVerification, AModuleThatAgreesIsReportedSo)
{
    HoldTheEditorsSettingsBut("");
    Action("VerifyModule").trigger();
    ASSERT_TRUE(WaitForReport());
    EXPECT_EQ(Verdict(), kAgrees);
    // An agreeing module leaves the difference table hidden, so only the verdict sentence is
    // shown.
    EXPECT_FALSE(Table().isVisible());
    EXPECT_TRUE(ListHolds(kStarted));
    EXPECT_EQ(List().item(List().count() - 1)->text(), kPassed);
    // A verification must only read the module, never start programming it.
    EXPECT_EQ(module.Counters().programmingStarts, 0);
    // The one sentence in a box of its size, not in the room of a table.
    const QLabel& verdict = *Report().findChild<QLabel*>("VerdictText");
    const int sentence = verdict.fontMetrics().horizontalAdvance(kAgrees);
    const int button = Report().findChild<QPushButton*>("CloseReport")->sizeHint().height();
    EXPECT_GE(Report().width(), sentence);
    // The dialog must be at least as wide as the verdict sentence. It may add at most four button
    // heights of margin, which keeps it from keeping a table's width when there is no table.
    EXPECT_LE(Report().width(), sentence + 4 * button) << Report().width() << " for a sentence of " << sentence;
    EXPECT_LE(Report().height(), verdict.sizeHint().height() + 4 * button) << Report().height();
}

TEST_F(WindowVerification, ADifferingModuleIsTabledAndChangesNothingInTheEditor)
{
    w.Get<QLineEdit>("Enruser2").setText("+48601234567");
    w.Get<QLineEdit>("Eosoba2").setText("Jan");
    // The editor shows +48601234567 for user 2 and the module holds +48700800900, so exactly one
    // row is expected.
    HoldTheEditorsSettingsBut("+48700800900");
    const TSettingsRecord record = w.model.record;
    const TUserNotes notes = w.model.notes;
    const TEepromImage image = w.model.image;
    // The model and all control states are taken before the read, so the comparison below proves
    // the verification wrote nothing back into the editor.
    const auto controls = ControlStates(*w.window);

    Action("VerifyModule").trigger();
    ASSERT_TRUE(WaitForReport());
    ASSERT_EQ(Table().rowCount(), 1);
    EXPECT_EQ(Table().item(0, 0)->text(), QStringLiteral("Telephone numbers / User 2 number"));
    EXPECT_EQ(Table().item(0, 1)->text(), QStringLiteral("\"+48601234567\""));
    EXPECT_EQ(Table().item(0, 2)->text(), QStringLiteral("\"+48700800900\""));
    EXPECT_EQ(List().item(List().count() - 1)->text(), kOneDiffers);

    EXPECT_EQ(w.model.record, record);
    EXPECT_EQ(w.model.notes, notes);
    EXPECT_EQ(w.model.image, image);
    EXPECT_EQ(ControlStates(*w.window), controls);

    // The copied text is tab-separated with a header row, one line per difference, and ends with a
    // newline.
    QTest::mouseClick(Report().findChild<QPushButton*>("CopyTable"), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("Setting\tEditor\tModule\nTelephone numbers / User 2 number\t\"+48601234567\"\t\"+48700800900\"\n"));
}

TEST_F(WindowVerification, OtherRunsAreRefusedWhileTheModuleIsRead)
{
    Action("VerifyModule").trigger();
    // Programming, loading and a second verification are all started while the first read is still
    // going. Each must be refused without touching the module.
    w.window->BprogramujClick();
    w.window->BBloadClick();
    Action("VerifyModule").trigger();
    // Said once: the refusal stands as the newest line for all three.
    EXPECT_EQ(List().findItems(kReadBackGoing, Qt::MatchExactly).size(), 1);
    EXPECT_EQ(List().item(List().count() - 1)->text(), kReadBackGoing);
    ASSERT_TRUE(WaitForReport());
    EXPECT_EQ(module.Counters().programmingStarts, 0);
    // One read in total: the first verification's. The refused second one never reached the
    // module.
    EXPECT_EQ(module.Counters().readsAnswered, 1);
    EXPECT_TRUE(w.boxes.shown.empty());
}

TEST_F(WindowVerification, AVerificationIsRefusedDuringProgramming)
{
    // With read-back off, the programming run does not start a verification of its own, which
    // could otherwise be mistaken for the refused one.
    Action("VerifyAfterProgramming").setChecked(false); // no read-back of its own after the run
    w.window->BprogramujClick();
    Action("VerifyModule").trigger();
    EXPECT_TRUE(ListHolds(kReadBackRefused));
    ASSERT_TRUE(ProcessEventsUntil([&] { return ListHolds(kProgrammingDone); }, 10s));
    EXPECT_FALSE(Report().isVisible());
    // No read was answered, so the refused verification never reached the module even after
    // programming ended.
    EXPECT_EQ(module.Counters().readsAnswered, 0);
}

TEST_F(WindowVerification, UncheckedProgrammingIsNotFollowedByARead)
{
    // The action starts checked, as WindowMenus shows, so one trigger turns it off.
    Action("VerifyAfterProgramming").trigger(); // on for a new operator
    EXPECT_FALSE(Action("VerifyAfterProgramming").isChecked());
    w.window->BprogramujClick();
    ASSERT_TRUE(ProcessEventsUntil([&] { return ListHolds(kProgrammingDone); }, 10s));
    // One more round of events lets any read queued after the done line get started before the
    // list and counters are checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(List().item(List().count() - 1)->text(), kProgrammingDone);
    EXPECT_EQ(module.Counters().readsAnswered, 0);
}

TEST_F(WindowVerification, CompareWithFileTablesTheDifferencesAndLoadsNothing)
{
    // The file differs from the editor only in user 3's name in the notes, so one row is expected.
    const QString path = SaveTheEditorsSettingsWith("other.orv", [](TUserNotes& notes) { UserName(notes, 3).assign("Ewa"); });
    const auto controls = ControlStates(*w.window);
    const TSettingsRecord record = w.model.record;

    w.files.toLoad = {path};
    Action("CompareWithFile").trigger();
    // Comparing with a file is synchronous; unlike verifying the module, it needs no event wait.
    ASSERT_TRUE(Report().isVisible());
    EXPECT_EQ(Verdict(), QStringLiteral("The editor and other.orv differ in these settings. Nothing was loaded."));
    ASSERT_EQ(Table().rowCount(), 1);
    EXPECT_EQ(Table().item(0, 0)->text(), QStringLiteral("Telephone numbers / User 3 name"));
    EXPECT_EQ(Table().item(0, 2)->text(), QStringLiteral("\"Ewa\""));
    EXPECT_EQ(ControlStates(*w.window), controls);
    EXPECT_EQ(w.model.record, record);
    // Comparing with a file must not touch the module.
    EXPECT_EQ(module.Counters().readsAnswered, 0);

    w.window->Button1Click(); // the save dialog still proposes no name
    ASSERT_EQ(w.files.proposals.size(), 1u);
    // An empty proposal shows that comparing with a file did not make that file the editor's
    // current one.
    EXPECT_EQ(w.files.proposals[0], QString());
}

// Notes of several lines show them as lines; a copy of the table keeps each value on its line.
TEST_F(WindowVerification, CompareWithFileShowsTheLineBreaksOfNotes)
{
    const QString path =
        SaveTheEditorsSettingsWith("notes.orv", [](TUserNotes& notes) { UserNotesText(notes, 1).assign("biuro\r\n8-16"); });

    w.files.toLoad = {path};
    Action("CompareWithFile").trigger();
    ASSERT_TRUE(Report().isVisible());
    ASSERT_EQ(Table().rowCount(), 1);
    EXPECT_EQ(Table().item(0, 0)->text(), QStringLiteral("Telephone numbers / User 1 notes"));
    // In the table the stored CR LF shows as one line break, so the notes appear as two lines.
    EXPECT_EQ(Table().item(0, 2)->text(), QStringLiteral("\"biuro\n8-16\""));
    // The copied text escapes CR and LF as \r\n, so each value stays on one tab-separated line.
    EXPECT_EQ(Report().TableText(),
              QStringLiteral("Setting\tEditor\tFile\nTelephone numbers / User 1 notes\t\"\"\t\"biuro\\r\\n8-16\"\n"));
}

TEST_F(WindowVerification, CompareWithAFileThatCannotBeReadSaysSo)
{
    w.files.toLoad = {QStringLiteral("/nonexistent/morvel/none.orv")};
    Action("CompareWithFile").trigger();
    ASSERT_EQ(w.boxes.shown.size(), 1u);
    EXPECT_TRUE(w.boxes.shown[0].detail.contains("The editor still shows the previous settings."));
    // When the file cannot be read, the message box says so and no report is shown.
    EXPECT_FALSE(Report().isVisible());
}

class WindowVerificationAfterProgramming : public WindowVerification {
protected:
    // A worn cell in user 2's number.
    WindowVerificationAfterProgramming() : WindowVerification({.corruptOffset = long(kUser2Slot + 5)}) {}
};

TEST_F(WindowVerificationAfterProgramming, ReportsTheByteTheModuleKeptWrongly)
{
    w.Get<QLineEdit>("Enruser2").setText("+48601234567");
    // Verify-after-programming is on by default, so a programming run is followed by a read-back
    // on its own.
    ASSERT_TRUE(Action("VerifyAfterProgramming").isChecked()); // as a new operator finds it
    w.window->BprogramujClick(); // its store pass fills the record at once
    const TSettingsRecord programmed = w.model.record;
    auto controls = ControlStates(*w.window);
    // These two buttons are greyed while the run goes and enabled again after it, so they are left
    // out of both snapshots. Bprogramuj's state afterwards is checked on its own.
    controls.erase(QStringLiteral("Bprogramuj")); // greyed while the run goes
    controls.erase(QStringLiteral("BBload"));
    ASSERT_TRUE(WaitForReport());
    ASSERT_EQ(Table().rowCount(), 1);
    EXPECT_EQ(Table().item(0, 0)->text(), QStringLiteral("Telephone numbers / User 2 number"));
    // The module's value comes from the simulator's corrupted cell, not from what was programmed.
    EXPECT_EQ(Table().item(0, 2)->text(), QStringLiteral("\"+48611234567\""));
    EXPECT_TRUE(ListHolds(kProgrammingDone));
    EXPECT_EQ(List().item(List().count() - 1)->text(), kOneDiffers);
    // The module's wrong byte reaches neither the record nor any control.
    EXPECT_EQ(w.model.record, programmed);
    auto after = ControlStates(*w.window);
    // Bprogramuj is enabled again once the run and its read-back are over; its value is empty
    // because only the enabled flag is recorded for buttons.
    EXPECT_EQ(after[QStringLiteral("Bprogramuj")], QStringLiteral("enabled "));
    after.erase(QStringLiteral("Bprogramuj"));
    after.erase(QStringLiteral("BBload"));
    EXPECT_EQ(after, controls);
}

class WindowVerificationOfASilentModule : public WindowVerification {
protected:
    // A module that never answers, with a 200 ms timeout, makes the read fail quickly.
    WindowVerificationOfASilentModule() : WindowVerification({.repliesBeforeSilence = 0}, 200ms) {}
};

TEST_F(WindowVerificationOfASilentModule, ATimedOutReadIsNeverVerified)
{
    Action("VerifyModule").trigger();
    ASSERT_TRUE(WaitForReport());
    EXPECT_TRUE(Verdict().startsWith(QStringLiteral("The module could not be read, so it is not verified: No answer from module")))
        << Verdict().toStdString();
    // The time-out line itself appears in the list, exactly as written here, spaces included.
    EXPECT_TRUE(ListHolds(QStringLiteral("No answer from module    ")));
    EXPECT_EQ(List().item(List().count() - 1)->text(),
              QStringLiteral("Could not verify (No answer from module). Check the port and the cable, then verify again."));
    // A failed read must never be reported as a passed verification.
    EXPECT_FALSE(ListHolds(kPassed));
}

// Junk ahead of the reply makes it longer than a module's and shifts the image: the table would
// list the line's damage as the module's settings.
class WindowVerificationOverANoisyLine : public WindowVerification {
protected:
    // Five junk bytes arrive ahead of each reply, so the read comes back longer than a module's
    // image.
    WindowVerificationOverANoisyLine() : WindowVerification({.garbageBytes = 5}) {}
};

TEST_F(WindowVerificationOverANoisyLine, AReplyOfAnotherLengthIsNeverAVerdict)
{
    HoldTheEditorsSettingsBut("");
    Action("VerifyModule").trigger();
    ASSERT_TRUE(WaitForReport());
    // 1703 expected bytes plus the 5 junk bytes gives the 1708 that the verdict reports.
    EXPECT_EQ(Verdict(), QStringLiteral("The module could not be read, so it is not verified: the module's reply was "
                                        "1708 bytes long instead of 1703, so the line added or lost bytes\n"
                                        "Check the port and the cable, then verify again."));
    // No table is shown, because comparing a shifted image would list the line's damage as
    // differences.
    EXPECT_FALSE(Table().isVisible());
    EXPECT_TRUE(List().item(List().count() - 1)->text().startsWith(QStringLiteral("Could not verify (the module's reply was 1708")));
    EXPECT_FALSE(ListHolds(kPassed));
}

TEST(WindowVerificationWithoutAPort, TheBoxSaysWhyAndTheListThatNothingWasVerified)
{
    WindowUnderTest w;
    // The port path does not exist, so opening the port fails before any run starts.
    w.Get<QComboBox>("CBcom").setEditText(OwnName(QStringLiteral("/nonexistent/morvel-verify-port")));
    w.window->findChild<QAction*>("VerifyModule")->trigger();
    ASSERT_EQ(w.boxes.shown.size(), 1u);
    EXPECT_TRUE(w.boxes.shown[0].text.startsWith("Unable to open com port")) << w.boxes.shown[0].text.toStdString();
    const auto& list = w.Get<QListWidget>("ListBox1");
    EXPECT_TRUE(list.item(list.count() - 1)->text().startsWith("Could not verify (Unable to open com port"));
    EXPECT_FALSE(w.window->findChild<VerificationDialog*>("VerificationReport")->isVisible());
    // A run that could not open its port leaves no run marked as in progress.
    EXPECT_FALSE(w.window->Link().runInProgress());
}

// The described menus keep exactly their items; "Tools" stands between them.
// The report of the very settings a verification compared prints its verdict; once a control
// changes, the report is of other settings and prints none.
TEST_F(WindowVerification, AReportOfTheVerifiedSettingsCarriesTheVerdict)
{
    QTemporaryDir folder;
    ScriptedReportDialog reports;
    // The scripted dialog answers every export with the same file, so each export overwrites it
    // and reportText reads the newest report.
    w.window->UseReportFileDialog(reports);
    const QString file = folder.filePath(QStringLiteral("report.html"));
    reports.choice = ReportChoice{file, {}};
    const auto reportText = [&] {
        w.window->ExportReportClick();
        QFile html(file);
        // A report that could not be written reads as empty, which fails the contains check below
        // rather than crashing.
        return html.open(QIODevice::ReadOnly) ? QString::fromUtf8(html.readAll()) : QString();
    };
    // Before any verification the report has no verification row.
    EXPECT_FALSE(reportText().contains(QStringLiteral("Verification")));

    HoldTheEditorsSettingsBut("");
    Action("VerifyModule").trigger();
    ASSERT_TRUE(WaitForReport());
    Report().close();
    // The verdict row appears only after a verification of exactly these settings.
    EXPECT_TRUE(reportText().contains(QStringLiteral("Verification</td><td>") + kPassed));

    w.Get<QLineEdit>("Enruser2").setText(QStringLiteral("+48601000002"));
    // Editing one control makes the report describe other settings than those verified, so the
    // verdict is dropped.
    EXPECT_FALSE(reportText().contains(kPassed));
}

TEST(WindowMenus, FileToolsAndHelp)
{
    WindowUnderTest w;
    const auto texts = [](const QList<QAction*>& actions) {
        QStringList list;
        // Separators are shown as "-" so the expected lists can show where the menu is divided.
        for (const QAction* action : actions)
            list << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return list;
    };
    EXPECT_EQ(texts(w.window->menuBar()->actions()), (QStringList{"File", "Tools", "Help"}));
    EXPECT_EQ(texts(w.Get<QMenu>("Plik1").actions()),
              (QStringList{"New", "Load ...", "Recent files", "Save", "Save as ...", "-", "Exit"}));
    EXPECT_EQ(texts(w.Get<QMenu>("Pomoc1").actions()), (QStringList{"About", "Troubleshooting Guide"}));
    EXPECT_EQ(texts(w.Get<QMenu>("Rozwiazywanieproblemw1").actions()), QStringList{"Contact with support"});
    EXPECT_EQ(texts(w.Get<QMenu>("ToolsMenu").actions()),
              (QStringList{"Verify module", "Compare with file ...", "Verify after programming", "Warn before programming",
                           "-", "Export report ...", "Batch programming ...", "-", "Save trace of the last run ...",
                           "Stop"}));
    const QAction* after = w.window->findChild<QAction*>("VerifyAfterProgramming");
    EXPECT_TRUE(after->isCheckable());
    EXPECT_TRUE(after->isChecked()); // a new operator's programming is verified, as on the command line
}

} // namespace
} // namespace morvel::window_test
