// Ports that will not open, and what the operator is told to do about them; the low-latency
// request on an open port.
#include "link/open_failure_hint.h"
#include "link/serial_port.h"
#include "pty_module.h"
#include "port_holder.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <ostream>

#include <grp.h>
#include <linux/serial.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvel {
namespace {

// Only this prefix is compared where the number after it is not pinned down; the other tests give
// the whole text, with 2 (ENOENT) for a missing port and 13 (EACCES) for a refused one.
const QString kUnableToOpen = QStringLiteral("Unable to open com port (win error code: ");

// Collects every byte the port hands on, so the low-latency test can wait for the module's whole
// reply; a lost port is ignored.
class Recorder : public PortListener {
public:
    void OnReception(std::string_view bytes) override { received.append(bytes); }
    void OnPortLost(const QString&) override {}
    std::string received;
};

// Fields left out stay empty, and the hint then shows the bare name: "ttyS0" is listed with no
// parenthesis, while "ttyUSB0" gets its description, maker and serial number.
PortDescription Port(const char* name, const char* description = "", const char* maker = "",
                     const char* serial = "")
{
    PortDescription port;
    port.name = QString::fromUtf8(name);
    port.description = QString::fromUtf8(description);
    port.manufacturer = QString::fromUtf8(maker);
    port.serialNumber = QString::fromUtf8(serial);
    return port;
}

// One missing-port case: the test name, the ports the lister reports, and the expected hint with
// %1 for the port that was asked for.
struct MissingCase {
    const char* name;
    PortDescriptions present;
    QString hint;
};

// GoogleTest prints a failing parameter with this, so a failure shows the case name instead of a
// dump of the struct.
void PrintTo(const MissingCase& c, std::ostream* out)
{
    *out << c.name;
}

class MissingPort : public ::testing::TestWithParam<MissingCase> {};

// Opening takes a lock file named after the port: each test asks for a name of its own.
QString MissingPortName()
{
    return OwnName(QStringLiteral("ttyUSB7-no-such-morvel-port"));
}

TEST_P(MissingPort, HintNamesThePortsThereAre)
{
    // GetParam is static, so the capture-less lambda can call it; the lister gives the case's
    // ports, not the machine's, and the hint lists exactly those.
    SerialModulePort port(SystemCalls(), [] { return GetParam().present; });
    // The name is only stored here; it must be accepted before Open, which makes the actual
    // attempt.
    ASSERT_TRUE(port.SetPortName(MissingPortName()).ok());
    const PortResult result = port.Open();
    EXPECT_EQ(result.error, QStringLiteral("Unable to open com port (win error code: 2)"));
    // %1 becomes the same generated name that was opened, so both sides match.
    EXPECT_EQ(result.hint, GetParam().hint.arg(MissingPortName()));
}

// An empty list gives the plug-the-adapter advice; a non-empty one lists each port. The last
// argument names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Lists, MissingPort,
    ::testing::Values(
        MissingCase{"NoAdapter", {},
                    QStringLiteral("There is no port %1, and no serial adapter is "
                                   "connected: plug the adapter in and check its cable.")},
        MissingCase{"OthersPresent",
                    {Port("ttyS0"), Port("ttyUSB0", "FT232R USB UART", "FTDI", "A50285BI")},
                    QStringLiteral("There is no port %1. The ports present now: ttyS0, "
                                   "ttyUSB0 (FT232R USB UART, FTDI, serial A50285BI).")}),
    [](const ::testing::TestParamInfo<MissingCase>& info) { return std::string(info.param.name); });

