// "Save as ..." and "Load ...": what reaches the file, what comes back from it, and what the
// operator is told when a file cannot be used.
#include "window_fixture.h"

#include "model/defaults.h"
#include "model/record_fields.h"
#include "model/settings_file.h"
#include "test_support.h"
#include "widgets/spin_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>

namespace morvel::window_test {
namespace {

// Record and notes offsets, restated here so that a change to the layout shows up.
constexpr std::size_t kReactionTimes = 0, kOutputOffTimes = 8, kClipRejectTime = 10, kCallTime = 11,
                      kFlags = 12, kReserved13 = 13, kSmsConfirmTime = 14, kSmsSendTries = 15,
                      kBlockTimes = 16, kReportPeriod = 24, kEnableCode1 = 25, kSmsAccessCode = 33,
                      kClipUserFlags = 38, kClipUnknownFlags = 39, kReserved40 = 40,
                      kFirstReaction = 41, kLastInputReaction = 56, kExitTimeReaction = 82, kReserved85 = 85,
                      kSimPin = 101, kSmsCentre = 109, kFirstUserNumber = 125, kFirstInputText = 189,
                      kFirstSpecialText = 781, kTextStride = 37, kExitTime = 1225, kEntryTime = 1226,
                      kSirenTime = 1227, kNotesEntry = 282, kNotesText = 31;

// Specials and edges are counted from 1, and each special has two texts of kTextStride bytes, one
// after the other. Special 4, edge 2 gives (3 * 2 + 1) * 37 = 259, so its offset is 781 + 259 =
// 1040.
std::size_t SpecialTextOffset(int special, int edge)
{
    return kFirstSpecialText + static_cast<std::size_t>((special - 1) * 2 + (edge - 1)) * kTextStride;
}

// A short string: its length byte, then its characters; the bytes after them stay as they were.
void PutText(std::span<std::uint8_t> bytes, std::size_t offset, const std::string& text)
{
    // The length byte comes first and the characters follow at offset + 1. Because nothing after
    // the text is cleared, writing a shorter text over a longer one leaves the old characters in
    // place, and the byte-for-byte test depends on that.
    bytes[offset] = static_cast<std::uint8_t>(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        bytes[offset + 1 + i] = static_cast<std::uint8_t>(text[i]);
}

// A record and its notes, which one settings file reads and writes together.
struct Content {
    TSettingsRecord record;
    TUserNotes notes;
};

// A failed read is only a non-fatal expectation, so the caller still gets the content as it stood
// and goes on comparing.
Content ReadBack(const QString& file)
{
    Content content;
    const auto error = ReadSettingsFile(file.toStdString(), content.record, content.notes);
    EXPECT_FALSE(error.has_value()) << (error ? error->message : "");
    return content;
}

// Every test gets a new temporary folder and a new window. Members are destroyed in reverse order,
// so the window goes before the folder. PathOf only builds a path inside the folder; nothing needs
// to exist there.
class WindowFiles : public ::testing::Test {
protected:
    QString PathOf(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }
    QTemporaryDir folder;
    WindowUnderTest w;
};

// No file has been loaded, so the save writes the values the window starts with, and no message
// box may appear.
TEST_F(WindowFiles, SavedRightAfterStartUpHoldsTheStartValuesAndEmptyNotes)
{
    w.files.toSave = {PathOf("start.orv")};
    w.window->Button1Click();
    ASSERT_TRUE(w.boxes.shown.empty());
    const Content saved = ReadBack(PathOf("start.orv"));

    const auto& r = saved.record.bytes;
    // Reaction times and block times each take 8 consecutive bytes, and each one starts at 1.
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(r[kReactionTimes + i], 1) << i;
        EXPECT_EQ(r[kBlockTimes + i], 1) << i;
    }
    EXPECT_EQ(r[kOutputOffTimes], 1);
    EXPECT_EQ(r[kOutputOffTimes + 1], 1);
    EXPECT_EQ(r[kClipRejectTime], 1);
    EXPECT_EQ(r[kCallTime], 10);
    EXPECT_EQ(r[kSmsConfirmTime], 10);
    EXPECT_EQ(r[kSmsSendTries], 1);
    EXPECT_EQ(r[kReportPeriod], 1);
    EXPECT_EQ(r[kExitTime], 1);
    EXPECT_EQ(r[kEntryTime], 1);
    EXPECT_EQ(r[kSirenTime], 1);
    EXPECT_EQ(r[kFlags], 0);
    EXPECT_EQ(r[kSmsCentre], 0) << "\"Own \" with an empty number";
    EXPECT_EQ(r[kFirstReaction], 0x80);
    EXPECT_EQ(r[kLastInputReaction], 0x80);
    EXPECT_EQ(saved.notes, TUserNotes{});
    // Comparing the whole record with the model's record shows the file holds exactly what the
    // store pass left in the model.
    EXPECT_EQ(saved.record, w.model.record) << "the file holds what the store pass put into the record";
}

// The reserved bytes are given non-zero values that no control shows, so they survive the load and
// save only if the window keeps bytes it does not edit.
TEST_F(WindowFiles, RecordLoadedAndSavedAgainIsTheSameByteForByte)
{
    Content original;
    auto& r = original.record.bytes;
    ApplyDefaults(original.record);
    r[kReserved13] = 0x5A;
    r[kReserved40] = 0xA5;
    r[kReserved85] = 0x11;
    r[kFlags] = 0x01 | 0x04 | 0x10 | 0x20;  // codes of output 1, off-timer 1, report, SMS programming
    // Every value in its field's range, so that the controls show it as it is.
    r[kReportPeriod] = 12;
    r[kOutputOffTimes] = 200;
    r[kOutputOffTimes + 1] = 3;
    r[kClipRejectTime] = 240;
    r[kCallTime] = 10;
    r[kSmsConfirmTime] = 30;
    r[kSmsSendTries] = 10;
    r[kEnableCode1] = 'K';
    r[kEnableCode1 + 1] = '1';
    PutText(r, kSmsAccessCode, "ab12");
    r[kClipUserFlags] = 0x01 | 0x08 | 0x80;   // enable output 1, disable output 2, forward unknown SMS
    r[kClipUnknownFlags] = 0x10 | 0x80;       // toggle output 1, and the hidden eighth bit
    r[kExitTimeReaction] = 0x09;
    PutText(r, kSimPin, "1234");
    PutText(r, kSmsCentre, "+48602951111");   // the second preset
    PutText(r, kFirstUserNumber, "+48600100200");
    PutText(r, kFirstInputText, "Alarm: drzwi kierowcy otwarte \xB9\xE6\xEA");  // Polish letters
    // A short text over a longer old one: the old characters after it stay in the tail.
    PutText(r, kFirstInputText + kTextStride, "stary tekst bardzo dlugi");
    PutText(r, kFirstInputText + kTextStride, "nowy");
    // Texts such as "special 62" go to 781 + 11 * 37 = 1188. That text ends at 1224, just before
    // kExitTime at 1225.
    for (int special : {4, 6}) {
        for (int edge : {1, 2})
            PutText(r, SpecialTextOffset(special, edge), "special " + std::to_string(special * 10 + edge));
    }
    // User 2's name and notes.
    // User 2's name and notes (a line break is stored as CR LF).
    PutText(original.notes.bytes, kNotesEntry * 1, "Anna \x8Cwi\xEA" "cka");
    // Entry 1 starts at 282, so its name sits at 282 and its text at 282 + 31 = 313.
    PutText(original.notes.bytes, kNotesEntry * 1 + kNotesText, "garage code 1234\r\ncalls after 18:00");
    // WriteSettingsFile yields nothing on success, so a returned error stops the test before the
    // load.
    ASSERT_FALSE(WriteSettingsFile(original.record, original.notes, PathOf("rich.orv").toStdString()));

    w.files.toLoad = {PathOf("rich.orv")};
    w.window->Button2Click();
    ASSERT_TRUE(w.boxes.shown.empty());
    // These controls are checked first so the test confirms the load reached the window before it
    // saves again.
    EXPECT_EQ(w.Get<QComboBox>("CBcentrum").currentText(), QString("ERA"));
    EXPECT_EQ(w.Get<QLineEdit>("Eosoba2").text(), QString::fromUtf8("Anna Święcka"));
    EXPECT_TRUE(w.Get<QLineEdit>("EPINMOD").isEnabled());

    w.files.toSave = {PathOf("again.orv")};
    w.window->Button1Click();
    ASSERT_TRUE(w.boxes.shown.empty());
    const Content again = ReadBack(PathOf("again.orv"));
    // The record and the notes are compared whole, so any byte a control drops or rewrites makes
    // this fail.
    EXPECT_EQ(again.record, original.record);
    EXPECT_EQ(again.notes, original.notes);
}

// Notes as other programs write them: lines broken by a lone LF, a lone CR or CR CR LF, a NUL
// inside, and 250 bytes of short lines.
struct ForeignNotes {
    // The bytes are held in a std::string so the NUL case keeps its middle byte.
    const char* name;
    std::string bytes;
};

// gtest prints the case by its name instead of dumping its bytes.
void PrintTo(const ForeignNotes& c, std::ostream* out) { *out << c.name; }

class WindowForeignNotes : public ::testing::TestWithParam<ForeignNotes> {};

TEST_P(WindowForeignNotes, ComeBackByteForByteWhenNotEdited)
{
    // A parameterised suite has no WindowFiles fixture, so the test makes its own folder and
    // window.
    QTemporaryDir folder;
    WindowUnderTest w;
    Content original;
    ApplyDefaults(original.record);
    UserNotesText(original.notes, 3).assign(GetParam().bytes);
    const QString loaded = folder.filePath("foreign-notes.orv");
    const QString saved = folder.filePath("saved.orv");
    ASSERT_FALSE(WriteSettingsFile(original.record, original.notes, loaded.toStdString()));

    w.files.toLoad = {loaded};
    w.window->Button2Click();
    w.files.toSave = {saved};
    // The save follows the load with no edit in between, so the foreign line breaks must be
    // written back untouched.
    w.window->Button1Click();
    ASSERT_TRUE(w.boxes.shown.empty());
    EXPECT_EQ(ReadBack(saved).notes, original.notes);
}

// Every fifth character is a LF, so the text runs "xxxx\nxxxx\n…". Exactly one character is added
// per pass, so the result is exactly `size` long, and for 250 the last byte (index 249) is a LF.
std::string ShortLines(std::size_t size)
{
    std::string lines;
    while (lines.size() < size)
        lines += lines.size() % 5 == 4 ? '\n' : 'x';
    return lines;
}

// Each case's name becomes the suffix of its test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowForeignNotes,
    ::testing::Values(ForeignNotes{"LoneLineFeed", "a\nb"}, ForeignNotes{"LoneCarriageReturn", "a\rb"},
                      ForeignNotes{"CarriageReturnTwiceThenLineFeed", "a\r\r\nb"},
                      ForeignNotes{"NulInside", std::string("a\0b", 3)},
                      ForeignNotes{"FullWithLoneLineFeeds", ShortLines(250)}),
    [](const auto& info) { return std::string(info.param.name); });

// Once the operator changes the notes, their lines are stored with CR LF between them.
TEST_F(WindowFiles, EditedNotesAreStoredWithCarriageReturnLineFeed)
{
    Content original;
    ApplyDefaults(original.record);
    // The LF line break in "a\nb" is kept on load; the edit below is what makes the notes count as
    // changed.
    UserNotesText(original.notes, 1).assign("a\nb");
    ASSERT_FALSE(WriteSettingsFile(original.record, original.notes, PathOf("lf.orv").toStdString()));
    w.files.toLoad = {PathOf("lf.orv")};
    w.window->Button2Click();

    auto& memo = w.Get<QPlainTextEdit>("Muser1");
    // The cursor moves to the end so the typed "c" joins "b" and gives "a\r\nbc" once stored.
    memo.moveCursor(QTextCursor::End);
    QTest::keyClicks(&memo, "c");
    w.files.toSave = {PathOf("edited.orv")};
    w.window->Button1Click();
    EXPECT_EQ(UserNotesText(ReadBack(PathOf("edited.orv")).notes, 1), "a\r\nbc");
}

// The exit-time byte is saved as 255 when "300" was typed. The save comes while the field still
// has focus, so the store pass has to take the typed text rather than a value committed on leaving
// the field.
TEST_F(WindowFiles, NumberTypedBeyondTheRangeIsStoredAsTheBoundEvenBeforeTheFieldIsLeft)
{
    auto& exitTime = w.Get<SpinEdit>("SE1190");
    exitTime.selectAll();
    QTest::keyClicks(&exitTime, "300");
    ASSERT_EQ(exitTime.text(), QString("300"));
    w.files.toSave = {PathOf("clamped.orv")};
    w.window->Button1Click();
    EXPECT_EQ(ReadBack(PathOf("clamped.orv")).record.bytes[kExitTime], 255);
}

// Only saves record a proposal. The first save comes before any load, so it proposes an empty
// name. The last save proposes missing.orv even though loading it failed, because that name was
// chosen.
TEST_F(WindowFiles, SaveDialogProposesTheNameLastChosenToLoad)
{
    w.files.toSave = {PathOf("first.orv")};
    w.window->Button1Click();
    w.files.toLoad = {PathOf("first.orv")};
    w.window->Button2Click();
    w.files.toLoad = {PathOf("missing.orv")};  // chosen, though it cannot be loaded
    w.window->Button2Click();
    w.window->Button1Click();                   // cancelled
    ASSERT_EQ(w.files.proposals.size(), 2u);
    EXPECT_EQ(w.files.proposals[0], QString());
    EXPECT_EQ(w.files.proposals[1], PathOf("missing.orv"));
}

// Nothing is queued for either dialog, so both are cancelled. Since `before` is taken after the
// PIN is typed, the record stays equal to it only if a cancelled save writes no controls into the
// model.
TEST_F(WindowFiles, CancellingEitherDialogChangesNothing)
{
    w.Get<QLineEdit>("EPin").setText("9999");
    const TSettingsRecord before = w.model.record;
    w.window->Button1Click();
    w.window->Button2Click();
    EXPECT_EQ(w.model.record, before);
    EXPECT_EQ(w.Get<QLineEdit>("EPin").text(), QString("9999"));
    EXPECT_TRUE(w.boxes.shown.empty());
}

// A default QByteArray is null, so no file is written. QByteArray("") is empty but not null, so
// the Empty case writes a zero-byte file.
struct RefusedFile {
    const char* name;
    const char* fileName;
    QByteArray content;  // written first unless empty
    const char* message;
    const char* reason;  // in brackets after the file's name, or nullptr when the message holds it
};

class WindowRefusedFiles : public ::testing::TestWithParam<RefusedFile> {};

// The box says what went wrong, with which file, and that the editor kept its settings.
TEST_P(WindowRefusedFiles, AreReportedWithTheFileAndChangeNothing)
{
    const RefusedFile& c = GetParam();
    QTemporaryDir folder;
    WindowUnderTest w;
    const QString path = folder.filePath(QString::fromLatin1(c.fileName));
    if (!c.content.isNull()) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
    }
    // These values differ from the start values, so the test can show that a refused load leaves
    // them as they were.
    w.Get<SpinEdit>("SEtestokr").SetValue(7);
    w.Get<QPlainTextEdit>("Muser1").setPlainText("kept");
    const SettingsModel before = w.model;

