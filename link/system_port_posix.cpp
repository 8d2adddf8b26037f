/*
 * On Linux the module port is a SerialModulePort over SystemCalls, handed the lister whose ports a
 * failed open's hint names.
 */
#include "link/system_port.h"

#include "link/serial_port.h"

namespace morvel {

std::unique_ptr<ModulePort> MakeSystemPort(PortLister listPorts)
{
    return std::make_unique<SerialModulePort>(SystemCalls(), std::move(listPorts));
}

} // namespace morvel
