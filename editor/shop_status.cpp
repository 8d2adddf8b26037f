/*
 * Connects the shop server's background sync to the main window. The constructor adds a "Shop
 * server" item to the Tools menu and connects the sync's Started and Finished signals to a
 * status-bar line. When server support exists and a server is stored, it also starts a first sync
 * shortly after start-up. JobEnded and a confirmed settings dialog ask for further syncs.
 * ShowReport turns each finished sync's report into the line's text and tool tip, then calls the
 * downloaded callback. The label itself is created lazily by Line(), so a window that never needs
 * the line never gets one.
 */
#include "editor/shop_status.h"

#include "editor/history_recording.h"
#include "editor/message_boxes.h"
#include "editor/window_texts.h"
#include "fields/utf8_text.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace morvel {

namespace {

// The first sync waits this long after start-up, so that it never competes with the first paint.
constexpr int kFirstSyncDelayMs = 1000;

} // namespace

ShopStatus::ShopStatus(QMainWindow& window, HistoryAccess& history, MessageBoxes& boxes, QMenu& tools, QAction* before)
    : QObject(&window), window_(window), history_(history), boxes_(boxes), sync_(history.Path())
{
    // The menu is the action's parent, so the menu owns and deletes it.
    QAction* item = new QAction(Text(window_text::kShopItem), &tools);
    item->setObjectName(QStringLiteral("ShopServerItem"));
    connect(item, &QAction::triggered, this, &ShopStatus::OpenSettings);
    tools.insertAction(before, item);
    // Started sets the syncing text before every sync, including those asked for later by JobEnded
    // or UseServer. Calling Line() here creates the label if it does not exist yet.
    connect(&sync_, &history::BackgroundSync::Started, this, [this] { Line().setText(Text(window_text::kShopSyncing)); });
    connect(&sync_, &history::BackgroundSync::Finished, this, &ShopStatus::ShowReport);

    // Without server support, or with no stored server, the menu item still appears, but no line
    // is shown and no sync is scheduled.
    if (!history::ShopServerAvailable())
        return;
    const QString server = history_.ShopServer();
    if (server.isEmpty())
        return;
    sync_.SetServer(server);
    Line().setText(Text(window_text::kShopSyncing));
    // `this` is the single shot's context object, so the request is dropped if ShopStatus is
    // destroyed before the delay ends.
    QTimer::singleShot(kFirstSyncDelayMs, this, [this] { sync_.Request(); });
}

ShopStatus::~ShopStatus() = default;

void ShopStatus::JobEnded()
{
    sync_.Request();
}

QLabel& ShopStatus::Line()
{
    if (!line_) {
        line_ = new QLabel(&window_);
        line_->setObjectName(QStringLiteral("ShopStatus"));
        window_.statusBar()->addPermanentWidget(line_);
    }
    return *line_;
}

void ShopStatus::ShowReport(const history::SyncReport& report)
{
    QLabel& line = Line();
    // On success, the line shows the sync time in local time as hours and minutes, then the number
    // of waiting jobs, e.g. 14:05 and 3. The tool tip is cleared so an earlier failure's message
    // does not linger.
    if (!report.failure) {
        line.setText(Text(window_text::kShopSynced)
                         .arg(report.syncedAt.toLocalTime().toString(QStringLiteral("HH:mm")))
                         .arg(report.waiting));
        line.setToolTip({});
    } else {
        using Kind = history::ShopError::Kind;
        const Kind kind = report.failure->kind;
        // Unreachable, Lost and Stopped read as "unreachable"; LoginRefused and NoPassword read as
        // "refused"; any other kind reads as the general failure. In every case the failure's own
        // message goes to the tool tip.
        const char* text = kind == Kind::Unreachable || kind == Kind::Lost || kind == Kind::Stopped
                               ? window_text::kShopUnreachable
                           : kind == Kind::LoginRefused || kind == Kind::NoPassword ? window_text::kShopRefused
                                                                                    : window_text::kShopFailed;
        line.setText(Text(text).arg(report.waiting));
        line.setToolTip(report.failure->message);
    }
    // The callback runs only when the sync brought something and OnDownloaded has set a callback.
    if (report.downloaded > 0 && downloaded_)
        downloaded_();
}

void ShopStatus::OpenSettings()
{
    // Without server support, an information box replaces the settings dialog.
    if (!history::ShopServerAvailable()) {
        boxes_.Show(&window_, Text(window_text::kShopCaption), Text(window_text::kShopLocalOnly));
        return;
    }
    auto* dialog = new QDialog(&window_);
    dialog->setObjectName(QStringLiteral("ShopServerDialog"));
    dialog->setWindowTitle(Text(window_text::kShopCaption));
    // The dialog deletes itself when closed, so each call builds a fresh one filled with the
    // currently stored server.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(new QLabel(Text(window_text::kShopExplained), dialog));
    auto* edit = new QLineEdit(history_.ShopServer(), dialog);
    edit->setObjectName(QStringLiteral("ShopServerEdit"));
    // The minimum width is about 40 letters 'm' in the edit's font.
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('m')) * 40);
    layout->addWidget(edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    layout->addWidget(buttons);
    // OK does not close the dialog directly; Accept decides, and may keep it open.
    connect(buttons, &QDialogButtonBox::accepted, dialog, [this, dialog, edit] { Accept(*dialog, edit->text()); });
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // Window-modal and not waited for: the window and its runs go on meanwhile.
    dialog->open();
}

void ShopStatus::Accept(QDialog& dialog, const QString& connection)
{
    // A connection that carries a password is refused with a box over the dialog. The dialog stays
    // open so the text can be edited.
    if (history::CarriesPassword(connection)) {
        boxes_.Show(&dialog, Text(window_text::kShopCaption), Text(window_text::kShopPasswordHere));
        return;
    }
    dialog.accept();
    // The text is trimmed, so an entry of only spaces becomes empty and turns syncing off.
    UseServer(connection.trimmed());
}

void ShopStatus::UseServer(const QString& connection)
{
    history_.SetShopServer(connection);
    sync_.SetServer(connection);
    // An empty connection is stored and given to the sync like any other; then the line is hidden,
    // if it was ever made, and no sync is requested.
    if (connection.isEmpty()) {
        if (line_)
            line_->hide();
        return;
    }
    // show() undoes an earlier hide from clearing the server.
    Line().show();
    sync_.Request();
}

} // namespace morvel
