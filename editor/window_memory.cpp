/*
 * Keeps the window's remembered choices in a QSettings store under fixed keys. Every change goes
 * through Write, which syncs at once instead of waiting for the store to flush. The port and
 * folder setters write only when the value differs from the stored one. Both programming options
 * read as true until they are first stored.
 */
#include "editor/window_memory.h"

#include <QSettings>

namespace morvel {

namespace {

const QString kLastPort = QStringLiteral("link/lastPort");
const QString kLastFolder = QStringLiteral("files/lastFolder");
const QString kRecentFiles = QStringLiteral("files/recent");
const QString kGeometry = QStringLiteral("window/geometry");
const QString kVerifyAfterProgramming = QStringLiteral("tools/verifyAfterProgramming");
const QString kWarnBeforeProgramming = QStringLiteral("tools/warnBeforeProgramming");

} // namespace

WindowMemory::WindowMemory(QSettings& settings) : settings_(settings) {}

void WindowMemory::Write(const QString& key, const QVariant& value)
{
    settings_.setValue(key, value);
    // sync() writes the change to storage immediately.
    settings_.sync();
}

QString WindowMemory::LastPort() const
{
    return settings_.value(kLastPort).toString();
}

void WindowMemory::SetLastPort(const QString& port)
{
    if (port != LastPort())
        Write(kLastPort, port);
}

QString WindowMemory::LastFolder() const
{
    return settings_.value(kLastFolder).toString();
}

void WindowMemory::SetLastFolder(const QString& folder)
{
    if (folder != LastFolder())
        Write(kLastFolder, folder);
}

QByteArray WindowMemory::Geometry() const
{
    return settings_.value(kGeometry).toByteArray();
}

void WindowMemory::SetGeometry(const QByteArray& geometry)
{
    Write(kGeometry, geometry);
}

QStringList WindowMemory::RecentFiles() const
{
    // Empty entries are dropped, and the list is cut to kMaxRecentFiles even if the stored list is
    // longer.
    QStringList files = settings_.value(kRecentFiles).toStringList();
    files.removeAll(QString());
    return files.mid(0, kMaxRecentFiles);
}

void WindowMemory::AddRecentFile(const QString& file)
{
    QStringList files = RecentFiles();
    // The file is removed and then put first, so it never appears twice. Example: [a, b, c] plus b
    // gives [b, a, c]. Beyond the maximum, the oldest entry falls off.
    files.removeAll(file);
    files.prepend(file);
    Write(kRecentFiles, files.mid(0, kMaxRecentFiles));
}

bool WindowMemory::VerifyAfterProgramming() const
{
    // Never stored means on, so both checks run until the operator turns them off.
    return settings_.value(kVerifyAfterProgramming, true).toBool();
}

void WindowMemory::SetVerifyAfterProgramming(bool on)
{
    Write(kVerifyAfterProgramming, on);
}

bool WindowMemory::WarnBeforeProgramming() const
{
    return settings_.value(kWarnBeforeProgramming, true).toBool();
}

void WindowMemory::SetWarnBeforeProgramming(bool on)
{
    Write(kWarnBeforeProgramming, on);
}

} // namespace morvel
