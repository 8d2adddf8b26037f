/*
 * Exercises SyncWithShop against a real PostgreSQL database made for each test, with each
 * workstation a SQLite history of its own. A test records jobs on one or more workstations, syncs
 * them through the shared server and checks every side: the SyncResult counts, what Find and Load
 * return locally, and the server's rows read as superuser. The server's layout is created only by
 * a sync with setUp set, so most tests begin with one such sync. The cases cover repeated uploads,
 * batches cut off by a server stop or by the stop flag, offline recording, deletion marks, refused
 * logins, layout versions, a new server and TLS.
 */
#include "shop_fixture.h"

#include "history/job_content.h"
#include "history/shop_schema.h"

#include <QFile>
#include <QSqlQuery>
#include <QThread>

#include <thread>

namespace morvel::history {
namespace {

// Sorted so that comparing against an expected list ignores the order Find returns jobs in.
std::vector<QString> Ids(const std::vector<Job>& jobs)
{
    std::vector<QString> ids;
    for (const Job& job : jobs)
        ids.push_back(job.id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The same sorting for a list built by hand, so it compares equal to Ids' output.
std::vector<QString> Sorted(std::vector<QString> ids)
{
    std::sort(ids.begin(), ids.end());
    return ids;
}

// A connection string to a server that is not there: a socket folder without a server.
QString Nowhere(const QString& folder)
{
    return QStringLiteral("host=%1 dbname=morvel user=morvel connect_timeout=2").arg(folder);
}

// Traced: the first workstation sets up (setUpFrom 0, an empty database) and uploads 2; the second
// uploads 1; the third uploads nothing and downloads all 3; the first then downloads only the
// second's one job, its own two not coming back.
TEST_F(ShopTest, TwoWorkstationsSyncAndAThirdSeesEveryJobWithItsWorkstation)
{
    auto first = Workstation("first");
    auto second = Workstation("second");
    auto third = Workstation("third");
    const QString kowalski = RecordJob(*first, "Jan Kowalski", "workshop-1");
    const QString nowak = RecordJob(*first, "Ewa Nowak", "workshop-1");
    const QString zielinski = RecordJob(*second, "Piotr Zielinski", "van-2");

    SyncOptions setUp;
    setUp.setUp = true;
    const SyncResult created = Sync(*first, setUp);
    EXPECT_EQ(created.setUpFrom, 0);
    EXPECT_EQ(created.uploaded, 2);
    EXPECT_EQ(created.downloaded, 0);
    // This sync also takes the first workstation's two jobs, which is why the next one downloads
    // nothing.
    EXPECT_EQ(Sync(*second).uploaded, 1);
    EXPECT_EQ(Sync(*second).downloaded, 0); // nothing new the second time
    const SyncResult seen = Sync(*third);
    EXPECT_EQ(seen.uploaded, 0);
    EXPECT_EQ(seen.downloaded, 3);
    // Only the second workstation's job is new to the first.
    EXPECT_EQ(Sync(*first).downloaded, 1);

    const std::vector<QString> all = Sorted({kowalski, nowak, zielinski});
    EXPECT_EQ(Ids(Find(*first, {})), all);
    EXPECT_EQ(Ids(Find(*third, {})), all);
    EXPECT_EQ(Ids(Find(*second, {})), all);
    EXPECT_EQ(ServerValue(QStringLiteral("SELECT count(*) FROM morvel.jobs")), QStringLiteral("3"));

    // Found by the customer's name and number, each with its workstation and its settings whole.
    JobQuery byName;
    byName.text = QStringLiteral("zielinski");
    const std::vector<Job> found = Find(*third, byName);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].id, zielinski);
    EXPECT_EQ(found[0].host, QStringLiteral("van-2"));
    JobQuery byNumber;
    byNumber.text = QStringLiteral("600111222");
    // Three matches show that downloaded jobs are found by number as well as by name.
    EXPECT_EQ(Find(*third, byNumber).size(), 3u);
    // The uploaded original and its downloaded copy are compared field by field, so the round trip
    // must keep the timestamps, the outcome, the tool and the sent settings.
    Job original, copy;
    ASSERT_EQ(first->Load(kowalski, original), std::nullopt);
    ASSERT_EQ(third->Load(kowalski, copy), std::nullopt);
    EXPECT_EQ(copy.host, QStringLiteral("workshop-1"));
    EXPECT_EQ(copy.sent, original.sent);
    EXPECT_EQ(copy.started, original.started);
    EXPECT_EQ(copy.ended, original.ended);
    EXPECT_EQ(copy.outcome, original.outcome);
    EXPECT_EQ(copy.tool, original.tool);
    EXPECT_EQ(copy.firstName, QStringLiteral("Jan Kowalski"));
    // The codes are never searchable, there or here.
    JobQuery pin;
    pin.text = QStringLiteral("7395");
    EXPECT_TRUE(Find(*third, pin).empty());

    // A downloaded job is not sent back.
    EXPECT_EQ(Waiting(*third), 0);
    // The job arrived by download and is not waiting, so nothing goes up.
    EXPECT_EQ(Sync(*third).uploaded, 0);
}

// An upload is keyed by the job's id: a resend, from the same history or from a copy of it, leaves
// one row with its first change value, and a third workstation downloads exactly one job.
TEST_F(ShopTest, AJobSyncedTwiceIsOneRow)
{
    auto first = Workstation("first");
    auto other = Workstation("other");
    SyncOptions setUp;
    setUp.setUp = true;
    Sync(*first, setUp);
    const QString job = RecordJob(*first, "Jan Kowalski", "workshop-1");
    EXPECT_EQ(Sync(*first).uploaded, 1);
    // The change column read now is compared after the resend to show the row was not replaced.
    const QString change = ServerValue(QStringLiteral("SELECT change FROM morvel.jobs"));

    // As if the history had not noted the upload (the program ended between the server's commit
    // and its own): the job goes again, and stays one row with its first number.
    QSqlQuery again(first->Database());
    // Setting to_upload on every row puts the jobs back in the waiting queue.
    ASSERT_TRUE(again.exec(QStringLiteral("UPDATE jobs SET to_upload = 1")));
    EXPECT_EQ(Waiting(*first), 1);
    EXPECT_EQ(Sync(*first).uploaded, 1);
    EXPECT_EQ(Waiting(*first), 0);
    EXPECT_EQ(ServerValue(QStringLiteral("SELECT count(*) FROM morvel.jobs")), QStringLiteral("1"));
    EXPECT_EQ(ServerValue(QStringLiteral("SELECT change FROM morvel.jobs")), change);

    // Another workstation that has the job already (a copy of the history) sends it and takes it
    // without a second one on either side.
    ASSERT_EQ(first->Backup(Path("copy.sqlite")), std::nullopt);
    // The copy holds the job and the first workstation's shop state; clearing that state below
    // makes it sync as a workstation that has never synced.
    auto copy = Open(Path("copy.sqlite"));
    QSqlQuery fresh(copy->Database());
    ASSERT_TRUE(fresh.exec(QStringLiteral("DELETE FROM shop"))); // a workstation of its own
    ASSERT_TRUE(fresh.exec(QStringLiteral("UPDATE jobs SET to_upload = 1")));
    const SyncResult result = Sync(*copy);
    EXPECT_EQ(result.uploaded, 1);
    EXPECT_EQ(result.downloaded, 0);
    EXPECT_EQ(Find(*copy, {}).size(), 1u);
    // This workstation has never synced, so it takes the single row.
    EXPECT_EQ(Sync(*other).downloaded, 1);
    EXPECT_EQ(Ids(Find(*other, {})), std::vector<QString>{job});
    EXPECT_EQ(ServerValue(QStringLiteral("SELECT count(*) FROM morvel.jobs")), QStringLiteral("1"));
}

// Traced: 250 jobs at batchSize 100 go up in batches of 100, 100 and 50; index 230 falls in the
// third batch (indices 200 to 249), so its trigger stalls after two batches are committed. A
// second thread stops the server during the stall; the sync reports Lost with 200 uploaded and 50
// waiting, and after a restart one more sync sends the other 50.
TEST_F(ShopTest, ASyncCutOffByTheServerStoppingMidBatchLosesNothingAndCompletesAfterARestart)
{
    auto first = Workstation("first");
    auto other = Workstation("other");
    SyncOptions setUp;
    setUp.setUp = true;
    Sync(*first, setUp);
    constexpr int kJobs = 250;
    std::vector<QString> recorded;
    // Only index 230 carries the name the trigger waits for.
    for (int i = 0; i < kJobs; ++i)
        recorded.push_back(RecordJob(*first, i == 230 ? "Stop Here" : "Jan Kowalski", "workshop-1"));
    // The server stalls on the third batch's job until it is stopped.
    ServerExecute(QStringLiteral(
        "CREATE FUNCTION stall() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN PERFORM pg_sleep(60); RETURN NEW; END $$;"
        "CREATE TRIGGER stall BEFORE INSERT ON morvel.jobs FOR EACH ROW WHEN (NEW.first_name = 'Stop Here')"
        " EXECUTE FUNCTION stall()"));

    std::atomic<bool> stopped{false};
    QString stopProblem;
    // The stopper runs beside the main thread, which sits blocked inside SyncWithShop. It polls
    // pg_stat_activity every 50 ms for the one backend sleeping in the trigger, giving up after
    // 600 tries and stopping the server anyway.
    std::thread stopper([&] {
        // Once the batch waits in the trigger, the server goes as in a power cut.
        for (int i = 0; i < 600; ++i) {
            QString problem;
            const QString waiting = Cluster().Value(
                QStringLiteral("postgres"),
                QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE wait_event = 'PgSleep'"), problem);
            if (waiting == QStringLiteral("1"))
                break;
            QThread::msleep(50);
        }
        // stopped records whether StopNow succeeded; it is atomic because the main thread reads
        // it.
        stopped = Cluster().StopNow(stopProblem);
    });
    SyncOptions batches;
    batches.batchSize = 100;
    SyncResult result;
    const std::optional<ShopError> failure = SyncWithShop(*first, Server(), batches, result);
    // Joined before any assertion, so stopped and stopProblem are final when read.
    stopper.join();
    ASSERT_TRUE(stopped) << stopProblem.toStdString();
    ASSERT_NE(failure, std::nullopt);
    EXPECT_EQ(failure->kind, ShopError::Kind::Lost) << failure->message.toStdString();
    EXPECT_EQ(result.uploaded, 200);
    EXPECT_EQ(Waiting(*first), kJobs - 200);
    SyncStatus status;
    ASSERT_EQ(StatusOfSync(*first, status), std::nullopt);
    // The status keeps the failure message of the last attempt and counts the 50 still waiting.
    EXPECT_EQ(status.failure, failure->message);
    EXPECT_EQ(status.waiting, kJobs - 200);

    QString problem;
    // After the restart only the two committed batches are on the server; the stalled batch's
    // inserts are gone.
    ASSERT_TRUE(Cluster().Restart(problem)) << problem.toStdString();
    EXPECT_EQ(ServerValue(QStringLiteral("SELECT count(*) FROM morvel.jobs")), QStringLiteral("200"));
    // The trigger is dropped so the resumed sync does not stall again.
    ServerExecute(QStringLiteral("DROP TRIGGER stall ON morvel.jobs"));
    EXPECT_EQ(Sync(*first, batches).uploaded, kJobs - 200);
    EXPECT_EQ(Waiting(*first), 0);
    ASSERT_EQ(StatusOfSync(*first, status), std::nullopt);
    EXPECT_TRUE(status.failure.isEmpty());
    EXPECT_TRUE(status.syncedAt.isValid());
    EXPECT_EQ(ServerValue(QStringLiteral("SELECT count(*) FROM morvel.jobs")), QString::number(kJobs));
    // A new workstation downloads all 250 in batches of 100.
    EXPECT_EQ(Sync(*other, batches).downloaded, kJobs);
    EXPECT_EQ(Ids(Find(*other, {})), Sorted(recorded));
}

// Traced: 120 jobs at batchSize 50. The progress callback counts reports in the Downloading phase
// and raises the stop flag on the second, so the sync ends as Stopped with two batches, 100 jobs,
// stored locally; the next sync fetches the remaining 20.
TEST_F(ShopTest, ADownloadCutOffResumesWhereItStopped)
{
    auto first = Workstation("first");
    auto other = Workstation("other");
    SyncOptions setUp;
    setUp.setUp = true;
    Sync(*first, setUp);
    for (int i = 0; i < 120; ++i)
        RecordJob(*first, "Jan Kowalski", "workshop-1");
    // The first workstation uploads all 120 with default options before the cut-off download
    // starts.
    Sync(*first);

    // Stopped after the second batch has been taken on both sides.
    std::atomic<bool> stop{false};
    SyncOptions batches;
    batches.batchSize = 50;
    SyncResult cut;
    int seen = 0;
    // The last two arguments are a progress callback and a pointer to the flag the sync checks for
    // stopping.
    const auto failure = SyncWithShop(*other, Server(), batches, cut, [&](const SyncProgress& progress) {
        if (progress.phase == SyncProgress::Phase::Downloading && ++seen == 2)
            stop = true;
    }, &stop);
    ASSERT_NE(failure, std::nullopt);
    EXPECT_EQ(failure->kind, ShopError::Kind::Stopped);
    EXPECT_EQ(cut.downloaded, 100);
    EXPECT_EQ(Find(*other, {}).size(), 100u);
    EXPECT_EQ(Sync(*other, batches).downloaded, 20);
    EXPECT_EQ(Find(*other, {}).size(), 120u);
}

// Recording goes on while the server cannot be reached: the failure lands in the status with
// attemptedAt set and syncedAt not, and both jobs wait. A job begun but not ended is held back
// until End, then uploaded on the next sync, and the office finally downloads all three.
TEST_F(ShopTest, OfflineRecordingGoesOnAndIsUploadedLater)
{
    auto laptop = Workstation("laptop");
    auto office = Workstation("office");
    SyncOptions setUp;
    setUp.setUp = true;
    Sync(*office, setUp);

    const QString before = RecordJob(*laptop, "Jan Kowalski", "laptop");
    SyncResult result;
    // Empty options; the message names the connecting user before the host.
    const auto away = SyncWithShop(*laptop, Nowhere(Path("no-server")), {}, result);
    ASSERT_NE(away, std::nullopt);
    EXPECT_EQ(away->kind, ShopError::Kind::Unreachable);
    EXPECT_TRUE(away->message.startsWith(QStringLiteral("cannot reach the shop server morvel@"))) << away->message.toStdString();
    const QString after = RecordJob(*laptop, "Ewa Nowak", "laptop");
    SyncStatus status;
    ASSERT_EQ(StatusOfSync(*laptop, status), std::nullopt);
    EXPECT_FALSE(status.syncedAt.isValid());
    EXPECT_TRUE(status.attemptedAt.isValid());
    EXPECT_EQ(status.failure, away->message);
    EXPECT_EQ(status.waiting, 2);
    EXPECT_EQ(Find(*laptop, {}).size(), 2u);

    // A job still running is not sent until it has ended.
    HistoryError error;
    // Begin returns the new job's id, or nothing with error filled.
    const std::optional<QString> running = laptop->Begin(ProgramStart(CustomerSettings("Adam Wiśniewski")), error);
    ASSERT_TRUE(running);
    EXPECT_EQ(Sync(*laptop).uploaded, 2);
    ASSERT_EQ(StatusOfSync(*laptop, status), std::nullopt);
    EXPECT_TRUE(status.syncedAt.isValid());
    EXPECT_TRUE(status.failure.isEmpty());
    EXPECT_EQ(status.waiting, 0);
    ASSERT_EQ(laptop->End(*running, {JobOutcome::Succeeded, {}, std::nullopt, {}}), std::nullopt);
    EXPECT_EQ(Waiting(*laptop), 1);
    EXPECT_EQ(Sync(*laptop).uploaded, 1);
    // The office synced only for setup, before anything was recorded, so it has no jobs yet.
    EXPECT_EQ(Ids(Find(*office, {})), std::vector<QString>{});
    EXPECT_EQ(Sync(*office).downloaded, 3);
    EXPECT_EQ(Ids(Find(*office, {})), Sorted({before, after, *running}));
}

// A mark made before the first upload reaches the server with the job; a mark made on a
// downloading workstation is uploaded and reaches the first workstation as a mark, not as a
// download, and a workstation new to the server gets the mark with the job.
TEST_F(ShopTest, ADeletedMarkTravels)
{
    auto first = Workstation("first");
    auto second = Workstation("second");
    SyncOptions setUp;
    setUp.setUp = true;
    Sync(*first, setUp);
    const QString kept = RecordJob(*first, "Jan Kowalski", "workshop-1");
    const QString dropped = RecordJob(*first, "Ewa Nowak", "workshop-1");
    // Marked before it was ever sent: it arrives marked.
    const QString never = RecordJob(*first, "Omyłka", "workshop-1");
    ASSERT_EQ(first->MarkDeleted(never), std::nullopt);
    Sync(*first);
    // The three downloads include the marked job, which Find below hides.
    EXPECT_EQ(Sync(*second).downloaded, 3);
    EXPECT_EQ(Ids(Find(*second, {})), Sorted({kept, dropped}));

    // Marked on the workstation that downloaded it: the server and the first one take the mark.
    ASSERT_EQ(second->MarkDeleted(dropped), std::nullopt);
    EXPECT_EQ(Waiting(*second), 1);
    EXPECT_EQ(Sync(*second).uploaded, 1);
    // Two marked rows: the one marked before sending and the one marked on the second workstation.
    EXPECT_EQ(ServerValue(QStringLiteral("SELECT count(*) FROM morvel.jobs WHERE deleted_at IS NOT NULL")),
              QStringLiteral("2"));
    const SyncResult taken = Sync(*first);
    // marks counts marks taken from the server for jobs already held, so downloaded stays 0.
    EXPECT_EQ(taken.marks, 1);
    EXPECT_EQ(taken.downloaded, 0);
    EXPECT_EQ(Ids(Find(*first, {})), std::vector<QString>{kept});
    JobQuery all;
    all.withDeleted = true;
    // withDeleted brings back the two marked jobs that Find hides by default.
    EXPECT_EQ(Find(*first, all).size(), 3u);
    // The first one does not send the mark back, and a newcomer gets it with the job.
    EXPECT_EQ(Waiting(*first), 0);
    auto third = Workstation("third");
    Sync(*third);
    EXPECT_EQ(Ids(Find(*third, {})), std::vector<QString>{kept});
}

// Each case writes the password file afresh (empty where it has none), names it in PGPASSFILE for
// this call only and checks the failure's kind and wording; no message may echo the wrong
// password. A user the server does not know gets the same LoginRefused as a wrong password.
TEST_F(ShopTest, ALoginTheServerRefusesIsSaidPlainly)
{
    ServerExecute(QStringLiteral("CREATE ROLE locked LOGIN PASSWORD 'right-one'; GRANT ALL ON DATABASE \"%1\" TO locked")
                      .arg(Database()));
    auto store = Workstation("laptop");
    const QString passwords = Path("pgpass");
    // A connection for the role with no password in it, so any password must come from the string
    // or the file.
    const QString locked = Cluster().Connection(Database(), QStringLiteral("locked"));
    struct Case {
        const char* what;
        QString connection;
        QByteArray passwordFile; // ~/.pgpass's content
        ShopError::Kind kind;
        const char* says;
    };
    const Case cases[] = {
        {"wrong password", locked + QStringLiteral(" password=wrong-one"), {}, ShopError::Kind::LoginRefused,
         "refused the login"},
        {"wrong password in .pgpass", locked, "*:*:*:locked:wrong-one\n", ShopError::Kind::LoginRefused,
         "refused the login"},
        {"no password anywhere", locked, {}, ShopError::Kind::NoPassword, "asks for a password, and none was found"},
        {"no such user", Cluster().Connection(Database(), QStringLiteral("stranger")), {},
         ShopError::Kind::LoginRefused, "refused the login"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile file(passwords);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.passwordFile);
        file.close();
        // Owner-only permissions, since libpq ignores a password file that others may read.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        qputenv("PGPASSFILE", QFile::encodeName(passwords));
        SyncResult result;
        const auto failure = SyncWithShop(*store, c.connection, {}, result);
        // Cleared after the call so later cases and tests do not inherit the file.
        qunsetenv("PGPASSFILE");
        ASSERT_NE(failure, std::nullopt);
        EXPECT_EQ(failure->kind, c.kind) << failure->message.toStdString();
        EXPECT_TRUE(failure->message.contains(QString::fromUtf8(c.says))) << failure->message.toStdString();
        EXPECT_FALSE(failure->message.contains(QStringLiteral("wrong-one"))) << failure->message.toStdString();
    }
    // The right password from ~/.pgpass logs in (and finds the database not set up).
    QFile file(passwords);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("*:*:*:locked:right-one\n");
    file.close();
    qputenv("PGPASSFILE", QFile::encodeName(passwords));
    SyncResult result;
    const auto failure = SyncWithShop(*store, locked, {}, result);
    qunsetenv("PGPASSFILE");
    ASSERT_NE(failure, std::nullopt);
    // Logged in, the sync moves on and stops at the database having no layout.
    EXPECT_EQ(failure->kind, ShopError::Kind::NotSetUp) << failure->message.toStdString();
    EXPECT_TRUE(failure->message.contains(QStringLiteral("morvel history sync --init")));
}

// An empty database gives NotSetUp unless setUp is set. Layout 1 loaded from shop-v1.sql gives
// Older, naming --init; a sync with setUp migrates it (setUpFrom 1), uploads the one local job and
// downloads the fixture's two. A second setUp reports kVersion, already current, and a version
// above kVersion gives Newer even with setUp, leaving the rows alone.
TEST_F(ShopTest, TheServerSchemaIsCreatedMigratedAndCheckedByVersion)
{
    auto store = Workstation("laptop");
    SyncResult result;
    // An empty database is set up only when asked.
    auto failure = SyncWithShop(*store, Server(), {}, result);
    ASSERT_NE(failure, std::nullopt);
    EXPECT_EQ(failure->kind, ShopError::Kind::NotSetUp);

    // The first layout's tables with two jobs.
    QFile fixture(QStringLiteral(HISTORY_FIXTURES "/shop-v1.sql"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    ServerExecute(QString::fromUtf8(fixture.readAll()));
    failure = SyncWithShop(*store, Server(), {}, result);
    ASSERT_NE(failure, std::nullopt);
    EXPECT_EQ(failure->kind, ShopError::Kind::Older);
    EXPECT_TRUE(failure->message.contains(QStringLiteral("--init"))) << failure->message.toStdString();

    const QString mine = RecordJob(*store, "Ewa Nowak", "laptop");
    SyncOptions setUp;
    setUp.setUp = true;
    const SyncResult migrated = Sync(*store, setUp);
    EXPECT_EQ(migrated.setUpFrom, 1);
    EXPECT_EQ(migrated.uploaded, 1);
    EXPECT_EQ(migrated.downloaded, 2);
    EXPECT_EQ(ServerValue(QStringLiteral("SELECT version FROM morvel.shop")), QString::number(shop_schema::kVersion));
    Job old;
    // Both ids and the values checked come from the fixture file; the checks show the migration
    // carried host, start time, sent settings, outcome and message over.
    ASSERT_EQ(store->Load(QStringLiteral("0b7d2c1e"), old), std::nullopt);
    EXPECT_EQ(old.host, QStringLiteral("werkstatt-1"));
    EXPECT_EQ(old.started, QDateTime(QDate(2025, 3, 1), QTime(9, 15, 0, 250), Qt::UTC));
    ASSERT_TRUE(old.sent);
    EXPECT_EQ(*old.sent, CustomerSettings());
    Job timedOut;
    ASSERT_EQ(store->Load(QStringLiteral("6f1e9a30"), timedOut), std::nullopt);
    EXPECT_EQ(timedOut.outcome, JobOutcome::TimedOut);
    EXPECT_EQ(timedOut.message, QStringLiteral("No answer from module"));
    // Marks travel in the migrated tables.
    ASSERT_EQ(store->MarkDeleted(QStringLiteral("0b7d2c1e")), std::nullopt);
    ASSERT_EQ(store->MarkDeleted(mine), std::nullopt);
    // Both marks go up: one on a migrated job, one on the local job.
    EXPECT_EQ(Sync(*store).uploaded, 2);
    EXPECT_EQ(ServerValue(QStringLiteral("SELECT count(*) FROM morvel.jobs WHERE deleted_at IS NOT NULL")),
              QStringLiteral("2"));
    // A second --init finds it done.
    EXPECT_EQ(Sync(*store, setUp).setUpFrom, shop_schema::kVersion);

    // Tables a newer version made are left alone.
    ServerExecute(QStringLiteral("UPDATE morvel.shop SET version = %1").arg(shop_schema::kVersion + 1));
    // Both without and with setUp, so even --init leaves a newer layout alone.
    for (const bool init : {false, true}) {
        SyncOptions options;
        options.setUp = init;
        failure = SyncWithShop(*store, Server(), options, result);
        ASSERT_NE(failure, std::nullopt);
        EXPECT_EQ(failure->kind, ShopError::Kind::Newer);
    }
    EXPECT_EQ(ServerValue(QStringLiteral("SELECT count(*) FROM morvel.jobs")), QStringLiteral("3"));
}

// The job already synced (nothing waiting) is uploaded again to a fresh database in the same
// cluster, so what was sent to one server does not count for another.
TEST_F(ShopTest, AnotherServerGetsEveryJobAgain)
{
    auto store = Workstation("laptop");
    SyncOptions setUp;
    setUp.setUp = true;
    RecordJob(*store, "Jan Kowalski", "laptop");
    Sync(*store, setUp);
    EXPECT_EQ(Waiting(*store), 0);
    // The shop starts over with a new database: the jobs go there too.
    QString problem;
    const QString fresh = Database() + QStringLiteral("_new");
    ASSERT_TRUE(Cluster().CreateDatabase(fresh, problem)) << problem.toStdString();
    SyncResult result;
    ASSERT_EQ(SyncWithShop(*store, Cluster().Connection(fresh), setUp, result), std::nullopt);
    EXPECT_EQ(result.uploaded, 1);
    EXPECT_EQ(Cluster().Value(fresh, QStringLiteral("SELECT count(*) FROM morvel.jobs"), problem), QStringLiteral("1"));
}


// With verify-full and the cluster's own certificate, or with require, the sync runs encrypted. A
// root from another authority fails as Unreachable with "certificate verify failed", and
// sslmode=disable is refused with "no encryption" in the message.
TEST_F(ShopTest, TlsIsUsedWhenTheConnectionStringAsksForIt)
{
    if (!Cluster().Tls())
        GTEST_SKIP() << "openssl is not installed, so the test server has no certificate";
    auto store = Workstation("laptop");
    RecordJob(*store, "Jan Kowalski", "laptop");
    SyncOptions setUp;
    setUp.setUp = true;
    SyncResult result;
    const QString checked = QStringLiteral("sslmode=verify-full sslrootcert=%1").arg(Cluster().CertificatePath());
    ASSERT_EQ(SyncWithShop(*store, Cluster().TlsConnection(Database(), checked), setUp, result), std::nullopt);
    EXPECT_TRUE(result.encrypted);
    EXPECT_EQ(result.uploaded, 1);
    ASSERT_EQ(SyncWithShop(*store, Cluster().TlsConnection(Database(), QStringLiteral("sslmode=require")), {}, result),
              std::nullopt);
    EXPECT_TRUE(result.encrypted);

    // A server whose certificate another authority signed is not trusted.
    QString problem;
    // An unrelated certificate and key, used only as a root the server's certificate was not
    // signed by.
    ASSERT_TRUE(ThrowawayCluster::MakeCertificate(Path("other.crt"), Path("other.key"), problem)) << problem.toStdString();
    const QString otherRoot = QStringLiteral("sslmode=verify-full sslrootcert=%1").arg(Path("other.crt"));
    auto failure = SyncWithShop(*store, Cluster().TlsConnection(Database(), otherRoot), {}, result);
    ASSERT_NE(failure, std::nullopt);
    EXPECT_EQ(failure->kind, ShopError::Kind::Unreachable);
    EXPECT_TRUE(failure->message.contains(QStringLiteral("certificate verify failed"))) << failure->message.toStdString();
    // Without TLS this server takes no login over the network.
    failure = SyncWithShop(*store, Cluster().TlsConnection(Database(), QStringLiteral("sslmode=disable")), {}, result);
    ASSERT_NE(failure, std::nullopt);
    EXPECT_TRUE(failure->message.contains(QStringLiteral("no encryption"))) << failure->message.toStdString();
}

} // namespace
} // namespace morvel::history
