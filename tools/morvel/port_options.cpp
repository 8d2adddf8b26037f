/*
 * Declares the port options a module command accepts, turns their parsed values into a PortRequest
 * and trace settings, and later chooses the port from them. Read must run after parsing and before
 * Choose, because Choose works on the request Read fills. Choose echoes the choice's messages to
 * stderr and, when there is no port, condenses them into one line for the caller.
 */
#include "tools/morvel/port_options.h"

#include "tools/morvel/tool_texts.h"

#include <cmath>
#include <iostream>
#include <sstream>
#include <string_view>

namespace morvel::cli {

namespace {

constexpr std::string_view kMessagePrefix = "morvel: ";

// The last message of the choice (why there is no port) with the candidate lines under it, on
// one line: "--port auto: 2 USB serial adapters are connected; name the one ... ttyUSB0 ttyUSB1".
std::string LastMessage(const std::string& messages)
{
    // Each prefixed line starts a new message and replaces the one before; an unprefixed line is
    // trimmed and appended after a space to the current message. Unprefixed lines before any
    // message are dropped.
    std::string last;
    std::istringstream lines(messages);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(kMessagePrefix))
            last = line.substr(kMessagePrefix.size());
        else if (!last.empty())
            last += ' ' + QString::fromStdString(line).trimmed().toStdString();
    }
    return last;
}

} // namespace

PortOptions::PortOptions(CommandLine& line)
    : portOption_(line.AddValueOption("port", "PORT",
                                      "The module's serial port (ttyUSB0, a path), or \"auto\": the only USB adapter."))
    , waitOption_(line.AddValueOption("wait", "SECONDS",
                                      "Wait up to SECONDS for the port (or an adapter) to appear."))
    , traceOption_(line.AddFlag("trace",
                                "Print every write and reception on stderr; SIM PIN and SMS code as ****."))
    , traceCodesOption_(line.AddFlag("trace-codes", "Trace as --trace does, with the two codes shown."))
{
}

std::optional<int> PortOptions::Read(const CommandLine& line)
{
    const std::optional<std::string> port = line.Value(portOption_);
    if (!port)
        return line.UsageError("expects --port PORT");
    request_.port = *port;
    if (const std::optional<std::string> wait = line.Value(waitOption_)) {
        bool isNumber = false;
        const double seconds = QString::fromStdString(*wait).toDouble(&isNumber);
        // Text that is not a number, infinities, NaN and negative values are refused; zero is
        // accepted.
        if (!isNumber || !std::isfinite(seconds) || seconds < 0)
            return line.UsageError(texts::kBadWait);
        // Rounded to whole milliseconds: 2.5 gives 2500 ms and 0.0004 gives 0 ms.
        request_.wait = std::chrono::milliseconds(std::llround(seconds * 1000));
    }
    // --trace-codes implies tracing, so either flag turns the trace on.
    trace_ = line.IsSet(traceOption_) || line.IsSet(traceCodesOption_);
    codes_ = line.IsSet(traceCodesOption_) ? SecretCodes::Shown : SecretCodes::Masked;
    return std::nullopt;
}

std::optional<ChosenPort> PortOptions::Choose(std::string* why) const
{
    std::ostringstream messages;
    const std::optional<QString> port = ChoosePort(request_, ListPortDescriptions, messages);
    std::cerr << messages.str() << std::flush;
    if (!port) {
        if (why)
            *why = LastMessage(messages.str());
        return std::nullopt;
    }
    return ChosenPort{*port, trace_, codes_};
}

} // namespace morvel::cli
