// `morvel diff` and `morvel dump --json` on settings files.
#include "model/defaults.h"
#include "model/record_fields.h"
#include "model/settings_file.h"
#include "tool_process.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Its own namespace: the test programs are built with their files compiled together.
namespace morvel::morvel_compare_test {
namespace {

// The QString-based run of tool_process.h, not the one of tool_run.h.
using ::ToolRun;

// Restated from the layouts.
constexpr std::size_t kReserved86 = 86;
// Record offset of ReactionTime[3]; the JSON test raises it from 1 to 5, and it is the first
// difference listed there.
constexpr std::size_t kReactionTime3 = 2;
constexpr std::size_t kAccessCode = 33; // length byte, then four characters
// User 1's name starts at notes offset 1, so after "Anna" is shortened to "An", bytes 3 and 4
// still hold the second "n" and the "a".
constexpr std::size_t kUser1NameTail = 1 + 2; // after the two characters of user 1's name

// Goes through RunTool of tool_process.h, so out and err come back as QString.
ToolRun Morvel(const QStringList& arguments)
{
    return RunTool(QStringLiteral(MORVEL_TOOL), arguments);
}

class Diff : public ::testing::Test {
protected:
    // Both sides start from the defaults plus a user number and an SMS access code. Every test
    // thus begins with two equal models and changes only what it compares.
    Diff()
    {
        ApplyDefaults(a.record);
        UserNumber(a.record, 2).assign("+48601234567");
        SmsAccessCode(a.record).assign("1234");
        b = a;
    }
    // Writes the model under name in the test's temporary folder. EXPECT_FALSE holds when
    // WriteSettingsFile returns an empty optional, as it does on success.
    QString Save(const char* name, const SettingsModel& model)
    {
        const QString path = dir.filePath(QString::fromUtf8(name));
        EXPECT_FALSE(WriteSettingsFile(model.record, model.notes, path.toStdString()));
        return path;
    }
    // Saves a and b anew on every call, so changes made to the models between two runs are seen.
    // The options go between "diff" and the two files.
    ToolRun Run(QStringList options = {})
    {
        return Morvel(QStringList{QStringLiteral("diff")} + options + QStringList{Save("a.orv", a), Save("b.orv", b)});
    }

