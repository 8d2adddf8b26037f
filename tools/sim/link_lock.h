#pragma once

#include <string>
#include <sys/types.h>

namespace morvel::sim {

// Who serves a link path: a lock file beside it ("PATH.lock") that a simulator holds locked
// (flock) for as long as it runs, with its PID inside. The system drops the lock when that
// process ends in any way, so a lock nobody holds is stale, and its link with it.
class LinkLock {
public:
    enum class Outcome {
        Taken,       // this process serves the link now
        HeldByOther, // another process serves it; holder() says which
        Failed,      // the lock file could not be made or locked; error() says why
    };

    explicit LinkLock(std::string link);
    ~LinkLock(); // removes the lock file while still holding it, then lets go
    LinkLock(const LinkLock&) = delete;
    LinkLock& operator=(const LinkLock&) = delete;

    Outcome Take();
    pid_t holder() const { return holder_; }
    const std::string& error() const { return error_; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    int fd_ = -1;
    pid_t holder_ = 0;
    std::string error_;
};

} // namespace morvel::sim
