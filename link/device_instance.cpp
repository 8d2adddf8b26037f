/*
 * Turns a Windows device instance id into a DeviceInstance. HexField finds the four hex digits
 * after "VID_" or "PID_" anywhere in the id. SerialNumber splits the id on backslashes and reads
 * the serial from the third part for USB ids, or from the third '+' field of the second part for
 * FTDIBUS ids. A serial number is looked for only once a vendor id was found.
 */
#include "link/device_instance.h"

#include <QRegularExpression>
#include <QStringList>

namespace morvel {

namespace {

std::optional<std::uint16_t> HexField(const QString& id, const QString& label)
{
    const QRegularExpression field(label + QStringLiteral("_([0-9A-Fa-f]{4})"));
    const QRegularExpressionMatch match = field.match(id);
    if (!match.hasMatch())
        return std::nullopt;
    // The match holds exactly four hex digits, so the value always fits 16 bits: "0403" gives
    // 0x0403.
    return static_cast<std::uint16_t>(match.captured(1).toUShort(nullptr, 16));
}

QString SerialNumber(const QString& instanceId)
{
    const QStringList parts = instanceId.split(u'\\');
    if (parts.size() < 3)
        return {};
    const QString bus = parts.at(0).toUpper();
    if (bus == QStringLiteral("USB")) {
        // An id Windows made up holds '&'; a serial number never does.
        return parts.at(2).contains(u'&') ? QString() : parts.at(2);
    }
    if (bus == QStringLiteral("FTDIBUS")) {
        const QStringList fields = parts.at(1).split(u'+');
        // A field of "A50285BIA" becomes "A50285BI". The length check keeps at least one letter
        // after the port letter is chopped.
        if (fields.size() >= 3 && fields.at(2).size() > 1)
            return fields.at(2).chopped(1);
    }
    return {};
}

} // namespace

DeviceInstance ParseDeviceInstanceId(const QString& instanceId)
{
    DeviceInstance device;
    device.vendorId = HexField(instanceId, QStringLiteral("VID"));
    device.productId = HexField(instanceId, QStringLiteral("PID"));
    if (device.vendorId)
        device.serialNumber = SerialNumber(instanceId);
    return device;
}

} // namespace morvel
