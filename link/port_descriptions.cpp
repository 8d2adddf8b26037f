/*
 * Platform-independent helpers for PortDescription. They format USB identifiers and adapter
 * details for display, build bare descriptions from plain names and take the names back out. They
 * also find a port's description by its name, its device path or a link resolved to that device.
 */
#include "link/port_descriptions.h"

#include "link/link_texts.h"

#include <QFileInfo>
#include <QStringList>

namespace morvel {

namespace {

// Four lowercase hex digits, zero-padded: 0x403 gives "0403".
QString Hex4(std::uint16_t value)
{
    return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0'));
}

} // namespace

QString PortDescription::UsbId() const
{
    // Both identifiers must be known, so a vendor without a product still gives empty.
    if (!vendorId || !productId)
        return {};
    return Hex4(*vendorId) + u':' + Hex4(*productId);
}

QString PortDescription::Details() const
{
    QStringList parts;
    if (!description.isEmpty())
        parts << description;
    // A manufacturer equal to the description is left out, so the same words do not show twice.
    if (!manufacturer.isEmpty() && manufacturer != description)
        parts << manufacturer;
    if (!serialNumber.isEmpty())
        parts << QString::fromUtf8(texts::kSerialNumberLabel).arg(serialNumber);
    return parts.join(QStringLiteral(", "));
}

PortDescriptions DescribeNames(const QStringList& names)
{
    PortDescriptions ports;
    for (const QString& name : names) {
        PortDescription port;
        port.name = name;
        ports << port;
    }
    return ports;
}

QStringList PortNames(const PortDescriptions& ports)
{
    QStringList names;
    for (const PortDescription& port : ports)
        names << port.name;
    return names;
}

const PortDescription* DescriptionOf(const PortDescriptions& ports, const QString& port)
{
    // canonicalFilePath resolves links and is empty for a path that does not exist; the empty
    // result is therefore never compared with systemLocation.
    const QString device = QFileInfo(port).canonicalFilePath();
    for (const PortDescription& described : ports) {
        // The pointer returned points into `ports`, so it is valid only while that list lives
        // unchanged.
        if (described.name == port || described.systemLocation == port
            || (!device.isEmpty() && described.systemLocation == device))
            return &described;
    }
    return nullptr;
}

} // namespace morvel
