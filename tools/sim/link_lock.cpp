#include "link_lock.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvel::sim {

namespace {

constexpr char kLockSuffix[] = ".lock";
constexpr mode_t kLockMode = 0644;
constexpr std::size_t kPidBytes = 32;

// The PID a lock file holds, 0 when it holds none.
pid_t ReadPid(int fd)
{
    char text[kPidBytes] = {};
    const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    return got > 0 ? pid_t(std::strtol(text, nullptr, 10)) : 0;
}

bool SameFile(int fd, const std::string& path)
{
    struct stat opened {}, named {};
    return ::fstat(fd, &opened) == 0 && ::stat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev
           && opened.st_ino == named.st_ino;
}

} // namespace

LinkLock::LinkLock(std::string link)
    : path_(std::move(link) + kLockSuffix)
{
}

LinkLock::~LinkLock()
{
    if (fd_ < 0)
        return;
    // Removed while locked: whoever opens the name next makes a new file and locks that.
    ::unlink(path_.c_str());
    ::close(fd_);
}

LinkLock::Outcome LinkLock::Take()
{
    // A lock taken on a file that its owner removed in the meantime guards nothing: the name is
    // opened and locked again until the locked file is the one the name leads to.
    for (;;) {
        const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kLockMode);
        if (fd < 0) {
            error_ = std::strerror(errno);
            return Outcome::Failed;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            holder_ = ReadPid(fd);
            ::close(fd);
            if (error == EWOULDBLOCK)
                return Outcome::HeldByOther;
            error_ = std::strerror(error);
            return Outcome::Failed;
        }
        if (!SameFile(fd, path_)) {
            ::close(fd);
            continue;
        }
        const std::string pid = std::to_string(::getpid()) + '\n';
        if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) != ssize_t(pid.size())) {
            error_ = std::strerror(errno);
            ::close(fd);
            return Outcome::Failed;
        }
        fd_ = fd;
        return Outcome::Taken;
    }
}

} // namespace morvel::sim
