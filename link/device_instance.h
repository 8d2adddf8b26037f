#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace morvel {

// What the instance id Windows gives a device tells of a USB adapter:
//   USB\VID_0403&PID_6001\A50285BI            vendor, product, serial number
//   FTDIBUS\VID_0403+PID_6001+A50285BIA\0000  the same through FTDI's driver (the last letter
//                                             names the chip's port and is not part of the serial)
//   USB\VID_067B&PID_2303\5&2E3AB5F&0&2        no serial number: Windows made up the last part
// Fields the id does not give stay empty.
struct DeviceInstance {
    std::optional<std::uint16_t> vendorId;
    std::optional<std::uint16_t> productId;
    QString serialNumber;
};

DeviceInstance ParseDeviceInstanceId(const QString& instanceId);

} // namespace morvel
