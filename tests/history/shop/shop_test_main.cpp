#include "shop_fixture.h"

#include "private_folders.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

ThrowawayCluster* theCluster = nullptr;
QString clusterProblem;

} // namespace

ThrowawayCluster* TheCluster()
{
    return theCluster;
}

const QString& ClusterProblem()
{
    return clusterProblem;
}

// One cluster for every test of the program, started before the first and removed after the last;
// the window's tests need the QApplication.
int main(int argc, char** argv)
{
    UsePrivateFolders();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ThrowawayCluster cluster;
    if (!GTEST_FLAG_GET(list_tests) && !ThrowawayCluster::ProgramFolder().isEmpty()) {
        if (cluster.Start(clusterProblem))
            theCluster = &cluster;
    }
    return RUN_ALL_TESTS();
}
