#pragma once

#include "history/shop_background.h"

#include <QObject>

#include <functional>

class QAction;
class QDialog;
class QLabel;
class QMainWindow;
class QMenu;

namespace morvel {

class HistoryAccess;
class MessageBoxes;

// The window's side of the shop server: "Tools / Shop server ...", the sync in the background a
// moment after start-up and after each job, and the status bar's line that tells how the last
// sync went and how many jobs wait. Nothing of it runs on the window's thread but the line.
class ShopStatus final : public QObject {
    Q_OBJECT
public:
    // Adds "Shop server ..." to `tools` in front of `before`.
    ShopStatus(QMainWindow& window, HistoryAccess& history, MessageBoxes& boxes, QMenu& tools, QAction* before);
    ~ShopStatus() override;

    // A job has ended on record: it goes to the server.
    void JobEnded();
    // Called when a sync brought jobs or deleted marks.
    void OnDownloaded(std::function<void()> downloaded) { downloaded_ = std::move(downloaded); }
    // The sync itself, for its state.
    history::BackgroundSync& Sync() { return sync_; }

private:
    void OpenSettings();
    void Accept(QDialog& dialog, const QString& connection);
    void UseServer(const QString& connection);
    void ShowReport(const history::SyncReport& report);
    QLabel& Line();

    QMainWindow& window_;
    HistoryAccess& history_;
    MessageBoxes& boxes_;
    history::BackgroundSync sync_;
    QLabel* line_ = nullptr;
    std::function<void()> downloaded_;
};

} // namespace morvel
