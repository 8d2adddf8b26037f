/*
 * Gives the test suite an independent Windows-1250 reference on POSIX: it asks iconv to turn one
 * byte into UTF-16LE. A byte iconv rejects, or one that does not come out as exactly one UTF-16
 * unit, counts as undefined. A converter is opened and closed on every call, so calls share no
 * state.
 */
#include "code_page_reference.h"

#include <iconv.h>

#include <stdexcept>

namespace morvel::test {

std::optional<char16_t> SystemWindows1250Character(std::uint8_t byte)
{
    // The target is UTF-16LE, so the two output bytes below can be put together in a fixed order.
    const iconv_t converter = iconv_open("UTF-16LE", "CP1250");
    if (converter == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("iconv has no CP1250");
    char in = static_cast<char>(byte);
    unsigned char out[4] = {};
    char* inPointer = &in;
    char* outPointer = reinterpret_cast<char*>(out);
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof out;
    const std::size_t converted = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
    iconv_close(converter);
    // Undefined unless iconv succeeded and wrote exactly 2 of the 4 output bytes, which is one
    // UTF-16 unit.
    if (converted == static_cast<std::size_t>(-1) || outLeft != sizeof out - 2)
        return std::nullopt;
    // Little-endian: for example, output bytes 0x5A and 0x01 give 0x015A.
    return static_cast<char16_t>(out[0] | (out[1] << 8));
}

} // namespace morvel::test
