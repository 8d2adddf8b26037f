// The window's side of the shop server: the sync in the background after each job and a moment
// after start-up, the status bar's line, and "Tools / Shop server ...".
#include "shop_fixture.h"
#include "window_fixture.h"

#include "editor/history_recording.h"
#include "pty_module.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace morvel::window_test {
namespace {

using namespace std::chrono_literals;

// Fixture for the window's shop-server behaviour: the base fixture provides the throwaway server,
// a simulated module on a pseudo-terminal lets the program button run a real job, and `access` is
// the history the window records into and syncs from.
class ShopWindow : public history::ShopTest {
protected:
    void SetUp() override
    {
        // The base setup can skip the test or fail fatally, and then there is no server to
        // prepare, so the rest must not run.
        history::ShopTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The server's tables, as "morvel history sync --init" makes them.
        auto office = Workstation("office");
        history::SyncOptions setUp;
        setUp.setUp = true;
        // The server tables must exist before any window syncs; otherwise the first sync has
        // nowhere to write its jobs.
        Sync(*office, setUp);
        module.Start();
        // With recording off a programming run would leave no job in the history, and `Programmed`
        // would wait out its ten seconds.
        access.SetRecordingOn(true);
    }
    void TearDown() override { module.Stop(); }

    // The window, with `server` as its shop server.
    void OpenWindow(const QString& server)
    {
        // The server is set before `UseHistory` so the window sees it when it takes the history;
        // an empty string means no shop server, and then the window shows no status line at all.
        access.SetShopServer(server);
        w.window->UseHistory(access);
        // The combo box gets the simulated module's port, and the owner's name and phone go into
        // the job; the first test expects "Jan Kowalski" as `first_name` on the server.
        w.Get<QComboBox>("CBcom").setEditText(QString::fromStdString(module.PortPath()));
        w.Get<QLineEdit>("Eosoba1").setText(QStringLiteral("Jan Kowalski"));
        w.Get<QLineEdit>("Enruser1").setText(QStringLiteral("+48600111222"));
    }
    QString StatusLine() const
    {
        // The label is looked up on each call because it exists only while a shop server is set;
        // without it the result is an empty string.
        const auto* line = w.window->findChild<QLabel*>(QStringLiteral("ShopStatus"));
        return line ? line->text() : QString();
    }
    bool Programmed(int jobs)
    {
        // Starts a programming run, then polls the history file on its own connection, opened only
        // if it already exists, until an unfiltered search succeeds and finds exactly `jobs` jobs
        // with the first one succeeded. For example, `Programmed(2)` after one earlier job waits
        // for the second job to be recorded.
        w.window->BprogramujClick();
        return ProcessEventsUntil([&] {
            history::HistoryError error;
            auto own = history::HistoryStore::Open(access.Path(), history::HistoryStore::Opening::ExistingOnly, error,
                                                   [](qint64) { return true; });
            std::vector<history::Job> found;
            return own && !own->Search({}, found) && int(found.size()) == jobs
                   && found.front().outcome == history::JobOutcome::Succeeded;
        }, 10s);
    }

