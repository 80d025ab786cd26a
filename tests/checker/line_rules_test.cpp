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

    // The third segment keeps whatever remains, even past 255 characters.
    std::string words;
    while (words.size() < 400)
        words += "word ";
    words.pop_back();
    LineSegments three = SplitLine(words);
    ASSERT_EQ(three.count, 3);
    EXPECT_LE(three.parts[0].size(), 78u);
    EXPECT_LE(three.parts[1].size(), 78u);
    EXPECT_EQ(JoinSegments(three), words);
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
}

} // namespace
} // namespace checker
