// morvel-sim --trace and morvel ports, run as an installer would run them.
#include "model/defaults.h"
#include "model/record_fields.h"
#include "model/settings_file.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace morvel {
namespace {

// Returns the text that follows the direction column on each trace line. For example, with
// direction "recv", the line "       0.0 ms  recv  *2*1" gives "*2*1". Lines without that column
// are skipped.
QStringList TraceLines(const QString& trace, const QString& direction)
{
    QStringList bytes;
    // The " ms  " before the direction and the two spaces after it tie the match to the direction
    // column. A "recv" or "send" that turns up elsewhere in a line does not match.
    const QString marker = QStringLiteral(" ms  ") + direction + QStringLiteral("  ");
    for (const QString& line : trace.split(u'\n')) {
        if (const qsizetype at = line.indexOf(marker); at >= 0)
            bytes << line.mid(at + marker.size());
    }
    return bytes;
}

// The settings file of a module with a SIM PIN, in `dir`.
QString SettingsWithPin(const QTemporaryDir& dir, const std::string& pin)
{
    TSettingsRecord record;
    TUserNotes notes;
    ApplyDefaults(record);
    // This PIN is the value that the trace must hide.
    SimPin(record).assign(pin);
    const QString settings = dir.filePath(QStringLiteral("in.orv"));
    // WriteSettingsFile returns an error only on failure, so an empty result means the file was
    // written.
    EXPECT_FALSE(WriteSettingsFile(record, notes, settings.toStdString()));
    return settings;
}

// What `morvel-sim --trace` prints while `morvel program` runs against it with `options`.
QString SimulatorTraceOfProgramming(const QString& settings, const QStringList& options)
{
    QProcess sim;
    // The simulator prints its port as the first line of its standard output. The tool is then
    // pointed at that port.
    sim.start(QStringLiteral(MORVEL_SIM), {QStringLiteral("--trace")});
    // If no port line arrives within 10 s, there is nothing to program against. The test is marked
    // failed and gets an empty trace.
    if (!sim.waitForReadyRead(10000)) {
        ADD_FAILURE() << "morvel-sim printed no port";
        return {};
    }
    const QString port = QString::fromLocal8Bit(sim.readLine()).trimmed();
    QProcess tool;
    tool.start(QStringLiteral(MORVEL_TOOL), QStringList{QStringLiteral("program"), QStringLiteral("--port"), port}
                                                + options + QStringList{settings});
    EXPECT_TRUE(tool.waitForFinished(30000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    // The trace is read from standard error only after the simulator has ended, so every line it
    // wrote is present.
    sim.terminate();
    EXPECT_TRUE(sim.waitForFinished(10000));
    return QString::fromLocal8Bit(sim.readAllStandardError());
}

TEST(SimulatorTrace, ShowsWhatTheModuleReceivesAndSendsWithThePinMasked)
{
    QTemporaryDir dir;
    // With --no-verify there is no read-back run. The first command received is therefore the
    // programming run's "*2*1".
    const QString trace = SimulatorTraceOfProgramming(SettingsWithPin(dir, "7395"), {QStringLiteral("--no-verify")});
    const QStringList received = TraceLines(trace, QStringLiteral("recv"));
    ASSERT_FALSE(received.isEmpty()) << trace.toStdString();
    EXPECT_EQ(received.front(), QStringLiteral("*2*1"));
    // A programming run without read-back draws exactly 28 replies from the simulator.
    EXPECT_EQ(TraceLines(trace, QStringLiteral("send")).size(), 28) << trace.toStdString();
    // The PIN must appear nowhere in the trace, in either direction. The quoted "****" received
    // shows the PIN's four characters were sent masked.
    EXPECT_FALSE(trace.contains(QStringLiteral("7395")));
    EXPECT_TRUE(received.join(QString()).contains(QStringLiteral("\"****\""))) << trace.toStdString();
}

// Programming and its read-back are two runs: each one's time starts at its command.
TEST(SimulatorTrace, TimeCountsFromTheCommandThatBeganEachRun)
{
    QTemporaryDir dir;
    const QStringList lines =
        SimulatorTraceOfProgramming(SettingsWithPin(dir, "7395"), {}).split(u'\n', Qt::SkipEmptyParts);
    // Without --no-verify, the tool programs and then reads back. Each run's first command must be
    // traced at 0.0 ms: "*2*1" for programming, then "*3*1" for reading.
    const qsizetype programming = lines.indexOf(QStringLiteral("       0.0 ms  recv  *2*1"));
    const qsizetype reading = lines.indexOf(QStringLiteral("       0.0 ms  recv  *3*1"));
    ASSERT_GE(programming, 0) << lines.join(u'\n').toStdString();
    ASSERT_GT(reading, programming) << lines.join(u'\n').toStdString();
    // The programming run's last reply came after time had passed in that run.
    EXPECT_FALSE(lines[reading - 1].startsWith(QStringLiteral("       0.0 ms"))) << lines[reading - 1].toStdString();
}

// On a machine with ports, each line of standard output must hold exactly six tab-separated
// fields. With no ports, standard output is empty and standard error says so. The tool exits with
// 0 either way.
TEST(PortsCommand, ListsThePortsOrSaysThereAreNone)
{
    QProcess tool;
    tool.start(QStringLiteral(MORVEL_TOOL), {QStringLiteral("ports")});
    ASSERT_TRUE(tool.waitForFinished(30000));
    EXPECT_EQ(tool.exitCode(), 0);
    const QString out = QString::fromLocal8Bit(tool.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(tool.readAllStandardError());
    if (out.isEmpty()) {
        EXPECT_TRUE(err.startsWith(QStringLiteral("morvel: no serial ports found"))) << err.toStdString();
    }
    for (const QString& line : out.split(u'\n', Qt::SkipEmptyParts))
        EXPECT_EQ(line.count(u'\t'), 5) << line.toStdString();
}

} // namespace
} // namespace morvel
