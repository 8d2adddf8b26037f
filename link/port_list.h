#pragma once

#include <QLocale>
#include <QStringList>

namespace morvel {

// Sorts port names as text in the order of `locale`, ignoring case, character by character with
// no numeric ordering: COM1, COM10, COM2. Names equal but for case keep their order.
QStringList SortPortNames(QStringList names, const QLocale& locale = QLocale());

// The machine's serial ports, sorted as above in the current locale. Pseudo-terminals are never
// listed: their path can be typed as a port name instead. On Windows the names are the values'
// data under HKEY_LOCAL_MACHINE\HARDWARE\DEVICEMAP\SERIALCOMM ("COM1"); no key, no ports.
QStringList ListSerialPorts();

// Whether a port of that name is there now: its device exists (Linux), the system lists it
// (Windows, letter case aside).
bool PortIsPresent(const QString& portName);

} // namespace morvel
