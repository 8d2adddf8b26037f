#pragma once

#include "history/history_store.h"
#include "history/job.h"
#include "link/link_session.h"
#include "model/settings_record.h"
#include "tools/morvel/command_line.h"
#include "tools/morvel/module_check.h"
#include "tools/morvel/port_options.h"

#include <QCommandLineOption>

#include <memory>
#include <optional>
#include <string>

// How the commands that talk to a module, and the report, put their jobs on record: each job is
// committed as started before anything goes to the module and ended with its outcome. A history
// that cannot be written stops the command, unless --no-history turns recording off.
namespace morvel::cli {

// --no-history, declared by every command that records.
class HistoryOption {
public:
    explicit HistoryOption(CommandLine& line);
    bool Off(const CommandLine& line) const { return line.IsSet(option_); }

private:
    QCommandLineOption option_;
};

// A job on record, or none when recording is off.
struct RecordedJob {
    QString id; // empty when nothing is recorded
};

class CommandHistory {
public:
    // Opens the history at its default place only when the first job begins.
    explicit CommandHistory(bool off);
    ~CommandHistory();

    // Commits the job as started. Nothing, after printing why and that --no-history would run
    // without it, when the history cannot be written: the command must not go on.
    std::optional<RecordedJob> Begin(const history::JobStart& start, std::string* why = nullptr);
    // Ends the job; a history that fails now is reported, and the command's result stands.
    void End(const RecordedJob& job, const history::JobEnd& end);

private:
    bool off_;
    std::unique_ptr<history::HistoryStore> store_;
};

// A job's start for a run on `port`, with the adapter's description and serial number when the
// system lists the port.
history::JobStart RunStart(history::JobKind kind, const ChosenPort& port, const std::string& file);

history::Settings SettingsOf(const SettingsModel& model);

// The outcome of a run that did not succeed.
history::JobOutcome FailedRunOutcome(const LinkSession::Result& result);

// A verification's outcome, the module's settings (decoded onto `sent`) and the differences. After
// programming, a module that could not be read back is "could not verify" whatever the reason.
history::JobEnd CheckEnd(const ModuleCheck& check, const history::Settings& sent, bool afterProgramming);

} // namespace morvel::cli
