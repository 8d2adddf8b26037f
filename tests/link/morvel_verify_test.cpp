// `morvel program` with its read-back and backup, and `morvel verify`, run as processes against
// the simulated module.
#include "model/defaults.h"
#include "model/image_codec.h"
#include "model/record_fields.h"
#include "model/settings_file.h"
#include "pty_module.h"
#include "test_support.h"
#include "tool_process.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

// Its own namespace: the test programs are built with their files compiled together.
namespace morvel::morvel_verify_test {
namespace {

// The line a read prints on stderr once the settings are loaded and saved. Tests check that it is
// absent when a read fails or cannot be saved.
const QString kReadDone = QStringLiteral("zaladowane ustawienia z eprom");

// Runs the tool binary through the shared RunTool, which takes the program path first.
ToolRun Morvel(const QStringList& arguments)
{
    return RunTool(QStringLiteral(MORVEL_TOOL), arguments);
}

// Splits output into lines and drops empty ones, so a trailing newline adds no line.
QStringList Lines(const QString& text)
{
    return text.split(u'\n', Qt::SkipEmptyParts);
}

class ToolAgainstModule : public ::testing::Test {
protected:
    // The input text puts the stop pair "*1" inside the data, so every read here must gather "*1"
    // before the reply really ends. Only user 2 has a phone number.
    ToolAgainstModule()
    {
        ApplyDefaults(settings.record);
        SmsCentre(settings.record).assign("+48602951111");
        UserNumber(settings.record, 2).assign("+48601234567");
        InputText(settings.record, 3, 1).assign("Drzwi *1 otwarte"); // the stop pair in the data
    }
    // Starts the module; call once per test, before the tool runs.
    void Start(sim::ModuleOptions options = {})
    {
        // The module exists only after this, and the helpers below that use `module` need it.
        module = std::make_unique<sim::PtyModule>(options);
        module->Start();
    }
    // Puts the encoded record at the start of an otherwise zeroed module memory; Start() must have
    // run first.
    void HoldInModule(const TSettingsRecord& record)
    {
        TEepromImage image;
        EncodeImage(record, image);
        sim::ModuleMemory memory{};
        std::copy(image.bytes.begin(), image.bytes.end(), memory.begin());
        module->SetMemory(memory);
    }
    // Uses EXPECT rather than ASSERT, so a failed write is reported but the path is still returned
    // for the tool to fail on.
    QString Save(const char* name, const SettingsModel& model) const
    {
        const QString path = dir.filePath(QString::fromUtf8(name));
        EXPECT_FALSE(WriteSettingsFile(model.record, model.notes, path.toStdString()));
        return path;
    }
    QString Port() const { return QString::fromStdString(module->PortPath()); }
    // Saves the current `settings` to in.orv on each call, so changes made to `settings` before
    // the call are what gets programmed. Options go between the port and the file.
    ToolRun Program(QStringList options = {})
    {
        return Morvel(QStringList{QStringLiteral("program"), QStringLiteral("--port"), Port()} + options
                      + QStringList{Save("in.orv", settings)});
    }
    ToolRun Verify(QStringList options = {})
    {
        return Morvel(QStringList{QStringLiteral("verify"), QStringLiteral("--port"), Port()} + options
                      + QStringList{Save("in.orv", settings)});
    }

