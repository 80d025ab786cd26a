#pragma once
// A row of screen cells that a view fills before it writes the row, and the hot-key text
// convention of menus, buttons and labels. The cells are the screen layer's: a code page 437
// byte or a Unicode character each, a wide character in two (see platform/screen/cells.h).

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/screen/screen.h"

namespace ui {

// One cell of a draw buffer.
using DrawCell = screen::Cell;
// The packed form of a code page 437 cell, character in the low byte and attribute in the
// high byte, for views that lay out bytes (writeBuf takes either).
using PackedCell = std::uint16_t;

// A row of cells that a view fills and then writes with writeLine. No call leaves half of a
// wide character in it: writing over either half blanks the other.
class DrawBuffer {
public:
    explicit DrawBuffer(int width = 0);

    int width() const { return static_cast<int>(cells.size()); }
    const DrawCell* data() const { return cells.data(); }
    DrawCell at(int x) const { return x >= 0 && x < width() ? cells[x] : DrawCell{0, 0}; }

    // Each writes from indent on and stops at the buffer's end; attr 0 keeps attributes.
    // Characters are code page 437 bytes.
    void moveChar(int indent, char c, std::uint8_t attr, int count);
    void moveStr(int indent, std::string_view text, std::uint8_t attr);
    // The text with its parts between '~' in the high byte of attrs, the rest in the low
    // byte (the hot-key convention of menus, buttons and labels). Returns the cells written.
    int moveCStr(int indent, std::string_view text, std::uint16_t attrs);
    void moveBuf(int indent, const DrawCell* source, int count);
    void putAttribute(int indent, std::uint8_t attr);
    void putChar(int indent, char c);

    // UTF-8 text in attr (always set), from indent on, which may lie left of the buffer: one
    // character per cell, two for a wide one; a wide character cut by either end of the buffer
    // leaves a blank in its one cell inside (screen::layoutUtf8 has the stand-ins for what
    // cannot be shown). Returns the column after the text, or one at or past the buffer's end
    // when the text runs beyond it.
    int moveUtf8(int indent, std::string_view text, std::uint8_t attr);
    // The same for code points; a value that is no code point shows as U+FFFD.
    int moveCodePoints(int indent, std::u32string_view text, std::uint8_t attr);
    // A file's name or path in at most room columns from indent: a UTF-8 name, as the names
    // of a Linux system are, character by character (moveUtf8), any other one byte for byte
    // through the code page (moveStr). Returns the columns it takes.
    int moveName(int indent, std::string_view name, std::uint8_t attr, int room);

private:
    std::vector<DrawCell> cells;
};

// The length of a text on screen without its '~' marks.
// The columns moveName gives a name when nothing cuts it.
int nameWidth(std::string_view name);

int cstrLen(std::string_view text);

} // namespace ui
