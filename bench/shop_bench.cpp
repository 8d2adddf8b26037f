// The sync with a shop server: 10 000 jobs uploaded from one workstation to an empty server, then
// downloaded by another, each way timed with its throughput. Goal: under 10 s each way. The
// server is a throw-away PostgreSQL cluster of the bench's own on a Unix socket (as the tests
// start it); the workstations' histories are written as the programs write them (synchronous
// FULL).
//
//   morvel_shop_bench [JOBS]   (default 10000)
#include "app/sample_jobs.h"
#include "history/history_store.h"
#include "history/shop_sync.h"
#include "throwaway_cluster.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

using namespace morvel;
using namespace morvel::history;

std::unique_ptr<HistoryStore> OpenHistory(const QString& path)
{
    HistoryError error;
    auto store = HistoryStore::Open(path, HistoryStore::Opening::CreateIfMissing, error);
    if (!store)
        std::fprintf(stderr, "%s\n", qPrintable(error.message));
    return store;
}

bool Timed(const char* what, HistoryStore& store, const QString& server, bool setUp, qint64 expected)
{
    SyncOptions options;
    options.setUp = setUp;
    SyncResult result;
    QElapsedTimer timer;
    timer.start();
    const auto failure = SyncWithShop(store, server, options, result);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (failure) {
        std::fprintf(stderr, "%s failed: %s\n", what, qPrintable(failure->message));
        return false;
    }
    const qint64 moved = setUp ? result.uploaded : result.downloaded;
    std::printf("%s: %lld jobs in %.2f s, %.0f jobs/s (goal: 10 000 jobs under 10 s)\n", what, static_cast<long long>(moved),
                seconds, double(moved) / seconds);
    if (moved != expected) {
        std::fprintf(stderr, "%s moved %lld jobs, not %lld\n", what, static_cast<long long>(moved),
                     static_cast<long long>(expected));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const int jobs = argc > 1 ? std::atoi(argv[1]) : 10000;
    if (jobs < 1) {
        std::fprintf(stderr, "usage: morvel_shop_bench [JOBS]\n");
        return 2;
    }
    ThrowawayCluster cluster;
    QString problem;
    if (!cluster.Start(problem) || !cluster.CreateDatabase(QStringLiteral("shop"), problem)) {
        std::fprintf(stderr, "the cluster did not start: %s\n", qPrintable(problem));
        return 1;
    }
    QTemporaryDir folder;
    auto first = OpenHistory(folder.filePath(QStringLiteral("first.sqlite")));
    auto second = OpenHistory(folder.filePath(QStringLiteral("second.sqlite")));
    if (!first || !second)
        return 1;
    QString error;
    if (!AddSampleJobs(*first, jobs, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const QString server = cluster.Connection(QStringLiteral("shop"));
    if (!Timed("upload to an empty server", *first, server, true, jobs)
        || !Timed("download into an empty history", *second, server, false, jobs))
        return 1;
    return 0;
}