    QTemporaryDir dir;
    SettingsModel settings;
    std::unique_ptr<sim::PtyModule> module;
};

TEST_F(ToolAgainstModule, ProgramReadsTheModuleBackAndSaysItIsVerified)
{
    Start();
    const ToolRun run = Program();
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Progress on stderr; on stdout the run's summary, then the verdict.
    EXPECT_EQ(Lines(run.err).back(), QString::fromUtf8("Programowanie zakończone pomyślnie."));
    const QStringList lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 2) << run.out.toStdString();
    // The read-back's verdict follows the summary and names the programmed file.
    EXPECT_TRUE(lines[0].startsWith("27 frames, 1195 bytes in ")) << lines[0].toStdString();
    EXPECT_EQ(lines.back(), "verified: the module holds " + dir.filePath("in.orv"));
    // Exactly one read is answered: the read-back after programming.
    EXPECT_EQ(module->Counters().readsAnswered, 1);
}

TEST_F(ToolAgainstModule, NoVerifySkipsTheReadBack)
{
    Start();
    const ToolRun run = Program({QStringLiteral("--no-verify")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(Lines(run.err).back(), QString::fromUtf8("Programowanie zakończone pomyślnie."));
    EXPECT_TRUE(Lines(run.out).back().startsWith("27 frames, 1195 bytes in ")) << run.out.toStdString();
    // With --no-verify, no read reaches the module at all.
    EXPECT_EQ(module->Counters().readsAnswered, 0);
}

// One worn byte: its image offset, the start of the report line it causes, and the closing count
// line.
struct CorruptCase {
    const char* name;
    long imageByte;
    const char* reportLine; // the one line the report has for it (its start, for the checksum)
    const char* count;
};

// Lets gtest print a case by its name.
void PrintTo(const CorruptCase& c, std::ostream* out) { *out << c.name; }

class WornCell : public ToolAgainstModule, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(WornCell, ProgramExitsWith3AndNamesTheFieldOfThatByte)
{
    sim::ModuleOptions options;
    // The simulated module changes its stored byte at this offset, so the read-back differs from
    // the file there.
    options.corruptOffset = GetParam().imageByte;
    Start(options);
    const ToolRun run = Program();
    // Exit 3 means programmed but differing. The difference line sits just before the count line
    // at the end of stdout.
    EXPECT_EQ(run.exitCode, 3) << run.err.toStdString();
    const QStringList lines = Lines(run.out);
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[lines.size() - 2].startsWith(QString::fromUtf8(GetParam().reportLine)))
        << lines[lines.size() - 2].toStdString();
    EXPECT_EQ(lines.back(), QString::fromUtf8(GetParam().count));
    EXPECT_TRUE(run.err.contains("program it again")) << run.err.toStdString();
}

// The cases are a telephone digit, an output reaction byte, a byte whose decoded value is the same
// on both sides (so the raw image byte is added to the report), and the checksum, which is counted
// as a byte rather than a field.
INSTANTIATE_TEST_SUITE_P(
    Bytes, WornCell,
    ::testing::Values(
        CorruptCase{"UserNumberDigit", 135 + 12,
                    "UserNumber[2] (Telephone numbers / User 2 number): file \"+48601234567\", module \"+48601234566\"",
                    "1 field differs"},
        CorruptCase{"ReactionByte", 43 + 4,
                    "InputOutputReaction[3][1] (Inputs / Input 3 / Connecting to GND / Reaction of outputs): "
                    "file 0x80 (inactive), module 0x81 (inactive, delayed reaction)", "1 field differs"},
        CorruptCase{"CopyTheDecoderSkips", 16,
                    "SmsSendTries (Basic / SMS Settings / Amount of tryies sending SMS): "
                    "file 0 [image byte 16 = 0x00], module 0 [image byte 16 = 0x01]", "1 field differs"},
        CorruptCase{"Checksum", 41, "image byte 41 (checksum): file 0x", "1 byte differs"}),
    [](const ::testing::TestParamInfo<CorruptCase>& info) { return std::string(info.param.name); });

TEST_F(ToolAgainstModule, ProgramWhoseReadBackBreaksExitsWith4)
{
    sim::ModuleOptions options;
    options.hangUpAfterBytes = 500; // programming's replies take 112 bytes; the read reply 1703
    Start(options);
    const ToolRun run = Program();
    // Exit 4 means programmed, but with no verdict. The stderr tail gives a single next step: a
    // verify command with this port and file.
    EXPECT_EQ(run.exitCode, 4) << run.out.toStdString();
    // One thing to do, not the read's own "plug it in and read again" besides it.
    EXPECT_TRUE(run.err.endsWith(
        "morvel: programmed, but could not read the module back to verify it: Com port lost (win error code: 5)\n"
        "  Check the cable and the adapter, then check the module with: morvel verify --port " + Port() + " "
        + dir.filePath("in.orv") + "\n"))
        << run.err.toStdString();
    // No verdict line reaches stdout.
    EXPECT_FALSE(run.out.contains("verified"));
}

TEST_F(ToolAgainstModule, VerifyExitsWith0WhenTheModuleHoldsTheFile)
{
    Start();
    HoldInModule(settings.record);
    const ToolRun run = Verify();
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // A match prints one line naming the file.
    EXPECT_EQ(run.out, "module holds " + dir.filePath("in.orv") + "\n");
    // Verifying writes nothing to the module.
    EXPECT_EQ(module->Counters().programmingStarts, 0);
    EXPECT_EQ(module->Counters().framesReceived, 0);
}

TEST_F(ToolAgainstModule, VerifyExitsWith1AndListsTheDifferingFields)
{
    Start();
    // The module holds the file's settings with two changes: user 2's number and one raw byte.
    TSettingsRecord other = settings.record;
    UserNumber(other, 2).assign("+48700800900");
    other.bytes[1227] = 30; // siren time
    HoldInModule(other);
    const ToolRun run = Verify();
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    // One line per differing field, then the count in its plural form.
    EXPECT_EQ(Lines(run.out),
              (QStringList{"UserNumber[2] (Telephone numbers / User 2 number): file \"+48601234567\", module \"+48700800900\"",
                           "SirenTime (Basic / Additional / time of siren alarm): file 1, module 30", "2 fields differ"}));
}

TEST_F(ToolAgainstModule, VerifyExitsWith2WhenTheModuleCannotBeRead)
{
    sim::ModuleOptions cutShort;
    cutShort.hangUpAfterBytes = 1000; // fewer than the 1701 bytes of the reply
    Start(cutShort);
    const ToolRun broken = Verify();
    // Exit 2 means could not verify, distinct from 1 for differs, and stdout stays empty.
    EXPECT_EQ(broken.exitCode, 2);
    EXPECT_TRUE(broken.out.isEmpty()) << broken.out.toStdString();
    EXPECT_TRUE(broken.err.contains("could not verify the module: ")) << broken.err.toStdString();

    // A port that cannot be opened also gives exit 2, with the open error after the
    // could-not-verify prefix.
    const ToolRun noPort = Morvel({QStringLiteral("verify"), QStringLiteral("--port"),
                                   OwnName(QStringLiteral("/dev/no-such-morvel-port")), Save("in.orv", settings)});
    EXPECT_EQ(noPort.exitCode, 2);
    EXPECT_TRUE(noPort.err.startsWith(
        QStringLiteral("morvel: could not verify the module: Unable to open com port (win error code: 2)\n  There is no port ")))
        << noPort.err.toStdString();
}

// Noise ahead of every reply shifts what a reading run gathers. Programming still gets through,
// but no read of that line is taken for the module's memory: no verdict on it, no file from it.
TEST_F(ToolAgainstModule, ALineThatAddsBytesGivesNoVerdictAndNoFile)
{
    sim::ModuleOptions noisy;
    // Five extra bytes go ahead of every reply.
    noisy.garbageBytes = 5;
    Start(noisy);
    // 1703 + 5 = 1708. The length check, not the stop pair, rejects the read.
    const QString mangled = QStringLiteral("the module's reply was 1708 bytes long instead of 1703");

    const ToolRun programmed = Program();
    // Programming still completes and is counted as done, but the read-back is rejected, so the
    // exit code is 4 and the module is not blamed.
    EXPECT_EQ(programmed.exitCode, 4) << programmed.out.toStdString();
    EXPECT_TRUE(programmed.err.contains(mangled)) << programmed.err.toStdString();
    EXPECT_FALSE(programmed.err.contains("replace the module")) << programmed.err.toStdString();
    EXPECT_EQ(module->Counters().programmingsDone, 1);

    const ToolRun verified = Verify();
    EXPECT_EQ(verified.exitCode, 2) << verified.out.toStdString();
    EXPECT_TRUE(verified.out.isEmpty()) << verified.out.toStdString();
    EXPECT_TRUE(verified.err.contains("could not verify the module: " + mangled)) << verified.err.toStdString();

    // Neither the read nor the backup says that the settings were loaded.
    const QString out = dir.filePath("read.orv");
    const ToolRun read = Morvel({QStringLiteral("read"), QStringLiteral("--port"), Port(), out});
    EXPECT_EQ(read.exitCode, 1);
    EXPECT_TRUE(read.err.contains(mangled)) << read.err.toStdString();
    EXPECT_FALSE(read.err.contains(kReadDone)) << read.err.toStdString();
    EXPECT_TRUE(read.out.isEmpty()) << read.out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(out));

    // With --backup the module is read before anything is sent. That read fails, so nothing is
    // programmed and programmingsDone stays at 1.
    const ToolRun backedUp = Program({QStringLiteral("--backup"), dir.filePath("old.orv")});
    EXPECT_EQ(backedUp.exitCode, 1);
    EXPECT_TRUE(backedUp.err.contains("nothing was programmed")) << backedUp.err.toStdString();
    EXPECT_FALSE(backedUp.err.contains(kReadDone)) << backedUp.err.toStdString();
    EXPECT_EQ(module->Counters().programmingsDone, 1);
}

// A read whose settings cannot be saved did not succeed: no success line, no summary.
TEST_F(ToolAgainstModule, ReadThatCannotBeSavedSaysNothingOfSuccess)
{
    Start();
    // The target folder does not exist. The module is read (one read answered), then saving fails
    // with exit 1 and no success line.
    const ToolRun read = Morvel({QStringLiteral("read"), QStringLiteral("--port"), Port(), dir.filePath("no-such-folder/x.orv")});
    EXPECT_EQ(read.exitCode, 1);
    EXPECT_TRUE(read.err.contains("Cannot create file")) << read.err.toStdString();
    EXPECT_FALSE(read.err.contains(kReadDone)) << read.err.toStdString();
    EXPECT_TRUE(read.out.isEmpty()) << read.out.toStdString();
    EXPECT_EQ(module->Counters().readsAnswered, 1);

    const ToolRun saved = Morvel({QStringLiteral("read"), QStringLiteral("--port"), Port(), dir.filePath("x.orv")});
    EXPECT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    // A read that saves prints exactly the load line on stderr.
    EXPECT_EQ(saved.err, kReadDone + u'\n');
    EXPECT_TRUE(saved.out.startsWith("1703 bytes in ")) << saved.out.toStdString();
}

// A template that informs a user without a phone number is programmed, with a warning before the
// first frame; the JSON document carries it.
TEST_F(ToolAgainstModule, ProgramWarnsOfAUserInformedWithoutANumberAndGoesOn)
{
    Start();
    // User 1 has no number in the fixture's settings, so this notification makes programming warn.
    settings.record.bytes[InputNotificationOffset(1, 1)] = 0x03; // SMS and CLIP to user 1
    const QString warning = QStringLiteral(
        "morvel: warning: user 1 has no phone number, but is informed by InputNotification[1][1] (SMS user 1, CLIP user 1)\n");
    const ToolRun run = Program();
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The warning comes before the first progress line, and the run still programs.
    EXPECT_TRUE(run.err.startsWith(warning + QString::fromUtf8("Rozpoczęcie programowania.\n"))) << run.err.toStdString();
    EXPECT_EQ(module->Counters().programmingsDone, 1);

    const ToolRun json = Program({QStringLiteral("--json")});
    EXPECT_EQ(json.exitCode, 0) << json.err.toStdString();
    EXPECT_TRUE(json.err.startsWith(warning)) << json.err.toStdString();
    const QJsonArray warnings = QJsonDocument::fromJson(json.out.toUtf8()).object()["warnings"].toArray();
    ASSERT_EQ(warnings.size(), 1) << json.out.toStdString();
    // The JSON text is the warning without its "morvel: warning: " prefix and its newline;
    // `fields` names the setting that informs the user.
    EXPECT_EQ("morvel: warning: " + warnings[0]["text"].toString() + "\n", warning);
    EXPECT_EQ(warnings[0]["fields"].toArray(), QJsonArray{QStringLiteral("InputNotification[1][1]")});
}

// A file programmed and read back onto itself is the same file to diff as to verify.
TEST_F(ToolAgainstModule, DiffOfAFileAndItsReadBackAgreesWithVerify)
{
    Start();
    const ToolRun programmed = Program();
    ASSERT_EQ(programmed.exitCode, 0) << programmed.err.toStdString();
    const QString file = dir.filePath("in.orv");
    const QString back = dir.filePath("back.orv");
    // Reads the module onto in.orv into back.orv, so back.orv takes its notes from in.orv.
    const ToolRun read = Morvel({QStringLiteral("read"), QStringLiteral("--port"), Port(), QStringLiteral("--onto"), file, back});
    ASSERT_EQ(read.exitCode, 0) << read.err.toStdString();

    const ToolRun diff = Morvel({QStringLiteral("diff"), file, back});
    // diff reports nothing and exits 0, and verify accepts back.orv: the two agree.
    EXPECT_EQ(diff.exitCode, 0) << diff.out.toStdString();
    EXPECT_TRUE(diff.out.isEmpty()) << diff.out.toStdString();
    EXPECT_EQ(Morvel({QStringLiteral("verify"), QStringLiteral("--port"), Port(), back}).exitCode, 0);
    // The four characters a module always holds of the SMS access code differ in bytes the window
    // does not show and the module gets alike.
    const ToolRun all = Morvel({QStringLiteral("diff"), QStringLiteral("--all"), file, back});
    EXPECT_EQ(all.exitCode, 1);
    EXPECT_TRUE(all.out.startsWith("SmsAccessCode ")) << all.out.toStdString();
}

// Every command that writes a settings file or an image refuses to replace one unless given
// --force, before it reads the module or programs anything.
TEST_F(ToolAgainstModule, CommandsThatCreateAFileReplaceOneOnlyWithForce)
{
    Start();
    HoldInModule(settings.record);
    const QString image = dir.filePath("image.bin");
    // An image file for the decode case, made from the saved settings.
    ASSERT_EQ(Morvel({QStringLiteral("encode"), Save("in.orv", settings), image}).exitCode, 0);
    const QString taken = dir.filePath("customer.orv");
    const QByteArray kept("a customer's file");
    struct Case {
        QStringList arguments; // the target is `taken`
    };
    const Case cases[] = {
        {{"defaults", taken}},
        {{"decode", image, taken}},
        {{"encode", dir.filePath("in.orv"), taken}},
        {{"read", "--port", Port(), taken}},
        {{"program", "--port", Port(), "--backup", taken, dir.filePath("in.orv")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        // Before each case the target is rewritten with known content, so a refusal can be checked
        // to leave it unchanged.
        QFile file(taken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(kept);
        file.close();
        const sim::ModuleCounters before = module->Counters();

        const ToolRun refused = Morvel(c.arguments);
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_EQ(refused.err, "morvel: \"" + taken + "\" exists: nothing was written; give --force to replace it\n");
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), kept);
        file.close();
        // The refusal comes before any read or programming start: both counters are as they were
        // before the run.
        EXPECT_EQ(module->Counters().readsAnswered, before.readsAnswered);
        EXPECT_EQ(module->Counters().programmingStarts, before.programmingStarts);

        // The same command with --force succeeds and replaces the content.
        const ToolRun forced = Morvel(c.arguments + QStringList{QStringLiteral("--force")});
        EXPECT_EQ(forced.exitCode, 0) << forced.err.toStdString();
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_NE(file.readAll(), kept);
    }

    // Not even --force puts a file in the place of a folder: refused before the module is read.
    const int reads = module->Counters().readsAnswered;
    const ToolRun folder = Morvel({QStringLiteral("read"), QStringLiteral("--port"), Port(), QStringLiteral("--force"), dir.path()});
    EXPECT_EQ(folder.exitCode, 1);
    EXPECT_EQ(folder.err, "morvel: \"" + dir.path() + "\" is a folder, a device or a pipe: nothing was written; name a file\n");
    EXPECT_EQ(module->Counters().readsAnswered, reads);
}

TEST_F(ToolAgainstModule, BackupHoldsTheModulesOldSettings)
{
    Start();
    TSettingsRecord old;
    ApplyDefaults(old);
    // The module holds defaults plus user 1's number; the file to program has user 2's number
    // instead.
    UserNumber(old, 1).assign("+48500100200");
    HoldInModule(old);
    const QString backup = dir.filePath("old.orv");
    const ToolRun run = Program({QStringLiteral("--backup"), backup});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("the module's old settings are saved in " + backup)) << run.err.toStdString();

    SettingsModel saved;
    ASSERT_FALSE(ReadSettingsFile(backup.toStdString(), saved.record, saved.notes));
    EXPECT_EQ(UserNumber(std::as_const(saved.record), 1), "+48500100200");
    // The backup holds the module's record: user 2 empty and notes at their default, since only a
    // record went into the module.
    EXPECT_EQ(UserNumber(std::as_const(saved.record), 2), "");
    EXPECT_EQ(saved.notes, TUserNotes{});
    // Restoring is programming the backup.
    const ToolRun restore = Morvel({QStringLiteral("program"), QStringLiteral("--port"), Port(), backup});
    EXPECT_EQ(restore.exitCode, 0) << restore.err.toStdString();
    // One programming from the first run and one from the restore.
    EXPECT_EQ(module->Counters().programmingsDone, 2);
}

// A way the backup before programming can fail, with the text expected in stderr.
struct BackupFailure {
    const char* name;
    long hangUpAfter;   // -1: the module answers
    const char* target; // relative to the test's directory
    const char* message;
};

void PrintTo(const BackupFailure& c, std::ostream* out) { *out << c.name; }

class BackupThatFails : public ToolAgainstModule, public ::testing::WithParamInterface<BackupFailure> {};

TEST_P(BackupThatFails, ProgramsNothing)
{
    sim::ModuleOptions options;
    options.hangUpAfterBytes = GetParam().hangUpAfter;
    Start(options);
    const ToolRun run = Program({QStringLiteral("--backup"), dir.filePath(QString::fromUtf8(GetParam().target))});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(GetParam().message)) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("nothing was programmed")) << run.err.toStdString();
    // Each failure stops the run before programming starts.
    EXPECT_EQ(module->Counters().programmingStarts, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, BackupThatFails,
    ::testing::Values(BackupFailure{"UnwritableFile", -1, "no-such-folder/old.orv", "Cannot create file"},
                      BackupFailure{"ReadCutShort", 100, "old.orv", "Com port lost"}),
    [](const ::testing::TestParamInfo<BackupFailure>& info) { return std::string(info.param.name); });

