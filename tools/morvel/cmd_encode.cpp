/*
 * Turns a settings file into a raw 2048-byte module image. The output path is vetted before
 * anything is read. The settings are then loaded, the record is encoded into the model's image,
 * and the image is saved.
 */
#include "model/image_codec.h"
#include "tools/morvel/cli_support.h"
#include "tools/morvel/command_line.h"
#include "tools/morvel/tool_texts.h"

namespace morvel::cli {

int RunEncode(const Command& command, Arguments arguments)
{
    CommandLine line(command, "Encodes the settings record of SETTINGS.orv into the module's 2048-byte memory image,\n"
                              "as programming does, and writes the image raw to IMAGE.bin.");
    const QCommandLineOption force = line.AddFlag(texts::kForceOption, "Replace IMAGE.bin when it exists.");
    line.AddFile("SETTINGS.orv", "The settings file to encode.");
    line.AddFile("IMAGE.bin", "The image file to write (2048 bytes); an existing one is refused without --force.");
    if (const auto finished = line.Parse(arguments))
        return *finished;
    if (!MayCreate(line.Files()[1], line.IsSet(force)))
        return kExitFailure;

    SettingsModel model;
    if (!LoadSettings(line.Files()[0], model.record, model.notes))
        return kExitFailure;
    // Only the record reaches the encoder; the user notes are loaded but play no part in the
    // image.
    EncodeImage(model.record, model.image);
    return SaveImage(model.image, line.Files()[1]) ? kExitSuccess : kExitFailure;
}

} // namespace morvel::cli
