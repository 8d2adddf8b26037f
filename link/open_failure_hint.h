#pragma once

#include "link/port_descriptions.h"

#include <QString>

namespace morvel {

// A running process as the system names it.
struct ProcessName {
    long pid = 0;
    QString command; // its command name, e.g. "minicom"
    bool operator==(const ProcessName&) const = default;
};

// The device a port name opens: a path stays as it is, a bare name lies under /dev. On Windows
// every name is opened in its \\.\NAME form, which "COM10" and above need.
QString DevicePath(const QString& portName);

// The processes that hold the device open, by PID: those whose open descriptors include it, and
// those a lock file names unless their descriptors show that they do not hold it (a stale lock
// whose PID went to another program). Only the descriptors of our own user's processes can be
// read, unless we are root. Windows tells no such thing: there the list is empty.
QList<ProcessName> ProcessesHoldingPort(const QString& devicePath);

// Whether ModemManager may be what holds a port in use: the device is a ttyACM one and a process
// of that name runs among `running`.
bool ModemManagerMayHold(const QString& canonicalDevice, const QList<ProcessName>& running);

// What the operator should do about a port that would not open, from what the system says about
// it now: that a name which is no terminal device (a file, a folder, /dev/null) is not a serial
// port; for a permission refusal the group to join, or, when no group may be joined for it,
// that the administrator must give the device to one; the program that holds a port in use; the
// ports that exist for a missing one. A refused or held device is named as the device a typed
// link leads to. Empty when the system says nothing that helps.
// `errorNumber` is the open's error (ENOENT, EACCES, EBUSY, ...; on Windows the GetLastError
// number, where a port in use is refused as ERROR_ACCESS_DENIED: the hint then says so, and a
// missing port lists the ports there are). The system's side lives in open_failure_hint.cpp
// and open_failure_hint_windows.cpp.
QString OpenFailureHint(const QString& portName, int errorNumber, const PortLister& listPorts);

// For a port that is not there: that no adapter is connected, or which ports there are now.
QString MissingPortHint(const QString& portName, const PortLister& listPorts);
// For a name that is no serial port (a file, a folder, /dev/null): that it is none, and which
// ports there are now.
QString NotASerialPortHint(const QString& portName, const PortLister& listPorts);

} // namespace morvel
