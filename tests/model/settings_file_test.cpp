/*
 * Drives the settings file reader and writer end to end on a POSIX system: files are saved with
 * WriteSettingsFile and read with ReadSettingsFile, or built with zlib directly so that damaged,
 * foreign and oversized streams can be offered to the reader. Each test works in a fresh folder of
 * its own, made in SetUp and removed in TearDown. The fixture's record_ and notes_ start filled
 * with sentinel bytes, so a refused load can be shown to have changed nothing. Failed saves are
 * provoked with a FIFO, a terminal, a directory in the way, a file size limit, an ordinary user
 * and a full tmpfs, and each such test then checks that the old file and the folder listing are as
 * before. The last two tests call InflateSettings and DeflateSettings directly through reader and
 * writer callbacks.
 */
#include "model/record_fields.h"
#include "model/settings_file.h"
#include "model/settings_stream.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <unistd.h>

// Its own namespace: the test programs are built with their files compiled together.
namespace morvel::settings_file_test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Length of the inflated content the reader takes: streams holding fewer bytes are refused, and
// longer ones are read up to this length.
constexpr std::size_t kContentSize = 2356; // record 1228 + notes 1128

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty vector, since the
// iterator over a failed stream is at its end at once.
Bytes ReadBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Writes the bytes with no text translation and replaces any file of that name.
void WriteBytes(const fs::path& file, const Bytes& bytes)
{
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A zlib stream of the given content, built with zlib directly.
Bytes Compress(const Bytes& content, int level = Z_DEFAULT_COMPRESSION)
{
    // compressBound gives the largest stream compress2 can make from this length, so the buffer
    // never runs short; compress2 then sets size to the bytes it really used, and the resize drops
    // the rest.
    uLongf size = compressBound(static_cast<uLong>(content.size()));
    Bytes stream(size);
    EXPECT_EQ(compress2(stream.data(), &size, content.data(), static_cast<uLong>(content.size()), level), Z_OK);
    stream.resize(size);
    return stream;
}

Bytes Uncompress(const Bytes& stream, std::size_t expectedSize)
{
    // uncompress lowers size to what it produced and fails if the content needs more room than
    // expectedSize. Passing one byte more than the content should hold lets content one byte too
    // long still inflate and show in the comparison.
    Bytes content(expectedSize);
    uLongf size = static_cast<uLongf>(content.size());
    EXPECT_EQ(uncompress(content.data(), &size, stream.data(), static_cast<uLong>(stream.size())), Z_OK);
    content.resize(size);
    return content;
}

// Content whose every byte differs from its neighbours, so that a shifted or missing byte shows.
Bytes PatternContent(std::size_t size)
{
    Bytes content(size);
    // Consecutive bytes differ by 7, or by 8 where i crosses a multiple of 256, so no neighbour
    // repeats, and bytes 256 apart differ by 1. For example, i = 255 gives 1785 % 256 = 249, and i
    // = 256 gives 1793 % 256 = 1.
    for (std::size_t i = 0; i < size; ++i)
        content[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    return content;
}

class SettingsFile : public testing::Test {
protected:
    void SetUp() override
    {
        std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(test.begin(), test.end(), '/', '-'); // parameterised names hold a slash
        // The process id and the test name keep concurrent runs and different tests out of each
        // other's folders; remove_all clears whatever a crashed earlier run left under the same
        // name.
        directory_ = fs::temp_directory_path() / ("morvel-file-test-" + std::to_string(::getpid()) + "-" + test);
        fs::remove_all(directory_);
        fs::create_directories(directory_);
        // What the program holds before a load: must survive every refused file.
        record_.bytes.fill(0x11);
        notes_.bytes.fill(0x22);
    }
    // Removes the folder with everything the test made in it; a symbolic link is removed, not its
    // target.
    void TearDown() override { fs::remove_all(directory_); }

    fs::path Path(const std::string& name) const { return directory_ / name; }

    // Names of the entries directly in the folder, sorted, so that a test can compare the listing
    // with a fixed list and spot any temporary file left behind.
    std::vector<std::string> DirectoryEntries(const fs::path& directory) const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(directory))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Checks that record_ and notes_ still hold the sentinel bytes SetUp put there, that is, that
    // a failed read wrote nothing into them.
    void ExpectUntouched() const
    {
        TSettingsRecord record;
        record.bytes.fill(0x11);
        TUserNotes notes;
        notes.bytes.fill(0x22);
        EXPECT_EQ(record_, record);
        EXPECT_EQ(notes_, notes);
    }

    fs::path directory_;
    TSettingsRecord record_;
    TUserNotes notes_;
};

TEST_F(SettingsFile, RoundTripKeepsEveryByteAndUsesTheDefaultZlibHeader)
{
    TSettingsRecord record;
    // Bytes that no named field covers; the whole-record comparison below shows the file carries
    // them too.
    record.bytes[13] = 0x5A; // reserved
    record.bytes[86] = 0xA5; // reserved
    // The shorter number is assigned after the longer one, so the record keeps the longer one's
    // tail, and the round trip must keep that tail as well.
    SmsCentre(record).assign("+48602951111");
    SmsCentre(record).assign("+48"); // leaves a stale tail
    InputText(record, 4, 2).assign("Otwarte drzwi \xB9\xE6\xEA"); // Windows-1250 letters
    TUserNotes notes;
    UserName(notes, 2).assign("Jan Kowalski");
    UserNotesText(notes, 4).assign("Line one\r\nLine two");

    const fs::path file = Path("a.orv");
    ASSERT_EQ(WriteSettingsFile(record, notes, file), std::nullopt);
    const Bytes stream = ReadBytes(file);
    ASSERT_GE(stream.size(), 2u);
    // 0x78 0x9C is the zlib header for the default compression level.
    EXPECT_EQ(stream[0], 0x78);
    EXPECT_EQ(stream[1], 0x9C);
    Bytes expectedContent(record.bytes.begin(), record.bytes.end());
    expectedContent.insert(expectedContent.end(), notes.bytes.begin(), notes.bytes.end());
    // The inflated content is the record's bytes followed directly by the notes' bytes, with
    // nothing before, between or after them.
    EXPECT_EQ(Uncompress(stream, kContentSize + 1), expectedContent);

    // Reading into the sentinel-filled members must overwrite every byte of both.
    ASSERT_EQ(ReadSettingsFile(file, record_, notes_), std::nullopt);
    EXPECT_EQ(record_, record);
    EXPECT_EQ(notes_, notes);
    // Only the saved file is in the folder: no temporary or backup file remains.
    EXPECT_EQ(DirectoryEntries(directory_), std::vector<std::string>{"a.orv"});
}

TEST_F(SettingsFile, SavingOverAnExistingFileReplacesIt)
{
    const fs::path file = Path("same.orv");
    // A larger file of unrelated bytes already has the name.
    WriteBytes(file, Bytes(5000, 0xEE));
    TSettingsRecord record;
    record.bytes[0] = 42;
    ASSERT_EQ(WriteSettingsFile(record, TUserNotes{}, file), std::nullopt);
    ASSERT_EQ(ReadSettingsFile(file, record_, notes_), std::nullopt);
    EXPECT_EQ(record_, record);
    EXPECT_EQ(DirectoryEntries(directory_), std::vector<std::string>{"same.orv"});
}

// One stream the reader must accept; its name becomes the name of the test case.
struct AcceptedCase {
    std::string name;
    Bytes file;
};

// Lets gtest print a case by its name instead of dumping its bytes.
void PrintTo(const AcceptedCase& c, std::ostream* out) { *out << c.name; }

// A valid stream followed by bytes that belong to no stream, the last three like the start of
// another zlib stream; the reader must still accept the first stream alone.
Bytes WithTrailingBytes()
{
    Bytes file = Compress(PatternContent(kContentSize));
    const Bytes garbage{'t', 'r', 'a', 'i', 'l', 0x78, 0x9C, 0x00};
    file.insert(file.end(), garbage.begin(), garbage.end());
    return file;
}

class AcceptedFiles : public SettingsFile, public testing::WithParamInterface<AcceptedCase> {};

TEST_P(AcceptedFiles, LoadTheFirst2356BytesOfContent)
{
    const fs::path file = Path("in.orv");
    WriteBytes(file, GetParam().file);
    ASSERT_EQ(ReadSettingsFile(file, record_, notes_), std::nullopt);
    const Bytes expected = PatternContent(kContentSize);
    // The record comes from the first 1228 content bytes. std::equal runs only over the record's
    // length, so in the longer cases the bytes past 2356 are never compared.
    EXPECT_TRUE(std::equal(record_.bytes.begin(), record_.bytes.end(), expected.begin()));
    // The notes come from content offset 1228 onwards, right after the record block.
    EXPECT_TRUE(std::equal(notes_.bytes.begin(), notes_.bytes.end(), expected.begin() + 1228));
}

// Level 0 makes stored blocks. The 3000-byte and 1 MiB cases show that content longer than 2356
// bytes is accepted, and 1 MiB is the most the reader takes, as the refused case one byte past it
// shows.
INSTANTIATE_TEST_SUITE_P(
    Streams, AcceptedFiles,
    testing::Values(AcceptedCase{"Exact", Compress(PatternContent(kContentSize))},
                    AcceptedCase{"Stored", Compress(PatternContent(kContentSize), 0)},
                    AcceptedCase{"TrailingBytesAfterTheStream", WithTrailingBytes()},
                    AcceptedCase{"LongerContent", Compress(PatternContent(3000))},
                    AcceptedCase{"ContentOfOneMebibyte", Compress(PatternContent(1024 * 1024))}),
    [](const testing::TestParamInfo<AcceptedCase>& info) { return info.param.name; });

// A stream the reader must refuse; detail is the text expected inside the parentheses of the
// error's detail.
struct RefusedCase {
    std::string name;
    Bytes file;
    std::string detail;
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

// The first keep bytes of a stream. keep must not exceed the size, or resize would pad with zeros.
Bytes Cut(Bytes bytes, std::size_t keep)
{
    bytes.resize(keep);
    return bytes;
}

// Flips the lowest bit of the byte fromEnd places from the end, so 1 changes the last byte;
// fromEnd must lie between 1 and the size.
Bytes WithFlippedByte(Bytes bytes, std::size_t fromEnd)
{
    bytes[bytes.size() - fromEnd] ^= 0x01;
    return bytes;
}

// Damage inside the notes block of a stored stream: the record block inflates cleanly.
Bytes DamagedInNotes()
{
    Bytes file = Compress(PatternContent(kContentSize), 0);
    // The last 4 bytes are the Adler-32 trailer, so this is the 100th content byte from the end,
    // well inside the 1128-byte notes block.
    file[file.size() - 4 - 100] ^= 0xFF; // a content byte near the end, before the trailer
    return file;
}

// A stream that never ends: empty stored blocks carry no content, only length.
Bytes EndlessEmptyBlocks()
{
    // 0x78 0x01 is a valid zlib header. 500,000 blocks of 5 bytes make 2,500,002 bytes in all,
    // past the 2,097,152-byte cap named in the expected detail, while adding no content at all.
    Bytes file{0x78, 0x01};
    const Bytes emptyStoredBlock{0x00, 0x00, 0x00, 0xFF, 0xFF}; // not final, stored, length 0
    for (int i = 0; i < 500'000; ++i)
        file.insert(file.end(), emptyStoredBlock.begin(), emptyStoredBlock.end());
    return file;
}

// Built once before the tests run and shared by the cut and flipped cases.
const Bytes kFullStream = Compress(PatternContent(kContentSize));

class RefusedFiles : public SettingsFile, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedFiles, ChangeNothingAndSayWhy)
{
    const fs::path file = Path("in.orv");
    WriteBytes(file, GetParam().file);
    const std::optional<FileError> error = ReadSettingsFile(file, record_, notes_);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->message, "Error");
    EXPECT_EQ(error->detail, file.string() + " is not a Morvel settings file, or it is damaged (" + GetParam().detail + ")");
    // Whatever the reason, record_ and notes_ keep their sentinel bytes, so no part of the content
    // reached them.
    ExpectUntouched();
}

// A lone 0x78 counts as a cut stream, while a lone line break is refused as foreign, so the reason
// depends on whether the bytes present could begin a zlib stream. The cut at 1000 bytes falls in
// the record block: after 2 header bytes and 5 bytes of stored-block header, it keeps 993 of the
// record's 1228 bytes. Dropping 2 bytes cuts the 4-byte trailer in half, and flipping the last
// byte changes it.
INSTANTIATE_TEST_SUITE_P(
    Streams, RefusedFiles,
    testing::Values(
        RefusedCase{"Empty", {}, "empty"},
        RefusedCase{"OneByteOfAZlibHeader", {0x78}, "truncated"},
        RefusedCase{"OneLineBreak", {'\n'}, "not a zlib stream"},
        RefusedCase{"ForeignText", {'h', 'e', 'l', 'l', 'o', ',', ' ', 'w', 'o', 'r', 'l', 'd', '\n'}, "not a zlib stream"},
        RefusedCase{"GzipFile", {0x1F, 0x8B, 0x08, 0x00, 0, 0, 0, 0, 0, 3, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                    "not a zlib stream"},
        RefusedCase{"ShortContent", Compress(PatternContent(1200)), "holds 1200 bytes instead of 2356"},
        RefusedCase{"NoContent", Compress({}), "holds 0 bytes instead of 2356"},
        RefusedCase{"CutInTheRecordBlock", Cut(Compress(PatternContent(kContentSize), 0), 1000), "truncated"},
        RefusedCase{"CutBeforeTheTrailer", Cut(kFullStream, kFullStream.size() - 2), "truncated"},
        RefusedCase{"ChecksumMismatch", WithFlippedByte(kFullStream, 1), "checksum mismatch"},
        RefusedCase{"DamagedInTheNotesBlock", DamagedInNotes(), "checksum mismatch"},
        RefusedCase{"ContentPastOneMebibyte", Compress(PatternContent(1024 * 1024 + 1)),
                    "holds more than 1048576 bytes"},
        RefusedCase{"EndlessEmptyBlocks", EndlessEmptyBlocks(), "zlib stream goes on past 2097152 bytes"}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

TEST_F(SettingsFile, MissingFileCannotBeOpened)
{
    const fs::path file = Path("missing.orv");
    const std::optional<FileError> error = ReadSettingsFile(file, record_, notes_);
    ASSERT_TRUE(error.has_value());
    // The message ends with the system's text for a missing file.
    EXPECT_EQ(error->message, "Cannot open file \"" + file.string() + "\". No such file or directory");
    ExpectUntouched();
}

TEST_F(SettingsFile, DirectoryCannotBeOpened)
{
    const std::optional<FileError> error = ReadSettingsFile(directory_, record_, notes_);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->message, "Cannot open file \"" + directory_.string() + "\". Is a directory");
    ExpectUntouched();
}

// Names that are no regular file: a terminal and a pipe would block a read for ever, and a save
// would put a plain file in their place.
enum class NodeKind { Pipe, Terminal };

// Each case makes a node named module.orv in the test's folder. terminal_ keeps the
// pseudo-terminal's master open, because the slave device goes away when the master is closed;
// TearDown closes it.
class NotAFile : public SettingsFile, public testing::WithParamInterface<NodeKind> {
protected:
    // The node, named in the test's folder (a terminal through a link, as a typed port is).
    fs::path MakeNode()
    {
        const fs::path name = Path("module.orv");
        if (GetParam() == NodeKind::Pipe) {
            EXPECT_EQ(::mkfifo(name.c_str(), 0600), 0);
            return name;
        }
        terminal_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        EXPECT_GE(terminal_, 0);
        // grantpt and unlockpt make the slave device usable; ptsname then names it, and the link
        // gives it a .orv name in the test folder.
        EXPECT_EQ(::grantpt(terminal_), 0);
        EXPECT_EQ(::unlockpt(terminal_), 0);
        fs::create_symlink(::ptsname(terminal_), name);
        return name;
    }
    void TearDown() override
    {
        // Closes the master before the folder goes; the link left dangling is removed with the
        // rest.
        if (terminal_ >= 0)
            ::close(terminal_);
        SettingsFile::TearDown();
    }
    const char* Why() const
    {
        return GetParam() == NodeKind::Pipe ? "It is a pipe (FIFO), not a file: a settings file must be a regular file."
                                            : "It is a device, not a file: a settings file must be a regular file.";
    }

    int terminal_ = -1;
};

TEST_P(NotAFile, IsRefusedAtOnceWhenReadAndKeptWhenWritten)
{
    const fs::path node = MakeNode();
    const std::optional<FileError> read = ReadSettingsFile(node, record_, notes_);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->message, "Cannot open file \"" + node.string() + "\". " + Why());
    ExpectUntouched();

    // fs::status follows the link, so for the terminal this is the device's type. After the failed
    // save it must still be the same kind of node, not a regular file.
    const fs::file_type before = fs::status(node).type();
    const std::optional<FileError> written = WriteSettingsFile(record_, notes_, node);
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(written->message.rfind("Cannot create file \"" + node.string() + "\". ", 0), 0u) << written->message;
    EXPECT_EQ(fs::status(node).type(), before);
    // Only the node is there, so the save left no file of its own.
    EXPECT_EQ(DirectoryEntries(directory_), std::vector<std::string>{"module.orv"});
}

// Names the two cases Pipe and Terminal in the test names.
INSTANTIATE_TEST_SUITE_P(Nodes, NotAFile, testing::Values(NodeKind::Pipe, NodeKind::Terminal),
                         [](const testing::TestParamInfo<NodeKind>& info) {
                             return std::string(info.param == NodeKind::Pipe ? "Pipe" : "Terminal");
                         });

TEST_F(SettingsFile, FileInAMissingDirectoryCannotBeCreated)
{
    // The parent folder of this path does not exist.
    const fs::path file = Path("no-such-dir") / "x.orv";
    const std::optional<FileError> error = WriteSettingsFile(TSettingsRecord{}, TUserNotes{}, file);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->message, "Cannot create file \"" + file.string() + "\". No such file or directory");
    // The save made neither the folder nor anything else.
    EXPECT_TRUE(DirectoryEntries(directory_).empty());
}

TEST_F(SettingsFile, FailedRenameLeavesNoTemporaryFile)
{
    // A directory of that name cannot be replaced by a file.
    const fs::path target = Path("taken.orv");
    fs::create_directory(target);
    const std::optional<FileError> error = WriteSettingsFile(TSettingsRecord{}, TUserNotes{}, target);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->message.rfind("Cannot create file \"" + target.string() + "\". ", 0), 0u) << error->message;
    // Only the directory remains, so whatever the save wrote before it failed was removed again.
    EXPECT_EQ(DirectoryEntries(directory_), std::vector<std::string>{"taken.orv"});
}

