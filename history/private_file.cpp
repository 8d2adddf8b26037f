#include "history/private_file.h"

#include "history/history_store.h"

#include <QCoreApplication>
#include <QFile>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <sys/types.h>
#endif

namespace morvel::history {

bool CreatePrivateFile(const QString& path, QString& reason)
{
    QFile file(path);
    // Created with these permissions from the start, so the file is never readable by others.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        reason = file.errorString();
        return false;
    }
    return true;
}

qint64 OwnProcessId()
{
    return QCoreApplication::applicationPid();
}

bool ProcessRuns(qint64 processId)
{
    if (processId <= 0)
        return false;
#ifdef _WIN32
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(processId));
    if (process == nullptr)
        return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return running;
#else
    // A process of another user answers EPERM: it runs.
    return ::kill(pid_t(processId), 0) == 0 || errno == EPERM;
#endif
}

} // namespace morvel::history