// Called only after the process has finished, so the whole standard output is already buffered; it
// is decoded with the local 8-bit encoding.
QString ProcessOutput(QProcess& process)
{
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// A device set up with an owner, a group and a mode, opened by the unprivileged user "nobody"
// (root opens every device), possibly through a symbolic link to it; the hint that must follow.
struct RefusalCase {
    const char* name;
    // Looked up with getgrnam and given to the device with chown; the test skips if the group is
    // absent.
    const char* group;
    // Applied to the device with chmod, e.g. 0600 for owner only or 0660 for owner and group.
    mode_t mode;
    // When set, the helper is given a symbolic link in the temporary folder instead of the device
    // path.
    bool throughLink;
    QString hint; // %1 the device as the hint names it
};

void PrintTo(const RefusalCase& c, std::ostream* out)
{
    *out << c.name;
}

class PermissionRefused : public ::testing::TestWithParam<RefusalCase> {};

// Expected when the group dialout may read and write the device; the command names "nobody"
// because that is the user the helper runs as.
const QString kJoinDialout = QStringLiteral(
    "Your user may not open %1: it belongs to the group dialout. Add yourself to that group with this command, "
    "then log out and in again:\n    sudo usermod -aG dialout nobody");
// Appended to the hints where joining a group the user may join is no help; its leading space
// joins it to the sentence before.
const QString kAskTheAdministrator = QStringLiteral(
    " Ask the administrator to give the device to a group for serial ports, such as dialout, with mode 0660 (a "
    "udev rule does that for each adapter plugged in) and to add your user to that group; then log out and in "
    "again.");

TEST_P(PermissionRefused, HintSaysWhatTheUserCanDo)
{
    const RefusalCase& refusal = GetParam();
    const passwd* nobody = ::getpwnam("nobody");
    const group* deviceGroup = ::getgrnam(refusal.group);
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    // Root is needed to chown the device and for setpriv to switch users; without any of these the
    // case is skipped rather than failed.
    if (::geteuid() != 0 || nobody == nullptr || deviceGroup == nullptr || setpriv.isEmpty())
        GTEST_SKIP() << "needs root, the user \"nobody\", the group " << refusal.group
                     << " and setpriv to give the device away and open it as another user";
    // The module's pseudo-terminal supplies a real device whose owner and mode the test can
    // change.
    sim::PtyModule module({});
    const QString device = QString::fromStdString(module.PortPath());
    const QByteArray devicePath = QFile::encodeName(device);
    // The owner is root (uid 0), and the group is the case's.
    ASSERT_EQ(::chown(devicePath.constData(), 0, deviceGroup->gr_gid), 0);
    ASSERT_EQ(::chmod(devicePath.constData(), refusal.mode), 0);
    // typed is what the helper is asked to open; named is how the hint must refer to it. Both are
    // the device unless a link is used.
    QString typed = device;
    QString named = device;
    if (refusal.throughLink) {
        typed = QDir::temp().filePath(OwnName(QStringLiteral("morvel-module")));
        // QFile::link does not overwrite an existing file, so a leftover link from an earlier run
        // is removed first.
        QFile::remove(typed);
        ASSERT_TRUE(QFile::link(device, typed));
        // The hint names the real device and, in parentheses, the link that was typed.
        named = QStringLiteral("%1 (the device %2 leads to)").arg(device, typed);
    }

    QProcess opener;
    // The helper runs with nobody's user and group IDs and no supplementary groups, so only the
    // owner, group and mode decide the open. Its "open" command prints the error, then the hint.
    opener.start(setpriv, {QStringLiteral("--reuid=%1").arg(nobody->pw_uid), QStringLiteral("--regid=%1").arg(nobody->pw_gid),
                           QStringLiteral("--clear-groups"), QStringLiteral(PORT_HELPER), QStringLiteral("open"), typed});
    // Waits at most 10 s.
    const bool finished = opener.waitForFinished(10000);
    // The link is removed before the assertion so that a failure does not leave it behind.
    if (refusal.throughLink)
        QFile::remove(typed);
    ASSERT_TRUE(finished);
    const QString output = ProcessOutput(opener);
    // Exit code 1 is expected for the refused open; on any other code, both outputs are printed.
    ASSERT_EQ(opener.exitCode(), 1) << output.toStdString() << opener.readAllStandardError().toStdString();
    // The first line is the error; the rest, up to the final newline, is the hint.
    const qsizetype firstLineEnd = output.indexOf(u'\n');
    EXPECT_EQ(output.left(firstLineEnd), QStringLiteral("Unable to open com port (win error code: 13)"));
    EXPECT_EQ(output.mid(firstLineEnd + 1), refusal.hint.arg(named) + u'\n');
}

// 0660 with dialout asks the user to join it; 0600 allows only root; 0660 with group root is an
// administrators' group, so joining is not suggested; the link case must give the dialout hint
// with the device named through the link.
INSTANTIATE_TEST_SUITE_P(
    Devices, PermissionRefused,
    ::testing::Values(
        RefusalCase{"GroupMayReadAndWrite", "dialout", 0660, false, kJoinDialout},
        RefusalCase{"OnlyTheOwnerMay", "root", 0600, false,
                    QStringLiteral("Your user may not open %1: its mode 0600 lets only its owner, root, read and write it.")
                        + kAskTheAdministrator},
        RefusalCase{"GroupOfAdministrators", "root", 0660, false,
                    QStringLiteral("Your user may not open %1: its mode 0660 lets only its owner, root, and the group "
                                   "root read and write it, and root is a group of administrators.")
                        + kAskTheAdministrator},
        RefusalCase{"ThroughALink", "dialout", 0660, true, kJoinDialout}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST(PortRefused, InUseHintNamesTheProcessThatHoldsThePort)
{
    sim::PtyModule module({});
    const QString path = QString::fromStdString(module.PortPath());
    // The holder keeps the device open; the expected hint names its PID as port_helper.
    PortHolder holder(path);
    ASSERT_TRUE(holder.Holding());
    const qint64 holderPid = holder.Pid();

    SerialModulePort port;
    ASSERT_TRUE(port.SetPortName(path).ok());
    const PortResult result = port.Open();
    // Released as soon as the result is in hand, which already holds the hint, so the device is
    // free again.
    holder.Release();

    EXPECT_TRUE(result.error.startsWith(kUnableToOpen)) << result.error.toStdString();
    // startsWith, since more advice may follow this sentence.
    EXPECT_TRUE(result.hint.startsWith(
        QStringLiteral("%1 is in use by PID %2 (port_helper): close that program and try again.")
            .arg(path)
            .arg(holderPid)))
        << result.hint.toStdString();
    // A pseudo-terminal is no ttyACM port: ModemManager never probes it.
    EXPECT_FALSE(result.hint.contains(QStringLiteral("ModemManager"))) << result.hint.toStdString();
}

// A lock file whose PID now belongs to a program that does not hold the port names nobody; the
// program that holds the port open is named.
TEST(PortRefused, InUseNamesOnlyTheProcessesThatHoldTheDevice)
{
    sim::PtyModule module({});
    const QString path = QString::fromStdString(module.PortPath());
    // A live process whose PID goes into the lock file below but which never opens the device.
    QProcess unrelated;
    unrelated.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(unrelated.waitForStarted());
    // The name lock files give a pseudo-terminal: "LCK..pts_3" for /dev/pts/3.
    const QString lockFile = QDir::tempPath() + QStringLiteral("/LCK..") + path.mid(5).replace(u'/', u'_');
    {
        QFile lock(lockFile);
        // NewOnly fails if the file exists, so a lock left by someone else stops the test instead
        // of being overwritten.
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly | QIODevice::NewOnly)) << lockFile.toStdString();
        // The lock holds the PID as decimal text followed by a newline.
        lock.write(QByteArray::number(unrelated.processId()) + '\n');
    }
    PortHolder holder(path);
    // Queried while both the misleading lock and the real holder exist.
    const QList<ProcessName> holders = ProcessesHoldingPort(path);
    // Cleanup comes before the assertions so that a failed one leaves neither the lock file nor
    // the sleep process behind.
    QFile::remove(lockFile);
    unrelated.kill();
    unrelated.waitForFinished();
    ASSERT_TRUE(holder.Holding());
    // Only the real holder is listed; the PID from the lock file is dropped because that process
    // does not hold the device.
    EXPECT_EQ(holders, QList<ProcessName>({ProcessName{long(holder.Pid()), QStringLiteral("port_helper")}}));
}

struct ModemManagerCase {
    const char* device;
    bool running;
    bool mayHold;
};

TEST(PortRefused, ModemManagerIsNamedOnlyForATtyAcmDeviceWhileItRuns)
{
    // Only a ttyACM device with ModemManager running gives true; ttyUSB and pseudo-terminal
    // devices give false even while it runs.
    const ModemManagerCase cases[] = {
        {"/dev/ttyACM0", true, true},
        {"/dev/ttyACM0", false, false},
        {"/dev/ttyUSB0", true, false},
        {"/dev/pts/3", true, false},
    };
    for (const ModemManagerCase& c : cases) {
        // The other processes and their PIDs are arbitrary; only the name ModemManager matters to
        // the check.
        QList<ProcessName> running{{1, QStringLiteral("systemd")}, {77, QStringLiteral("minicom")}};
        if (c.running)
            running << ProcessName{812, QStringLiteral("ModemManager")};
        EXPECT_EQ(ModemManagerMayHold(QString::fromLatin1(c.device), running), c.mayHold)
            << c.device << (c.running ? " with" : " without") << " ModemManager";
    }
}

// Whatever error the open gave, a name that is no serial port is called that, without a list of
// processes or the ModemManager advice; a terminal that exists is not.
TEST(PortRefused, NameThatIsNoSerialPortIsCalledSo)
{
    QTemporaryDir folder;
    // An empty regular file, which exists but is no terminal.
    const QString file = folder.filePath(QStringLiteral("kowalski.orv"));
    {
        QFile settings(file);
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    }
    // A named pipe: a file that is no terminal and no regular file either.
    const QString fifo = folder.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The current folder is changed so that the relative name below resolves inside the temporary
    // folder, and it is restored at the end.
    const QString previousFolder = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    // One listed port, so each hint ends with "The ports present now: ttyS0."
    const PortLister ports = [] { return PortDescriptions{Port("ttyS0")}; };
    struct Case {
        QString name;
        int errorNumber;
    };
    // Each name is paired with an error an open might report. Even with ENOENT, "kowalski.orv"
    // resolves from the current folder to the empty file, so the hint calls it no serial port
    // instead of missing.
    const Case cases[] = {
        {QStringLiteral("/dev/null"), ENOTTY},
        {QStringLiteral("/dev/null"), EBUSY}, // another program held the lock of the same name
        {file, ENOTTY},
        {folder.path(), EISDIR},
        {fifo, ENOTTY},
        {QStringLiteral("kowalski.orv"), ENOENT}, // a settings file of this folder after --port
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OpenFailureHint(c.name, c.errorNumber, ports),
                  c.name + QStringLiteral(" is not a serial port. The ports present now: ttyS0."))
            << c.name.toStdString() << " " << c.errorNumber;
    }
    // With no ports listed, the no-adapter advice replaces the list.
    EXPECT_EQ(OpenFailureHint(QStringLiteral("/dev/null"), ENOTTY, {}),
              QStringLiteral("/dev/null is not a serial port, and no serial adapter is connected: plug the adapter in "
                             "and check its cable."));
    sim::PtyModule module({});
    // A real pseudo-terminal with EBUSY gets the in-use hint, not "not a serial port".
    EXPECT_FALSE(OpenFailureHint(QString::fromStdString(module.PortPath()), EBUSY, ports).contains("not a serial port"));
    EXPECT_TRUE(QDir::setCurrent(previousFolder));
}

