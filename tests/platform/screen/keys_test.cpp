/*
 * Checks that characters become 16-bit key words, with the scan code in the high byte and the
 * character in the low one, and that key words turn into readable names.
 */
#include "platform/screen/keys.h"

#include <string>

#include <gtest/gtest.h>

namespace screen {
namespace {

TEST(Keys, CharacterWordsUseUsScanCodes) {
    struct Case {
        std::uint8_t ch;
        std::uint16_t word;
    };
    // '1' and '!' share scan code 0x02 and differ only in the low byte; 0x82 comes with a zero
    // high byte.
    const Case cases[] = {{'a', 0x1E61}, {'A', 0x1E41}, {'1', 0x0231}, {'!', 0x0221},
                          {' ', 0x3920}, {'/', 0x352F}, {'~', 0x297E}, {0x82, 0x0082}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ch);
        EXPECT_EQ(charKeyWord(c.ch), c.word);
    }
    EXPECT_EQ(altKeyWord('q'), kbAltQ);
    EXPECT_EQ(altKeyWord('M'), kbAltM);
    EXPECT_EQ(altKeyWord('9'), kbAlt9);
    EXPECT_EQ(altKeyWord('='), kbAltEqual);
    // Zero means the character has no Alt word.
    EXPECT_EQ(altKeyWord('.'), 0);
}

TEST(Keys, NamesForTheKeyTester) {
    char buf[32];
    struct Case {
        std::uint16_t word;
        const char* name;
    };
    // 0x0082 has no scan code, so its name is its four hex digits.
    const Case cases[] = {{kbCtrlA, "Ctrl+A"},     {kbShiftF6, "Shift+F6"}, {kbAltF10, "Alt+F10"},
                          {kbCtrlF12, "Ctrl+F12"}, {kbAltX, "Alt+X"},       {kbAlt0, "Alt+0"},
                          {kbEnter, "Enter"},      {0x1E61, "'a'"},         {0x0082, "0082"},
                          {kbCtrlIns, "Ctrl+Ins"}};
    for (const Case& c : cases)
        EXPECT_STREQ(keyName(c.word, buf, sizeof buf), c.name);
    // Room for three characters and the terminating null, so the name is cut short.
    char tiny[4];
    EXPECT_STREQ(keyName(kbShiftF6, tiny, sizeof tiny), "Shi");
}

} // namespace
} // namespace screen
