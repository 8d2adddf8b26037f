/*
 * Runs the morvel command-line tool and the morvel-sim simulator as child processes and checks
 * their exit codes, standard output and standard error. Mistaken command lines must end with 2 and
 * a message, --help and --version with 0, and files that cannot be read or written with 1 and a
 * single error line. Other tests send data through the tool: defaults then encode into a 2048-byte
 * image, decode of an image alone or onto a base settings file, and dump of a record built with
 * the model's field helpers. The Simulator helper keeps one morvel-sim running for the length of a
 * test, so that a second one can be started against the same link.
 */
#include "model/record_fields.h"
#include "model/settings_file.h"

#include "tool_run.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace morvel {
namespace {

// Each parameter is one whole argument list after the program name. The cases cover commands with
// too few or too many operands, options that end the line without their value, repeated options
// and values such as --wait soon or --wait -1.
class UsageErrors : public testing::TestWithParam<std::vector<std::string>> {};

// Exit code 2 separates a usage error from a file failure, which ends with 1. The message must
// name the program, and nothing may reach stdout, so a script that pipes the output gets nothing
// from a bad call.
TEST_P(UsageErrors, ExitWith2AndAMessage)
{
    const ToolRun run = Morvel(GetParam());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("morvel"), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty());
}

// The blank line in the list separates the set and report cases: an assignment with no value, a
// value with no name, --from without its file, a report with no output or with an output ending in
// .txt, and --show-codes given twice.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, UsageErrors,
    testing::Values(std::vector<std::string>{}, std::vector<std::string>{"frobnicate"},
                    std::vector<std::string>{"encode", "only-one.orv"},
                    std::vector<std::string>{"encode", "a", "b", "c"},
                    std::vector<std::string>{"decode", "image.bin"},
                    std::vector<std::string>{"decode", "image.bin", "out.orv", "--onto"},
                    std::vector<std::string>{"decode", "image.bin", "out.orv", "--into", "base.orv"},
                    std::vector<std::string>{"decode", "image.bin", "out.orv", "--onto", "a.orv", "--onto", "b.orv"},
                    std::vector<std::string>{"dump"}, std::vector<std::string>{"defaults", "a.orv", "b.orv"},
                    std::vector<std::string>{"program", "settings.orv"},
                    std::vector<std::string>{"program", "--speed", "9", "--port", "p", "settings.orv"},
                    std::vector<std::string>{"read", "--port", "p", "--port", "q", "out.orv"},
                    std::vector<std::string>{"read", "out.orv", "--port"},
                    std::vector<std::string>{"program", "--port", "p", "--wait", "soon", "settings.orv"},
                    std::vector<std::string>{"read", "--port", "p", "--wait", "-1", "out.orv"},
                    std::vector<std::string>{"ports", "extra"}, std::vector<std::string>{"ports", "--xml"},
                    std::vector<std::string>{"program", "--port", "p", "--backup", "settings.orv"},
                    std::vector<std::string>{"verify", "settings.orv"},
                    std::vector<std::string>{"verify", "--port", "p", "a.orv", "b.orv"},
                    std::vector<std::string>{"diff", "a.orv"}, std::vector<std::string>{"diff", "--every", "a.orv", "b.orv"},

                    std::vector<std::string>{"set", "a.orv"}, std::vector<std::string>{"set", "a.orv", "SimPin"},
                    std::vector<std::string>{"set", "a.orv", "=1234"},
                    std::vector<std::string>{"set", "a.orv", "--from"}, std::vector<std::string>{"report", "a.orv"},
                    std::vector<std::string>{"report", "a.orv", "out.txt"},
                    std::vector<std::string>{"report", "--show-codes", "--show-codes", "a.orv", "out.pdf"}));

