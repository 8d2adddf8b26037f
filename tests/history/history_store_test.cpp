// The history store on databases of the test's own: what a job keeps, how it is found, what
// becomes of a job whose program went away, and files it must not touch.
#include "history/history_schema.h"
#include "history/job_content.h"
#include "history/private_file.h"
#include "history_fixture.h"
#include "owner_only.h"

#include <QDir>
#include <QRegularExpression>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>

namespace morvel::history {
namespace {

using Kind = HistoryError::Kind;

// Records one program job whose read-back differs from what was sent, then checks that every field
// Load returns matches what went in, once by the full id and once by its first eight characters.
TEST_F(HistoryTest, KeepsWhatAJobSentReadAndFound)
{
    auto store = Open();
    ASSERT_TRUE(store);
    const Settings sent = CustomerSettings();
    Settings inModule = sent;
    // The read-back differs from the sent settings only in the last digit of user 1's number (2
    // becomes 3). This matches the single StoredDifference below, so readBack and differences can
    // each be compared exactly.
    UserNumber(inModule.record, 1).assign("+48600111223");
    const std::vector<StoredDifference> differences{
        {"UserNumber[1]", "Telephone numbers / User 1 number", "\"+48600111222\"", "\"+48600111223\"", "record", 125}};
    // The braces give the ending in the same order history_writer.cpp passes to End: outcome,
    // message, read-back settings and differences. Record yields the id that Load takes.
    const QString id = Record(*store, ProgramStart(sent), {JobOutcome::Differs, QStringLiteral("1 field differs"), inModule, differences});

    Job job;
    // Load reports success as std::nullopt and failure as an error value. ASSERT stops the test
    // here, so the field checks below never run against an empty Job.
    ASSERT_EQ(store->Load(id, job), std::nullopt);
    EXPECT_EQ(job.id, id);
    EXPECT_EQ(job.kind, JobKind::Program);
    EXPECT_EQ(job.outcome, JobOutcome::Differs);
    EXPECT_EQ(job.message, QStringLiteral("1 field differs"));
    EXPECT_EQ(job.port, QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(job.adapter, QStringLiteral("FT232R USB UART"));
    EXPECT_EQ(job.adapterSerial, QStringLiteral("A50285BI"));
    EXPECT_EQ(job.tool, QStringLiteral("morvel"));
    EXPECT_EQ(job.toolVersion, QStringLiteral(MORVEL_VERSION));
    // Only non-empty is required, since the host depends on the machine running the test.
    EXPECT_FALSE(job.host.isEmpty());
    EXPECT_EQ(job.fileName, QStringLiteral("/work/kowalski.orv"));
    EXPECT_EQ(job.firstName, QStringLiteral("Jan Kowalski"));
    EXPECT_EQ(job.firstNumber, QStringLiteral("+48600111222"));
    // The start time must be in UTC, must not come after the end, and must fall within the last
    // minute of the test's own clock.
    EXPECT_EQ(job.started.timeSpec(), Qt::UTC);
    EXPECT_LE(job.started, job.ended);
    EXPECT_LE(job.started.secsTo(QDateTime::currentDateTimeUtc()), 60);
    EXPECT_EQ(job.sent, sent);
    EXPECT_EQ(job.readBack, inModule);
    EXPECT_EQ(job.differences, differences);
    // A shortened id finds the job too.
    Job again;
    // A prefix of the id must resolve to the same job and fill in the full id.
    ASSERT_EQ(store->Load(id.left(8), again), std::nullopt);
    EXPECT_EQ(again.id, id);
}

// A read job is given no sent settings, so it can only be found through the name and number in its
// read-back. It is sought once by a run of digits from the middle of the number and once by the
// first name in lower case.
TEST_F(HistoryTest, AReadIsFoundByWhatItRead)
{
    auto store = Open();
    JobStart start;
    start.kind = JobKind::Read;
    start.port = QStringLiteral("/dev/ttyACM3");
    start.tool = QStringLiteral("morvel");
    const QString id = Record(*store, start, {JobOutcome::Succeeded, {}, CustomerSettings("Ewa Nowak", "+48777888999"), {}});
    // The six query fields, judged by the filters tested further down, are: text, a lower and an
    // upper bound on the start time, a kind, a limit where 0 means none, and whether deleted jobs
    // are included.
    const auto found = Find(*store, {QStringLiteral("777888"), {}, {}, {}, 0, false});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].id, id);
    EXPECT_EQ(found[0].firstName, QStringLiteral("Ewa Nowak"));
    EXPECT_EQ(Find(*store, {QStringLiteral("ewa"), {}, {}, {}, 0, false}).size(), 1u);
}

TEST_F(HistoryTest, IsCreatedForItsOwnerOnlyInWalMode)
{
    const QString path = folder_.filePath(QStringLiteral("data/morvel/history.sqlite"));
    {
        auto store = Open(path);
        ASSERT_TRUE(store);
        QSqlQuery mode(store->Database());
        ASSERT_TRUE(mode.exec(QStringLiteral("PRAGMA journal_mode")) && mode.next());
        EXPECT_EQ(mode.value(0).toString(), QStringLiteral("wal"));
        ASSERT_TRUE(mode.exec(QStringLiteral("PRAGMA synchronous")) && mode.next());
        EXPECT_EQ(mode.value(0).toInt(), 2); // FULL
        ASSERT_TRUE(mode.exec(QStringLiteral("PRAGMA foreign_keys")) && mode.next());
        EXPECT_EQ(mode.value(0).toInt(), 1);
        ASSERT_TRUE(mode.exec(QStringLiteral("PRAGMA user_version")) && mode.next());
        EXPECT_EQ(mode.value(0).toInt(), kSchemaVersion);
    }
    // The store has already been destroyed at the end of the block, so the permissions are checked
    // on the closed file.
    EXPECT_TRUE(OnlyOwnerMayOpen(path));
}

// ExistingOnly on a path where nothing exists must fail with Missing and name the path in native
// separators. Afterwards the file must still not exist.
TEST_F(HistoryTest, ExistingOnlyCreatesNothing)
{
    HistoryError error;
    EXPECT_FALSE(HistoryStore::Open(Path(), HistoryStore::Opening::ExistingOnly, error));
    EXPECT_EQ(error.kind, Kind::Missing);
    EXPECT_TRUE(error.message.contains(QDir::toNativeSeparators(Path())));
    EXPECT_FALSE(QFileInfo::exists(Path()));
}

// Search: the cases an installer types, each with the jobs it must find.
struct SearchCase {
    // The text exactly as typed. It is decoded as UTF-8, so cases with Polish letters reach the
    // search intact.
    const char* typed;
    std::vector<int> found; // indexes into the recorded jobs, newest first
};

// Lets gtest print a failing case as its typed text.
void PrintTo(const SearchCase& c, std::ostream* out) { *out << '"' << c.typed << '"'; }

class HistorySearch : public HistoryTest, public ::testing::WithParamInterface<SearchCase> {};

// Three jobs are recorded in order, so index 0 is the oldest. Each case's expected list is newest
// first, which makes {2, 1, 0} mean all three.
TEST_P(HistorySearch, FindsByNameNumberNotesFileAndPort)
{
    auto store = Open();
    ASSERT_TRUE(store);
    std::vector<QString> ids;
    ids.push_back(Record(*store, ProgramStart(CustomerSettings()), {}));
    ids.push_back(Record(*store, ProgramStart(CustomerSettings("Paweł Wiśniewski", "+48 512 300 400", "Czerwony Passat, alarm pod fotelem"),
                                              "/work/wisniewski-passat.orv"), {}));
    // The third job is a verify on another port. The first two keep ProgramStart's port, which the
    // first test shows to be /dev/ttyUSB0. That is why "ttyusb0" finds jobs 1 and 0 and not 2.
    JobStart verify = ProgramStart(CustomerSettings("Maria Zielińska", "0049301234567", "Hof hinten"), "/work/zielinska.orv");
    verify.kind = JobKind::Verify;
    verify.port = QStringLiteral("/dev/ttyACM1");
    // A verify that succeeded with no read-back stored.
    ids.push_back(Record(*store, verify, {JobOutcome::Succeeded, {}, std::nullopt, {}}));

    std::vector<QString> expected;
    // Turns the case's indexes into the ids that were actually recorded.
    for (int index : GetParam().found)
        expected.push_back(ids[std::size_t(index)]);
    std::vector<QString> found;
    for (const Job& job : Find(*store, {QString::fromUtf8(GetParam().typed), {}, {}, {}, 0, false}))
        found.push_back(job.id);
    EXPECT_EQ(found, expected);
}

// The cases require the following. Matching ignores case and diacritics ("pawel" finds "Paweł"). A
// word may be typed as a prefix. Several words must all match one job, so "kowalski passat" finds
// nothing. Spaces and a leading plus in a typed number do not matter, but "+" alone finds nothing.
// Notes and file names are searched too. An empty text lists every job. Cases are named by their
// index because the typed text is not a valid test name.
INSTANTIATE_TEST_SUITE_P(
    Typed, HistorySearch,
    ::testing::Values(SearchCase{"kowalski", {0}}, SearchCase{"Kow", {0}}, SearchCase{"jan kow", {0}},
                      SearchCase{"anna", {2, 1, 0}},                  // user 2 of every job
                      SearchCase{"+48 600 11", {0}}, SearchCase{"48600", {0}},
                      SearchCase{"600111", {0}},                      // without the country code
                      SearchCase{"512300", {1}}, SearchCase{"0049 30", {2}},
                      SearchCase{"passat", {1}}, SearchCase{"fotel", {1}},
                      SearchCase{"pawel", {1}}, SearchCase{"wiśniew", {1}},
                      SearchCase{"skoda", {0}}, SearchCase{"zielinska.orv", {2}},
                      SearchCase{"ttyACM1", {2}}, SearchCase{"ttyusb0", {1, 0}},
                      SearchCase{"7395", {}}, SearchCase{"8461", {}},   // the codes are never found
                      SearchCase{"kowalski passat", {}}, SearchCase{"+", {}},
                      SearchCase{"", {2, 1, 0}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// Three jobs: a program, a verify and a second program that is then marked deleted. Each query
// checks one filter: kind, limit, including deleted jobs, a lower time bound, both bounds, an
// upper bound, and finally olderThan for paging.
TEST_F(HistoryTest, SearchFiltersByKindTimeLimitAndDeletion)
{
    auto store = Open();
    const QString program = Record(*store, ProgramStart(CustomerSettings()), {});
    JobStart verifyStart = ProgramStart(CustomerSettings());
    verifyStart.kind = JobKind::Verify;
    const QString verify = Record(*store, verifyStart, {});
    const QString deleted = Record(*store, ProgramStart(CustomerSettings()), {});
    // Marking hides the job from queries unless their last field asks for deleted jobs, as the
    // third query does.
    ASSERT_EQ(store->MarkDeleted(deleted), std::nullopt);

    const auto ids = [](const std::vector<Job>& jobs) {
        std::vector<QString> list;
        for (const Job& job : jobs)
            list.push_back(job.id);
        return list;
    };
    // Taken after all three jobs were recorded, so every start time lies within a minute before
    // it.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    EXPECT_EQ(ids(Find(*store, {{}, {}, {}, JobKind::Verify, 0, false})), std::vector<QString>{verify});
    // A limit of 1 keeps only the newest job the other filters let through. That is the verify,
    // because the deleted job is excluded first.
    EXPECT_EQ(ids(Find(*store, {{}, {}, {}, {}, 1, false})), std::vector<QString>{verify});
    EXPECT_EQ(ids(Find(*store, {QStringLiteral("jan"), {}, {}, {}, 0, true})), (std::vector<QString>{deleted, verify, program}));
    // A lower bound in the future leaves nothing, and the upper bound in the past on the last line
    // does the same.
    EXPECT_EQ(ids(Find(*store, {{}, now.addSecs(60), {}, {}, 0, false})), std::vector<QString>{});
    EXPECT_EQ(ids(Find(*store, {{}, now.addSecs(-60), now.addSecs(60), {}, 0, false})), (std::vector<QString>{verify, program}));
    EXPECT_EQ(ids(Find(*store, {{}, {}, now.addSecs(-60), {}, 0, false})), std::vector<QString>{});
    // The next page: the jobs listed after one.
    JobQuery after;
    after.text = QStringLiteral("jan");
    // olderThan takes the verify's rowId, so the next page holds only jobs listed after it that
    // also match "jan": here just the first program.
    after.olderThan = Find(*store, {{}, {}, {}, JobKind::Verify, 0, false}).front().rowId;
    EXPECT_EQ(ids(Find(*store, after)), std::vector<QString>{program});
}

// The codes stay out of every searched column and every term of the index.
TEST_F(HistoryTest, CodesAreNeverInTheSearchIndex)
{
    auto store = Open();
    Settings settings = CustomerSettings();
    SimPin(settings.record).assign("9173");
    SmsAccessCode(settings.record).assign("QX7Z");
    JobStart read;
    read.kind = JobKind::Read;
    read.tool = QStringLiteral("morvel");
    Record(*store, ProgramStart(settings), {JobOutcome::Succeeded, {}, settings, {}});
    Record(*store, read, {JobOutcome::Succeeded, {}, settings, {}});

    QSqlQuery query(store->Database());
    // An fts5vocab table in the row form lists each distinct term of job_search once. Creating it
    // in temp keeps it out of the history file.
    ASSERT_TRUE(query.exec(QStringLiteral("CREATE VIRTUAL TABLE temp.terms USING fts5vocab(main, job_search, row)")))
        << query.lastError().text().toStdString();
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT term FROM temp.terms")));
    QStringList terms;
    while (query.next())
        terms << query.value(0).toString();
    // Proves the vocabulary is not empty. Otherwise the loop over terms below would pass with
    // nothing checked.
    EXPECT_TRUE(terms.contains(QStringLiteral("kowalski"))) << terms.join(u' ').toStdString();
    for (const QString& term : terms) {
        EXPECT_FALSE(term.contains(QStringLiteral("9173"))) << term.toStdString();
        // The terms are compared in lower case, while the raw column check below uses the code as
        // it was assigned.
        EXPECT_FALSE(term.contains(QStringLiteral("qx7z"))) << term.toStdString();
    }
    // Joins every searched column of each job_search row, so a code stored in any one of them
    // would show in the joined text.
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT names || numbers || notes || file || port FROM job_search")));
    while (query.next()) {
        EXPECT_FALSE(query.value(0).toString().contains(QStringLiteral("9173")));
        EXPECT_FALSE(query.value(0).toString().contains(QStringLiteral("QX7Z")));
    }
}

// Begins two jobs and ends neither. One job's pid is then overwritten with a value that the
// liveness check given at the next opening reports as gone.
TEST_F(HistoryTest, JobsOfGoneProgramsAreMarkedInterruptedAtTheNextOpening)
{
    QString running, gone;
    {
        auto store = Open();
        HistoryError error;
        // Begin returns the new id or nothing. value_or turns failure into an empty string for the
        // assertion.
        gone = store->Begin(ProgramStart(CustomerSettings()), error).value_or(QString());
        running = store->Begin(ProgramStart(CustomerSettings()), error).value_or(QString());
        ASSERT_FALSE(gone.isEmpty());
        // This query runs on the store's own connection, before the store closes at the end of the
        // block.
        QSqlQuery pid(store->Database());
        // The first job's program has gone; the second's still runs (it is this one).
        ASSERT_TRUE(pid.exec(QStringLiteral("UPDATE jobs SET pid = 999999999 WHERE uuid = '%1'").arg(gone)));
    }
    // Takes the place of ProcessRuns: every pid except the planted one counts as running, so only
    // the gone job may change.
    auto store = Open(Path(), [](qint64 pid) { return pid != 999999999; });
    Job job;
    ASSERT_EQ(store->Load(gone, job), std::nullopt);
    // The gone job must now be Interrupted and have an end time. The other must still be Started
    // with no end time.
    EXPECT_EQ(job.outcome, JobOutcome::Interrupted);
    EXPECT_TRUE(job.ended.isValid());
    ASSERT_EQ(store->Load(running, job), std::nullopt);
    EXPECT_EQ(job.outcome, JobOutcome::Started);
    EXPECT_FALSE(job.ended.isValid());
}

// What the opening asks of the system about a job's program.
TEST(ProcessRuns, TellsARunningProgramFromOneThatEnded)
{
    // The test's own process must count as running.
    EXPECT_TRUE(ProcessRuns(OwnProcessId()));
    QProcess ended;
    ended.start(QStringLiteral(HISTORY_WRITER), {}); // without arguments it stops at once
    ASSERT_TRUE(ended.waitForStarted(10000)) << ended.errorString().toStdString();
    const qint64 pid = ended.processId();
    ASSERT_TRUE(ended.waitForFinished(30000));
    // Exit code 2 is what history_writer.cpp returns when its argument count is wrong.
    EXPECT_EQ(ended.exitCode(), 2);
    // A child that has finished must no longer count as running.
    EXPECT_FALSE(ProcessRuns(pid));
    // Zero, -1 and 2^40, which lies far above any pid Linux hands out, must all report not
    // running.
    for (const qint64 none : {qint64(0), qint64(-1), qint64(1) << 40})
        EXPECT_FALSE(ProcessRuns(none)) << none;
}

// Other programs writing into the same history while this one does: nobody fails on the lock and
// every job keeps its own rows.
TEST_F(HistoryTest, OtherProgramsWritingAtOnceLoseNothing)
{
    // Two child writers and this process each record this many jobs at the same time.
    constexpr int kEach = 40;
    auto store = Open();
    std::vector<std::unique_ptr<QProcess>> writers;
    for (const char* name : {"alpha", "beta"}) {
        writers.push_back(std::make_unique<QProcess>());
        // The arguments are PATH, COUNT and NAME, as in history_writer.cpp. Each child names user
        // 1 NAME followed by the job's index, and stores NAME as the message.
        writers.back()->start(QStringLiteral(HISTORY_WRITER), {Path(), QString::number(kEach), QString::fromLatin1(name)});
    }
    // This process writes its share while the children run, so all three compete for the database
    // lock.
    for (int i = 0; i < kEach; ++i)
        Record(*store, ProgramStart(CustomerSettings("Gamma")), {JobOutcome::Succeeded, {}, CustomerSettings("Gamma"), {}});
    for (auto& writer : writers) {
        ASSERT_TRUE(writer->waitForFinished(120000));
        EXPECT_EQ(writer->exitStatus(), QProcess::NormalExit);
        // Exit code 0 means every Begin and End in that child succeeded. Its stderr is printed if
        // it did not.
        EXPECT_EQ(writer->exitCode(), 0) << writer->readAllStandardError().toStdString();
    }
    // A default query must list all 120 jobs, so it applies no limit below that.
    EXPECT_EQ(Find(*store, {}).size(), 3u * kEach);
    for (const char* name : {"alpha", "beta", "gamma"}) {
        // Searching a writer's name must find exactly its own 40 jobs. This relies on prefix
        // matching, because the stored names are NAME followed by a number.
        const auto own = Find(*store, {QString::fromLatin1(name), {}, {}, {}, 0, false});
        ASSERT_EQ(own.size(), std::size_t(kEach)) << name;
        Job job;
        ASSERT_EQ(store->Load(own[kEach / 2].id, job), std::nullopt);
        ASSERT_TRUE(job.sent);
        // Each writer ends a job with the same settings it began with, so a middle job's read-back
        // must equal what it sent.
        EXPECT_EQ(job.sent, job.readBack);
        // Compared without case, because this process wrote "Gamma" but searches for "gamma".
        EXPECT_TRUE(job.firstName.startsWith(QString::fromLatin1(name), Qt::CaseInsensitive)) << job.firstName.toStdString();
    }
    QStringList problems;
    // After the concurrent writes, the integrity check must succeed and list no problems.
    ASSERT_EQ(store->Check(problems), std::nullopt);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

// Files that are not a history of ours, or are damaged or newer, are reported and left as they are.
struct UntouchedCase {
    // Used as the test name.
    const char* name;
    QByteArray content;
    Kind kind;
};

class UntouchedFile : public HistoryTest, public ::testing::WithParamInterface<UntouchedCase> {};

// Writes the given bytes where a history would be, then asks Open to create one if missing. Open
// must refuse with the expected kind and name the path. The bytes must be unchanged, and the file
// must be alone in the folder, with no WAL or journal file left beside it.
TEST_P(UntouchedFile, IsReportedWithItsPathAndLeftAsItIs)
{
    const QString path = Path("history.sqlite");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(GetParam().content);
    }
    HistoryError error;
    EXPECT_FALSE(HistoryStore::Open(path, HistoryStore::Opening::CreateIfMissing, error));
    EXPECT_EQ(error.kind, GetParam().kind) << error.message.toStdString();
    EXPECT_TRUE(error.message.contains(QDir::toNativeSeparators(path))) << error.message.toStdString();
    EXPECT_EQ(FileBytes(path), GetParam().content);
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files), QStringList{QStringLiteral("history.sqlite")});
}

// Passing the length 16 keeps the string's terminating NUL. This gives the 16-byte SQLite magic
// header, followed by 4080 filler bytes, for a 4096-byte file that starts like SQLite but holds no
// valid database.
QByteArray DamagedDatabase()
{
    QByteArray bytes("SQLite format 3", 16);
    bytes += QByteArray(4080, '\x5A');
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(Files, UntouchedFile,
                         ::testing::Values(UntouchedCase{"text", QByteArray("customer list\nJan;+48600111222\n"), Kind::Foreign},
                                           UntouchedCase{"damaged", DamagedDatabase(), Kind::Damaged}),
                         [](const auto& info) { return std::string(info.param.name); });

// Another program's SQLite database, and a history from a newer version.
TEST_F(HistoryTest, OtherDatabasesAndNewerHistoriesAreLeftAlone)
{
    // Builds a SQLite file on its own named connection and runs the statements in it. The inner
    // block destroys the QSqlDatabase handle before removeDatabase is called, which Qt needs so
    // the connection is no longer in use when it is removed.
    const auto make = [this](const char* name, const QStringList& statements) {
        const QString connection = QString::fromUtf8(name);
        {
            QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            database.setDatabaseName(Path(name));
            EXPECT_TRUE(database.open());
            QSqlQuery query(database);
            for (const QString& statement : statements)
                EXPECT_TRUE(query.exec(statement)) << statement.toStdString();
        }
        QSqlDatabase::removeDatabase(connection);
        return Path(name);
    };
    const QString foreign = make("contacts.sqlite", {QStringLiteral("CREATE TABLE contacts (name TEXT)")});
    // This file carries the store's application id but a user_version one above the current
    // schema. It is therefore recognised as a history and refused as Newer rather than Foreign.
    const QString newer = make("newer.sqlite", {QStringLiteral("PRAGMA application_id = %1").arg(schema::kApplicationId),
                                                QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion + 1),
                                                QStringLiteral("CREATE TABLE jobs (id INTEGER PRIMARY KEY)")});
    // Each file must be refused with its own kind and the path named, and its bytes must not
    // change.
    for (const auto& [path, kind] : {std::pair{foreign, Kind::Foreign}, std::pair{newer, Kind::Newer}}) {
        const QByteArray before = FileBytes(path);
        HistoryError error;
        EXPECT_FALSE(HistoryStore::Open(path, HistoryStore::Opening::CreateIfMissing, error));
        EXPECT_EQ(error.kind, kind) << error.message.toStdString();
        EXPECT_TRUE(error.message.contains(QDir::toNativeSeparators(path)));
        EXPECT_EQ(FileBytes(path), before);
    }
}

// Four jobs. One is old: ended, with its start moved back to 2020. One is marked deleted. One is
// kept. One is running: begun, never ended, and also moved back to 2020. A purge with a 2024
// cutoff must remove only the old job and the marked one.
TEST_F(HistoryTest, PurgeRemovesMarkedAndOlderJobsOnly)
{
    auto store = Open();
    const QString old = Record(*store, ProgramStart(CustomerSettings()), {});
    const QString marked = Record(*store, ProgramStart(CustomerSettings("Ewa Nowak")), {});
    const QString kept = Record(*store, ProgramStart(CustomerSettings("Adam Mazur")), {});
    HistoryError error;
    const QString running = store->Begin(ProgramStart(CustomerSettings("Olga Lis")), error).value_or(QString());
    ASSERT_EQ(store->MarkDeleted(marked), std::nullopt);
    {
        QSqlQuery age(store->Database());
        // Start times are stored as ISO-8601 UTC text with milliseconds, so the older date is
        // written directly in that form.
        ASSERT_TRUE(age.exec(QStringLiteral("UPDATE jobs SET started_at = '2020-01-01T00:00:00.000Z' WHERE uuid IN ('%1', '%2')")
                                 .arg(old, running)));
    }

    HistoryStore::Purged purged;
    ASSERT_EQ(store->Purge(QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC), purged), std::nullopt);
    // Purged counts removed jobs by reason: one for being marked, one for being older than the
    // cutoff.
    EXPECT_EQ(purged.marked, 1);
    EXPECT_EQ(purged.older, 1);
    Job job;
    EXPECT_EQ(store->Load(old, job).value_or(HistoryError{}).kind, Kind::NotFound);
    EXPECT_EQ(store->Load(marked, job).value_or(HistoryError{}).kind, Kind::NotFound);
    EXPECT_EQ(store->Load(kept, job), std::nullopt);
    // The fixture's Open is trusted here to treat the running job's program as alive.
    EXPECT_EQ(store->Load(running, job), std::nullopt); // its program still runs
    // The marked job is gone even from a search that includes deleted jobs.
    EXPECT_EQ(Find(*store, {QStringLiteral("nowak"), {}, {}, {}, 0, true}).size(), 0u);
    QSqlQuery rows(store->Database());
    // Both dependent tables keep two rows, for the kept and the running job, so a purge must also
    // remove rows outside jobs.
    ASSERT_TRUE(rows.exec(QStringLiteral("SELECT (SELECT count(*) FROM job_settings), (SELECT count(*) FROM job_search)")) && rows.next());
    EXPECT_EQ(rows.value(0).toInt(), 2);
    EXPECT_EQ(rows.value(1).toInt(), 2);
}

// The backup must be readable by its owner only, open as a history, and hold the recorded job with
// its sent settings.
TEST_F(HistoryTest, BackupIsAConsistentPrivateCopy)
{
    auto store = Open();
    const QString id = Record(*store, ProgramStart(CustomerSettings()), {});
    const QString copy = Path("copy.sqlite");
    ASSERT_EQ(store->Backup(copy), std::nullopt);
    EXPECT_TRUE(OnlyOwnerMayOpen(copy));
    auto copied = Open(copy);
    Job job;
    ASSERT_EQ(copied->Load(id, job), std::nullopt);
    EXPECT_EQ(job.sent, CustomerSettings());
    // A second copy over the first is refused, and the first stays.
    const QByteArray first = FileBytes(copy);
    // The copy is closed first, so the second Backup meets a file that nobody has open.
    copied.reset();
    // If Backup succeeded, value_or yields a default HistoryError, and its kind is what gets
    // compared instead.
    EXPECT_EQ(store->Backup(copy).value_or(HistoryError{}).kind, Kind::CannotWrite);
    EXPECT_EQ(FileBytes(copy), first);
}

// Check must succeed with no problems on a fresh store. The test then rewrites the stored SQL of
// index jobs_by_start to name the kind column instead of started_at, so the index's stored entries
// no longer match its definition. Check must still return no error, but must now list problems.
TEST_F(HistoryTest, CheckListsTheProblemsOfADamagedIndex)
{
    auto store = Open();
    Record(*store, ProgramStart(CustomerSettings()), {});
    QStringList problems;
    ASSERT_EQ(store->Check(problems), std::nullopt);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    // An index that no longer matches its table.
    QSqlQuery damage(store->Database());
    ASSERT_TRUE(damage.exec(QStringLiteral("PRAGMA writable_schema = ON")));
    ASSERT_TRUE(damage.exec(QStringLiteral("UPDATE sqlite_master SET sql = replace(sql, 'started_at', 'kind')"
                                           " WHERE name = 'jobs_by_start'")));
    // A fresh connection parses the edited schema. The old connection would keep the schema it had
    // already loaded.
    store.reset();
    store = Open();
    ASSERT_TRUE(store);
    ASSERT_EQ(store->Check(problems), std::nullopt);
    EXPECT_FALSE(problems.isEmpty());
}

// A history of the first schema becomes a history of the current one with nothing lost.
TEST_F(HistoryTest, MigratesAVersion1History)
{
    QFile fixture(QStringLiteral(HISTORY_FIXTURES "/history-v1.sql"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    // Statements are split at a semicolon followed by a newline, so the fixture must end each
    // statement at a line's end.
    const QStringList statements = QString::fromUtf8(fixture.readAll()).split(QStringLiteral(";\n"), Qt::SkipEmptyParts);
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
        database.setDatabaseName(Path());
        ASSERT_TRUE(database.open());
        QSqlQuery query(database);
        for (QString statement : statements) {
            // Keeps only lines that do not start with "--", dropping SQL line comments. A piece
            // that held only comments becomes empty and is skipped.
            statement = statement.split(u'\n').filter(QRegularExpression(QStringLiteral("^(?!--)"))).join(u'\n').trimmed();
            if (statement.isEmpty())
                continue;
            ASSERT_TRUE(query.exec(statement)) << statement.toStdString() << ": " << query.lastError().text().toStdString();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fixture"));

    auto store = Open();
    ASSERT_TRUE(store);
    // Rebuilds by hand the settings the fixture's verify job is expected to hold: defaults, plus
    // user 1's number, name and notes, and the SIM PIN.
    Settings settings;
    ApplyDefaults(settings.record);
    UserNumber(settings.record, 1).assign("+48600111222");
    UserName(settings.notes, 1).assign("Jan Kowalski");
    UserNotesText(settings.notes, 1).assign("Garage under the block, blue Skoda");
    SimPin(settings.record).assign("7395");
    Settings inModule = settings;
    UserNumber(inModule.record, 1).assign("+48600111223");

    Job verify;
    // Loaded by id prefix, as with the first test's job.
    ASSERT_EQ(store->Load(QStringLiteral("0b7d2c1e"), verify), std::nullopt);
    EXPECT_EQ(verify.kind, JobKind::Verify);
    EXPECT_EQ(verify.outcome, JobOutcome::Differs);
    EXPECT_EQ(verify.started, QDateTime(QDate(2025, 3, 1), QTime(9, 15), Qt::UTC));
    EXPECT_EQ(verify.sent, settings);
    EXPECT_EQ(verify.readBack, inModule);
    ASSERT_EQ(verify.differences.size(), 1u);
    EXPECT_EQ(verify.differences[0].name, "UserNumber[1]");
    EXPECT_EQ(verify.differences[0].second, "\"+48600111223\"");
    Job deleted;
    ASSERT_EQ(store->Load(QStringLiteral("c3d4e5f6"), deleted), std::nullopt);
    EXPECT_TRUE(deleted.deleted);

    // The index was rebuilt with prefixes and diacritics folded, and new jobs go in beside the old.
    EXPECT_EQ(Find(*store, {QStringLiteral("kowal"), {}, {}, {}, 0, false}).size(), 2u);
    Record(*store, ProgramStart(CustomerSettings()), {});
    EXPECT_EQ(Find(*store, {QStringLiteral("kowal"), {}, {}, {}, 0, false}).size(), 3u);
    QSqlQuery version(store->Database());
    ASSERT_TRUE(version.exec(QStringLiteral("PRAGMA user_version")) && version.next());
    EXPECT_EQ(version.value(0).toInt(), kSchemaVersion);
    QStringList problems;
    ASSERT_EQ(store->Check(problems), std::nullopt);
    EXPECT_TRUE(problems.isEmpty());
}

// SettingsLines renders settings as "Name = value" lines, with each code shown as **** unless
// Codes::Shown is asked for. Neither code, the SIM PIN 7395 or the SMS access code 8461, may
// appear anywhere in the masked lines.
TEST(HistoryContent, CodesAreMaskedUnlessShown)
{
    const Settings settings = CustomerSettings();
    const auto lines = SettingsLines(settings, Codes::Masked);
    const auto shown = SettingsLines(settings, Codes::Shown);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "SimPin = ****"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "SmsAccessCode = ****"), lines.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "SimPin = \"7395\""), shown.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "UserNote[1].Name = \"Jan Kowalski\""), lines.end());
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("7395"), std::string::npos) << line;
        EXPECT_EQ(line.find("8461"), std::string::npos) << line;
    }
    // A difference in a code, by field or by one of its bytes, is masked too.
    const StoredDifference pin{"SimPin", "Basic / SIM PIN Code", "\"7395\"", "\"7396\"", "record", 101};
    // A difference is also masked when it names a single byte inside a code by its offset, not
    // only when it names the code's field.
    const StoredDifference tail{"record byte 106 (tail of SimPin)", "", "0x37", "0x00", "record", 106};
    const StoredDifference number{"UserNumber[1]", "", "\"+48600111222\"", "\"+48600111223\"", "record", 125};
    EXPECT_EQ(Masked(pin, Codes::Masked).first, "****");
    EXPECT_EQ(Masked(tail, Codes::Masked).second, "****");
    // A difference in an ordinary field passes through unchanged, and with Codes::Shown a code's
    // difference does too.
    EXPECT_EQ(Masked(number, Codes::Masked), number);
    EXPECT_EQ(Masked(pin, Codes::Shown), pin);
}

} // namespace
} // namespace morvel::history