// Parses stdout as one JSON object and records a test failure when it does not parse, in which
// case an empty object comes back.
QJsonObject Json(const ToolRun& run)
{
    QJsonParseError error;
    const QJsonObject json = QJsonDocument::fromJson(run.out.toUtf8(), &error).object();
    EXPECT_EQ(error.error, QJsonParseError::NoError) << run.out.toStdString();
    return json;
}

TEST_F(ToolAgainstModule, JsonOfProgramAndVerifyHoldsTheSameVerdict)
{
    sim::ModuleOptions options;
    // The same worn digit as the UserNumberDigit case.
    options.corruptOffset = 135 + 12;
    Start(options);
    const ToolRun program = Program({QStringLiteral("--json")});
    EXPECT_EQ(program.exitCode, 3);
    const QJsonObject programmed = Json(program);
    EXPECT_TRUE(programmed["programmed"].toBool());
    const QJsonObject verification = programmed["verification"].toObject();
    EXPECT_EQ(verification["verdict"].toString(), QStringLiteral("different"));
    // The first difference names the field; its module side carries both the raw value and the
    // quoted text.
    EXPECT_EQ(verification["differences"].toArray().at(0)["name"].toString(), QStringLiteral("UserNumber[2]"));
    EXPECT_EQ(verification["differences"].toArray().at(0)["module"].toObject(),
              (QJsonObject{{"value", "+48601234566"}, {"text", "\"+48601234566\""}}));
    EXPECT_TRUE(program.err.contains(QString::fromUtf8("Programowanie zakończone pomyślnie."))); // progress on stderr

    const ToolRun verify = Verify({QStringLiteral("--json")});
    EXPECT_EQ(verify.exitCode, 1);
    const QJsonObject verified = Json(verify);
    EXPECT_EQ(verified["verdict"].toString(), QStringLiteral("different"));
    // verify --json lists the same differences as the verification inside program --json.
    EXPECT_EQ(verified["differences"].toArray(), verification["differences"].toArray());
}

