#include "link/open_failure_hint.h"

#include "fields/utf8_text.h"
#include "link/link_texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace morvel {

namespace {

const QString kDeviceFolder = QStringLiteral("/dev/");
const QString kProcFolder = QStringLiteral("/proc/");
// Where serial programs, Qt's among them, keep their "LCK..<port>" files.
const QStringList kLockFolders = {
    QStringLiteral("/var/lock"), QStringLiteral("/run/lock"), QStringLiteral("/etc/locks"),
    QStringLiteral("/var/spool/locks"), QStringLiteral("/var/spool/uucp"), QStringLiteral("/tmp"),
    QStringLiteral("/var/tmp"), QStringLiteral("/var/lock/lockdev"), QDir::tempPath()};
constexpr qint64 kLockFileReadLimit = 64;
// The system's class of terminal devices, serial ports among them.
constexpr char kTerminalClass[] = "tty";
// Groups whose members can read raw disks or memory, or become root: joining one to reach a
// serial port would give a user far more than the port.
const QStringList kAdministratorsGroups = {
    QStringLiteral("root"), QStringLiteral("sudo"),  QStringLiteral("wheel"), QStringLiteral("admin"),
    QStringLiteral("adm"),  QStringLiteral("staff"), QStringLiteral("disk"),  QStringLiteral("kmem"),
    QStringLiteral("shadow")};

// The name lock files carry for a device: its path below /dev with '/' made '_'
// ("ttyUSB0", "pts_3"), or the whole path for a device elsewhere.
QString LockName(const QString& devicePath)
{
    QString name = devicePath.startsWith(kDeviceFolder) ? devicePath.mid(kDeviceFolder.size()) : devicePath;
    return QStringLiteral("LCK..") + name.replace(u'/', u'_');
}

QString CommandOf(long pid)
{
    QFile comm(kProcFolder + QString::number(pid) + QStringLiteral("/comm"));
    if (!comm.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(comm.readAll()).trimmed();
}

bool IsRunning(long pid)
{
    return pid > 0 && QFileInfo::exists(kProcFolder + QString::number(pid));
}

// A lock file starts with the PID of its owner, in decimal, possibly after blanks.
long LockOwner(const QString& lockFile)
{
    QFile file(lockFile);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray head = file.read(kLockFileReadLimit).trimmed();
    qsizetype digits = 0;
    while (digits < head.size() && head.at(digits) >= '0' && head.at(digits) <= '9')
        ++digits;
    return head.left(digits).toLong();
}

// Whether the process holds the device open; nothing when its descriptors cannot be read (another
// user's process, to all but root).
std::optional<bool> HoldsOpen(long pid, const QString& canonicalPath)
{
    const QDir descriptors(kProcFolder + QString::number(pid) + QStringLiteral("/fd"));
    if (!descriptors.isReadable())
        return std::nullopt;
    const QStringList entries = descriptors.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
    return std::any_of(entries.begin(), entries.end(), [&](const QString& entry) {
        return QFileInfo(descriptors.filePath(entry)).symLinkTarget() == canonicalPath;
    });
}

QList<long> LockOwners(const QString& devicePath, const QString& canonicalPath)
{
    QStringList names = {LockName(devicePath)};
    if (canonicalPath != devicePath)
        names << LockName(canonicalPath);
    QList<long> owners;
    for (const QString& folder : kLockFolders) {
        for (const QString& name : names) {
            const long pid = LockOwner(folder + u'/' + name);
            if (!IsRunning(pid) || owners.contains(pid))
                continue;
            // A stale lock can name a PID the system has given to an unrelated program since.
            if (!canonicalPath.isEmpty() && HoldsOpen(pid, canonicalPath) == false)
                continue;
            owners << pid;
        }
    }
    return owners;
}

// Every other process whose open descriptors include the device (only our own user's
// processes unless we are root: the system hides the others').
QList<long> DescriptorHolders(const QString& canonicalPath)
{
    QList<long> holders;
    const QStringList processes = QDir(kProcFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& process : processes) {
        bool isNumber = false;
        const long pid = process.toLong(&isNumber);
        if (!isNumber || pid == ::getpid())
            continue;
        if (HoldsOpen(pid, canonicalPath) == true)
            holders << pid;
    }
    return holders;
}

QString ListedProcesses(const QList<ProcessName>& processes)
{
    QStringList named;
    for (const ProcessName& process : processes)
        named << Text(texts::kHintProcess).arg(process.pid).arg(process.command);
    return named.join(QStringLiteral(", "));
}

// A character device the system files under another class than terminals (/dev/null, /dev/zero
// are "mem"). Pseudo-terminals have no entry there, and count as terminals.
bool IsOtherDevice(dev_t device)
{
    const QString subsystem = QStringLiteral("/sys/dev/char/%1:%2/subsystem").arg(major(device)).arg(minor(device));
    const QString target = QFileInfo(subsystem).symLinkTarget();
    return !target.isEmpty() && QFileInfo(target).fileName() != QLatin1String(kTerminalClass);
}

// A serial port is a character device that is a terminal: a file, a folder or a pipe is none, nor
// is a device that refuses the terminal settings (/dev/null). A bare name that is no device under
// /dev but a file in the current folder (a settings file typed after --port) is none either.
bool IsNotASerialPort(const QString& portName, int errorNumber)
{
    struct stat node {};
    if (::stat(QFile::encodeName(DevicePath(portName)).constData(), &node) == 0)
        return !S_ISCHR(node.st_mode) || errorNumber == ENOTTY || IsOtherDevice(node.st_rdev);
    return !portName.contains(u'/') && ::stat(QFile::encodeName(portName).constData(), &node) == 0;
}

// Every running process by its command name.
QList<ProcessName> RunningProcesses()
{
    QList<ProcessName> running;
    for (const QString& process : QDir(kProcFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isNumber = false;
        const long pid = process.toLong(&isNumber);
        if (isNumber)
            running << ProcessName{pid, CommandOf(pid)};
    }
    return running;
}

QString UserName()
{
    if (const passwd* user = ::getpwuid(::geteuid()))
        return QString::fromLocal8Bit(user->pw_name);
    return QString::fromLocal8Bit(std::getenv("USER"));
}

QString OwnerName(uid_t uid)
{
    const passwd* owner = ::getpwuid(uid);
    return owner != nullptr ? QString::fromLocal8Bit(owner->pw_name) : QString::number(uid);
}

QString GroupName(gid_t gid)
{
    const group* members = ::getgrgid(gid);
    return members != nullptr ? QString::fromLocal8Bit(members->gr_name) : QString::number(gid);
}

// "0660": the permission bits as chmod takes them.
QString Mode(const struct stat& device)
{
    return QStringLiteral("%1").arg(device.st_mode & 07777, 4, 8, QLatin1Char('0'));
}

bool GroupMayReadAndWrite(const struct stat& device)
{
    return (device.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP);
}

bool IsAdministratorsGroup(gid_t gid, const QString& name)
{
    return gid == 0 || kAdministratorsGroups.contains(name);
}

// The device the port name reaches, with the typed name beside it when that was a link: the
// permissions that refused are the device's, and the operator knows the port by the typed name.
QString NamedDevice(const QString& devicePath)
{
    const QString device = QFileInfo(devicePath).canonicalFilePath();
    if (device.isEmpty() || device == devicePath)
        return devicePath;
    return Text(texts::kHintLinkedDevice).arg(device, devicePath);
}

// Joining the device's group is the cure only when that group may read and write it and is not
// one that makes its members administrators; otherwise only the administrator can help.
QString PermissionHint(const QString& devicePath, const struct stat& device)
{
    const QString named = NamedDevice(devicePath);
    const QString groupName = GroupName(device.st_gid);
    if (!GroupMayReadAndWrite(device)) {
        return Text(texts::kHintOwnerOnly).arg(named, Mode(device), OwnerName(device.st_uid)) + u' '
            + Text(texts::kHintAskAdministrator);
    }
    if (IsAdministratorsGroup(device.st_gid, groupName)) {
        return Text(texts::kHintAdministratorsGroup).arg(named, Mode(device), OwnerName(device.st_uid), groupName)
            + u' ' + Text(texts::kHintAskAdministrator);
    }
    return Text(texts::kHintPermission).arg(named, groupName, UserName());
}

QString InUseHint(const QString& devicePath, const QList<ProcessName>& holders)
{
    const QString named = NamedDevice(devicePath);
    const QString who = holders.isEmpty() ? Text(texts::kHintInUseUnknown).arg(named)
                                          : Text(texts::kHintInUseBy).arg(named, ListedProcesses(holders));
    if (!ModemManagerMayHold(QFileInfo(devicePath).canonicalFilePath(), RunningProcesses()))
        return who;
    return who + u' ' + Text(texts::kHintModemManager);
}

bool IsMissingDevice(int errorNumber)
{
    return errorNumber == ENOENT || errorNumber == ENODEV || errorNumber == ENXIO;
}

} // namespace

QString DevicePath(const QString& portName)
{
    return portName.startsWith(u'/') ? portName : kDeviceFolder + portName;
}

QList<ProcessName> ProcessesHoldingPort(const QString& devicePath)
{
    const QString canonicalPath = QFileInfo(devicePath).canonicalFilePath();
    QList<long> pids = LockOwners(devicePath, canonicalPath);
    if (!canonicalPath.isEmpty()) {
        for (const long pid : DescriptorHolders(canonicalPath)) {
            if (!pids.contains(pid))
                pids << pid;
        }
    }
    QList<ProcessName> processes;
    for (const long pid : pids)
        processes << ProcessName{pid, CommandOf(pid)};
    return processes;
}

QString OpenFailureHint(const QString& portName, int errorNumber, const PortLister& listPorts)
{
    if (!portName.isEmpty() && IsNotASerialPort(portName, errorNumber))
        return NotASerialPortHint(portName, listPorts);
    const QString devicePath = DevicePath(portName);
    struct stat device {};
    const QByteArray path = QFile::encodeName(devicePath);
    if (portName.isEmpty() || ::stat(path.constData(), &device) != 0 || IsMissingDevice(errorNumber))
        return MissingPortHint(portName, listPorts);
    if (::faccessat(AT_FDCWD, path.constData(), R_OK | W_OK, AT_EACCESS) != 0 && errno == EACCES)
        return PermissionHint(devicePath, device);
    const QList<ProcessName> holders = ProcessesHoldingPort(devicePath);
    // A lock another program holds reaches us as a refusal too.
    if (!holders.isEmpty() || errorNumber == EBUSY || errorNumber == EACCES || errorNumber == EPERM)
        return InUseHint(devicePath, holders);
    return {};
}

} // namespace morvel
