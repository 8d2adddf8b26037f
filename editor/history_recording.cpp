/*
 * Records the window's runs (program, read, verify, report) as jobs in a history store, and keeps
 * the recording switch and the shop server connection in the user's settings. HistoryAccess opens
 * the store on first need and keeps it. WindowJobs holds at most one open job id per kind of run:
 * Begin opens a job, End closes it, and OnRunEnded and OnVerified turn a run's result into End
 * calls. A program run that will be verified stays open after programming until OnVerified closes
 * it with the read-back. When the store cannot be reached, Begin asks the operator whether to go
 * on, and End tells them the end was lost.
 */
#include "editor/history_recording.h"

#include "editor/message_boxes.h"
#include "editor/window_texts.h"
#include "fields/utf8_text.h"
#include "history/job_content.h"
#include "model/image_codec.h"

#include <QFileInfo>
#include <QSettings>

namespace morvel {

namespace {

// The window's own settings: ~/.config/morvel/morvel-loader.conf on Linux.
QSettings WindowSettings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("morvel"), QStringLiteral("morvel-loader"));
}

const QString kRecordingKey = QStringLiteral("history/record");
const QString kShopServerKey = QStringLiteral("shop/server");

history::JobOutcome FailedOutcome(RunEnd end)
{
    // Only a timeout keeps its own outcome; every other failing end is recorded as Failed.
    return end == RunEnd::TimedOut ? history::JobOutcome::TimedOut : history::JobOutcome::Failed;
}

} // namespace

HistoryAccess::HistoryAccess(QString path) : path_(std::move(path)) {}

HistoryAccess::~HistoryAccess() = default;

bool HistoryAccess::RecordingOn() const
{
    // Recording is on when the setting was never written.
    return WindowSettings().value(kRecordingKey, true).toBool();
}

void HistoryAccess::SetRecordingOn(bool on)
{
    WindowSettings().setValue(kRecordingKey, on);
}

QString HistoryAccess::ShopServer() const
{
    return WindowSettings().value(kShopServerKey).toString().trimmed();
}

void HistoryAccess::SetShopServer(const QString& connection)
{
    WindowSettings().setValue(kShopServerKey, connection.trimmed());
}

history::HistoryStore* HistoryAccess::Store(history::HistoryError& error)
{
    // While opening fails, store_ stays null and each later call tries again.
    if (!store_)
        store_ = history::HistoryStore::Open(path_, history::HistoryStore::Opening::CreateIfMissing, error);
    return store_.get();
}

WindowJobs::WindowJobs(QWidget& window, MessageBoxes& boxes, HistoryAccess& history, PortLister listPorts)
    : window_(window), boxes_(boxes), history_(history), listPorts_(std::move(listPorts))
{
}

std::optional<QString>& WindowJobs::Slot(Run run)
{
    switch (run) {
    case Run::Program: return program_;
    case Run::Read: return read_;
    case Run::Verify: return verify_;
    case Run::Report: break;
    }
    return report_;
}

bool WindowJobs::Open(Run run) const
{
    // The const_cast lets the const query reuse Slot; it only reads has_value.
    return const_cast<WindowJobs*>(this)->Slot(run).has_value();
}

bool WindowJobs::Begin(Run run, const QString& port, history::JobStart start)
{
    // A run started afresh over one still going replaces it.
    End(run, {history::JobOutcome::Failed, Text(window_text::kRunStartedAfresh), std::nullopt, {}});
    // A fresh program run forgets any verification still awaited from the previous one.
    if (run == Run::Program)
        programAwaitsVerification_ = false;
    // With recording off, the run goes ahead with no job; its slot stays empty, so End does
    // nothing for it.
    if (!history_.RecordingOn())
        return true;
    start.tool = QStringLiteral("morvel-loader");
    start.port = port;
    if (!port.isEmpty() && listPorts_) {
        const PortDescriptions ports = listPorts_();
        if (const PortDescription* described = DescriptionOf(ports, port)) {
            start.adapter = described->description;
            start.adapterSerial = described->serialNumber;
        }
    }
    // The settings sent are kept so that OnVerified can build the read-back from them.
    if (run == Run::Verify)
        verifySent_ = start.sent;
    if (run == Run::Program)
        programSent_ = start.sent;
    history::HistoryError error;
    if (history::HistoryStore* store = history_.Store(error)) {
        if (const std::optional<QString> id = store->Begin(start, error)) {
            Slot(run) = *id;
            if (recorded_)
                recorded_();
            return true;
        }
    }
    const char* question = run == Run::Report ? window_text::kHistoryReportAnyway
                          : run == Run::Program ? window_text::kHistoryProgramAnyway
                                                : window_text::kHistoryRunAnyway;
    // The operator's answer decides whether the run still starts without a job in the history.
    return boxes_.Ask(&window_, Text(window_text::kHistoryCaption), Text(question), error.message);
}