// Saves over `file` in a child process that may write only a few bytes per file, as on a disk
// that fills up. The limit also cuts the child's own error output, so the outcome is told by
// the exit code: 3 for the expected write error, 4 for any other failure, 0 for success.
void SaveWithFileSizeLimit(const fs::path& file)
{
    std::signal(SIGXFSZ, SIG_IGN); // make the kernel report EFBIG instead of killing the writer
    // Soft and hard limit of 16 bytes for any file this process writes. This runs only in the
    // child of EXPECT_EXIT, so the test process itself keeps its limit and its SIGXFSZ handling.
    const rlimit limit{16, 16};
    setrlimit(RLIMIT_FSIZE, &limit);
    TSettingsRecord record;
    record.bytes.fill(0x77);
    const std::optional<FileError> error = WriteSettingsFile(record, TUserNotes{}, file);
    // std::_Exit ends the child at once, without exit handlers or flushing streams, so only the
    // exit code reports the result.
    if (!error)
        std::_Exit(0);
    // Exit code 3 only for this exact message together with the system's text for EFBIG; any other
    // error gives 4.
    const bool writeError = error->message == "Stream write error" && error->detail == "File too large";
    std::_Exit(writeError ? 3 : 4);
}

TEST_F(SettingsFile, FailedSaveKeepsTheOldFile)
{
    const fs::path file = Path("old.orv");
    TSettingsRecord oldRecord;
    oldRecord.bytes[5] = 5;
    ASSERT_EQ(WriteSettingsFile(oldRecord, TUserNotes{}, file), std::nullopt);
    const Bytes oldFile = ReadBytes(file);

    // Exit code 3 shows the save failed with the file-size error and not in some other way.
    EXPECT_EXIT(SaveWithFileSizeLimit(file), testing::ExitedWithCode(3), "");

    // The old file is byte for byte as before, and nothing else appeared beside it.
    EXPECT_EQ(ReadBytes(file), oldFile);
    EXPECT_EQ(DirectoryEntries(directory_), std::vector<std::string>{"old.orv"});
}

