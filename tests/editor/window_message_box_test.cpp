// The window's real message box: the failure's own text first, what to do under it.
#include "editor/message_boxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace morvel {
namespace {

TEST(WindowMessageBox, ShowsTheHintUnderTheFailuresText)
{
    QWidget window;
    QString text, hint;
    // Runs in the box's own event loop, once the box is up, and closes it.
    QTimer::singleShot(0, &window, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            ADD_FAILURE() << "no message box is showing";
            return;
        }
        text = box->text();
        hint = box->informativeText();
        box->accept();
    });
    ModalMessageBoxes().Show(&window, QStringLiteral("Error"), QStringLiteral("Unable to open com port (win error code: 13)"),
                             QStringLiteral("Your user may not open /dev/ttyUSB0: it belongs to the group dialout."));
    EXPECT_EQ(text, QStringLiteral("Unable to open com port (win error code: 13)"));
    EXPECT_EQ(hint, QStringLiteral("Your user may not open /dev/ttyUSB0: it belongs to the group dialout."));
}

} // namespace
} // namespace morvel
