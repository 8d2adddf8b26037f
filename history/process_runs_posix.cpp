#include "history/history_store.h"

#include <cerrno>
#include <csignal>
#include <limits>
#include <sys/types.h>

namespace morvel::history {

bool ProcessRuns(qint64 processId)
{
    // Ids that pid_t cannot hold would be cut short into another process's, or into 0, this
    // process's group.
    if (processId <= 0 || processId > std::numeric_limits<pid_t>::max())
        return false;
    // A process of another user answers EPERM: it runs.
    return ::kill(pid_t(processId), 0) == 0 || errno == EPERM;
}

} // namespace morvel::history