// How a driver answers the serial settings ioctls.
enum class Driver {
    WithTheSetting,     // reads and takes the settings
    WithoutTheSetting,  // refuses the read (TIOCGSERIAL), as pseudo-terminals do
    RefusingTheChange,  // reads them but refuses the change (TIOCSSERIAL)
};

// The real calls for the line; the serial settings ioctls answered as the driver would.
class SerialSettingsCalls final : public PortSystemCalls {
public:
    explicit SerialSettingsCalls(Driver driver)
        : driver_(driver)
    {
    }
    // Reads, writes and polls go to SystemCalls(), so the bytes really cross the pseudo-terminal;
    // only the two serial-settings calls are answered here.
    ssize_t Write(int fd, const void* bytes, std::size_t count) override { return SystemCalls().Write(fd, bytes, count); }
    ssize_t Read(int fd, void* bytes, std::size_t count) override { return SystemCalls().Read(fd, bytes, count); }
    int Poll(pollfd* fds, nfds_t count, int timeoutMs) override { return SystemCalls().Poll(fds, count, timeoutMs); }
    // Every driver except WithoutTheSetting returns zeroed settings, so any flag in a later change
    // was set by the port itself.
    int GetSerial(int, serial_struct& settings) override
    {
        if (driver_ == Driver::WithoutTheSetting) {
            errno = ENOTTY;
            return -1;
        }
        settings = serial_struct{};
        return 0;
    }
    // The flags are recorded before the refusal check, so a refused change is counted as well.
    int SetSerial(int, const serial_struct& settings) override
    {
        flagsSet.push_back(settings.flags);
        if (driver_ == Driver::RefusingTheChange) {
            errno = EPERM;
            return -1;
        }
        return 0;
    }
    std::vector<int> flagsSet; // every change asked for, taken or refused

private:
    Driver driver_;
};

