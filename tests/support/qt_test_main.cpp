#include "private_folders.h"

#include <gtest/gtest.h>

#include <QApplication>

// Widget tests need a QApplication for the whole run. The offscreen platform is the default so
// that the suite runs without a display; an explicit QT_QPA_PLATFORM (xcb under Xvfb) wins.
// Every test has folders of its own for data and settings.
int main(int argc, char** argv)
{
    UsePrivateFolders();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
