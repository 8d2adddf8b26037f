#include "model/input_file.h"

#include "model/model_texts.h"
#include "model/system_reason.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvel {

namespace {

constexpr std::intptr_t kClosed = -1;

// Why a name that is not a regular file is not read; null for a regular file. A directory is
// the system's own EISDIR.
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

} // namespace

InputFile::InputFile(const std::filesystem::path& file)
    : handle_(kClosed)
{
    // Looked at before it is opened: opening a serial device already switches its lines.
    struct stat status {};
    if (::stat(file.c_str(), &status) == 0) {
        if (const char* why = NotARegularFile(status.st_mode)) {
            openError_ = why;
            return;
        }
    }
    // Without waiting and without becoming anyone's terminal, should the name have changed.
    handle_ = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (handle_ < 0) {
        openError_ = SystemReason(errno);
        return;
    }
    if (::fstat(int(handle_), &status) == 0) {
        if (S_ISDIR(status.st_mode))
            openError_ = SystemReason(EISDIR);
        else if (const char* why = NotARegularFile(status.st_mode))
            openError_ = why;
    }
    if (!openError_.empty()) {
        ::close(int(handle_));
        handle_ = kClosed;
    }
}

InputFile::~InputFile()
{
    if (handle_ >= 0)
        ::close(int(handle_));
}

std::optional<std::size_t> InputFile::Read(std::span<std::uint8_t> buffer, std::string& error)
{
    for (;;) {
        const ssize_t got = ::read(int(handle_), buffer.data(), buffer.size());
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR) {
            error = SystemReason(errno);
            return std::nullopt;
        }
    }
}

} // namespace morvel
