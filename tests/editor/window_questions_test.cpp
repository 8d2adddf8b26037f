// Before the operator's work is lost, the window asks: unsaved changes before Exit, the close box,
// "Load ...", "Read settings" and "New"; a programming run before the window closes. Without
// either, everything happens at once, as it always has.
#include "window_fixture.h"

#include "model/settings_file.h"
#include "model/start_up_settings.h"
#include "pty_module.h"
#include "test_support.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace morvel::window_test {
namespace {

using namespace std::chrono_literals;

QString WriteStartUpFile(const QTemporaryDir& folder, const char* name, const char* pin)
{
    return WriteStartUpSettings(folder.filePath(QString::fromLatin1(name)), [pin](SettingsModel& file) {
        file.record.bytes[101] = 4;
        std::copy(pin, pin + 4, file.record.bytes.begin() + 102);
    });
}

QString PinIn(const QString& path)
{
    SettingsModel file;
    EXPECT_EQ(ReadSettingsFile(QFile::encodeName(path).toStdString(), file.record, file.notes), std::nullopt);
    return QString::fromLatin1(reinterpret_cast<const char*>(file.record.bytes.data() + 102), file.record.bytes[101]);
}

// One action that would replace or close the edited settings, and how to tell it went ahead.
struct Replacing {
    const char* name;
    std::function<void(WindowUnderTest&)> act;
    std::function<bool(WindowUnderTest&)> wentAhead;
};

struct Answer {
    const char* name;
    UnsavedChoice choice;
    bool goesAhead;
    bool saves;
};

class WindowQuestions : public ::testing::TestWithParam<std::tuple<int, Answer>> {
protected:
    WindowQuestions() : module(sim::ModuleOptions{})
    {
        module.Start();
        w.Get<QComboBox>("CBcom").setEditText(QString::fromStdString(module.PortPath()));
        w.window->show();
    }
    ~WindowQuestions() override { module.Stop(); }

    static std::vector<Replacing> Actions()
    {
        // A read that started is waited for.
        const auto readDone = [](WindowUnderTest& t) {
            return t.window->Link().runInProgress() && ProcessEventsUntil([&] {
                       return !t.Get<QListWidget>("ListBox1").findItems(kReadDone, Qt::MatchExactly).isEmpty();
                   }, 10s);
        };
        return {
            {"Exit", [](WindowUnderTest& t) { t.window->findChild<QAction*>("Wyjscie1")->trigger(); },
             [](WindowUnderTest& t) { return !t.window->isVisible(); }},
            {"CloseBox", [](WindowUnderTest& t) { t.window->close(); },
             [](WindowUnderTest& t) { return !t.window->isVisible(); }},
            {"Load", [](WindowUnderTest& t) { t.window->Button2Click(); },
             [](WindowUnderTest& t) { return t.Get<QLineEdit>("EPin").text() == "7777"; }},
            {"ReadSettings", [](WindowUnderTest& t) { t.window->BBloadClick(); },
             readDone},
            {"New", [](WindowUnderTest& t) { t.window->NewClick(); },
             [](WindowUnderTest& t) { return t.Get<QLineEdit>("EPin").text().isEmpty(); }},
        };
    }

