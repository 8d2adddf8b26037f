/*
 * Checks the settings file reader and writer on Windows: a round trip under a name with non-ASCII
 * letters, replacing an existing file, and the cases where the old file must stay because it is
 * read-only, held open by another program, or a folder has its name. Each test gets a fresh folder
 * named with Polish letters, the process id and the test name, built as a wide string so that the
 * letters reach the system unchanged. Error messages are checked only up to the reason: the prefix
 * must quote the path as PathText gives it.
 */
#include "model/settings_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <windows.h>

namespace morvel {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes ReadBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The Windows side of reading and replacing settings files, each test in a folder of its own
// whose name holds letters beyond ASCII, as customers' folders do.
class SettingsFileOnWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        directory_ = fs::temp_directory_path()
            / (L"morvel-Żółć-" + std::to_wstring(GetCurrentProcessId()) + L"-" + fs::path(test).wstring());
        fs::remove_all(directory_);
        fs::create_directories(directory_);
    }
    void TearDown() override
    {
        // Resets every entry's attributes, undoing any read-only mark a test set, before the
        // folder is removed.
        for (const auto& entry : fs::recursive_directory_iterator(directory_))
            SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
        fs::remove_all(directory_);
    }

    // File names in the test folder, sorted, so that a stray file left by a save shows.
    std::vector<std::wstring> Entries() const
    {
        std::vector<std::wstring> names;
        for (const auto& entry : fs::directory_iterator(directory_))
            names.push_back(entry.path().filename().wstring());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path directory_;
};

// Every byte value, 0x1A (which ends a file read in text mode) and CR/LF pairs among them.
TSettingsRecord EveryByteRecord()
{
    TSettingsRecord record;
    // Byte i holds i % 256, so a record longer than 256 bytes has every value at least once. Bytes
    // 10 to 12 are then set to 0x1A, CR and LF in a row.
    for (std::size_t i = 0; i < record.bytes.size(); ++i)
        record.bytes[i] = static_cast<std::uint8_t>(i % 256);
    record.bytes[10] = 0x1A;
    record.bytes[11] = '\r';
    record.bytes[12] = '\n';
    return record;
}

TEST_F(SettingsFileOnWindows, RoundTripKeepsEveryByteUnderAUnicodeName)
{
    const fs::path file = directory_ / L"Kowalski Łukasz.orv";
    TUserNotes notes;
    // Notes made wholly of 0x1A, so a text-mode read would stop at their first byte.
    std::fill(notes.bytes.begin(), notes.bytes.end(), std::uint8_t{0x1A});
    ASSERT_EQ(WriteSettingsFile(EveryByteRecord(), notes, file), std::nullopt);
    EXPECT_EQ(Entries(), std::vector<std::wstring>{L"Kowalski Łukasz.orv"});

    TSettingsRecord record;
    TUserNotes readNotes;
    ASSERT_EQ(ReadSettingsFile(file, record, readNotes), std::nullopt);
    EXPECT_EQ(record, EveryByteRecord());
    EXPECT_EQ(readNotes, notes);
    const Bytes stream = ReadBytes(file);
    ASSERT_GE(stream.size(), 2u);
    // The default-level zlib header, the same as on other systems.
    EXPECT_EQ(stream[0], 0x78);
    EXPECT_EQ(stream[1], 0x9C);
}

TEST_F(SettingsFileOnWindows, SavingOverAnExistingFileReplacesItAndLeavesNothingElse)
{
    const fs::path file = directory_ / L"x.orv";
    ASSERT_EQ(WriteSettingsFile(TSettingsRecord{}, TUserNotes{}, file), std::nullopt);
    // The second save replaces the first, so reading back must give the second record.
    ASSERT_EQ(WriteSettingsFile(EveryByteRecord(), TUserNotes{}, file), std::nullopt);
    TSettingsRecord record;
    TUserNotes notes;
    ASSERT_EQ(ReadSettingsFile(file, record, notes), std::nullopt);
    EXPECT_EQ(record, EveryByteRecord());
    EXPECT_EQ(Entries(), std::vector<std::wstring>{L"x.orv"});
}