// A mistyped command is answered with the nearest commands, not with the whole usage text.
TEST(UnknownCommand, IsAnsweredWithTheNearestCommands)
{
    // Each pair is what was typed and the exact stderr text. A case slip (Verify), a doubled
    // letter (dumpp) and swapped letters (defualts, dupm) each get one suggestion. frobnicate is
    // near no command and gets the full list of thirteen commands.
    const std::pair<const char*, const char*> cases[] = {
        {"dumpp", "morvel: unknown command \"dumpp\"; did you mean \"dump\"? (see morvel --help)\n"},
        {"defualts", "morvel: unknown command \"defualts\"; did you mean \"defaults\"? (see morvel --help)\n"},
        {"Verify", "morvel: unknown command \"Verify\"; did you mean \"verify\"? (see morvel --help)\n"},
        {"dupm", "morvel: unknown command \"dupm\"; did you mean \"dump\"? (see morvel --help)\n"},
        {"frobnicate", "morvel: unknown command \"frobnicate\"; the commands are \"encode\", \"decode\", \"dump\", "
                       "\"diff\", \"defaults\", \"program\", \"read\", \"verify\", \"ports\", \"report\", \"set\", "
                       "\"batch\" or \"history\" (see morvel --help)\n"},
    };
    for (const auto& [typed, message] : cases) {
        // The trailing a.orv completes the command line, so the only fault left is the command's
        // name.
        const ToolRun run = Morvel({typed, "a.orv"});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, message);
        EXPECT_TRUE(run.out.empty());
    }
}

class Help : public testing::TestWithParam<std::string> {};

TEST_P(Help, PrintsUsageAndSucceeds)
{
    // rfind with position 0 returns 0 only when stdout begins with the usage line of this very
    // command.
    const ToolRun run = Morvel({GetParam(), "--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.rfind("Usage: morvel " + GetParam() + " ", 0), 0u) << run.out;
}

// batch and history are in the list of commands above but are not here, so their --help is not
// checked.
INSTANTIATE_TEST_SUITE_P(Commands, Help,
                         testing::Values("encode", "decode", "dump", "defaults", "program", "read", "verify", "diff",
                                         "ports", "report", "set"));

TEST(Versions, BothProgramsPrintTheirNameAndTheProjectVersion)
{
    // Both executables must print the same version string MORVEL_VERSION, after their own name and
    // a blank, for both -v and --version.
    for (const auto& [program, name] : {std::pair{MORVEL_TOOL, "morvel"}, std::pair{MORVEL_SIM, "morvel-sim"}}) {
        for (const char* option : {"--version", "-v"}) {
            const ToolRun run = RunProgram(program, {option});
            EXPECT_EQ(run.exitCode, 0) << name;
            EXPECT_EQ(run.out, std::string(name) + " " + MORVEL_VERSION + "\n");
        }
    }
}

TEST(SimulatorCommandLine, HelpSucceedsAndMistakesExitWith2)
{
    const ToolRun help = RunProgram(MORVEL_SIM, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("Usage: morvel-sim ", 0), 0u) << help.out;
    // The help must mention --hang-up-after, so the usage text covers that option.
    EXPECT_NE(help.out.find("--hang-up-after"), std::string::npos);
    // The cases are a non-number for --split, a negative --delay, an unknown option, --link at the
    // end without its value and a stray operand. Each must exit 2 with a message that starts with
    // "morvel-sim: " and print nothing on stdout.
    for (const std::vector<std::string>& mistake :
         {std::vector<std::string>{"--split", "x"}, {"--delay", "-5"}, {"--bogus"}, {"--link"}, {"stray-file"}}) {
        const ToolRun run = RunProgram(MORVEL_SIM, mistake);
        EXPECT_EQ(run.exitCode, 2) << mistake.front();
        EXPECT_EQ(run.err.rfind("morvel-sim: ", 0), 0u) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
}

TEST(SimulatorCommandLine, ImpossibleSettingsAreRefusedAtOnce)
{
    // 2048 is one past the last offset of the 2048-byte memory, so it is refused as a usage error
    // (2). A memory file in a folder that does not exist is a failure at run time instead, which
    // exits 1.
    const ToolRun corrupt = RunProgram(MORVEL_SIM, {"--corrupt", "2048"});
    EXPECT_EQ(corrupt.exitCode, 2);
    EXPECT_EQ(corrupt.err, "morvel-sim: --corrupt takes a memory offset from 0 to 2047 (see morvel-sim --help)\n");
    const ToolRun memory = RunProgram(MORVEL_SIM, {"--memory", "/nonexistent/morvel/memory.bin"});
    EXPECT_EQ(memory.exitCode, 1);
    EXPECT_EQ(memory.err.rfind("morvel-sim: cannot keep the memory in /nonexistent/morvel/memory.bin: ", 0), 0u)
        << memory.err;
    EXPECT_TRUE(memory.out.empty()) << memory.out;
}

// A simulator started with --link, until it prints its port.
class Simulator {
public:
    // Waits up to ten seconds for the first line the simulator prints and takes it as the port. If
    // nothing arrives, the port stays empty, and the tests check that with ASSERT_FALSE before
    // they rely on it.
    explicit Simulator(const std::string& link)
    {
        process_.start(QStringLiteral(MORVEL_SIM), {QStringLiteral("--link"), QString::fromStdString(link)});
        if (process_.waitForReadyRead(10000))
            port_ = QString::fromLocal8Bit(process_.readLine()).trimmed().toStdString();
    }
    ~Simulator() { Stop(); }
    const std::string& Port() const { return port_; }
    // Terminates only while the process runs and waits up to ten seconds. After an explicit Stop,
    // the destructor's second call only reads the exit code again, and 0 means the simulator shut
    // down normally on the signal.
    int Stop()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            process_.waitForFinished(10000);
        }
        return process_.exitCode();
    }

private:
    QProcess process_;
    std::string port_;
};

// One simulator serves a link: a second one leaves it alone; a link whose simulator is gone is
// taken over.
TEST_F(MorvelTool, SimulatorLinkIsServedByOneSimulatorAtATime)
{
    // The link is a symbolic link that the simulator makes to its terminal, and it must point at
    // the very port the first simulator printed.
    const std::string link = Path("module");
    Simulator first(link);
    ASSERT_FALSE(first.Port().empty());
    EXPECT_EQ(fs::read_symlink(link), first.Port());

    // A second simulator on a live link must exit 1 and name the owner's PID. It must leave the
    // link pointing at the first simulator's port.
    const ToolRun second = RunProgram(MORVEL_SIM, {"--link", link});
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_EQ(second.err.rfind("morvel-sim: " + link + " is served by another morvel-sim (PID ", 0), 0u) << second.err;
    EXPECT_TRUE(second.out.empty()) << second.out;
    EXPECT_EQ(fs::read_symlink(link), first.Port());

    // A clean stop returns 0 and removes the link. symlink_status is used because exists on a path
    // follows the link to its target.
    EXPECT_EQ(first.Stop(), 0);
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));

    // Left behind by a simulator that was killed: a link to a terminal that is gone.
    fs::create_symlink("/dev/pts/morvel-gone", link);
    // The planted link points into /dev/pts at a name that no terminal has, as a killed owner
    // would leave it. The third simulator must take it over with its own port rather than refuse.
    Simulator third(link);
    ASSERT_FALSE(third.Port().empty());
    EXPECT_EQ(fs::read_symlink(link), third.Port());
}

