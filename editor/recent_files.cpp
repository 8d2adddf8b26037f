/*
 * Keeps the menu in step with the recent-file list held by WindowMemory. Each Refresh rebuilds
 * every action from that list, and Add stores the path and then refreshes. Each action passes its
 * own path to the open callback. Whether the menu is enabled depends on both available_ and a
 * non-empty list, worked out again in Refresh and in SetAvailable.
 */
#include "editor/recent_files.h"

#include "editor/window_memory.h"
#include "editor/window_texts.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

namespace morvel {

RecentFilesMenu::RecentFilesMenu(WindowMemory& memory, std::function<void(const QString&)> open, QWidget* parent)
    : QMenu(QString::fromUtf8(window_text::kRecentFiles), parent), memory_(memory), open_(std::move(open))
{
    setObjectName(QStringLiteral("RecentFiles"));
    menuAction()->setObjectName(QStringLiteral("RecentFiles"));
    Refresh();
}

void RecentFilesMenu::Add(const QString& file)
{
    // Stored as an absolute path, so reopening it later does not depend on the current directory.
    memory_.AddRecentFile(QFileInfo(file).absoluteFilePath());
    Refresh();
}

void RecentFilesMenu::Refresh()
{
    // Removes the previous actions before rebuilding, so entries are not duplicated.
    clear();
    const QStringList files = memory_.RecentFiles();
    for (int i = 0; i < files.size(); ++i) {
        const QString& file = files.at(i);
        // "&1 kowalski.orv": the digit opens it from the keyboard; "&&" keeps an ampersand of the name.
        const QString caption = QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(file).fileName().replace(
                                                                 u'&', QStringLiteral("&&")));
        QAction* action = addAction(caption);
        action->setObjectName(QStringLiteral("RecentFile%1").arg(i + 1));
        action->setData(file);
        action->setToolTip(QDir::toNativeSeparators(file));
        action->setStatusTip(QDir::toNativeSeparators(file));
        // The path is captured by value, so each action opens the file it was built for.
        connect(action, &QAction::triggered, this, [this, file] { open_(file); });
    }
    setToolTipsVisible(true);
    menuAction()->setEnabled(available_ && !files.isEmpty());
}

void RecentFilesMenu::SetAvailable(bool available)
{
    available_ = available;
    menuAction()->setEnabled(available_ && !memory_.RecentFiles().isEmpty());
}

} // namespace morvel