    QTemporaryDir folder;
    WindowUnderTest w;
    sim::PtyModule module;
};

// The edited file, kowalski.orv, holds PIN 1111; the operator has typed 2222; "Load ..." would
// bring other.orv with 7777, the module holds no PIN, "New" none either.
TEST_P(WindowQuestions, UnsavedChangesAreSavedDiscardedOrKept)
{
    const Replacing action = Actions()[std::size_t(std::get<0>(GetParam()))];
    const Answer& answer = std::get<1>(GetParam());
    const QString kowalski = WriteStartUpFile(folder, "kowalski.orv", "1111");
    w.window->LoadSettingsFile(kowalski);
    w.files.toLoad = {WriteStartUpFile(folder, "other.orv", "7777")};
    w.Get<QLineEdit>("EPin").setText("2222");
    w.questions.unsaved = {answer.choice};

    action.act(w);

    ASSERT_EQ(w.questions.asked, QStringList{"save changes to kowalski.orv"});
    EXPECT_EQ(action.wentAhead(w), answer.goesAhead);
    EXPECT_EQ(PinIn(kowalski), answer.saves ? "2222" : "1111");
    EXPECT_TRUE(w.files.proposals.empty()) << "Save writes the file the settings came from";
    if (!answer.goesAhead) {
        EXPECT_EQ(w.Get<QLineEdit>("EPin").text(), QString("2222"));
        EXPECT_TRUE(w.window->Document().modified());
    }
}

std::string CaseName(const std::tuple<int, Answer>& param)
{
    const char* const actions[] = {"Exit", "CloseBox", "Load", "ReadSettings", "New"};
    return std::string(actions[std::get<0>(param)]) + std::get<1>(param).name;
}

INSTANTIATE_TEST_SUITE_P(Answers, WindowQuestions,
                         ::testing::Combine(::testing::Range(0, 5),
                                            ::testing::Values(Answer{"Save", UnsavedChoice::Save, true, true},
                                                              Answer{"Discard", UnsavedChoice::Discard, true, false},
                                                              Answer{"Cancel", UnsavedChoice::Cancel, false, false})),
                         [](const auto& info) { return CaseName(info.param); });

// Settings never saved have no file: "Save" is "Save as ...", and cancelling its dialog keeps
// the window and the edits.
TEST(WindowUnsavedNewSettings, SaveWithoutAFileAsksForOneAndItsCancelKeepsEverything)
{
    QTemporaryDir folder;
    WindowUnderTest w;
    w.window->show();
    w.Get<QLineEdit>("EPin").setText("2222");
    w.questions.unsaved = {UnsavedChoice::Save, UnsavedChoice::Save};
    w.window->close(); // the save dialog is cancelled
    EXPECT_TRUE(w.window->isVisible());
    w.files.toSave = {folder.filePath("new.orv")};
    w.window->close();
    EXPECT_FALSE(w.window->isVisible());
    EXPECT_EQ(w.questions.asked, QStringList({"save changes to the new settings", "save changes to the new settings"}));
    EXPECT_EQ(PinIn(folder.filePath("new.orv")), QString("2222"));
}

// Nothing unsaved and no programming run: Exit ends at once, without a question.
TEST(WindowUnsavedNothing, ExitEndsAtOnce)
{
    QTemporaryDir folder;
    WindowUnderTest w;
    w.window->show();
    w.window->LoadSettingsFile(WriteStartUpFile(folder, "kowalski.orv", "1111"));
    w.Get<QLineEdit>("EPin").setText("2222");
    w.Get<QLineEdit>("EPin").setText("1111"); // edited, then saved
    w.window->SaveClick();
    w.window->findChild<QAction*>("Wyjscie1")->trigger();
    EXPECT_FALSE(w.window->isVisible());
    EXPECT_TRUE(w.questions.asked.isEmpty());
    EXPECT_TRUE(w.boxes.shown.empty());
}

// Exit during programming asks first; kept, the run goes on to its end; closed, the run ends with
// its own line and the window goes.
class WindowExitDuringProgramming : public ::testing::Test {
protected:
    WindowExitDuringProgramming() : module(sim::ModuleOptions{.delay = 20ms})
    {
        module.Start();
        w.Get<QComboBox>("CBcom").setEditText(QString::fromStdString(module.PortPath()));
        w.Get<QAction>("VerifyAfterProgramming").setChecked(false);
        w.window->show();
    }
    ~WindowExitDuringProgramming() override { module.Stop(); }

    bool ListHolds(const QString& line) const
    {
        return !w.Get<QListWidget>("ListBox1").findItems(line, Qt::MatchExactly).isEmpty();
    }

    WindowUnderTest w;
    sim::PtyModule module;
};

TEST_F(WindowExitDuringProgramming, KeepProgrammingLetsTheRunFinish)
{
    w.window->BprogramujClick();
    ASSERT_TRUE(w.window->Link().runInProgress());
    w.questions.abandon = {false};
    w.window->findChild<QAction*>("Wyjscie1")->trigger();
    EXPECT_EQ(w.questions.asked, QStringList{"abandon programming"});
    EXPECT_TRUE(w.window->isVisible());
    ASSERT_TRUE(ProcessEventsUntil([&] { return ListHolds(kProgrammingDone); }, 10s));

    w.questions.asked.clear();
    w.window->close(); // the run is over and nothing was edited
    EXPECT_FALSE(w.window->isVisible());
    EXPECT_TRUE(w.questions.asked.isEmpty());
}

TEST_F(WindowExitDuringProgramming, CloseAnywayEndsTheRunWithItsLine)
{
    w.window->BprogramujClick();
    ASSERT_TRUE(ProcessEventsUntil([&] { return w.window->Link().frameCount() >= 2; }, 10s));
    w.questions.abandon = {true};
    w.window->close();
    EXPECT_EQ(w.questions.asked, QStringList{"abandon programming"});
    EXPECT_FALSE(w.window->isVisible());
    EXPECT_FALSE(w.window->Link().runInProgress());
    EXPECT_TRUE(ListHolds(kStoppedProgramming));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
} // namespace morvel::window_test
