// `morvel batch` run as the operator runs it, against the simulated module: in the process for
// the Enter mode, as morvel-sim restarted on the same link for the automatic one.
#include "history/history_store.h"
#include "model/defaults.h"
#include "model/image_codec.h"
#include "model/record_fields.h"
#include "model/settings_file.h"
#include "pty_module.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

namespace morvel {
namespace {

// The result of one run of the tool. An exitCode of -1 means it crashed or was stopped for taking
// too long.
struct BatchRunOutput {
    int exitCode = -1;
    QString out;
    QString err;
    // The tool prints its JSON summary on stdout. When stdout is not valid JSON, this gives an
    // empty object, so field lookups read as 0 or empty instead of throwing.
    QJsonObject json() const { return QJsonDocument::fromJson(out.toUtf8()).object(); }
};

// The tool with `input` on its standard input (closed after it).
BatchRunOutput Batch(const QStringList& arguments, const QByteArray& input)
{
    QProcess tool;
    tool.start(QStringLiteral(MORVEL_TOOL), QStringList{QStringLiteral("batch")} + arguments);
    // Each "\n" answers one "press Enter" prompt. Closing the channel then gives the tool end of
    // input, which it treats as the operator stopping.
    tool.write(input);
    tool.closeWriteChannel();
    // Allows 60 seconds. A hung tool gives -1 and "did not finish" on stderr instead of blocking
    // the suite.
    if (!tool.waitForFinished(60000))
        return {-1, {}, QStringLiteral("did not finish")};
    // A crash counts as -1, so it can never match an expected exit code of 0 or 1.
    return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
            QString::fromUtf8(tool.readAllStandardOutput()), QString::fromUtf8(tool.readAllStandardError())};
}

// The separator is a semicolon, and the driver column is quoted because it contains a comma. The
// names hold non-ASCII letters. With --name-column plate, the three rows become out/VAN-01.orv to
// out/VAN-03.orv.
constexpr char kTable[] = "plate;UserNumber[1];UserNote[1].Name;SimPin;driver\n"
                          "VAN-01;+48601000001;Jan Nowak;1111;\"Nowak, Jan\"\n"
                          "VAN-02;+48601000002;Anna Łęcka;2222;\"Łęcka, Anna\"\n"
                          "VAN-03;+48601000003;Piotr Zieliński;3333;\"Zieliński, Piotr\"\n";

// Every test gets a template built from the defaults, with an SMS centre and a user 2 number that
// each row inherits, plus the cars table in a fresh temporary folder.
class BatchAgainstModule : public ::testing::Test {
protected:
    BatchAgainstModule()
    {
        SettingsModel model;
        ApplyDefaults(model.record);
        SmsCentre(model.record).assign("+48602951111");
        UserNumber(model.record, 2).assign("+48609999999"); // the fleet manager, the same for all
        // WriteSettingsFile and ReadSettingsFile are expected to return false on success, so
        // EXPECT_FALSE is how a write or read that worked is checked.
        EXPECT_FALSE(WriteSettingsFile(model.record, model.notes, Path("template.orv").toStdString()));
        WriteTable(kTable);
    }
    QString Path(const QString& name) const { return dir.filePath(name); }
    // QFile opened WriteOnly truncates any existing file, so tests can replace the fixture's table
    // after construction. The ASSERT inside it returns only from this helper.
    void WriteTable(const QByteArray& table)
    {
        QFile file(Path(QStringLiteral("cars.csv")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(table);
    }
    // Creates a fresh simulated module on a pseudo-terminal. It must be called before Arguments,
    // which reads that module's port path.
    void Start(sim::ModuleOptions options = {})
    {
        module = std::make_unique<sim::PtyModule>(options);
        module->Start();
    }
    // The tool expects its options first, then any extra ones, and the template and the table as
    // the last two arguments.
    QStringList ArgumentsOn(const QString& port, QStringList more) const
    {
        return QStringList{QStringLiteral("--port"), port, QStringLiteral("--out"), Path(QStringLiteral("out")),
                           QStringLiteral("--name-column"), QStringLiteral("plate"), QStringLiteral("--json")}
               + more + QStringList{Path(QStringLiteral("template.orv")), Path(QStringLiteral("cars.csv"))};
    }
    // Dereferences module, so Start must have been called before this.
    QStringList Arguments(QStringList more = {}) const
    {
        return ArgumentsOn(QString::fromStdString(module->PortPath()), more);
    }
    // The unit's settings file as the batch wrote it.
    SettingsModel Saved(const char* name) const
    {
        SettingsModel model;
        EXPECT_FALSE(ReadSettingsFile(Path(QStringLiteral("out/%1.orv").arg(QString::fromUtf8(name))).toStdString(),
                                      model.record, model.notes));
        return model;
    }
    // Copies only as many leading bytes of the module memory as the image holds, then decodes them
    // into a record.
    static TSettingsRecord Decoded(const sim::ModuleMemory& memory)
    {
        TEepromImage image;
        std::copy(memory.begin(), memory.begin() + image.bytes.size(), image.bytes.begin());
        TSettingsRecord record{};
        DecodeImage(image, record);
        return record;
    }
    // ExistingOnly makes a missing history store fail the check instead of quietly creating an
    // empty one. On any failure the result is an empty vector.
    static std::vector<history::Job> BatchJobs(const QString& batchId)
    {
        history::HistoryError error;
        auto store = history::HistoryStore::Open(history::DefaultHistoryPath(), history::HistoryStore::Opening::ExistingOnly,
                                                 error);
        EXPECT_TRUE(store) << error.message.toStdString();
        std::vector<history::Job> jobs;
        if (store) {
            EXPECT_FALSE(store->BatchUnits(batchId, jobs));
        }
        return jobs;
    }
    // Collects each unit's "state" in row order, for example "verified", "differs" or "waiting".
    static QStringList States(const QJsonObject& summary)
    {
        QStringList states;
        for (const QJsonValue unit : summary[QStringLiteral("units")].toArray())
            states << unit[QStringLiteral("state")].toString();
        return states;
    }

    QTemporaryDir dir;
    std::unique_ptr<sim::PtyModule> module;
};

TEST_F(BatchAgainstModule, EnterModeProgramsVerifiesSavesAndRecordsEveryRow)
{
    Start();
    // Three Enters for three rows. --reports also asks for one PDF report per unit.
    const BatchRunOutput run = Batch(Arguments({QStringLiteral("--reports"), Path(QStringLiteral("reports"))}), "\n\n\n");
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QString::fromUtf8("unit 3 of 3: VAN-03 (Piotr Zieliński)\n"))) << run.err.toStdString();
    EXPECT_EQ(run.err.count(QStringLiteral("press Enter")), 3);
    const QJsonObject summary = run.json();
    EXPECT_EQ(summary[QStringLiteral("total")].toInt(), 3);
    EXPECT_EQ(summary[QStringLiteral("succeeded")].toInt(), 3);
    EXPECT_EQ(summary[QStringLiteral("notDone")].toInt(), 0);
    EXPECT_EQ(summary[QStringLiteral("files")].toArray().size(), 3);
    EXPECT_EQ(summary[QStringLiteral("reports")].toArray().size(), 3);
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("reports/VAN-02.pdf"))));

    const char* plates[] = {"VAN-01", "VAN-02", "VAN-03"};
    const char* numbers[] = {"+48601000001", "+48601000002", "+48601000003"};
    // These are compared with the names as the settings file stores them, not as the UTF-8 table
    // gives them.
    const char* names[] = {"Jan Nowak", "Anna \xA3\xEA" "cka", "Piotr Zieli\xF1ski"}; // Windows-1250 in the file
    const char* pins[] = {"1111", "2222", "3333"};
    for (int i = 0; i < 3; ++i) {
        const SettingsModel saved = Saved(plates[i]);
        EXPECT_EQ(UserNumber(saved.record, 1), numbers[i]);
        EXPECT_EQ(UserNumber(saved.record, 2), "+48609999999"); // the template's
        EXPECT_EQ(UserName(saved.notes, 1), names[i]);
        EXPECT_EQ(SimPin(saved.record), pins[i]);
    }
    // One simulated module is programmed for all three rows, so its memory ends up holding the
    // last row, VAN-03.
    const TSettingsRecord inModule = Decoded(module->Memory());
    EXPECT_EQ(UserNumber(inModule, 1), "+48601000003");
    EXPECT_EQ(SimPin(inModule), "3333");
    // Every programming is followed by one read for verification, so both counters reach 3.
    EXPECT_EQ(module->Counters().programmingsDone, 3);
    EXPECT_EQ(module->Counters().readsAnswered, 3);

    // Jobs come back in row order, and batch rows are numbered from 1.
    const std::vector<history::Job> jobs = BatchJobs(summary[QStringLiteral("batch")].toString());
    ASSERT_EQ(jobs.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(jobs[i].outcome, history::JobOutcome::Succeeded);
        ASSERT_TRUE(jobs[i].batch);
        EXPECT_EQ(jobs[i].batch->row, i + 1);
        const QJsonObject metadata = QJsonDocument::fromJson(jobs[i].batch->metadata).object();
        EXPECT_EQ(metadata[QStringLiteral("plate")].toString(), QString::fromUtf8(plates[i]));
        // The driver column was a quoted field with a comma in it, and that comma must survive
        // into the stored metadata.
        EXPECT_TRUE(metadata[QStringLiteral("driver")].toString().contains(u','));
        EXPECT_EQ(jobs[i].firstNumber, QString::fromUtf8(numbers[i]));
        EXPECT_EQ(jobs[i].fileName, Path(QStringLiteral("out/%1.orv").arg(QString::fromUtf8(plates[i]))));
    }
}

