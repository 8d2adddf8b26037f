// Keys that work anywhere in the window, also right after start-up, and a settings file dropped
// on the window.
#include "window_fixture.h"

#include "model/settings_file.h"
#include "model/start_up_settings.h"
#include "test_support.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace morvel::window_test {
namespace {

using namespace std::chrono_literals;

class WindowKeys : public ::testing::Test {
protected:
    WindowKeys()
    {
        w.window->show();
        w.window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.window.get()));
    }

    // A key pressed where the focus is.
    static void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, Qt::Key(key), modifiers);
        QCoreApplication::processEvents();
    }
    int Page() const { return w.Get<QTabWidget>("PageControl2").currentIndex(); }

    WindowUnderTest w;
};

TEST_F(WindowKeys, PagesTurnFromAnywhereAlsoRightAfterStartUp)
{
    ASSERT_EQ(Page(), 0);
    // Right after start-up the focus is wherever the window put it.
    Press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(Page(), 1);
    Press(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(Page(), 2);

    // From a memo, which takes plain Tab for itself, and from the port box outside the pages.
    w.Get<QTabWidget>("PageControl2").setCurrentIndex(1);
    w.Get<QPlainTextEdit>("Muser2").setFocus();
    ASSERT_TRUE(ProcessEventsUntil([&] { return w.Get<QPlainTextEdit>("Muser2").hasFocus(); }, 2s));
    Press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Page(), 0);
    w.Get<QComboBox>("CBcom").lineEdit()->setFocus();
    ASSERT_TRUE(ProcessEventsUntil([&] { return w.Get<QComboBox>("CBcom").lineEdit()->hasFocus(); }, 2s));
    Press(Qt::Key_PageUp, Qt::ControlModifier); // from the first page to the last
    EXPECT_EQ(Page(), 4);
    Press(Qt::Key_Tab, Qt::ControlModifier); // and on to the first
    EXPECT_EQ(Page(), 0);
    EXPECT_TRUE(w.Get<QPlainTextEdit>("Muser2").toPlainText().isEmpty());
}

// F5 and F9 press the buttons, whose tips name the keys.
TEST_F(WindowKeys, FunctionKeysStartTheRuns)
{
    EXPECT_EQ(w.Get<QPushButton>("Bprogramuj").toolTip(), QString("Program the settings into the module (F9)"));
    EXPECT_EQ(w.Get<QPushButton>("BBload").toolTip(), QString("Read the settings out of the module (F5)"));
    const QString missing = OwnName("/nonexistent/morvel-port");
    w.Get<QComboBox>("CBcom").setEditText(missing);
    for (const int key : {Qt::Key_F5, Qt::Key_F9}) {
        SCOPED_TRACE(key);
        w.boxes.shown.clear();
        QTest::keyClick(w.window.get(), Qt::Key(key));
        // The button clicks itself once it has shown being pressed.
        ASSERT_TRUE(ProcessEventsUntil([&] { return !w.boxes.shown.empty(); }, 2s));
        EXPECT_EQ(w.boxes.shown[0].text, QString("Unable to open com port (win error code: 2)"));
    }
}

TEST_F(WindowKeys, TheFileMenuHasTheDesktopsKeys)
{
    const std::pair<const char*, QKeySequence> items[] = {
        {"New", QKeySequence(Qt::CTRL | Qt::Key_N)},        {"Odczytaj3", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"Save", QKeySequence(Qt::CTRL | Qt::Key_S)},       {"Zapiszjako2", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {"Wyjscie1", QKeySequence(Qt::CTRL | Qt::Key_Q)},   {"Stop", QKeySequence(Qt::Key_Escape)}};
    for (const auto& [name, keys] : items)
        EXPECT_EQ(w.Get<QAction>(name).shortcut(), keys) << name;

    // Ctrl+N from a field: the start-up settings (nothing was edited before, so nothing is asked).
    w.Get<QLineEdit>("EPin").setFocus();
    ASSERT_TRUE(ProcessEventsUntil([&] { return w.Get<QLineEdit>("EPin").hasFocus(); }, 2s));
    QTest::keyClicks(&w.Get<QLineEdit>("EPin"), "12");
    Press(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(w.questions.asked, QStringList{"save changes to the new settings"});
    EXPECT_EQ(w.Get<QLineEdit>("EPin").text(), QString());
}

// A settings file dropped on a field opens as "Load ..." opens it; other drops stay the field's.
TEST_F(WindowKeys, ADroppedSettingsFileOpens)
{
    QTemporaryDir folder;
    const QString path = WriteStartUpSettings(folder.filePath("dropped.ORV"), [](SettingsModel& file) {
        file.record.bytes[101] = 4;
        std::copy_n("4321", 4, file.record.bytes.begin() + 102);
    });

    const auto drop = [&](QWidget& target, const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        const QPoint at = target.rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&target, &enter);
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&target, &dropped);
        QCoreApplication::processEvents();
        return enter.isAccepted();
    };
    auto& field = w.Get<QLineEdit>("Ecsms");
    drop(field, {QUrl::fromLocalFile(folder.filePath("notes.txt"))});
    EXPECT_EQ(w.window->Document().source(), DocumentState::Source::StartUp) << "not a settings file";
    drop(field, {QUrl::fromLocalFile(path), QUrl::fromLocalFile(path)});
    EXPECT_EQ(w.window->Document().source(), DocumentState::Source::StartUp) << "two files at once";
    EXPECT_TRUE(drop(field, {QUrl::fromLocalFile(path)}));
    EXPECT_EQ(w.Get<QLineEdit>("EPin").text(), QString("4321"));
    EXPECT_EQ(w.window->windowTitle(), QString("Morvel Loader v 1.1 ENG - dropped.ORV"));
    EXPECT_EQ(field.text(), QString()) << "the file's name is not typed into the field";
}

} // namespace
} // namespace morvel::window_test
