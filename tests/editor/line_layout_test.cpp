// A UTF-8 line laid out into cells, with the gap and the selection's ends at every place: the
// same cells as the screen's own reading of each character, one after the other.

#include "editor/line_layout.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/text/editor_core.h"
#include "platform/screen/cells.h"
#include "tests/editor/editor_test_support.h"
#include "tests/editor/utf8_fixture.h"

using namespace editor;

namespace {

constexpr std::uint8_t normal = 0x17, selected = 0x1E;

// The line at linePos as the screen reads it character by character: each character's cell
// (a wide one and its right half, or a blank where the width cuts it), a TAB as blanks to the
// next multiple of 8, and blanks after the line.
std::vector<screen::Cell> expected(const EditorCore& e, std::uint16_t linePos, int width) {
    std::vector<screen::Cell> cells;
    std::uint16_t p = linePos;
    std::uint8_t lineEndAttr = normal;
    while (p < e.textLength && static_cast<int>(cells.size()) < width) {
        const std::uint8_t attr = p >= e.selStart && p < e.selEnd ? selected : normal;
        if (e.charAt(p) == CR) {
            lineEndAttr = attr;
            break;
        }
        const std::uint16_t next = e.nextCharPos(p);
        if (e.charAt(p) == TAB) {
            do
                cells.push_back(screen::blankCell(attr));
            while (cells.size() % 8 != 0 && static_cast<int>(cells.size()) < width);
        } else {
            const screen::Cell c = screen::nextChar(e.textBetween(p, next), attr).cell;
            if (c.width() == 2 && static_cast<int>(cells.size()) + 1 >= width) {
                cells.push_back(screen::blankCell(attr));
            } else {
                cells.push_back(c);
                if (c.width() == 2)
                    cells.push_back(screen::rightHalfOf(c));
            }
        }
        p = next;
    }
    while (static_cast<int>(cells.size()) < width)
        cells.push_back(screen::blankCell(lineEndAttr));
    return cells;
}

} // namespace

TEST(LineLayout, AUtf8LineIsTheScreensCellsWhereverTheGapAndTheSelectionAre) {
    // The mixed fixture; ASCII before a wide character and a dash (whose lead bytes could
    // start a mark); letters with marks; a flag; a lone continuation byte and a cut sequence.
    const std::string lines[] = {
        editor_test::mixedUtf8,
        "ab \xE6\x97\xA5\xE6\x9C\xAC x\xE2\x80\x94y z",
        "e\xCC\x81\xCC\x82 a\xCC\x81 \xF0\x9F\x87\xA9\xF0\x9F\x87\xAA ok",
        "plain \x80 text \xE6\x97",
    };
    for (const std::string& line : lines) {
        const std::string text = line + "\r\nnext";
        const auto n = static_cast<std::uint16_t>(text.size());
        for (std::uint16_t gap = 0; gap <= n; ++gap) {
            for (std::uint16_t other : {gap, std::uint16_t(3), std::uint16_t(n - 6)}) {
                EditorCore e(256);
                editor_test::load(e, text);
                e.setSelection(std::min(gap, other), std::max(gap, other), gap < other);
                ASSERT_EQ(e.cursor, gap);
                for (int width : {3, 7, 17, 40}) {
                    SCOPED_TRACE(testing::Message() << "line " << &line - lines << " gap " << gap
                                                    << " other " << other << " width " << width);
                    std::vector<screen::Cell> cells(static_cast<std::size_t>(width) + 1,
                                                    screen::Cell{'#', 0x5A});
                    layoutLine(e, cells, 0, width, selected << 8 | normal);
                    const std::vector<screen::Cell> want = expected(e, 0, width);
                    for (int c = 0; c < width; ++c)
                        EXPECT_TRUE(cells[static_cast<std::size_t>(c)] ==
                                    want[static_cast<std::size_t>(c)])
                            << "column " << c;
                    EXPECT_TRUE(cells.back() == (screen::Cell{'#', 0x5A}))
                        << "written past the width";
                }
            }
        }
    }
}
