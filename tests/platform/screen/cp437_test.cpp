/*
 * Checks the mapping between code page 437 bytes and Unicode in both directions: a few fixed pairs
 * and their UTF-8 strings first, then a sweep showing that the bytes 01 to FF survive the trip
 * there and back.
 */
#include "platform/screen/cp437.h"

#include <set>

#include <gtest/gtest.h>

namespace screen {
namespace {

TEST(Cp437, KnownGlyphs) {
    struct Case {
        std::uint8_t byte;
        char32_t cp;
    };
    const Case cases[] = {{0x00, 0x20},   {0x01, 0x263A}, {0x1B, 0x2190}, {0x41, 'A'},
                          {0x7F, 0x2302}, {0x82, 0xE9},   {0xB0, 0x2591}, {0xB3, 0x2502},
                          {0xC4, 0x2500}, {0xCD, 0x2550}, {0xDB, 0x2588}, {0xF0, 0x2261},
                          {0xFF, 0xA0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.byte);
        EXPECT_EQ(cp437ToUnicode(c.byte), c.cp);
    }
    EXPECT_STREQ(cp437Utf8(0xC4), "\xe2\x94\x80");
    EXPECT_STREQ(cp437Utf8(0x82), "\xc3\xa9");
    EXPECT_STREQ(cp437Utf8('x'), "x");
}

TEST(Cp437, EveryByteButNulRoundTrips) {
    std::set<char32_t> seen;
    // Starts at 1 because bytes 00 and 20 both map to U+0020, which the set would report as used
    // twice.
    for (int b = 1; b < 256; ++b) {
        SCOPED_TRACE(b);
        const char32_t cp = cp437ToUnicode(static_cast<std::uint8_t>(b));
        EXPECT_TRUE(seen.insert(cp).second) << "code point used twice";
        EXPECT_FALSE(cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) << "a control character";
        EXPECT_EQ(unicodeToCp437(cp), b);
    }
    EXPECT_EQ(unicodeToCp437(' '), 0x20); // never 00
}

} // namespace
} // namespace screen