// The old file stays whole whenever the new one cannot take its place.
TEST_F(SettingsFileOnWindows, ReadOnlyFileIsNotReplaced)
{
    const fs::path file = directory_ / L"reference.orv";
    ASSERT_EQ(WriteSettingsFile(TSettingsRecord{}, TUserNotes{}, file), std::nullopt);
    const Bytes before = ReadBytes(file);
    // The read-only attribute keeps the file from being written over or deleted, so the save must
    // fail.
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY);

    const std::optional<FileError> error = WriteSettingsFile(EveryByteRecord(), TUserNotes{}, file);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->message.rfind("Cannot create file \"" + PathText(file) + "\". ", 0), 0u) << error->message;
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_EQ(Entries(), std::vector<std::wstring>{L"reference.orv"});
}

TEST_F(SettingsFileOnWindows, FileHeldOpenByAnotherProgramKeepsItsContent)
{
    const fs::path file = directory_ / L"held.orv";
    ASSERT_EQ(WriteSettingsFile(TSettingsRecord{}, TUserNotes{}, file), std::nullopt);
    const Bytes before = ReadBytes(file);
    // Opened as most programs open a file they show: others may read it, not delete or rename it.
    const HANDLE held = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // The save runs while the handle is open. The handle is closed before the assertions, because
    // a failed ASSERT returns at once and would leave the file held.
    const std::optional<FileError> error = WriteSettingsFile(EveryByteRecord(), TUserNotes{}, file);
    CloseHandle(held);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->message.rfind("Cannot create file \"" + PathText(file) + "\". ", 0), 0u) << error->message;
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_EQ(Entries(), std::vector<std::wstring>{L"held.orv"});
}

TEST_F(SettingsFileOnWindows, FolderOfTheNameIsNeitherReadNorReplaced)
{
    const fs::path folder = directory_ / L"taken.orv";
    fs::create_directory(folder);
    TSettingsRecord record;
    TUserNotes notes;
    const std::optional<FileError> readError = ReadSettingsFile(folder, record, notes);
    ASSERT_TRUE(readError.has_value());
    EXPECT_EQ(readError->message, "Cannot open file \"" + PathText(folder) + "\". Is a directory");
    const std::optional<FileError> writeError = WriteSettingsFile(TSettingsRecord{}, TUserNotes{}, folder);
    ASSERT_TRUE(writeError.has_value());
    // Neither the read nor the save changed the folder, and no file was added beside it.
    EXPECT_EQ(writeError->message.rfind("Cannot create file \"" + PathText(folder) + "\". ", 0), 0u);
    EXPECT_EQ(Entries(), std::vector<std::wstring>{L"taken.orv"});
}

TEST_F(SettingsFileOnWindows, MissingFileAndMissingFolderAreSaidWithTheSystemsReason)
{
    TSettingsRecord record;
    TUserNotes notes;
    const fs::path missing = directory_ / L"missing.orv";
    const std::optional<FileError> readError = ReadSettingsFile(missing, record, notes);
    ASSERT_TRUE(readError.has_value());
    EXPECT_EQ(readError->message.rfind("Cannot open file \"" + PathText(missing) + "\". ", 0), 0u);
    // Only checked that some reason follows the prefix, not what its words are.
    EXPECT_GT(readError->message.size(), ("Cannot open file \"" + PathText(missing) + "\". ").size());

    const fs::path inMissingFolder = directory_ / L"no-such-folder" / L"x.orv";
    const std::optional<FileError> writeError = WriteSettingsFile(TSettingsRecord{}, TUserNotes{}, inMissingFolder);
    ASSERT_TRUE(writeError.has_value());
    EXPECT_EQ(writeError->message.rfind("Cannot create file \"" + PathText(inMissingFolder) + "\". ", 0), 0u);
    EXPECT_TRUE(Entries().empty());
}

} // namespace
} // namespace morvel