struct RefusedCase {
    const char* name;
    const char* table;
    const char* message; // a line of stderr
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

// Reuses the fixture's template, table file and module, with one refused table per parameter.
class RefusedTable : public BatchAgainstModule, public ::testing::WithParamInterface<RefusedCase> {};

// Every table error must be found before the tool touches the port. The counters stay at 0 and the
// output folder is not even created.
TEST_P(RefusedTable, StopsBeforeAnyModuleIsTouched)
{
    Start();
    // Replaces the table the fixture wrote, after the module has started.
    WriteTable(GetParam().table);
    const BatchRunOutput run = Batch(Arguments(), "\n\n\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(GetParam().message))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("no module was touched")));
    EXPECT_FALSE(run.err.contains(QStringLiteral("unit 1 of")));
    EXPECT_EQ(module->Counters().programmingStarts, 0);
    EXPECT_EQ(module->Counters().readsAnswered, 0);
    EXPECT_FALSE(QDir(Path(QStringLiteral("out"))).exists());
}

INSTANTIATE_TEST_SUITE_P(
    Tables, RefusedTable,
    ::testing::Values(
        RefusedCase{"a PIN of two digits in row 2",
                    "plate,SimPin\nVAN-01,1111\nVAN-02,12\nVAN-03,3333\n", "row 2 (line 3): SimPin:"},
        RefusedCase{"a misspelt field", "plate,UserNumbr[1]\nVAN-01,+48601000001\n", "the column UserNumbr[1] is no field"},
        RefusedCase{"a short row", "plate;SimPin\nVAN-01;1111\nVAN-02\n", "line 3 has 1 fields; the header (line 1) has 2"},
        RefusedCase{"two rows with one name", "plate,SimPin\nVAN-01,1111\nvan-01,2222\n",
                    "row 2 (line 3): its file would be named van-01.orv, as the file of row 1 is"}));

// An unrelated file already named out/VAN-02.orv makes the run refuse before any programming, and
// that file is left as it was. Only --force lets the batch overwrite it.
TEST_F(BatchAgainstModule, ANewBatchReplacesAFileThatExistsOnlyWithForce)
{
    Start();
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("out"))));
    QFile customers(Path(QStringLiteral("out/VAN-02.orv")));
    ASSERT_TRUE(customers.open(QIODevice::WriteOnly));
    customers.write("another customer's settings");
    customers.close();

    const BatchRunOutput refused = Batch(Arguments(), "\n\n\n");
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("VAN-02.orv")) && refused.err.contains(QStringLiteral("--force")))
        << refused.err.toStdString();
    EXPECT_EQ(module->Counters().programmingStarts, 0);
    ASSERT_TRUE(customers.open(QIODevice::ReadOnly));
    EXPECT_EQ(customers.readAll(), QByteArray("another customer's settings"));
    customers.close();

    const BatchRunOutput forced = Batch(Arguments({QStringLiteral("--force")}), "\n\n\n");
    EXPECT_EQ(forced.exitCode, 0) << forced.err.toStdString();
    EXPECT_EQ(module->Counters().programmingsDone, 3);
}