TEST_F(MorvelTool, DefaultsEncodeToTheStartUpImage)
{
    // defaults writes the starting settings, and encode turns them into the module's 2048-byte
    // memory image. The checked bytes pin down a few fixed places of that image.
    ASSERT_EQ(Morvel({"defaults", Path("x.orv")}).exitCode, 0);
    const ToolRun encode = Morvel({"encode", Path("x.orv"), Path("x.bin")});
    ASSERT_EQ(encode.exitCode, 0) << encode.err;
    const Bytes image = ReadBytes(Path("x.bin"));
    ASSERT_EQ(image.size(), 2048u);
    EXPECT_EQ(image[0], 0xFF);
    EXPECT_EQ(image[1], 0xFF);
    EXPECT_EQ(image[13], 10); // the call time at its control's minimum, as the window stores it
    EXPECT_EQ(image[41], 0xC6);
    EXPECT_EQ(image[43], 0x80);
    EXPECT_EQ(image[1192], 1);
}

TEST_F(MorvelTool, DecodeOfAZeroImageGivesRejectTime241)
{
    // An image of zeros decodes to 241 in record byte 10, so decode converts that field rather
    // than copying it. With no --onto file, the notes come out at their defaults.
    WriteBytes(Path("zero.bin"), Bytes(2048, 0));
    const ToolRun decode = Morvel({"decode", Path("zero.bin"), Path("z.orv")});
    ASSERT_EQ(decode.exitCode, 0) << decode.err;
    TSettingsRecord record;
    TUserNotes notes;
    ASSERT_EQ(ReadSettingsFile(Path("z.orv"), record, notes), std::nullopt);
    EXPECT_EQ(record.bytes[10], 241);
    EXPECT_EQ(record.bytes[33], 4); // access code of four NUL characters
    EXPECT_EQ(notes, TUserNotes{});
}

