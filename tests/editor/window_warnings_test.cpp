// Before programming, the window shows what the checks of `morvel program` find in the settings
// and programs only on "Program anyway"; when they find nothing, programming starts as always.
#include "window_fixture.h"

#include "pty_module.h"
#include "test_support.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include <gtest/gtest.h>

namespace morvel::window_test {
namespace {

using namespace std::chrono_literals;

const QString kReportToUser1 = QStringLiteral(
    "warnings: User 1 has no phone number, but is to be informed by: Basic / Periodic REPORT for USER 1 / Send report "
    "every");

class WindowWarnings : public ::testing::Test {
protected:
    WindowWarnings() : module(sim::ModuleOptions{})
    {
        module.Start();
        w.Get<QComboBox>("CBcom").setEditText(QString::fromStdString(module.PortPath()));
        w.Get<QAction>("VerifyAfterProgramming").setChecked(false);
    }
    ~WindowWarnings() override { module.Stop(); }

    bool Programmed()
    {
        return ProcessEventsUntil(
            [&] { return !w.Get<QListWidget>("ListBox1").findItems(kProgrammingDone, Qt::MatchExactly).isEmpty(); },
            10s);
    }
    // A periodic report to user 1, who has no number; the SMS centre is set.
    void ReportToUserWithoutNumber()
    {
        w.Get<QLineEdit>("Ecsms").setText("+48602951111");
        w.Get<QCheckBox>("ChBFlags_4").setChecked(true);
    }

    WindowUnderTest w;
    sim::PtyModule module;
};

TEST_F(WindowWarnings, NothingFoundProgramsWithoutAQuestion)
{
    w.window->BprogramujClick();
    ASSERT_TRUE(Programmed());
    EXPECT_TRUE(w.questions.asked.isEmpty());
}

TEST_F(WindowWarnings, CancelProgramsNothingAndProgramAnywayPrograms)
{
    ReportToUserWithoutNumber();
    w.questions.warnings = {{false, false}};
    w.window->BprogramujClick();
    EXPECT_EQ(w.questions.asked, QStringList{kReportToUser1});
    EXPECT_FALSE(w.window->Link().runInProgress());
    EXPECT_EQ(w.Get<QListWidget>("ListBox1").count(), 0);
    EXPECT_EQ(module.Counters().programmingStarts, 0);

    w.questions.warnings = {{true, false}};
    w.window->BprogramujClick();
    ASSERT_TRUE(Programmed());
    EXPECT_EQ(w.questions.asked, QStringList({kReportToUser1, kReportToUser1}));
}

// "Do not ask again" is remembered; "Tools / Warn before programming" asks again.
TEST_F(WindowWarnings, DoNotAskAgainLastsUntilTheOperatorTurnsTheWarningsOn)
{
    ReportToUserWithoutNumber();
    w.questions.warnings = {{true, true}};
    w.window->BprogramujClick();
    ASSERT_TRUE(Programmed());
    EXPECT_FALSE(w.Get<QAction>("WarnBeforeProgramming").isChecked());

    w.Restart();
    w.Get<QComboBox>("CBcom").setEditText(QString::fromStdString(module.PortPath()));
    ReportToUserWithoutNumber();
    w.questions.asked.clear();
    EXPECT_FALSE(w.Get<QAction>("WarnBeforeProgramming").isChecked());
    w.window->BprogramujClick();
    EXPECT_TRUE(w.questions.asked.isEmpty());
    ASSERT_TRUE(Programmed());

    w.Get<QAction>("WarnBeforeProgramming").trigger();
    w.questions.warnings = {{false, false}};
    w.window->BprogramujClick();
    EXPECT_EQ(w.questions.asked, QStringList{kReportToUser1});
}

// A user number the link refuses is refused with its line, without the warnings before it.
TEST_F(WindowWarnings, AWrongUserNumberIsRefusedAsAlways)
{
    ReportToUserWithoutNumber();
    w.Get<QLineEdit>("Enruser2").setText("48601000002");
    w.window->BprogramujClick();
    EXPECT_TRUE(w.questions.asked.isEmpty());
    const auto& list = w.Get<QListWidget>("ListBox1");
    ASSERT_EQ(list.count(), 1);
    EXPECT_TRUE(list.item(0)->text().startsWith("User number must be in International Country Code format"));
}

} // namespace
} // namespace morvel::window_test
