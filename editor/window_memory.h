#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QSettings;
class QVariant;

namespace morvel {

// What the window remembers from one session to the next, kept in the settings the program is
// given (the user's configuration folder for the running program, a file of its own for a test):
// the port of the last run that worked, the folder of the last file chosen, the window's size
// and place, the recent settings files, and the operator's choices in the "Tools" menu and the
// warnings before programming. Every change is written at once, so a crash loses none of it.
class WindowMemory {
public:
    explicit WindowMemory(QSettings& settings);

    // The port of the last programming run or read that worked; empty when none has.
    QString LastPort() const;
    void SetLastPort(const QString& port);

    // The folder of the settings file last loaded or saved; empty when none was.
    QString LastFolder() const;
    void SetLastFolder(const QString& folder);

    // QWidget::saveGeometry() of the window as it was last closed; empty when never closed.
    QByteArray Geometry() const;
    void SetGeometry(const QByteArray& geometry);

    // The settings files last loaded or saved, newest first, at most kMaxRecentFiles.
    static constexpr int kMaxRecentFiles = 8;
    QStringList RecentFiles() const;
    // Puts `file` first (once), dropping the oldest beyond the limit.
    void AddRecentFile(const QString& file);

    // "Verify after programming": on unless the operator turned it off.
    bool VerifyAfterProgramming() const;
    void SetVerifyAfterProgramming(bool on);

    // Whether the warnings before programming are shown; the operator may turn them off.
    bool WarnBeforeProgramming() const;
    void SetWarnBeforeProgramming(bool on);

private:
    void Write(const QString& key, const QVariant& value);

    QSettings& settings_;
};

} // namespace morvel