TEST_F(BatchAgainstModule, AModuleThatDiffersStopsTheBatchAtItsRowAndKeepGoingGoesOn)
{
    // The simulated module corrupts the byte at this offset, so every readback differs from what
    // was programmed.
    sim::ModuleOptions worn;
    worn.corruptOffset = 121; // a character of user 1's number
    Start(worn);
    // Without --keep-going, the first row that differs stops the run. The other two rows stay
    // "waiting", and only one programming is done.
    const BatchRunOutput stopped = Batch(Arguments(), "\n\n\n");
    EXPECT_EQ(stopped.exitCode, 1);
    EXPECT_EQ(States(stopped.json()), (QStringList{"differs", "waiting", "waiting"}));
    EXPECT_EQ(stopped.json()[QStringLiteral("notDone")].toInt(), 2);
    EXPECT_TRUE(stopped.err.contains(QStringLiteral("VAN-01: differs: the module reads back other settings than were "
                                                    "programmed: UserNumber[1]")))
        << stopped.err.toStdString();
    EXPECT_EQ(module->Counters().programmingsDone, 1);

    // The same folder: the batch goes on, at its first row, which was not done.
    const BatchRunOutput kept = Batch(Arguments({QStringLiteral("--keep-going")}), "\n\n\n");
    EXPECT_EQ(kept.exitCode, 1);
    EXPECT_EQ(States(kept.json()), (QStringList{"differs", "differs", "differs"})) << kept.err.toStdString();
    EXPECT_EQ(kept.json()[QStringLiteral("failed")].toInt(), 3);
    EXPECT_EQ(module->Counters().programmingsDone, 4);
}

