#include "platform/unicode/unicode.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/unicode/cp437.h"

namespace {

TEST(Unicode, DecodesOnlyWholeShortestSequences) {
    struct Case {
        std::string bytes;
        int length; // 0: no valid sequence at the start
        char32_t cp;
    };
    const Case cases[] = {
        {"a", 1, U'a'},
        {"\xC3\xA9", 2, U'\u00E9'},             // é
        {"\xE2\x9C\x93", 3, U'\u2713'},         // ✓
        {"\xF0\x9F\x98\x80", 4, U'\U0001F600'}, // an emoji
        {"\xF4\x8F\xBF\xBF", 4, U'\U0010FFFF'}, // the last code point
        {"\xC3", 0, 0},                         // cut at the end
        {"\xE2\x9C", 0, 0},
        {"\xC3\x41", 0, 0},         // continuation missing
        {"\xA9", 0, 0},             // stray continuation
        {"\xC0\xAF", 0, 0},         // overlong '/'
        {"\xE0\x80\xAF", 0, 0},     // overlong, three bytes
        {"\xF0\x80\x80\xAF", 0, 0}, // overlong, four bytes
        {"\xED\xA0\x80", 0, 0},     // a surrogate
        {"\xF4\x90\x80\x80", 0, 0}, // past U+10FFFF
        {"\xFF", 0, 0},
        {std::string("\0", 1), 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        char32_t cp = 0xDEAD;
        EXPECT_EQ(unicode::decode(c.bytes, cp), c.length);
        EXPECT_EQ(cp, c.length > 0 ? c.cp : 0xDEAD);
        EXPECT_EQ(unicode::isValid(c.bytes), c.length == static_cast<int>(c.bytes.size()));
        EXPECT_EQ(unicode::isAscii(c.bytes), c.length == 1 && c.cp < 0x80);
    }
}

TEST(Unicode, EncodesWhatItDecodes) {
    for (char32_t cp :
         {U'\0', U'a', U'\u00E9', U'\u07FF', U'\u0800', U'\uFFFD', U'\U00010000', U'\U0010FFFF'}) {
        char bytes[4];
        const int len = unicode::encode(cp, bytes);
        char32_t back = 0;
        ASSERT_GT(len, 0);
        EXPECT_EQ(unicode::decode(std::string_view(bytes, static_cast<std::size_t>(len)), back),
                  len);
        EXPECT_EQ(back, cp);
    }
    char bytes[4];
    EXPECT_EQ(unicode::encode(0xD800, bytes), 0);
    EXPECT_EQ(unicode::encode(0x110000, bytes), 0);
}

TEST(Unicode, ValidityOfLongTextsFindsAFaultAnywhere) {
    std::string text(1000, 'x');
    text += "caf\xC3\xA9 \xE2\x80\x94 Stra\xC3\x9F"
            "e";
    EXPECT_TRUE(unicode::isValid(text));
    for (std::size_t at : {std::size_t{0}, std::size_t{7}, std::size_t{999}, text.size() - 1}) {
        std::string bad = text;
        bad[at] = '\x82'; // a code page 437 é
        EXPECT_FALSE(unicode::isValid(bad)) << at;
    }
    EXPECT_FALSE(unicode::isValid(text + "\xC3"));
}

TEST(Unicode, CharactersJoinMarksJoinersModifiersAndFlags) {
    struct Case {
        char32_t before, after;
        bool joins;
    };
    const Case cases[] = {
        {U'e', U'\u0301', true},              // combining acute
        {U'a', U'b', false},                  // two letters
        {U'\u0915', U'\u093F', true},         // Devanagari spacing vowel sign
        {U'\U0001F44D', U'\U0001F3FD', true}, // skin tone
        {U'\u2764', U'\uFE0F', true},         // variation selector
        {U'\U0001F468', U'\u200D', true},     // joiner after a pictograph
        {U'\u200D', U'\U0001F469', true},     // the pictograph it joins
        {U'\u200D', U'a', false},
        {U'\U0001F1E9', U'\U0001F1EA', true}, // a flag, DE
        {U'\u1100', U'\u1161', true},         // Hangul L V
        {U'\n', U'\u0301', false},            // a mark after a line end starts a character
        {U'\r', U'\u0301', false},
        {U'\u00E9', U'\u00E9', false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << static_cast<std::uint32_t>(c.before) << " "
                                        << static_cast<std::uint32_t>(c.after));
        EXPECT_EQ(unicode::joins(c.before, c.after), c.joins);
        if (c.joins) {
            EXPECT_TRUE(unicode::joinsAny(c.after));
        }
    }
    // A code point that joins nothing joins none of the kinds of code point before it: a
    // letter, a pictograph, a joiner, a flag's half, the three kinds of Hangul jamo.
    const char32_t befores[] = {U'a',      U'\u00E9', U'\U0001F600', U'\u200D', U'\U0001F1E6',
                                U'\u1100', U'\u1161', U'\u11A8',     U'\uAC00', U'\uAC01'};
    for (char32_t after = 0; after < 0x20000; ++after) {
        if (unicode::joinsAny(after))
            continue;
        for (char32_t before : befores)
            if (unicode::joins(before, after))
                ADD_FAILURE() << std::hex << static_cast<std::uint32_t>(after) << " joins "
                              << static_cast<std::uint32_t>(before);
    }
    EXPECT_FALSE(unicode::joinsAny(U'\u65E5'));
    EXPECT_FALSE(unicode::joinsAny(U'\u2014'));
}

TEST(Unicode, CellWidthsLettersAndCase) {
    struct Case {
        char32_t cp;
        int width;
        bool letter;
        char32_t folded;
        bool printable;
    };
    const Case cases[] = {
        {U'A', 1, true, U'a', true},
        {U'7', 1, false, U'7', true},
        {U'\'', 1, false, U'\'', true},
        {U'\x01', 1, false, U'\x01', true},    // a glyph on this screen
        {U'\u00C9', 1, true, U'\u00E9', true}, // É
        {U'\u00DF', 1, true, U'\u00DF', true}, // ß has no simple lower form
        {U'\u03A3', 1, true, U'\u03C3', true}, // Σ
        {U'\u0416', 1, true, U'\u0436', true}, // Ж
        {U'\u4E2D', 2, true, U'\u4E2D', true}, // 中
        {U'\uFF21', 2, true, U'\uFF41', true}, // full-width A
        {U'\U0001F600', 2, false, U'\U0001F600', true},
        {U'\u2713', 1, false, U'\u2713', true},  // ✓
        {U'\u0301', 1, true, U'\u0301', true},   // a mark on its own
        {U'\u200B', 1, false, U'\u200B', false}, // zero width space
        {U'\uFEFF', 1, false, U'\uFEFF', false}, // byte order mark
        {U'\uE000', 1, false, U'\uE000', false}, // private use
        {U'\u0378', 1, false, U'\u0378', false}, // unassigned
        {U'\u00AD', 1, false, U'\u00AD', true},  // soft hyphen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << static_cast<std::uint32_t>(c.cp));
        EXPECT_EQ(unicode::cellWidth(c.cp), c.width);
        EXPECT_EQ(unicode::isLetter(c.cp), c.letter);
        EXPECT_EQ(unicode::foldCase(c.cp), c.folded);
        EXPECT_EQ(unicode::isPrintable(c.cp), c.printable);
    }
}

TEST(Cp437, NamesAreShownThroughTheCodePageWithoutChangingThem) {
    struct Case {
        const char* name;
        const char* shown;
    };
    const Case cases[] = {
        {"notes.txt", "notes.txt"},
        {"r\xC3\xA9sum\xC3\xA9.txt", "r\x82sum\x82.txt"},
        {"re\xCC\x81sume\xCC\x81", "r\x82sum\x82"}, // e and a combining acute
        {"\xE6\xBC\xA2\xE5\xAD\x97.txt", "??.txt"}, // letters the code page lacks
        {"caf\x82.txt", "caf\x82.txt"},             // no UTF-8: the bytes as they are
        {"a\xC3\xA9\xFF", "a\xC3\xA9\xFF"},         // the same, valid start or not
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(unicode::shownName(c.name), c.shown);
    }
}

} // namespace

namespace {

TEST(Unicode, CharacterSizes) {
    struct Case {
        std::string text;
        std::size_t at, size;
        char32_t first;
    };
    const Case cases[] = {
        {"ab", 0, 1, U'a'},
        {"e\u0301x", 0, 3, U'e'},                       // a letter and its mark
        {"e\u0301\u0308", 0, 5, U'e'},                  // two marks
        {"\U0001F44D\U0001F3FD!", 0, 8, U'\U0001F44D'}, // an emoji with its skin tone
        {"\u4E2D", 0, 3, U'\u4E2D'},
        {"a\xC3", 1, 1, unicode::replacementChar}, // a sequence cut at the end
        {"\xE9t\xE9", 0, 1, unicode::replacementChar},
        {"\t\u0301", 0, 1, U'\t'}, // a mark joins no control
        {"ab", 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        char32_t first = 0;
        EXPECT_EQ(unicode::characterSize(c.text, c.at, first), c.size);
        if (c.size > 0) {
            EXPECT_EQ(first, c.first);
        }
    }
}

TEST(Unicode, CutTailsAreSequencesTheEndCutsShort) {
    struct Case {
        std::string bytes;
        std::size_t tail;
    };
    const Case cases[] = {
        {"abc", 0},           {"ab\xC3", 1},
        {"ab\xC3\xA9", 0},    {"\xE6\xBC", 2},
        {"\xF0\x9F\x98", 3},  {"\xF0\x9F\x98\x80", 0},
        {"a\x80\x80\x80", 0}, // no lead byte near the end: nothing to keep together
        {"\xFF", 0},          {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(
            unicode::cutTail(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size()),
            c.tail);
    }
}

TEST(Unicode, ComposedCharacters) {
    struct Case {
        std::string character;
        char32_t cp; // 0: no single code point
    };
    const Case cases[] = {
        {"e", U'e'},
        {"\u00E9", U'\u00E9'},        // é as it is
        {"e\u0301", U'\u00E9'},       // e and a combining acute
        {"A\u030A", U'\u00C5'},       // Å
        {"\u212B", U'\u00C5'},        // the Angstrom sign is Å
        {"s\u0323\u0307", U'\u1E69'}, // ṩ from its marks in either order
        {"s\u0307\u0323", U'\u1E69'},
        {"x\u0301", 0},                // no precomposed form
        {"\U0001F600", U'\U0001F600'}, // an emoji
        {"\xC3", 0},                   // not UTF-8
        {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.character));
        EXPECT_EQ(unicode::composed(c.character), c.cp);
    }
}

TEST(Cp437, BytesForCodePoints) {
    struct Case {
        char32_t cp;
        int lookAlike; // unicodeToCp437
        int exact;     // exactCp437
    };
    const Case cases[] = {
        {U' ', 0x20, 0x20},      {U'A', 0x41, 0x41},
        {U'\u00E9', 0x82, 0x82}, {U'\u00DF', 0xE1, 0xE1}, // sharp s
        {U'\u03B2', 0xE1, -1},                            // beta only looks like it
        {U'\u00F1', 0xA4, 0xA4}, {U'\u2500', 0xC4, 0xC4},
        {U'\u263A', 0x01, 0x01}, {U'\u0142', -1, -1}, // ł
        {U'\u4E2D', -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << static_cast<std::uint32_t>(c.cp));
        EXPECT_EQ(unicode::unicodeToCp437(c.cp), c.lookAlike);
        EXPECT_EQ(unicode::exactCp437(c.cp), c.exact);
    }
    EXPECT_EQ(unicode::cp437ToUnicode(0x82), U'\u00E9');
    EXPECT_STREQ(unicode::cp437Utf8(0x82), "\xC3\xA9");
}

} // namespace
