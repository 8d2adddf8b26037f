/*
 * Builds a settings file from a raw module image. The output path is vetted first, and an optional
 * base file supplies the starting record and notes. The image is then loaded and decoded into that
 * record, and the record and notes are saved together.
 */
#include "model/image_codec.h"
#include "tools/morvel/cli_support.h"
#include "tools/morvel/command_line.h"
#include "tools/morvel/tool_texts.h"

namespace morvel::cli {

int RunDecode(const Command& command, Arguments arguments)
{
    CommandLine line(command, "Decodes a 2048-byte module image onto the record and notes of BASE.orv (or onto\n"
                              "all-zero blocks, as at program start) and writes them as a settings file.");
    const QCommandLineOption onto =
        line.AddValueOption("onto", "BASE.orv", "Decode onto the settings and user notes of this file.");
    const QCommandLineOption force = line.AddFlag(texts::kForceOption, "Replace SETTINGS.orv when it exists.");
    line.AddFile("IMAGE.bin", "The image file to decode (exactly 2048 bytes).");
    line.AddFile("SETTINGS.orv", "The settings file to write; an existing one is refused without --force.");
    if (const auto finished = line.Parse(arguments))
        return *finished;
    if (!MayCreate(line.Files()[1], line.IsSet(force)))
        return kExitFailure;

    // Without a base the blocks are zero, as in the program before anything is loaded.
    SettingsModel model;
    // The base is loaded only when --onto is given. A base that fails to load ends the command
    // before the image is read.
    if (const auto base = line.Value(onto); base && !LoadSettings(*base, model.record, model.notes))
        return kExitFailure;
    if (!LoadImage(line.Files()[0], model.image))
        return kExitFailure;
    // Only the record goes to the decoder, so the notes written out are exactly those of the base,
    // or the model's initial ones when there is no base.
    DecodeImage(model.image, model.record);
    return SaveSettings(model.record, model.notes, line.Files()[1]) ? kExitSuccess : kExitFailure;
}

} // namespace morvel::cli