// Selects one of the two ways a stopped batch is continued.
struct ResumeCase {
    const char* name;
    bool byId; // --resume BATCH_ID, or the same command again
};

void PrintTo(const ResumeCase& c, std::ostream* out) { *out << c.name; }

class Resumed : public BatchAgainstModule, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(Resumed, ABatchStoppedAfterRow1GoesOnAtRow2)
{
    Start();
    // Only one Enter is given. When the tool reaches its second prompt, input has ended, so it
    // stops with row 1 verified.
    const BatchRunOutput first = Batch(Arguments(), "\n"); // then the input ends: the operator stops
    EXPECT_EQ(first.exitCode, 1);
    const QJsonObject stopped = first.json();
    EXPECT_EQ(States(stopped), (QStringList{"verified", "waiting", "waiting"}));
    EXPECT_EQ(stopped[QStringLiteral("notDone")].toInt(), 2);
    const QString batchId = stopped[QStringLiteral("batch")].toString();

    // An 8-character prefix of the batch id is enough for --resume. Repeating the command with no
    // --resume must find the same batch as well.
    const QStringList more = GetParam().byId ? QStringList{QStringLiteral("--resume"), batchId.left(8)} : QStringList{};
    // Two Enters, for rows 2 and 3 only. Row 1 counts as "earlier", and programmings add up to 1 +
    // 2 = 3.
    const BatchRunOutput second = Batch(Arguments(more), "\n\n");
    ASSERT_EQ(second.exitCode, 0) << second.err.toStdString();
    EXPECT_TRUE(second.err.contains(QStringLiteral("unit 2 of 3: VAN-02")));
    EXPECT_FALSE(second.err.contains(QStringLiteral("unit 1 of 3")));
    const QJsonObject done = second.json();
    EXPECT_EQ(done[QStringLiteral("batch")].toString(), batchId);
    EXPECT_EQ(done[QStringLiteral("succeeded")].toInt(), 3);
    EXPECT_EQ(done[QStringLiteral("earlier")].toInt(), 1);
    EXPECT_EQ(module->Counters().programmingsDone, 3);
    const std::vector<history::Job> jobs = BatchJobs(batchId);
    ASSERT_EQ(jobs.size(), 3u);
    for (int row = 1; row <= 3; ++row)
        EXPECT_EQ(jobs[std::size_t(row - 1)].batch->row, row);
}

INSTANTIATE_TEST_SUITE_P(Ways, Resumed,
                         ::testing::Values(ResumeCase{"by its id", true}, ResumeCase{"the same command again", false}));

