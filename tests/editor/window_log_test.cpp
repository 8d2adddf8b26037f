// The information list can be kept: copied, saved with the time of each line, and the last run's
// wire trace saved as `morvel --trace` prints it, with the codes masked.
#include "window_fixture.h"

#include "editor/log_actions.h"
#include "pty_module.h"
#include "test_support.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace morvel::window_test {
namespace {

using namespace std::chrono_literals;

// Programming with verification ends with this list line, and Program waits for it.
const QString kVerified = QStringLiteral("Verified: the module holds the settings just programmed.");

// Records the title of each file request and answers with name. Name is nullopt until a test sets
// it.
class ScriptedTextFile final : public TextFileDialog {
public:
    std::optional<QString> ChooseTextFile(QWidget*, const QString& title, const QString&) override
    {
        titles << title;
        return name;
    }
    std::optional<QString> name;
    QStringList titles;
};

// Splitting with SkipEmptyParts drops the empty piece after the final newline. A failed open is
// reported as a test failure, and the function returns an empty list.
QStringList LinesOf(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

class WindowLog : public ::testing::Test {
protected:
    WindowLog() : module(sim::ModuleOptions{})
    {
        module.Start();
        w.Get<QComboBox>("CBcom").setEditText(QString::fromStdString(module.PortPath()));
        w.window->UseTextFileDialog(dialog);
    }
    ~WindowLog() override { module.Stop(); }

    QListWidget& List() { return w.Get<QListWidget>("ListBox1"); }
    bool ListHolds(const QString& line) { return !List().findItems(line, Qt::MatchExactly).isEmpty(); }
    // The ASSERT inside this void helper returns only from the helper; the calling test goes on
    // after a timeout.
    void Program()
    {
        w.window->BprogramujClick();
        ASSERT_TRUE(ProcessEventsUntil([&] { return ListHolds(kVerified); }, 10s));
    }
    // Finds the list's context action by object name. A missing action throws, which fails the
    // test.
    QAction& ListAction(const char* name)
    {
        for (QAction* action : List().actions()) {
            if (action->objectName() == QLatin1String(name))
                return *action;
        }
        throw std::logic_error(std::string("no action ") + name);
    }

    QTemporaryDir folder;
    WindowUnderTest w;
    sim::PtyModule module;
    ScriptedTextFile dialog;
};

TEST_F(WindowLog, TheListsLinesAreCopiedAndSavedWithTheirTimes)
{
    Program();
    EXPECT_EQ(List().contextMenuPolicy(), Qt::ActionsContextMenu);
    QStringList shown;
    for (int row = 0; row < List().count(); ++row)
        shown << List().item(row)->text();

    List().item(1)->setSelected(true);
    List().item(2)->setSelected(true);
    ListAction("CopyLines").trigger();
    // Copying puts each selected line on its own line, and a newline follows the last one too.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), shown[1] + '\n' + shown[2] + '\n');
    ListAction("CopyAllLines").trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), shown.join('\n') + '\n');

    dialog.name = folder.filePath("day.txt");
    ListAction("SaveLog").trigger();
    const QStringList saved = LinesOf(*dialog.name);
    ASSERT_EQ(saved.size(), shown.size());
    // The stamp is "YYYY-MM-DD HH:MM:SS" (19 characters) plus two spaces, so the shown line starts
    // at index 21.
    const QRegularExpression stamp(QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d  )"));
    for (int row = 0; row < saved.size(); ++row) {
        EXPECT_TRUE(stamp.match(saved[row]).hasMatch()) << saved[row].toStdString();
        EXPECT_EQ(saved[row].mid(21), shown[row]);
    }
    EXPECT_EQ(dialog.titles, QStringList{"Save log"});
}

// Programming with its verification is one trace: the 27 frames, the read-back, no PIN.
TEST_F(WindowLog, TheTraceOfTheLastRunHoldsItsFramesWithTheCodesMasked)
{
    w.Get<QLineEdit>("EPin").setText("4321");
    Program();
    dialog.name = folder.filePath("trace.txt");
    w.Get<QAction>("SaveTrace").trigger();
    const QStringList trace = LinesOf(*dialog.name);
    ASSERT_FALSE(trace.isEmpty());
    EXPECT_TRUE(trace.front().endsWith("send  *2*1")) << trace.front().toStdString();
    // There are 27 sends beginning "*0" (the frames) and one "*3*1" (the read-back).
    EXPECT_EQ(trace.filter(QRegularExpression(QStringLiteral(R"(send  \*0)"))).size(), 27);
    EXPECT_EQ(trace.filter(QRegularExpression(QStringLiteral(R"(send  \*3\*1$)"))).size(), 1);
    EXPECT_FALSE(trace.join('\n').contains("4321"));
    EXPECT_EQ(dialog.titles, QStringList{"Save trace of the last run"});

    // A read the operator starts begins a trace of its own.
    w.window->BBloadClick();
    ASSERT_TRUE(ProcessEventsUntil([&] { return ListHolds("zaladowane ustawienia z eprom"); }, 10s));
    w.Get<QAction>("SaveTrace").trigger();
    const QStringList read = LinesOf(*dialog.name);
    ASSERT_FALSE(read.isEmpty());
    // The new trace holds only the read: it starts with "*3*1" and contains no frame sends.
    EXPECT_TRUE(read.front().endsWith("send  *3*1")) << read.front().toStdString();
    EXPECT_EQ(read.filter(QRegularExpression(QStringLiteral(R"(send  \*0)"))).size(), 0);
}

TEST_F(WindowLog, NothingToSaveOrAFileThatCannotBeWrittenIsSaid)
{
    dialog.name = folder.filePath("trace.txt");
    // No run has happened yet, so the window explains this in a box and creates no file.
    w.Get<QAction>("SaveTrace").trigger();
    ASSERT_EQ(w.boxes.shown.size(), 1u);
    EXPECT_EQ(w.boxes.shown[0].text, QString("There is no run to save yet: program, read or verify the module first."));
    EXPECT_FALSE(QFile::exists(*dialog.name));

    Program();
    // The folder in this path does not exist, so writing the file fails and a second box appears.
    dialog.name = folder.filePath("no-such-folder/day.txt");
    ListAction("SaveLog").trigger();
    ASSERT_EQ(w.boxes.shown.size(), 2u);
    EXPECT_EQ(w.boxes.shown[1].text, "Cannot write " + *dialog.name + ".");
    EXPECT_FALSE(w.boxes.shown[1].detail.isEmpty());
}

} // namespace
} // namespace morvel::window_test
