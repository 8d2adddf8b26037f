/*
 * Decides which serial port a command opens, printing each step as a "morvel: " message.
 * ChoosePort first waits, when the request has a wait, until the named port or any USB adapter is
 * present. It then returns a named port as given, or picks the sole USB adapter for the automatic
 * choice. When no port results it returns nothing after saying why.
 */
#include "tools/morvel/port_choice.h"

#include "fields/utf8_text.h"
#include "link/port_list.h"
#include "tools/morvel/tool_texts.h"

#include <QStringList>

#include <algorithm>
#include <thread>

namespace morvel::cli {

namespace {

using Clock = std::chrono::steady_clock;

void Say(std::ostream& messages, const QString& text)
{
    messages << "morvel: " << text.toLocal8Bit().constData() << '\n';
}

QString SecondsAsGiven(std::chrono::milliseconds time)
{
    // The 'g' format with 6 significant digits prints the wait without trailing zeros: 1500 ms
    // gives "1.5" and 2000 ms gives "2".
    return QString::number(double(time.count()) / 1000.0, 'g', 6);
}

PortDescriptions UsbAdapters(const PortLister& listPorts)
{
    PortDescriptions adapters;
    // An empty lister counts as no ports at all, so it is never called and the result holds no
    // adapters.
    for (const PortDescription& port : listPorts ? listPorts() : PortDescriptions{}) {
        if (port.IsUsbAdapter())
            adapters << port;
    }
    return adapters;
}

bool IsAutomatic(const PortRequest& request)
{
    return request.port == texts::kAutoPort;
}

bool HasAppeared(const PortRequest& request, const PortLister& listPorts)
{
    if (IsAutomatic(request))
        return !UsbAdapters(listPorts).isEmpty();
    return PortIsPresent(QString::fromLocal8Bit(request.port.c_str()));
}

// Polls until the port is there or the wait is over; false when it never came.
bool WaitForPort(const PortRequest& request, const PortLister& listPorts, std::ostream& messages)
{
    const QString seconds = SecondsAsGiven(*request.wait);
    const QString port = QString::fromLocal8Bit(request.port.c_str());
    Say(messages, IsAutomatic(request) ? Text(texts::kWaitingForAdapter).arg(seconds)
                                       : Text(texts::kWaitingForPort).arg(seconds, port));
    const Clock::time_point deadline = Clock::now() + *request.wait;
    // The port is checked before the deadline is, so a port already present returns true at once,
    // even with a zero wait.
    while (!HasAppeared(request, listPorts)) {
        const Clock::time_point now = Clock::now();
        if (now >= deadline) {
            Say(messages, IsAutomatic(request) ? Text(texts::kAdapterNeverAppeared).arg(seconds)
                                               : Text(texts::kPortNeverAppeared).arg(seconds, port));
            return false;
        }
        // Sleeping at most the time left makes the last poll fall on the deadline instead of up to
        // a whole interval past it.
        std::this_thread::sleep_for(std::min<Clock::duration>(kPortPollInterval, deadline - now));
    }
    return true;
}

std::optional<QString> OnlyAdapter(const PortLister& listPorts, std::ostream& messages)
{
    const PortDescriptions adapters = UsbAdapters(listPorts);
    if (adapters.size() == 1) {
        const PortDescription& adapter = adapters.front();
        const QString details = adapter.Details();
        Say(messages, details.isEmpty() ? Text(texts::kUsingPort).arg(adapter.name)
                                        : Text(texts::kUsingPortWithDetails).arg(adapter.name, details));
        return adapter.name;
    }
    if (adapters.isEmpty()) {
        Say(messages, Text(texts::kNoAdapter));
        const QStringList others = PortNames(listPorts ? listPorts() : PortDescriptions{});
        if (!others.isEmpty())
            Say(messages, Text(texts::kOtherPorts).arg(others.join(QStringLiteral(", "))));
        return std::nullopt;
    }
    // Two or more adapters are ambiguous: each is printed as a candidate line without the prefix,
    // under this message.
    Say(messages, Text(texts::kSeveralAdapters).arg(adapters.size()));
    for (const PortDescription& adapter : adapters) {
        const QString details = adapter.Details();
        const QString line = details.isEmpty() ? Text(texts::kCandidate).arg(adapter.name)
                                               : Text(texts::kCandidateWithDetails).arg(adapter.name, details);
        messages << line.toLocal8Bit().constData() << '\n';
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> ChoosePort(const PortRequest& request, const PortLister& listPorts, std::ostream& messages)
{
    // A wait that ran out ends the choice here, its message already printed, before any automatic
    // pick.
    if (request.wait && !WaitForPort(request, listPorts, messages))
        return std::nullopt;
    if (IsAutomatic(request))
        return OnlyAdapter(listPorts, messages);
    return QString::fromLocal8Bit(request.port.c_str());
}

} // namespace morvel::cli
