#pragma once

#include <QStringList>

// Windows only (registry_ports_windows.cpp).
namespace morvel {

// The port names a registry key lists as its values' data, read as ListSerialPorts reads
// HARDWARE\DEVICEMAP\SERIALCOMM: values by index from 0 up to the first that cannot be read (no
// more values, a name longer than 255 characters, data longer than 256 bytes), each value's
// data as text up to its terminating zero, the value names and types ignored; unsorted. A key
// that does not open lists nothing. `root` is an HKEY.
QStringList PortNamesInRegistry(void* root, const wchar_t* key);

} // namespace morvel
