#include "owner_only.h"

#include <QFileInfo>

namespace morvel::history {

bool OnlyOwnerMayOpen(const QString& path)
{
    const QFileInfo file(path);
    // The "user" bits are the running user's, who is the owner here.
    return file.exists() && (file.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser)) ==
                                (QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace morvel::history
