#pragma once

#include "history_fixture.h"
#include "history/shop_sync.h"
#include "test_support.h"
#include "throwaway_cluster.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QVariant>

#include <gtest/gtest.h>

// The program's cluster (null when it could not start, and then ClusterProblem() says why).
ThrowawayCluster* TheCluster();
const QString& ClusterProblem();

namespace morvel::history {

// Each test with a database of its own in the program's cluster, and workstations (histories)
// in a folder of its own.
class ShopTest : public HistoryTest {
protected:
    void SetUp() override
    {
        if (ThrowawayCluster::ProgramFolder().isEmpty())
            GTEST_SKIP() << "PostgreSQL's server programs (initdb, pg_ctl) are not installed; scripts/setup installs them";
        ASSERT_NE(TheCluster(), nullptr) << "the test cluster did not start: " << ClusterProblem().toStdString();
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // Repeated runs (--gtest_repeat) in the same cluster get databases of their own too.
        static int made = 0;
        database_ = QStringLiteral("%1_%2").arg(QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name()))
                        .toLower()
                        .replace(QRegularExpression(QStringLiteral("[^a-z0-9_]")), QStringLiteral("_"))
                        .left(55)
                    + QStringLiteral("_%1").arg(++made);
        QString problem;
        ASSERT_TRUE(Cluster().CreateDatabase(database_, problem)) << problem.toStdString();
    }

    ThrowawayCluster& Cluster() const { return *TheCluster(); }
    const QString& Database() const { return database_; }
    QString Server() const { return Cluster().Connection(database_); }

    // A workstation: a history of its own, whose jobs carry `host` as their workstation.
    // Its commits do not wait for the disk: the tests record hundreds of jobs.
    std::unique_ptr<HistoryStore> Workstation(const char* name)
    {
        auto store = Open(Path((std::string(name) + ".sqlite").c_str()));
        if (store) {
            EXPECT_TRUE(QSqlQuery(store->Database()).exec(QStringLiteral("PRAGMA synchronous = OFF")));
        }
        return store;
    }

    // Records an ended programming run of a customer, as `host` would.
    QString RecordJob(HistoryStore& store, const char* customer, const char* host)
    {
        const QString id = Record(store, ProgramStart(CustomerSettings(customer)), {JobOutcome::Succeeded, {}, std::nullopt, {}});
        QSqlQuery name(store.Database());
        name.prepare(QStringLiteral("UPDATE jobs SET host = ? WHERE uuid = ?"));
        name.addBindValue(QString::fromUtf8(host));
        name.addBindValue(id);
        EXPECT_TRUE(name.exec());
        return id;
    }

    SyncResult Sync(HistoryStore& store, SyncOptions options = {})
    {
        SyncResult result;
        const std::optional<ShopError> failure = SyncWithShop(store, Server(), options, result);
        EXPECT_EQ(failure, std::nullopt) << (failure ? failure->message.toStdString() : std::string());
        return result;
    }

    // A value the server holds, read as its superuser.
    QString ServerValue(const QString& sql) const
    {
        QString problem;
        const QString value = Cluster().Value(database_, sql, problem);
        EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
        return value;
    }
    void ServerExecute(const QString& sql) const
    {
        QString problem;
        EXPECT_TRUE(Cluster().Execute(database_, sql, problem)) << problem.toStdString();
    }

    qint64 Waiting(HistoryStore& store)
    {
        qint64 waiting = -1;
        EXPECT_EQ(store.Waiting(waiting), std::nullopt);
        return waiting;
    }

    QString database_;
};

inline bool operator==(const ShopError& a, const ShopError& b)
{
    return a.kind == b.kind && a.message == b.message;
}

inline void PrintTo(const ShopError& error, std::ostream* out)
{
    *out << error.message.toStdString();
}

} // namespace morvel::history
