/*
 * Tests the SMS centre list CBcentrum and the number field Ecsms that it fills. A pick the
 * operator makes, by arrow key or by typing an entry's name, copies that entry's number, and "Own
 * " copies an empty number. A selection made by the program leaves the number as it is. The
 * fixture wires the controls and runs the change handler once, so the number starts on the first
 * preset.
 */
#include "editor/entry_rules.h"
#include "rules_fixture.h"
#include "test_support.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace morvel::test {
namespace {

class SmsCentreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tree.WireUp();
        // Filling the list is a selection by the program, which copies nothing, so this explicit
        // call is what puts the first preset's number in the field.
        CBcentrumChange(tree.controls()); // as start-up does right after filling the list
    }

    // Moves the selection with the arrow keys, as the operator does without opening the list.
    void Pick(int index)
    {
        // Each key press moves one entry and counts as an operator pick. Going from 0 to 2 presses
        // Down twice, and the number ends as entry 2's.
        while (centres.currentIndex() < index)
            QTest::keyClick(&centres, Qt::Key_Down);
        while (centres.currentIndex() > index)
            QTest::keyClick(&centres, Qt::Key_Up);
    }

    ControlTree tree;
    // These references are bound in declaration order, after `tree` has been constructed.
    QComboBox& centres = tree.Get<QComboBox>("CBcentrum");
    QLineEdit& number = tree.Get<QLineEdit>("Ecsms");
};

TEST_F(SmsCentreTest, ListsThePresetsThenOwnAndStartsOnPlus)
{
    ASSERT_EQ(centres.count(), 4);
    const char* const entries[] = {"PLUS", "ERA", "IDEA", "Own "};
    const char* const numbers[] = {"+48601000310", "+48602951111", "+48501200777", ""};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(centres.itemText(i), entries[i]);
        EXPECT_EQ(centres.itemData(i).toString(), numbers[i]);
    }
    EXPECT_EQ(centres.currentIndex(), 0);
    EXPECT_EQ(number.text(), "+48601000310");
}

TEST_F(SmsCentreTest, OperatorPicksCopyThePresetOrEmptyForOwn)
{
    struct Step {
        int index;
        const char* number;
    };
    // Each step first writes "+48999" into the field, so a pick that copied nothing would show.
    // The last step goes from "Own " back to entry 0 with three Up presses.
    for (const Step step : {Step{1, "+48602951111"}, Step{2, "+48501200777"}, Step{3, ""}, Step{0, "+48601000310"}}) {
        number.setText("+48999");
        Pick(step.index);
        EXPECT_EQ(number.text(), step.number) << "entry " << step.index;
    }
}

TEST_F(SmsCentreTest, SelectionByTheProgramLeavesTheNumber)
{
    number.setText("+48999");
    centres.setCurrentIndex(1);
    centres.setCurrentIndex(3);
    EXPECT_EQ(number.text(), "+48999");
}

TEST_F(SmsCentreTest, TypedTextCopiesOnlyWhenItNamesAnEntry)
{
    number.setText("+48999");
    centres.lineEdit()->clear();
    // "xyz" names no entry, so the number keeps "+48999". Selecting all the text and then typing
    // "IDEA" replaces it with an exact entry name.
    QTest::keyClicks(centres.lineEdit(), "xyz");
    EXPECT_EQ(number.text(), "+48999");

    centres.lineEdit()->selectAll();
    QTest::keyClicks(centres.lineEdit(), "IDEA");
    EXPECT_EQ(number.text(), "+48501200777");
}

} // namespace
} // namespace morvel::test