// Saves over `file` as an ordinary user (the test may run as root, who may write anything).
// Exit code 3: refused with "Cannot create file"; 4: any other failure; 0: saved.
void SaveAsOrdinaryUser(const fs::path& file)
{
    constexpr uid_t kNobody = 65534;
    // setgid comes before setuid, because once the user id is dropped the process may no longer
    // change its group. A failed drop exits with 5, which fails the expectation; a run that is not
    // root saves as itself.
    if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
        std::_Exit(5);
    const std::optional<FileError> error = WriteSettingsFile(TSettingsRecord{}, TUserNotes{}, file);
    if (!error)
        std::_Exit(0);
    // Only a refusal carrying the system's permission text counts as 3.
    const bool refused = error->message == "Cannot create file \"" + file.string() + "\". Permission denied";
    std::_Exit(refused ? 3 : 4);
}

TEST_F(SettingsFile, ReadOnlyFileIsNotReplaced)
{
    const fs::path file = Path("reference.orv");
    TSettingsRecord oldRecord;
    oldRecord.bytes[5] = 5;
    ASSERT_EQ(WriteSettingsFile(oldRecord, TUserNotes{}, file), std::nullopt);
    const Bytes oldFile = ReadBytes(file);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(directory_, fs::perms::all); // the folder itself would let the user save

    // Run as root, the child drops to the ids of kNobody first, so the file's read-only mode is
    // not overridden.
    EXPECT_EXIT(SaveAsOrdinaryUser(file), testing::ExitedWithCode(3), "");

    EXPECT_EQ(ReadBytes(file), oldFile);
    EXPECT_EQ(DirectoryEntries(directory_), std::vector<std::string>{"reference.orv"});
}

