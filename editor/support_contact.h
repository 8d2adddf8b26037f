#pragma once

#include <QDialog>
#include <QUrl>

#include <functional>

class QPlainTextEdit;
class QWidget;

namespace morvel {

// Hands a link to the desktop's program for it; false when the desktop could not open it.
using LinkOpener = std::function<bool(const QUrl&)>;
bool OpenWithDesktop(const QUrl& link);

// What a support mail carries: the address, the fixed subject and a prepared text naming the
// program, its version and the system, as lines to paste into any mail program.
QString SupportMessage();

// Shown when the desktop has no mail program for the support link: the support address, the
// subject and the prepared text, selectable, with a button that copies them all. Window-modal
// and not blocking (open()), so the window's event loop goes on.
class SupportContactBox final : public QDialog {
    Q_OBJECT
public:
    explicit SupportContactBox(QWidget* parent);

private:
    QPlainTextEdit* message_;
};

// "Contact with support": the described mail link goes to `open` first; when the desktop cannot
// open it, the box above shows what the mail would have held.
void ContactSupport(QWidget* parent, const LinkOpener& open);

} // namespace morvel
