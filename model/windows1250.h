#pragma once

#include <cstdint>
#include <optional>

// Windows-1250, the code page of every text in the record, the notes block and the module, as a
// table of its own: no build depends on which converters the platform or Qt was given.
//
// Bytes 0x00 to 0x7F are ASCII. The upper half comes from the table. The five bytes the code page
// gives no letter (0x81, 0x83, 0x88, 0x90, 0x98) stand for the control characters of the same
// number (U+0081 ...), so every byte decodes and every decoded text encodes back to its bytes.
namespace morvel {

// The character a byte stands for.
char16_t Windows1250Character(std::uint8_t byte);

// The byte of a character; nothing for a character the code page does not hold (a surrogate
// half of a character beyond the basic plane among them).
std::optional<std::uint8_t> Windows1250Byte(char16_t character);

} // namespace morvel