// A tiny tmpfs, unmounted again whatever the test's outcome.
class SmallDisk {
public:
    // Makes the folder and tries to mount a 16 KiB tmpfs on it; mounted_ records whether that
    // worked, since mounting needs privileges the test may lack.
    explicit SmallDisk(const fs::path& directory) : directory_(directory)
    {
        fs::create_directory(directory_);
        mounted_ = ::mount("tmpfs", directory_.c_str(), "tmpfs", 0, "size=16k") == 0;
    }
    // A lazy detach unmounts even while a file on the tmpfs is still open.
    ~SmallDisk()
    {
        if (mounted_)
            ::umount2(directory_.c_str(), MNT_DETACH);
    }
    // No copies: each copy would unmount the same folder in its destructor.
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool mounted() const { return mounted_; }

    // Fills the remaining space with one file.
    void Fill() const
    {
        std::ofstream filler(directory_ / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        // Flushing after each block makes a full disk show as a failed write or flush, and the
        // loop ends at the first one that fails.
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
        }
    }

private:
    fs::path directory_;
    bool mounted_ = false;
};

TEST_F(SettingsFile, SaveOnAFullDiskKeepsTheOldFile)
{
    const fs::path disk = Path("disk");
    const SmallDisk smallDisk(disk);
    if (!smallDisk.mounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root); FailedSaveKeepsTheOldFile covers the path";
    const fs::path file = disk / "old.orv";
    ASSERT_EQ(WriteSettingsFile(TSettingsRecord{}, TUserNotes{}, file), std::nullopt);
    const Bytes oldFile = ReadBytes(file);
    // From here on a new file on the disk gets no space, while the old file is still whole.
    smallDisk.Fill();

    TSettingsRecord record;
    record.bytes.fill(0x77);
    const std::optional<FileError> error = WriteSettingsFile(record, TUserNotes{}, file);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->message, "Stream write error");
    // The system's text for ENOSPC comes through as the detail.
    EXPECT_EQ(error->detail, "No space left on device");
    EXPECT_EQ(ReadBytes(file), oldFile);
    // Only the filler and the old file are on the disk: the failed save left nothing of its own.
    EXPECT_EQ(DirectoryEntries(disk), (std::vector<std::string>{"filler", "old.orv"}));
}

