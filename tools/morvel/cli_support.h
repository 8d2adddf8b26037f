#pragma once

#include "model/settings_file.h"
#include "model/settings_record.h"

#include <filesystem>
#include <string_view>

// What every subcommand shares: exit statuses, error output, and reading and writing the files.
// The helpers that read or write print the error themselves; the caller returns kExitFailure.
namespace morvel::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1; // the command could not do its work
inline constexpr int kExitUsage = 2;   // the command line was wrong
// verify and diff answer as cmp and diff do.
inline constexpr int kExitSame = 0;
inline constexpr int kExitDifferent = 1;
inline constexpr int kExitTrouble = 2;

// Prints "morvel: <message>" on one line of stderr and returns kExitFailure.
int Fail(std::string_view message);
// The same for a file error: its message and, when there is one, its detail.
int Fail(const FileError& error);
// "message: detail", or the message alone.
std::string FileErrorText(const FileError& error);

// Whether `file` may be created: it does not exist (not even as a dangling link), or it is a
// regular file that `replace` (--force) allows replacing. Prints the refusal, naming the file
// and --force, or that a folder, a device or a pipe is no file.
// `why` (when given) receives the refusal's text, for a JSON document.
bool MayCreate(const std::filesystem::path& file, bool replace, std::string* why = nullptr);

// After printing a refusal, `why` (when given) receives its text, for a JSON document.
bool LoadSettings(const std::filesystem::path& file, TSettingsRecord& record, TUserNotes& notes,
                  std::string* why = nullptr);
bool SaveSettings(const TSettingsRecord& record, const TUserNotes& notes, const std::filesystem::path& file,
                  std::string* why = nullptr);
// An image file holds exactly the module's 2048 bytes, raw.
bool LoadImage(const std::filesystem::path& file, TEepromImage& image);
bool SaveImage(const TEepromImage& image, const std::filesystem::path& file);

} // namespace morvel::cli
