#pragma once

#include <QMenu>

#include <functional>

namespace morvel {

class WindowMemory;

// "Recent files" in the "File" menu: the settings files last loaded or saved, newest first,
// numbered so that a digit opens one from the keyboard, each with its whole path as its tip.
// Greyed while the list is empty.
class RecentFilesMenu final : public QMenu {
    Q_OBJECT
public:
    RecentFilesMenu(WindowMemory& memory, std::function<void(const QString&)> open, QWidget* parent = nullptr);

    // Puts `file` first, then shows the list anew.
    void Add(const QString& file);
    // Shows the list as the memory holds it.
    void Refresh();
    // Greyed while unavailable (a programming run), and while the list is empty.
    void SetAvailable(bool available);

private:
    WindowMemory& memory_;
    std::function<void(const QString&)> open_;
    bool available_ = true;
};

} // namespace morvel
