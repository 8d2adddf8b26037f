// The job history's speed and size: recording a job, the first opening in a process, searching
// a history of 100 000 jobs (median and 95th percentile of a name, a number prefix and a word of
// the notes), and the file's size per 1000 jobs. Goals: recording under 5 ms, searches under 20 ms.
//
//   morvel_history_bench [FOLDER]
//
// FOLDER (default: a temporary one) keeps the 100 000-job history between runs, as
// FOLDER/data/morvel/history.sqlite: XDG_DATA_HOME=FOLDER/data makes the window and the tool use it.
#include "app/sample_jobs.h"
#include "history/history_store.h"
#include "model/defaults.h"
#include "model/record_fields.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using namespace morvel;
using namespace morvel::history;

constexpr int kBigHistory = 100000;
constexpr int kSamples = 200;

// Wall-clock time, and the processor time of this thread: on a machine that others share, the
// second tells what the work costs when it need not wait for a processor.
struct Figures {
    double median = 0;
    double p95 = 0;
    double cpuMedian = 0;
    double cpuP95 = 0;
};

double ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

Figures Measure(int samples, const std::function<void()>& work)
{
    std::vector<double> times, cpu;
    for (int i = 0; i < samples; ++i) {
        QElapsedTimer timer;
        const double cpuStart = ThreadCpuMs();
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        cpu.push_back(ThreadCpuMs() - cpuStart);
    }
    std::sort(times.begin(), times.end());
    std::sort(cpu.begin(), cpu.end());
    const auto at = [](const std::vector<double>& v, std::size_t percent) {
        return v[std::min(v.size() - 1, v.size() * percent / 100)];
    };
    return {at(times, 50), at(times, 95), at(cpu, 50), at(cpu, 95)};
}

std::unique_ptr<HistoryStore> OpenAt(const QString& path)
{
    HistoryError error;
    auto store = HistoryStore::Open(path, HistoryStore::Opening::CreateIfMissing, error);
    if (!store)
        std::fprintf(stderr, "%s\n", qPrintable(error.message));
    return store;
}

Settings Customer(int i)
{
    Settings settings;
    ApplyDefaults(settings.record);
    UserName(settings.notes, 1).assign("Jan Kowalski " + std::to_string(i));
    UserNumber(settings.record, 1).assign("+48600" + std::to_string(100000 + i));
    UserNotesText(settings.notes, 1).assign("blue Skoda, garage under the block");
    SimPin(settings.record).assign("7395");
    return settings;
}

// What the disk takes to make one small write durable, as each commit must.
void SynchronousWrite(const QString& path)
{
    const int file = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT, 0600);
    const std::vector<char> block(4096, 'x');
    if (file < 0 || ::pwrite(file, block.data(), block.size(), 0) != ssize_t(block.size()) || ::fsync(file) != 0)
        std::abort();
    ::close(file);
}

qint64 FileBytes(HistoryStore& store)
{
    QSqlQuery(store.Database()).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    return QFileInfo(store.Path()).size();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each figure as soon as it is known
    QTemporaryDir temporary;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();

    // The first opening in a process loads Qt's SQLite driver and sets the connection up.
    {
        QElapsedTimer timer;
        timer.start();
        auto store = OpenAt(QDir(temporary.path()).filePath(QStringLiteral("first.sqlite")));
        if (!store)
            return 1;
        std::printf("first opening in a process (driver, file, tables): %.2f ms\n", double(timer.nsecsElapsed()) / 1e6);
    }
    {
        auto store = OpenAt(QDir(temporary.path()).filePath(QStringLiteral("record.sqlite")));
        if (!store)
            return 1;
        int i = 0;
        const Figures recording = Measure(kSamples, [&] {
            HistoryError error;
            const Settings settings = Customer(i++);
            JobStart start;
            start.port = QStringLiteral("/dev/ttyUSB0");
            start.tool = QStringLiteral("bench");
            start.sent = settings;
            const auto id = store->Begin(start, error);
            if (!id || store->End(*id, {JobOutcome::Succeeded, {}, settings, {}}))
                std::abort();
        });
        std::printf("recording a job (started, then ended; synchronous FULL): median %.2f ms, p95 %.2f ms"
                    " (processor: %.2f, %.2f ms) (goal: under 5 ms)\n", recording.median, recording.p95,
                    recording.cpuMedian, recording.cpuP95);
        // Where that time goes: the same without waiting for the disk, and one synchronous write.
        QSqlQuery(store->Database()).exec(QStringLiteral("PRAGMA synchronous = OFF"));
        const Figures withoutDisk = Measure(kSamples, [&] {
            HistoryError error;
            const Settings settings = Customer(i++);
            JobStart start;
            start.tool = QStringLiteral("bench");
            start.sent = settings;
            const auto id = store->Begin(start, error);
            if (!id || store->End(*id, {JobOutcome::Succeeded, {}, settings, {}}))
                std::abort();
        });
        QSqlQuery(store->Database()).exec(QStringLiteral("PRAGMA synchronous = FULL"));
        std::printf("  the same without waiting for the disk: median %.2f ms, p95 %.2f ms\n", withoutDisk.median,
                    withoutDisk.p95);
        const Figures sync = Measure(50, [&] { SynchronousWrite(QDir(temporary.path()).filePath(QStringLiteral("sync"))); });
        std::printf("  one 4 KiB write and fsync on this disk: median %.2f ms, p95 %.2f ms (a job needs two)\n",
                    sync.median, sync.p95);
        const Figures opening = Measure(50, [&] {
            auto again = OpenAt(QDir(temporary.path()).filePath(QStringLiteral("record.sqlite")));
        });
        std::printf("opening the history again: median %.2f ms, p95 %.2f ms\n", opening.median, opening.p95);
    }
    {
        auto store = OpenAt(QDir(temporary.path()).filePath(QStringLiteral("size.sqlite")));
        QString error;
        const qint64 empty = FileBytes(*store);
        if (!AddSampleJobs(*store, 1000, error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        std::printf("database size per 1000 jobs: %.0f KiB\n", double(FileBytes(*store) - empty) / 1024.0);
    }

    const QString big = QDir(folder).filePath(QStringLiteral("data/morvel/history.sqlite"));
    auto store = OpenAt(big);
    if (!store)
        return 1;
    qint64 count = 0;
    store->Count(count);
    if (count < kBigHistory) {
        std::printf("making a history of %d jobs in %s ...\n", kBigHistory, qPrintable(big));
        std::fflush(stdout);
        QString error;
        if (!AddSampleJobs(*store, kBigHistory - int(count), error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    std::printf("history of %d jobs: %.1f MiB\n", kBigHistory, double(FileBytes(*store)) / 1048576.0);
    for (const int limit : {200, 0}) {
        for (const char* typed : {"Kowalski", "48600", "Passat", "Zofia Mazur", "+48 7"}) {
            std::size_t found = 0;
            const Figures search = Measure(limit ? kSamples : kSamples / 4, [&] {
                std::vector<Job> jobs;
                JobQuery query;
                query.text = QString::fromUtf8(typed);
                query.limit = limit;
                store->Search(query, jobs);
                found = jobs.size();
            });
            std::printf("search \"%s\"%s: %zu jobs, median %.2f ms, p95 %.2f ms (processor: %.2f, %.2f ms)"
                        " (goal: under 20 ms)\n", typed,
                        limit ? " (the History window's first 200)" : " (all, as morvel history lists them)", found,
                        search.median, search.p95, search.cpuMedian, search.cpuP95);
        }
    }
    return 0;
}
