#pragma once

#include <string>

// Texts of the settings model: what a settings file that cannot be read or written tells the
// operator. UTF-8; %1 and %2 are filled in by the caller.
namespace morvel::model_text {

// The message of a file whose content is not settings; the detail says which file and why.
inline constexpr char kUnreadableContent[] = "Error";
inline constexpr char kStreamWriteError[] = "Stream write error";

// The detail: %1 the file, %2 the reason in brackets.
inline constexpr char kNotASettingsFile[] = "%1 is not a Morvel settings file, or it is damaged (%2)";

// Reasons.
inline constexpr char kEmpty[] = "empty";
inline constexpr char kNotZlib[] = "not a zlib stream";
inline constexpr char kTruncated[] = "truncated";
inline constexpr char kWrongContentSize[] = "holds %1 bytes instead of %2";
inline constexpr char kChecksumMismatch[] = "checksum mismatch";
inline constexpr char kPresetDictionary[] = "the zlib stream needs a preset dictionary";
inline constexpr char kDamagedStream[] = "damaged zlib stream: %1";
inline constexpr char kContentTooLong[] = "holds more than %1 bytes";
inline constexpr char kStreamTooLong[] = "zlib stream goes on past %1 bytes";
inline constexpr char kCannotInflate[] = "cannot start zlib decompression";
inline constexpr char kUnreadable[] = "the file could not be read to its end";
// A read that failed: %1 the file, %2 the system's reason.
inline constexpr char kCannotRead[] = "cannot read \"%1\": %2";

// A name that is no regular file, where a settings file is read or written (after
// "Cannot open file "x". " or "Cannot create file "x". ").
inline constexpr char kIsDevice[] = "It is a device, not a file: a settings file must be a regular file.";
inline constexpr char kIsFifo[] = "It is a pipe (FIFO), not a file: a settings file must be a regular file.";
inline constexpr char kIsSocket[] = "It is a socket, not a file: a settings file must be a regular file.";
inline constexpr char kIsOther[] = "It is not a regular file.";
// A file is written only in the place of a regular file.
inline constexpr char kNotAFileToReplace[] = "It is not a regular file (a device or a pipe), so it is not replaced.";

// A text above with its "%1" and "%2" filled in.
inline std::string Filled(const char* text, const std::string& first, const std::string& second = {})
{
    std::string filled;
    for (const char* c = text; *c != '\0'; ++c) {
        if (c[0] == '%' && (c[1] == '1' || c[1] == '2')) {
            filled += c[1] == '1' ? first : second;
            ++c;
        } else {
            filled += *c;
        }
    }
    return filled;
}

} // namespace morvel::model_text
