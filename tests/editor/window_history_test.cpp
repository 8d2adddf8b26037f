// The window's runs on record in the job history, against the simulated module, and the
// "History ..." window over a history of the test's own.
#include "window_fixture.h"

#include "editor/history_recording.h"
#include "editor/history_window.h"
#include "editor/verification_dialog.h"
#include "history/history_store.h"
#include "model/defaults.h"
#include "model/record_fields.h"
#include "pty_module.h"
#include "test_support.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace morvel::window_test {
namespace {

using namespace std::chrono_literals;
using history::JobKind;
using history::JobOutcome;

// Members are built in declaration order, so the temporary folder exists before the history's path
// is taken from it, and the window and module exist before the constructor body wires them
// together.
class WindowHistory : public ::testing::Test {
protected:
    // Subclasses pass module options to make the simulated module corrupt or fall silent, and a
    // shorter timeout, which goes to the window's services, so a silent module fails a run
    // quickly.
    explicit WindowHistory(sim::ModuleOptions options = {}, std::chrono::milliseconds timeout = 3s)
        : w({}, timeout), module(options), history(folder.filePath(QStringLiteral("history.sqlite")))
    {
        // Recording is switched on first because the setting outlives one test, as
        // RecordsNothingWhileRecordingIsOff shows by switching it back on at its end.
        history.SetRecordingOn(true);
        // The window records through this access, yet IsNotOpenedBeforeItIsNeeded expects the
        // history file not to exist until a job is recorded.
        w.window->UseHistory(history);
        module.Start();
        // Every run in these tests goes to the simulated module through the path typed into the
        // port box.
        w.Get<QComboBox>("CBcom").setEditText(QString::fromStdString(module.PortPath()));
        // The name, number and PIN typed here are what ProgrammingVerifyingAndReadingAreOnRecord
        // later finds in the recorded job.
        w.Get<QLineEdit>("Eosoba1").setText(QStringLiteral("Jan Kowalski"));
        w.Get<QLineEdit>("Enruser1").setText(QStringLiteral("+48600111222"));
        w.Get<QLineEdit>("EPin").setText(QStringLiteral("7395"));
    }
    // The module is stopped in the destructor body, which runs before any member is destroyed.
    ~WindowHistory() override { module.Stop(); }

    QAction& Action(const char* name) const { return *w.window->findChild<QAction*>(QString::fromLatin1(name)); }
    // The match is exact and on the whole line, so a line with extra text does not count.
    bool ListHolds(const QString& line) const
    {
        return !w.Get<QListWidget>("ListBox1").findItems(line, Qt::MatchExactly).isEmpty();
    }
    QString Path() const { return folder.filePath(QStringLiteral("history.sqlite")); }

    // The jobs on record, newest first, read through a connection of the test's own.
    std::vector<history::Job> Jobs()
    {
        // Opening with ExistingOnly keeps the reading from creating the file; before the first
        // recorded job the open fails and an empty list comes back, so the waits below keep
        // polling.
        history::HistoryError error;
        auto store = history::HistoryStore::Open(Path(), history::HistoryStore::Opening::ExistingOnly, error,
                                                 [](qint64) { return true; });
        std::vector<history::Job> jobs;
        if (!store)
            return jobs;
        // An empty search lists every job, newest first; Load then fills each one in full, which
        // the tests need for sent, readBack and differences.
        EXPECT_EQ(store->Search({}, jobs), std::nullopt);
        for (history::Job& job : jobs)
            EXPECT_EQ(store->Load(job.id, job), std::nullopt);
        return jobs;
    }
    // Both the count and the newest outcome must match because a job is begun as Started and ended
    // later; waiting on the count alone could read it half-way, as in the stopped run, where one
    // job goes from Started to Failed.
    bool WaitForJobs(std::size_t count, JobOutcome last)
    {
        return ProcessEventsUntil([&] {
            const auto jobs = Jobs();
            // Reading front() is only reached when the size equals count, which is at least 1 in
            // every call here.
            return jobs.size() == count && jobs.front().outcome == last;
        }, 10s);
    }

