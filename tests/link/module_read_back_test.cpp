// The read-back a verification uses: the reading run, with its image handed to the caller.
#include "link/module_link.h"

#include "link_fakes.h"
#include "model/defaults.h"
#include "model/image_codec.h"
#include "model/record_fields.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Its own namespace: the test programs are built with their files compiled together.
namespace morvel::module_read_back_test {
namespace {

using testing::FakeControls;
using testing::FakeHooks;
using testing::FakeInfoList;
using testing::FakePort;
using testing::FakeTimer;

// Restated on purpose.
const std::string kRead = "*3*1";
// The first bytes a programming run writes. IsRefusedWhileAnotherRunIsGoing expects them to be the
// port's only write, so a refused read-back must send nothing.
const std::string kStart = "*2*1";
// Compared whole, trailing spaces included, against the only list line a timed-out read-back
// leaves.
const QString kNoAnswer = QStringLiteral("No answer from module    ");
// Two refusal texts. This one is for a read-back asked for while a read-back runs; the next is for
// one asked for while a programming or reading run goes on.
const QString kReadBackGoing =
    QStringLiteral("The module is being read for a verification: wait for its result, then try again.");
const QString kReadBackRefused = QStringLiteral("The module is being programmed or read: verify it once that run has ended.");

class ReadBack : public ::testing::Test {
protected:
    // Builds two different images. `image` comes from the shared record, which the read-back must
    // leave alone. `memory` is what the module holds; both its input text and its last two data
    // bytes contain the stop pair "*1", so a reader ending at the first "*1" would stop early.
    ReadBack()
    {
        ApplyDefaults(record);
        UserNumber(record, 1).assign("+48601234567");
        EncodeImage(record, image);
        TSettingsRecord inModule;
        ApplyDefaults(inModule);
        InputText(inModule, 5, 2).assign("Alarm *1 w garazu"); // the stop pair inside the data
        EncodeImage(inModule, memory);
        memory.bytes[1698] = '*';
        memory.bytes[1699] = '1';
    }

    // The module's answer to the read command: 'L', the first 1700 bytes of `memory`, then the
    // closing "*1", 1703 bytes in all.
    std::string Reply() const
    {
        std::string reply(1, 'L');
        reply.append(memory.bytes.begin(), memory.bytes.begin() + 1700);
        return reply + "*1";
    }
    void Deliver(std::string_view bytes) { port.Deliver(bytes); }

    FakeInfoList list;
    FakeControls controls;
    FakeTimer timer;
    FakePort port;
    FakeHooks hooks{controls};
    TSettingsRecord record;
    TEepromImage image;
    TEepromImage memory;
    // Declared last, so every fake and both shared buffers it is given are constructed before it.
    ModuleLink link{LinkEnvironment{list, controls, timer, port, hooks}, record, image};
};

// Runs the same read-back check once for each chunk size given below.
class ReadBackInChunks : public ReadBack, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(ReadBackInChunks, HandsTheWholeImageOverAndTouchesNothingShared)
{
    const TSettingsRecord recordBefore = record;
    const TEepromImage imageBefore = image;
    link.StartReadBack(QStringLiteral("COM1"));
    EXPECT_EQ(port.writes, std::vector<std::string>{kRead});
    EXPECT_TRUE(link.readingBack());
    const std::string reply = Reply();
    // Feeds the reply in slices of GetParam() bytes, and the last slice may be shorter. With 64,
    // for example, 1703 = 26 × 64 + 39.
    for (std::size_t at = 0; at < reply.size(); at += GetParam())
        Deliver(std::string_view(reply).substr(at, GetParam()));

