#pragma once

#include "batch/batch_plan.h"
#include "history/history_store.h"
#include "link/link_session.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

// The run of a batch: unit after unit, the settings file saved, the next module waited for, the
// unit programmed and read back over the same port, its job recorded with the batch's id, its row
// and its metadata, and its report written. It runs on the owner's event loop and never blocks:
// the command line waits for it in a loop of its own, the window keeps its own loop going, and
// both get the same steps, prompts and summary.
namespace morvel::batch {

enum class UnitState {
    Waiting,     // not started in this run
    Programming,
    Verifying,
    Verified,    // programmed and read back the same (in this run or an earlier one)
    Differs,     // the module reads back other settings than were programmed
    Failed,      // not programmed, or not read back
};

// "waiting", "programming", "verifying", "verified", "differs", "failed".
QString StateName(UnitState state);

// How the next module is recognised.
enum class Detection {
    Operator,  // the owner asks the operator to connect it and calls ModuleConnected()
    Automatic, // the port appearing, or a module answering a read on a port that stays
};

struct RunOptions {
    QString port;
    QString outDir;     // the units' settings files, "<name>.orv"
    QString reportsDir; // their reports, "<name>.pdf"; empty for none
    bool keepGoing = false;
    Detection detection = Detection::Operator;
    QString tool;       // who records the jobs: "morvel", "morvel-loader"
    // Automatic detection: how long a module that stays silent is waited for, and the pause
    // between two looks at the port.
    std::chrono::milliseconds probeTimeout{1000};
    std::chrono::milliseconds pollInterval{100};
};

struct UnitStatus {
    UnitState state = UnitState::Waiting;
    bool earlier = false; // completed by an earlier run of the batch
    QString reason;       // why it failed or differs
    QString file;         // the settings file written, absolute
    QString report;       // the report written, absolute
    QString jobId;
    // The runs' own times and what the batch added around them (saving, recording, the report,
    // opening the port), from the module's detection to the unit's end.
    std::chrono::milliseconds programTime{0};
    std::chrono::milliseconds verifyTime{0};
    std::chrono::milliseconds overhead{0};
};

struct BatchSummary {
    QString batchId;
    int total = 0;
    int succeeded = 0; // earlier ones included
    int earlier = 0;
    int failed = 0;
    int notDone = 0;
    bool stopped = false; // by the operator
    std::chrono::milliseconds elapsed{0};
    QStringList files;
    QStringList reports;
};

// What a waiting unit waits for under automatic detection.
enum class WaitingFor { PreviousToGo, NextToCome };

// What the owner does with the run's news. Every call comes from the event loop.
class BatchHost {
public:
    virtual ~BatchHost() = default;
    // A new or rewritten line of the link's information list.
    virtual void LinkLine(const QString& line, bool replacesProgress) = 0;
    // The unit at `index` is next: "unit 3 of 30: VAN-03 (Jan Nowak)". Under operator detection
    // the owner asks for its module now and calls ModuleConnected() (or Stop()).
    virtual void UnitNext(std::size_t index, const QString& announcement) = 0;
    // Automatic detection waits.
    virtual void Waiting(std::size_t index, WaitingFor what) = 0;
    // A unit's state or reason changed.
    virtual void UnitChanged(std::size_t index) = 0;
    // The batch has ended; nothing follows.
    virtual void Finished(const BatchSummary& summary) = 0;
};

class BatchRun {
public:
    // `store` may be null (no recording); then nothing can be resumed later.
    BatchRun(const BatchPlan& plan, RunOptions options, history::HistoryStore* store, BatchHost& host);
    ~BatchRun();
    BatchRun(const BatchRun&) = delete;
    BatchRun& operator=(const BatchRun&) = delete;

    // Continues the batch `batchId`: its rows recorded as verified with the same settings are
    // done. Before Start(). Nothing, or the history's error.
    std::optional<history::HistoryError> Resume(const QString& batchId);
    const QString& BatchId() const { return batchId_; }

    void Start();
    // The operator says the announced unit's module is connected.
    void ModuleConnected();
    // Ends the batch: a run in progress is cut off (its unit fails), then the summary.
    void Stop();

    const std::vector<UnitStatus>& Units() const { return units_; }
    // Every file a new batch writes: each unit's settings file and, with reports, its report
    // (absolute paths), so that callers can refuse to replace one the operator did not give up.
    QStringList FilesToWrite() const;
    const BatchPlan& Plan() const { return plan_; }
    BatchSummary Summary() const;
    bool Running() const { return started_ && !finished_; }

private:
    QString ReportPath(std::size_t unit) const;
    enum class Step { Idle, AskedOperator, WaitingGone, WaitingCome, Programming, Verifying, Done };

    void NextUnit();
    void BeginUnit();
    void LookForModule();
    // A read that looks for a module, on the port left open or (`reopen`) on the port opened anew.
    void Probe(bool reopen, std::function<void(bool answered)> then);
    void Program();
    void Programmed(const LinkSession::Result& result);
    void ReadBack(const LinkSession::Result& result);
    void EndUnit(UnitState state, const QString& reason, const std::optional<history::JobEnd>& end);
    void WriteReport();
    void Finish();
    void Later(std::chrono::milliseconds delay, std::function<void()> step);
    UnitStatus& Current() { return units_[current_]; }

    BatchPlan plan_;
    RunOptions options_;
    history::HistoryStore* store_;
    BatchHost& host_;
    QString batchId_;
    std::vector<UnitStatus> units_;
    SettingsModel model_;
    std::unique_ptr<LinkSession> session_;
    QObject context_; // the run's queued steps go with it
    Step step_ = Step::Idle;
    std::size_t current_ = 0;
    bool started_ = false;
    bool finished_ = false;
    bool stopping_ = false;
    bool firstUnit_ = true;   // no previous module to wait for
    bool sawNoPort_ = false;  // the port was missing while the next module was waited for
    bool probing_ = false;    // a read that looks for a module: its lines are not shown
    bool runGoing_ = false;
    QString programmedDevice_; // the device the latest unit was programmed on
    QStringList savedFiles_;
    QStringList writtenReports_;
    std::chrono::milliseconds elapsed_{0};
    std::chrono::steady_clock::time_point begun_;
    std::chrono::steady_clock::time_point detected_;
};

// The batch to continue when the same table is run again into the same folder: the newest one
// recorded there (an empty id for none).
std::optional<history::HistoryError> BatchInFolder(history::HistoryStore& store, const QString& outDir, QString& batchId);

} // namespace morvel::batch
