/*
 * Composes a row of character cells in memory, clipping text and fills to the buffer's width. The
 * byte-based writers fill their cells directly and then call mendEdges over the run, since a write
 * may cut a wide character at either end. UTF-8 text goes through layoutUtf8 instead. In moveChar
 * and moveStr an attribute of 0 keeps the one already in the cell.
 */
#include "platform/ui/draw_buffer.h"

#include <algorithm>

#include "platform/screen/cells.h"
#include "platform/unicode/unicode.h"

namespace ui {

DrawBuffer::DrawBuffer(int width)
    : cells(static_cast<std::size_t>(std::max(width, 0))) {} // blanks in 07

// A c of 0 changes attributes alone. An indent of -2 with a count of 5 fills columns 0 to 2.
void DrawBuffer::moveChar(int indent, char c, std::uint8_t attr, int count) {
    const int from = std::max(indent, 0);
    const int to = std::min(indent + std::max(count, 0), width());
    for (int x = from; x < to; ++x) {
        DrawCell& cell = cells[x];
        if (c != 0)
            cell = DrawCell{static_cast<std::uint8_t>(c), attr ? attr : cell.attr};
        else if (attr != 0)
            cell.attr = attr;
    }
    if (from < to && c != 0)
        screen::mendEdges(cells, from, to);
}

void DrawBuffer::moveStr(int indent, std::string_view text, std::uint8_t attr) {
    const int from = std::max(indent, 0);
    const int to =
        static_cast<int>(std::min<long>(indent + static_cast<long>(text.size()), width()));
    for (int x = from; x < to; ++x) {
        DrawCell& cell = cells[x];
        // Text left of the buffer is skipped, not shifted: with an indent of -2 the first cell
        // shows text[2].
        cell = DrawCell{static_cast<std::uint8_t>(text[static_cast<std::size_t>(x - indent)]),
                        attr ? attr : cell.attr};
    }
    if (from < to)
        screen::mendEdges(cells, from, to);
}

// The low byte of attrs colours plain text and the high byte the text between '~'. "~O~K" with
// 0x1F70 draws O in 0x1F and K in 0x70 and returns 2.
int DrawBuffer::moveCStr(int indent, std::string_view text, std::uint16_t attrs) {
    bool high = false;
    int x = indent;
    for (char c : text) {
        if (c == '~') {
            high = !high;
            continue;
        }
        if (x >= 0 && x < width()) {
            const auto attr = static_cast<std::uint8_t>(high ? attrs >> 8 : attrs & 0xFF);
            cells[x] = DrawCell{static_cast<std::uint8_t>(c), attr};
        }
        // Clipped characters count too, so the result is the full length of the text, not the part
        // that fitted.
        ++x;
    }
    const int from = std::max(indent, 0);
    const int to = std::min(x, width());
    if (from < to)
        screen::mendEdges(cells, from, to);
    return x - indent;
}

void DrawBuffer::moveBuf(int indent, const DrawCell* source, int count) {
    // A negative count would turn into a huge size in the cast.
    if (count > 0)
        screen::copyCells(cells, indent,
                          std::span<const DrawCell>(source, static_cast<std::size_t>(count)));
}

void DrawBuffer::putAttribute(int indent, std::uint8_t attr) {
    if (indent < 0 || indent >= width())
        return;
    // One character, one attribute: both halves of a wide one.
    int x = indent;
    if (cells[x].rightHalf() && x > 0)
        --x;
    cells[x].attr = attr;
    if (cells[x].wide() && x + 1 < width())
        cells[x + 1].attr = attr;
}

void DrawBuffer::putChar(int indent, char c) {
    if (indent < 0 || indent >= width())
        return;
    cells[indent] = DrawCell{static_cast<std::uint8_t>(c), cells[indent].attr};
    screen::mendEdges(cells, indent, indent + 1);
}

// The result is the column where the layout ends, not a width; moveName subtracts indent to get
// one.
int DrawBuffer::moveUtf8(int indent, std::string_view text, std::uint8_t attr) {
    return screen::layoutUtf8(cells, indent, text, attr, 0, width());
}

int DrawBuffer::moveName(int indent, std::string_view name, std::uint8_t attr, int room) {
    // In a buffer 10 wide, an indent of 7 and a room of 5 leave 3 columns; past the right edge the
    // room is 0.
    room = std::max(0, std::min(room, width() - indent));
    // A name that is not valid UTF-8 is drawn one cell per byte, like ASCII.
    if (unicode::isAscii(name) || !unicode::isValid(name)) {
        const std::string_view shown = name.substr(0, static_cast<std::size_t>(room));
        moveStr(indent, shown, attr);
        return static_cast<int>(shown.size());
    }
    const int end = screen::layoutUtf8(cells, indent, name, attr, indent, indent + room);
    return std::min(end, indent + room) - indent;
}

// The test has to stay the same as in moveName, or the measured width would differ from the drawn
// one.
int nameWidth(std::string_view name) {
    if (unicode::isAscii(name) || !unicode::isValid(name))
        return static_cast<int>(name.size());
    return screen::textWidth(name);
}

int DrawBuffer::moveCodePoints(int indent, std::u32string_view text, std::uint8_t attr) {
    return moveUtf8(indent, screen::codePointsToUtf8(text), attr);
}

// Matches what moveCStr returns for the same text: "~O~K" has 4 bytes, 2 of them marks, so 2.
int cstrLen(std::string_view text) {
    return static_cast<int>(text.size() - std::count(text.begin(), text.end(), '~'));
}

} // namespace ui