    QTemporaryDir dir;
    SettingsModel a, b;
};

TEST_F(Diff, SameSettingsExitWith0AndPrintNothing)
{
    const ToolRun run = Run();
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
}

TEST_F(Diff, ListsExactlyTheChangedFields)
{
    UserNumber(b.record, 2).assign("+48601234568");
    b.record.bytes[InputOutputReactionOffset(3, 1)] = 0x08;
    UserName(b.notes, 4).assign("Ewa");
    const ToolRun run = Run();
    EXPECT_EQ(run.exitCode, 1);
    const QString a = dir.filePath("a.orv"), bb = dir.filePath("b.orv");
    // Each difference is one line: the field's name, then its page and caption in brackets, then
    // each file's path and value. Exit 1 means the files differ.
    EXPECT_EQ(run.out.split(u'\n', Qt::SkipEmptyParts),
              (QStringList{QStringLiteral("InputOutputReaction[3][1] (Inputs / Input 3 / Connecting to GND / Reaction of outputs): "
                                          "%1 0x80 (inactive), %2 0x08 (output 1 on)").arg(a, bb),
                           QStringLiteral("UserNumber[2] (Telephone numbers / User 2 number): %1 \"+48601234567\", "
                                          "%2 \"+48601234568\"").arg(a, bb),
                           QStringLiteral("UserNote[4].Name (Telephone numbers / User 4 name): %1 \"\", %2 \"Ewa\"").arg(a, bb)}));
}

TEST_F(Diff, ReservedBytesAndStaleTailsOnlyWithAll)
{
    b.record.bytes[kReserved86] = 0x5A;
    UserName(a.notes, 1).assign("Anna");
    UserName(a.notes, 1).assign("An"); // "na" stays behind
    UserName(b.notes, 1).assign("An");
    b.notes.bytes[kUser1NameTail] = '7'; // another stale tail, the same name "An"

    // Without --all, the reserved byte and the bytes left past the end of a name are ignored, so
    // the plain run finds the files equal. --all gives each such byte its own line, named by
    // record or notes offset.
    const ToolRun plain = Run();
    EXPECT_EQ(plain.exitCode, 0) << plain.out.toStdString();
    const ToolRun all = Run({QStringLiteral("--all")});
    EXPECT_EQ(all.exitCode, 1);
    const QStringList lines = all.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << all.out.toStdString();
    EXPECT_TRUE(lines[0].startsWith("record byte 86 (Reserved86): ")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("notes byte 3 (tail of UserNote[1].Name): ")) << lines[1].toStdString();
    // In a, byte 3 still holds the "n" (0x6E) left from "Anna"; in b it holds the "7" (0x37)
    // written above.
    EXPECT_TRUE(lines[1].endsWith(" 0x6E, " + dir.filePath("b.orv") + " 0x37")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith("notes byte 4 (tail of UserNote[1].Name): ")) << lines[2].toStdString();
}

// A file the window wrote and the same settings read back from a module: the module always holds
// four characters of SMS access code, which the window shows as no code and programs alike.
TEST_F(Diff, AFileAndItsReadBackAreTheSame)
{
    // Clears the length byte and the four characters after it, as the window stores no code.
    std::fill_n(a.record.bytes.begin() + kAccessCode, 5, 0); // no code, nothing behind it
    b = a;
    b.record.bytes[kAccessCode] = 4; // "\0\0\0\0"

    // A length of 0 and four NUL characters count as the same code in the plain comparison; only
    // --all reports the length byte.
    const ToolRun plain = Run();
    EXPECT_EQ(plain.exitCode, 0) << plain.out.toStdString();
    EXPECT_TRUE(plain.out.isEmpty()) << plain.out.toStdString();
    const ToolRun all = Run({QStringLiteral("--all")});
    EXPECT_EQ(all.exitCode, 1);
    EXPECT_TRUE(all.out.startsWith("SmsAccessCode (Basic / SMS programming / SMS access code): ")) << all.out.toStdString();

    // Characters the window hides behind a NUL but the module gets are a difference.
    b.record.bytes[kAccessCode + 2] = 'x';
    EXPECT_EQ(Run().exitCode, 1);
}

// Each side's raw value as dump --json gives it, beside the text the line shows.
TEST_F(Diff, JsonHoldsTheVerdictAndBothValuesRawAndAsText)
{
    SimPin(b.record).assign("4321");
    b.record.bytes[kReactionTime3] = 5;
    b.record.bytes[kReserved86] = 0x5A;
    // --all brings in the reserved byte. The three differences come out here at offsets 2, 86 and
    // 101, in that order.
    const ToolRun run = Run({QStringLiteral("--json"), QStringLiteral("--all")});
    EXPECT_EQ(run.exitCode, 1);
    QJsonParseError error;
    const QJsonObject json = QJsonDocument::fromJson(run.out.toUtf8(), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out.toStdString();
    EXPECT_EQ(json["verdict"].toString(), QStringLiteral("different"));
    EXPECT_EQ(json["exit"].toInt(), 1);
    EXPECT_TRUE(json["error"].isNull());
    const QJsonArray differences = json["differences"].toArray();
    ASSERT_EQ(differences.size(), 3) << run.out.toStdString();
    EXPECT_EQ(differences[0]["name"].toString(), QStringLiteral("ReactionTime[3]"));
    EXPECT_EQ(differences[0]["a"].toObject(), (QJsonObject{{"value", 1}, {"text", "1"}}));
    EXPECT_EQ(differences[0]["b"].toObject(), (QJsonObject{{"value", 5}, {"text", "5"}}));
    EXPECT_EQ(differences[1]["name"].toString(), QStringLiteral("record byte 86 (Reserved86)"));
    // A byte with no numeric meaning, like the reserved one, gives its raw value as a hex string
    // rather than a number.
    EXPECT_EQ(differences[1]["b"].toObject(), (QJsonObject{{"value", "0x5A"}, {"text", "0x5A"}}));
    EXPECT_EQ(differences[2]["name"].toString(), QStringLiteral("SimPin"));
    EXPECT_EQ(differences[2]["page"].toString(), QStringLiteral("Basic"));
    EXPECT_EQ(differences[2]["caption"].toString(), QStringLiteral("SIM PIN Code"));
    EXPECT_EQ(differences[2]["offset"].toInt(), 101);
    // A text field's raw value is the bare string and its text is the quoted form the line shows,
    // so an empty PIN appears as two quote marks.
    EXPECT_EQ(differences[2]["a"].toObject(), (QJsonObject{{"value", ""}, {"text", "\"\""}}));
    EXPECT_EQ(differences[2]["b"].toObject(), (QJsonObject{{"value", "4321"}, {"text", "\"4321\""}}));

    // Making the models equal again must give the verdict "same" with exit 0.
    b = a;
    const ToolRun same = Run({QStringLiteral("--json")});
    EXPECT_EQ(same.exitCode, 0);
    EXPECT_EQ(QJsonDocument::fromJson(same.out.toUtf8()).object()["verdict"].toString(), QStringLiteral("same"));
}

TEST_F(Diff, AnUnreadableFileIsTroubleWith2AndStillADocument)
{
    const QString missing = dir.filePath("missing.orv");
    // A missing second file is neither same nor different: the run exits 2 and gives the reason on
    // stderr.
    const ToolRun run = Morvel({QStringLiteral("diff"), Save("a.orv", a), missing});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains("Cannot open file")) << run.err.toStdString();

    // With --json, stdout still carries a document, with the verdict "could not compare". Its
    // error field is the stderr line without the "morvel: " prefix and the newline.
    const ToolRun json = Morvel({QStringLiteral("diff"), QStringLiteral("--json"), Save("a.orv", a), missing});
    EXPECT_EQ(json.exitCode, 2);
    const QJsonObject document = QJsonDocument::fromJson(json.out.toUtf8()).object();
    EXPECT_EQ(document["verdict"].toString(), QStringLiteral("could not compare"));
    EXPECT_EQ(document["exit"].toInt(), 2);
    // As specific as the line on stderr.
    EXPECT_EQ("morvel: " + document["error"].toString() + "\n", json.err);
}

TEST(DumpJson, EveryFieldWithItsPlaceAndValue)
{
    QTemporaryDir dir;
    SettingsModel model;
    ApplyDefaults(model.record);
    InputText(model.record, 2, 1).assign("Za\xBF\xF3\xB3\xE6"); // "Zażółć" in Windows-1250
    const QString file = dir.filePath("d.orv");
    ASSERT_FALSE(WriteSettingsFile(model.record, model.notes, file.toStdString()));

    const ToolRun run = Morvel({QStringLiteral("dump"), QStringLiteral("--json"), file});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    QJsonParseError error;
    const QJsonArray fields = QJsonDocument::fromJson(run.out.toUtf8(), &error).object()["fields"].toArray();
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    // 138 fields, as many as the plain dump has lines, each an object with name, value, page and
    // offset.
    ASSERT_EQ(fields.size(), 138);
    for (const QJsonValue& value : fields) {
        const QJsonObject field = value.toObject();
        if (field["name"] == QStringLiteral("InputText[2][1]")) {
            EXPECT_EQ(field["value"].toString(), QString::fromUtf8("Zażółć"));
            EXPECT_EQ(field["page"].toString(), QStringLiteral("Inputs"));
            EXPECT_EQ(field["offset"].toInt(), 189 + 74);
        }
        if (field["name"] == QStringLiteral("InputOutputReaction[1][1]")) {
            // After ApplyDefaults this reaction holds 0x80. value carries the number, and text
            // carries the dump's wording.
            EXPECT_EQ(field["value"].toInt(), 0x80);
            EXPECT_EQ(field["text"].toString(), QStringLiteral("0x80 (inactive)"));
        }
    }
}

} // namespace
} // namespace morvel::morvel_compare_test
