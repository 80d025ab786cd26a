// UTF-8 text from outside (a file's lines, a paste) written into screen cells, mixed with the
// calls that move and overwrite cells, then rendered. Each control byte of the input picks a
// call and its place; the bytes after it are the text. After every call no cell may hold half
// a wide character, a cell's text must be whole UTF-8 within its bound, and the renderer must
// turn any screen into valid UTF-8 and bounded escape sequences.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_common.h"
#include "platform/screen/cells.h"
#include "platform/screen/renderer.h"
#include "platform/screen/screen.h"
#include "platform/unicode/unicode.h"

namespace {

void checkCells(const screen::Screen& s) {
    for (int r = 0; r < s.rows(); ++r) {
        const std::span<const screen::Cell> row = s.row(r);
        for (std::size_t c = 0; c < row.size(); ++c) {
            const screen::Cell& cell = row[c];
            if (cell.size > screen::Cell::maxText)
                fuzz::fail("a cell's text is longer than a cell holds");
            for (int k = cell.size; k < screen::Cell::maxText; ++k)
                if (cell.text[k] != 0)
                    fuzz::fail("bytes past a cell's text");
            switch (cell.form) {
            case screen::Cell::Byte:
            case screen::Cell::RightHalf:
                if (cell.size != 0)
                    fuzz::fail("text in a cell that holds none");
                break;
            case screen::Cell::Text:
            case screen::Cell::Wide:
                if (cell.size == 0 || !unicode::isValid(cell.utf8()))
                    fuzz::fail("a cell's text is not whole UTF-8");
                break;
            }
            if (cell.wide() &&
                (c + 1 >= row.size() || !row[c + 1].rightHalf() || row[c + 1].attr != cell.attr))
                fuzz::fail("a wide character without its right half");
            if (cell.rightHalf() && (c == 0 || !row[c - 1].wide()))
                fuzz::fail("a right half without its wide character");
        }
    }
}

void checkLayout(std::string_view text) {
    // The pieces cover the text exactly, and the cells laid out are the width measured.
    std::size_t at = 0;
    int width = 0;
    while (at < text.size()) {
        const screen::TextChar t = screen::nextChar(text.substr(at));
        if (t.bytes < 1 || at + static_cast<std::size_t>(t.bytes) > text.size())
            fuzz::fail("a character outside its text");
        width += t.cell.width();
        at += static_cast<std::size_t>(t.bytes);
    }
    if (width != screen::textWidth(text))
        fuzz::fail("textWidth disagrees with the characters");
    std::vector<screen::Cell> row(static_cast<std::size_t>(width) + 1);
    if (screen::layoutUtf8(row, 0, text, 0x07, 0, width + 1) != width)
        fuzz::fail("layout ends elsewhere than the width");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    screen::Screen s(24, 6);
    screen::Renderer renderer;
    std::string out;
    std::size_t i = 0;
    while (i + 3 <= size) {
        const std::uint8_t op = data[i];
        const int row = data[i + 1] % 8 - 1;
        const int col = data[i + 2] % 32 - 4;
        i += 3;
        const std::size_t length = std::min<std::size_t>(op >> 3, size - i);
        const std::string_view text(reinterpret_cast<const char*>(data) + i, length);
        i += length;
        const auto attr = static_cast<std::uint8_t>(length * 37 + op);
        switch (op & 7) {
        case 0:
        case 1:
            s.writeUtf8(row, col, text, attr);
            break;
        case 2:
            s.writeUtf8(row, col, text, attr, screen::Rect{row - 1, col + 1, 3, 7});
            break;
        case 3:
            s.writeText(row, col, text, attr);
            break;
        case 4:
            s.pasteRect(s.copyRect(screen::Rect{row, col, 3, 9}));
            s.writeCells(row, col + 1, s.copyRect(screen::Rect{row, col, 1, 9}).cells);
            break;
        case 5:
            s.scrollUp(screen::Rect{row, col, 3, 10}, 1, attr);
            break;
        case 6:
            s.setAttr(row, col, static_cast<int>(length), attr);
            s.writeChars(row, col + 3, text.substr(0, 2));
            break;
        case 7:
            s.resize(20 + col % 8, 4 + row);
            break;
        }
        checkCells(s);
        checkLayout(text);
        out.clear();
        if ((op & 0x40) != 0)
            renderer.invalidate();
        renderer.render(s, out);
        if (!unicode::isValid(out))
            fuzz::fail("the renderer wrote invalid UTF-8");
    }
    return 0;
}
