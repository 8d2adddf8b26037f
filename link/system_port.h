#pragma once

#include "link/link_interfaces.h"
#include "link/port_descriptions.h"

#include <memory>

namespace morvel {

// The module's serial port on the system the program runs on, with the link's line settings
// (115200 baud, 8 data bits, no parity, 1 stop bit, no flow control, DTR and RTS inactive,
// opened exclusively): QSerialPort on Linux (link/serial_port.h), the Win32 serial calls on
// Windows (link/win32_port.h). `listPorts` gives the ports a failed open's hint names.
std::unique_ptr<ModulePort> MakeSystemPort(PortLister listPorts = ListPortDescriptions);

} // namespace morvel
