/*
 * Tests the step from UTF-8 text to screen cells. nextChar takes one character off the front of a
 * text and says how many bytes it used and which cell it fills; textWidth counts cells; layoutUtf8
 * places a text in a row of cells between two clip edges. A wide character takes two neighbouring
 * cells, a left one with the text and a right half, and the layout tests check that neither is
 * ever left alone.
 */
#include "platform/screen/cells.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace screen {
namespace {

// Lets a failed comparison print a word in place of a number.
const char* formName(Cell::Form f) {
    switch (f) {
    case Cell::Byte:
        return "byte";
    case Cell::Text:
        return "text";
    case Cell::Wide:
        return "wide";
    case Cell::RightHalf:
        return "right half";
    }
    return "?";
}

TEST(Cells, EachCharacterAndTheCellItFills) {
    struct Case {
        std::string text;
        int bytes;         // what the character takes of the text
        Cell::Form form;   // the cell it fills
        std::string shown; // that cell's UTF-8
        std::uint8_t ch;   // and its code page 437 stand-in
        const char* what;
    };
    // Bytes used and cells filled are independent: the flag takes eight bytes and one cell, the
    // CJK character three bytes and two cells. Text that is not valid UTF-8 is consumed one byte
    // at a time, so a damaged sequence yields a replacement sign for each bad byte and reading
    // picks up again at the next one.
    const Case cases[] = {
        {"ab", 1, Cell::Byte, "a", 'a', "ASCII"},
        {"\xc3\xa9t\xc3\xa9", 2, Cell::Byte, "\xc3\xa9", 0x82, "a code page letter is its byte"},
        {"\xe2\x98\xba", 3, Cell::Byte, "\xe2\x98\xba", 0x01, "the smiley of byte 01"},
        {"\x01", 1, Cell::Byte, "\xe2\x98\xba", 0x01, "a control shows as its glyph"},
        {"\xce\xb2", 2, Cell::Text, "\xce\xb2", '?', "beta is not the sharp s it stands for"},
        {"e\xcc\x81!", 3, Cell::Text, "e\xcc\x81", 'e', "a letter and its mark"},
        {"\xe2\x9c\x93", 3, Cell::Text, "\xe2\x9c\x93", '?', "a check mark"},
        {"\xe4\xb8\xad\xe6\x96\x87", 3, Cell::Wide, "\xe4\xb8\xad", '?', "a wide CJK character"},
        {"\xf0\x9f\x98\x80", 4, Cell::Wide, "\xf0\x9f\x98\x80", '?', "an emoji"},
        {"\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd", 8, Cell::Wide, "\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd", '?',
         "an emoji and its skin tone"},
        {"\xf0\x9f\x87\xa9\xf0\x9f\x87\xaa", 8, Cell::Text, "\xf0\x9f\x87\xa9\xf0\x9f\x87\xaa", '?',
         "a flag"},
        // Stand-ins, one cell each.
        {"\xcc\x81x", 2, Cell::Text, "\xe2\x97\x8c\xcc\x81", '?', "a lone mark on a dotted circle"},
        {"\xf0\x9f\x8f\xbb", 4, Cell::Wide, "\xf0\x9f\x8f\xbb", '?', "a lone skin tone as it is"},
        {"\xe2\x80\x8b", 3, Cell::Text, "\xef\xbf\xbd", '?', "a zero width space"},
        {"\xc2\x85", 2, Cell::Text, "\xef\xbf\xbd", '?', "a C1 control"},
        {"\xee\x80\x80", 3, Cell::Text, "\xef\xbf\xbd", '?', "private use"},
        {"\xff", 1, Cell::Text, "\xef\xbf\xbd", '?', "a byte that starts nothing"},
        {"\xc0\xaf", 1, Cell::Text, "\xef\xbf\xbd", '?', "an overlong slash, byte by byte"},
        {"\xed\xa0\x80", 1, Cell::Text, "\xef\xbf\xbd", '?', "a surrogate"},
        {"\xe2\x9c", 1, Cell::Text, "\xef\xbf\xbd", '?', "a sequence cut at the end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // 0x1E is an arbitrary colour that must reach the cell unchanged, whichever form it takes.
        const TextChar t = nextChar(c.text, 0x1E);
        EXPECT_EQ(t.bytes, c.bytes);
        EXPECT_STREQ(formName(t.cell.form), formName(c.form));
        EXPECT_EQ(t.cell.utf8(), c.shown);
        EXPECT_EQ(t.cell.ch, c.ch);
        EXPECT_EQ(t.cell.attr, 0x1E);
    }
}

TEST(Cells, ALongCharacterKeepsWholeCodePointsThatFit) {
    // A family of four: 25 bytes of emoji and joiners.
    const std::string family = "\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d"
                               "\xf0\x9f\x91\xa7\xe2\x80\x8d\xf0\x9f\x91\xa6";
    // Four emoji of 4 bytes and three joiners of 3 make 25. The cell keeps 4 + 3 + 4 = 11 of them,
    // yet bytes still counts all 25, or the rest of the family would be read as further
    // characters. The x shows that reading stops in the right place.
    TextChar t = nextChar(family + "x");
    EXPECT_EQ(t.bytes, 25) << "the whole character is passed over";
    EXPECT_TRUE(t.cell.wide());
    // Man, joiner, woman: the next joiner would not leave room for what it joins, and a
    // joiner at the end would join whatever comes next on the terminal.
    EXPECT_EQ(t.cell.utf8(), "\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9");

    std::string marks = "a";
    for (int i = 0; i < 7; ++i)
        marks += "\xcc\x88"; // seven diaereses: 15 bytes
    t = nextChar(marks);
    EXPECT_EQ(t.bytes, 15);
    // The letter and five marks make 1 + 5 * 2 = 11 bytes. Marks are dropped whole, never split.
    EXPECT_EQ(t.cell.size, 11);
    EXPECT_EQ(t.cell.utf8(), marks.substr(0, 11));
}

TEST(Cells, TextWidthCountsCells) {
    EXPECT_EQ(textWidth(""), 0);
    EXPECT_EQ(textWidth("caf\xc3\xa9 na\xc3\xafve"), 10);
    EXPECT_EQ(textWidth("cafe\xcc\x81"), 4);
    // Two wide characters and one narrow: 2 + 2 + 1.
    EXPECT_EQ(textWidth("\xe4\xb8\xad\xe6\x96\x87!"), 5);
    EXPECT_EQ(textWidth("\xf0\x9f\x98\x80\xff\xcc\x81"), 4); // emoji, bad byte, lone mark
}

// Every cell of the tests' rows prints as one visible character, with "|" for a right half, so
// columns can be counted in the expected strings.
std::string rowOf(const std::vector<Cell>& row) {
    std::string out;
    for (const Cell& c : row)
        out += c.rightHalf() ? std::string("|") : std::string(c.utf8());
    return out;
}

TEST(Cells, LayoutBlanksWideCharactersCutByTheClip) {
    // Each row starts as ten dots; "|" marks a right half.
    struct Case {
        int col, clipLeft, clipRight;
        std::string text;
        std::string row;
        int end;
        const char* what;
    };
    const std::string zhong = "\xe4\xb8\xad"; // 中
    // clipRight is the first column outside. In the second row the first character covers columns
    // -1 and 0, so column 0 turns blank, the next fills 1 and 2, x goes to 3 and the end is 4. In
    // the third row the wide character starts at 9 and would reach 10: column 9 is blanked, but
    // the end still counts its full width and gives 11. In the last row nothing starts at or past
    // the edge, so the end stays at 10 and xyz is not counted.
    const Case cases[] = {
        {1, 0, 10, "a" + zhong + "b", ".a" + zhong + "|b.....", 5, "inside"},
        {-1, 0, 10, zhong + zhong + "x", " " + zhong + "|x......", 4, "cut by the left edge"},
        {7, 0, 10, "ab" + zhong, ".......ab ", 11, "cut by the right edge"},
        {1, 2, 6, zhong + zhong + zhong, ".. " + zhong + "| ....", 7, "cut by both clip edges"},
        {8, 0, 10, zhong + "xyz", "........" + zhong + "|", 10, "stops at the edge"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Cell> row(10, Cell{'.', 0x07});
        EXPECT_EQ(layoutUtf8(row, c.col, c.text, 0x1E, c.clipLeft, c.clipRight), c.end);
        EXPECT_EQ(rowOf(row), c.row);
        for (const Cell& cell : row) {
            // None of the texts contains a dot, so a dot is untouched background. Everything else,
            // the blanks for cut characters included, must have the drawing colour.
            if (cell.ch != '.' || cell.form != Cell::Byte) {
                EXPECT_EQ(cell.attr, 0x1E);
            }
        }
    }
}

TEST(Cells, OverwritingHalfAWideCharacterBlanksTheOther) {
    const std::string zhong = "\xe4\xb8\xad";
    // The wide character covers columns 4 and 5; the x lands first on its left half, then on its
    // right.
    for (int at : {4, 5}) {
        SCOPED_TRACE(at);
        std::vector<Cell> row(10, Cell{'.', 0x07});
        layoutUtf8(row, 4, zhong, 0x1E, 0, 10);
        layoutUtf8(row, at, "x", 0x70, 0, 10);
        EXPECT_EQ(rowOf(row), at == 4 ? "....x ...." : ".... x....");
        // The blanked half keeps the colour of the character it belonged to, 0x1E, and does not
        // take the 0x70 of the new text.
        EXPECT_EQ(row[at == 4 ? 5 : 4].attr, 0x1E) << "the blank keeps its colours";
    }
}

} // namespace
} // namespace screen
