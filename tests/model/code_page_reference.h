#pragma once

#include <cstdint>
#include <optional>

namespace morvel::test {

// Windows-1250 as the system itself converts it (iconv's CP1250 on Linux, the Windows code page
// 1250 on Windows): the character of a byte, or nothing for a byte the system leaves undefined.
// An independent source for the program's own table.
std::optional<char16_t> SystemWindows1250Character(std::uint8_t byte);

} // namespace morvel::test
