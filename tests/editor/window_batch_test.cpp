// "Tools / Batch programming ...": the window's dialog runs a table of cars against the simulated
// module, with the editor's settings as the template, and records the units as the command does.
#include "editor/batch_dialog.h"
#include "editor/history_recording.h"
#include "model/image_codec.h"
#include "model/record_fields.h"
#include "pty_module.h"
#include "test_support.h"
#include "window_fixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

namespace morvel::window_test {
namespace {

using namespace std::chrono_literals;

// A window with history recording on, talking to the simulated module through its port in CBcom.
// It holds a template number for user 2 and a three-row table of cars. Row 2's SimPin "22" is
// refused until FixRow2 makes it "2222".
class WindowBatch : public ::testing::Test {
protected:
    // Members are built in declaration order: folder, w, module, then history. This means
    // folder.filePath is usable here.
    WindowBatch() : w({}, 3s), history(folder.filePath(QStringLiteral("history.sqlite")))
    {
        history.SetRecordingOn(true);
        w.window->UseHistory(history);
        module.Start();
        w.Get<QComboBox>("CBcom").setEditText(QString::fromStdString(module.PortPath()));
        w.Get<QLineEdit>("Enruser2").setText(QStringLiteral("+48609999999")); // in the template
        QFile table(folder.filePath(QStringLiteral("cars.csv")));
        EXPECT_TRUE(table.open(QIODevice::WriteOnly));
        table.write("plate;UserNumber[1];UserNote[1].Name;SimPin\n"
                    "VAN-01;+48601000001;Jan Nowak;1111\n"
                    "VAN-02;+48601000002;Anna Nowak;22\n"
                    "VAN-03;+48601000003;Piotr Nowak;3333\n");
    }
    // Runs before the members are destroyed, so the module is stopped while the window and the
    // history still exist.
    ~WindowBatch() override { module.Stop(); }

    BatchDialog& Open()
    {
        w.window->findChild<QAction*>(QStringLiteral("BatchProgramming"))->trigger();
        BatchDialog* dialog = w.window->Batch();
        EXPECT_TRUE(dialog && dialog->isVisible());
        dialog->SetTable(folder.filePath(QStringLiteral("cars.csv")));
        dialog->SetNameColumn(QStringLiteral("plate"));
        dialog->SetOutFolder(folder.filePath(QStringLiteral("out")));
        return *dialog;
    }
    void FixRow2()
    {
        QFile table(folder.filePath(QStringLiteral("cars.csv")));
        ASSERT_TRUE(table.open(QIODevice::ReadWrite));
        // The file is read whole, truncated and written back with row 2's PIN replaced.
        QByteArray text = table.readAll().replace(";22\n", ";2222\n");
        table.resize(0);
        table.write(text);
    }
    static QStringList States(const BatchDialog& dialog)
    {
        QStringList states;
        // Column 3 holds each row's state text, such as "verified" or "waiting".
        for (int row = 0; row < dialog.Rows().rowCount(); ++row)
            states << dialog.Rows().item(row, 3)->text();
        return states;
    }

