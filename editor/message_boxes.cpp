/*
 * Implements the real message boxes with QMessageBox: Show waits for its single OK button and has
 * no icon, Ask waits on a Yes/No question whose default button is No, so Enter answers No, and
 * both add the detail as informative text only when it is not empty.
 */
#include "editor/message_boxes.h"

#include <QMessageBox>

namespace morvel {

void ModalMessageBoxes::Show(QWidget* parent, const QString& caption, const QString& text,
                             const QString& detail)
{
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, parent);
    if (!detail.isEmpty())
        box.setInformativeText(detail);
    box.exec();
}

bool ModalMessageBoxes::Ask(QWidget* parent, const QString& caption, const QString& text, const QString& detail)
{
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    if (!detail.isEmpty())
        box.setInformativeText(detail);
    return box.exec() == QMessageBox::Yes;
}

} // namespace morvel
