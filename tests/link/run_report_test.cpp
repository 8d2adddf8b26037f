// What a run reports beyond the information list: the step a time-out waited for, the wire
// trace with the codes masked, and the counts of what crossed the line.
#include "link/module_link.h"
#include "link/monitored_port.h"
#include "link/timeout_step.h"
#include "link/wire_trace.h"

#include "link_fakes.h"
#include "model/defaults.h"
#include "model/image_codec.h"
#include "model/record_fields.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

// Its own namespace: the test programs are built with their files compiled together.
namespace morvel::run_report_test {
namespace {

using testing::FakeControls;
using testing::FakeHooks;
using testing::FakeInfoList;
using testing::FakePort;
using testing::FakeTimer;

// 27 frames: one of 25 bytes and 26 of 45, making 25 + 26 × 45 = 1195 programmed bytes.
constexpr int kFrames = 27;
constexpr std::size_t kProgrammedBytes = 1195;
// Distinct digit strings, so finding either one in a trace shows that masking failed.
const std::string kSimPin = "7395";
const std::string kAccessCode = "5846";
// Where the image holds the codes' characters: the access code's four bytes, the PIN's four
// between its quotes.
constexpr std::size_t kAccessCodeAt = 35, kPinAt = 99;

// The shown bytes of every trace line in one direction, in order.
std::vector<std::string> Traced(const std::vector<std::string>& lines, const char* direction)
{
    // A line reads like "      12.5 ms  send  OK*1"; the text after the marker is kept, and lines
    // without it, such as the "----" notes, are skipped.
    std::vector<std::string> bytes;
    const std::string marker = std::string(" ms  ") + direction + "  ";
    for (const std::string& line : lines) {
        const std::size_t at = line.find(marker);
        if (at != std::string::npos)
            bytes.push_back(line.substr(at + marker.size()));
    }
    return bytes;
}

// The bytes a trace line shows: printable text as it is, "<FF 05>" as the bytes in hex.
std::string BytesShown(std::string_view shown)
{
    // PrintableBytes writes '<' itself as "<3C>", so every '<' in shown text opens a hex group. In
    // "<FF 05>", the pairs start at 1 and 4, then 7 fails the test against '>' at 6, giving the
    // bytes 0xFF and 0x05.
    std::string bytes;
    for (std::size_t at = 0; at < shown.size();) {
        if (shown[at] != '<') {
            bytes.push_back(shown[at++]);
            continue;
        }
        const std::size_t close = shown.find('>', at);
        if (close == std::string_view::npos) {
            // Non-fatal: the test goes on with the bytes decoded so far.
            ADD_FAILURE() << "unclosed hex in " << shown;
            return bytes;
        }
        for (std::size_t digits = at + 1; digits + 1 < close; digits += 3)
            bytes.push_back(char(std::stoi(std::string(shown.substr(digits, 2)), nullptr, 16)));
        at = close + 1;
    }
    return bytes;
}

// Every write a trace shows, as bytes.
std::vector<std::string> SentBytes(const std::vector<std::string>& lines)
{
    std::vector<std::string> writes;
    for (const std::string& shown : Traced(lines, "send"))
        writes.push_back(BytesShown(shown));
    return writes;
}

// What a programming run that ends with "*5*1" writes: "*2*1", the image bytes 0 to 1194 in
// 27 frames (25 bytes in the first, 45 in each other, each between "*0" and "*1"), "*5*1".
std::vector<std::string> ExpectedWrites(const TEepromImage& image)
{
    // Frame 1 takes bytes 0 to 24, frame 2 takes 25 to 69, and so on, until frame 27 ends at
    // offset 1195.
    std::vector<std::string> writes{"*2*1"};
    std::size_t offset = 0;
    for (int frame = 1; frame <= kFrames; ++frame) {
        const std::size_t payload = frame == 1 ? 25 : 45;
        const auto from = image.bytes.begin() + std::ptrdiff_t(offset);
        writes.push_back("*0" + std::string(from, from + std::ptrdiff_t(payload)) + "*1");
        offset += payload;
    }
    EXPECT_EQ(offset, kProgrammedBytes);
    writes.push_back("*5*1");
    return writes;
}

class RunReport : public ::testing::Test {
protected:
    // The defaults come first, then the two codes, so the image holds the known digits; the trace
    // is attached so that everything crossing the monitored port is recorded.
    RunReport()
    {
        ApplyDefaults(record);
        SimPin(record).assign(kSimPin);
        SmsAccessCode(record).assign(kAccessCode);
        monitored.SetTrace(&trace);
    }

