/*
 * Saves and loads settings files by joining the zlib stream code to the file layer. Writing
 * collects the whole compressed stream in memory and passes it to ReplaceFileContents in one call.
 * Reading feeds InflateSettings from an InputFile chunk by chunk and rewords any failure with the
 * file's name.
 */
#include "model/settings_file.h"

#include "model/file_replace.h"
#include "model/input_file.h"
#include "model/model_texts.h"
#include "model/settings_stream.h"

#include <string>
#include <vector>

namespace morvel {

namespace {

FileError CannotOpen(const std::filesystem::path& file, const std::string& reason)
{
    return {"Cannot open file \"" + PathText(file) + "\". " + reason, {}};
}

} // namespace

std::optional<FileError> WriteSettingsFile(TSettingsRecord record, const TUserNotes& notes,
                                           const std::filesystem::path& file)
{
    // The stream is a few hundred bytes: build it whole, then replace the file in one go.
    std::vector<std::uint8_t> stream;
    // Always returns true, so DeflateSettings can fail here only inside zlib, never while writing.
    const auto append = [&stream](std::span<const std::uint8_t> bytes) {
        stream.insert(stream.end(), bytes.begin(), bytes.end());
        return true;
    };
    if (std::optional<FileError> error = DeflateSettings(record, notes, append))
        return error;
    return ReplaceFileContents(file, stream);
}

std::optional<FileError> ReadSettingsFile(const std::filesystem::path& file, TSettingsRecord& record,
                                          TUserNotes& notes)
{
    InputFile input(file);
    if (!input.openError().empty())
        return CannotOpen(file, input.openError());
    std::string readError;
    // A failed read leaves its reason in readError, which tells a read failure apart from bad
    // content below.
    const auto readChunk = [&](std::span<std::uint8_t> buffer) { return input.Read(buffer, readError); };
    std::optional<FileError> failure = InflateSettings(readChunk, record, notes);
    // The read error comes first because a read failure also breaks the stream, and the reader's
    // reason is the true one. Any other failure has its detail wrapped in the not-a-settings-file
    // text.
    if (failure && !readError.empty())
        failure->detail = model_text::Filled(model_text::kCannotRead, PathText(file), readError);
    else if (failure)
        failure->detail = model_text::Filled(model_text::kNotASettingsFile, PathText(file), failure->detail);
    return failure;
}

} // namespace morvel
