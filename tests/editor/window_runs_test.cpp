// A run that waits for a silent module says so in the status bar and can be stopped; a
// programming run keeps the settings it sends out of reach until it ends.
#include "window_fixture.h"

#include "pty_module.h"
#include "test_support.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace morvel::window_test {
namespace {

using namespace std::chrono_literals;

const QString kStopped = QStringLiteral("Stopped by the operator.");

// The module answers `replies` times, then falls silent.
class WindowRuns : public ::testing::Test {
protected:
    explicit WindowRuns(long replies, std::chrono::milliseconds timeout = 6s)
        : w({}, timeout), module(sim::ModuleOptions{.repliesBeforeSilence = replies})
    {
        module.Start();
        w.Get<QComboBox>("CBcom").setEditText(QString::fromStdString(module.PortPath()));
        w.Get<QAction>("VerifyAfterProgramming").setChecked(false);
        w.window->show();
        w.window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.window.get()));
    }
    ~WindowRuns() override { module.Stop(); }

    QString Status() const { return w.Get<QLabel>("StatusText").text(); }
    QString LastLine() const
    {
        const auto& list = w.Get<QListWidget>("ListBox1");
        return list.count() > 0 ? list.item(list.count() - 1)->text() : QString();
    }
    bool WaitsFor(const QString& pattern)
    {
        const QRegularExpression expected(QRegularExpression::anchoredPattern(pattern));
        return ProcessEventsUntil([&] { return expected.match(Status()).hasMatch(); }, 5s);
    }

    WindowUnderTest w;
    sim::PtyModule module;
};

// "*2*1" and frames 1 and 2 are answered; frame 3 is not.
class WindowSilentAfterTwoFrames : public WindowRuns {
protected:
    WindowSilentAfterTwoFrames() : WindowRuns(3) {}
};

TEST_F(WindowSilentAfterTwoFrames, EscStopsProgrammingWithItsOwnLine)
{
    EXPECT_FALSE(w.Get<QAction>("Stop").isEnabled());
    w.window->BprogramujClick();
    ASSERT_TRUE(WaitsFor(R"(Waiting for the module's reply to frame 3 of 27, [1-6] s left\. Esc stops the run\.)"))
        << Status().toStdString();
    EXPECT_TRUE(w.Get<QAction>("Stop").isEnabled());

    w.Get<QComboBox>("CBcom").lineEdit()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);

    EXPECT_FALSE(w.window->Link().runInProgress());
    EXPECT_EQ(LastLine(), kStoppedProgramming);
    EXPECT_EQ(Status(), QString());
    EXPECT_TRUE(w.Get<QPushButton>("Bprogramuj").isEnabled());
    EXPECT_TRUE(w.Get<QPushButton>("BBload").isEnabled());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(w.Get<QAction>("Stop").isEnabled());
    EXPECT_TRUE(w.boxes.shown.empty());
}

TEST_F(WindowSilentAfterTwoFrames, ProgrammingKeepsTheSettingsOutOfReachUntilItEnds)
{
    w.window->BprogramujClick();
    ASSERT_TRUE(WaitsFor(R"(Waiting for the module's reply to frame 3 of 27, .*)"));
    for (const char* name : {"TabSheet1", "TabSheet2", "TabSheet3", "TabSheet4", "TabSheet5"})
        EXPECT_FALSE(w.Get<QWidget>(name).isEnabled()) << name;
    EXPECT_FALSE(w.Get<QAction>("Odczytaj3").isEnabled());
    EXPECT_FALSE(w.Get<QAction>("New").isEnabled());
    // The pages can still be looked through.
    auto& pages = w.Get<QTabWidget>("PageControl2");
    EXPECT_TRUE(pages.isEnabled());
    pages.setCurrentIndex(2);
    EXPECT_EQ(pages.currentIndex(), 2);

    w.window->StopClick();
    for (const char* name : {"TabSheet1", "TabSheet3", "EPin", "ChBFlags_0"})
        EXPECT_TRUE(w.Get<QWidget>(name).isEnabled()) << name;
    EXPECT_TRUE(w.Get<QAction>("Odczytaj3").isEnabled());
    EXPECT_TRUE(w.Get<QAction>("New").isEnabled());
    // A field its option greys stays grey.
    EXPECT_FALSE(w.Get<QWidget>("EZalWy1").isEnabled());
}

// A module that never answers a read.
class WindowSilentModule : public WindowRuns {
protected:
    explicit WindowSilentModule(std::chrono::milliseconds timeout = 6s) : WindowRuns(0, timeout) {}
};

TEST_F(WindowSilentModule, TheToolsMenuStopsAReadWithItsOwnLine)
{
    w.window->BBloadClick();
    ASSERT_TRUE(WaitsFor(R"(Waiting for the module's reply to "\*3\*1", [1-6] s left\. Esc stops the run\.)"))
        << Status().toStdString();
    w.Get<QAction>("Stop").trigger();
    EXPECT_FALSE(w.window->Link().runInProgress());
    EXPECT_EQ(LastLine(), kStopped);
    EXPECT_EQ(Status(), QString());
    // Esc with no run going does nothing.
    QTest::keyClick(w.window.get(), Qt::Key_Escape);
    EXPECT_EQ(LastLine(), kStopped);
}

// After a time-out the waiting text gives way to what happened and what to do; a load that
// follows is newer and takes the bar.
class WindowSilentModuleShortTimeOut : public WindowSilentModule {
protected:
    WindowSilentModuleShortTimeOut() : WindowSilentModule(300ms) {}
};

TEST_F(WindowSilentModuleShortTimeOut, ATimeOutSaysWhatGotNoReplyUntilALoad)
{
    w.window->BprogramujClick();
    ASSERT_TRUE(ProcessEventsUntil([&] { return LastLine() == kNoAnswer; }, 5s));
    EXPECT_EQ(Status(), QString());
    EXPECT_TRUE(w.window->statusBar()->currentMessage().startsWith(
        QStringLiteral("No answer from module: no reply to \"*2*1\". ")))
        << w.window->statusBar()->currentMessage().toStdString();

    const QTemporaryDir folder;
    w.window->LoadSettingsFile(WriteStartUpSettings(folder.filePath(QStringLiteral("kowalski.orv"))));
    EXPECT_TRUE(w.window->statusBar()->currentMessage().isEmpty());
    EXPECT_TRUE(w.window->statusBar()->toolTip().isEmpty());
}

} // namespace
} // namespace morvel::window_test
