#pragma once

#include <QObject>

#include <functional>

class QMimeData;
class QWidget;

namespace morvel {

// Lets the operator drop one settings file (.orv) anywhere on the window to open it. The fields
// that take dropped text themselves (edits, memos) leave such a drop to the window; any other
// drop is theirs as before.
class FileDrop final : public QObject {
    Q_OBJECT
public:
    FileDrop(QWidget& window, std::function<void(const QString&)> open);

    // The settings file a drag carries: one local file whose name ends in .orv; empty otherwise.
    static QString SettingsFileIn(const QMimeData* data);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const QString&)> open_;
};

} // namespace morvel
