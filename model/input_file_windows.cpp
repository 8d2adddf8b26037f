#include "model/input_file.h"

#include "model/model_texts.h"
#include "model/system_reason.h"
#include "model/win32_text.h"

#include <cerrno>
#include <system_error>

#include <windows.h>

namespace morvel {

namespace {

HANDLE Handle(std::intptr_t handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

} // namespace

InputFile::InputFile(const std::filesystem::path& file)
    : handle_(reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE))
{
    // Opening a folder fails with "access denied", which would send the operator looking for
    // permissions; say what it is instead.
    const DWORD attributes = GetFileAttributesW(file.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        openError_ = SystemReason(EISDIR);
        return;
    }
    const HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        openError_ = Win32Reason(GetLastError());
        return;
    }
    // A port ("COM3") or a pipe would be read for ever: only a file on a disk is read.
    const DWORD type = GetFileType(handle);
    if (type != FILE_TYPE_DISK) {
        CloseHandle(handle);
        openError_ = type == FILE_TYPE_PIPE ? model_text::kIsFifo : model_text::kIsDevice;
        return;
    }
    handle_ = reinterpret_cast<std::intptr_t>(handle);
}

InputFile::~InputFile()
{
    if (Handle(handle_) != INVALID_HANDLE_VALUE)
        CloseHandle(Handle(handle_));
}

std::optional<std::size_t> InputFile::Read(std::span<std::uint8_t> buffer, std::string& error)
{
    DWORD got = 0;
    const DWORD wanted = buffer.size() > MAXDWORD ? MAXDWORD : DWORD(buffer.size());
    if (!ReadFile(Handle(handle_), buffer.data(), wanted, &got, nullptr)) {
        error = Win32Reason(GetLastError());
        return std::nullopt;
    }
    return std::size_t(got);
}

} // namespace morvel
