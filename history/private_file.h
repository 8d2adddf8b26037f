#pragma once

#include <QString>

// The history's files for their owner alone, and the id it records for this process.
namespace morvel::history {

// Creates an empty file that only its owner may read and write (mode 0600 where the system has
// modes). False when it exists already or cannot be created; `reason` then says why.
bool CreatePrivateFile(const QString& path, QString& reason);

// The id of this process.
qint64 OwnProcessId();

} // namespace morvel::history
