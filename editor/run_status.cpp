/*
 * Shows in a status label what a programming run is waiting for and how many seconds are left.
 * Follow starts a ticker with a 250 ms interval while a run is in progress. Each Tick rebuilds the
 * text from the link and the run timer, and stops the ticker and clears the label once nothing is
 * awaited. RunEnded also stops the ticker and clears the label. showing_ keeps an empty label from
 * being set over and over.
 */
#include "editor/run_status.h"

#include "editor/window_texts.h"
#include "fields/utf8_text.h"
#include "link/protocol.h"
#include "link/run_timer.h"
#include "link/timeout_step.h"

#include <QLabel>

namespace morvel {

namespace {

constexpr auto kTickInterval = std::chrono::milliseconds(250);

QString Command(std::string_view command)
{
    // Uses the explicit size, since a string_view need not end in a null character.
    return QString::fromLatin1(command.data(), qsizetype(command.size()));
}

// What the run waits for: the reply to the command or frame last sent, or the rest of the memory.
QString AwaitedText(const ModuleLink& link)
{
    const AwaitedReply awaited = Awaited(link);
    switch (awaited.kind) {
    case AwaitedReply::Kind::StartReply:
        return Text(window_text::kAwaitingReplyTo).arg(Command(protocol::kStartProgramming));
    case AwaitedReply::Kind::FrameReply:
        return Text(window_text::kAwaitingFrameReply).arg(awaited.frame).arg(protocol::kFrames);
    case AwaitedReply::Kind::ClosingReply:
        return Text(window_text::kAwaitingClosingReply).arg(awaited.frame);
    case AwaitedReply::Kind::ReadReply:
        return Text(window_text::kAwaitingReplyTo).arg(Command(protocol::kReadMemory));
    case AwaitedReply::Kind::RestOfMemory:
        return Text(window_text::kAwaitingMemory).arg(awaited.gathered).arg(protocol::kReadReplyBytes);
    case AwaitedReply::Kind::None:
        break;
    }
    // Nothing awaited gives an empty text, which Tick treats as the end of waiting.
    return {};
}

} // namespace

RunStatus::RunStatus(QLabel& status, const ModuleLink& link, const QtRunTimer& timer, QObject* parent)
    : QObject(parent), status_(status), link_(link), timer_(timer)
{
    ticker_.setInterval(kTickInterval);
    connect(&ticker_, &QTimer::timeout, this, &RunStatus::Tick);
}

QString RunStatus::WaitingText(const ModuleLink& link, std::chrono::milliseconds left)
{
    const QString awaited = AwaitedText(link);
    if (awaited.isEmpty())
        return {};
    // Whole seconds, rounded up: "0 s left" would read as a run already over.
    const auto seconds = (left.count() + 999) / 1000;
    return Text(window_text::kWaitingFor).arg(awaited).arg(seconds);
}

void RunStatus::Follow()
{
    if (!link_.runInProgress())
        return;
    Tick();
    // An already running ticker is not restarted, so repeated Follow calls keep its rhythm.
    if (!ticker_.isActive())
        ticker_.start();
}

void RunStatus::Tick()
{
    const QString text = WaitingText(link_, timer_.RemainingTime());
    if (text.isEmpty()) {
        ticker_.stop();
        // The label is cleared only if this object last filled it.
        if (showing_)
            Show({});
        return;
    }
    Show(text);
    showing_ = true;
}

void RunStatus::RunEnded(RunEnd)
{
    ticker_.stop();
    if (showing_)
        Show({});
    showing_ = false;
}

void RunStatus::Show(const QString& text)
{
    status_.setText(text);
    status_.setToolTip(text);
}

} // namespace morvel
