// "Program settings" and "Read settings" pressed on the window, against the simulated module on
// a pseudo-terminal.
#include "window_fixture.h"

#include "model/defaults.h"
#include "model/image_codec.h"
#include "pty_module.h"
#include "port_holder.h"
#include "test_support.h"
#include "widgets/spin_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace morvel::window_test {
namespace {

using namespace std::chrono_literals;

// The lines the link writes, restated.
constexpr std::size_t kProgrammedBytes = 1195;  // image bytes 0 to 1194
// Byte offsets into the decoded settings record. The PIN and the first user number are
// length-prefixed: the byte at the offset holds the count and the characters follow it. For
// example, PIN "4321" puts 4 at byte 101 and the digits at bytes 102 to 105.
constexpr std::size_t kReportPeriod = 24, kSimPin = 101, kFlags = 12, kFirstUserNumber = 125, kSirenTime = 1227;

class WindowLink : public ::testing::Test {
protected:
    // Members are built in declaration order, window first and then the module. The body starts
    // the module and types its pseudo-terminal path into the port box, so every test begins with
    // the window pointed at a running module.
    WindowLink() : w({}, 3s), module(sim::ModuleOptions{})
    {
        module.Start();
        w.Get<QComboBox>("CBcom").setEditText(QString::fromStdString(module.PortPath()));
    }
    // Stop runs before any member is destroyed, so the module is stopped while the window still
    // exists.
    ~WindowLink() override { module.Stop(); }

    // The match is exact, so the whole item text must be given, including any trailing spaces.
    bool ListHolds(const QString& line) const
    {
        const auto& list = w.Get<QListWidget>("ListBox1");
        return !list.findItems(line, Qt::MatchExactly).isEmpty();
    }

