// `morvel program` and `morvel read` run as processes against the simulated module.
#include "model/defaults.h"
#include "model/image_codec.h"
#include "model/record_fields.h"
#include "model/settings_file.h"
#include "pty_module.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

// Its own namespace: the test programs are built with their files compiled together.
namespace morvel::morvel_tool_test {
namespace {

// The advice printed after a port is lost during programming. It forms the middle of the expected
// stderr tail.
const QString kLostWhileProgramming = QStringLiteral(
    "  The adapter was disconnected during programming; plug it in and program again; the module may hold a mix "
    "of old and new settings.\n");

// The exit code and the decoded stdout and stderr of one finished tool process.
struct ToolRun {
    int exitCode;
    QString out;
    QString err;
};

// Waits up to 30 s. A process still running yields exit code -1 and "did not finish" as its
// stderr, so failure messages show the hang instead of an odd exit code.
ToolRun Finished(QProcess& tool)
{
    if (!tool.waitForFinished(30000))
        return {-1, {}, QStringLiteral("did not finish")};
    return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput()),
            QString::fromUtf8(tool.readAllStandardError())};
}

ToolRun RunTool(const QStringList& arguments)
{
    QProcess tool;
    // MORVEL_TOOL must expand to a string literal, as QStringLiteral takes only literals.
    tool.start(QStringLiteral(MORVEL_TOOL), arguments);
    return Finished(tool);
}

// The bytes of every "send" line of a trace, in order.
QStringList SentBytes(const QString& trace)
{
    // Matches lines such as "  12.5 ms  send  *2*1": leading spaces, a time with one decimal, then
    // "send" with two spaces on each side, and the rest of the line is captured. MultilineOption
    // makes ^ and $ match at each line, and static compiles the pattern once.
    static const QRegularExpression sendLine(QStringLiteral("^ *[0-9]+\\.[0-9] ms  send  (.*)$"),
                                             QRegularExpression::MultilineOption);
    QStringList sent;
    for (auto match = sendLine.globalMatch(trace); match.hasNext();)
        sent << match.next().captured(1);
    return sent;
}

class MorvelTool : public ::testing::Test {
protected:
    // The file's settings carry an SMS centre, user 2's number, a note naming user 2 and a SIM
    // PIN, so tests can check that each survives a program or a read. The module starts with
    // default options.
    MorvelTool()
    {
        ApplyDefaults(settings.record);
        SmsCentre(settings.record).assign("+48602951111");
        UserNumber(settings.record, 2).assign("+48601234567");
        UserName(settings.notes, 2).assign("Jan");
        SimPin(settings.record).assign("7395");
        StartModule({});
    }
    // Replaces any running simulated module; the old one is destroyed when the pointer is
    // reassigned.
    void StartModule(sim::ModuleOptions options)
    {
        module = std::make_unique<sim::PtyModule>(std::move(options));
        module->Start();
    }
    QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    QString Port() const { return QString::fromStdString(module->PortPath()); }
    void Save(const char* name)
    {
        // Success here is a false return. ASSERT_FALSE leaves only this helper, so the calling
        // test goes on after a failed write.
        ASSERT_FALSE(WriteSettingsFile(settings.record, settings.notes, Path(name).toStdString()));
    }
    ToolRun Program(const QStringList& options, const char* file = "in.orv")
    {
        return RunTool(QStringList{QStringLiteral("program")} + options + QStringList{Path(file)});
    }

    QTemporaryDir dir;
    std::unique_ptr<sim::PtyModule> module;
    SettingsModel settings;
};