// InflateSettings takes a reader that fills the buffer and returns how many bytes it put there, or
// nothing on failure. This reader hands over the first 10 bytes of a good stream and then fails;
// copy_n assumes the buffer holds at least 10 bytes.
TEST(SettingsStream, RefusesAFailingReader)
{
    TSettingsRecord record;
    TUserNotes notes;
    const Bytes stream = Compress(PatternContent(kContentSize));
    bool first = true;
    const std::optional<FileError> error = InflateSettings(
        [&](std::span<std::uint8_t> buffer) -> std::optional<std::size_t> {
            if (!first)
                return std::nullopt;
            first = false;
            std::copy_n(stream.begin(), 10, buffer.begin());
            return 10;
        },
        record, notes);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->message, "Error");
    // The record is still default-constructed, so nothing from the partial stream was stored.
    EXPECT_EQ(record, TSettingsRecord{});
}

TEST(SettingsStream, WriterFailureIsAStreamWriteError)
{
    // A writer that refuses every chunk; its refusal must come back as the stream write error.
    const std::optional<FileError> error =
        DeflateSettings(TSettingsRecord{}, TUserNotes{}, [](std::span<const std::uint8_t>) { return false; });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->message, "Stream write error");
}

} // namespace
} // namespace morvel::settings_file_test
