// "morvel history sync" as the operator runs it: the server from MORVEL_SHOP or morvel.conf,
// --init, --status and --json, and the exit statuses.
#include "shop_fixture.h"
#include "tool_process.h"

#include "history/shop_config.h"
#include "history/shop_schema.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace morvel::history {
namespace {

// Runs the program named by MORVEL_TOOL as a child process against this test's database. Each test
// starts with no history file, no configuration file and the shop variable unset, so the server
// comes only from what the test itself sets.
class ShopCommand : public ShopTest {
protected:
    void SetUp() override
    {
        ShopTest::SetUp();
        // The command's own history and configuration, new for each test.
        QFile::remove(DefaultHistoryPath());
        QFile::remove(ShopConfigPath());
        qunsetenv(kShopVariable);
    }
    void TearDown() override
    {
        // The variable lives in this process and the configuration file at ShopConfigPath, so both
        // are cleared lest later tests find a server already set.
        qunsetenv(kShopVariable);
        QFile::remove(ShopConfigPath());
    }
    // Prefixes "history sync", so tests pass only the flags; the ToolRun carries the exit code and
    // the captured out and err text.
    static ToolRun Morvel(QStringList arguments)
    {
        return RunTool(QStringLiteral(MORVEL_TOOL), QStringList{QStringLiteral("history"), QStringLiteral("sync")} + arguments);
    }
    static void WriteConfig(const QString& server)
    {
        // The folder is made first because opening the file fails where its folder is missing. The
        // server line is the text verbatim, so whatever is appended to it, a password included,
        // lands in the file.
        QDir().mkpath(QFileInfo(ShopConfigPath()).absolutePath());
        QFile file(ShopConfigPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[shop]\nserver = " + server.toUtf8() + "\n");
    }
};

// Walks the states in order: no server (a sync exits 1, --status still exits 0), a server with an
// empty database (exit 1 naming --init, two jobs waiting), --init setting up and uploading both,
// then a run with nothing left. Exit 2 marks bad arguments: --init with --status, or a stray word.
TEST_F(ShopCommand, SetsTheServerUpSyncsAndTellsWhereItStands)
{
    const ToolRun none = Morvel({});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.err.contains(QStringLiteral("no shop server is set"))) << none.err.toStdString();
    const ToolRun noneStatus = Morvel({QStringLiteral("--status")});
    EXPECT_EQ(noneStatus.exitCode, 0);
    EXPECT_TRUE(noneStatus.out.startsWith(QStringLiteral("shop server: none set"))) << noneStatus.out.toStdString();

    {
        // The store is destroyed at the block's end, before the tool opens the same history.
        auto store = Open(DefaultHistoryPath());
        RecordJob(*store, "Jan Kowalski", "workshop-1");
        RecordJob(*store, "Ewa Nowak", "workshop-1");
    }
    qputenv(kShopVariable, Server().toUtf8());
    const ToolRun notSetUp = Morvel({});
    EXPECT_EQ(notSetUp.exitCode, 1);
    EXPECT_TRUE(notSetUp.err.contains(QStringLiteral("morvel history sync --init"))) << notSetUp.err.toStdString();
    const ToolRun waiting = Morvel({QStringLiteral("--status")});
    EXPECT_EQ(waiting.exitCode, 0);
    EXPECT_TRUE(waiting.out.contains(QStringLiteral("last sync: never\n"))) << waiting.out.toStdString();
    EXPECT_TRUE(waiting.out.contains(QStringLiteral("waiting to be uploaded: 2 jobs"))) << waiting.out.toStdString();
    // The failed run just before is what status reports here.
    EXPECT_TRUE(waiting.out.contains(QStringLiteral("failed: the shop database"))) << waiting.out.toStdString();

    const ToolRun init = Morvel({QStringLiteral("--init")});
    EXPECT_EQ(init.exitCode, 0) << init.err.toStdString();
    EXPECT_TRUE(init.out.contains(QStringLiteral("up (layout %1)").arg(shop_schema::kVersion))) << init.out.toStdString();
    EXPECT_TRUE(init.out.contains(QStringLiteral("uploaded 2 jobs, downloaded 0 jobs"))) << init.out.toStdString();
    EXPECT_EQ(ServerValue(QStringLiteral("SELECT count(*) FROM morvel.jobs")), QStringLiteral("2"));

    const ToolRun status = Morvel({QStringLiteral("--status"), QStringLiteral("--json")});
    EXPECT_EQ(status.exitCode, 0);
    const QJsonObject json = QJsonDocument::fromJson(status.out.toUtf8()).object();
    // The defaults passed to toInt and toBool differ from the expected values, so a missing key
    // fails these checks.
    EXPECT_EQ(json.value(QStringLiteral("waiting")).toInt(-1), 0);
    EXPECT_TRUE(json.value(QStringLiteral("lastSuccess")).isString());
    EXPECT_TRUE(json.value(QStringLiteral("failure")).isNull());
    EXPECT_EQ(json.value(QStringLiteral("source")).toString(), QStringLiteral("MORVEL_SHOP"));

    const ToolRun again = Morvel({QStringLiteral("--json")});
    EXPECT_EQ(again.exitCode, 0);
    const QJsonObject synced = QJsonDocument::fromJson(again.out.toUtf8()).object();
    EXPECT_EQ(synced.value(QStringLiteral("uploaded")).toInt(-1), 0);
    EXPECT_EQ(synced.value(QStringLiteral("encrypted")).toBool(true), false);

    EXPECT_EQ(Morvel({QStringLiteral("--init"), QStringLiteral("--status")}).exitCode, 2);
    EXPECT_EQ(Morvel({QStringLiteral("extra")}).exitCode, 2);
}

TEST_F(ShopCommand, TakesTheServerFromTheVariableOverTheFileAndNeverAPasswordFromTheFile)
{
    // The layout is set up through the library first, so the tool's run from the file syncs rather
    // than stopping at not-set-up.
    SyncOptions setUp;
    setUp.setUp = true;
    auto office = Workstation("office");
    Sync(*office, setUp);

    WriteConfig(Server());
    const ToolRun fromFile = Morvel({});
    EXPECT_EQ(fromFile.exitCode, 0) << fromFile.err.toStdString();
    const ToolRun status = Morvel({QStringLiteral("--status")});
    // Status names the file the server came from, written with the platform's separators.
    EXPECT_TRUE(status.out.contains(QStringLiteral("(from %1)").arg(QDir::toNativeSeparators(ShopConfigPath()))))
        << status.out.toStdString();

    // The variable wins: here, a server that is not there.
    qputenv(kShopVariable, QStringLiteral("host=%1 dbname=morvel user=morvel connect_timeout=2").arg(Path("none")).toUtf8());
    const ToolRun away = Morvel({});
    EXPECT_EQ(away.exitCode, 1);
    EXPECT_TRUE(away.err.contains(QStringLiteral("cannot reach the shop server"))) << away.err.toStdString();
    qunsetenv(kShopVariable);

    // A password in the file is refused outright: the error points at ~/.pgpass and never repeats
    // the password.
    WriteConfig(Server() + QStringLiteral(" password=secret"));
    const ToolRun refused = Morvel({});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("~/.pgpass"))) << refused.err.toStdString();
    EXPECT_FALSE(refused.err.contains(QStringLiteral("secret")));
}

} // namespace
} // namespace morvel::history
