/*
 * Builds the Linux port descriptions from QSerialPortInfo, copying each port's names, texts and
 * USB identifiers. It then reorders them by the port box's name sort, so that the details line up
 * with the order ListSerialPorts gives.
 */
#include "link/port_descriptions.h"

#include "link/port_list.h"

#include <QSerialPortInfo>
#include <QStringList>

#include <algorithm>

namespace morvel {

namespace {

PortDescription Describe(const QSerialPortInfo& info)
{
    PortDescription port;
    port.name = info.portName();
    port.systemLocation = info.systemLocation();
    port.description = info.description();
    port.manufacturer = info.manufacturer();
    port.serialNumber = info.serialNumber();
    // Identifiers the system does not report stay empty optionals, which makes IsUsbAdapter false
    // for that port.
    if (info.hasVendorIdentifier())
        port.vendorId = info.vendorIdentifier();
    if (info.hasProductIdentifier())
        port.productId = info.productIdentifier();
    return port;
}

} // namespace

PortDescriptions ListPortDescriptions()
{
    PortDescriptions ports;
    QStringList names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        ports << Describe(info);
        names << info.portName();
    }
    // The order is the port box's own (SortPortNames); the details follow their names.
    PortDescriptions sorted;
    for (const QString& name : SortPortNames(names)) {
        // Each match is erased once taken, so two ports of the same name each come out once
        // instead of the first one twice.
        const auto found = std::find_if(ports.begin(), ports.end(),
                                        [&](const PortDescription& port) { return port.name == name; });
        if (found == ports.end())
            continue;
        sorted << *found;
        ports.erase(found);
    }
    return sorted;
}

} // namespace morvel