    w.files.toLoad = {path};
    w.window->Button2Click();

    ASSERT_EQ(w.boxes.shown.size(), 1u);
    const RecordingBoxes::Shown& shown = w.boxes.shown[0];
    // The message only has to start with the expected words. The detail is compared line by line:
    // for Missing the first line is "File: " and the path, otherwise the path with the reason in
    // brackets; the line saying the previous settings are kept comes last.
    EXPECT_TRUE(shown.text.startsWith(QString::fromLatin1(c.message))) << shown.text.toStdString();
    const QStringList expected =
        c.reason ? QStringList{path + " is not a Morvel settings file, or it is damaged (" + c.reason + ")"}
                 : QStringList{"File: " + path};
    EXPECT_EQ(shown.detail.split(u'\n'), expected + QStringList{"The editor still shows the previous settings."});
    EXPECT_EQ(w.model.record, before.record);
    EXPECT_EQ(w.model.notes, before.notes);
    EXPECT_EQ(w.Get<SpinEdit>("SEtestokr").Value(), 7);
    EXPECT_EQ(w.Get<QPlainTextEdit>("Muser1").toPlainText(), QString("kept"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowRefusedFiles,
    ::testing::Values(RefusedFile{"Missing", "missing.orv", {}, "Cannot open file \"", nullptr},
                      RefusedFile{"NotAZlibStream", "foreign.orv", QByteArray("plain text, not settings"), "Error", "not a zlib stream"},
                      RefusedFile{"Empty", "empty.orv", QByteArray(""), "Error", "empty"},
                      RefusedFile{"TruncatedStream", "short.orv", QByteArray::fromHex("789c6360"), "Error", "truncated"}),
    [](const auto& info) { return std::string(info.param.name); });

// The folder does not exist, so the file cannot be created. The box must name the path, and no
// file may be left behind.
TEST_F(WindowFiles, FileThatCannotBeCreatedIsReportedWithItsReason)
{
    w.files.toSave = {PathOf("no-such-folder/settings.orv")};
    w.window->Button1Click();
    ASSERT_EQ(w.boxes.shown.size(), 1u);
    const QString shown = w.boxes.shown[0].text + w.boxes.shown[0].detail;
    EXPECT_TRUE(shown.contains(PathOf("no-such-folder/settings.orv"))) << shown.toStdString();
    EXPECT_FALSE(QFile::exists(PathOf("no-such-folder/settings.orv")));
}

} // namespace
} // namespace morvel::window_test
