/*
 * Makes a serial device that an ordinary user is refused, and a port wrapper that opens it without
 * root's rights. DialoutDevice opens a pseudo-terminal master, gives the slave side to
 * root:dialout with mode 0660, and keeps the master open so the slave path lasts as long as the
 * object. PortOpenedAsNobody forwards every call to the wrapped port. After SetRefusing(true) has
 * stored nobody's ids, SetPortName and Open switch to nobody for the call and switch back to root
 * before they return.
 */
#include "refused_port.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvel::screenshots {

namespace {

QString SystemError(const char* what)
{
    // errno is read here, so the caller must call this straight after the failing call, before
    // anything else can overwrite it.
    return QString::fromLocal8Bit(what) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

// Back to root and root's groups after an open as "nobody". A program that stays someone else
// cannot go on.
void BecomeRootAgain(const std::vector<gid_t>& groups)
{
    // seteuid(0) has to come first: while the effective user is nobody, changing the group id or
    // the group list is refused.
    if (::seteuid(0) != 0 || ::setegid(0) != 0 || ::setgroups(groups.size(), groups.data()) != 0) {
        std::perror("morvel-dialog-screenshots: cannot become root again");
        std::abort();
    }
}

std::vector<gid_t> SupplementaryGroups()
{
    // getgroups(0, nullptr) only returns the count, and a -1 failure clamps to an empty list. The
    // second call may write fewer entries, so the vector shrinks to match.
    std::vector<gid_t> groups(std::size_t(std::max(::getgroups(0, nullptr), 0)));
    groups.resize(std::size_t(std::max(::getgroups(int(groups.size()), groups.data()), 0)));
    return groups;
}

} // namespace

DialoutDevice::DialoutDevice()
{
    const group* dialout = ::getgrnam("dialout");
    if (::geteuid() != 0 || dialout == nullptr) {
        whyNot_ = QStringLiteral("giving a port to the group dialout needs root and that group");
        return;
    }
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
        whyNot_ = SystemError("no pseudo-terminal");
        return;
    }
    const char* slave = ::ptsname(master_);
    if (slave == nullptr || ::chown(slave, 0, dialout->gr_gid) != 0 || ::chmod(slave, 0660) != 0) {
        whyNot_ = SystemError("cannot give the pseudo-terminal to root:dialout");
        return;
    }
    path_ = QString::fromLocal8Bit(slave);
}

DialoutDevice::~DialoutDevice()
{
    if (master_ >= 0)
        ::close(master_);
}

bool PortOpenedAsNobody::SetRefusing(bool refusing, QString* whyNot)
{
    // Both are cleared first, so a refused request leaves opens passing straight through as root.
    nobodyUid_.reset();
    nobodyGid_.reset();
    if (!refusing)
        return true;
    const passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || nobody == nullptr) {
        if (whyNot != nullptr)
            *whyNot = QStringLiteral("opening a port as the user nobody needs root and that user");
        return false;
    }
    nobodyUid_ = nobody->pw_uid;
    nobodyGid_ = nobody->pw_gid;
    return true;
}

template <typename Call>
PortResult PortOpenedAsNobody::AsNobody(Call call)
{
    if (!nobodyUid_)
        return call();
    // Root's own groups go for the open: "nobody" is in none.
    const std::vector<gid_t> rootGroups = SupplementaryGroups();
    // Groups and group id change while the process is still root, because after seteuid to nobody
    // neither change would be allowed. If any step fails, BecomeRootAgain restores whatever did
    // change.
    if (::setgroups(0, nullptr) != 0 || ::setegid(*nobodyGid_) != 0 || ::seteuid(*nobodyUid_) != 0) {
        const QString failure = SystemError("cannot become nobody");
        BecomeRootAgain(rootGroups);
        return {failure, {}};
    }
    PortResult result = call();
    BecomeRootAgain(rootGroups);
    return result;
}

PortResult PortOpenedAsNobody::SetPortName(const QString& name)
{
    return AsNobody([&] { return port_.SetPortName(name); });
}

PortResult PortOpenedAsNobody::Open()
{
    return AsNobody([&] { return port_.Open(); });
}

} // namespace morvel::screenshots