    // The fake port hands the bytes to the monitored port, which traces them as received before
    // the link sees them.
    void Deliver(std::string_view bytes) { port.Deliver(bytes); }
    void Acknowledge(int times)
    {
        for (int ack = 0; ack < times; ++ack)
            Deliver("OK*1");
    }
    // A programming run whose last frame gets a reply without "OK*1", so that the tool also
    // sends "*5*1", which the module then confirms.
    void ProgramUntilFinished()
    {
        link.StartProgramming(QStringLiteral("COM1"));
        Acknowledge(kFrames); // "*2*1" and frames 1 to 26
        // The reply to frame 27 is not "OK*1", so the link goes on to send "*5*1".
        Deliver("NO*1");
        Deliver("OK*1");
    }
    // The member hides the free function of the same name, so the call must be qualified.
    std::vector<std::string> Traced(const char* direction) const { return run_report_test::Traced(lines, direction); }
    // "L", then the first 1700 image bytes, then "*1": 1703 bytes in all.
    std::string ReadReply() const
    {
        TEepromImage memory;
        EncodeImage(record, memory);
        std::string reply = "L";
        reply.append(memory.bytes.begin(), memory.bytes.begin() + 1700);
        return reply + "*1";
    }

    std::vector<std::string> lines;
    // The trace records the tool's side with the codes masked; "lines" is declared first so it
    // exists before the trace's callback can be called.
    WireTrace trace{[this](const std::string& line) { lines.push_back(line); }, WireTrace::Side::Tool,
                    SecretCodes::Masked};
    FakeInfoList list;
    FakeControls controls;
    FakeTimer timer;
    FakePort port;
    // Members are built in declaration order: monitored wraps port, hooks uses controls, and link,
    // built last, uses them all.
    MonitoredPort monitored{port};
    FakeHooks hooks{controls};
    TSettingsRecord record;
    TEepromImage image;
    ModuleLink link{LinkEnvironment{list, controls, timer, monitored, hooks}, record, image};
};

TEST_F(RunReport, TraceOfAProgrammingRunHoldsEveryWriteInOrderWithTheCodesMasked)
{
    TEepromImage expected;
    EncodeImage(record, expected);
    // The four bytes at an offset in the unmasked image.
    const auto codeAt = [&](std::size_t offset) {
        return std::string(expected.bytes.begin() + std::ptrdiff_t(offset), expected.bytes.begin() + std::ptrdiff_t(offset) + 4);
    };
    // These confirm that the codes lie at the assumed offsets, so the masked copy hides exactly
    // them.
    ASSERT_EQ(codeAt(kAccessCodeAt), kAccessCode);
    ASSERT_EQ(codeAt(kPinAt), kSimPin);
    TEepromImage masked = expected;
    std::fill_n(masked.bytes.begin() + kAccessCodeAt, 4, '*');
    std::fill_n(masked.bytes.begin() + kPinAt, 4, '*');

    ProgramUntilFinished();
    ASSERT_EQ(hooks.ends, std::vector<RunEnd>{RunEnd::ProgrammingDone});
    EXPECT_EQ(SentBytes(lines), ExpectedWrites(masked));
    // 27 "OK*1" replies for "*2*1" and frames 1 to 26, then "NO*1" for frame 27 and "OK*1" for
    // "*5*1".
    std::vector<std::string> replies(kFrames, "OK*1");
    replies.insert(replies.end(), {"NO*1", "OK*1"});
    EXPECT_EQ(Traced("recv"), replies);
    // The counts cover the image frames only: 27 frames and 1195 bytes, not "*2*1" or "*5*1".
    EXPECT_EQ(monitored.counts().frames, kFrames);
    EXPECT_EQ(monitored.counts().imageBytes, kProgrammedBytes);

    std::vector<std::string> shownLines;
    // A second trace with the codes shown replaces the first; a second run must then show the real
    // digits.
    WireTrace shown{[&](const std::string& line) { shownLines.push_back(line); }, WireTrace::Side::Tool,
                    SecretCodes::Shown};
    monitored.SetTrace(&shown);
    ProgramUntilFinished();
    EXPECT_EQ(SentBytes(shownLines), ExpectedWrites(expected));
}

TEST_F(RunReport, ReadReplyInPiecesHasItsCodesMasked)
{
    link.StartReading(QStringLiteral("COM1"));
    const std::string reply = ReadReply();
    // With 7-byte pieces the 1703 bytes arrive in 244 deliveries, the last of 2 bytes, so the
    // codes can straddle pieces.
    for (std::size_t at = 0; at < reply.size(); at += 7)
        Deliver(std::string_view(reply).substr(at, 7));
    ASSERT_EQ(hooks.ends, std::vector<RunEnd>{RunEnd::ReadDone});
    // The link itself gets the codes unmasked.
    EXPECT_EQ(SimPin(std::as_const(record)), kSimPin);

    // The pieces are joined before searching, so a code split across two trace lines would still
    // be found.
    std::string received;
    for (const std::string& piece : Traced("recv"))
        received += piece;
    EXPECT_EQ(received.find(kSimPin), std::string::npos);
    EXPECT_EQ(received.find(kAccessCode), std::string::npos);
    EXPECT_NE(received.find("\"****\""), std::string::npos);
    // The count covers the whole reply, including "L" and "*1": 1703 bytes.
    EXPECT_EQ(monitored.counts().bytesReceived, reply.size());
}

// The module's side of the same wire: what it receives is what the tool sends.
TEST(WireTraceSides, TheModulesTraceMasksWhatItReceives)
{
    std::vector<std::string> lines;
    WireTrace trace{[&](const std::string& line) { lines.push_back(line); }, WireTrace::Side::Module,
                    SecretCodes::Masked};
    // 49 bytes: "*0", 10 'a', the access code, 31 'b', "*1". After the 25 bytes of frame 1, the
    // code sits at image offset 25 + 10 = 35.
    std::string frame2 = "*0" + std::string(10, 'a') + "5846" + std::string(31, 'b') + "*1";
    trace.Record(WireDirection::ToModule, "*2*1");
    trace.Record(WireDirection::ToModule, "*0" + std::string(25, 'x') + "*1");
    trace.Record(WireDirection::FromModule, "OK*1");
    // Split after the code's first digit: the first piece masks that one digit, and the second
    // masks the other three, so masking follows the image position across pieces.
    trace.Record(WireDirection::ToModule, frame2.substr(0, 13)); // a frame may come in pieces
    trace.Record(WireDirection::ToModule, frame2.substr(13));
    ASSERT_EQ(lines.size(), 5u);
    // On the module's side, what goes to the module is shown as "recv" and its replies as "send".
    EXPECT_TRUE(lines[0].ends_with(" ms  recv  *2*1")) << lines[0];
    EXPECT_TRUE(lines[2].ends_with(" ms  send  OK*1")) << lines[2];
    EXPECT_TRUE(lines[3].ends_with("recv  *0aaaaaaaaaa*")) << lines[3];
    EXPECT_TRUE(lines[4].ends_with("recv  ***bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb*1")) << lines[4];
}

// On both sides the time counts from the write or reception that completes a command starting a
// run; bytes of a frame that look like one start nothing.
TEST(WireTraceSides, TimeCountsFromTheCommandThatBeganTheRun)
{
    using namespace std::chrono_literals;
    for (const WireTrace::Side side : {WireTrace::Side::Module, WireTrace::Side::Tool}) {
        const bool module = side == WireTrace::Side::Module;
        const std::string toModule = module ? "recv" : "send", fromModule = module ? "send" : "recv";
        // The fake clock starts at zero and is advanced by hand, so every time printed is exact.
        std::chrono::steady_clock::time_point now{};
        std::vector<std::string> lines;
        WireTrace trace{[&](const std::string& line) { lines.push_back(line); }, side, SecretCodes::Shown,
                        [&] { return now; }};
        now += 5s;
        // Before any command, the time counts from the clock's starting point: 5000.0 ms.
        trace.Record(WireDirection::ToModule, "xy");
        now += 2s;
        trace.Record(WireDirection::ToModule, "*2*1");
        now += 12500us;
        trace.Record(WireDirection::FromModule, "OK*1");
        now += 100ms;
        // The "*3*1" inside an image frame does not restart the time: 12.5 + 100 = 112.5 ms.
        trace.Record(WireDirection::ToModule, "*0*3*1" + std::string(21, 'x') + "*1");
        now += 7s;
        // "*3" and "*1" arrive in separate writes; the line that completes "*3*1" restarts the
        // time at 0.0, while the "*3" line still shows 7112.5 ms.
        trace.Record(WireDirection::ToModule, "*3");
        now += 1ms;
        trace.Record(WireDirection::ToModule, "*1");
        now += 3ms;
        trace.Note("port lost");
        EXPECT_EQ(lines, (std::vector<std::string>{
                             "    5000.0 ms  " + toModule + "  xy",
                             "       0.0 ms  " + toModule + "  *2*1",
                             "      12.5 ms  " + fromModule + "  OK*1",
                             "     112.5 ms  " + toModule + "  *0*3*1xxxxxxxxxxxxxxxxxxxxx*1",
                             "    7112.5 ms  " + toModule + "  *3",
                             "       0.0 ms  " + toModule + "  *1",
                             "       3.0 ms  ----  port lost",
                         }))
            << (module ? "module" : "tool");
    }
}

struct PrintCase {
    std::string bytes;
    std::string printed;
};

// The printed form is shown because the raw bytes may be unprintable.
void PrintTo(const PrintCase& c, std::ostream* out)
{
    *out << c.printed;
}

class Printable : public ::testing::TestWithParam<PrintCase> {};

TEST_P(Printable, TextStaysOtherBytesBecomeHex)
{
    EXPECT_EQ(PrintableBytes(GetParam().bytes), GetParam().printed);
}

// Consecutive unprintable bytes share one bracket, '<' becomes "<3C>" while '>' stays as it is, CR
// and LF become hex, and empty input stays empty.
INSTANTIATE_TEST_SUITE_P(
    Bytes, Printable,
    ::testing::Values(PrintCase{"OK*1", "OK*1"}, PrintCase{std::string("*0\xFF\xFF\x05", 5), "*0<FF FF 05>"},
                      PrintCase{std::string("a\0b", 3), "a<00>b"}, PrintCase{"<x>", "<3C>x>"},
                      PrintCase{"\r\n", "<0D 0A>"}, PrintCase{"", ""}));

struct StepCase {
    const char* name;
    // Capture-less lambdas convert to this pointer; each one drives the link to the state under
    // test.
    void (*drive)(ModuleLink& link, FakePort& port);
    QString step;
};

void PrintTo(const StepCase& c, std::ostream* out)
{
    *out << c.name;
}

// A link among fakes, for the tests of what a time-out reports.
class LinkAmongFakes : public ::testing::Test {
protected:
    FakeInfoList list;
    FakeControls controls;
    FakeTimer timer;
    FakePort port;
    FakeHooks hooks{controls};
    TSettingsRecord record;
    TEepromImage image;
    // Unlike RunReport, this link talks to the fake port directly, with no trace in between.
    ModuleLink link{LinkEnvironment{list, controls, timer, port, hooks}, record, image};
};

class WaitingStepTest : public LinkAmongFakes, public ::testing::WithParamInterface<StepCase> {};

TEST_P(WaitingStepTest, NamesTheStepThatGotNoReply)
{
    ApplyDefaults(record);
    GetParam().drive(link, port);
    EXPECT_EQ(WaitingStep(link), GetParam().step);
    // Fires the time-out: the list gets the no-answer line, trailing spaces included, and
    // WaitingStep is then empty.
    link.Timer1Timer();
    EXPECT_EQ(list.lines.back(), QStringLiteral("No answer from module    "));
    EXPECT_EQ(WaitingStep(link), QString());
}

// A free function, since the cases' function pointers cannot reach the fixture's members.
void Acknowledged(FakePort& port, int times)
{
    for (int ack = 0; ack < times; ++ack)
        port.Deliver("OK*1");
}

// One acknowledgement confirms "*2*1", leaving frame 1 awaited; 12 leave frame 12 awaited; 27
// cover "*2*1" and frames 1 to 26, and the reply still awaited, to the last frame, is called the
// closing reply. The read case counts 800 + 12 = 812 bytes across two deliveries.
INSTANTIATE_TEST_SUITE_P(
    Runs, WaitingStepTest,
    ::testing::Values(
        StepCase{"Start", [](ModuleLink& link, FakePort&) { link.StartProgramming(QStringLiteral("COM1")); },
                 QStringLiteral("no reply to \"*2*1\"")},
        StepCase{"FirstFrame",
                 [](ModuleLink& link, FakePort& port) {
                     link.StartProgramming(QStringLiteral("COM1"));
                     Acknowledged(port, 1);
                 },
                 QStringLiteral("no reply to frame 1 of 27")},
        StepCase{"Frame12",
                 [](ModuleLink& link, FakePort& port) {
                     link.StartProgramming(QStringLiteral("COM1"));
                     Acknowledged(port, 12);
                 },
                 QStringLiteral("no reply to frame 12 of 27")},
        StepCase{"Closing",
                 [](ModuleLink& link, FakePort& port) {
                     link.StartProgramming(QStringLiteral("COM1"));
                     Acknowledged(port, 27);
                 },
                 QStringLiteral("no closing reply after frame 27")},
        StepCase{"Read", [](ModuleLink& link, FakePort&) { link.StartReading(QStringLiteral("COM1")); },
                 QStringLiteral("no reply to \"*3*1\"")},
        StepCase{"ReadStopped",
                 [](ModuleLink& link, FakePort& port) {
                     link.StartReading(QStringLiteral("COM1"));
                     port.Deliver(std::string(800, 'm'));
                     port.Deliver(std::string(12, 'm'));
                 },
                 QStringLiteral("the module's memory stopped after 812 of 1701 bytes")}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

struct TimeOutCase {
    const char* name;
    void (*drive)(ModuleLink& link, FakePort& port);
    QString unexpectedReply;
    QString advice; // %1 the port
};

void PrintTo(const TimeOutCase& c, std::ostream* out)
{
    *out << c.name;
}

class TimeOutReportTest : public LinkAmongFakes, public ::testing::WithParamInterface<TimeOutCase> {};

// A module that answered wrongly is told apart from a silent one, and each says what to do.
TEST_P(TimeOutReportTest, SaysHowTheModuleAnsweredAndWhatToDo)
{
    ApplyDefaults(record);
    const TimeOutCase& c = GetParam();
    c.drive(link, port);
    // The port name given here fills %1 in the advice.
    const TimeOutReport report = ReportTimeOut(link, QStringLiteral("ttyUSB0"));
    EXPECT_EQ(report.step, WaitingStep(link));
    EXPECT_EQ(report.unexpectedReply, c.unexpectedReply);
    EXPECT_EQ(report.advice, c.advice.arg(QStringLiteral("ttyUSB0")));
}

const QString kCheckPower = QStringLiteral("Check the module's power, the cable, and that %1 is the module's port.");
const QString kCheckModule =
    QStringLiteral("Check that the module on %1 is a Morvel module and that no other program writes to that port.");
// Added where at least one frame was answered, as in the cases below; its leading newline puts it
// on its own line.
const QString kProgramAgain = QStringLiteral("\nThe module may now hold a mix of old and new settings: program it again.");

// "ERR" to "*2*1" is an unexpected reply. A lone "*1" for frame 3 comes after three
// acknowledgements. Noise of 30 + 28 + 2 = 60 bytes is cut to its last 40 after "...". An "ERR"
// followed by two acknowledgements leaves no unexpected reply, and the advice is about power. A
// read that stopped after 800 bytes gets the power advice alone.
INSTANTIATE_TEST_SUITE_P(
    Runs, TimeOutReportTest,
    ::testing::Values(
        TimeOutCase{"SilentAtStart", [](ModuleLink& link, FakePort&) { link.StartProgramming(QStringLiteral("COM1")); },
                    {}, kCheckPower},
        TimeOutCase{"RefusedStart",
                    [](ModuleLink& link, FakePort& port) {
                        link.StartProgramming(QStringLiteral("COM1"));
                        port.Deliver("ERR");
                    },
                    QStringLiteral("the module answered \"*2*1\", but not as expected (its last reply: ERR)"), kCheckModule},
        TimeOutCase{"StopAloneForAFrame",
                    [](ModuleLink& link, FakePort& port) {
                        link.StartProgramming(QStringLiteral("COM1"));
                        Acknowledged(port, 3);
                        port.Deliver("*1");
                    },
                    QStringLiteral("the module answered frame 3 of 27, but not as expected (its last reply: *1)"),
                    kCheckModule + kProgramAgain},
        TimeOutCase{"LongNoiseShowsItsLast40Bytes",
                    [](ModuleLink& link, FakePort& port) {
                        link.StartProgramming(QStringLiteral("COM1"));
                        Acknowledged(port, 1);
                        port.Deliver(std::string(30, 'a'));
                        port.Deliver(std::string(28, 'b') + "\xFF\x01");
                    },
                    QStringLiteral("the module answered frame 1 of 27, but not as expected (its last reply: "
                                   "...aaaaaaaaaabbbbbbbbbbbbbbbbbbbbbbbbbbbb<FF 01>)"),
                    kCheckModule + kProgramAgain},
        TimeOutCase{"AnsweredStepThenSilence",
                    [](ModuleLink& link, FakePort& port) {
                        link.StartProgramming(QStringLiteral("COM1"));
                        port.Deliver("ERR");
                        Acknowledged(port, 2);
                    },
                    {}, kCheckPower + kProgramAgain},
        TimeOutCase{"ReadThatStopped",
                    [](ModuleLink& link, FakePort& port) {
                        link.StartReading(QStringLiteral("COM1"));
                        port.Deliver(std::string(800, 'm'));
                    },
                    {}, kCheckPower}),
    [](const ::testing::TestParamInfo<TimeOutCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace morvel::run_report_test
