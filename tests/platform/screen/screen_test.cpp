/*
 * Checks the in-memory grid of character cells by changing a small Screen and reading its rows,
 * attributes and cursor back. No terminal is involved, and the cases share nothing but two helpers
 * that turn a row into a string, so their order does not matter. The first half covers clipping,
 * scrolling, saved rectangles and resizing with characters one column wide. The second half
 * repeats these with characters that take two columns, where no operation may leave half of one
 * behind.
 */
#include "platform/screen/screen.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace screen {
namespace {

// Narrows each cell to one byte, so the result has one char per column and suits code page text
// only; rows with wide characters are compared through shown().
std::string text(const Screen& s, int row) {
    std::string out;
    for (const Cell& c : s.row(row))
        out += static_cast<char>(c.ch);
    return out;
}

TEST(Screen, WritesAreClippedAtEveryEdge) {
    Screen s(10, 3);
    // Columns 7 to 9 are all that is left of 10, so "abc" lands and "def" is dropped rather than
    // wrapped to row 1.
    s.writeText(0, 7, "abcdef", 0x1F);
    EXPECT_EQ(text(s, 0), "       abc");
    // Starting at -2 puts x and y left of the screen; z is the first character to reach column 0.
    s.writeText(1, -2, "xyz", 0x20);
    EXPECT_EQ(text(s, 1), "z         ");
    EXPECT_EQ(s.cell(1, 0).attr, 0x20);
    s.writeText(5, 0, "nothing", 0x07);  // below the screen
    s.writeText(-1, 0, "nothing", 0x07); // above it
    s.fillChar(2, 8, 100, '#', 0x4E);
    EXPECT_EQ(text(s, 2), "        ##");
    EXPECT_EQ(s.cell(9, 9), Cell{}); // outside reads as a blank
}

TEST(Screen, AttributesChangeWithoutTheCharacters) {
    Screen s(10, 2);
    s.writeText(0, 0, "hello", 0x07);
    // Column 1 with a count of 3 covers columns 1 to 3, hence the checks just outside at 0 and 4.
    s.setAttr(0, 1, 3, 0x70);
    EXPECT_EQ(text(s, 0).substr(0, 5), "hello");
    EXPECT_EQ(s.cell(0, 0).attr, 0x07);
    EXPECT_EQ(s.cell(0, 1).attr, 0x70);
    EXPECT_EQ(s.cell(0, 3).attr, 0x70);
    EXPECT_EQ(s.cell(0, 4).attr, 0x07);
    // writeChars takes no attribute: E replaces e in column 1 and keeps the 0x70 set above.
    s.writeChars(0, 0, "HE");
    EXPECT_EQ(s.cell(0, 1), (Cell{'E', 0x70}));
}

TEST(Screen, ScrollsARectangleOnly) {
    Screen s(6, 5);
    for (int r = 0; r < 5; ++r)
        s.writeText(r, 0, std::string(6, static_cast<char>('a' + r)), 0x07);
    // Rect is row, column, rows, columns: here rows 1 to 3, columns 1 to 4. Row 1 takes the c's of
    // row 2, row 2 the d's of row 3, and row 3 is blanked in 0x17, while columns 0 and 5 stay.
    s.scrollUp(Rect{1, 1, 3, 4}, 1, 0x17);
    EXPECT_EQ(text(s, 0), "aaaaaa");
    EXPECT_EQ(text(s, 1), "bccccb");
    EXPECT_EQ(text(s, 2), "cddddc");
    EXPECT_EQ(text(s, 3), "d    d");
    EXPECT_EQ(s.cell(3, 1).attr, 0x17);
    EXPECT_EQ(text(s, 4), "eeeeee");
    // Down by two over the whole screen: row 0 moves to row 2, row 2 to row 4, and the old rows 3
    // and 4 fall off.
    s.scrollDown(Rect{0, 0, 5, 6}, 2, 0x07);
    EXPECT_EQ(text(s, 0), "      ");
    EXPECT_EQ(text(s, 2), "aaaaaa");
    EXPECT_EQ(text(s, 4), "cddddc");
    s.scrollUp(Rect{0, 0, 5, 6}, 99, 0x30); // more lines than rows clears it
    EXPECT_EQ(text(s, 4), "      ");
    EXPECT_EQ(s.cell(4, 5).attr, 0x30);
}

TEST(Screen, SavedRectangleComesBack) {
    Screen s(8, 4);
    s.writeText(1, 0, "12345678", 0x07);
    s.writeText(2, 0, "abcdefgh", 0x1E);
    // Two rows of three columns: "345" and "cde", six cells.
    const SavedRect saved = s.copyRect(Rect{1, 2, 2, 3});
    ASSERT_EQ(saved.cells.size(), 6u);
    s.fill(Rect{0, 0, 4, 8}, Cell{0xB1, 0x70});
    s.pasteRect(saved);
    // The literal is split because a hex escape takes every hex digit after it and would swallow
    // "345".
    EXPECT_EQ(text(s, 1), "\xb1\xb1"
                          "345\xb1\xb1\xb1");
    EXPECT_EQ(s.cell(2, 2), (Cell{'c', 0x1E}));
    // A rectangle partly off the screen keeps only its visible part.
    const SavedRect edge = s.copyRect(Rect{3, 6, 5, 5});
    // Row 3 is the last of 4 and columns 6 and 7 the last of 8, so 5 x 5 shrinks to 1 x 2.
    EXPECT_EQ(edge.rect, (Rect{3, 6, 1, 2}));
    EXPECT_EQ(edge.cells.size(), 2u);
}

TEST(Screen, ResizeKeepsTheOverlapAndClampsTheCursor) {
    Screen s(10, 5);
    s.writeText(0, 0, "0123456789", 0x07);
    s.setCursor(4, 9);
    // resize takes columns first, then rows, so the cursor at row 4, column 9 is pulled to row 2,
    // column 3.
    s.resize(4, 3);
    EXPECT_EQ(text(s, 0), "0123");
    EXPECT_EQ(s.cursorRow(), 2);
    EXPECT_EQ(s.cursorCol(), 3);
    // Cells cut off earlier are gone: the two regained columns are blank, not "45".
    s.resize(6, 3);
    EXPECT_EQ(text(s, 0), "0123  ");
    EXPECT_FALSE(s.usable());
    s.resize(80, 24);
    EXPECT_TRUE(s.usable());
    s.resize(0, 1000000); // what a broken terminal might report
    EXPECT_EQ(s.cols(), 1);
    EXPECT_EQ(s.rows(), Screen::maxSize);
}

TEST(Screen, CursorHiddenByShapeOrByVisibility) {
    Screen s;
    EXPECT_TRUE(s.cursorVisible());
    s.setCursorShape(CursorShape::Hidden);
    EXPECT_FALSE(s.cursorVisible());
    // Back to a visible shape first, so that only the visibility flag can hide the cursor in the
    // next check.
    s.setCursorShape(CursorShape::Block);
    s.setCursorVisible(false);
    EXPECT_FALSE(s.cursorVisible());
    EXPECT_EQ(s.cursorShape(), CursorShape::Block);
}

// A row as UTF-8, with "|" for the right half of a wide character.
std::string shown(const Screen& s, int row) {
    std::string out;
    for (const Cell& c : s.row(row))
        out += c.rightHalf() ? std::string("|") : std::string(c.utf8());
    return out;
}

TEST(Screen, UtfEightAndCodePageBytesMakeTheSameCells) {
    Screen s(10, 2);
    s.writeText(0, 0, "caf\x82 \xe1", 0x1E);
    // Returns 6 for 8 bytes: é and ß take two bytes each but one column.
    EXPECT_EQ(s.writeUtf8(1, 0, "caf\xc3\xa9 \xc3\x9f", 0x1E), 6);
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(s.cell(0, c), s.cell(1, c)) << c;
    // Code points the same way, and a value that is none as the replacement character.
    s.writeCodePoints(1, 0, U"\u00e9\u4e2d", 0x1E);
    EXPECT_EQ(s.cell(1, 0), (Cell{0x82, 0x1E}));
    EXPECT_TRUE(s.cell(1, 1).wide());
    s.writeCodePoints(1, 0, std::u32string(1, char32_t{0xD800}), 0x1E);
    EXPECT_EQ(s.cell(1, 0).utf8(), "\xef\xbf\xbd");
}

// Whatever writes into half of a wide character blanks its other half, and no call leaves one
// cut at an edge.
TEST(Screen, WideCharactersStayWholeThroughEveryCall) {
    // Columns: a 0, 中 1-2, b 3, 文 4-5, c 6, blanks 7-9. The literal is split since b and c are hex
    // digits too.
    const std::string start = "a\xe4\xb8\xad"
                              "b\xe6\x96\x87"
                              "c"; // a 中 b 文 c
    struct Case {
        const char* what;
        std::function<void(Screen&)> change;
        std::string row;
    };
    const Case cases[] = {
        {"text on a right half", [](Screen& s) { s.writeText(0, 2, "x", 0x07); },
         "a xb\xe6\x96\x87|c   "},
        {"characters on a left half", [](Screen& s) { s.writeChars(0, 1, "y"); },
         "ay b\xe6\x96\x87|c   "},
        {"a fill from a right half", [](Screen& s) { s.fillChar(0, 5, 2, '#', 0x07); },
         "a\xe4\xb8\xad|b ##   "},
        {"cells over a left half", [](Screen& s) { s.writeCells(0, 4, std::vector<Cell>(1)); },
         "a\xe4\xb8\xad|b  c   "},
        {"a wide character in the last column",
         [](Screen& s) { s.writeUtf8(0, 9, "\xe4\xb8\xad", 0x07); },
         "a\xe4\xb8\xad|b\xe6\x96\x87|c   "},
        {"a clip rectangle's edge",
         [](Screen& s) {
             // The clip ends at column 8. The first 中 fits in 6-7; the second would need 8-9, so
             // it is left out whole.
             s.writeUtf8(0, 6, "\xe4\xb8\xad\xe4\xb8\xad", 0x07, Rect{0, 0, 1, 9});
         },
         "a\xe4\xb8\xad|b\xe6\x96\x87|\xe4\xb8\xad|  "},
        {"a rectangle scrolled from under one",
         [](Screen& s) {
             // Moves columns 2 to 9 of row 1 up. Column 2 brings only the right half of 中, and
             // column 1 above keeps only a left half, so both turn blank.
             s.scrollUp(Rect{0, 2, 2, 8}, 1, 0x07);
         },
         "a  \xe6\x96\x87|yz   "},
        {"the screen made narrower", [](Screen& s) { s.resize(5, 2); }, "a\xe4\xb8\xad|b "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Screen s(10, 2);
        s.writeUtf8(0, 0, start, 0x1E);
        s.writeUtf8(1, 0, "a\xe4\xb8\xad\xe6\x96\x87yz", 0x1E); // a 中 文 y z
        c.change(s);
        EXPECT_EQ(shown(s, 0), c.row);
    }
}

TEST(Screen, AttributesChangeWholeWideCharacters) {
    Screen s(10, 1);
    s.writeUtf8(0, 0,
                "a\xe4\xb8\xad"
                "b",
                0x1E);
    // Widened to columns 1 and 2, since both halves must share one attribute.
    s.setAttr(0, 2, 1, 0x70); // the right half only
    EXPECT_EQ(s.cell(0, 1).attr, 0x70);
    EXPECT_EQ(s.cell(0, 2).attr, 0x70);
    EXPECT_EQ(s.cell(0, 3).attr, 0x1E);
    EXPECT_EQ(shown(s, 0), "a\xe4\xb8\xad|b      ");
}

TEST(Screen, ASavedRectangleCuttingAWideCharacterComesBackWhole) {
    Screen s(10, 2);
    s.writeUtf8(0, 0,
                "a\xe4\xb8\xad"
                "bc",
                0x1E);
    const SavedRect saved = s.copyRect(Rect{0, 2, 1, 3}); // from the right half of 中
    // Overwriting column 2 also blanks the left half in column 1.
    s.fill(Rect{0, 2, 1, 3}, Cell{'-', 0x07});
    EXPECT_EQ(shown(s, 0), "a ---     ");
    s.writeUtf8(0, 1, "\xe4\xb8\xad", 0x1E); // its left half is back first
    // The saved right half is kept because column 1 again holds its left half.
    s.pasteRect(saved);
    EXPECT_EQ(shown(s, 0), "a\xe4\xb8\xad|bc     ");
}

} // namespace
} // namespace screen
