#include "history/private_file.h"

#include <QCoreApplication>
#include <QFile>

namespace morvel::history {

bool CreatePrivateFile(const QString& path, QString& reason)
{
    QFile file(path);
    // Created with these permissions from the start, so the file is never readable by others
    // (on Windows Qt gives the new file an access list for its owner alone).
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

} // namespace morvel::history