// A completed row whose table content has changed since is not skipped. Only row 1 needs work, so
// one Enter is enough, and the two unchanged rows count as earlier.
TEST_F(BatchAgainstModule, AResumedRowEditedSinceIsProgrammedAgain)
{
    Start();
    const BatchRunOutput first = Batch(Arguments(), "\n\n\n");
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    QByteArray edited(kTable);
    edited.replace("+48601000001", "+48601000111");
    WriteTable(edited);
    const BatchRunOutput again = Batch(Arguments(), "\n");
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_TRUE(again.err.contains(QStringLiteral("unit 1 of 3: VAN-01")));
    EXPECT_EQ(again.json()[QStringLiteral("earlier")].toInt(), 2);
    EXPECT_EQ(UserNumber(Decoded(module->Memory()), 1), "+48601000111");
}

// morvel-sim on `link`, its memory kept in `memory`; stopped with SIGTERM.
class SimProcess {
public:
    // Waits until the link exists, so the tool's port is there before the test goes on.
    SimProcess(const QString& link, const QString& memory)
    {
        process_.start(QStringLiteral(MORVEL_SIM), {QStringLiteral("--link"), link, QStringLiteral("--memory"), memory});
        EXPECT_TRUE(process_.waitForStarted());
        EXPECT_TRUE(ProcessEventsUntil([&] { return QFile::exists(link); }));
    }
    // Stopping the process makes the link go away, which is what the automatic mode watches for
    // between modules.
    ~SimProcess()
    {
        process_.terminate();
        process_.waitForFinished();
    }

private:
    QProcess process_;
};

TEST_F(BatchAgainstModule, AutoTakesEachModuleOnceItsPortAppearsAfterThePreviousWentAway)
{
    const QString link = OwnName(QDir::temp().filePath(QStringLiteral("morvel-batch-port")));
    auto sim = std::make_unique<SimProcess>(link, Path(QStringLiteral("module-1.bin")));
    QProcess tool;
    // --auto needs no Enter presses, so standard input is closed at once.
    tool.start(QStringLiteral(MORVEL_TOOL), QStringList{QStringLiteral("batch")} + ArgumentsOn(link, {QStringLiteral("--auto")}));
    tool.closeWriteChannel();
    QString err;
    // Polls the tool's stderr, waiting up to 10 ms per step and accumulating all of it into err,
    // until `text` appears or `limit` passes (20 s by default).
    const auto seen = [&](const QString& text, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        return ProcessEventsUntil(
            [&] {
                tool.waitForReadyRead(10);
                err += QString::fromUtf8(tool.readAllStandardError());
                return err.contains(text);
            },
            limit);
    };
    for (int unit = 1; unit <= 3; ++unit) {
        const QString plate = QStringLiteral("VAN-0%1").arg(unit);
        ASSERT_TRUE(seen(plate + QStringLiteral(": verified"))) << err.toStdString();
        if (unit == 3)
            break;
        // The programmed module stays a while: the tool must not take it again.
        EXPECT_FALSE(seen(QStringLiteral("VAN-0%1: verified").arg(unit + 1), std::chrono::milliseconds(1500)));
        // Removes the port and brings it back with a new memory file, as if the next module were
        // plugged in.
        sim.reset();
        sim = std::make_unique<SimProcess>(link, Path(QStringLiteral("module-%1.bin").arg(unit + 1)));
    }
    ASSERT_TRUE(tool.waitForFinished(20000));
    EXPECT_EQ(tool.exitCode(), 0) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("waiting for the programmed module to be disconnected")));
    const QJsonObject summary = QJsonDocument::fromJson(tool.readAllStandardOutput()).object();
    EXPECT_EQ(summary[QStringLiteral("succeeded")].toInt(), 3);
    // Stops the last simulator before its memory file is read.
    sim.reset();
    // Each module holds its own row, and was programmed once.
    for (int unit = 1; unit <= 3; ++unit) {
        QFile memory(Path(QStringLiteral("module-%1.bin").arg(unit)));
        ASSERT_TRUE(memory.open(QIODevice::ReadOnly));
        const QByteArray bytes = memory.readAll();
        sim::ModuleMemory cells{};
        // The file must be at least as large as the module memory before its bytes are copied.
        ASSERT_GE(std::size_t(bytes.size()), cells.size());
        std::copy(bytes.begin(), bytes.begin() + cells.size(), cells.begin());
        // Unit n's user 1 number ends in the digit n, so each module holds its own row.
        EXPECT_EQ(UserNumber(Decoded(cells), 1), "+4860100000" + std::to_string(unit));
    }
    EXPECT_EQ(BatchJobs(summary[QStringLiteral("batch")].toString()).size(), 3u);
}

} // namespace
} // namespace morvel
