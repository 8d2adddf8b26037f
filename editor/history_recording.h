#pragma once

#include "fields/settings_comparison.h"
#include "history/history_store.h"
#include "history/job.h"
#include "link/module_link.h"
#include "link/port_descriptions.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace morvel {

class MessageBoxes;

// The window's job history: opened at its first use, never at start-up, and recorded into only
// while "Record jobs in the history" is ticked (a setting kept between runs, on at first).
class HistoryAccess {
public:
    explicit HistoryAccess(QString path);
    ~HistoryAccess();

    const QString& Path() const { return path_; }
    bool RecordingOn() const;
    void SetRecordingOn(bool on);
    // The shop server's connection string (empty: none), a setting kept between runs.
    QString ShopServer() const;
    void SetShopServer(const QString& connection);

    // The store, opened now if it is not yet; null, with `error`, when it cannot be.
    history::HistoryStore* Store(history::HistoryError& error);

private:
    QString path_;
    std::unique_ptr<history::HistoryStore> store_;
};

// The jobs of the window's runs: each committed as started before its run sends anything and
// ended when the run (and a verification that follows it) ends. When the history cannot be
// written, the operator is asked whether to go on without recording.
class WindowJobs {
public:
    enum class Run { Program, Read, Verify, Report };

    WindowJobs(QWidget& window, MessageBoxes& boxes, HistoryAccess& history, PortLister listPorts);

    // Before a run on `port` (empty for a report): false when the operator chose not to go on.
    bool Begin(Run run, const QString& port, history::JobStart start);
    void End(Run run, const history::JobEnd& end);
    bool Open(Run run) const;
    // Called after each job is recorded or ended (the history window lists it then).
    void OnRecorded(std::function<void()> recorded) { recorded_ = std::move(recorded); }
    // Called after a job has ended on record.
    void OnEnded(std::function<void()> ended) { ended_ = std::move(ended); }

    // A run has ended (the link's hook). `programRunning`/`readRunning` tell which still go;
    // `verificationFollows` holds the programming job open for its verification.
    void OnRunEnded(RunEnd end, const QString& text, bool programRunning, bool readRunning,
                    bool verificationFollows, const std::optional<history::Settings>& readSettings);
    // A verification has concluded: `module` is what the module holds when it could be read.
    void OnVerified(bool afterProgramming, RunEnd end, const QString& failure,
                    const std::vector<FieldDifference>& differences, const TEepromImage* module);

private:
    std::optional<QString>& Slot(Run run);

    QWidget& window_;
    MessageBoxes& boxes_;
    HistoryAccess& history_;
    PortLister listPorts_;
    std::function<void()> recorded_;
    std::function<void()> ended_;
    std::optional<QString> program_, read_, verify_, report_;
    bool programAwaitsVerification_ = false;
    std::optional<history::Settings> verifySent_, programSent_;
};

} // namespace morvel
