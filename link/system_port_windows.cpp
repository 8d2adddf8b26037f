/*
 * On Windows the module port is a Win32ModulePort, handed the lister its failed-open hints use.
 */
#include "link/system_port.h"

#include "link/win32_port.h"

namespace morvel {

std::unique_ptr<ModulePort> MakeSystemPort(PortLister listPorts)
{
    return std::make_unique<Win32ModulePort>(std::move(listPorts));
}

} // namespace morvel
