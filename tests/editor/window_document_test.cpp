// What the window knows about the settings it shows: where they came from (start-up, a file, a
// module read), whether they are saved, and what it says about them in its title, its report
// and its status bar.
#include "window_fixture.h"

#include "model/defaults.h"
#include "model/image_codec.h"
#include "model/record_fields.h"
#include "model/settings_file.h"
#include "model/start_up_settings.h"
#include "pty_module.h"
#include "test_support.h"
#include "widgets/spin_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace morvel::window_test {
namespace {

using namespace std::chrono_literals;

const QString kCaption = QStringLiteral("Morvel Loader v 1.1 ENG");

QString WriteFile(const QTemporaryDir& folder, const char* name,
                  const std::function<void(SettingsModel&)>& change = [](SettingsModel&) {})
{
    return WriteStartUpSettings(folder.filePath(QString::fromLatin1(name)), change);
}

SettingsModel ReadFile(const QString& path)
{
    SettingsModel file;
    EXPECT_EQ(ReadSettingsFile(QFile::encodeName(path).toStdString(), file.record, file.notes), std::nullopt);
    return file;
}

// The window against the simulated module, whose memory holds `inModule`.
class WindowDocument : public ::testing::Test {
protected:
    WindowDocument() : module(sim::ModuleOptions{})
    {
        SetModuleSettings([](TSettingsRecord&) {});
        module.Start();
        w.Get<QComboBox>("CBcom").setEditText(Port());
    }
    ~WindowDocument() override { module.Stop(); }

    QString Port() const { return QString::fromStdString(module.PortPath()); }
    QString Title() const { return w.window->windowTitle(); }
    QString Status() const { return w.Get<QLabel>("StatusText").text(); }

    void SetModuleSettings(const std::function<void(TSettingsRecord&)>& change)
    {
        TSettingsRecord record;
        ApplyStartUpSettings(record);
        change(record);
        TEepromImage image;
        EncodeImage(record, image);
        sim::ModuleMemory memory{};
        std::copy(image.bytes.begin(), image.bytes.end(), memory.begin());
        module.SetMemory(memory);
    }

    void ReadModule()
    {
        w.window->BBloadClick();
        ASSERT_TRUE(ProcessEventsUntil(
            [&] {
                const auto& list = w.Get<QListWidget>("ListBox1");
                return !w.window->Link().runInProgress() && list.count() > 0
                       && list.item(list.count() - 1)->text() == kReadDone;
            },
            10s));
    }

