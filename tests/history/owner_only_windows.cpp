#include "owner_only.h"

#include <QFileInfo>

// Qt reads the access list of a file only while this counter is above zero.
extern Q_CORE_EXPORT int qt_ntfs_permission_lookup;

namespace morvel::history {

bool OnlyOwnerMayOpen(const QString& path)
{
    ++qt_ntfs_permission_lookup;
    const QFileInfo file(path);
    const QFileDevice::Permissions permissions = file.exists() ? file.permissions() : QFileDevice::Permissions();
    --qt_ntfs_permission_lookup;
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther;
    return file.exists() && (permissions & owner) == owner && !(permissions & others);
}

} // namespace morvel::history
