#include "history/history_store.h"

#include <windows.h>

namespace morvel::history {

bool ProcessRuns(qint64 processId)
{
    if (processId <= 0 || processId > qint64(MAXDWORD))
        return false;
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(processId));
    if (process == nullptr)
        // A process of another user that we may not look at: it runs.
        return GetLastError() == ERROR_ACCESS_DENIED;
    // A process that ended stays openable while someone holds a handle to it: its exit code tells.
    DWORD code = 0;
    const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return running;
}

} // namespace morvel::history