    EXPECT_EQ(hooks.ends, std::vector<RunEnd>{RunEnd::ReadBackDone});
    TEepromImage expected;
    std::copy(memory.bytes.begin(), memory.bytes.begin() + 1700, expected.bytes.begin());
    // Beyond the 1700 data bytes, the handed-over image must match a default-constructed one.
    EXPECT_EQ(link.readBackImage(), expected);
    // The record, the shared image and the info list stay as they were, and nothing is loaded: the
    // result goes only to readBackImage().
    EXPECT_EQ(record, recordBefore);
    EXPECT_EQ(image, imageBefore);
    EXPECT_EQ(hooks.loads, 0);
    EXPECT_TRUE(list.lines.isEmpty());
    EXPECT_FALSE(link.readingBack());
    EXPECT_FALSE(link.runInProgress());
    EXPECT_FALSE(timer.enabled);
    EXPECT_TRUE(controls.Idle());
}

// One byte per delivery, 64-byte slices, and the whole 1703-byte reply in a single delivery.
INSTANTIATE_TEST_SUITE_P(Chunks, ReadBackInChunks, ::testing::Values(1, 64, 1703));

TEST_F(ReadBack, KeepsAPortLeftOpenAndDropsWhatItHolds)
{
    link.StartReadBack(QStringLiteral("COM1"));
    EXPECT_EQ(port.opens, 1); // a closed port is opened
    Deliver(Reply());
    // A second read-back on the same open port does no new open or close, but input left on the
    // port is discarded once.
    link.StartReadBack(QStringLiteral("COM1"));
    EXPECT_EQ(port.opens, 1);
    EXPECT_EQ(port.closes, 0);
    EXPECT_EQ(port.discards, 1);
    Deliver(Reply());
    link.StartReadBack(QStringLiteral("COM2")); // another port: closed and opened under its name
    EXPECT_EQ(port.name, QStringLiteral("COM2"));
    EXPECT_EQ(port.opens, 2);
    EXPECT_EQ(hooks.ends, (std::vector<RunEnd>{RunEnd::ReadBackDone, RunEnd::ReadBackDone}));
}

TEST_F(ReadBack, OtherRunsAreRefusedWhileItReads)
{
    link.StartReadBack(QStringLiteral("COM1"));
    // Each of these three starts is refused while the read-back runs, with one RunEnd::Refused
    // apiece, and none writes to the port.
    link.StartProgramming(QStringLiteral("COM1"));
    link.StartReading(QStringLiteral("COM1"));
    link.StartReadBack(QStringLiteral("COM1"));

    EXPECT_EQ(port.writes, std::vector<std::string>{kRead});
    EXPECT_EQ(list.lines, QStringList{kReadBackGoing}); // standing as the newest line, said once
    EXPECT_EQ(hooks.ends, (std::vector<RunEnd>{RunEnd::Refused, RunEnd::Refused, RunEnd::Refused}));
    EXPECT_EQ(hooks.stores, 0);
    EXPECT_TRUE(controls.Idle());
    EXPECT_TRUE(link.readingBack()); // the read-back itself goes on
    Deliver(Reply());
    EXPECT_EQ(hooks.ends.back(), RunEnd::ReadBackDone);
}

TEST_F(ReadBack, IsRefusedWhileAnotherRunIsGoing)
{
    link.StartProgramming(QStringLiteral("COM1"));
    link.StartReadBack(QStringLiteral("COM1"));
    EXPECT_EQ(port.writes, std::vector<std::string>{kStart});
    EXPECT_EQ(list.lines, QStringList{kReadBackRefused});
    EXPECT_EQ(link.progState(), ProgState::psStarting);

    // After the timer tick, StartReading is accepted while the read-back is still refused. The
    // reply then loads exactly once.
    link.Timer1Timer();
    link.StartReading(QStringLiteral("COM1"));
    link.StartReadBack(QStringLiteral("COM1"));
    EXPECT_EQ(list.lines.back(), kReadBackRefused);
    EXPECT_FALSE(link.readingBack());
    Deliver(Reply());
    EXPECT_EQ(hooks.loads, 1); // the described reading run was not disturbed
}

// Verifications asked for again and again while programming sends: the progress line stays in the
// list and goes on counting.
TEST_F(ReadBack, RepeatedRefusalsKeepTheProgressLine)
{
    link.StartProgramming(QStringLiteral("COM1"));
    // Acknowledges the start command, so programming goes on to send frames.
    Deliver("OK*1");
    for (int click = 0; click < 10; ++click)
        link.StartReadBack(QStringLiteral("COM1"));
    // Acknowledges frame 1. The refusal line was added in between, so progressLine() must still
    // point at the progress line inside the list.
    Deliver("OK*1");
    ASSERT_GE(link.progressLine(), 0);
    ASSERT_LT(link.progressLine(), list.LineCount());
    EXPECT_TRUE(list.lines[link.progressLine()].startsWith(QString::fromUtf8("Postęp: 3% "))) // frame 1 acknowledged
        << list.lines[link.progressLine()].toStdString();
    // Ten refused clicks add the refusal text only once, but one RunEnd each.
    EXPECT_EQ(list.lines.count(kReadBackRefused), 1);
    EXPECT_EQ(hooks.ends.size(), 10u);
}

// Silence or a stop before the whole memory is there: "could not verify", never "verified".
TEST_F(ReadBack, ATimedOutOrShortReadBackIsNeverDone)
{
    link.StartReadBack(QStringLiteral("COM1"));
    // 900 reply bytes and then a "*1" stop make 902 of 1703 bytes. The run keeps waiting, and the
    // timer ends it as timed out.
    Deliver(Reply().substr(0, 900));
    Deliver("*1");
    link.Timer1Timer();
    EXPECT_EQ(hooks.ends, std::vector<RunEnd>{RunEnd::TimedOut});
    EXPECT_EQ(hooks.endTexts, QStringList{QStringLiteral("the module sent only 902 of the 1703 bytes of its reply")});
    EXPECT_EQ(list.lines, QStringList{kNoAnswer});
    EXPECT_FALSE(link.readingBack());
    // A failed read-back leaves readBackImage() equal to a default image.
    EXPECT_EQ(link.readBackImage(), TEepromImage{});
}

} // namespace
} // namespace morvel::module_read_back_test
