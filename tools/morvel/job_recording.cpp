/*
 * Connects the commands to the job history: a --no-history flag, a CommandHistory that opens the
 * store lazily and begins and ends jobs, and helpers that build a job's start and end. A command
 * begins its job before it touches the module and stops if Begin gives nothing back. A failure in
 * End is only reported. With recording off, Begin returns a job with an empty id, which End treats
 * as nothing recorded.
 */
#include "tools/morvel/job_recording.h"

#include "history/job_content.h"
#include "link/port_descriptions.h"
#include "model/image_codec.h"
#include "tools/morvel/cli_support.h"
#include "tools/morvel/comparison_report.h"
#include "tools/morvel/tool_texts.h"

#include <QFileInfo>

namespace morvel::cli {

HistoryOption::HistoryOption(CommandLine& line)
    : option_(line.AddFlag("no-history", "Do not record the job in the job history."))
{
}

CommandHistory::CommandHistory(bool off) : off_(off) {}

CommandHistory::~CommandHistory() = default;

std::optional<RecordedJob> CommandHistory::Begin(const history::JobStart& start, std::string* why)
{
    if (off_)
        return RecordedJob{};
    history::HistoryError error;
    // The store is opened on the first Begin only. A failed open leaves store_ null, so a later
    // Begin tries again.
    if (!store_)
        store_ = history::HistoryStore::Open(history::DefaultHistoryPath(), history::HistoryStore::Opening::CreateIfMissing, error);
    if (store_) {
        if (const std::optional<QString> id = store_->Begin(start, error))
            return RecordedJob{*id};
    }
    // The same message goes to Fail and, when asked for, to *why, so that verify can put it in its
    // JSON.
    const std::string message = QString::fromUtf8(texts::kHistoryRefused).arg(error.message).toLocal8Bit().toStdString();
    Fail(message);
    if (why)
        *why = message;
    return std::nullopt;
}

void CommandHistory::End(const RecordedJob& job, const history::JobEnd& end)
{
    // Nothing to end when recording was off or the store never opened.
    if (job.id.isEmpty() || !store_)
        return;
    if (const auto error = store_->End(job.id, end))
        Fail(QString::fromUtf8(texts::kHistoryEndLost).arg(error->message).toLocal8Bit().toStdString());
}

history::JobStart RunStart(history::JobKind kind, const ChosenPort& port, const std::string& file)
{
    history::JobStart start;
    start.kind = kind;
    start.port = port.name;
    start.tool = QStringLiteral("morvel");
    // With no file name, fileName is left unset; otherwise the path is made absolute.
    if (!file.empty())
        start.fileName = QFileInfo(FromLocal(file)).absoluteFilePath();
    const PortDescriptions ports = ListPortDescriptions();
    // Adapter details are filled in only when the port appears among the listed ports.
    if (const PortDescription* described = DescriptionOf(ports, port.name)) {
        start.adapter = described->description;
        start.adapterSerial = described->serialNumber;
    }
    return start;
}

history::Settings SettingsOf(const SettingsModel& model)
{
    return {model.record, model.notes};
}

history::JobOutcome FailedRunOutcome(const LinkSession::Result& result)
{
    return result.end == RunEnd::TimedOut ? history::JobOutcome::TimedOut : history::JobOutcome::Failed;
}

history::JobEnd CheckEnd(const ModuleCheck& check, const history::Settings& sent, bool afterProgramming)
{
    history::JobEnd end;
    switch (check.verdict) {
    case Verdict::Verified:
        end.outcome = history::JobOutcome::Succeeded;
        break;
    case Verdict::Different:
        end.outcome = history::JobOutcome::Differs;
        end.message = QString::fromStdString(DifferenceCount(check.differences));
        break;
    case Verdict::CouldNotVerify:
        // A time-out is recorded as TimedOut only outside programming; after programming it counts
        // as could not verify.
        end.outcome = check.timedOut && !afterProgramming ? history::JobOutcome::TimedOut : history::JobOutcome::CouldNotVerify;
        end.message = FromLocal(check.problem);
        break;
    }
    // A module image means the read-back worked. It is decoded onto a copy of the sent settings,
    // so the notes carry over.
    if (check.moduleImage) {
        history::Settings inModule = sent;
        DecodeImage(*check.moduleImage, inModule.record);
        end.readBack = inModule;
    }
    end.differences = history::StoredDifferences(check.differences);
    return end;
}

} // namespace morvel::cli
