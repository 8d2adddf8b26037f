#include "private_folders.h"

#include <gtest/gtest.h>

// GoogleTest's main for tests without a Qt application, with folders of their own.
int main(int argc, char** argv)
{
    UsePrivateFolders();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