    QTemporaryDir folder;
    WindowUnderTest w;
    sim::PtyModule module;
    HistoryAccess history;
};

TEST_F(WindowHistory, IsNotOpenedBeforeItIsNeeded)
{
    EXPECT_FALSE(QFileInfo::exists(Path()));
    EXPECT_TRUE(Action("RecordJobs").isChecked());
}

TEST_F(WindowHistory, ProgrammingVerifyingAndReadingAreOnRecord)
{
    w.window->BprogramujClick();
    ASSERT_TRUE(ProcessEventsUntil([&] { return ListHolds(kProgrammingDone); }, 10s));
    ASSERT_TRUE(WaitForJobs(1, JobOutcome::Succeeded));
    history::Job programmed = Jobs().front();
    EXPECT_EQ(programmed.kind, JobKind::Program);
    // The window records itself under this tool name; the jobs HistoryWindowTest writes directly
    // use another.
    EXPECT_EQ(programmed.tool, QStringLiteral("morvel-loader"));
    EXPECT_EQ(programmed.port, QString::fromStdString(module.PortPath()));
    EXPECT_EQ(programmed.firstName, QStringLiteral("Jan Kowalski"));
    ASSERT_TRUE(programmed.sent);
    // std::as_const selects the read-only overload of the field accessor, so the field is only
    // read.
    EXPECT_EQ(SimPin(std::as_const(programmed.sent->record)), "7395");
    EXPECT_EQ(UserName(std::as_const(programmed.sent->notes), 1), "Jan Kowalski");

    // Verifying adds a second job on top, and reading adds a third, each found at the front of the
    // list.
    Action("VerifyModule").trigger();
    ASSERT_TRUE(WaitForJobs(2, JobOutcome::Succeeded));
    EXPECT_EQ(Jobs().front().kind, JobKind::Verify);
    const history::Job verified = Jobs().front();
    EXPECT_TRUE(verified.differences.empty());
    ASSERT_TRUE(verified.readBack);
    EXPECT_EQ(SimPin(std::as_const(verified.readBack->record)), "7395");

    w.window->BBloadClick();
    ASSERT_TRUE(ProcessEventsUntil([&] { return ListHolds(kReadDone); }, 10s));
    ASSERT_TRUE(WaitForJobs(3, JobOutcome::Succeeded));
    const history::Job read = Jobs().front();
    EXPECT_EQ(read.kind, JobKind::Read);
    ASSERT_TRUE(read.readBack);
    EXPECT_EQ(UserNumber(std::as_const(read.readBack->record), 1), "+48600111222");
}

class WindowHistoryWornModule : public WindowHistory {
protected:
    // The module corrupts what it stores at a fixed offset; the test expects this to surface as
    // exactly one difference.
    WindowHistoryWornModule() : WindowHistory(sim::ModuleOptions{.corruptOffset = 140}) {}
};

TEST_F(WindowHistoryWornModule, AVerificationAfterProgrammingEndsTheJobWithTheDifferences)
{
    // A number is typed into user 2 so the sent record has a value there for the read-back to
    // differ from.
    w.Get<QLineEdit>("Enruser2").setText(QStringLiteral("+48601234568"));
    // With this option the verification belongs to the programming job: the count stays at 1 and
    // that one job ends as Differs.
    Action("VerifyAfterProgramming").setChecked(true);
    w.window->BprogramujClick();
    ASSERT_TRUE(WaitForJobs(1, JobOutcome::Differs));
    const history::Job job = Jobs().front();
    EXPECT_EQ(job.kind, JobKind::Program);
    ASSERT_EQ(job.differences.size(), 1u);
    EXPECT_EQ(job.differences[0].name, "UserNumber[2]");
    ASSERT_TRUE(job.readBack);
    EXPECT_NE(job.readBack->record, job.sent->record);
}

class WindowHistorySilentModule : public WindowHistory {
protected:
    // With no replies at all and a 300 ms timeout, the run times out almost at once.
    WindowHistorySilentModule() : WindowHistory(sim::ModuleOptions{.repliesBeforeSilence = 0}, 300ms) {}
};

TEST_F(WindowHistorySilentModule, ARunThatTimesOutIsOnRecordSo)
{
    w.window->BprogramujClick();
    ASSERT_TRUE(WaitForJobs(1, JobOutcome::TimedOut));
    // The recorded message lacks the trailing spaces that kNoAnswer has in the information list.
    EXPECT_EQ(Jobs().front().message, QStringLiteral("No answer from module"));
}

// A history that cannot be written: the window asks, and programs only when told to.
TEST_F(WindowHistory, AsksBeforeProgrammingWithoutAHistory)
{
    {
        // A file that is not a history sits at the history's path, so the window cannot record
        // there.
        QFile foreign(Path());
        ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
        foreign.write("not a history");
    }
    // The first answer is No: exactly one question is shown, and the short wait gives any run time
    // to reach the module before its programming count is checked.
    w.boxes.answers = {false};
    w.window->BprogramujClick();
    ASSERT_EQ(w.boxes.shown.size(), 1u);
    EXPECT_TRUE(w.boxes.shown[0].text.contains(QStringLiteral("Program anyway?")));
    EXPECT_TRUE(w.boxes.shown[0].detail.contains(Path()));
    QTest::qWait(200);
    EXPECT_EQ(module.Counters().programmingStarts, 0);

    // Answered Yes, the window programs without recording, and the file's unchanged content shows
    // it was left as it was.
    w.boxes.answers = {true};
    w.window->BprogramujClick();
    ASSERT_TRUE(ProcessEventsUntil([&] { return ListHolds(kProgrammingDone); }, 10s));
    EXPECT_EQ(module.Counters().programmingStarts, 1);
    QFile file(Path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("not a history"));
}

TEST_F(WindowHistory, RecordsNothingWhileRecordingIsOff)
{
    Action("RecordJobs").setChecked(false);
    // A second access over the same path reads the setting back as off.
    EXPECT_FALSE(HistoryAccess(Path()).RecordingOn()); // kept between runs
    w.window->BprogramujClick();
    ASSERT_TRUE(ProcessEventsUntil([&] { return ListHolds(kProgrammingDone); }, 10s));
    EXPECT_FALSE(QFileInfo::exists(Path()));
    // Switched back so a later test starts with recording on.
    history.SetRecordingOn(true);
}

// A module that answers "*2*1" and frames 1 and 2, then falls silent.
class WindowHistorySilentAfterTwoFrames : public WindowHistory {
protected:
    WindowHistorySilentAfterTwoFrames() : WindowHistory(sim::ModuleOptions{.repliesBeforeSilence = 3}) {}
};

// A run the operator stops is over: its job ends as failed, with the stop's line, not left started.
TEST_F(WindowHistorySilentAfterTwoFrames, AStoppedProgrammingRunEndsItsJobWithTheStopsLine)
{
    w.window->BprogramujClick();
    // Stopping after the second frame catches the run half-way, while its job is still Started.
    ASSERT_TRUE(ProcessEventsUntil([&] { return w.window->Link().frameCount() == 2; }, 10s));
    ASSERT_TRUE(WaitForJobs(1, JobOutcome::Started));
    Action("Stop").trigger();
    ASSERT_TRUE(WaitForJobs(1, JobOutcome::Failed));
    EXPECT_EQ(Jobs().front().message,
              QStringLiteral("Programming stopped by the operator: the module holds a mix of old and new settings. "
                             "Program it again."));
}

// The history window over three jobs of other customers.
class HistoryWindowTest : public WindowHistory {
protected:
    // SetUp runs after the fixture's constructor, so the window and history exist; CreateIfMissing
    // makes the file, and the three jobs go in oldest first, leaving Olga Lis newest.
    void SetUp() override
    {
        history::HistoryError error;
        auto store = history::HistoryStore::Open(Path(), history::HistoryStore::Opening::CreateIfMissing, error);
        ASSERT_TRUE(store);
        const auto add = [&](const char* name, const char* number, const char* notes, const char* pin) {
            history::Settings settings;
            ApplyDefaults(settings.record);
            UserName(settings.notes, 1).assign(name);
            UserNumber(settings.record, 1).assign(number);
            UserNotesText(settings.notes, 1).assign(notes);
            SimPin(settings.record).assign(pin);
            history::JobStart start;
            start.kind = JobKind::Program;
            start.tool = QStringLiteral("morvel");
            start.fileName = QStringLiteral("/work/customer.orv");
            start.sent = settings;
            const auto id = store->Begin(start, error);
            ASSERT_TRUE(id);
            // Each job is ended at once as Succeeded, with its other end fields empty.
            ASSERT_EQ(store->End(*id, {JobOutcome::Succeeded, {}, std::nullopt, {}}), std::nullopt);
        };
        add("Ewa Nowak", "+48700800900", "red Toyota", "1111");
        add("Adam Mazur", "+48501502503", "garage", "2222");
        add("Olga Lis", "+48666777888", "blue Skoda", "4826");
        // Clicking History opens the history window, which the remaining helpers reach through
        // History().
        w.window->HistoryClick();
        ASSERT_NE(w.window->History(), nullptr);
    }
    HistoryWindow& Window() const { return *w.window->History(); }
    QTableView& Table() const { return *Window().findChild<QTableView*>(QStringLiteral("HistoryTable")); }
    QString Detail() const { return Window().findChild<QPlainTextEdit*>(QStringLiteral("HistoryDetail"))->toPlainText(); }
    // Waiting for the row count to leave 3 suits only searches that match fewer than all three
    // jobs; an empty search returns at once, and the extra 300 ms lets a late refresh settle.
    void Search(const QString& text)
    {
        Window().findChild<QLineEdit*>(QStringLiteral("HistorySearch"))->setText(text);
        // The list follows a moment after the last key.
        ASSERT_TRUE(ProcessEventsUntil([&] { return Window().Model().rowCount() != 3 || text.isEmpty(); }, 2s));
        QTest::qWait(300);
    }
    void Press(const char* button) { Window().findChild<QPushButton*>(QString::fromLatin1(button))->click(); }
};

// Column 3 shows the first name, and row 0 is the newest job; "skod" is expected to find "blue
// Skoda" despite the case, "+48 501" to find +48501502503 despite the space, and the PIN 4826 to
// find nothing.
TEST_F(HistoryWindowTest, FiltersAsTheOperatorTypesAndMasksTheCodes)
{
    EXPECT_EQ(Window().Model().rowCount(), 3);
    EXPECT_EQ(Window().Model().data(Window().Model().index(0, 3), Qt::DisplayRole).toString(), QStringLiteral("Olga Lis"));
    Search(QStringLiteral("skod"));
    ASSERT_EQ(Window().Model().rowCount(), 1);
    Table().selectRow(0);
    EXPECT_TRUE(Detail().contains(QStringLiteral("Olga Lis")));
    EXPECT_TRUE(Detail().contains(QStringLiteral("SimPin = ****")));
    EXPECT_FALSE(Detail().contains(QStringLiteral("4826")));
    // Checking Show codes is expected to show the PIN in the open detail without another search or
    // selection.
    Window().findChild<QCheckBox*>(QStringLiteral("HistoryShowCodes"))->setChecked(true);
    EXPECT_TRUE(Detail().contains(QStringLiteral("SimPin = \"4826\"")));
    Search(QStringLiteral("+48 501"));
    ASSERT_EQ(Window().Model().rowCount(), 1);
    EXPECT_EQ(Window().Model().JobAt(0)->firstName, QStringLiteral("Adam Mazur"));
    Search(QStringLiteral("4826"));
    EXPECT_EQ(Window().Model().rowCount(), 0);
}

TEST_F(HistoryWindowTest, ListsTheNewestJobsFirstAndOlderOnesAsTheListScrolls)
{
    {
        history::HistoryError error;
        auto store = history::HistoryStore::Open(Path(), history::HistoryStore::Opening::ExistingOnly, error);
        ASSERT_TRUE(store);
        // Turning off synchronous writes on the test's own connection speeds up the many inserts
        // below.
        QSqlQuery(store->Database()).exec(QStringLiteral("PRAGMA synchronous = OFF"));
        for (int i = 0; i < JobTableModel::kPageSize + 50; ++i) {
            history::JobStart start;
            start.kind = JobKind::Read;
            start.tool = QStringLiteral("morvel");
            start.port = QStringLiteral("/dev/ttyUSB%1").arg(i);
            const auto id = store->Begin(start, error);
            ASSERT_TRUE(id);
            ASSERT_EQ(store->End(*id, {JobOutcome::Succeeded, {}, std::nullopt, {}}), std::nullopt);
        }
    }
    // Refresh reloads the list with the jobs just added behind the window's back.
    Window().Refresh();
    // Model() hands out a const model, and fetchMore needs a mutable one.
    JobTableModel& model = const_cast<JobTableModel&>(Window().Model());
    // Worked through with kPageSize 200, as the numbers below imply: 250 reads plus 3 earlier jobs
    // make 253; the first page holds 200, newest ttyUSB249; after fetchMore, row 249 is ttyUSB0
    // and rows 250 to 252 are the three SetUp jobs, Ewa Nowak last.
    ASSERT_EQ(model.rowCount(), JobTableModel::kPageSize);
    EXPECT_EQ(model.JobAt(0)->port, QStringLiteral("/dev/ttyUSB249"));
    ASSERT_TRUE(model.canFetchMore({}));
    model.fetchMore({});
    ASSERT_EQ(model.rowCount(), JobTableModel::kPageSize + 53);
    EXPECT_FALSE(model.canFetchMore({}));
    EXPECT_EQ(model.JobAt(249)->port, QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(model.JobAt(252)->firstName, QStringLiteral("Ewa Nowak")); // the oldest
}

// Opening a job replaces the edited settings: the unsaved edits are asked about first, and the
// settings are then the job's, saved nowhere yet, with no file proposed.
TEST_F(HistoryWindowTest, OpensAJobInTheEditorAsAReadDoes)
{
    Search(QStringLiteral("nowak"));
    Table().selectRow(0);
    // The first eight characters of the job's id are expected in the window title.
    const QString job = Window().ShownJob()->id.left(8);
    // The constructor's typing left unsaved edits, so opening a job asks; Cancel leaves the editor
    // as it was.
    w.questions.unsaved = {UnsavedChoice::Cancel};
    Press("HistoryOpen");
    ASSERT_EQ(w.questions.asked, QStringList{QStringLiteral("save changes to the new settings")});
    EXPECT_EQ(w.Get<QLineEdit>("Eosoba1").text(), QStringLiteral("Jan Kowalski")) << "cancelled";
    EXPECT_TRUE(w.window->Document().modified());

    Press("HistoryOpen"); // Discard
    EXPECT_EQ(w.Get<QLineEdit>("Eosoba1").text(), QStringLiteral("Ewa Nowak"));
    EXPECT_EQ(w.Get<QLineEdit>("Enruser1").text(), QStringLiteral("+48700800900"));
    EXPECT_EQ(w.Get<QPlainTextEdit>("Muser1").toPlainText(), QStringLiteral("red Toyota"));
    EXPECT_EQ(UserNumber(std::as_const(w.model.record), 1), "+48700800900");
    EXPECT_EQ(w.window->Document().source(), DocumentState::Source::Job);
    EXPECT_FALSE(w.window->Document().modified());
    EXPECT_TRUE(w.window->windowTitle().startsWith(QStringLiteral("Morvel Loader v 1.1 ENG - job ") + job))
        << w.window->windowTitle().toStdString();
    w.Get<QLineEdit>("EPin").setText(QStringLiteral("1234"));
    // Editing a field marks the title with a trailing " *".
    EXPECT_TRUE(w.window->windowTitle().endsWith(QStringLiteral(" *")));
    w.window->Button1Click();
    // The save dialog is expected to propose an empty name, since the settings came from a job,
    // not from a file.
    EXPECT_EQ(w.files.proposals, std::vector<QString>{QString()}) << "the job's file is not this window's";
}

TEST_F(HistoryWindowTest, ComparesAJobWithTheEditorWithTheCodesMasked)
{
    Search(QStringLiteral("mazur"));
    Table().selectRow(0);
    Press("HistoryCompare");
    auto* report = Window().findChild<VerificationDialog*>(QStringLiteral("JobComparison"));
    ASSERT_NE(report, nullptr);
    const QString table = report->TableText();
    EXPECT_TRUE(table.contains(QStringLiteral("\"Adam Mazur\""))) << table.toStdString();
    EXPECT_TRUE(table.contains(QStringLiteral("****")));
    EXPECT_FALSE(table.contains(QStringLiteral("2222")));
    // Both the job's PIN 2222 and the editor's PIN 7395 are masked in the comparison.
    EXPECT_FALSE(table.contains(QStringLiteral("7395")));
}

TEST_F(HistoryWindowTest, VerifiesTheModuleAgainstAJob)
{
    Search(QStringLiteral("lis"));
    Table().selectRow(0);
    Press("HistoryVerify");
    // Three SetUp jobs plus this verification make four; the module is expected to differ from the
    // job's settings.
    ASSERT_TRUE(WaitForJobs(4, JobOutcome::Differs));
    // The list shows the new job of that customer as soon as it is recorded.
    EXPECT_TRUE(ProcessEventsUntil([&] { return Window().Model().rowCount() == 2; }, 2s));
    const history::Job verify = Jobs().front();
    EXPECT_EQ(verify.kind, JobKind::Verify);
    EXPECT_EQ(verify.firstName, QStringLiteral("Olga Lis"));
    // The job's settings are what the verification compared against, not the editor's.
    EXPECT_EQ(SimPin(std::as_const(verify.sent->record)), "4826");
    // The editor's own settings were not touched.
    EXPECT_EQ(w.Get<QLineEdit>("Eosoba1").text(), QStringLiteral("Jan Kowalski"));
}

// Deleting asks first, answered Yes here; the job leaves the list but stays in the store with its
// deleted mark, read back through a connection of the test's own.
TEST_F(HistoryWindowTest, DeletingAJobMarksItAndTakesItOffTheList)
{
    Search(QStringLiteral("nowak"));
    Table().selectRow(0);
    const QString id = Window().ShownJob()->id;
    w.boxes.answers = {true};
    Press("HistoryDelete");
    EXPECT_EQ(Window().Model().rowCount(), 0);
    history::HistoryError error;
    auto store = history::HistoryStore::Open(Path(), history::HistoryStore::Opening::ExistingOnly, error);
    history::Job job;
    ASSERT_EQ(store->Load(id, job), std::nullopt);
    EXPECT_TRUE(job.deleted);
}

} // namespace
} // namespace morvel::window_test
