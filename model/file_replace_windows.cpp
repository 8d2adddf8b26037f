#include "model/file_replace.h"

#include "model/win32_text.h"

#include <random>
#include <string>

#include <windows.h>

namespace morvel {

namespace {

constexpr int kTemporaryNameAttempts = 16; // a clash of random names is practically impossible

FileError CannotCreate(const std::filesystem::path& file, DWORD error)
{
    return {"Cannot create file \"" + PathText(file) + "\". " + Win32Reason(error), {}};
}

FileError WriteError(DWORD error)
{
    return {"Stream write error", Win32Reason(error)};
}

// A handle that is closed on every path.
class FileHandle {
public:
    FileHandle() = default;
    ~FileHandle() { close(); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    HANDLE get() const { return handle_; }
    void reset(HANDLE handle)
    {
        close();
        handle_ = handle;
    }
    // Returns 0 or the error of a failed close.
    DWORD close()
    {
        if (handle_ == INVALID_HANDLE_VALUE)
            return 0;
        const BOOL closed = CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
        return closed ? 0 : GetLastError();
    }

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// The rename below would replace a read-only file (a copy kept as a reference) or a folder:
// refuse them as opening the file for writing would. 0 when the target may be replaced.
DWORD RefusedTarget(const std::filesystem::path& target)
{
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return 0;
    if ((attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0)
        return ERROR_ACCESS_DENIED;
    return 0;
}

// Creates a new, empty file beside the target, opened by nobody else, so that moving it over the
// target stays on one volume. On failure returns the error.
DWORD CreateTemporary(const std::filesystem::path& target, std::filesystem::path& temporary, FileHandle& out)
{
    std::random_device entropy;
    DWORD error = ERROR_FILE_EXISTS;
    for (int attempt = 0; attempt < kTemporaryNameAttempts && (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS);
         ++attempt) {
        temporary = target;
        temporary += ".tmp-" + std::to_string(entropy());
        const HANDLE handle = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            out.reset(handle);
            return 0;
        }
        error = GetLastError();
    }
    return error;
}

// Writes all bytes, flushes them to the disk and closes the file; returns the first error or 0.
DWORD WriteTemporary(FileHandle& file, std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty()) {
        const DWORD chunk = bytes.size() > MAXDWORD ? MAXDWORD : DWORD(bytes.size());
        DWORD written = 0;
        if (!WriteFile(file.get(), bytes.data(), chunk, &written, nullptr))
            return GetLastError();
        bytes = bytes.subspan(written);
    }
    if (!FlushFileBuffers(file.get()))
        return GetLastError();
    return file.close();
}

} // namespace

std::optional<FileError> ReplaceFileContents(const std::filesystem::path& file, std::span<const std::uint8_t> bytes)
{
    if (const DWORD refused = RefusedTarget(file))
        return CannotCreate(file, refused);
    std::filesystem::path temporary;
    FileHandle handle;
    if (const DWORD error = CreateTemporary(file, temporary, handle))
        return CannotCreate(file, error);

    std::optional<FileError> failure;
    if (const DWORD error = WriteTemporary(handle, bytes))
        failure = WriteError(error);
    // One step that replaces the old file or leaves it as it was, written through to the disk
    // before it returns.
    else if (!MoveFileExW(temporary.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        failure = CannotCreate(file, GetLastError());
    if (failure) {
        handle.close();
        DeleteFileW(temporary.c_str());
        return failure;
    }
    return std::nullopt;
}

} // namespace morvel