    QTemporaryDir folder;
    WindowUnderTest w;
    sim::PtyModule module;
};

TEST_F(WindowDocument, TitleNamesTheFileOrThePortAndMarksUnsavedChanges)
{
    EXPECT_EQ(Title(), kCaption); // a fresh start: the caption alone
    EXPECT_FALSE(w.window->Document().modified());

    const QString file = WriteFile(folder, "kowalski.orv");
    w.files.toLoad = {file};
    w.window->Button2Click();
    EXPECT_EQ(Title(), kCaption + " - kowalski.orv");

    w.Get<QLineEdit>("EPin").setText("1234");
    EXPECT_EQ(Title(), kCaption + " - kowalski.orv *");

    w.window->SaveClick(); // to the file it came from, without a dialog
    EXPECT_TRUE(w.files.proposals.empty());
    EXPECT_EQ(Title(), kCaption + " - kowalski.orv");
    EXPECT_EQ(ReadFile(file).record.bytes[102], '1');

    ReadModule();
    EXPECT_EQ(Title(), kCaption + " - read from " + Port());
    EXPECT_EQ(w.window->Document().source(), DocumentState::Source::ModuleRead);

    w.Get<SpinEdit>("SE1190").SetValue(30);
    EXPECT_EQ(Title(), kCaption + " - read from " + Port() + " *");

    w.files.toSave = {folder.filePath("nowak.orv")};
    w.window->SaveClick(); // no file yet: as "Save as ..."
    ASSERT_EQ(w.files.proposals.size(), 1u);
    EXPECT_EQ(Title(), kCaption + " - nowak.orv");

    w.window->NewClick();
    EXPECT_EQ(Title(), kCaption);
    w.Get<QCheckBox>("ChBFlags_4").click();
    EXPECT_EQ(Title(), kCaption + " *");
}

// Every kind of field marks the settings unsaved when the operator changes it; a load does not.
TEST_F(WindowDocument, EveryKindOfFieldMarksTheSettingsUnsaved)
{
    const std::pair<const char*, std::function<void(WindowUnderTest&)>> edits[] = {
        {"edit", [](WindowUnderTest& t) { t.Get<QLineEdit>("Ecsms").setText("+48601000310"); }},
        {"memo", [](WindowUnderTest& t) { t.Get<QPlainTextEdit>("Muser3").setPlainText("garage"); }},
        {"spin edit typed", [](WindowUnderTest& t) {
             auto& spin = t.Get<SpinEdit>("SEtimerPod8");
             spin.selectAll();
             QTest::keyClicks(&spin, "300");
         }},
        {"check box", [](WindowUnderTest& t) { t.Get<QCheckBox>("ChbClipVerif2").click(); }},
        {"combo box", [](WindowUnderTest& t) { t.Get<QComboBox>("CBcentrum").setCurrentIndex(1); }},
    };
    const QString file = WriteFile(folder, "customer.orv", [](SettingsModel& m) {
        UserNumber(m.record, 1).assign("+48601000001");
        m.record.bytes[12] = 0x3F; // every option on: the fields it enables are filled too
    });
    for (const auto& [kind, edit] : edits) {
        SCOPED_TRACE(kind);
        w.window->LoadSettingsFile(file);
        ASSERT_FALSE(w.window->Document().modified());
        edit(w);
        EXPECT_TRUE(w.window->Document().modified());
    }
}

TEST_F(WindowDocument, AfterAReadSaveProposesNoFileAndTheReportNamesTheModule)
{
    SetModuleSettings([](TSettingsRecord& record) { UserNumber(record, 1).assign("+48601000999"); });
    w.files.toLoad = {WriteFile(folder, "kowalski.orv")};
    w.window->Button2Click();
    ReadModule();

    w.window->Button1Click(); // "Save as ...", cancelled
    ASSERT_EQ(w.files.proposals.size(), 1u);
    EXPECT_EQ(w.files.proposals[0], QString());

    ScriptedReportDialog reports;
    w.window->UseReportFileDialog(reports);
    const QString report = folder.filePath("after-read.html");
    reports.choice = ReportChoice{report, {}};
    const QDateTime readAt = w.window->Document().readAt();
    w.window->ExportReportClick();
    ASSERT_EQ(reports.proposals, std::vector<QString>{QString()}); // no kowalski.pdf
    QFile written(report);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(written.readAll());
    EXPECT_TRUE(html.contains("read from the module on " + Port() + " at " + readAt.toString("yyyy-MM-dd HH:mm")))
        << html.toStdString();
    EXPECT_TRUE(html.contains("+48601000999"));
    EXPECT_FALSE(html.contains("kowalski"));
}

// The names and notes are not in the module: after a read the window says they are the previous
// ones, and "New" clears them.
TEST_F(WindowDocument, AReadSaysTheNamesAreKeptAndNewClearsThem)
{
    ReadModule();
    EXPECT_EQ(Status(), QString()); // nothing to say without names or notes

    w.Get<QLineEdit>("Eosoba1").setText("Jan Kowalski");
    w.Get<QPlainTextEdit>("Muser2").setPlainText("white Skoda");
    ReadModule();
    EXPECT_EQ(Status(), QString("The users' names and notes are kept from the previous settings: the module does not "
                                "hold them. \"New\" clears them."));
    EXPECT_EQ(w.Get<QLineEdit>("Eosoba1").text(), QString("Jan Kowalski"));

    w.window->NewClick();
    EXPECT_EQ(w.Get<QLineEdit>("Eosoba1").text(), QString());
    EXPECT_EQ(w.Get<QPlainTextEdit>("Muser2").toPlainText(), QString());
    EXPECT_EQ(w.model.notes, TUserNotes{});
    EXPECT_EQ(Status(), QString());
    EXPECT_EQ(w.window->Document().source(), DocumentState::Source::StartUp);
}

// A blank module's backup holds values the controls cannot show; loading it says which fields
// changed and to what, since saving or programming will store the changed values.
TEST_F(WindowDocument, ValuesALoadChangesAreSaid)
{
    const QString file = WriteFile(folder, "blank.orv", [](SettingsModel& m) {
        m.record.bytes[11] = 0;   // call time, 10 to 255
        m.record.bytes[10] = 241; // reject after, 1 to 240
    });
    w.window->LoadSettingsFile(file);
    const QString status = Status();
    EXPECT_TRUE(status.startsWith("2 loaded values could not be shown as they were; saving or programming stores them "
                                  "changed: "))
        << status.toStdString();
    const QStringList lines = w.Get<QLabel>("StatusText").toolTip().split('\n');
    ASSERT_EQ(lines.size(), 2) << w.Get<QLabel>("StatusText").toolTip().toStdString();
    EXPECT_TRUE(lines[0].contains("Reject after") && lines[0].endsWith(": 241 \u2192 240")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains("Call time") && lines[1].endsWith(": 0 \u2192 10")) << lines[1].toStdString();
    EXPECT_TRUE(w.boxes.shown.empty());
    EXPECT_FALSE(w.window->Document().modified());

    // A file the controls hold as it is says nothing.
    w.window->LoadSettingsFile(WriteFile(folder, "plain.orv"));
    EXPECT_EQ(Status(), QString());
}

// An SMS text longer than its field shows its beginning after a load.
TEST_F(WindowDocument, LoadedTextsShowTheirBeginning)
{
    const QString file = WriteFile(folder, "texts.orv", [](SettingsModel& m) {
        InputText(m.record, 1, 1).assign("Alarm: door of the driver opened at the garage");
    });
    w.window->LoadSettingsFile(file);
    EXPECT_EQ(w.Get<QLineEdit>("ETSMS_We1_Re1").cursorPosition(), 0);
}

} // namespace
} // namespace morvel::window_test