class LowLatency : public ::testing::TestWithParam<Driver> {};

TEST_P(LowLatency, IsAskedForAfterOpeningAndARefusalChangesNothing)
{
    const Driver driver = GetParam();
    sim::PtyModule module({});
    // Started so that the module answers what is written to it.
    module.Start();
    SerialSettingsCalls calls(driver);
    // The empty lister is never consulted on this path, since the open succeeds.
    SerialModulePort port(calls, {});
    Recorder recorder;
    port.SetListener(&recorder);
    ASSERT_TRUE(port.SetPortName(QString::fromStdString(module.PortPath())).ok());
    ASSERT_TRUE(port.Open().ok());
    // The "*2*1" / "OK*1" exchange shows the port still works after a refused or absent setting.
    ASSERT_TRUE(port.Write("*2*1").ok());
    EXPECT_TRUE(ProcessEventsUntil([&] { return recorder.received == "OK*1"; })) << recorder.received;
    EXPECT_TRUE(port.IsOpen());
    // A refused read means no change is attempted; otherwise exactly one change is asked for with
    // ASYNC_LOW_LATENCY set, whether the driver takes it or not.
    if (driver == Driver::WithoutTheSetting) {
        EXPECT_TRUE(calls.flagsSet.empty());
    } else {
        ASSERT_EQ(calls.flagsSet.size(), 1u);
        EXPECT_NE(calls.flagsSet[0] & ASYNC_LOW_LATENCY, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Drivers, LowLatency,
                         ::testing::Values(Driver::WithTheSetting, Driver::WithoutTheSetting, Driver::RefusingTheChange),
                         [](const ::testing::TestParamInfo<Driver>& info) {
                             // Names the instances after the enumerators; the return after the
                             // switch keeps every path returning a value.
                             switch (info.param) {
                             case Driver::WithTheSetting:
                                 return std::string("WithTheSetting");
                             case Driver::WithoutTheSetting:
                                 return std::string("WithoutTheSetting");
                             case Driver::RefusingTheChange:
                                 return std::string("RefusingTheChange");
                             }
                             return std::string();
                         });

} // namespace
} // namespace morvel
