/*
 * On Windows the ports are the SERIALCOMM registry names, sorted. A port is present when this list
 * holds its name, ignoring case, so every check reads the registry again.
 */
#include "link/port_list.h"

#include "link/registry_ports.h"

#include <windows.h>

namespace morvel {

QStringList ListSerialPorts()
{
    return SortPortNames(PortNamesInRegistry(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM"));
}

bool PortIsPresent(const QString& portName)
{
    return ListSerialPorts().contains(portName, Qt::CaseInsensitive);
}

} // namespace morvel
