/*
 * Drives the window toolkit on a headless port and reads characters and attributes back from the
 * screen cells. Windows are given as top, left, height and width, counted from 1, and they form a
 * stack: titles go to the window opened last, and closing puts back what it covered if a copy
 * could be saved. One test goes a level lower, to how the port places the 80 by 25 layout in a
 * terminal of another size. The last one covers buttons, questions and the key queue.
 */
#include "checker/toolkit.h"

#include <gtest/gtest.h>

#include "tests/checker/headless_port.h"

namespace checker {
namespace {

// Pauses are switched off before a test opens a window, so that effects such as effectGrow do not
// wait. The kit is built on the port, which must therefore be declared first.
struct Fixture {
    HeadlessPort port;
    Toolkit kit{port};
    Fixture() { kit.SetPausesEnabled(false); }
};

TEST(ScreenPort, TheLayoutIsCentredInALargerTerminalAndFollowsItsSize) {
    HeadlessPort port(120, 40);
    Toolkit kit(port);
    kit.SetPausesEnabled(false);
    kit.Write(1, 1, 0x1F, "A");
    kit.Write(25, 80, 0x1F, "Z");
    kit.MoveCursor(3, 5);
    port.Present();
    struct Size {
        int cols, rows, top, left; // where cell (1, 1) lands
    };
    // The offsets are half the spare room, rounded down: for 120x40, (40 - 25) / 2 = 7 and (120 -
    // 80) / 2 = 20. One spare row or column gives 0, and a terminal smaller than the layout also
    // starts at 0.
    const Size sizes[] = {{120, 40, 7, 20}, {81, 26, 0, 0}, {60, 20, 0, 0}, {100, 31, 3, 10}};
    for (const Size& z : sizes) {
        SCOPED_TRACE(testing::Message() << z.cols << "x" << z.rows);
        screen::HeadlessDevice& t = port.Terminal();
        // The port starts at the first size, so only the later ones need a resize. The resize is
        // taken in while asking for a key, but it does not count as one.
        if (t.screen().cols() != z.cols || t.screen().rows() != z.rows) {
            t.pushResize(z.cols, z.rows);
            EXPECT_FALSE(port.NextKeyWord(0)); // the resize shows the cells again
        }
        EXPECT_EQ(t.charAt(z.top, z.left), 'A');
        EXPECT_EQ(t.attrAt(z.top, z.left), 0x1F);
        // Cell (25, 80) is off the screen when the terminal is smaller than the layout.
        if (z.cols >= 80 && z.rows >= 25) {
            EXPECT_EQ(t.charAt(z.top + 24, z.left + 79), 'Z');
        }
        if (z.top > 0) {
            EXPECT_EQ(t.rowText(z.top - 1, true), "") << "blank above the layout";
        }
        // The device counts from 0 and the layout from 1, so cell (3, 5) is 2 rows and 4 columns
        // past the corner. The port's own cursor stays in layout coordinates whatever the
        // terminal's size.
        EXPECT_EQ(t.screen().cursorRow(), z.top + 2);
        EXPECT_EQ(t.screen().cursorCol(), z.left + 4);
        EXPECT_EQ(port.CursorRow(), 3);
        EXPECT_EQ(port.CursorColumn(), 5);
    }
}

TEST(Toolkit, FrameStylesDrawTheirCharacters) {
    struct Case {
        int style;
        std::uint8_t ul, top, ur, side, ll, lr;
    };
    const Case cases[] = {{3, 218, 196, 191, 179, 192, 217}, {4, 201, 205, 187, 186, 200, 188},
                          {5, 213, 205, 184, 179, 212, 190}, {7, 201, 204, 187, 183, 200, 188},
                          {6, 219, 219, 219, 219, 219, 219}, {9, 177, 177, 177, 177, 177, 177}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        Fixture f;
        // Five rows from row 3 end in row 7, and twenty columns from column 10 end in column 29. A
        // new fixture for each style keeps an earlier frame from satisfying the checks.
        ASSERT_TRUE(f.kit.OpenWindow(3, 10, 5, 20, 0x1F, 0x17, c.style, shadowNone, effectNone));
        EXPECT_EQ(f.port.Read(3, 10).character, c.ul);
        EXPECT_EQ(f.port.Read(3, 11).character, c.top);
        EXPECT_EQ(f.port.Read(3, 29).character, c.ur);
        EXPECT_EQ(f.port.Read(4, 10).character, c.side);
        EXPECT_EQ(f.port.Read(7, 10).character, c.ll);
        EXPECT_EQ(f.port.Read(7, 29).character, c.lr);
        EXPECT_EQ(f.port.AttributeAt(3, 10), 0x17);
        EXPECT_EQ(f.port.Read(4, 11), (Cell{' ', 0x1F}));
        EXPECT_EQ(f.kit.InnerTop(), 4);
        EXPECT_EQ(f.kit.InnerLeft(), 11);
    }
}

TEST(Toolkit, ShadowsDarkenCellsAndCloseRestores) {
    Fixture f;
    f.kit.Write(8, 1, 0x07, std::string(80, 'x'));
    f.kit.Write(5, 30, 0x08, "already dark");
    // The window covers rows 3 to 7 and columns 10 to 29. Its shadow takes columns 30 and 31 from
    // the second row on, and row 8 from column 12 to 31.
    ASSERT_TRUE(f.kit.OpenWindow(3, 10, 5, 20, 0x1F, 0x17, 3, shadowRight, effectGrow));
    EXPECT_EQ(f.port.AttributeAt(3, 30), 0x07) << "no shadow beside the first row";
    EXPECT_EQ(f.port.AttributeAt(4, 30), 0x08);
    EXPECT_EQ(f.port.AttributeAt(4, 31), 0x08);
    EXPECT_EQ(f.port.AttributeAt(5, 30), 0x07) << "attribute 8 already there turns to 7";
    EXPECT_EQ(f.port.AttributeAt(8, 11), 0x07) << "the row below starts at the third column";
    EXPECT_EQ(f.port.Read(8, 12), (Cell{'x', 0x08})) << "characters stay";
    EXPECT_EQ(f.port.AttributeAt(8, 31), 0x08);
    EXPECT_EQ(f.port.AttributeAt(8, 32), 0x07);
    // The saved copy has to include the shadow's cells, not just the window's: (8, 12) and (5, 30)
    // both lie outside the window and must get their old attributes back.
    f.kit.CloseWindow(true);
    EXPECT_EQ(f.port.RowText(3), std::string(80, ' '));
    EXPECT_EQ(f.port.Read(8, 12), (Cell{'x', 0x07}));
    EXPECT_EQ(f.port.Read(5, 30), (Cell{'a', 0x08}));

    // Left shadow: two columns, one for a window starting in column 3 or left of it.
    ASSERT_TRUE(f.kit.OpenWindow(3, 10, 4, 10, 0x1F, 0x17, 3, shadowLeft, effectNone));
    // This window covers rows 3 to 6 and columns 10 to 19. The shadow is shifted two columns to
    // the left, so in row 7 it runs from column 8 to 17 and leaves 18 alone.
    EXPECT_EQ(f.port.AttributeAt(4, 8), 0x08);
    EXPECT_EQ(f.port.AttributeAt(4, 9), 0x08);
    EXPECT_EQ(f.port.AttributeAt(7, 8), 0x08);
    EXPECT_EQ(f.port.AttributeAt(7, 17), 0x08);
    EXPECT_EQ(f.port.AttributeAt(7, 18), 0x07);
    ASSERT_TRUE(f.kit.OpenWindow(12, 3, 4, 10, 0x1F, 0x17, 3, shadowLeft, effectNone));
    EXPECT_EQ(f.port.AttributeAt(13, 1), 0x07);
    EXPECT_EQ(f.port.AttributeAt(13, 2), 0x08);

    // At the right edge the shadow keeps the one column that is on the screen.
    ASSERT_TRUE(f.kit.OpenWindow(15, 60, 4, 20, 0x1F, 0x17, 3, shadowRight, effectNone));
    EXPECT_EQ(f.port.AttributeAt(16, 80), 0x08);
}

TEST(Toolkit, TitlesAndTildeWrites) {
    Fixture f;
    ASSERT_TRUE(f.kit.OpenWindow(1, 1, 10, 40, 0x1F, 0x17, 3, shadowNone, effectNone));
    f.kit.Title(" Hi ", 0, titleCentre, 0x1A);
    EXPECT_EQ(f.port.RowText(1).substr(18, 4), " Hi ") << "left + (40 - 5) / 2 + 1 = column 19";
    // A left title starts two columns after the corner, here 1 + 2 = 3.
    f.kit.Title("L", 0, titleLeft, 0x1A);
    EXPECT_EQ(f.port.Read(1, 3).character, 'L');
    f.kit.Title("B", titleBottom, titleCentre, 0x1A);
    EXPECT_EQ(f.port.Read(10, 21).character, 'B');

    // Text starts in the second attribute, and each tilde switches between the two without taking
    // a column. "File : " fills columns 2 to 8, "value" 9 to 13, and the rest is back in 0x1F from
    // column 14. The closing tilde has nothing after it and draws nothing.
    f.kit.WriteTilde(3, 2, 0x1E, 0x1F, "File : ~value~ tail~");
    EXPECT_EQ(f.port.RowText(3).substr(1, 18), "File : value tail ");
    EXPECT_EQ(f.port.AttributeAt(3, 2), 0x1F);
    EXPECT_EQ(f.port.AttributeAt(3, 9), 0x1E);
    EXPECT_EQ(f.port.AttributeAt(3, 14), 0x1F);
    f.kit.WriteTilde(4, 2, 0x1E, 0x4F, "plain");
    for (int c = 2; c < 7; ++c)
        EXPECT_EQ(f.port.AttributeAt(4, c), 0x4F);
}

TEST(Toolkit, ReliefBrightensTwoSidesOfTheFrame) {
    Fixture f;
    ASSERT_TRUE(
        f.kit.OpenReliefWindow(2, 2, 5, 10, 0x1F, 0x97, 3, reliefTopLeft, shadowNone, effectNone));
    // Relief sets the four foreground bits and leaves the upper half of the attribute, so 0x97
    // becomes 0x9F.
    EXPECT_EQ(f.port.AttributeAt(2, 5), 0x9F) << "top row, background and blink bit kept";
    EXPECT_EQ(f.port.AttributeAt(4, 2), 0x9F) << "left column";
    EXPECT_EQ(f.port.AttributeAt(6, 5), 0x97) << "bottom row as drawn";
    EXPECT_EQ(f.port.AttributeAt(4, 11), 0x97) << "right column as drawn";
    ASSERT_TRUE(f.kit.OpenReliefWindow(10, 2, 5, 10, 0x1F, 0x17, 3, reliefBottomRight, shadowNone,
                                       effectNone));
    EXPECT_EQ(f.port.AttributeAt(14, 5), 0x1F);
    EXPECT_EQ(f.port.AttributeAt(12, 11), 0x1F);
    EXPECT_EQ(f.port.AttributeAt(10, 5), 0x17);
    f.kit.Title("R", 0, titleRight, 0x1A);
    EXPECT_EQ(f.port.Read(10, 9).character, 'R') << "ends two columns before the corner";
}

TEST(Toolkit, ScrollingWriterScrollsTheInnerArea) {
    Fixture f;
    ASSERT_TRUE(f.kit.OpenWindow(1, 1, 5, 20, 0x1F, 0x17, 3, shadowNone, effectNone));
    int row = 2;
    for (const char* text : {"one", "two", "three"}) {
        // The inner rows are 2 to 4, so these three lines just fill them and leave row at 5, on
        // the frame.
        f.kit.WriteScrolling(row, 2, 0x1F, text);
        ++row;
    }
    // Writing below the inner area moves the lines up by one and sets row back to 4, the last
    // inner row. The blank after "four" shows that the fifth letter of "three" is gone from that
    // row.
    f.kit.WriteScrolling(row, 2, 0x1F, "four");
    EXPECT_EQ(row, 4);
    EXPECT_EQ(f.port.RowText(2).substr(1, 5), "two  ");
    EXPECT_EQ(f.port.RowText(4).substr(1, 5), "four ");
    EXPECT_EQ(f.port.Read(4, 20).character, 179) << "the frame does not scroll";
}

TEST(Toolkit, StackLimitAndMemoryShortage) {
    Fixture f;
    for (int i = 0; i < maxWindows; ++i)
        ASSERT_TRUE(f.kit.OpenWindow(2, 2, 3, 10, 0x1F, 0x17, 3, shadowNone, effectNone));
    // The refusal message appears at the cursor, so the cursor is put on a row that the open
    // windows do not touch.
    f.port.MoveCursor(20, 1);
    const int bellsBefore = f.port.Bells();
    EXPECT_FALSE(f.kit.OpenWindow(10, 10, 3, 10, 0x1F, 0x17, 3, shadowNone, effectNone));
    EXPECT_EQ(f.port.Bells() - bellsBefore, 2);
    EXPECT_EQ(f.kit.OpenCount(), maxWindows);
    EXPECT_EQ(f.port.RowText(20).substr(0, 17), "Too Many Windows!");
    EXPECT_EQ(f.port.Read(10, 10).character, ' ');
    f.kit.CloseAllWindows(false);
    EXPECT_EQ(f.kit.OpenCount(), 0);

    // Without memory for the copy the popup still appears and stays after closing.
    f.kit.SetSaveBudget(10);
    ASSERT_TRUE(f.kit.OpenWindow(5, 5, 4, 10, 0x1F, 0x17, 3, shadowNone, effectNone));
    EXPECT_EQ(f.port.RowText(25).substr(0, 18), " Out Of Memory !! ");
    f.kit.CloseWindow(true);
    EXPECT_EQ(f.port.Read(5, 5).character, 218);
}

TEST(Toolkit, ButtonsPromptsAndKeys) {
    Fixture f;
    // The \x01 marks switch the highlight on and off and take no column, so "C" lands in column
    // 38. The literal is split because C is also a hex digit and would otherwise be read as part
    // of the escape.
    f.kit.Button(18, 30, 0x7E, 0x7F, 0xB6,
                 "Any Key \x01"
                 "C\x01ontinues");
    EXPECT_EQ(f.port.RowText(18).substr(29, 18), "Any Key Continues\xDF");
    EXPECT_EQ(f.port.AttributeAt(18, 38), 0x7F);
    EXPECT_EQ(f.port.AttributeAt(18, 37), 0x7E);
    EXPECT_EQ(f.port.AttributeAt(18, 47), 0x03);
    EXPECT_EQ(f.port.RowText(19).substr(30, 17), std::string(17, '\xDC'));
    EXPECT_EQ(f.port.Read(19, 30).character, ' ');

    struct Case {
        std::uint16_t key;
        char defaultAnswer;
        bool yes;
    };
    // Only Enter takes the default answer; Esc and the space bar mean no even when the default is
    // Y.
    const Case cases[] = {{'y', 'N', true},     {'Y', 'N', true},    {'n', 'Y', false},
                          {' ', 'Y', false},    {kwEsc, 'Y', false}, {kwEnter, 'Y', true},
                          {kwEnter, 'N', false}};
    for (const Case& c : cases) {
        f.port.Type("xq"); // ignored keys
        f.port.Press(c.key);
        std::uint8_t k = 0;
        // The shape is set before the question so that the check after it shows the caller's
        // cursor was put back.
        f.port.SetCursorShape(CursorShape::Hidden);
        EXPECT_EQ(f.kit.AskYesNo(10, 20, 0x1F, " Abandon (Y/N) ", c.defaultAnswer, k), c.yes);
        EXPECT_EQ(f.port.GetCursorShape(), CursorShape::Hidden);
        EXPECT_EQ(f.port.RowText(10).substr(19, 16),
                  std::string(" Abandon (Y/N) ") + c.defaultAnswer);
    }

    // A low byte of 0 or 0xE0 marks a key without a character, which becomes its scan code plus
    // 128: 0x48 is 72, giving 200. Otherwise the low byte is the result.
    EXPECT_EQ(KeyByte(0x4800), 200);
    EXPECT_EQ(KeyByte(0x3B00), 187);
    EXPECT_EQ(KeyByte(0x48E0), 200);
    EXPECT_EQ(KeyByte(0x1E61), 'a');
    f.port.Type("a");
    // A key that does not match must stay in the queue for the next reader; only a match removes
    // it.
    EXPECT_FALSE(f.kit.TakeKeyIf(key::esc));
    EXPECT_TRUE(f.kit.KeyWaiting());
    EXPECT_TRUE(f.kit.TakeKeyIf('a'));
    EXPECT_FALSE(f.kit.KeyWaiting());
}

} // namespace
} // namespace checker
