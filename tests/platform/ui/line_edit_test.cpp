#include "platform/ui/line_edit.h"

#include <gtest/gtest.h>

namespace {

using ui::Extend;

TEST(LineEdit, TypingStopsAtTheMaximumAndReplacesTheSelection) {
    ui::LineEdit e(4);
    e.setText("abcdef");
    EXPECT_EQ(e.text(), "abcd");
    EXPECT_TRUE(e.hasSelection()); // a new text is selected whole, so typing replaces it
    EXPECT_TRUE(e.type('x'));
    EXPECT_EQ(e.text(), "x");
    for (char c : std::string("yzw"))
        EXPECT_TRUE(e.type(c));
    EXPECT_FALSE(e.type('v'));
    EXPECT_EQ(e.text(), "xyzw");
    e.home(Extend::No);
    e.toggleOverwrite();
    EXPECT_TRUE(e.type('A')); // overwrite replaces even in a full text
    EXPECT_EQ(e.text(), "Ayzw");
}

TEST(LineEdit, ShiftMovesSelectAndDeletesTakeTheSelection) {
    ui::LineEdit e(20);
    e.setText("hello world");
    e.home(Extend::No);
    e.right(Extend::No);
    e.right(Extend::Yes);
    e.right(Extend::Yes);
    EXPECT_EQ(e.selectionStart(), 1u);
    EXPECT_EQ(e.selectionEnd(), 3u);
    e.deleteForward();
    EXPECT_EQ(e.text(), "hlo world");
    e.deleteBackward();
    EXPECT_EQ(e.text(), "lo world");
    e.end(Extend::No);
    e.wordLeft(Extend::Yes);
    e.deleteBackward();
    EXPECT_EQ(e.text(), "lo ");
    e.clear();
    EXPECT_EQ(e.text(), "");
    EXPECT_EQ(e.cursor(), 0u);
}

TEST(LineEdit, TheFieldScrollsToKeepTheCursorInsideTheArrows) {
    ui::LineEdit e(50);
    e.setText("0123456789abcdefghij");
    const std::size_t width = 10; // 8 cells of text between the arrow cells
    e.end(Extend::No);
    e.scrollToCursor(width);
    EXPECT_EQ(e.firstShown(), 13u); // the cursor sits in the last text cell, after "j"
    e.home(Extend::No);
    e.scrollToCursor(width);
    EXPECT_EQ(e.firstShown(), 0u);
    for (int i = 0; i < 8; ++i)
        e.right(Extend::No);
    e.scrollToCursor(width);
    EXPECT_EQ(e.firstShown(), 1u);
    e.setText("abc");
    e.scrollToCursor(width);
    EXPECT_EQ(e.firstShown(), 0u);
}

} // namespace
