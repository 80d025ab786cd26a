#pragma once
// A row of screen cells that a view fills before it writes the row, and the hot-key text
// convention of menus, buttons and labels.

#include <cstdint>
#include <string_view>
#include <vector>

namespace ui {

// One cell of a draw buffer: character in the low byte, attribute in the high byte.
using DrawCell = std::uint16_t;

// A row of cells that a view fills and then writes with writeLine.
class DrawBuffer {
public:
    explicit DrawBuffer(int width = 0);

    int width() const { return static_cast<int>(cells.size()); }
    const DrawCell* data() const { return cells.data(); }
    DrawCell at(int x) const { return x >= 0 && x < width() ? cells[x] : DrawCell(0); }

    // Each writes from indent on and stops at the buffer's end; attr 0 keeps attributes.
    void moveChar(int indent, char c, std::uint8_t attr, int count);
    void moveStr(int indent, std::string_view text, std::uint8_t attr);
    // The text with its parts between '~' in the high byte of attrs, the rest in the low
    // byte (the hot-key convention of menus, buttons and labels). Returns the cells written.
    int moveCStr(int indent, std::string_view text, std::uint16_t attrs);
    void moveBuf(int indent, const DrawCell* source, int count);
    void putAttribute(int indent, std::uint8_t attr);
    void putChar(int indent, char c);

private:
    std::vector<DrawCell> cells;
};

// The length of a text on screen without its '~' marks.
int cstrLen(std::string_view text);

} // namespace ui
