#include "link/timeout_step.h"

#include "fields/utf8_text.h"
#include "link/link_texts.h"
#include "link/module_link.h"
#include "link/protocol.h"
#include "link/wire_trace.h"

#include <QStringList>

namespace morvel {

namespace {

// A reply no rule accepted is shown by at most its last this many bytes.
constexpr std::size_t kShownReplyBytes = 40;

QString Command(std::string_view command)
{
    return QString::fromLatin1(command.data(), qsizetype(command.size()));
}

// The step a programming run waits at, as the module answered it: ""*2*1"", "frame 3 of 27".
QString AnsweredStep(const ModuleLink& link)
{
    if (link.progState() == ProgState::psStarting)
        return u'"' + Command(protocol::kStartProgramming) + u'"';
    return Text(texts::kFrameOf).arg(link.frameCount() + 1).arg(protocol::kFrames);
}

// At most the last kShownReplyBytes bytes, as a trace shows them.
QString ShownReply(std::string_view reply)
{
    const bool cut = reply.size() > kShownReplyBytes;
    if (cut)
        reply.remove_prefix(reply.size() - kShownReplyBytes);
    return (cut ? Text(texts::kCutReply) : QString()) + QString::fromStdString(PrintableBytes(reply));
}

// Frames that went out in the programming run in progress: the module may have stored them.
bool FramesWentOut(const ModuleLink& link)
{
    return link.progState() == ProgState::psSending || link.progState() == ProgState::psFinishing;
}

} // namespace

AwaitedReply Awaited(const ModuleLink& link)
{
    // The frame last sent: frame 1 goes out before the first acknowledgement.
    const int frameSent = link.frameCount() + 1;
    switch (link.progState()) {
    case ProgState::psStarting:
        return {AwaitedReply::Kind::StartReply, 0, 0};
    case ProgState::psSending:
        return {AwaitedReply::Kind::FrameReply, frameSent, 0};
    case ProgState::psFinishing:
        return {AwaitedReply::Kind::ClosingReply, frameSent, 0};
    case ProgState::psIdle:
        break;
    }
    if (link.readState() != ReadState::rsReading)
        return {};
    const std::size_t gathered = link.readBytes().size();
    return {gathered == 0 ? AwaitedReply::Kind::ReadReply : AwaitedReply::Kind::RestOfMemory, 0, gathered};
}

QString WaitingStep(const ModuleLink& link)
{
    const AwaitedReply awaited = Awaited(link);
    switch (awaited.kind) {
    case AwaitedReply::Kind::StartReply:
        return Text(texts::kNoReplyTo).arg(Command(protocol::kStartProgramming));
    case AwaitedReply::Kind::FrameReply:
        return Text(texts::kNoReplyToFrame).arg(awaited.frame).arg(protocol::kFrames);
    case AwaitedReply::Kind::ClosingReply:
        return Text(texts::kNoClosingReply).arg(awaited.frame);
    case AwaitedReply::Kind::ReadReply:
        return Text(texts::kNoReplyTo).arg(Command(protocol::kReadMemory));
    case AwaitedReply::Kind::RestOfMemory:
        return Text(texts::kMemoryStopped).arg(awaited.gathered).arg(protocol::kReadReplyMinimum);
    case AwaitedReply::Kind::None:
        break;
    }
    return {};
}

TimeOutReport ReportTimeOut(const ModuleLink& link, const QString& portName)
{
    TimeOutReport report;
    report.step = WaitingStep(link);
    QStringList advice;
    if (!link.unexpectedReply().empty()) {
        report.unexpectedReply =
            Text(texts::kAnsweredUnexpectedly).arg(AnsweredStep(link), ShownReply(link.unexpectedReply()));
        advice << Text(texts::kCheckModuleAndPort).arg(portName);
    } else {
        advice << Text(texts::kCheckPowerCableAndPort).arg(portName);
    }
    if (FramesWentOut(link))
        advice << Text(texts::kProgramAgain);
    report.advice = advice.join(u'\n');
    return report;
}

} // namespace morvel