    WindowUnderTest w;
    sim::PtyModule module;
};

TEST_F(WindowLink, ProgramSettingsWritesTheEditedSettingsIntoTheModule)
{
    w.Get<QLineEdit>("EPin").setText("4321");
    w.Get<QLineEdit>("Enruser1").setText("+48600100200");
    w.Get<SpinEdit>("SE1192").SetValue(90);
    auto& program = w.Get<QPushButton>("Bprogramuj");
    auto& read = w.Get<QPushButton>("BBload");

    // The buttons are checked straight after the click, before any events are processed, so
    // disabling both must happen inside the click itself.
    QTest::mouseClick(&program, Qt::LeftButton);
    EXPECT_FALSE(program.isEnabled());
    EXPECT_FALSE(read.isEnabled());
    // Pumps events until the completion line appears; the ASSERT ends the test if 10 seconds pass
    // first.
    ASSERT_TRUE(ProcessEventsUntil([&] { return ListHolds(kProgrammingDone); }, 10s));

    EXPECT_TRUE(program.isEnabled());
    EXPECT_TRUE(read.isEnabled());
    EXPECT_TRUE(w.boxes.shown.empty());
    // The information list keeps at most seven lines.
    EXPECT_LE(w.Get<QListWidget>("ListBox1").count(), 7);
    const sim::ModuleMemory memory = module.Memory();
    // Only the first kProgrammedBytes bytes are compared with the window's own image; the module
    // memory past byte 1194 is not compared.
    EXPECT_TRUE(std::equal(memory.begin(), memory.begin() + kProgrammedBytes, w.model.image.bytes.begin()));
    // What the module holds decodes to what the fields showed.
    TEepromImage inModule;
    // The whole module memory is copied, so the image's byte array must be at least as long as
    // ModuleMemory.
    std::copy(memory.begin(), memory.end(), inModule.bytes.begin());
    TSettingsRecord decoded;
    DecodeImage(inModule, decoded);
    // Reads a length-prefixed string: the byte at offset gives n, and the text is the n bytes
    // after it.
    const auto text = [&](std::size_t offset) {
        return std::string(decoded.bytes.begin() + offset + 1, decoded.bytes.begin() + offset + 1 + decoded.bytes[offset]);
    };
    EXPECT_EQ(text(kSimPin), "4321");
    EXPECT_EQ(text(kFirstUserNumber), "+48600100200");
    // The siren time is a single byte, so 90 from spin edit SE1192 is stored as the plain value
    // 90.
    EXPECT_EQ(decoded.bytes[kSirenTime], 90);
}

TEST_F(WindowLink, ReadSettingsShowsTheModulesSettingsAndKeepsTheNotes)
{
    TSettingsRecord inModule;
    ApplyDefaults(inModule);
    // A report period of 6 is expected back in spin edit SEtestokr.
    inModule.bytes[kReportPeriod] = 6;
    inModule.bytes[kFlags] = 0x10;  // periodic report on
    const char pin[] = "2468";
    inModule.bytes[kSimPin] = 4;
    // The PIN is written length-prefixed, with 4 at kSimPin and "2468" in the four bytes after it,
    // which is the form the text lambda above reads.
    std::copy(pin, pin + 4, inModule.bytes.begin() + kSimPin + 1);
    TEepromImage image;
    EncodeImage(inModule, image);
    sim::ModuleMemory memory{};
    // The memory starts zeroed, so any byte past the encoded image stays 0.
    std::copy(image.bytes.begin(), image.bytes.end(), memory.begin());
    module.SetMemory(memory);
    w.Get<QLineEdit>("Eosoba1").setText("Jan");

    QTest::mouseClick(&w.Get<QPushButton>("BBload"), Qt::LeftButton);
    ASSERT_TRUE(ProcessEventsUntil([&] { return ListHolds(kReadDone); }, 10s));

    EXPECT_EQ(w.Get<QLineEdit>("EPin").text(), QString("2468"));
    EXPECT_EQ(w.Get<SpinEdit>("SEtestokr").Value(), 6);
    EXPECT_TRUE(w.Get<QCheckBox>("ChBFlags_4").isChecked());
    // The spin edit is expected to be enabled because flag bit 0x10 is set.
    EXPECT_TRUE(w.Get<SpinEdit>("SEtestokr").isEnabled());
    EXPECT_EQ(w.Get<QLineEdit>("Eosoba1").text(), QString("Jan"));
    EXPECT_TRUE(w.boxes.shown.empty());
}

// This test uses no module and no event loop, so the message box must be shown synchronously
// inside BprogramujClick.
TEST(WindowLinkFailure, PortThatCannotBeOpenedIsReportedAndLeavesTheButtonsUsable)
{
    WindowUnderTest w;
    const QString missing = OwnName("/nonexistent/morvel-port");
    w.Get<QComboBox>("CBcom").setEditText(missing);
    w.window->BprogramujClick();
    ASSERT_EQ(w.boxes.shown.size(), 1u);
    // Error code 2 is the text the window uses when the port path does not exist.
    EXPECT_EQ(w.boxes.shown[0].text, "Unable to open com port (win error code: 2)");
    EXPECT_TRUE(w.boxes.shown[0].detail.startsWith("There is no port " + missing))
        << w.boxes.shown[0].detail.toStdString();
    EXPECT_TRUE(w.Get<QPushButton>("Bprogramuj").isEnabled());
    EXPECT_TRUE(w.Get<QPushButton>("BBload").isEnabled());
    // A null override cursor means any busy cursor set for the run was removed again.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(w.window->Link().runInProgress());
}

TEST(WindowLinkFailure, PortHeldByAnotherProgramShowsTheFailureAndWhoHoldsIt)
{
    sim::PtyModule module({});
    const QString path = QString::fromStdString(module.PortPath());
    PortHolder holder(path);
    ASSERT_TRUE(holder.Holding());
    // The holder's PID is read while it still holds the port, because the detail text must name
    // that PID.
    const qint64 holderPid = holder.Pid();

    WindowUnderTest w;
    w.Get<QComboBox>("CBcom").setEditText(path);
    w.window->BprogramujClick();
    // The holder is released only after the click, so the open fails with code 13 while the port
    // is held. The box is already shown at this point, because the failure happens synchronously.
    holder.Release();

    ASSERT_EQ(w.boxes.shown.size(), 1u);
    EXPECT_EQ(w.boxes.shown[0].text, "Unable to open com port (win error code: 13)");
    EXPECT_EQ(w.boxes.shown[0].detail,
              QStringLiteral("%1 is in use by PID %2 (port_helper): close that program and try again.")
                  .arg(path)
                  .arg(holderPid));
    EXPECT_TRUE(w.Get<QPushButton>("Bprogramuj").isEnabled());
    EXPECT_FALSE(w.window->Link().runInProgress());
}

TEST(WindowLinkFailure, AdapterLostDuringProgrammingIsShownWithWhatToDo)
{
    // Cut in the middle of a reply: a hang-up right after a whole one would race the tool's next
    // frame, whose failed write then reports the loss in its own words.
    sim::ModuleOptions hangsUp;
    // With a cut after 10 bytes, the loss falls inside a reply rather than between frames.
    hangsUp.hangUpAfterBytes = 10;
    sim::PtyModule module(hangsUp);
    module.Start();
    // The 20-second argument is longer than the fixture's 3 seconds.
    WindowUnderTest w({}, 20s);
    w.Get<QComboBox>("CBcom").setEditText(QString::fromStdString(module.PortPath()));
    w.window->BprogramujClick();
    // Waits for the first message box, using ProcessEventsUntil's default wait.
    ASSERT_TRUE(ProcessEventsUntil([&] { return !w.boxes.shown.empty(); }));
    EXPECT_TRUE(w.boxes.shown[0].text.startsWith("Com port lost (win error code: ")) << w.boxes.shown[0].text.toStdString();
    EXPECT_EQ(w.boxes.shown[0].detail, "The adapter was disconnected during programming; plug it in and program "
                                       "again; the module may hold a mix of old and new settings.");
    EXPECT_TRUE(w.Get<QPushButton>("Bprogramuj").isEnabled());
    EXPECT_FALSE(w.window->Link().runInProgress());
}

TEST(WindowPortBox, OpeningTheDropDownReadsThePortsAgainAndKeepsTheText)
{
    // The window starts with ttyS0 as its only port.
    WindowUnderTest w({"ttyS0"});
    auto& box = w.Get<QComboBox>("CBcom");
    ASSERT_EQ(box.currentText(), "ttyS0");
    box.setEditText("/tmp/morvel-typed-port");
    PortDescription adapter;
    adapter.name = "ttyUSB0";
    adapter.description = "FT232R USB UART";
    adapter.manufacturer = "FTDI";
    adapter.serialNumber = "A50285BI";
    // The adapter is added after the window is built, so it can appear only if opening the
    // drop-down lists the ports again.
    w.ports.append(adapter);

    box.showPopup();
    ASSERT_EQ(box.count(), 2);
    EXPECT_EQ(box.itemText(0), "ttyS0");
    EXPECT_EQ(box.itemText(1), "ttyUSB0");
    // The tooltip joins the description, the manufacturer and "serial" plus the serial number,
    // separated by commas.
    EXPECT_EQ(box.itemData(1, Qt::ToolTipRole).toString(), "FT232R USB UART, FTDI, serial A50285BI");
    // Text the operator typed survives the list being refilled.
    EXPECT_EQ(box.currentText(), "/tmp/morvel-typed-port");
    box.hidePopup();

    // A chosen port keeps its place when another one goes away.
    box.setCurrentIndex(1);
    // Removing ttyS0 moves ttyUSB0 from index 1 to index 0, and it must stay the current text.
    w.ports.removeFirst();
    box.showPopup();
    box.hidePopup();
    ASSERT_EQ(box.count(), 1);
    EXPECT_EQ(box.currentText(), "ttyUSB0");
}

// Below the 440-pixel pages the information list takes the rest of the window, and at the
// window's starting size every one of the seven lines it keeps is in view.
TEST(WindowInformationList, ShowsAllSevenLinesAtTheStartingSize)
{
    WindowUnderTest w;
    w.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.window.get()));
    auto& list = w.Get<QListWidget>("ListBox1");
    w.Get<QLineEdit>("Enruser2").setText("48601000310"); // no leading plus: each press adds a line
    // Nine presses produce more than seven lines, so the list is full when its layout is checked.
    for (int press = 0; press < 9; ++press)
        w.window->BprogramujClick();
    QCoreApplication::processEvents();

    EXPECT_EQ(w.window->size(), QSize(751, 686));
    EXPECT_EQ(w.Get<QWidget>("PageControl2").height(), 440);
    const QWidget& information = w.Get<QWidget>("GroupBox1");
    // The group box's bottom edge lines up with the central widget's, so the list fills the height
    // below the pages.
    EXPECT_EQ(information.geometry().bottom(), w.window->centralWidget()->rect().bottom());
    ASSERT_EQ(list.count(), 7);
    for (int line = 0; line < list.count(); ++line) {
        const QRect shown = list.visualItemRect(list.item(line));
        EXPECT_TRUE(list.viewport()->rect().contains(shown))
            << "line " << line << " at y " << shown.top() << ".." << shown.bottom() << ", view height "
            << list.viewport()->height();
    }
    // A scroll-bar maximum of 0 means all seven lines fit without scrolling.
    EXPECT_EQ(list.verticalScrollBar()->maximum(), 0);
}

