#include "editor/file_drop.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace morvel {

FileDrop::FileDrop(QWidget& window, std::function<void(const QString&)> open)
    : QObject(&window), open_(std::move(open))
{
    window.setAcceptDrops(true);
    window.installEventFilter(this);
    // A drop goes to the widget under the pointer when that widget takes drops; the others pass
    // it up to the window.
    for (QWidget* child : window.findChildren<QWidget*>()) {
        if (child->acceptDrops())
            child->installEventFilter(this);
    }
}

QString FileDrop::SettingsFileIn(const QMimeData* data)
{
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1)
        return {};
    const QUrl& url = data->urls().constFirst();
    if (!url.isLocalFile())
        return {};
    const QString file = url.toLocalFile();
    return QFileInfo(file).suffix().compare(QStringLiteral("orv"), Qt::CaseInsensitive) == 0 ? file : QString();
}

bool FileDrop::eventFilter(QObject* /*watched*/, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (SettingsFileIn(drag->mimeData()).isEmpty())
            return false;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QString file = SettingsFileIn(drop->mimeData());
        if (file.isEmpty())
            return false;
        drop->acceptProposedAction();
        // Once the drop has ended: opening may ask about unsaved changes in a modal box.
        QMetaObject::invokeMethod(this, [this, file] { open_(file); }, Qt::QueuedConnection);
        return true;
    }
    default:
        return false;
    }
}

} // namespace morvel
