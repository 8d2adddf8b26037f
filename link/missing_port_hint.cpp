#include "link/open_failure_hint.h"

#include "link/link_texts.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>

// The hints that hold on every system: they list ports and name programs, and look at nothing.
namespace morvel {

namespace {

// The program that probes new modems, and the devices it probes.
constexpr char kModemManager[] = "ModemManager";
constexpr char kModemManagersDevices[] = "ttyACM";

// "ttyS0, ttyUSB0 (FT232R USB UART, FTDI)", or empty when there are none.
QString PresentPorts(const PortLister& listPorts)
{
    const PortDescriptions ports = listPorts ? listPorts() : PortDescriptions{};
    QStringList present;
    for (const PortDescription& port : ports) {
        const QString details = port.Details();
        present << (details.isEmpty() ? port.name : port.name + QStringLiteral(" (") + details + u')');
    }
    return present.join(QStringLiteral(", "));
}

} // namespace

QString MissingPortHint(const QString& portName, const PortLister& listPorts)
{
    const QString present = PresentPorts(listPorts);
    if (present.isEmpty())
        return QString::fromUtf8(texts::kHintNoAdapter).arg(portName);
    return QString::fromUtf8(texts::kHintMissingPort).arg(portName, present);
}

QString NotASerialPortHint(const QString& portName, const PortLister& listPorts)
{
    const QString present = PresentPorts(listPorts);
    if (present.isEmpty())
        return QString::fromUtf8(texts::kHintNotSerialNoAdapter).arg(portName);
    return QString::fromUtf8(texts::kHintNotSerialPort).arg(portName, present);
}

bool ModemManagerMayHold(const QString& canonicalDevice, const QList<ProcessName>& running)
{
    if (!QFileInfo(canonicalDevice).fileName().startsWith(QLatin1String(kModemManagersDevices)))
        return false;
    return std::any_of(running.begin(), running.end(),
                       [](const ProcessName& process) { return process.command == QLatin1String(kModemManager); });
}

} // namespace morvel
