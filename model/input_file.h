#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace morvel {

// A file opened for reading its bytes as they are (no line ends translated, no byte taken for
// the end of the file), and closed on every path. The system's side lives in input_file_posix.cpp
// and input_file_windows.cpp.
class InputFile {
public:
    explicit InputFile(const std::filesystem::path& file);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Empty once the file is open; otherwise the system's reason ("No such file or directory").
    // A folder is refused as "Is a directory"; a device, a pipe or a socket, which would be read
    // for ever or hand out endless bytes, with model_text's reason (kIsDevice, kIsFifo, ...).
    const std::string& openError() const { return openError_; }

    // Up to buffer.size() bytes, 0 at the end of the file; nothing when the read fails, with the
    // system's reason in `error`.
    std::optional<std::size_t> Read(std::span<std::uint8_t> buffer, std::string& error);

private:
    std::intptr_t handle_;
    std::string openError_;
};

} // namespace morvel
