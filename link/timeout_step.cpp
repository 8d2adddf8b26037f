#include "link/timeout_step.h"

#include "link/link_texts.h"
#include "link/module_link.h"
#include "link/protocol.h"

namespace morvel {

namespace {

QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

QString Command(std::string_view command)
{
    return QString::fromLatin1(command.data(), qsizetype(command.size()));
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

} // namespace morvel
