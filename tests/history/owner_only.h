#pragma once

#include <QString>

namespace morvel::history {

// Whether the file at `path` may be read and written by its owner and by nobody else, as the
// system enforces it: the mode bits on POSIX, the file's access list on Windows.
bool OnlyOwnerMayOpen(const QString& path);

} // namespace morvel::history