TEST_F(MorvelTool, DecodeOntoABaseKeepsItsNotesAndReservedBytes)
{
    // The base holds 7 in record byte 13 and a name for user 3. The image sets only its byte 2,
    // which lands in record byte 0 as 9, so image and record offsets differ. After decode --onto,
    // byte 0 comes from the image while byte 13 and the notes come from the base.
    TSettingsRecord base;
    base.bytes[13] = 7;
    TUserNotes notes;
    UserName(notes, 3).assign("Anna");
    ASSERT_EQ(WriteSettingsFile(base, notes, Path("base.orv")), std::nullopt);
    Bytes image(2048, 0);
    image[2] = 9; // reaction time of input 1
    WriteBytes(Path("image.bin"), image);

    const ToolRun decode = Morvel({"decode", Path("image.bin"), Path("out.orv"), "--onto", Path("base.orv")});
    ASSERT_EQ(decode.exitCode, 0) << decode.err;
    TSettingsRecord record;
    TUserNotes readNotes;
    ASSERT_EQ(ReadSettingsFile(Path("out.orv"), record, readNotes), std::nullopt);
    EXPECT_EQ(record.bytes[0], 9);
    EXPECT_EQ(record.bytes[13], 7);
    EXPECT_EQ(readNotes, notes);
}

struct FailureCase {
    std::string name;
    // A leading "@" is replaced with Path of the rest, so "@none.orv" names a file that is never
    // made.
    std::vector<std::string> arguments; // "@" stands for the test's directory
    std::string message;                // expected part of the one-line error
};

// Lets googletest print only the case's name for a parameter, in place of the struct's raw bytes.
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class Failures : public MorvelTool, public testing::WithParamInterface<FailureCase> {};

TEST_P(Failures, ExitWith1AndOneLine)
{
    // Every case gets the same files: text that is not zlib, an empty file, a two-byte zlib header
    // with two bytes of data, and images that are shorter and longer than 2048 bytes.
    WriteBytes(Path("foreign.orv"), {'n', 'o', 't', ' ', 'z', 'l', 'i', 'b'});
    WriteBytes(Path("empty.orv"), {});
    WriteBytes(Path("cut.orv"), {0x78, 0x9C, 0x63, 0x60});
    WriteBytes(Path("short.bin"), Bytes(1700, 0));
    WriteBytes(Path("long.bin"), Bytes(2049, 0));
    std::vector<std::string> arguments = GetParam().arguments;
    for (std::string& argument : arguments)
        if (argument.starts_with("@"))
            argument = Path(argument.substr(1));
    const ToolRun run = Morvel(arguments);
    // A file problem is exit 1, not the 2 of usage errors, and its message must fit on one line of
    // stderr that contains the case's expected text.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(IsOneLine(run.err)) << run.err;
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
}

