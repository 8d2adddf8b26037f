/*
 * On Linux the port list is the names QSerialPortInfo reports, sorted as the port box sorts them.
 * A port is present when its device path exists.
 */
#include "link/port_list.h"

#include "link/open_failure_hint.h"

#include <QFileInfo>
#include <QSerialPortInfo>

namespace morvel {

QStringList ListSerialPorts()
{
    QStringList names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        names << info.portName();
    return SortPortNames(std::move(names));
}

bool PortIsPresent(const QString& portName)
{
    return QFileInfo::exists(DevicePath(portName));
}

} // namespace morvel
