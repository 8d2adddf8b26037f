#include "model/input_file.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvel {

namespace {

constexpr std::intptr_t kClosed = -1;

std::string SystemReason(int error)
{
    return std::generic_category().message(error);
}

} // namespace

InputFile::InputFile(const std::filesystem::path& file)
    : handle_(::open(file.c_str(), O_RDONLY | O_CLOEXEC))
{
    if (handle_ < 0) {
        openError_ = SystemReason(errno);
        return;
    }
    struct stat status {};
    if (::fstat(int(handle_), &status) == 0 && S_ISDIR(status.st_mode)) {
        ::close(int(handle_));
        handle_ = kClosed;
        openError_ = SystemReason(EISDIR);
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
