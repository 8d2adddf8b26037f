#include "model/windows1250.h"

#include "code_page_reference.h"

#include <gtest/gtest.h>

#include <set>

namespace morvel {
namespace {

// The bytes the code page gives no letter; they stand for the C1 controls of the same number.
const std::set<int> kBytesWithoutLetter = {0x81, 0x83, 0x88, 0x90, 0x98};

TEST(Windows1250Table, AgreesWithTheSystemsOwnConversionForEveryByte)
{
    for (int byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << byte);
        const std::optional<char16_t> system = test::SystemWindows1250Character(std::uint8_t(byte));
        const char16_t ours = Windows1250Character(std::uint8_t(byte));
        if (system) {
            EXPECT_EQ(int(ours), int(*system));
        } else {
            EXPECT_TRUE(kBytesWithoutLetter.count(byte));
            EXPECT_EQ(int(ours), byte);
        }
    }
}

// Each of the 256 characters goes back to its own byte, and no other character has a byte: a
// duplicate or a typo in the table shows here as a lost or a foreign character.
TEST(Windows1250Table, IsOneToOneBetweenBytesAndItsCharacters)
{
    std::set<char16_t> characters;
    for (int byte = 0; byte < 256; ++byte) {
        const char16_t character = Windows1250Character(std::uint8_t(byte));
        characters.insert(character);
        const std::optional<std::uint8_t> back = Windows1250Byte(character);
        ASSERT_TRUE(back.has_value()) << "byte 0x" << std::hex << byte;
        EXPECT_EQ(*back, byte);
    }
    EXPECT_EQ(characters.size(), 256u);
    for (int code = 0; code <= 0xFFFF; ++code) {
        if (!characters.count(char16_t(code))) {
            EXPECT_FALSE(Windows1250Byte(char16_t(code)).has_value()) << "U+" << std::hex << code;
        }
    }
}

TEST(Windows1250Table, PolishLettersHaveTheirBytes)
{
    const std::u16string letters = u"ąćęłńóśźżĄĆĘŁŃÓŚŹŻ";
    const std::uint8_t bytes[] = {0xB9, 0xE6, 0xEA, 0xB3, 0xF1, 0xF3, 0x9C, 0x9F, 0xBF,
                                  0xA5, 0xC6, 0xCA, 0xA3, 0xD1, 0xD3, 0x8C, 0x8F, 0xAF};
    ASSERT_EQ(letters.size(), std::size(bytes));
    for (std::size_t i = 0; i < letters.size(); ++i) {
        EXPECT_EQ(Windows1250Byte(letters[i]), bytes[i]) << i;
        EXPECT_EQ(Windows1250Character(bytes[i]), letters[i]) << i;
    }
}

} // namespace
} // namespace morvel