    WindowUnderTest w;
    sim::PtyModule module{sim::ModuleOptions{}};
    // The history file lives in the test's own folder, so each test starts with no jobs.
    HistoryAccess access{Path("window.sqlite")};
};

TEST_F(ShopWindow, EachJobGoesToTheServerInTheBackgroundAndTheStatusBarSaysSo)
{
    // A job counts as synced only after it shows in the server's table, and the status line
    // reports it with the number still waiting, zero here.
    OpenWindow(Server());
    ASSERT_TRUE(Programmed(1));
    ASSERT_TRUE(ProcessEventsUntil([&] { return ServerValue(QStringLiteral("SELECT count(*) FROM morvel.jobs")) == "1"; }, 10s));
    ASSERT_TRUE(ProcessEventsUntil([&] { return StatusLine().startsWith(QStringLiteral("shop server: synced at ")); }, 10s))
        << StatusLine().toStdString();
    EXPECT_TRUE(StatusLine().endsWith(QStringLiteral(", 0 jobs wait"))) << StatusLine().toStdString();
    EXPECT_EQ(ServerValue(QStringLiteral("SELECT first_name FROM morvel.jobs")), QStringLiteral("Jan Kowalski"));
}

TEST_F(ShopWindow, AnUnreachableServerLeavesTheJobsWaitingAndSaysHowMany)
{
    // The host is a path in the test folder with no server behind it; `connect_timeout=2` keeps
    // each failed attempt well inside the ten-second waits.
    OpenWindow(QStringLiteral("host=%1 dbname=morvel user=morvel connect_timeout=2").arg(Path("no-server")));
    ASSERT_TRUE(Programmed(1));
    ASSERT_TRUE(ProcessEventsUntil([&] { return StatusLine() == QStringLiteral("shop server unreachable, 1 jobs wait"); }, 10s))
        << StatusLine().toStdString();
    // The first job is still unsent, so the second run raises the waiting count from 1 to 2 rather
    // than resetting it.
    ASSERT_TRUE(Programmed(2));
    ASSERT_TRUE(ProcessEventsUntil([&] { return StatusLine() == QStringLiteral("shop server unreachable, 2 jobs wait"); }, 10s))
        << StatusLine().toStdString();
    const auto* line = w.window->findChild<QLabel*>(QStringLiteral("ShopStatus"));
    EXPECT_TRUE(line->toolTip().startsWith(QStringLiteral("cannot reach the shop server"))) << line->toolTip().toStdString();
}

TEST_F(ShopWindow, JobsRecordedBeforeStartUpGoAMomentAfterIt)
{
    // Two jobs of an earlier session that never reached the server.
    {
        // The block closes this connection before the window opens the same file, as an earlier
        // session would have.
        auto earlier = Open(access.Path());
        RecordJob(*earlier, "Ewa Nowak", "laptop");
        RecordJob(*earlier, "Jan Kowalski", "laptop");
    }
    OpenWindow(Server());
    // Right after opening, the line already says syncing; the two older jobs go a moment later
    // without any new job.
    EXPECT_EQ(StatusLine(), QStringLiteral("shop server: syncing ..."));
    ASSERT_TRUE(ProcessEventsUntil([&] { return ServerValue(QStringLiteral("SELECT count(*) FROM morvel.jobs")) == "2"; }, 10s));
}

TEST_F(ShopWindow, TheShopServerDialogKeepsTheSettingButNeverAPassword)
{
    // With no server set there is no status label until the dialog sets one.
    OpenWindow({});
    EXPECT_EQ(w.window->findChild<QLabel*>(QStringLiteral("ShopStatus")), nullptr); // no server: no line
    const auto dialog = [&]() { return w.window->findChild<QDialog*>(QStringLiteral("ShopServerDialog")); };
    // Opens "Shop server ..." from its menu action, types `text` and presses OK; a missing dialog
    // fails the check and ends the helper early.
    const auto answer = [&](const QString& text) {
        w.window->findChild<QAction*>(QStringLiteral("ShopServerItem"))->trigger();
        QDialog* shown = dialog();
        EXPECT_NE(shown, nullptr);
        if (!shown)
            return;
        shown->findChild<QLineEdit*>(QStringLiteral("ShopServerEdit"))->setText(text);
        shown->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    };
    // A connection string with a password is refused: a message points to `~/.pgpass`, the stored
    // setting stays empty, and the dialog stays open, so it is rejected and the test waits until
    // it is gone.
    answer(Server() + QStringLiteral(" password=secret"));
    ASSERT_EQ(w.boxes.shown.size(), 1u);
    EXPECT_TRUE(w.boxes.shown[0].text.contains(QStringLiteral("~/.pgpass")));
    EXPECT_TRUE(access.ShopServer().isEmpty());
    dialog()->reject();
    ASSERT_TRUE(ProcessEventsUntil([&] { return dialog() == nullptr; }));

    // Without a password the setting is stored, and a sync starts at once.
    answer(Server());
    EXPECT_EQ(access.ShopServer(), Server());
    // Taken at once: the line tells of the first sync.
    ASSERT_TRUE(ProcessEventsUntil([&] { return StatusLine().startsWith(QStringLiteral("shop server: synced at ")); }, 10s))
        << StatusLine().toStdString();
}

} // namespace
} // namespace morvel::window_test
