#include "link/open_failure_hint.h"

#include "fields/utf8_text.h"
#include "link/link_texts.h"

#include <windows.h>

namespace morvel {

namespace {

const QString kDevicePrefix = QStringLiteral("\\\\.\\");

bool IsMissingPort(int error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME
        || error == ERROR_BAD_UNIT || error == ERROR_DEV_NOT_EXIST;
}

// Windows answers "access denied" for a port another program has open.
bool IsPortInUse(int error)
{
    return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION || error == ERROR_BUSY;
}

} // namespace

QString DevicePath(const QString& portName)
{
    return portName.startsWith(QStringLiteral("\\\\")) ? portName : kDevicePrefix + portName;
}

// Windows does not tell who holds a serial port.
QList<ProcessName> ProcessesHoldingPort(const QString&)
{
    return {};
}

QString OpenFailureHint(const QString& portName, int errorNumber, const PortLister& listPorts)
{
    if (portName.isEmpty() || IsMissingPort(errorNumber))
        return MissingPortHint(portName, listPorts);
    if (IsPortInUse(errorNumber))
        return Text(texts::kHintInUseUnknown).arg(portName);
    return {};
}

} // namespace morvel