TEST_F(MorvelTool, ProgramShowsProgressOnStderrAndTheSummaryOnStdout)
{
    Save("in.orv");
    const ToolRun run = Program({QStringLiteral("--port"), Port()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList progress = run.err.split(u'\n', Qt::SkipEmptyParts);
    // Progress goes to stderr: 26 "Postęp: " lines are expected for this run of 27 frames.
    EXPECT_EQ(progress.filter(QString::fromUtf8("Postęp: ")).size(), 26);
    EXPECT_TRUE(progress.contains(QString::fromUtf8("Programowanie zakończone pomyślnie.")));
    const QStringList results = run.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(results.size(), 2) << run.out.toStdString();
    // The first stdout line is the summary, "27 frames, 1195 bytes in" followed by a time with two
    // decimals. The second is the read-back's verdict.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^27 frames, 1195 bytes in [0-9]+\\.[0-9]{2} s$")).match(results[0]).hasMatch())
        << results[0].toStdString();
    EXPECT_TRUE(results[1].startsWith(QStringLiteral("verified: "))) << results[1].toStdString();

    TEepromImage expected;
    EncodeImage(settings.record, expected);
    const sim::ModuleMemory memory = module->Memory();
    // Only the first 1195 image bytes, the count the summary reports as sent, are compared with
    // the module's memory.
    EXPECT_TRUE(std::equal(expected.bytes.begin(), expected.bytes.begin() + 1195, memory.begin()));
}

TEST_F(MorvelTool, ReadDecodesOntoTheBaseFileAndKeepsItsNotes)
{
    TEepromImage image;
    EncodeImage(settings.record, image);
    // Zero-filled memory with the encoded image copied over its start.
    sim::ModuleMemory memory{};
    std::copy(image.bytes.begin(), image.bytes.end(), memory.begin());
    module->SetMemory(memory);
    TSettingsRecord baseRecord;
    ApplyDefaults(baseRecord);
    // The base file has default settings but keeps the note naming user 2. The read must take the
    // record from the module and the notes from this file.
    ASSERT_FALSE(WriteSettingsFile(baseRecord, settings.notes, Path("base.orv").toStdString()));

    // The output file comes before --onto and its base file.
    const ToolRun run = RunTool({QStringLiteral("read"), QStringLiteral("--port"), Port(), Path("out.orv"),
                                 QStringLiteral("--onto"), Path("base.orv")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.err, QStringLiteral("zaladowane ustawienia z eprom\n"));
    // A read prints only the load line on stderr, and on stdout the 1703-byte reply with its time.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^1703 bytes in [0-9]+\\.[0-9]{2} s\n$")).match(run.out).hasMatch())
        << run.out.toStdString();

    SettingsModel read;
    ASSERT_FALSE(ReadSettingsFile(Path("out.orv").toStdString(), read.record, read.notes));
    EXPECT_EQ(UserNumber(std::as_const(read.record), 2), "+48601234567");
    EXPECT_EQ(SmsCentre(std::as_const(read.record)), "+48602951111");
    EXPECT_EQ(UserName(std::as_const(read.notes), 2), "Jan");
}

TEST_F(MorvelTool, FailuresExitWithOneTheFailureTextAndWhatToDo)
{
    Save("in.orv");
    const QString missing = OwnName(QStringLiteral("/dev/no-such-morvel-port"));
    const ToolRun missingPort = Program({QStringLiteral("--port"), missing});
    EXPECT_EQ(missingPort.exitCode, 1);
    // The message carries a Windows-style error code, 2 for a missing port, followed by an
    // indented hint naming the port.
    EXPECT_TRUE(missingPort.err.startsWith(QStringLiteral("morvel: Unable to open com port (win error code: 2)\n"
                                                          "  There is no port %1")
                                               .arg(missing)))
        << missingPort.err.toStdString();
    EXPECT_TRUE(missingPort.out.isEmpty());

    // Names that are no serial port are called so, whatever the open's error.
    for (const QString& notAPort : {QStringLiteral("/dev/null"), dir.path(), Path("in.orv")}) {
        // A device that is no serial port, a folder and a regular file each end with exit 1 and
        // the not-a-serial-port hint. The text must not mention a PID.
        const ToolRun refused = Program({QStringLiteral("--port"), notAPort});
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_TRUE(refused.err.startsWith(QStringLiteral("morvel: Unable to open com port (win error code: ")))
            << refused.err.toStdString();
        EXPECT_TRUE(refused.err.contains(QStringLiteral("\n  %1 is not a serial port. ").arg(notAPort)))
            << refused.err.toStdString();
        EXPECT_FALSE(refused.err.contains(QStringLiteral("PID"))) << refused.err.toStdString();
    }

    // A two-digit PIN is rejected while the file is checked, so the module never sees a
    // programming start.
    SimPin(settings.record).assign("12");
    Save("pin.orv");
    const ToolRun badPin = Program({QStringLiteral("--port"), Port()}, "pin.orv");
    EXPECT_EQ(badPin.exitCode, 1);
    EXPECT_TRUE(badPin.err.contains(QString::fromUtf8("PIN karty SIM"))) << badPin.err.toStdString();
    EXPECT_EQ(module->Counters().programmingStarts, 0);
}

// The module's terminal typed where a settings file belongs (arguments swapped, dump of the port)
// is refused at once: read as a file it would block for ever, and nothing reaches the module.
TEST_F(MorvelTool, TheModulesTerminalAsASettingsFileIsRefusedAtOnce)
{
    Save("in.orv");
    // Each command gets the module's terminal as its settings file: dump with it alone, program
    // and verify with the port and file arguments swapped.
    const QStringList cases[] = {
        {QStringLiteral("dump"), Port()},
        {QStringLiteral("program"), QStringLiteral("--port"), Path("in.orv"), Port()},
        {QStringLiteral("verify"), QStringLiteral("--port"), Path("in.orv"), Port()},
    };
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const ToolRun run = RunTool(arguments);
        // verify reports this with exit 2, the other commands with 1.
        EXPECT_EQ(run.exitCode, arguments[0] == QLatin1String("verify") ? 2 : 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("Cannot open file \"%1\". It is a device, not a file: a settings "
                                                    "file must be a regular file.")
                                         .arg(Port())))
            << run.err.toStdString();
    }
    // Neither counter moves, because the file check stops each command before the module is
    // reached.
    EXPECT_EQ(module->Counters().programmingStarts, 0);
    EXPECT_EQ(module->Counters().readsAnswered, 0);
}

TEST_F(MorvelTool, AdapterLostWhileProgrammingSaysWhatToDoAndHowToCheck)
{
    // Cut in the middle of a reply, so that no frame goes out on the dead line and the loss is
    // reported as the port's, not as a failed write.
    sim::ModuleOptions hangsUp;
    hangsUp.hangUpAfterBytes = 10;
    // Restarts the module with the hang-up option, replacing the one the fixture started.
    StartModule(hangsUp);
    Save("in.orv");
    const ToolRun run = Program({QStringLiteral("--port"), Port()});
    EXPECT_EQ(run.exitCode, 1);
    // The stderr tail holds the lost-port error with code 5, the programming advice, and then the
    // hint to run verify.
    EXPECT_TRUE(run.err.endsWith(QStringLiteral("morvel: Com port lost (win error code: 5)\n") + kLostWhileProgramming
                                 + QStringLiteral("  \"morvel verify\" tells whether the module holds the settings "
                                                  "of the file.\n")))
        << run.err.toStdString();
}

// The one test that waits the module's whole 6 s time-out, with three modules at once: one that
// falls silent, one that acknowledges frames with "*1" alone, one that answers them "ERR".
TEST_F(MorvelTool, TimeOutSaysWhetherTheModuleAnsweredAndWhatToDo)
{
    Save("in.orv");
    // A module's options and the stderr tail expected from the tool run against it.
    struct Case {
        sim::ModuleOptions options;
        QString lastLines; // %1 the port
    };
    const QString verifyTells = QStringLiteral("  \"morvel verify\" tells whether the module holds the settings of the file.\n");
    const QString programAgain = QStringLiteral("  The module may now hold a mix of old and new settings: program it again.\n");
    const QString checkModule = QStringLiteral(
        "  Check that the module on %1 is a Morvel module and that no other program writes to that port.\n");
    // Silence after some replies gets the power-and-cable hint. A wrong answer to frame 1 gets the
    // check-the-module hint with the reply quoted. All three cases end with the same two lines of
    // advice.
    const Case cases[] = {
        {{.repliesBeforeSilence = 12}, // "OK*1" to "*2*1", then frames 1 to 11
         QStringLiteral("No answer from module    \n"
                        "morvel: No answer from module: no reply to frame 12 of 27\n"
                        "  Check the module's power, the cable, and that %1 is the module's port.\n")
             + programAgain + verifyTells},
        {{.acknowledgement = "*1"},
         QStringLiteral("No answer from module    \n"
                        "morvel: the module answered frame 1 of 27, but not as expected (its last reply: *1)\n")
             + checkModule + programAgain + verifyTells},
        {{.acknowledgement = "ERR"},
         QStringLiteral("No answer from module    \n"
                        "morvel: the module answered frame 1 of 27, but not as expected (its last reply: ERR)\n")
             + checkModule + programAgain + verifyTells},
    };
    // All three tools start before any is waited for, so their time-outs overlap and the test
    // waits about one time-out instead of three.
    std::vector<std::unique_ptr<sim::PtyModule>> modules;
    std::vector<std::unique_ptr<QProcess>> tools;
    for (const Case& c : cases) {
        modules.push_back(std::make_unique<sim::PtyModule>(c.options));
        modules.back()->Start();
        tools.push_back(std::make_unique<QProcess>());
        tools.back()->start(QStringLiteral(MORVEL_TOOL), {QStringLiteral("program"), QStringLiteral("--port"),
                                                         QString::fromStdString(modules.back()->PortPath()), Path("in.orv")});
    }
    for (std::size_t i = 0; i < tools.size(); ++i) {
        SCOPED_TRACE(i);
        const ToolRun run = Finished(*tools[i]);
        EXPECT_EQ(run.exitCode, 1);
        // The %1 in each expected text becomes that case's own port path.
        EXPECT_TRUE(run.err.endsWith(cases[i].lastLines.arg(QString::fromStdString(modules[i]->PortPath()))))
            << run.err.toStdString();
    }
}

TEST_F(MorvelTool, TraceHoldsEveryWriteInOrderWithThePinMasked)
{
    Save("in.orv");
    // --no-verify keeps the read-back's traffic out of the trace, so the sends are exactly the
    // start command and 27 frames.
    const ToolRun masked = Program({QStringLiteral("--port"), Port(), QStringLiteral("--trace"), QStringLiteral("--no-verify")});
    ASSERT_EQ(masked.exitCode, 0) << masked.err.toStdString();
    const QStringList sent = SentBytes(masked.err);
    ASSERT_EQ(sent.size(), 1 + 27) << masked.err.toStdString();
    EXPECT_EQ(sent[0], QStringLiteral("*2*1"));
    EXPECT_TRUE(sent[1].startsWith(QStringLiteral("*0<FF FF ")));
    for (const QString& frame : sent.mid(1))
        EXPECT_TRUE(frame.startsWith(QStringLiteral("*0")) && frame.endsWith(QStringLiteral("*1"))) << frame.toStdString();
    // With --trace the PIN never appears in stderr; the fourth send, frame 3, shows it as "****".
    EXPECT_FALSE(masked.err.contains(QStringLiteral("7395")));
    EXPECT_TRUE(sent[3].contains(QStringLiteral("\"****\""))) << sent[3].toStdString();

    const ToolRun shown = Program({QStringLiteral("--port"), Port(), QStringLiteral("--trace-codes"), QStringLiteral("--no-verify")});
    ASSERT_EQ(shown.exitCode, 0) << shown.err.toStdString();
    // --trace-codes prints the PIN as it is. value(3) gives an empty string when fewer sends were
    // traced, so the check fails instead of indexing out of range.
    EXPECT_TRUE(SentBytes(shown.err).value(3).contains(QStringLiteral("\"7395\""))) << shown.err.toStdString();
}

TEST_F(MorvelTool, WaitGoesOnOnceThePortAppears)
{
    Save("in.orv");
    // A path in the temporary folder that later becomes a symbolic link to the module's terminal.
    const QString link = Path("module-link");
    QProcess tool;
    tool.start(QStringLiteral(MORVEL_TOOL),
               {QStringLiteral("program"), QStringLiteral("--port"), link, QStringLiteral("--wait"),
                QStringLiteral("10"), Path("in.orv")});
    ASSERT_TRUE(tool.waitForStarted());
    // The port appears 300 ms later, as an adapter plugged in after the command was typed.
    QDeadlineTimer appears(300);
    // Lets 300 ms pass, processing events, while the tool already waits for the path.
    ProcessEventsUntil([&] { return appears.hasExpired(); });
    ASSERT_TRUE(QFile::link(Port(), link));
    const ToolRun run = Finished(tool);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The tool announces the wait first on stderr, then programs through the link once it exists.
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("morvel: waiting up to 10 s for %1\n").arg(link))) << run.err.toStdString();
    EXPECT_EQ(module->Counters().programmingsDone, 1);
}

TEST_F(MorvelTool, WaitForAPortThatNeverAppearsExitsWith2)
{
    Save("in.orv");
    const QString never = Path("never-there");
    // A half-second wait that runs out. The result is exit 2, and stderr holds nothing but the
    // announce line and the did-not-appear line.
    const ToolRun run = Program({QStringLiteral("--port"), never, QStringLiteral("--wait"), QStringLiteral("0.5")});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, QStringLiteral("morvel: waiting up to 0.5 s for %1\n"
                                      "morvel: %1 did not appear within 0.5 s; check the cable and the port's name\n")
                           .arg(never));
    EXPECT_EQ(module->Counters().programmingStarts, 0);
}

} // namespace
} // namespace morvel::morvel_tool_test
