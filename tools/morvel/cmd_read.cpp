/*
 * Reads the module's settings into a new settings file and records the run as a history job.
 * Options are checked first, and an existing OUT is refused without --force. Next the base record
 * is built from BASE.orv or the defaults, and the port is chosen. A job is begun, then the read
 * runs with the save done from a callback passed to RunOnPort. The job is always ended once begun:
 * failed run, read but not saved, or succeeded.
 */
#include "model/defaults.h"
#include "tools/morvel/cli_support.h"
#include "tools/morvel/command_line.h"
#include "tools/morvel/job_recording.h"
#include "tools/morvel/terminal_run.h"
#include "tools/morvel/tool_texts.h"

namespace morvel::cli {

int RunRead(const Command& command, Arguments arguments)
{
    CommandLine line(command,
                     "Reads the module on PORT, as \"Read settings\" does, onto the start-up defaults (or onto\n"
                     "the settings and user notes of BASE.orv) and writes the result as a settings file.\n"
                     "Progress goes to stderr, the closing summary (\"1703 bytes in 0.16 s\") to stdout, both only\n"
                     "once the settings are saved.",
                     texts::kModuleExitStatuses);
    PortOptions portOptions(line);
    const QCommandLineOption onto =
        line.AddValueOption("onto", "BASE.orv", "Read onto the settings and user notes of this file.");
    const QCommandLineOption force = line.AddFlag(texts::kForceOption, "Replace OUT.orv when it exists.");
    const HistoryOption historyOption(line);
    line.AddFile("OUT.orv", "The settings file to write; an existing one is refused without --force.");
    if (const auto finished = line.Parse(arguments))
        return *finished;
    if (const auto mistake = portOptions.Read(line))
        return *mistake;
    // Refused before the module is read, so that a slip costs no run.
    const std::string& out = line.Files()[0];
    // MayCreate prints its own reason, so only the exit status is returned here.
    if (!MayCreate(out, line.IsSet(force)))
        return kExitFailure;

    // The module's settings land on the record the window would show: the start-up defaults,
    // or the settings (and user notes) of BASE.orv.
    SettingsModel model;
    if (const auto base = line.Value(onto)) {
        // A BASE.orv that cannot be loaded ends the command before any port is chosen or job
        // begun.
        if (!LoadSettings(*base, model.record, model.notes))
            return kExitFailure;
    } else {
        ApplyDefaults(model.record);
    }
    const std::optional<ChosenPort> port = portOptions.Choose();
    // Finding no port is a usage matter, hence kExitUsage rather than kExitFailure.
    if (!port)
        return kExitUsage;
    CommandHistory jobs(historyOption.Off(line));
    const std::optional<RecordedJob> job = jobs.Begin(RunStart(history::JobKind::Read, *port, out));
    // A job that cannot be begun stops the command before the module is touched.
    if (!job)
        return kExitFailure;
    bool saved = false;
    // The save runs inside the run through the callback. `saved` keeps its result, because
    // `result` tells only how the link went.
    const LinkSession::Result result =
        RunOnPort(model, *port, ModuleRun::Read, [&] { return saved = SaveSettings(model.record, model.notes, out); });
    if (!result.ok()) {
        // A failed run is recorded without settings, since nothing trustworthy was read.
        jobs.End(*job, {FailedRunOutcome(result), FromLocal(FailureText(result)), std::nullopt, {}});
        return kExitFailure;
    }
    if (!saved) {
        // The read succeeded but the file was not written, so the job records the settings read
        // along with the failure.
        jobs.End(*job, {history::JobOutcome::Failed, QString::fromUtf8(texts::kReadNotSaved).arg(FromLocal(out)),
                        SettingsOf(model), {}});
        return kExitFailure;
    }
    jobs.End(*job, {history::JobOutcome::Succeeded, {}, SettingsOf(model), {}});
    return kExitSuccess;
}

} // namespace morvel::cli
