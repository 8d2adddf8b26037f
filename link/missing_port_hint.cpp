#include "link/open_failure_hint.h"

#include "link/link_texts.h"

#include <QStringList>

namespace morvel {

QString MissingPortHint(const QString& portName, const PortLister& listPorts)
{
    const PortDescriptions ports = listPorts ? listPorts() : PortDescriptions{};
    if (ports.isEmpty())
        return QString::fromUtf8(texts::kHintNoAdapter).arg(portName);
    QStringList present;
    for (const PortDescription& port : ports) {
        const QString details = port.Details();
        present << (details.isEmpty() ? port.name : port.name + QStringLiteral(" (") + details + u')');
    }
    return QString::fromUtf8(texts::kHintMissingPort).arg(portName, present.join(QStringLiteral(", ")));
}

} // namespace morvel
