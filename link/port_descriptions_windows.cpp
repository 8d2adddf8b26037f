/*
 * Builds the Windows port descriptions. The names come from the registry list, and each name is
 * matched, ignoring case, to a present device of the ports setup class whose PortName registry
 * value equals it. The matched device's description, manufacturer and instance ID supply the
 * details. The instance ID is parsed for the USB serial number and vendor and product identifiers.
 * Names with no matching device keep only their name and device path.
 */
#include "link/port_descriptions.h"

#include "link/device_instance.h"
#include "link/open_failure_hint.h"
#include "link/port_list.h"

#include <windows.h>
// After windows.h; initguid.h makes this file define the device class's GUID.
#include <initguid.h>
#include <devguid.h>
#include <setupapi.h>

namespace morvel {

namespace {

// One device of the ports class as SetupAPI describes it.
struct PortDevice {
    QString portName;
    QString description;
    QString manufacturer;
    QString instanceId;
};

QString Property(HDEVINFO devices, SP_DEVINFO_DATA& device, DWORD property)
{
    // The buffer starts zeroed and the call is offered one wchar_t less than its size, so the text
    // ends with a zero even when the stored value lacks one. A failed call, including one whose
    // value is too long, gives empty.
    wchar_t text[512] = {};
    if (!SetupDiGetDeviceRegistryPropertyW(devices, &device, property, nullptr, reinterpret_cast<BYTE*>(text),
                                           sizeof text - sizeof(wchar_t), nullptr))
        return {};
    return QString::fromWCharArray(text);
}

QString PortNameOf(HDEVINFO devices, SP_DEVINFO_DATA& device)
{
    // PortName, such as "COM3", lives in the device's hardware key; a device whose key does not
    // open has no port name.
    const HKEY key = SetupDiOpenDevRegKey(devices, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
    if (key == INVALID_HANDLE_VALUE)
        return {};
    wchar_t name[256] = {};
    // One wchar_t is held back, so the zeroed last element terminates whatever name is read.
    DWORD size = sizeof name - sizeof(wchar_t);
    DWORD type = 0;
    // Only a REG_SZ value counts; any other type leaves the name empty.
    const bool read = RegQueryValueExW(key, L"PortName", nullptr, &type, reinterpret_cast<BYTE*>(name), &size)
                          == ERROR_SUCCESS
        && type == REG_SZ;
    RegCloseKey(key);
    return read ? QString::fromWCharArray(name) : QString();
}

QList<PortDevice> PresentPortDevices()
{
    QList<PortDevice> found;
    // DIGCF_PRESENT leaves out devices that are installed but not connected now.
    const HDEVINFO devices = SetupDiGetClassDevsW(&GUID_DEVCLASS_PORTS, nullptr, nullptr, DIGCF_PRESENT);
    if (devices == INVALID_HANDLE_VALUE)
        return found;
    SP_DEVINFO_DATA device{};
    // cbSize must be set before enumerating; the same structure is reused for every index.
    device.cbSize = sizeof device;
    // Enumeration ends at the first index SetupDiEnumDeviceInfo refuses.
    for (DWORD index = 0; SetupDiEnumDeviceInfo(devices, index, &device); ++index) {
        PortDevice port;
        port.portName = PortNameOf(devices, device);
        // A device without a port name is skipped, so it can never match a listed name.
        if (port.portName.isEmpty())
            continue;
        port.description = Property(devices, device, SPDRP_DEVICEDESC);
        port.manufacturer = Property(devices, device, SPDRP_MFG);
        wchar_t instance[512] = {};
        // An instance ID that cannot be read stays empty and is still handed to
        // ParseDeviceInstanceId later.
        if (SetupDiGetDeviceInstanceIdW(devices, &device, instance, DWORD(std::size(instance) - 1), nullptr))
            port.instanceId = QString::fromWCharArray(instance);
        found << port;
    }
    SetupDiDestroyDeviceInfoList(devices);
    return found;
}

} // namespace

// The names come from the registry as the port box lists them; SetupAPI adds what it knows of
// each (adapters without a driver entry keep only their names).
PortDescriptions ListPortDescriptions()
{
    const QList<PortDevice> devices = PresentPortDevices();
    PortDescriptions ports;
    for (const QString& name : ListSerialPorts()) {
        PortDescription port;
        port.name = name;
        port.systemLocation = DevicePath(name);
        // The first device whose port name matches wins; later devices with the same name are
        // ignored.
        for (const PortDevice& device : devices) {
            if (device.portName.compare(name, Qt::CaseInsensitive) != 0)
                continue;
            const DeviceInstance instance = ParseDeviceInstanceId(device.instanceId);
            port.description = device.description;
            port.manufacturer = device.manufacturer;
            port.serialNumber = instance.serialNumber;
            port.vendorId = instance.vendorId;
            port.productId = instance.productId;
            break;
        }
        ports << port;
    }
    return ports;
}

} // namespace morvel
