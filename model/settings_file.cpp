#include "model/settings_file.h"

#include "model/file_replace.h"
#include "model/model_texts.h"
#include "model/settings_stream.h"

#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvel {

namespace {

std::string SystemReason(int error)
{
    return std::generic_category().message(error);
}

FileError CannotOpen(const std::filesystem::path& file, int error)
{
    return {"Cannot open file \"" + file.string() + "\". " + SystemReason(error), {}};
}

FileError CannotOpen(const std::filesystem::path& file, const char* why)
{
    return {"Cannot open file \"" + file.string() + "\". " + why, {}};
}

// Why a name that is not a regular file is no settings file; null for a regular file. A
// directory is the system's own EISDIR.
const char* NotARegularFile(mode_t mode)
{
    if (S_ISREG(mode) || S_ISDIR(mode))
        return nullptr;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return model_text::kIsDevice;
    if (S_ISFIFO(mode))
        return model_text::kIsFifo;
    if (S_ISSOCK(mode))
        return model_text::kIsSocket;
    return model_text::kIsOther;
}

// Closes the file on every path. Opened without waiting and without becoming anyone's terminal:
// a name that turns out to be a pipe or a device is refused after the open, never read from.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::filesystem::path& file)
        : fd_(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC))
    {
    }
    ~ReadOnlyFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

private:
    int fd_;
};

} // namespace

std::optional<FileError> WriteSettingsFile(TSettingsRecord record, const TUserNotes& notes,
                                           const std::filesystem::path& file)
{
    // The stream is a few hundred bytes: build it whole, then replace the file in one go.
    std::vector<std::uint8_t> stream;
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
    // Looked at before it is opened: opening a serial device already switches its lines.
    struct stat status {};
    if (::stat(file.c_str(), &status) == 0) {
        if (const char* why = NotARegularFile(status.st_mode))
            return CannotOpen(file, why);
    }
    ReadOnlyFile fd(file);
    if (!fd.valid())
        return CannotOpen(file, errno);
    if (::fstat(fd.get(), &status) == 0) {
        if (S_ISDIR(status.st_mode))
            return CannotOpen(file, EISDIR);
        if (const char* why = NotARegularFile(status.st_mode))
            return CannotOpen(file, why);
    }
    int readError = 0;
    const auto readChunk = [&](std::span<std::uint8_t> buffer) -> std::optional<std::size_t> {
        for (;;) {
            const ssize_t got = ::read(fd.get(), buffer.data(), buffer.size());
            if (got >= 0)
                return static_cast<std::size_t>(got);
            if (errno != EINTR) {
                readError = errno;
                return std::nullopt;
            }
        }
    };
    std::optional<FileError> failure = InflateSettings(readChunk, record, notes);
    if (failure && readError != 0)
        failure->detail = model_text::Filled(model_text::kCannotRead, file.string(), SystemReason(readError));
    else if (failure)
        failure->detail = model_text::Filled(model_text::kNotASettingsFile, file.string(), failure->detail);
    return failure;
}

} // namespace morvel
