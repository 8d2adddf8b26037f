#include "link/link_session.h"

#include "link/timeout_step.h"
#include "link/link_texts.h"
#include "model/record_fields.h"
#include "model/setting_counts.h"
#include "model/user_number_check.h"

#include <QEventLoop>
#include <QTimer>

namespace morvel {

LinkSession::LinkSession(SettingsModel& model, LineSink sink, std::chrono::milliseconds timeout)
    : model_(model)
    , sink_(std::move(sink))
    , timer_(timeout)
    , link_(LinkEnvironment{*this, *this, timer_, monitored_, *this}, model.record, model.image)
{
    timer_.SetTimeoutHandler([this] { OnTimeout(); });
}

LinkSession::Result LinkSession::Program(const QString& portName)
{
    Begin(portName);
    link_.StartProgramming(portName);
    return Wait();
}

LinkSession::Result LinkSession::Read(const QString& portName)
{
    Begin(portName);
    link_.StartReading(portName);
    return Wait();
}

void LinkSession::Begin(const QString& portName)
{
    ++run_;
    doneQueued_ = false;
    portName_ = portName;
    ended_ = false;
    readingBack_ = false;
    result_ = Result();
    monitored_.ResetCounts();
    started_ = std::chrono::steady_clock::now();
}

LinkSession::Result LinkSession::ReadBack(const QString& portName, TEepromImage& moduleImage)
{
    Begin(portName);
    readingBack_ = true;
    link_.StartReadBack(portName);
    const Result result = Wait();
    if (result.end == RunEnd::ReadBackDone)
        moduleImage = link_.readBackImage();
    return result;
}

void LinkSession::StartProgram(const QString& portName, Done done)
{
    Begin(portName);
    done_ = std::move(done);
    link_.StartProgramming(portName);
}

void LinkSession::StartReadBack(const QString& portName, Done done)
{
    Begin(portName);
    readingBack_ = true;
    done_ = std::move(done);
    link_.StartReadBack(portName);
}

void LinkSession::Abandon(const QString& reason)
{
    if (ended_ || !link_.runInProgress())
        return;
    port_->Close();
    link_.OnPortLost(reason);
}

LinkSession::Result LinkSession::Wait()
{
    // A loop that the run's end quits. Processing events until a flag is set would not do: on
    // Windows, processEvents(WaitForMoreEvents) handles the posted events first and then waits
    // for more, so a run that ended in one of those (the module's last reply) waits for ever.
    if (!ended_) {
        QEventLoop loop;
        waiting_ = &loop;
        loop.exec();
        waiting_ = nullptr;
    }
    return Completed();
}

LinkSession::Result LinkSession::Completed()
{
    result_.counts = monitored_.counts();
    result_.elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started_);
    // A module that fell silent part-way through a read-back answered, just not all of it.
    if (result_.end == RunEnd::TimedOut && readingBack_ && !link_.readBytes().empty()) {
        result_.text = QString::fromUtf8(texts::kReadBackIncomplete).arg(link_.readBytes().size());
        result_.waitingStep.clear(); // the text says it
    }
    return result_;
}

void LinkSession::OnTimeout()
{
    // The step is read from the link before the time-out puts both runs back to idle.
    const TimeOutReport report = ReportTimeOut(link_, portName_);
    link_.Timer1Timer();
    result_.waitingStep = report.step;
    result_.unexpectedReply = report.unexpectedReply;
    result_.hint = report.advice;
}

void LinkSession::AddLine(const QString& text)
{
    ++lineCount_;
    if (sink_)
        sink_(text, false);
}

void LinkSession::ReplaceLine(int, const QString& text)
{
    if (sink_)
        sink_(text, true);
}

bool LinkSession::UserNumbersPass()
{
    std::array<std::string, kUserCount> numbers;
    for (int user = 1; user <= kUserCount; ++user)
        numbers[std::size_t(user - 1)] = UserNumber(std::as_const(model_.record), user);
    return CheckUserNumbers(numbers);
}

void LinkSession::ShowError(const QString&, const QString& hint)
{
    result_.hint = hint;
}

void LinkSession::ShowLinkLost(const QString&, const QString& hint)
{
    result_.hint = hint;
}

void LinkSession::RunEnded(RunEnd end, const QString& text)
{
    ended_ = true;
    result_.end = end;
    result_.text = text;
    if (waiting_ != nullptr)
        waiting_->quit();
    // The link calls this from inside its own handlers (or its start): the owner hears of the end
    // once they have returned.
    // A run can be ended twice (a refused write, then the lost port): its owner hears of it
    // once, and never through a later run's callback.
    if (!done_ || doneQueued_)
        return;
    doneQueued_ = true;
    QTimer::singleShot(0, &doneContext_, [this, run = run_] {
        if (run != run_ || !done_)
            return;
        Done done = std::move(done_);
        done_ = nullptr;
        done(Completed());
    });
}

LinkSession::Result DistrustMangledReply(LinkSession::Result result)
{
    const std::size_t received = result.counts.bytesReceived;
    if (result.ok() && received != protocol::kReadReplyBytes) {
        result.end = RunEnd::LinkBroken;
        result.text = QString::fromUtf8(texts::kMangledReply).arg(received).arg(protocol::kReadReplyBytes);
        result.hint = QString::fromUtf8(texts::kCheckTheLine);
    }
    return result;
}

QString RunFailureText(const LinkSession::Result& result)
{
    QString text = result.text.trimmed();
    if (result.end == RunEnd::TimedOut && !result.unexpectedReply.isEmpty())
        text = result.unexpectedReply; // an answer, if not the right one, is no silence
    else if (result.end == RunEnd::TimedOut && !result.waitingStep.isEmpty())
        text = QString::fromUtf8(texts::kNoAnswerAt).arg(text, result.waitingStep);
    return text;
}

} // namespace morvel
