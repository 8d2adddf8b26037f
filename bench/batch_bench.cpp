// A 30-unit batch in --auto mode against morvel-sim pacing at the 115200-baud wire rate, the
// modules swapped by this harness: once the tool says a unit is verified, the simulated module is
// stopped and a new one started on the same link (an adapter in each module's cable). Prints, per
// unit and in all, what the tool reports of its own times: the programming run, the read-back,
// and its overhead around them (saving the unit's file, recording its job, opening the port),
// from the module's detection to the unit's end, against the wire bound of the two runs.
//
//   morvel_batch_bench [UNITS]          (in a folder of its own: it writes its files there)
// Goal: the overhead per unit below 5 % of the wire bound of the programming run and the
// read-back. Runs with its own XDG folders, so the job history it fills is its own.
#include "link/protocol.h"
#include "model/defaults.h"
#include "model/settings_file.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr double kSecondsPerByte = 10.0 / 115200.0;

// The bytes of a programming run and a read-back on the line, both ways, with the module's
// default replies ("OK*1" to "*2*1" and to each frame).
double WireBoundSeconds()
{
    namespace p = morvel::protocol;
    const double programming = double(p::kStartProgramming.size() + (p::kFirstFrameSize - 1)
                                      + std::size_t(p::kFrames - 1) * (p::kNextFrameSize - 1)
                                      + std::size_t(p::kFrames + 1) * p::kOk.size());
    const double reading = double(p::kReadMemory.size() + p::kReadReplyBytes);
    return (programming + reading) * kSecondsPerByte;
}

class Sim {
public:
    Sim(const QString& link)
    {
        process_.start(QStringLiteral(MORVEL_SIM), {QStringLiteral("--link"), link, QStringLiteral("--pace")});
        process_.waitForStarted();
        while (!QFile::exists(link))
            QThread::msleep(1);
    }
    ~Sim()
    {
        process_.terminate();
        process_.waitForFinished();
    }

private:
    QProcess process_;
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const int units = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    QTemporaryDir folder;
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"})
        qputenv(variable, QFile::encodeName(folder.filePath(QString::fromLatin1(variable))));

    morvel::SettingsModel model;
    morvel::ApplyDefaults(model.record);
    if (morvel::WriteSettingsFile(model.record, model.notes, folder.filePath(QStringLiteral("template.orv")).toStdString()))
        return 1;
    QFile table(folder.filePath(QStringLiteral("cars.csv")));
    if (!table.open(QIODevice::WriteOnly))
        return 1;
    table.write("plate,UserNumber[1],UserNote[1].Name,SimPin\n");
    for (int unit = 1; unit <= units; ++unit)
        table.write(QStringLiteral("VAN-%1,+486010%2,Driver %1,%3\n")
                        .arg(unit, 2, 10, QLatin1Char('0'))
                        .arg(unit, 5, 10, QLatin1Char('0'))
                        .arg(1000 + unit)
                        .toUtf8());
    table.close();

    const QString link = folder.filePath(QStringLiteral("port"));
    auto sim = std::make_unique<Sim>(link);
    QProcess tool;
    tool.start(QStringLiteral(MORVEL_TOOL),
               {QStringLiteral("batch"), QStringLiteral("--auto"), QStringLiteral("--json"), QStringLiteral("--port"), link,
                QStringLiteral("--out"), folder.filePath(QStringLiteral("out")), QStringLiteral("--name-column"),
                QStringLiteral("plate"), folder.filePath(QStringLiteral("template.orv")), table.fileName()});
    tool.closeWriteChannel();
    QByteArray err;
    for (int unit = 1; unit <= units; ++unit) {
        const QByteArray verified = QStringLiteral("VAN-%1: verified").arg(unit, 2, 10, QLatin1Char('0')).toUtf8();
        QDeadlineTimer deadline(std::chrono::seconds(30));
        while (!err.contains(verified)) {
            if ((!tool.waitForReadyRead(20) && tool.state() == QProcess::NotRunning) || deadline.hasExpired()) {
                std::fprintf(stderr, "unit %d was not verified:\n%s\n", unit, err.constData());
                tool.kill();
                tool.waitForFinished();
                return 1;
            }
            err += tool.readAllStandardError();
        }
        if (unit < units) {
            sim.reset();
            sim = std::make_unique<Sim>(link);
        }
    }
    tool.waitForFinished(60000);
    const QJsonObject summary = QJsonDocument::fromJson(tool.readAllStandardOutput()).object();
    sim.reset();
    if (summary[QStringLiteral("succeeded")].toInt() != units) {
        std::fprintf(stderr, "not every unit succeeded:\n%s\n", err.constData());
        return 1;
    }

    const double bound = WireBoundSeconds() * 1000.0;
    std::vector<double> overheads;
    double program = 0, verify = 0;
    std::printf("unit  program ms  verify ms  overhead ms\n");
    for (const QJsonValue unit : summary[QStringLiteral("units")].toArray()) {
        const double p = unit[QStringLiteral("programMs")].toDouble();
        const double v = unit[QStringLiteral("verifyMs")].toDouble();
        const double o = unit[QStringLiteral("overheadMs")].toDouble();
        std::printf("%4d  %10.0f  %9.0f  %11.0f\n", unit[QStringLiteral("row")].toInt(), p, v, o);
        program += p;
        verify += v;
        overheads.push_back(o);
    }
    std::sort(overheads.begin(), overheads.end());
    double mean = 0;
    for (double o : overheads)
        mean += o / double(overheads.size());
    std::printf("\n%d units in %.1f s\n", units, summary[QStringLiteral("seconds")].toDouble());
    std::printf("wire bound of a programming run and its read-back: %.1f ms\n", bound);
    std::printf("runs per unit (mean): programming %.1f ms, read-back %.1f ms\n", program / units, verify / units);
    std::printf("overhead per unit: mean %.1f ms, median %.1f ms, max %.1f ms = %.2f %% of the wire bound (mean; goal < 5 %%)\n",
                mean, overheads[overheads.size() / 2], overheads.back(), 100.0 * mean / bound);
    return 100.0 * mean / bound < 5.0 ? 0 : 1;
}