// Scripts read --json whatever happened: trouble before the module is reached is a document too,
// with the exit status the text mode gives.
TEST_F(ToolAgainstModule, JsonIsOneDocumentAlsoWhenThereIsNoVerdict)
{
    const QString missingFile = dir.filePath("missing.orv");
    const QString neverThere = OwnName(QStringLiteral("/dev/no-such-morvel-port"));
    const QString good = Save("in.orv", settings);
    struct Case {
        QStringList arguments;
        int exitCode;
        QString error;
    };
    // Each case gives a file or port problem before any verdict. verify exits 2 and program exits
    // 1, as in text mode.
    const Case cases[] = {
        {{"verify", "--json", "--port", neverThere, missingFile}, 2, "Cannot open file"},
        {{"verify", "--json", "--port", neverThere, "--wait", "0.2", good}, 2, neverThere + " did not appear within 0.2 s"},
        {{"program", "--json", "--port", neverThere, "--wait", "0.2", good}, 2, neverThere + " did not appear within 0.2 s"},
        {{"program", "--json", "--port", neverThere, missingFile}, 1, "Cannot open file"},
        {{"program", "--json", "--port", neverThere, "--backup", dir.filePath("no-such-folder/old.orv"), good}, 1,
         "nothing was programmed: the module's old settings could not be saved first: Unable to open com port"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const ToolRun run = Morvel(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        const QJsonObject json = Json(run);
        if (c.arguments[0] == "verify") {
            EXPECT_EQ(json["verdict"].toString(), QStringLiteral("could not verify"));
        } else {
            EXPECT_FALSE(json["programmed"].toBool());
        }
        // The document repeats the exit status, and its error text starts as the case expects.
        EXPECT_EQ(json["exit"].toInt(), c.exitCode);
        EXPECT_TRUE(json["error"].toString().startsWith(c.error)) << run.out.toStdString();
    }
}

} // namespace
} // namespace morvel::morvel_verify_test
