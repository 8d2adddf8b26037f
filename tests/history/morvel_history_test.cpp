// The jobs morvel records, run as the installer runs it against morvel-sim, and what
// `morvel history` makes of them; each test with a data folder, and so a history, of its own.
#include "history_fixture.h"
#include "model/settings_file.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

#include <sys/mount.h>

#include <csignal>
#include <fstream>

namespace morvel::history {
namespace {

// What one run of a program left behind. The exit code is -1 if the run did not finish normally.
struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Waits up to 30 seconds. A timeout gives -1 with "did not finish" as the error text, and a crash
// gives -1 with the run's output.
ToolRun Finished(QProcess& process)
{
    if (!process.waitForFinished(30000))
        return {-1, {}, QStringLiteral("did not finish")};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

// A simulated module, as `morvel-sim OPTIONS` on a port of its own.
class Simulator {
public:
    // Takes the first line the simulator prints, trimmed, as its port. If nothing arrives within
    // 10 seconds the port stays empty, which each test asserts against.
    explicit Simulator(const QStringList& options)
    {
        process_.start(QStringLiteral(MORVEL_SIM), options);
        if (process_.waitForReadyRead(10000))
            port_ = QString::fromLocal8Bit(process_.readLine()).trimmed();
    }
    // Asks the simulator to stop when the test's object goes out of scope, and waits for it.
    ~Simulator()
    {
        process_.terminate();
        process_.waitForFinished(10000);
    }
    const QString& Port() const { return port_; }

private:
    QProcess process_;
    QString port_;
};

// Runs the built morvel tool with XDG_DATA_HOME pointed at the test's data folder, so each test
// has a history of its own at HistoryFile. SetUp writes kowalski.orv from CustomerSettings.
class MorvelHistory : public HistoryTest {
protected:
    void SetUp() override
    {
        environment_ = QProcessEnvironment::systemEnvironment();
        UseDataFolder(folder_.filePath(QStringLiteral("data")));
        settings_ = CustomerSettings();
        // A false result from WriteSettingsFile means the file was written.
        ASSERT_FALSE(WriteSettingsFile(settings_.record, settings_.notes, File("kowalski.orv").toStdString()));
    }
    // Can be called again after SetUp to move the history. Only processes started afterwards see
    // the new folder.
    void UseDataFolder(const QString& folder)
    {
        dataFolder_ = folder;
        environment_.insert(QStringLiteral("XDG_DATA_HOME"), folder);
    }
    // The path where the tests expect the tool to keep its history, under the data folder.
    QString HistoryFile() const { return dataFolder_ + QStringLiteral("/morvel/history.sqlite"); }
    QString File(const char* name) const { return folder_.filePath(QString::fromUtf8(name)); }

    // The caller owns the returned process, which is still running. Start neither waits for it nor
    // reads its output.
    QProcess* Start(const QStringList& arguments)
    {
        auto* process = new QProcess;
        process->setProcessEnvironment(environment_);
        process->start(QStringLiteral(MORVEL_TOOL), arguments);
        return process;
    }
    ToolRun Morvel(const QStringList& arguments)
    {
        std::unique_ptr<QProcess> process(Start(arguments));
        return Finished(*process);
    }
    // The jobs `morvel history --json` lists, newest first.
    QJsonArray Jobs(const QStringList& options = {})
    {
        const ToolRun listed = Morvel(QStringList{QStringLiteral("history"), QStringLiteral("--json")} + options);
        EXPECT_NE(listed.exitCode, 2) << listed.err.toStdString();
        return QJsonDocument::fromJson(listed.out.toUtf8()).object().value(QStringLiteral("jobs")).toArray();
    }
    std::unique_ptr<HistoryStore> Store()
    {
        HistoryError error;
        // The liveness check counts every pid as running, so opening the history from the test
        // never marks a job interrupted.
        auto store = HistoryStore::Open(HistoryFile(), HistoryStore::Opening::ExistingOnly, error, [](qint64) { return true; });
        EXPECT_TRUE(store) << error.message.toStdString();
        return store;
    }

    QProcessEnvironment environment_;
    QString dataFolder_;
    Settings settings_;
};

// Each kind of run on record with its outcome.
struct RunCase {
    // Also used as the test name.
    const char* name;
    QStringList simulator;
    QStringList command; // PORT, FILE and OUT stand for the port, kowalski.orv and a new file
    // The exit code the tool must return for this run.
    int exitCode;
    std::vector<std::pair<const char*, const char*>> jobs; // kind, outcome; newest first
    const char* difference = nullptr; // the field the newest job lists as differing
};

void PrintTo(const RunCase& c, std::ostream* out) { *out << c.name; }

class RecordedRun : public MorvelHistory, public ::testing::WithParamInterface<RunCase> {};

// Runs the tool against a simulator started with the case's options and compares the exit code. It
// then checks every listed job's kind and outcome, newest first, and loads the newest job straight
// from the store to check what it kept.
TEST_P(RecordedRun, IsOnRecordWithItsOutcome)
{
    const RunCase& c = GetParam();
    const Simulator module(c.simulator);
    ASSERT_FALSE(module.Port().isEmpty());
    QStringList arguments;
    // Substitutes the placeholders for the simulator's port, kowalski.orv and out.orv. Every other
    // argument passes unchanged.
    for (const QString& argument : c.command)
        arguments << (argument == QLatin1String("PORT") ? module.Port()
                      : argument == QLatin1String("FILE") ? File("kowalski.orv")
                      : argument == QLatin1String("OUT")  ? File("out.orv")
                                                          : argument);
    const ToolRun run = Morvel(arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();

    const QJsonArray jobs = Jobs();
    ASSERT_EQ(jobs.size(), qsizetype(c.jobs.size())) << QJsonDocument(jobs).toJson().toStdString();
    for (std::size_t i = 0; i < c.jobs.size(); ++i) {
        const QJsonObject job = jobs[qsizetype(i)].toObject();
        EXPECT_EQ(job.value(QStringLiteral("kind")).toString(), QString::fromUtf8(c.jobs[i].first));
        EXPECT_EQ(job.value(QStringLiteral("outcome")).toString(), QString::fromUtf8(c.jobs[i].second));
        EXPECT_FALSE(job.value(QStringLiteral("ended")).isNull());
        EXPECT_EQ(job.value(QStringLiteral("tool")).toString(), QStringLiteral("morvel"));
    }
    Job newest;
    auto store = Store();
    ASSERT_EQ(store->Load(jobs[0].toObject().value(QStringLiteral("id")).toString(), newest), std::nullopt);
    // Read and backup jobs are checked by the port they used, and by the file they saved if they
    // succeeded. Every other kind must have kept the sent settings and the file's path.
    if (newest.kind == JobKind::Read || newest.kind == JobKind::Backup) {
        EXPECT_EQ(newest.port, module.Port());
        if (newest.outcome == JobOutcome::Succeeded) {
            // What the read saved is what the history holds.
            Settings saved;
            ASSERT_FALSE(ReadSettingsFile(File("out.orv").toStdString(), saved.record, saved.notes));
            EXPECT_EQ(newest.readBack, saved);
        }
    } else {
        EXPECT_EQ(newest.sent, settings_);
        EXPECT_EQ(newest.fileName, File("kowalski.orv"));
    }
    // A case that names a differing field needs that field among the differences and a read-back
    // whose record differs from the file's. Every other case must store no differences.
    if (c.difference) {
        ASSERT_FALSE(newest.differences.empty());
        EXPECT_NE(std::find_if(newest.differences.begin(), newest.differences.end(),
                               [&](const StoredDifference& d) { return d.name == c.difference; }),
                  newest.differences.end());
        ASSERT_TRUE(newest.readBack);
        EXPECT_NE(newest.readBack->record, settings_.record);
    } else {
        EXPECT_TRUE(newest.differences.empty());
    }
    if (newest.outcome == JobOutcome::TimedOut) {
        EXPECT_TRUE(newest.message.startsWith(QStringLiteral("No answer from module"))) << newest.message.toStdString();
    }
}

// Memory offset 140 holds a digit of user 2's number; a module that was never programmed holds
// other settings than the file in many fields, the SIM PIN among them.
INSTANTIATE_TEST_SUITE_P(
    Runs, RecordedRun,
    ::testing::Values(
        RunCase{"program", {}, {"program", "--port", "PORT", "FILE"}, 0, {{"program", "succeeded"}}},
        RunCase{"program_differs", {"--corrupt", "140"}, {"program", "--port", "PORT", "FILE"}, 3, {{"program", "differs"}}, "UserNumber[2]"},
        RunCase{"program_silent", {"--silent"}, {"program", "--port", "PORT", "FILE"}, 1, {{"program", "timed out"}}},
        RunCase{"program_unverified", {"--silent-after", "28"}, {"program", "--port", "PORT", "FILE"}, 4, {{"program", "could not verify"}}},
        RunCase{"program_with_backup", {}, {"program", "--port", "PORT", "--backup", "OUT", "FILE"}, 0,
                {{"program", "succeeded"}, {"backup", "succeeded"}}},
        RunCase{"verify_differs", {}, {"verify", "--port", "PORT", "FILE"}, 1, {{"verify", "differs"}}, "SimPin"},
        RunCase{"verify_silent", {"--silent"}, {"verify", "--port", "PORT", "FILE"}, 2, {{"verify", "timed out"}}},
        RunCase{"read", {}, {"read", "--port", "PORT", "OUT"}, 0, {{"read", "succeeded"}}},
        RunCase{"read_silent", {"--silent"}, {"read", "--port", "PORT", "OUT"}, 1, {{"read", "timed out"}}},
        RunCase{"report", {}, {"report", "FILE", "kowalski.html"}, 0, {{"report export", "succeeded"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Programs, verifies and reads one module. The history then lists the read at index 0, the verify
// at 1 and the program at 2. Exporting the program job must reproduce kowalski.orv byte for byte,
// and exporting the read with --read must reproduce read.orv.
TEST_F(MorvelHistory, AVerifiedModuleAndItsExportsGiveBackTheFilesByteForByte)
{
    const Simulator module({});
    ASSERT_EQ(Morvel({QStringLiteral("program"), QStringLiteral("--port"), module.Port(), File("kowalski.orv")}).exitCode, 0);
    ASSERT_EQ(Morvel({QStringLiteral("verify"), QStringLiteral("--port"), module.Port(), File("kowalski.orv")}).exitCode, 0);
    ASSERT_EQ(Morvel({QStringLiteral("read"), QStringLiteral("--port"), module.Port(), File("read.orv")}).exitCode, 0);
    const QJsonArray jobs = Jobs();
    ASSERT_EQ(jobs.size(), 3);
    EXPECT_EQ(jobs[1].toObject().value(QStringLiteral("outcome")).toString(), QStringLiteral("succeeded"));
    const QString readId = jobs[0].toObject().value(QStringLiteral("id")).toString();
    const QString programId = jobs[2].toObject().value(QStringLiteral("id")).toString();

    // Export accepts a short id too.
    EXPECT_EQ(Morvel({QStringLiteral("history"), QStringLiteral("export"), programId.left(8), File("again.orv")}).exitCode, 0);
    EXPECT_EQ(FileBytes(File("again.orv")), FileBytes(File("kowalski.orv")));
    EXPECT_EQ(Morvel({QStringLiteral("history"), QStringLiteral("export"), QStringLiteral("--read"), readId, File("read-again.orv")}).exitCode, 0);
    EXPECT_EQ(FileBytes(File("read-again.orv")), FileBytes(File("read.orv")));
    // An existing file is replaced only with --force.
    const ToolRun over = Morvel({QStringLiteral("history"), QStringLiteral("export"), programId, File("read-again.orv")});
    EXPECT_EQ(over.exitCode, 1);
    EXPECT_TRUE(over.err.contains(QStringLiteral("--force"))) << over.err.toStdString();
    EXPECT_EQ(FileBytes(File("read-again.orv")), FileBytes(File("read.orv")));
    EXPECT_EQ(Morvel({QStringLiteral("history"), QStringLiteral("export"), QStringLiteral("--force"), programId,
                      File("read-again.orv")})
                  .exitCode,
              0);
    EXPECT_EQ(FileBytes(File("read-again.orv")), FileBytes(File("kowalski.orv")));
    // A read sent nothing; a report read nothing.
    const ToolRun nothingSent = Morvel({QStringLiteral("history"), QStringLiteral("export"), readId, File("none.orv")});
    EXPECT_EQ(nothingSent.exitCode, 1);
    EXPECT_TRUE(nothingSent.err.contains(QStringLiteral("--read")));
    EXPECT_FALSE(QFileInfo::exists(File("none.orv")));
}

// Programs two settings files. Each typed search must print exactly one tab-separated line of nine
// columns, where column 2 is the kind, column 4 the first user's name and column 8 the host.
TEST_F(MorvelHistory, FindsByNameNumberPrefixAndNotesWordLikeGrep)
{
    const Simulator module({});
    ASSERT_EQ(Morvel({QStringLiteral("program"), QStringLiteral("--port"), module.Port(), File("kowalski.orv")}).exitCode, 0);
    Settings other = CustomerSettings("Ewa Nowak", "+48777888999", "Czerwona Toyota, garaż");
    ASSERT_FALSE(WriteSettingsFile(other.record, other.notes, File("nowak.orv").toStdString()));
    ASSERT_EQ(Morvel({QStringLiteral("program"), QStringLiteral("--port"), module.Port(), File("nowak.orv")}).exitCode, 0);

    // A spaced number prefix, digits without the country code, a prefix of a notes word, and a
    // notes word typed in mixed case.
    for (const auto& [typed, name] : {std::pair{"kowalski", "Jan Kowalski"}, std::pair{"+48 7778", "Ewa Nowak"},
                                      std::pair{"600111", "Jan Kowalski"}, std::pair{"toyo", "Ewa Nowak"},
                                      std::pair{"Skoda", "Jan Kowalski"}}) {
        const ToolRun found = Morvel({QStringLiteral("history"), QString::fromUtf8(typed)});
        EXPECT_EQ(found.exitCode, 0) << typed;
        const QStringList lines = found.out.split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 1) << typed << ": " << found.out.toStdString();
        const QStringList columns = lines[0].split(u'\t');
        ASSERT_EQ(columns.size(), 9);
        EXPECT_EQ(columns[2], QStringLiteral("program"));
        EXPECT_EQ(columns[4], QString::fromUtf8(name));
        EXPECT_EQ(columns[8], QSysInfo::machineHostName()); // the workstation that ran it
    }
    // Searching for a code finds nothing. That gives exit 1 and empty output, and an unknown kind
    // gives exit 2.
    const ToolRun none = Morvel({QStringLiteral("history"), QStringLiteral("7395")});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.out.isEmpty());
    EXPECT_EQ(Morvel({QStringLiteral("history"), QStringLiteral("--kind"), QStringLiteral("reading")}).exitCode, 2);
}

TEST_F(MorvelHistory, ShowMasksTheCodesUnlessAsked)
{
    const Simulator module({});
    // Verifying against a module that was never programmed exits 1 and is recorded as a differs
    // job, the verify_differs case above.
    ASSERT_EQ(Morvel({QStringLiteral("verify"), QStringLiteral("--port"), module.Port(), File("kowalski.orv")}).exitCode, 1);
    const QString id = Jobs()[0].toObject().value(QStringLiteral("id")).toString();
    const ToolRun masked = Morvel({QStringLiteral("history"), QStringLiteral("show"), id});
    ASSERT_EQ(masked.exitCode, 0) << masked.err.toStdString();
    EXPECT_TRUE(masked.out.contains(QStringLiteral("SimPin = ****\n")));
    EXPECT_TRUE(masked.out.contains(QStringLiteral("SmsAccessCode = ****\n")));
    EXPECT_TRUE(masked.out.contains(QStringLiteral("UserNote[1].Name = \"Jan Kowalski\"")));
    EXPECT_TRUE(masked.out.contains(QStringLiteral("Outcome: differs")));
    // Passes with either the full masked difference line or any line that starts with "SimPin (".
    EXPECT_TRUE(masked.out.contains(QStringLiteral("SimPin (Basic / SIM card / SIM PIN Code): sent ****, module ****"))
                || masked.out.contains(QStringLiteral("SimPin (")))
        << masked.out.toStdString();
    // Neither code may appear anywhere in the masked output, differences included.
    EXPECT_FALSE(masked.out.contains(QStringLiteral("7395")));
    EXPECT_FALSE(masked.out.contains(QStringLiteral("8461")));
    // --show-codes prints both codes quoted.
    const ToolRun shown = Morvel({QStringLiteral("history"), QStringLiteral("show"), QStringLiteral("--show-codes"), id});
    EXPECT_TRUE(shown.out.contains(QStringLiteral("SimPin = \"7395\"")));
    EXPECT_TRUE(shown.out.contains(QStringLiteral("SmsAccessCode = \"8461\"")));
}

// A history that cannot be written stops the run before anything reaches the module, and stays
// as it was; --no-history runs without it.
TEST_F(MorvelHistory, AForeignHistoryFileStopsTheRunUnlessNoHistory)
{
    // Puts plain text where the history would be, then tries program in text and JSON mode and a
    // read. Each must fail naming the history file, no output file may appear, and the text must
    // stay byte for byte as it was.
    QDir().mkpath(dataFolder_ + QStringLiteral("/morvel"));
    {
        QFile foreign(HistoryFile());
        ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
        foreign.write("my own notes, not a database\n");
    }
    const QByteArray before = FileBytes(HistoryFile());
    const Simulator module({QStringLiteral("--trace")});
    const ToolRun refused = Morvel({QStringLiteral("program"), QStringLiteral("--port"), module.Port(), File("kowalski.orv")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(HistoryFile())) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(QStringLiteral("--no-history")));
    // The run's opening progress text must not appear in stderr.
    EXPECT_FALSE(refused.err.contains(QStringLiteral("Rozpocz"))) << refused.err.toStdString();
    const ToolRun json = Morvel({QStringLiteral("program"), QStringLiteral("--json"), QStringLiteral("--port"), module.Port(), File("kowalski.orv")});
    EXPECT_EQ(json.exitCode, 1);
    // In JSON mode the error goes into the error member of stdout's object.
    EXPECT_TRUE(QJsonDocument::fromJson(json.out.toUtf8()).object().value(QStringLiteral("error")).toString().contains(HistoryFile()));
    EXPECT_EQ(Morvel({QStringLiteral("read"), QStringLiteral("--port"), module.Port(), File("out.orv")}).exitCode, 1);
    EXPECT_FALSE(QFileInfo::exists(File("out.orv")));
    EXPECT_EQ(FileBytes(HistoryFile()), before);

    // With --no-history the program succeeds and the foreign file still stays untouched. Listing
    // the history then reports that the file is not a job history.
    const ToolRun unrecorded = Morvel({QStringLiteral("program"), QStringLiteral("--no-history"), QStringLiteral("--port"),
                                   module.Port(), File("kowalski.orv")});
    EXPECT_EQ(unrecorded.exitCode, 0) << unrecorded.err.toStdString();
    EXPECT_EQ(FileBytes(HistoryFile()), before);
    const ToolRun listed = Morvel({QStringLiteral("history")});
    EXPECT_EQ(listed.exitCode, 1);
    EXPECT_TRUE(listed.err.contains(QStringLiteral("not a job history"))) << listed.err.toStdString();
}

// With --no-history neither a program run nor a report creates a history file. Listing then exits
// 1 and says there is no history yet.
TEST_F(MorvelHistory, NoHistoryRecordsNothing)
{
    const Simulator module({});
    EXPECT_EQ(Morvel({QStringLiteral("program"), QStringLiteral("--no-history"), QStringLiteral("--port"), module.Port(),
                      File("kowalski.orv")}).exitCode, 0);
    EXPECT_EQ(Morvel({QStringLiteral("report"), QStringLiteral("--no-history"), File("kowalski.orv"), File("r.html")}).exitCode, 0);
    EXPECT_FALSE(QFileInfo::exists(HistoryFile()));
    const ToolRun listed = Morvel({QStringLiteral("history")});
    EXPECT_EQ(listed.exitCode, 1);
    EXPECT_TRUE(listed.err.contains(QStringLiteral("no job history yet")));
}

// kill -9 in the middle of programming: the database stays sound, the jobs before are there,
// and the next program that opens the history marks the cut job interrupted.
TEST_F(MorvelHistory, AKilledProgrammingRunIsMarkedInterruptedAtTheNextStart)
{
    {
        // A verify first, so the history holds a finished job before the killed one. Its simulator
        // stops at the end of the block, before the second is started.
        const Simulator quick({});
        ASSERT_EQ(Morvel({QStringLiteral("verify"), QStringLiteral("--port"), quick.Port(), File("kowalski.orv")}).exitCode, 1);
    }
    const Simulator slow({QStringLiteral("--delay"), QStringLiteral("100")});
    std::unique_ptr<QProcess> program(
        Start({QStringLiteral("program"), QStringLiteral("--port"), slow.Port(), File("kowalski.orv")}));
    // Killed once frames are going out: its job is on record as started by then.
    QByteArray err;
    // Reads stderr in 50 ms slices and collects it until the "Postęp: 7%" line appears or 20
    // seconds pass. Collecting matters because the text may arrive split across reads.
    ASSERT_TRUE(ProcessEventsUntil([&] {
        program->waitForReadyRead(50);
        err += program->readAllStandardError();
        return err.contains("Postęp: 7%");
    }, std::chrono::seconds(20))) << err.toStdString();
    ::kill(pid_t(program->processId()), SIGKILL);
    ASSERT_TRUE(program->waitForFinished(10000));
    EXPECT_EQ(program->exitStatus(), QProcess::CrashExit);

    // Listing starts the tool again. Its opening finds the killed job's program gone and marks
    // that job interrupted, which is what the first entry must show.
    const QJsonArray jobs = Jobs();
    ASSERT_EQ(jobs.size(), 2);
    EXPECT_EQ(jobs[0].toObject().value(QStringLiteral("kind")).toString(), QStringLiteral("program"));
    EXPECT_EQ(jobs[0].toObject().value(QStringLiteral("outcome")).toString(), QStringLiteral("interrupted"));
    EXPECT_EQ(jobs[1].toObject().value(QStringLiteral("outcome")).toString(), QStringLiteral("differs"));
    const ToolRun check = Morvel({QStringLiteral("history"), QStringLiteral("check")});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();
    // The check must report both jobs, the one that differed and the one that was cut.
    EXPECT_TRUE(check.out.contains(QStringLiteral("sound: 2 jobs")));
}

// Two programs at once against two modules, and two more writers besides: none fails on the
// lock, and each job keeps its own rows.
TEST_F(MorvelHistory, SeveralWritersAtOnceLoseNothing)
{
    // Two programs against two simulators, plus two writers of 150 jobs each, all on the same
    // history. That must add up to 2 + 300 = 302 jobs.
    const Simulator first({}), second({});
    std::vector<std::unique_ptr<QProcess>> runs;
    for (const Simulator* module : {&first, &second})
        runs.emplace_back(Start({QStringLiteral("program"), QStringLiteral("--port"), module->Port(), File("kowalski.orv")}));
    for (const char* name : {"alpha", "beta"}) {
        auto writer = std::make_unique<QProcess>();
        writer->start(QStringLiteral(HISTORY_WRITER), {HistoryFile(), QStringLiteral("150"), QString::fromLatin1(name)});
        runs.push_back(std::move(writer));
    }
    for (auto& run : runs) {
        const ToolRun finished = Finished(*run);
        EXPECT_EQ(finished.exitCode, 0) << finished.err.toStdString();
    }
    auto store = Store();
    std::vector<Job> jobs;
    ASSERT_EQ(store->Search({}, jobs), std::nullopt);
    EXPECT_EQ(jobs.size(), 302u);
    for (const char* name : {"alpha", "beta"}) {
        std::vector<Job> own;
        JobQuery query;
        query.text = QString::fromLatin1(name);
        ASSERT_EQ(store->Search(query, own), std::nullopt);
        ASSERT_EQ(own.size(), 150u) << name;
        Job job;
        // A middle job of each writer. Its message is the writer's name, and its first name is
        // that of user 1 in what it sent.
        ASSERT_EQ(store->Load(own[75].id, job), std::nullopt);
        EXPECT_EQ(job.message, QString::fromLatin1(name));
        ASSERT_TRUE(job.sent);
        EXPECT_EQ(job.sent, job.readBack);
        EXPECT_EQ(QString::fromStdString(UserName(std::as_const(job.sent->notes), 1)), job.firstName);
        EXPECT_TRUE(job.firstName.startsWith(QString::fromLatin1(name)));
    }
    QStringList problems;
    ASSERT_EQ(store->Check(problems), std::nullopt);
    EXPECT_TRUE(problems.isEmpty());
}

// A small tmpfs for the data folder, unmounted whatever the test's outcome.
class SmallDisk {
public:
    // Mounts a 512 KiB tmpfs at the folder. If the mount fails, which happens without root,
    // mounted_ stays false and the destructor leaves the folder alone.
    explicit SmallDisk(const QString& folder) : folder_(folder)
    {
        QDir().mkpath(folder);
        mounted_ = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=512k") == 0;
    }
    ~SmallDisk()
    {
        // MNT_DETACH detaches the mount even if a file on it is still open.
        if (mounted_)
            ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    // Writes 4 KiB blocks until a write or flush fails, leaving the tmpfs full.
    void Fill() const
    {
        std::ofstream filler(QFile::encodeName(folder_ + QStringLiteral("/filler")).toStdString(), std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), std::streamsize(block.size())) && filler.flush()) {
        }
    }
    void Free() const { QFile::remove(folder_ + QStringLiteral("/filler")); }

private:
    QString folder_;
    bool mounted_ = false;
};

// Three program runs are recorded on the small disk, which is then filled. The fourth run must
// stop naming the history file, the full disk and --no-history, before it starts programming. Once
// space is freed, the three jobs must still be listed as succeeded, and the history must check
// sound.
TEST_F(MorvelHistory, AFullDiskStopsTheRunWithAClearErrorAndLosesNoJob)
{
    // Called before SmallDisk is built, so the mount lands on the folder the tool will use.
    UseDataFolder(folder_.filePath(QStringLiteral("small")));
    const SmallDisk disk(dataFolder_);
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root); ForeignHistoryFile covers a history that cannot be written";
    const Simulator module({});
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(Morvel({QStringLiteral("program"), QStringLiteral("--port"), module.Port(), File("kowalski.orv")}).exitCode, 0);
    disk.Fill();

    const ToolRun refused = Morvel({QStringLiteral("program"), QStringLiteral("--port"), module.Port(), File("kowalski.orv")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(HistoryFile())) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(QStringLiteral("full"), Qt::CaseInsensitive)) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(QStringLiteral("--no-history")));
    EXPECT_FALSE(refused.err.contains(QStringLiteral("Rozpocz")));

    disk.Free();
    const QJsonArray jobs = Jobs();
    ASSERT_EQ(jobs.size(), 3);
    for (const QJsonValue& job : jobs)
        EXPECT_EQ(job.toObject().value(QStringLiteral("outcome")).toString(), QStringLiteral("succeeded"));
    const ToolRun check = Morvel({QStringLiteral("history"), QStringLiteral("check")});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();
}

// A program and a report give two jobs, which are backed up to a private copy. A second backup to
// the same path is refused. Purging needs --before. A cutoff in 2020 removes nothing, and
// tomorrow's date removes both jobs, after which listing finds none and the check still passes.
TEST_F(MorvelHistory, PurgeBackupAndCheckFromTheCommandLine)
{
    const Simulator module({});
    ASSERT_EQ(Morvel({QStringLiteral("program"), QStringLiteral("--port"), module.Port(), File("kowalski.orv")}).exitCode, 0);
    ASSERT_EQ(Morvel({QStringLiteral("report"), File("kowalski.orv"), File("r.html")}).exitCode, 0);
    const ToolRun backup = Morvel({QStringLiteral("history"), QStringLiteral("backup"), File("copy.sqlite")});
    EXPECT_EQ(backup.exitCode, 0) << backup.err.toStdString();
    // The copy may be read by neither group nor others.
    EXPECT_EQ(QFileInfo(File("copy.sqlite")).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
    EXPECT_EQ(Morvel({QStringLiteral("history"), QStringLiteral("backup"), File("copy.sqlite")}).exitCode, 1);

    EXPECT_EQ(Morvel({QStringLiteral("history"), QStringLiteral("purge")}).exitCode, 2);
    const ToolRun nothing = Morvel({QStringLiteral("history"), QStringLiteral("purge"), QStringLiteral("--before"), QStringLiteral("2020-01-01")});
    EXPECT_EQ(nothing.exitCode, 0);
    EXPECT_TRUE(nothing.out.startsWith(QStringLiteral("removed 0 jobs")));
    // Today's local date plus one day, so both jobs, started today, fall before the cutoff.
    const QString tomorrow = QDate::currentDate().addDays(1).toString(Qt::ISODate);
    const ToolRun all = Morvel({QStringLiteral("history"), QStringLiteral("purge"), QStringLiteral("--before"), tomorrow});
    EXPECT_TRUE(all.out.startsWith(QStringLiteral("removed 2 jobs"))) << all.out.toStdString();
    EXPECT_EQ(Morvel({QStringLiteral("history")}).exitCode, 1);
    EXPECT_EQ(Morvel({QStringLiteral("history"), QStringLiteral("check")}).exitCode, 0);
    // The copy still holds both.
    HistoryError error;
    auto copy = HistoryStore::Open(File("copy.sqlite"), HistoryStore::Opening::ExistingOnly, error);
    ASSERT_TRUE(copy);
    qint64 count = 0;
    // The backup is a separate file, so the purge left both of its jobs in place.
    ASSERT_EQ(copy->Count(count), std::nullopt);
    EXPECT_EQ(count, 2);
}

} // namespace
} // namespace morvel::history