struct TimeOutCase {
    const char* name;
    sim::ModuleOptions module;
    // %1 in the status text is replaced with the port path before comparing.
    QString status; // %1 the port
};

// Makes gtest print the case name in messages instead of the raw bytes of the struct.
void PrintTo(const TimeOutCase& c, std::ostream* out) { *out << c.name; }

class WindowTimeOut : public ::testing::TestWithParam<TimeOutCase> {};

// The information list gets its one line; what happened and what to do stand in the status bar.
TEST_P(WindowTimeOut, EndsTheRunAndSaysWhatToDoInTheStatusBar)
{
    WindowUnderTest w({}, 200ms);
    sim::PtyModule module(GetParam().module);
    module.Start();
    const QString port = QString::fromStdString(module.PortPath());
    w.Get<QComboBox>("CBcom").setEditText(port);
    w.window->BprogramujClick();
    auto& list = w.Get<QListWidget>("ListBox1");
    // The four trailing spaces are part of the list line and have to match exactly.
    const QString noAnswer = QStringLiteral("No answer from module    ");
    ASSERT_TRUE(ProcessEventsUntil([&] { return !list.findItems(noAnswer, Qt::MatchExactly).isEmpty(); }, 5s));
    // The no-answer line must be the newest line in the list.
    EXPECT_EQ(list.item(list.count() - 1)->text(), noAnswer);
    EXPECT_EQ(w.window->statusBar()->currentMessage(), GetParam().status.arg(port));
    // All of it in the tooltip, a sentence a line, where the bar is too narrow.
    EXPECT_EQ(w.window->statusBar()->toolTip(), GetParam().status.arg(port).replace(QStringLiteral(". "), QStringLiteral(".\n")));
    EXPECT_TRUE(w.Get<QPushButton>("Bprogramuj").isEnabled());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // The next run starts with a clear status bar.
    w.window->BprogramujClick();
    // The message is checked straight after the click, without processing events, so the status
    // bar must be cleared when the run starts.
    EXPECT_TRUE(w.window->statusBar()->currentMessage().isEmpty());
    EXPECT_TRUE(w.window->statusBar()->toolTip().isEmpty());
    module.Stop();
}

// Two modules are tested: one that never replies, and one that answers with "*1". Each case's name
// field becomes the suffix of the test name.
INSTANTIATE_TEST_SUITE_P(
    Modules, WindowTimeOut,
    ::testing::Values(
        TimeOutCase{"Silent", {.repliesBeforeSilence = 0},
                    QStringLiteral("No answer from module: no reply to \"*2*1\". Check the module's power, the "
                                   "cable, and that %1 is the module's port.")},
        TimeOutCase{"StopOnlyAcknowledgements", {.acknowledgement = "*1"},
                    QStringLiteral("The module answered frame 1 of 27, but not as expected (its last reply: *1). "
                                   "Check that the module on %1 is a Morvel module and that no other program "
                                   "writes to that port. The module may now hold a mix of old and new settings: "
                                   "program it again.")}),
    [](const ::testing::TestParamInfo<TimeOutCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace morvel::window_test
