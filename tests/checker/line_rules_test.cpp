#include "checker/line_rules.h"

#include <string>

#include <gtest/gtest.h>

namespace checker {
namespace {

std::string Repeat(char c, std::size_t n) {
    return std::string(n, c);
}

TEST(LineRules, CutAtWidth) {
    struct Case {
        const char* name;
        std::string text;
        std::string first;
        std::string rest;
    };
    const std::string word77 = Repeat('a', 77);
    const Case cases[] = {
        {"short text is whole", "hello world", "hello world", ""},
        {"exactly 78", Repeat('a', 78), Repeat('a', 78), ""},
        {"blank at 78", word77 + " " + Repeat('b', 22), word77, Repeat('b', 22)},
        {"blank at 79", Repeat('a', 78) + " rest", Repeat('a', 78), "rest"},
        {"word crosses 78", Repeat('a', 70) + " " + Repeat('b', 20), Repeat('a', 70),
         Repeat('b', 20)},
        {"blanks at the cut are dropped", Repeat('a', 70) + "    " + Repeat('b', 20),
         Repeat('a', 70), Repeat('b', 20)},
        {"no blank: hard cut", Repeat('x', 100), Repeat('x', 78), Repeat('x', 22)},
        {"indent before one long word: hard cut", "   " + Repeat('x', 90), "   " + Repeat('x', 75),
         Repeat('x', 15)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineCut cut = CutAtWidth(c.text);
        EXPECT_EQ(cut.first, c.first);
        EXPECT_EQ(cut.rest, c.rest);
    }
}

TEST(LineRules, LongLinesSplitAndJoinWithOneBlankAtEachCut) {
    // 100 characters with a blank at position 78: two segments, one blank when joined.
    std::string line = Repeat('a', 77) + "   " + Repeat('b', 20);
    LineSegments s = SplitLine(line);
    ASSERT_EQ(s.count, 2);
    EXPECT_EQ(JoinSegments(s), Repeat('a', 77) + " " + Repeat('b', 20));

    // A run of non-blanks longer than 78 is cut hard and joined again as it was, so an
    // address in a line with a correction is not split.
    const std::string address = "https://example.org/" + Repeat('x', 100);
    LineSegments hard = SplitLine(address + " a wrod");
    ASSERT_EQ(hard.count, 2);
    EXPECT_EQ(hard.parts[0].size(), 78u);
    hard.parts[1].replace(hard.parts[1].size() - 4, 4, "word");
    EXPECT_EQ(JoinSegments(hard), address + " a word");

    // A line wider than three segments is cut on, so that no segment is wider than the
    // window and each word is checked; joined, it is the line again.
    std::string words;
    while (words.size() < 400)
        words += "word ";
    words.pop_back();
    LineSegments many = SplitLine(words);
    ASSERT_EQ(many.count, 6);
    for (const std::string& part : many.parts)
        EXPECT_LE(part.size(), 78u);
    EXPECT_EQ(JoinSegments(many), words);
    // Up to three segments, and their cuts, as before: the rest of the second cut is the
    // third.
    const std::string three = Repeat('a', 70) + " " + Repeat('b', 70) + " " + Repeat('c', 70);
    LineSegments s3 = SplitLine(three);
    ASSERT_EQ(s3.count, 3);
    EXPECT_EQ(s3.parts[2], Repeat('c', 70));
    // A long address among them is cut hard as often as it needs, and closed again.
    const std::string joined = "see " + Repeat('x', 200) + " end";
    LineSegments cut = SplitLine(joined);
    EXPECT_EQ(cut.count, 4);
    EXPECT_EQ(JoinSegments(cut), joined);
}

std::string Repeat(const std::string& s, std::size_t n) {
    std::string out;
    for (std::size_t k = 0; k < n; ++k)
        out += s;
    return out;
}

// A UTF-8 text is cut at 78 screen cells, between two characters: a wide one takes two cells,
// a letter with its combining mark one.
TEST(LineRules, Utf8TextsAreCutByCells) {
    struct Case {
        const char* name;
        std::string text, first, rest;
    };
    const std::string e = "e\u0301"; // e and a combining acute: one character
    const Case cases[] = {
        {"39 wide characters fill 78 cells", Repeat("漢", 39), Repeat("漢", 39), ""},
        {"the 40th is cut hard", Repeat("漢", 41), Repeat("漢", 39), Repeat("漢", 2)},
        {"a wide character is never halved", "a" + Repeat("漢", 40), "a" + Repeat("漢", 38),
         Repeat("漢", 2)},
        {"accents take a cell each", Repeat("é", 70) + " " + Repeat("ß", 20), Repeat("é", 70),
         Repeat("ß", 20)},
        {"marks take none", Repeat(e, 78), Repeat(e, 78), ""},
        {"a cut after marks", Repeat(e, 77) + " " + Repeat(e, 5), Repeat(e, 77), Repeat(e, 5)},
        {"a blank at the wide limit", Repeat("漢", 38) + " " + Repeat("b", 10), Repeat("漢", 38),
         Repeat("b", 10)},
        {"emoji are wide", Repeat("😀", 40), Repeat("😀", 39), "😀"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineCut cut = CutAtWidth(c.text, spelling::TextKind::Utf8);
        EXPECT_EQ(cut.first, c.first);
        EXPECT_EQ(cut.rest, c.rest);
    }
    // The same bytes in a code page 437 text count one cell each, as they always did.
    const std::string bytes = Repeat("é", 50);
    EXPECT_EQ(CutAtWidth(bytes).first.size(), 78u);
    EXPECT_EQ(SplitLine(Repeat("é", 78), spelling::TextKind::Utf8).count, 1);
    EXPECT_EQ(SplitLine(Repeat("é", 78)).count, 2);
}

TEST(LineRules, QuotedSegmentsAreSkipped) {
    struct Case {
        const char* text;
        bool quotedSeenBefore;
        bool checked;
    };
    const Case cases[] = {
        {"plain text line", false, true},
        {"!| a tool line", false, false},
        {"> quoted", false, false},
        {"NK> quoted with initials", false, false},
        {"   >", false, false},
        {"    > fifth column is fine", false, true},
        {"ab\xB3 box after two letters", false, false},
        {"ab\x86 Nordic letter third", false, true},
        {"NK>", false, false},
        {"  \xB3 indented box line", false, true},
        {"  \xB3 indented box line", true, false},
        {"  \x91 indented Nordic", true, true},
        {"ab", false, true},
        {"", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        bool seen = c.quotedSeenBefore;
        EXPECT_EQ(SegmentIsChecked(c.text, true, seen), c.checked);
        EXPECT_EQ(seen, c.quotedSeenBefore || !c.checked);
        bool untouched = false;
        EXPECT_TRUE(SegmentIsChecked(c.text, false, untouched)) << "with /CQ everything is checked";
        EXPECT_FALSE(untouched);
    }
}

// In a UTF-8 text the rules look at characters, and a letter of any script is a letter:
// "Señor" is no quote mark after two initials, though its third byte is above "z".
TEST(LineRules, QuoteRulesCountUtf8Letters) {
    struct Case {
        const char* text;
        bool quotedSeenBefore;
        bool checked;
    };
    const Case cases[] = {
        {"Señor zzqa", false, true},
        {"Ñu ñu", false, true},
        {"Zoë says", false, true},
        {"Straße", false, true},
        {"ab\u2502 box after two letters", false, false},
        {"ÉÉ\u2502 box after two letters", false, false},
        {"ab\u00BB guillemet after initials", false, false},
        {"éé> quoted", false, false}, // the ">" is the third character
        {"é é> x", false, false},     // and the fourth
        {"éé éé>", false, true},
        {"  \u2502 indented box line", true, false},
        {"  \u2502 indented box line", false, true},
        {"  é indented letter", true, true},
        {"!| a tool line", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        bool seen = c.quotedSeenBefore;
        EXPECT_EQ(SegmentIsChecked(c.text, true, seen, spelling::TextKind::Utf8), c.checked);
        EXPECT_EQ(seen, c.quotedSeenBefore || !c.checked);
    }
    // Read as code page 437 bytes, the same line is skipped, as it always was.
    bool seen = false;
    EXPECT_FALSE(SegmentIsChecked("Señor zzqa", true, seen));
}

TEST(LineRules, WordAndEditCharacters) {
    EXPECT_TRUE(IsWordCharacter('7', false));
    EXPECT_FALSE(IsWordCharacter('7', true));
    EXPECT_TRUE(IsWordCharacter('\'', true));
    EXPECT_FALSE(IsWordCharacter(0x86, false));
    EXPECT_TRUE(IsWordCharacter(0x86, true));
    EXPECT_FALSE(IsWordCharacter(0xB3, true));
    EXPECT_FALSE(IsWordCharacter('-', false));
    EXPECT_TRUE(IsEditCharacter(' ', false));
    EXPECT_FALSE(IsEditCharacter(127, true));
    EXPECT_FALSE(IsEditCharacter(0x86, false));
    EXPECT_TRUE(IsEditCharacter(0xE0, true));
    // A UTF-8 text's field takes any printable character.
    for (char32_t cp : {U'a', U'\u00E9', U'\u0142', U'\u4E2D', U'\U0001F600', U'\u0301'})
        EXPECT_TRUE(IsUnicodeEditCharacter(cp)) << static_cast<std::uint32_t>(cp);
    for (char32_t cp : {U'\t', U'\x7F', U'\x85', U'\u200B', U'\uE000'})
        EXPECT_FALSE(IsUnicodeEditCharacter(cp)) << static_cast<std::uint32_t>(cp);
}

} // namespace
} // namespace checker
