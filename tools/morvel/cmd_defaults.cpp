/*
 * Writes a fresh settings file. After the output path is vetted, a default model has the start-up
 * settings applied to its record and is saved with its untouched notes.
 */
#include "model/start_up_settings.h"
#include "tools/morvel/cli_support.h"
#include "tools/morvel/command_line.h"
#include "tools/morvel/tool_texts.h"

namespace morvel::cli {

int RunDefaults(const Command& command, Arguments arguments)
{
    CommandLine line(command, "Writes a settings file holding the start-up defaults and empty user notes, as the window\n"
                             "saves them straight after start-up (each timer at least its control's minimum).");
    const QCommandLineOption force = line.AddFlag(texts::kForceOption, "Replace SETTINGS.orv when it exists.");
    line.AddFile("SETTINGS.orv", "The settings file to write; an existing one is refused without --force.");
    if (const auto finished = line.Parse(arguments))
        return *finished;
    const std::string& file = line.Files()[0];
    if (!MayCreate(file, line.IsSet(force)))
        return kExitFailure;

    SettingsModel model;
    // Only the record changes here. The notes keep the model's initial state, which is what the
    // help calls empty user notes.
    ApplyStartUpSettings(model.record);
    return SaveSettings(model.record, model.notes, file) ? kExitSuccess : kExitFailure;
}

} // namespace morvel::cli
