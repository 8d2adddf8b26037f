/*
 * Installs window-wide keys. Two QShortcut objects owned by the window turn the tab pages forward
 * and back, wrapping from the last page to the first and back. The program and read buttons get F9
 * and F5, and each key's native name is put into the button's tool tip.
 */
#include "editor/window_keys.h"

#include "editor/window_texts.h"

#include <QMainWindow>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>

namespace morvel {

namespace {

void TurnPagesOn(QMainWindow& window, QTabWidget& pages, const QList<QKeySequence>& keys, int step)
{
    auto* shortcut = new QShortcut(&window);
    shortcut->setKeys(keys);
    shortcut->setContext(Qt::WindowShortcut);
    // Adding the count keeps the sum non-negative when stepping back. With 4 pages, index 0 and
    // step -1 gives (0-1+4)%4 = 3; index 3 and step 1 gives 0. The count check avoids a modulo by
    // zero when there are no pages.
    QObject::connect(shortcut, &QShortcut::activated, &pages, [&pages, step] {
        if (pages.count() > 0)
            pages.setCurrentIndex((pages.currentIndex() + step + pages.count()) % pages.count());
    });
}

void PressOn(QPushButton& button, const QKeySequence& key, const char* tip)
{
    button.setShortcut(key);
    // The tip's %1 receives the key as the platform writes it, e.g. "F9".
    button.setToolTip(QString::fromUtf8(tip).arg(key.toString(QKeySequence::NativeText)));
}

} // namespace

void InstallWindowKeys(QMainWindow& window, QTabWidget& pages, QPushButton& program, QPushButton& read)
{
    TurnPagesOn(window, pages,
                {QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)}, 1);
    // Shift+Tab comes as Backtab.
    TurnPagesOn(window, pages,
                {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
                 QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
                -1);
    PressOn(program, QKeySequence(Qt::Key_F9), window_text::kProgramTip);
    PressOn(read, QKeySequence(Qt::Key_F5), window_text::kReadTip);
}

} // namespace morvel
