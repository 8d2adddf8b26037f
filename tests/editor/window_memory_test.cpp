// What the window remembers from one start to the next, each test in settings of its own: the
// port that last worked, the folder of the last file, the window's size, the recent files and
// "Verify after programming". A first start shows none of it and looks as it always has.
#include "window_fixture.h"

#include "editor/window_memory.h"
#include "model/settings_file.h"
#include "model/start_up_settings.h"
#include "pty_module.h"
#include "test_support.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace morvel::window_test {
namespace {

using namespace std::chrono_literals;

QStringList RecentMenu(const WindowUnderTest& w)
{
    QStringList entries;
    for (const QAction* action : w.Get<QMenu>("RecentFiles").actions())
        entries << action->text() + " " + action->data().toString();
    return entries;
}

TEST(WindowMemory, AFirstStartRemembersNothing)
{
    WindowUnderTest w({"ttyS0", "ttyUSB0"});
    EXPECT_EQ(w.window->windowTitle(), QString("Morvel Loader v 1.1 ENG"));
    EXPECT_EQ(w.Get<QComboBox>("CBcom").currentText(), QString("ttyS0"));
    EXPECT_EQ(w.window->size(), QSize(751, 686));
    EXPECT_TRUE(w.Get<QAction>("VerifyAfterProgramming").isChecked());
    EXPECT_TRUE(w.Get<QMenu>("RecentFiles").actions().isEmpty());
    EXPECT_FALSE(w.Get<QMenu>("RecentFiles").menuAction()->isEnabled());
    EXPECT_EQ(w.files.startFolder, QString());
    EXPECT_TRUE(w.memory.settings.allKeys().isEmpty()) << "a start alone writes nothing";
}

// The port that last read the module is chosen at the next start while it is there; once it is
// gone, the first port is, as at a first start.
TEST(WindowMemory, ThePortThatLastWorkedIsChosenWhileItIsThere)
{
    sim::PtyModule module({});
    module.Start();
    const QString modulePort = QString::fromStdString(module.PortPath());
    WindowUnderTest w({"ttyS0", modulePort});
    ASSERT_EQ(w.Get<QComboBox>("CBcom").currentText(), QString("ttyS0"));

    w.Get<QComboBox>("CBcom").setCurrentIndex(1);
    w.window->BBloadClick();
    ASSERT_TRUE(ProcessEventsUntil(
        [&] { return !w.Get<QListWidget>("ListBox1").findItems(kReadDone, Qt::MatchExactly).isEmpty(); }, 10s));
    w.Get<QComboBox>("CBcom").setCurrentIndex(0); // chosen, but never used

    w.Restart();
    EXPECT_EQ(w.Get<QComboBox>("CBcom").currentText(), modulePort);

    w.ports = DescribeNames({"ttyS0"}); // unlisted now, but the device is still there
    w.Restart();
    EXPECT_EQ(w.Get<QComboBox>("CBcom").currentText(), modulePort);

    // A remembered port that is neither listed nor there leaves the first port chosen.
    WindowMemory(w.memory.settings).SetLastPort(OwnName("/nonexistent/morvel-port"));
    w.Restart();
    EXPECT_EQ(w.Get<QComboBox>("CBcom").currentText(), QString("ttyS0"));
    module.Stop();
}

// A run that failed leaves the remembered port as it was.
TEST(WindowMemory, APortThatFailedIsNotRemembered)
{
    WindowUnderTest w({"ttyS0", "ttyS1"});
    w.Get<QComboBox>("CBcom").setEditText(OwnName("/nonexistent/morvel-port"));
    w.window->BBloadClick();
    ASSERT_EQ(w.boxes.shown.size(), 1u);
    w.Restart();
    EXPECT_EQ(w.Get<QComboBox>("CBcom").currentText(), QString("ttyS0"));
}

TEST(WindowMemory, FolderSizeVerifyOptionAndRecentFilesOutliveTheWindow)
{
    QTemporaryDir customers;
    ASSERT_TRUE(QDir(customers.path()).mkpath("2026"));
    const QString kowalski = WriteStartUpSettings(customers.filePath("2026/kowalski.orv"));
    const QString nowak = customers.filePath("nowak.orv");
    WindowUnderTest w;
    w.window->show();
    w.files.toLoad = {kowalski};
    w.window->Button2Click();
    w.files.toSave = {nowak};
    w.window->Button1Click();
    w.Get<QAction>("VerifyAfterProgramming").trigger();
    w.window->resize(980, 840);
    w.window->close();

    w.Restart();
    w.window->show();
    EXPECT_EQ(w.files.startFolder, customers.path());
    EXPECT_EQ(w.window->size(), QSize(980, 840));
    EXPECT_FALSE(w.Get<QAction>("VerifyAfterProgramming").isChecked());
    EXPECT_EQ(RecentMenu(w), QStringList({"&1 nowak.orv " + nowak, "&2 kowalski.orv " + kowalski}));

    // A recent file opens as "Load ..." opens it.
    w.Get<QMenu>("RecentFiles").actions().at(1)->trigger();
    EXPECT_EQ(w.window->windowTitle(), QString("Morvel Loader v 1.1 ENG - kowalski.orv"));
    EXPECT_EQ(RecentMenu(w), QStringList({"&1 kowalski.orv " + kowalski, "&2 nowak.orv " + nowak}));
    EXPECT_EQ(w.files.startFolder, customers.filePath("2026"));
}

// The list keeps the newest eight, each once.
TEST(WindowMemory, RecentFilesKeepTheNewestEightOnce)
{
    IsolatedSettings isolated;
    WindowMemory memory(isolated.settings);
    for (int i = 1; i <= 10; ++i)
        memory.AddRecentFile(QStringLiteral("/customers/%1.orv").arg(i));
    memory.AddRecentFile(QStringLiteral("/customers/5.orv"));
    EXPECT_EQ(memory.RecentFiles(), QStringList({"/customers/5.orv", "/customers/10.orv", "/customers/9.orv",
                                                 "/customers/8.orv", "/customers/7.orv", "/customers/6.orv",
                                                 "/customers/4.orv", "/customers/3.orv"}));
}

} // namespace
} // namespace morvel::window_test