    QTemporaryDir folder;
    WindowUnderTest w;
    sim::PtyModule module{sim::ModuleOptions{}};
    HistoryAccess history;
};

TEST_F(WindowBatch, RunsTheTableWithTheEditorsSettingsAndPromptsForEachModule)
{
    BatchDialog& dialog = Open();
    // A refused row: nothing is touched, the dialog says which row.
    dialog.Start();
    EXPECT_FALSE(dialog.Running());
    EXPECT_TRUE(dialog.Prompt().contains(QStringLiteral("row 2 (line 3): SimPin"))) << dialog.Prompt().toStdString();
    EXPECT_EQ(module.Counters().programmingStarts, 0);

    FixRow2();
    dialog.Start();
    ASSERT_TRUE(dialog.Running());
    auto& connected = *dialog.findChild<QPushButton*>(QStringLiteral("BatchConnected"));
    for (int unit = 1; unit <= 3; ++unit) {
        // The dialog enables BatchConnected when it waits for the next module. For each unit the
        // test waits for that, checks the prompt names the unit and its plate, then confirms.
        ASSERT_TRUE(ProcessEventsUntil([&] { return connected.isEnabled(); }, 10s)) << unit;
        EXPECT_TRUE(dialog.Prompt().startsWith(QStringLiteral("unit %1 of 3: VAN-0%1 (").arg(unit)))
            << dialog.Prompt().toStdString();
        connected.click();
    }
    ASSERT_TRUE(ProcessEventsUntil([&] { return !dialog.Running(); }, 10s));
    EXPECT_EQ(States(dialog), (QStringList{"verified", "verified", "verified"}));
    EXPECT_TRUE(dialog.Summary().contains(QStringLiteral("succeeded 3, failed 0, not done 0"))) << dialog.Summary().toStdString();

    TEepromImage image;
    const sim::ModuleMemory memory = module.Memory();
    // The encoded image occupies the start of the module's memory, so only that prefix is decoded.
    std::copy(memory.begin(), memory.begin() + image.bytes.size(), image.bytes.begin());
    TSettingsRecord decoded{};
    DecodeImage(image, decoded);
    const TSettingsRecord& inModule = decoded;
    // After three units the module holds the last row's user 1 number, while user 2 comes from the
    // editor's template.
    EXPECT_EQ(UserNumber(inModule, 1), "+48601000003");
    EXPECT_EQ(UserNumber(inModule, 2), "+48609999999");
    EXPECT_EQ(module.Counters().programmingsDone, 3);

    history::HistoryError error;
    // ExistingOnly requires the batch to have created the database already. Search returns an
    // error value, so a false result means success.
    auto store = history::HistoryStore::Open(history.Path(), history::HistoryStore::Opening::ExistingOnly, error,
                                             [](qint64) { return true; });
    ASSERT_TRUE(store);
    history::JobQuery query;
    query.kind = history::JobKind::BatchUnit;
    std::vector<history::Job> jobs;
    ASSERT_FALSE(store->Search(query, jobs));
    ASSERT_EQ(jobs.size(), 3u);
    EXPECT_EQ(jobs.front().tool, QStringLiteral("morvel-loader"));
    EXPECT_EQ(jobs.front().outcome, history::JobOutcome::Succeeded);
}

TEST_F(WindowBatch, StopEndsTheBatchWithTheRowsNotDone)
{
    BatchDialog& dialog = Open();
    FixRow2();
    dialog.Start();
    auto& connected = *dialog.findChild<QPushButton*>(QStringLiteral("BatchConnected"));
    ASSERT_TRUE(ProcessEventsUntil([&] { return connected.isEnabled(); }, 10s));
    connected.click();
    // BatchConnected enabled again means unit 1 is done and unit 2 is waiting. Stopping there
    // leaves rows 2 and 3 "waiting".
    ASSERT_TRUE(ProcessEventsUntil([&] { return connected.isEnabled(); }, 10s));
    dialog.findChild<QPushButton*>(QStringLiteral("BatchStop"))->click();
    ASSERT_TRUE(ProcessEventsUntil([&] { return !dialog.Running(); }, 10s));
    EXPECT_EQ(States(dialog), (QStringList{"verified", "waiting", "waiting"}));
    EXPECT_TRUE(dialog.Summary().contains(QStringLiteral("succeeded 1, failed 0, not done 2"))) << dialog.Summary().toStdString();
    EXPECT_EQ(module.Counters().programmingsDone, 1);
}

TEST_F(WindowBatch, ANewBatchReplacesAFileThatExistsOnlyWhenTheOperatorTicksIt)
{
    BatchDialog& dialog = Open();
    FixRow2();
    ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("out"))));
    const QString customers = folder.filePath(QStringLiteral("out/VAN-02.orv"));
    QFile file(customers);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // An existing file for VAN-02 makes Start refuse. The prompt names the file in native
    // separators, and the file is left unchanged.
    file.write("another customer's settings");
    file.close();

    dialog.Start();
    EXPECT_FALSE(dialog.Running());
    EXPECT_TRUE(dialog.Prompt().contains(QStringLiteral("exist already"))) << dialog.Prompt().toStdString();
    EXPECT_TRUE(dialog.Prompt().contains(QDir::toNativeSeparators(customers))) << dialog.Prompt().toStdString();
    EXPECT_EQ(module.Counters().programmingStarts, 0);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("another customer's settings"));
    file.close();

    // With BatchReplace ticked the same table starts. It is stopped at once, so no unit is
    // programmed.
    dialog.findChild<QCheckBox*>(QStringLiteral("BatchReplace"))->setChecked(true);
    dialog.Start();
    EXPECT_TRUE(dialog.Running());
    dialog.findChild<QPushButton*>(QStringLiteral("BatchStop"))->click();
    ASSERT_TRUE(ProcessEventsUntil([&] { return !dialog.Running(); }, 10s));
}

} // namespace
} // namespace morvel::window_test
