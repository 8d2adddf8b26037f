// The serial layer on real pseudo-terminals: names, opening, errors, receptions.
#include "link/port_list.h"
#include "link/serial_port.h"
#include "pty_module.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <ostream>

#include <QLocale>
#include <QStringList>

#include <string>

// Its own namespace: the test programs are built with their files compiled together.
namespace morvel::serial_port_test {
namespace {

// One sorting case: the locale's name, the names as given, and the order expected.
struct SortCase {
    const char* locale;
    QStringList names;
    QStringList sorted;
};

// Lets gtest print a case as its locale followed by the comma-joined names, instead of raw bytes.
void PrintTo(const SortCase& c, std::ostream* out)
{
    *out << c.locale << ' ' << c.names.join(u',').toStdString();
}

class PortNameOrder : public ::testing::TestWithParam<SortCase> {};

TEST_P(PortNameOrder, IgnoresCaseAndComparesCharacterByCharacterInTheLocalesOrder)
{
    // The locale is built from its Latin-1 name, so "C" gives the C locale; an empty list must
    // stay empty.
    EXPECT_EQ(SortPortNames(GetParam().names, QLocale(QString::fromLatin1(GetParam().locale))), GetParam().sorted);
}

// Names that code-point order puts elsewhere: the locale sorts "_" before "-" before digits, and
// Polish sorts "ś" after every "s".
INSTANTIATE_TEST_SUITE_P(
    Names, PortNameOrder,
    ::testing::Values(SortCase{"en_US", {"COM2", "COM10", "COM1"}, {"COM1", "COM10", "COM2"}},
                      SortCase{"en_US", {"ttyUSB2", "ttyUSB10", "ttyS0"}, {"ttyS0", "ttyUSB10", "ttyUSB2"}},
                      SortCase{"en_US", {"com3", "COM20", "Com1"}, {"Com1", "COM20", "com3"}},
                      SortCase{"en_US", {"ttyS1", "ttyS-1", "ttyS_1"}, {"ttyS_1", "ttyS-1", "ttyS1"}},
                      SortCase{"pl_PL", {"ttyt", "ttyś", "ttySb"}, {"ttySb", "ttyś", "ttyt"}},
                      SortCase{"en_US", {"ttyt", "ttyś", "ttySb"}, {"ttyś", "ttySb", "ttyt"}},
                      SortCase{"C", {"COM2", "com10", "COM1"}, {"COM1", "com10", "COM2"}},
                      SortCase{"en_US", {}, {}}));

// Collects every reception in arrival order into one string, and every loss message.
class Recorder : public PortListener {
public:
    void OnReception(std::string_view bytes) override { received.append(bytes); }
    void OnPortLost(const QString& error) override { lost << error; }
    std::string received;
    QStringList lost;
};

// On the pseudo-terminal build the message still carries the Windows-styled wording with the
// system's number, 2 for a path that does not exist.
TEST(SerialModulePort, MissingDeviceGivesTheOpenErrorWithTheSystemErrorNumber)
{
    SerialModulePort port;
    // Setting a name does not open anything; the failure comes only from Open.
    ASSERT_TRUE(port.SetPortName(OwnName(QStringLiteral("/dev/no-such-morvel-port"))).ok());
    const PortResult result = port.Open();
    EXPECT_EQ(result.error, QStringLiteral("Unable to open com port (win error code: 2)"));
    // A failed open leaves the port closed.
    EXPECT_FALSE(port.IsOpen());
}

TEST(SerialModulePort, PortInUseCannotBeOpenedTwice)
{
    // This module is never started: opening needs only its pseudo-terminal path.
    sim::PtyModule module({});
    const QString path = QString::fromStdString(module.PortPath());
    SerialModulePort first;
    SerialModulePort second;
    ASSERT_TRUE(first.SetPortName(path).ok());
    ASSERT_TRUE(first.Open().ok());
    ASSERT_TRUE(second.SetPortName(path).ok());
    const PortResult result = second.Open();
    // Only the prefix is checked; the error number is not fixed here.
    EXPECT_TRUE(result.error.startsWith(QStringLiteral("Unable to open com port (win error code: ")))
        << result.error.toStdString();
    // The refused second open must not disturb the first.
    EXPECT_TRUE(first.IsOpen());
}

TEST(SerialModulePort, WritesReachTheDeviceAndRepliesReachTheListener)
{
    sim::PtyModule module({});
    // Started before the port opens, so the module answers the write.
    module.Start();
    SerialModulePort port;
    Recorder recorder;
    // The listener is set before Open, so no early reception is missed.
    port.SetListener(&recorder);
    ASSERT_TRUE(port.SetPortName(QString::fromStdString(module.PortPath())).ok());
    ASSERT_TRUE(port.Open().ok());
    ASSERT_TRUE(port.Write("*2*1").ok());
    // The module answers "*2*1" with "OK*1"; the received bytes are printed if the wait times out.
    EXPECT_TRUE(ProcessEventsUntil([&] { return recorder.received == "OK*1"; })) << recorder.received;
    // The write counts as exactly one programming start on the module.
    EXPECT_EQ(module.Counters().programmingStarts, 1);
}

TEST(SerialModulePort, SameNameKeepsThePortOpenAnotherNameReopensIt)
{
    // Only module B is started, so an "OK*1" reply can only come from B, which proves the port
    // moved there.
    sim::PtyModule moduleA({});
    sim::PtyModule moduleB({});
    moduleB.Start();
    SerialModulePort port;
    Recorder recorder;
    port.SetListener(&recorder);
    ASSERT_TRUE(port.SetPortName(QString::fromStdString(moduleA.PortPath())).ok());
    ASSERT_TRUE(port.Open().ok());
    // Giving the same name again keeps the port open without reopening it.
    ASSERT_TRUE(port.SetPortName(QString::fromStdString(moduleA.PortPath())).ok());
    EXPECT_TRUE(port.IsOpen());

    ASSERT_TRUE(port.SetPortName(QString::fromStdString(moduleB.PortPath())).ok());
    // A different name closes the port and opens it again on the new device, so IsOpen stays true.
    EXPECT_TRUE(port.IsOpen());
    ASSERT_TRUE(port.Write("*2*1").ok());
    EXPECT_TRUE(ProcessEventsUntil([&] { return recorder.received == "OK*1"; }));
    EXPECT_EQ(moduleB.Counters().programmingStarts, 1);
}

TEST(SerialModulePort, WriteOnAClosedPortFails)
{
    SerialModulePort port;
    // No name was set and Open was never called, yet Write reports a failure instead of doing
    // nothing.
    EXPECT_TRUE(port.Write("*3*1").error.startsWith(QStringLiteral("WriteFile function failed (win error code: ")));
}

TEST(SerialModulePort, HangUpIsReportedOnceAndClosesThePort)
{
    sim::ModuleOptions options;
    // A hang-up threshold of 0 bytes; the test then expects the loss to follow its first write.
    options.hangUpAfterBytes = 0;
    sim::PtyModule module(options);
    module.Start();
    SerialModulePort port;
    Recorder recorder;
    port.SetListener(&recorder);
    ASSERT_TRUE(port.SetPortName(QString::fromStdString(module.PortPath())).ok());
    ASSERT_TRUE(port.Open().ok());
    ASSERT_TRUE(port.Write("*2*1").ok());
    ASSERT_TRUE(ProcessEventsUntil([&] { return !recorder.lost.isEmpty(); }));
    // The loss report and the closing are awaited separately, because the test does not assume
    // they arrive in the same event.
    EXPECT_TRUE(ProcessEventsUntil([&] { return !port.IsOpen(); }));
    // One more event pass, so that a second loss report, if one were queued, would be counted
    // below.
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.lost.size(), 1);
    EXPECT_TRUE(recorder.lost.first().startsWith(QStringLiteral("Com port lost (win error code: ")));
}

} // namespace
} // namespace morvel::serial_port_test
