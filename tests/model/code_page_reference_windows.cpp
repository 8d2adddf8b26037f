/*
 * Gives the Windows-1250 reference through the system's own code page 1250: one byte becomes one
 * UTF-16 unit, and it is undefined when the conversion is rejected or yields any other count.
 */
#include "code_page_reference.h"

#include <windows.h>

namespace morvel::test {

std::optional<char16_t> SystemWindows1250Character(std::uint8_t byte)
{
    constexpr UINT kCodePage = 1250;
    const char in = static_cast<char>(byte);
    wchar_t out[2] = {};
    // MB_ERR_INVALID_CHARS makes an unmapped byte fail instead of becoming a default character.
    if (MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, &in, 1, out, 2) != 1)
        return std::nullopt;
    return static_cast<char16_t>(out[0]);
}

} // namespace morvel::test