// The last argument names each test after its case. MissingBase pairs the too-long image with a
// missing base and expects only the base's fault, so the base is reported ahead of the image's
// size. MissingChanges and ChangesNotJson expect the fault of the --from file, although
// foreign.orv is given as the settings file.
INSTANTIATE_TEST_SUITE_P(
    Files, Failures,
    testing::Values(FailureCase{"MissingSettings", {"encode", "@none.orv", "@x.bin"}, "Cannot open file"},
                    FailureCase{"ForeignSettings", {"dump", "@foreign.orv"},
                                "foreign.orv is not a Morvel settings file, or it is damaged (not a zlib stream)\n"},
                    FailureCase{"EmptySettings", {"program", "--port", "@none", "@empty.orv"},
                                "empty.orv is not a Morvel settings file, or it is damaged (empty)\n"},
                    FailureCase{"TruncatedSettings", {"encode", "@cut.orv", "@x.bin"},
                                "cut.orv is not a Morvel settings file, or it is damaged (truncated)\n"},
                    FailureCase{"DeviceForSettings", {"dump", "/dev/null"},
                                "Cannot open file \"/dev/null\". It is a device, not a file"},
                    FailureCase{"DeviceForImage", {"decode", "/dev/zero", "@x.orv"}, "/dev/zero\" is not a file"},
                    FailureCase{"ShortImage", {"decode", "@short.bin", "@x.orv"}, "it holds 1700"},
                    FailureCase{"LongImage", {"decode", "@long.bin", "@x.orv"}, "it holds more"},
                    FailureCase{"MissingBase", {"decode", "@long.bin", "@x.orv", "--onto", "@none.orv"}, "Cannot open file"},
                    FailureCase{"UnwritableTarget", {"defaults", "@no-dir/x.orv"}, "Cannot create file"},
                    FailureCase{"ReportOfMissingSettings", {"report", "@none.orv", "@x.pdf"}, "Cannot open file"},
                    FailureCase{"SetOnMissingSettings", {"set", "@none.orv", "SimPin=1234"}, "Cannot open file"},
                    FailureCase{"MissingChanges", {"set", "@foreign.orv", "--from", "@none.json"}, "cannot read"},
                    FailureCase{"ChangesNotJson", {"set", "@foreign.orv", "--from", "@foreign.orv"}, "not JSON"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST_F(MorvelTool, DumpNamesEveryFieldAndShowsTextsInUtf8)
{
    // The record mixes a quoted Windows-1250 text, reaction and notification bytes and a flags
    // byte. The notes hold CR LF and bytes with no letter. Dump must print texts in UTF-8, with
    // escapes for quotes, CR, LF and unmapped bytes such as \x81.
    TSettingsRecord record;
    InputText(record, 2, 1).assign("Za\xBF\xF3\xB3\xE6 \"drzwi\""); // "Zażółć" in Windows-1250
    record.bytes[InputOutputReactionOffset(1, 1)] = 0x0A;
    record.bytes[SpecialOutputReactionOffset(5, 2)] = 0x81;
    record.bytes[InputNotificationOffset(8, 2)] = 0x06;
    record.bytes[12] = 0x21;
    TUserNotes notes;
    UserNotesText(notes, 1).assign("a\r\nb");
    UserName(notes, 2).assign("Ewa \x81\x98"); // bytes Windows-1250 has no letter for
    ASSERT_EQ(WriteSettingsFile(record, notes, Path("d.orv")), std::nullopt);

    const ToolRun dump = Morvel({"dump", Path("d.orv")});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    // Each line must appear exactly as given. A byte is shown in hex with the meaning of its set
    // bits in brackets. Fields left unset keep zero, as InputOutputReaction[8][2] = 0x00 and
    // SirenTime = 0 show.
    for (const char* line : {"InputText[2][1] = \"Zażółć \\\"drzwi\\\"\"\n",
                             "InputOutputReaction[1][1] = 0x0A (output 1 on, siren on)\n",
                             "SpecialOutputReaction[5][2] = 0x81 (inactive, exit-time function)\n",
                             "InputOutputReaction[8][2] = 0x00 (no output)\n",
                             "InputNotification[8][2] = 0x06 (CLIP user 1, SMS user 2)\n",
                             "Flags = 0x21 (output 1 by SMS, SMS programming)\n",
                             "UserNote[1].Notes = \"a\\r\\nb\"\n", "UserNote[2].Name = \"Ewa \\x81\\x98\"\n",
                             "SirenTime = 0\n"})
        EXPECT_NE(dump.out.find(line), std::string::npos) << line;
    // 33 timers, flags and codes, 60 reaction, notification and reserved bytes, 31 texts,
    // 3 alarm times, 8 notes fields: one line each.
    EXPECT_EQ(std::count(dump.out.begin(), dump.out.end(), '\n'), 138);
}

} // namespace
} // namespace morvel