void WindowJobs::End(Run run, const history::JobEnd& end)
{
    std::optional<QString>& slot = Slot(run);
    // No open job, as after the clearing End in Begin or with recording off, means nothing to
    // record.
    if (!slot)
        return;
    const QString id = *slot;
    // The slot is cleared before writing, so a failed End is reported once and never retried.
    slot.reset();
    history::HistoryError error;
    history::HistoryStore* store = history_.Store(error);
    if (store) {
        // An empty result from the store means the end was written.
        if (const auto failure = store->End(id, end)) {
            error = *failure;
        } else {
            if (recorded_)
                recorded_();
            if (ended_)
                ended_();
            return;
        }
    }
    boxes_.Show(&window_, Text(window_text::kHistoryCaption), Text(window_text::kHistoryEndLost), error.message);
}

void WindowJobs::OnRunEnded(RunEnd end, const QString& text, bool programRunning, bool readRunning,
                            bool verificationFollows, const std::optional<history::Settings>& readSettings)
{
    switch (end) {
    case RunEnd::ProgrammingDone:
        // While a verification follows, the program job stays open for OnVerified to close.
        programAwaitsVerification_ = verificationFollows;
        if (!verificationFollows)
            End(Run::Program, {history::JobOutcome::Succeeded, {}, std::nullopt, {}});
        return;
    case RunEnd::ReadDone:
        End(Run::Read, {history::JobOutcome::Succeeded, {}, readSettings, {}});
        return;
    case RunEnd::ReadBackDone:
        return; // the verification concludes it
    case RunEnd::TimedOut:
    case RunEnd::Stopped:
    case RunEnd::Refused:
    case RunEnd::LinkBroken:
        break;
    }
    // A failure ends the jobs whose runs no longer go; a verification ends its own.
    if (!programRunning && !programAwaitsVerification_)
        End(Run::Program, {FailedOutcome(end), text.trimmed(), std::nullopt, {}});
    if (!readRunning)
        End(Run::Read, {FailedOutcome(end), text.trimmed(), std::nullopt, {}});
}

void WindowJobs::OnVerified(bool afterProgramming, RunEnd end, const QString& failure,
                            const std::vector<FieldDifference>& differences, const TEepromImage* module)
{
    const std::optional<history::Settings>& sent = afterProgramming ? programSent_ : verifySent_;
    history::JobEnd result;
    if (end != RunEnd::ReadBackDone || module == nullptr) {
        // A verification after programming that fails is always CouldNotVerify. A standalone one
        // that times out is TimedOut, and any other failure is CouldNotVerify.
        result.outcome = afterProgramming || end != RunEnd::TimedOut ? history::JobOutcome::CouldNotVerify
                                                                     : history::JobOutcome::TimedOut;
        result.message = failure;
    } else {
        result.outcome = differences.empty() ? history::JobOutcome::Succeeded : history::JobOutcome::Differs;
        result.message = failure;
        // The read-back is a copy of the settings sent, with its record decoded from the module's
        // image; without the sent settings, none is stored.
        if (sent) {
            history::Settings inModule = *sent;
            DecodeImage(*module, inModule.record);
            result.readBack = inModule;
        }
        result.differences = history::StoredDifferences(differences);
    }
    if (afterProgramming)
        programAwaitsVerification_ = false;
    End(afterProgramming ? Run::Program : Run::Verify, result);
}

} // namespace morvel
