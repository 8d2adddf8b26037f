/*
 * Shared helpers for the morvel subcommands. Fail prints every error as one "morvel: ..." line on
 * stderr and returns kExitFailure. Each file helper prints its own refusal before returning false,
 * and can also hand that text back through `why`. MayCreate checks a target before any work is
 * done. LoadSettings and SaveSettings wrap the settings-file reader and writer. LoadImage reads a
 * raw image of exactly kImageSize bytes, and SaveImage writes one through ReplaceFileContents.
 */
#include "tools/morvel/cli_support.h"

#include "model/file_replace.h"
#include "model/model_texts.h"
#include "model/settings_file.h"
#include "tools/morvel/tool_texts.h"

#include <QString>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <vector>

namespace morvel::cli {

int Fail(std::string_view message)
{
    std::cerr << "morvel: " << message << '\n';
    return kExitFailure;
}

int Fail(const FileError& error)
{
    return Fail(FileErrorText(error));
}

std::string FileErrorText(const FileError& error)
{
    // The window's bare "Error" adds nothing to a detail that tells the whole story.
    if (error.message == model_text::kUnreadableContent && !error.detail.empty())
        return error.detail;
    // A message M with detail D gives "M: D". An empty detail gives M alone.
    return error.detail.empty() ? error.message : error.message + ": " + error.detail;
}

bool MayCreate(const std::filesystem::path& file, bool replace, std::string* why)
{
    std::error_code error;
    // symlink_status does not follow links, so a dangling link still counts as existing. If the
    // query fails, the status is unknown, and that counts as not existing, which permits creation.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, error)))
        return true;
    const QString name = QString::fromStdString(PathText(file));
    // Only a file takes the place of a file: a folder, a device or a pipe is refused before any work.
    const std::filesystem::file_status target = std::filesystem::status(file, error);
    // A link whose target cannot be found has no existing status and is treated as a file.
    const bool isFile = !std::filesystem::exists(target) || std::filesystem::is_regular_file(target);
    if (isFile && replace)
        return true;
    const std::string refusal =
        QString::fromUtf8(isFile ? texts::kTargetExists : texts::kTargetNotAFile).arg(name).toLocal8Bit().toStdString();
    Fail(refusal);
    if (why)
        *why = refusal;
    return false;
}

bool LoadSettings(const std::filesystem::path& file, TSettingsRecord& record, TUserNotes& notes, std::string* why)
{
    if (const std::optional<FileError> error = ReadSettingsFile(file, record, notes)) {
        Fail(*error);
        if (why)
            *why = FileErrorText(*error);
        return false;
    }
    return true;
}

bool SaveSettings(const TSettingsRecord& record, const TUserNotes& notes, const std::filesystem::path& file,
                  std::string* why)
{
    if (const std::optional<FileError> error = WriteSettingsFile(record, notes, file)) {
        Fail(*error);
        if (why)
            *why = FileErrorText(*error);
        return false;
    }
    return true;
}

bool LoadImage(const std::filesystem::path& file, TEepromImage& image)
{
    // A device or a pipe would be read for ever, or hand out endless bytes.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    // If status itself fails, this check is skipped, and opening the file below reports the
    // problem.
    if (!error && status.type() != std::filesystem::file_type::regular) {
        Fail(QString::fromUtf8(texts::kImageNotAFile).arg(QString::fromStdString(PathText(file))).toLocal8Bit().toStdString());
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Fail("cannot open image file \"" + file.string() + "\"");
        return false;
    }
    // One byte more than an image tells a longer file from a complete one.
    std::vector<char> bytes(kImageSize + 1);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file of exactly kImageSize bytes ends before the buffer is full, which sets eof and fail.
    // Only bad() marks a real read error.
    if (in.bad()) {
        Fail("cannot read image file \"" + file.string() + "\"");
        return false;
    }
    // With the 2048-byte image, a read of 2049 bytes reports "more", and a 100-byte file reports
    // "100".
    const auto size = static_cast<std::size_t>(in.gcount());
    if (size != kImageSize) {
        Fail("image file \"" + file.string() + "\" must hold exactly " + std::to_string(kImageSize) +
             " bytes, it holds " + (size > kImageSize ? "more" : std::to_string(size)));
        return false;
    }
    // Only the first kImageSize bytes are copied. The extra byte in the buffer served only to
    // detect a file that is too long.
    std::copy_n(bytes.begin(), kImageSize, image.bytes.begin());
    return true;
}

bool SaveImage(const TEepromImage& image, const std::filesystem::path& file)
{
    if (const std::optional<FileError> error = ReplaceFileContents(file, image.bytes)) {
        Fail(*error);
        return false;
    }
    return true;
}

} // namespace morvel::cli
