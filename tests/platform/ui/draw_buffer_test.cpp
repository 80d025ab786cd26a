#include "platform/ui/draw_buffer.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "tests/platform/ui/core_harness.h"

namespace {

using coretest::TestApp;
using screen::HeadlessDevice;
using ui::DrawBuffer;
using ui::Rect;

const std::string zhong = "\xe4\xb8\xad"; // 中, two cells wide

// A buffer as UTF-8, with "|" for the right half of a wide character.
std::string shown(const DrawBuffer& b) {
    std::string out;
    for (int x = 0; x < b.width(); ++x)
        out += b.at(x).rightHalf() ? std::string("|") : std::string(b.at(x).utf8());
    return out;
}

TEST(DrawBuffer, UtfEightTextIsClippedToTheBufferAndWideCharactersStayWhole) {
    DrawBuffer b(8);
    // From left of the buffer: the wide character cut by its start leaves a blank.
    EXPECT_EQ(b.moveUtf8(-1, zhong + "a\xc3\xa9" + zhong, 0x1E), 5);
    EXPECT_EQ(shown(b), " a\xc3\xa9" + zhong + "|   ");
    EXPECT_EQ(b.at(2), (ui::DrawCell{0x82, 0x1E})) << "e acute is the code page's byte";
    // Over the end of it: the same.
    EXPECT_GE(b.moveUtf8(6, "x" + zhong, 0x1F), 8);
    EXPECT_EQ(shown(b), " a\xc3\xa9" + zhong + "| x ");
    // The byte writers over half of one blank the other half.
    b.moveStr(4, "y", 0x70);
    EXPECT_EQ(shown(b), " a\xc3\xa9 y x ");
    b.moveUtf8(0, zhong, 0x1E);
    b.putChar(0, 'z');
    EXPECT_EQ(shown(b), "z \xc3\xa9 y x ");
    b.moveCodePoints(3, U"\u4e2d\u2713", 0x1E);
    b.putAttribute(4, 0x4F); // the right half: the whole character takes it
    EXPECT_EQ(b.at(3).attr, 0x4F);
    EXPECT_EQ(b.at(4).attr, 0x4F);
    EXPECT_EQ(shown(b), "z \xc3\xa9" + zhong +
                            "|\xe2\x9c\x93"
                            "x ");
}

// Draws a line of wide characters at its top-left corner.
class WideLine : public ui::View {
public:
    using ui::View::View;
    void draw() override {
        writeChar(0, 0, ' ', 1, size.x);
        writeUtf8(0, 0, zhong + zhong + zhong + zhong + zhong + zhong, 1);
    }
};

TEST(DrawBuffer, ViewsDrawUnicodeClippedByTheirOwnEdgesAndByViewsInFront) {
    HeadlessDevice dev;
    TestApp app(dev);
    // Desktop row 2 is screen row 3; the line starts at column 2 and is 9 cells wide, so its
    // fifth wide character is cut by its own right edge.
    app.desktop->insert(std::make_unique<WideLine>(Rect(2, 2, 11, 3)));
    app.pump();
    for (int col : {2, 4, 6, 8}) {
        EXPECT_EQ(dev.textAt(3, col), zhong) << col;
        EXPECT_TRUE(dev.screen().cell(3, col + 1).rightHalf()) << col;
    }
    EXPECT_EQ(dev.textAt(3, 10), " ") << "the character cut by the view's edge is a blank";
    EXPECT_NE(dev.textAt(3, 11), " ") << "the desktop beside it is drawn";
    // A window in front whose left frame lands on the second half of the second character.
    app.addWindow(Rect(5, 1, 30, 6), "Front");
    app.pump();
    EXPECT_EQ(dev.textAt(3, 2), zhong);
    EXPECT_EQ(dev.textAt(3, 4), " ") << "the character cut by the window is a blank";
    EXPECT_EQ(dev.charAt(3, 5), 0xBA) << "the window's frame stays";
}

} // namespace
