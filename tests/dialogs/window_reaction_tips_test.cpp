// The reaction buttons say in their tips what their bytes hold, and a confirmed dialog that
// changed its byte marks the settings unsaved.
#include "loader_run.h"

#include "model/record_fields.h"
#include "model/settings_file.h"
#include "model/start_up_settings.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace morvel {
namespace {

QString Tip(LoaderRun& run, const char* button)
{
    const auto& shown = run.Get<QPushButton>(QString::fromLatin1(button));
    EXPECT_EQ(shown.accessibleDescription(), shown.toolTip()) << button;
    return shown.toolTip();
}

TEST(WindowReactionTips, SayWhatEachByteHoldsAndFollowTheDialogsAndTheUsers)
{
    QTemporaryDir folder;
    SettingsModel file;
    ApplyStartUpSettings(file.record);
    const char* const numbers[] = {"+48601000001", "+48601000002", "", "+48601000004"};
    const char* const names[] = {"Jan", "", "Piotr", "Anna"};
    for (int user = 1; user <= 4; ++user) {
        UserNumber(file.record, user).assign(numbers[user - 1]);
        UserName(file.notes, user).assign(names[user - 1]);
    }
    file.record.bytes[45] = 0x0A; // input 3, edge 1: output 1 on, siren on
    file.record.bytes[60] = 0xC9; // input 2, edge 2: SMS to user 1, call to user 2, both to user 4
    file.record.bytes[90] = 0x10; // output 1 switched off: SMS to user 3
    LoaderRun run;
    EXPECT_EQ(Tip(run, "BBConfigWorkWe2Re2"), QString("Informs: nobody"));
    run.files.name = folder.filePath("tips.orv");
    ASSERT_EQ(WriteSettingsFile(file.record, file.notes, QFile::encodeName(run.files.name).toStdString()), std::nullopt);
    run.window.Button2Click();

    EXPECT_EQ(Tip(run, "BB_ConfigNumerWe3Re1"), QString("Reaction: siren on, output 1 on"));
    EXPECT_EQ(Tip(run, "BBConfigWorkWe2Re2"),
              QString("Informs: SMS to User 1 (Jan), call to User 2, SMS and call to User 4 (Anna)"));
    EXPECT_EQ(Tip(run, "BBConfigWorkSpecWe1Re2"), QString("Informs: SMS to User 3 (Piotr) (no phone number)"));
    // The captions stay.
    EXPECT_EQ(run.Get<QPushButton>("BB_ConfigNumerWe3Re1").text(), QString("Connecting to GND"));
    EXPECT_EQ(run.Get<QPushButton>("BBConfigWorkWe2Re2").text(), QString("CLIP/SMS"));

    ClickReactionButton(run, "BB_ConfigNumerWe3Re1", {"ChBTimeOFFWy1"}, "BitBtn1");
    EXPECT_EQ(Tip(run, "BB_ConfigNumerWe3Re1"), QString("Reaction: output 1 on"));
    run.Get<QLineEdit>("Eosoba1").setText("Janek");
    run.Get<QLineEdit>("Enruser3").setText("+48601000003");
    EXPECT_EQ(Tip(run, "BBConfigWorkWe2Re2"),
              QString("Informs: SMS to User 1 (Janek), call to User 2, SMS and call to User 4 (Anna)"));
    EXPECT_EQ(Tip(run, "BBConfigWorkSpecWe1Re2"), QString("Informs: SMS to User 3 (Piotr)"));
}

// OK on a changed byte is an edit; Cancel, or OK without a change, is not.
TEST(WindowReactionTips, AConfirmedChangeOfAByteMarksTheSettingsUnsaved)
{
    LoaderRun run;
    ClickReactionButton(run, "BB_ConfigNumerWe1Re2", {"ChBNoActiv", "ChBONwy1IN"}, "BitBtn2");
    EXPECT_FALSE(run.window.Document().modified());
    ClickReactionButton(run, "BB_ConfigNumerWe1Re2", {}, "BitBtn1");
    EXPECT_FALSE(run.window.Document().modified());
    ClickReactionButton(run, "BB_ConfigNumerWe1Re2", {"ChBNoActiv", "ChBONwy1IN"}, "BitBtn1");
    EXPECT_TRUE(run.window.Document().modified());
    EXPECT_EQ(run.window.windowTitle(), QString("Morvel Loader v 1.1 ENG *"));
}

} // namespace
} // namespace morvel
