// The window at its starting size keeps its layout; enlarged, the pages take the room and the
// information list keeps its lines; a long port name can be read whole.
#include "window_fixture.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace morvel::window_test {
namespace {

class WindowGrowth : public ::testing::Test {
protected:
    WindowGrowth()
    {
        w.window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.window.get()));
    }

    void ResizeTo(int width, int height)
    {
        w.window->resize(width, height);
        // The layout settles in two passes: the window's size, then the pages' new limit.
        for (int pass = 0; pass < 3; ++pass)
            QCoreApplication::processEvents();
    }

    QRect Geometry(const char* name) const { return w.Get<QWidget>(name).geometry(); }

    WindowUnderTest w;
};

TEST_F(WindowGrowth, EnlargedThePagesGrowAndTheInformationListKeepsItsSize)
{
    auto& pages = w.Get<QTabWidget>("PageControl2");
    auto& inputs = w.Get<QScrollArea>("ScrollBox1");
    pages.setCurrentIndex(2);
    QCoreApplication::processEvents();
    const QRect pagesAtStart = Geometry("PageControl2");
    const QRect listAtStart = Geometry("GroupBox1");
    const QRect buttonAtStart = Geometry("Bprogramuj");
    ASSERT_EQ(pagesAtStart.height(), 440);
    ASSERT_GT(inputs.verticalScrollBar()->maximum(), 0) << "at the starting size input 8 is below the fold";

    ResizeTo(1000, 900);
    EXPECT_EQ(Geometry("PageControl2").height(), 440 + 900 - 686);
    EXPECT_EQ(Geometry("PageControl2").width(), pagesAtStart.width() + 1000 - 751);
    EXPECT_EQ(Geometry("GroupBox1").height(), listAtStart.height());
    EXPECT_EQ(inputs.verticalScrollBar()->maximum(), 0) << "all eight inputs show";
    const auto& list = w.Get<QListWidget>("ListBox1");
    EXPECT_GE(list.viewport()->height(), 7 * list.sizeHintForRow(0));

    ResizeTo(751, 686);
    EXPECT_EQ(Geometry("PageControl2"), pagesAtStart);
    EXPECT_EQ(Geometry("GroupBox1"), listAtStart);
    EXPECT_EQ(Geometry("Bprogramuj"), buttonAtStart);
}

// A path under /dev/serial/by-id is longer than the box: its tip holds it whole, and the box
// widens to it once the window has room, pushing the buttons along.
TEST_F(WindowGrowth, ALongPortNameIsShownWhole)
{
    const QString path = QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
    auto& box = w.Get<QComboBox>("CBcom");
    box.setEditText(path);
    EXPECT_EQ(box.toolTip(), path);
    EXPECT_EQ(box.width(), 145);
    EXPECT_LT(box.lineEdit()->width(), box.fontMetrics().horizontalAdvance(path));

    ResizeTo(1200, 686);
    EXPECT_GE(box.lineEdit()->width(), box.fontMetrics().horizontalAdvance(path));
    EXPECT_GT(Geometry("Bprogramuj").left(), box.geometry().right());

    box.setEditText(QStringLiteral("ttyS0")); // a short name needs no more than the starting width
    QCoreApplication::processEvents();
    EXPECT_EQ(box.width(), 145);
}

} // namespace
} // namespace morvel::window_test
