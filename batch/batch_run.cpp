/*
 * Drives a batch as a chain of steps on the event loop. NextUnit picks the next row not done
 * earlier, and BeginUnit saves that row's settings file and announces it. The run then waits for
 * ModuleConnected, or polls through LookForModule and Probe. Program starts the write, Programmed
 * starts the read-back, and ReadBack compares the two images. EndUnit records the job, writes the
 * report and queues NextUnit. The flags step_, runGoing_, probing_, stopping_ and finished_ are
 * shared by these steps and the link session's callbacks; Resume must come before Start.
 */
#include "batch/batch_run.h"

#include "batch/batch_texts.h"
#include "fields/settings_comparison.h"
#include "fields/utf8_text.h"
#include "history/job_content.h"
#include "link/port_descriptions.h"
#include "link/port_list.h"
#include "link/protocol.h"
#include "model/image_codec.h"
#include "model/settings_file.h"
#include "report/report_builder.h"
#include "report/report_file.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QUuid>

namespace morvel::batch {

namespace {

using Clock = std::chrono::steady_clock;

// The time since `start`, truncated to whole milliseconds.
std::chrono::milliseconds Since(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
}

QString ErrorText(const FileError& error)
{
    // The message alone when there is no detail, otherwise "message: detail".
    return QString::fromStdString(error.detail.empty() ? error.message : error.message + ": " + error.detail);
}

// The device a port's name leads to now (a link followed); empty when there is none.
QString DeviceOf(const QString& port)
{
    // canonicalFilePath resolves symbolic links and gives an empty string for a path that does not
    // exist.
    return QFileInfo(port).canonicalFilePath();
}

QString Names(const std::vector<FieldDifference>& differences)
{
    // The differing fields' names, comma-separated, e.g. "A, B" for two differences.
    QStringList names;
    for (const FieldDifference& difference : differences)
        names << QString::fromStdString(difference.name);
    return names.join(QStringLiteral(", "));
}

} // namespace

QString StateName(UnitState state)
{
    switch (state) {
    case UnitState::Waiting: return Text(text::kWaiting);
    case UnitState::Programming: return Text(text::kProgramming);
    case UnitState::Verifying: return Text(text::kVerifying);
    case UnitState::Verified: return Text(text::kVerified);
    case UnitState::Differs: return Text(text::kDiffersState);
    case UnitState::Failed: return Text(text::kFailed);
    }
    // Reached only for a value outside the enumeration; it gives an empty name.
    return {};
}

BatchRun::BatchRun(const BatchPlan& plan, RunOptions options, history::HistoryStore* store, BatchHost& host)
    : plan_(plan)
    , options_(std::move(options))
    , store_(store)
    , host_(host)
    , batchId_(QUuid::createUuid().toString(QUuid::WithoutBraces))
    , units_(plan.units.size())
{
    // Lines are passed to the host except while probing_ is set, so the repeated reads that look
    // for a module stay hidden.
    session_ = std::make_unique<LinkSession>(model_, [this](const QString& line, bool replaces) {
        if (!probing_)
            host_.LinkLine(line, replaces);
    });
    // Paths are fixed here so FilesToWrite can list them before Start; BeginUnit sets the same
    // path again after resetting the status.
    for (std::size_t i = 0; i < units_.size(); ++i)
        units_[i].file = QDir(options_.outDir).absoluteFilePath(plan_.units[i].name + QStringLiteral(".orv"));
}

BatchRun::~BatchRun() = default;

QString BatchRun::ReportPath(std::size_t unit) const
{
    // E.g. a unit named "VAN-03" gives "<reportsDir>/VAN-03.pdf".
    return QDir(options_.reportsDir).absoluteFilePath(plan_.units[unit].name + QStringLiteral(".pdf"));
}

QStringList BatchRun::FilesToWrite() const
{
    QStringList files;
    for (std::size_t i = 0; i < units_.size(); ++i) {
        files << units_[i].file;
        // Reports are listed only when a reports folder is given.
        if (!options_.reportsDir.isEmpty())
            files << ReportPath(i);
    }
    return files;
}

std::optional<history::HistoryError> BatchRun::Resume(const QString& batchId)
{
    // Without a store there is nothing to match, so there is no error and the fresh batch id
    // stays.
    if (!store_)
        return std::nullopt;
    std::vector<history::Job> jobs;
    if (auto error = store_->BatchUnits(batchId, jobs))
        return error;
    // The id is adopted only after the listing succeeded, so later jobs are recorded under the
    // resumed batch.
    batchId_ = batchId;
    for (const history::Job& listed : jobs) {
        // Only succeeded jobs with a batch place count, so a failed or differing job leaves its
        // row to be programmed.
        if (listed.outcome != history::JobOutcome::Succeeded || !listed.batch)
            continue;
        for (std::size_t i = 0; i < units_.size(); ++i) {
            // Rows match by number. Once a row is marked earlier, further jobs for it are skipped;
            // after a mismatch, another job for the same row can still match.
            if (plan_.units[i].row != listed.batch->row || units_[i].earlier)
                continue;
            history::Job job;
            if (auto error = store_->Load(listed.id, job))
                return error;
            // A row edited since is programmed again.
            if (job.sent && *job.sent == plan_.units[i].settings) {
                units_[i].state = UnitState::Verified;
                units_[i].earlier = true;
                units_[i].jobId = job.id;
            }
        }
    }
    return std::nullopt;
}

void BatchRun::Start()
{
    if (started_)
        return;
    started_ = true;
    begun_ = Clock::now();
    current_ = units_.size(); // NextUnit looks from the first row
    // The first step is queued rather than called, so Start returns before any host call.
    Later(std::chrono::milliseconds(0), [this] { NextUnit(); });
}

void BatchRun::Later(std::chrono::milliseconds delay, std::function<void()> step)
{
    // With context_ as receiver, timers still pending when the run is destroyed never fire.
    QTimer::singleShot(delay, &context_, [this, step = std::move(step)] {
        if (finished_)
            return;
        // While stopping with no link run going, any queued step becomes Finish. During a run,
        // Stop's Abandon ends it through the run's own callback instead.
        if (stopping_ && !runGoing_ && step_ != Step::Programming && step_ != Step::Verifying) {
            Finish();
            return;
        }
        step();
    });
}

void BatchRun::NextUnit()
{
    if (stopping_) {
        Finish();
        return;
    }
    std::size_t next = 0;
    if (current_ < units_.size()) {
        const UnitState last = units_[current_].state;
        // A failed or differing unit ends the batch unless keepGoing is set.
        if ((last == UnitState::Failed || last == UnitState::Differs) && !options_.keepGoing) {
            Finish();
            return;
        }
        next = current_ + 1;
    }
    // E.g. with three units and units 2 and 3 done earlier, next goes from 1 to 3, which equals
    // the size, so the batch finishes.
    while (next < units_.size() && units_[next].earlier)
        ++next;
    if (next >= units_.size()) {
        Finish();
        return;
    }
    current_ = next;
    BeginUnit();
}

void BatchRun::BeginUnit()
{
    const BatchUnit& unit = plan_.units[current_];
    UnitStatus& status = Current();
    // Clears the reason, times and job id left from an earlier attempt and puts the state back to
    // Waiting.
    status = UnitStatus{};
    status.file = QDir(options_.outDir).absoluteFilePath(unit.name + QStringLiteral(".orv"));
    // The result of mkpath is not checked; a missing folder surfaces as the write error below.
    QDir().mkpath(options_.outDir);
    if (const auto error = WriteSettingsFile(unit.settings.record, unit.settings.notes, status.file.toStdString())) {
        const QString reason = Text(text::kNotSaved).arg(status.file, ErrorText(*error));
        // The path is cleared so a unit whose file failed shows none, and the path never reaches
        // savedFiles_.
        status.file.clear();
        // No job end is passed because no job has begun yet.
        EndUnit(UnitState::Failed, reason, std::nullopt);
        return;
    }
    savedFiles_ << status.file;
    host_.UnitChanged(current_);
    const QString announcement = Text(text::kUnitAnnouncement).arg(current_ + 1).arg(units_.size()).arg(unit.label);
    // Operator detection stops here, and ModuleConnected continues.
    if (options_.detection == Detection::Operator) {
        step_ = Step::AskedOperator;
        host_.UnitNext(current_, announcement);
        return;
    }
    host_.UnitNext(current_, announcement);
    // The first unit has no previous module to wait out. With sawNoPort_ false, a port already
    // present must answer a probe before anything is programmed.
    if (firstUnit_) {
        step_ = Step::WaitingCome;
        sawNoPort_ = false;
        host_.Waiting(current_, WaitingFor::NextToCome);
    } else {
        step_ = Step::WaitingGone;
        host_.Waiting(current_, WaitingFor::PreviousToGo);
    }
    LookForModule();
}

void BatchRun::ModuleConnected()
{
    // Ignored unless the operator was asked, so a repeated call or one under automatic detection
    // does nothing.
    if (step_ != Step::AskedOperator || finished_)
        return;
    detected_ = Clock::now();
    Program();
}

// A module is gone once the port it was programmed on has gone (the port closes itself when its
// device goes away, or its name is missing) or it leaves a read on that open port unanswered.
// The next one has come once the port is there again after it went (an adapter in the module's
// cable) or once a read on a port that stayed is answered (a module swapped behind a fixed
// adapter). Reads that look for a module write nothing to it.
void BatchRun::LookForModule()
{
    if (step_ == Step::WaitingGone) {
        // Records whether the port itself went; if it did, the port's return alone is enough to
        // program.
        const auto gone = [this](bool portWent) {
            step_ = Step::WaitingCome;
            sawNoPort_ = portWent;
            host_.Waiting(current_, WaitingFor::NextToCome);
            Later(options_.pollInterval, [this] { LookForModule(); });
        };
        // Another device behind the port's name (a link made anew, an adapter that came back
        // elsewhere) is another module.
        if (!session_->PortOpen() || !PortIsPresent(options_.port) || DeviceOf(options_.port) != programmedDevice_) {
            gone(true);
            return;
        }
        // Probes on the port left open. An answer means the programmed module is still there, so
        // the port is looked at again after pollInterval.
        Probe(false, [this, gone](bool answered) {
            if (!answered)
                gone(!session_->PortOpen() || !PortIsPresent(options_.port));
            else
                Later(options_.pollInterval, [this] { LookForModule(); });
        });
        return;
    }
    // The missing port is noted so its return counts as a new module.
    if (!PortIsPresent(options_.port)) {
        sawNoPort_ = true;
        Later(options_.pollInterval, [this] { LookForModule(); });
        return;
    }
    if (sawNoPort_) {
        detected_ = Clock::now();
        Program();
        return;
    }
    // The port stayed, so it is reopened and probed; an answer means a new module is connected.
    Probe(true, [this](bool answered) {
        if (answered) {
            detected_ = Clock::now();
            Program();
        } else {
            Later(options_.pollInterval, [this] { LookForModule(); });
        }
    });
}

void BatchRun::Probe(bool reopen, std::function<void(bool answered)> then)
{
    // runGoing_ makes Stop abandon this read instead of queuing Finish.
    probing_ = true;
    runGoing_ = true;
    if (reopen)
        session_->ClosePort();
    // Probes use the shorter probeTimeout; the callback restores protocol::kReplyTimeout before
    // programming reads.
    session_->SetReplyTimeout(options_.probeTimeout);
    session_->StartReadBack(options_.port, [this, then = std::move(then)](const LinkSession::Result& result) {
        probing_ = false;
        runGoing_ = false;
        session_->SetReplyTimeout(protocol::kReplyTimeout);
        if (finished_)
            return;
        if (stopping_) {
            Finish();
            return;
        }
        // Only a read that ends in ReadBackDone, after DistrustMangledReply, counts as an answer.
        then(DistrustMangledReply(result).end == RunEnd::ReadBackDone);
    });
}

void BatchRun::Program()
{
    const BatchUnit& unit = plan_.units[current_];
    UnitStatus& status = Current();
    // Cleared only once a unit reaches programming, so a unit whose file failed leaves the next
    // one still waiting for a first module.
    firstUnit_ = false;
    step_ = Step::Programming;
    status.state = UnitState::Programming;
    host_.UnitChanged(current_);

    // The job is begun before anything is written to the module.
    if (store_) {
        history::JobStart start;
        start.kind = history::JobKind::BatchUnit;
        start.port = options_.port;
        start.tool = options_.tool;
        start.fileName = status.file;
        start.sent = unit.settings;
        // The row and batch id stored here are what Resume matches later; the metadata is stored
        // as compact JSON.
        start.batch = history::BatchPlace{batchId_, unit.row, QJsonDocument(unit.metadata).toJson(QJsonDocument::Compact)};
        const PortDescriptions ports = ListPortDescriptions();
        // The adapter description and serial are stored only when the port is listed.
        if (const PortDescription* described = DescriptionOf(ports, options_.port)) {
            start.adapter = described->description;
            start.adapterSerial = described->serialNumber;
        }
        history::HistoryError error;
        const std::optional<QString> id = store_->Begin(start, error);
        if (!id) {
            // Nothing goes to a module whose job cannot be recorded.
            stopping_ = true;
            EndUnit(UnitState::Failed, Text(text::kNotRecorded).arg(error.message), std::nullopt);
            return;
        }
        status.jobId = *id;
    }
    // LookForModule compares the port's device against this to tell that the module has gone.
    programmedDevice_ = DeviceOf(options_.port);
    // The session was built on model_, so the settings copied here are what StartProgram sends.
    model_.record = unit.settings.record;
    model_.notes = unit.settings.notes;
    session_->ClosePort(); // the next module may be another device behind the same name
    runGoing_ = true;
    session_->StartProgram(options_.port, [this](const LinkSession::Result& result) { Programmed(result); });
}

void BatchRun::Programmed(const LinkSession::Result& result)
{
    runGoing_ = false;
    // The time is kept even when programming failed, so the overhead is still computed.
    Current().programTime = result.elapsed;
    if (!result.ok()) {
        // When the operator stopped the batch, that is the reason rather than the link's failure
        // text.
        const QString reason = stopping_ ? Text(text::kStoppedByOperator) : RunFailureText(result);
        const auto outcome = result.end == RunEnd::TimedOut ? history::JobOutcome::TimedOut : history::JobOutcome::Failed;
        EndUnit(UnitState::Failed, reason, history::JobEnd{outcome, reason, std::nullopt, {}});
        return;
    }
    // The read-back follows at once over the same port.
    step_ = Step::Verifying;
    Current().state = UnitState::Verifying;
    host_.UnitChanged(current_);
    runGoing_ = true;
    session_->StartReadBack(options_.port, [this](const LinkSession::Result& read) { ReadBack(read); });
}

void BatchRun::ReadBack(const LinkSession::Result& read)
{
    runGoing_ = false;
    const LinkSession::Result result = DistrustMangledReply(read);
    Current().verifyTime = result.elapsed;
    const history::Settings& sent = plan_.units[current_].settings;
    if (result.end != RunEnd::ReadBackDone) {
        const QString reason = Text(text::kNotVerified).arg(stopping_ ? Text(text::kStoppedByOperator) : RunFailureText(result));
        EndUnit(UnitState::Failed, reason, history::JobEnd{history::JobOutcome::CouldNotVerify, reason, std::nullopt, {}});
        return;
    }
    const TEepromImage& inModule = session_->LastReadBack();
    const std::vector<FieldDifference> differences =
        CompareImages(session_->ProgrammedImage(), inModule, protocol::kProgrammedImageBytes);
    history::JobEnd end;
    // Starts as a copy of the sent settings, so the notes stay and only the record is replaced
    // from the decoded image.
    history::Settings readBack = sent;
    DecodeImage(inModule, readBack.record);
    end.readBack = readBack;
    end.differences = history::StoredDifferences(differences);
    if (differences.empty()) {
        end.outcome = history::JobOutcome::Succeeded;
        EndUnit(UnitState::Verified, {}, end);
        return;
    }
    end.outcome = history::JobOutcome::Differs;
    end.message = Text(text::kDiffers).arg(Names(differences));
    EndUnit(UnitState::Differs, end.message, end);
}

void BatchRun::EndUnit(UnitState state, const QString& reason, const std::optional<history::JobEnd>& end)
{
    UnitStatus& status = Current();
    status.state = state;
    status.reason = reason;
    // A job end is recorded only for a begun job. A recording error is appended to the reason
    // after "; "; the state stays.
    if (end && store_ && !status.jobId.isEmpty()) {
        if (const auto error = store_->End(status.jobId, *end))
            status.reason += (status.reason.isEmpty() ? QString() : QStringLiteral("; "))
                             + Text(text::kNotRecorded).arg(error->message);
    }
    // A report that cannot be written turns the verified unit into a failed one.
    if (state == UnitState::Verified)
        WriteReport();
    // E.g. 9000 ms since detection, with 5000 ms programming and 3000 ms verifying, gives 1000 ms
    // overhead. It is skipped for a unit that failed before programming.
    if (status.programTime.count() > 0)
        status.overhead = Since(detected_) - status.programTime - status.verifyTime;
    step_ = Step::Idle;
    host_.UnitChanged(current_);
    // Queued, so the host sees this unit's final state before the next unit begins.
    Later(std::chrono::milliseconds(0), [this] { NextUnit(); });
}

void BatchRun::WriteReport()
{
    if (options_.reportsDir.isEmpty())
        return;
    UnitStatus& status = Current();
    const BatchUnit& unit = plan_.units[current_];
    QDir().mkpath(options_.reportsDir);
    const QString path = ReportPath(current_);
    // The report names the settings file without its folder, the tool with its version, the
    // current time and the verdict.
    const ReportSource source{QFileInfo(status.file).fileName(),
                              options_.tool + QStringLiteral(" " MORVEL_VERSION), QDateTime::currentDateTime(),
                              Text(text::kVerifiedVerdict)};
    const ReportDocument report =
        BuildReport(unit.settings.record, unit.settings.notes, source, ReportOptions{ReportCodes::Hidden, ReportScope::Everything});
    if (const auto error = WriteReportFile(report, ReportFormat::Pdf, path.toStdString())) {
        status.state = UnitState::Failed;
        // The path stays out of writtenReports_ and status.report.
        status.reason = Text(text::kReportNotWritten).arg(path, ErrorText(*error));
        return;
    }
    status.report = path;
    writtenReports_ << path;
}

void BatchRun::Stop()
{
    // Ignored before Start, after Finish, or when already stopping.
    if (!started_ || finished_ || stopping_)
        return;
    stopping_ = true;
    // The abandoned run's callback fails the unit, and the NextUnit that follows finishes the
    // batch.
    if (runGoing_) {
        session_->Abandon(Text(text::kStoppedByOperator)); // its end finishes the batch
        return;
    }
    Later(std::chrono::milliseconds(0), [this] { Finish(); });
}

void BatchRun::Finish()
{
    if (finished_)
        return;
    finished_ = true;
    step_ = Step::Done;
    // The elapsed time is frozen here, and Summary reports it from then on.
    elapsed_ = Since(begun_);
    // Closing the port frees the adapter. Finished is the host's last call, since Later drops any
    // step still queued.
    session_->ClosePort();
    host_.Finished(Summary());
}

BatchSummary BatchRun::Summary() const
{
    BatchSummary summary;
    summary.batchId = batchId_;
    summary.total = int(units_.size());
    for (const UnitStatus& unit : units_) {
        switch (unit.state) {
        case UnitState::Verified:
            ++summary.succeeded;
            // Units done earlier count both as succeeded and as earlier.
            summary.earlier += unit.earlier ? 1 : 0;
            break;
        case UnitState::Differs:
        case UnitState::Failed:
            ++summary.failed;
            break;
        // Waiting, Programming and Verifying units count as not done.
        default:
            ++summary.notDone;
            break;
        }
    }
    summary.stopped = stopping_;
    // The elapsed time is frozen after Finish, live while running, and zero before Start.
    summary.elapsed = finished_ ? elapsed_ : (started_ ? Since(begun_) : std::chrono::milliseconds(0));
    summary.files = savedFiles_;
    summary.reports = writtenReports_;
    return summary;
}

std::optional<history::HistoryError> BatchInFolder(history::HistoryStore& store, const QString& outDir, QString& batchId)
{
    // An absolute path lets the same folder match whether it is given relative or absolute.
    return store.LatestBatchIn(QDir(outDir).absolutePath(), batchId);
}

} // namespace morvel::batch
