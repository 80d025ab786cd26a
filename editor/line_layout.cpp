#include "editor/line_layout.h"

#include <algorithm>

#include "editor/text/editor_core.h"
#include "platform/screen/cells.h"

namespace editor {

namespace {

// The code page 437 layout, in four runs that each lie in one piece of the block: up to the
// selection, the selected text before the gap, the selected text after it, and the rest.
void layoutBytes(const EditorCore& e, screen::Cell* cells, std::uint16_t linePos, int width,
                 std::uint8_t normal, std::uint8_t selected) {
    int col = 0;
    struct Run {
        std::uint16_t to;
        std::uint8_t attr;
    };
    const Run runs[4] = {
        {e.selStart, normal}, {e.cursor, selected}, {e.selEnd, selected}, {e.textLength, normal}};
    std::uint16_t p = linePos;
    for (const Run& run : runs) {
        std::uint16_t to = run.to;
        if (&run - runs < 2)
            to = std::min(to, e.cursor);
        else
            p = std::max(p, e.cursor);
        const screen::Cell blank = screen::blankCell(run.attr);
        while (p < to) {
            if (col >= width)
                return;
            const std::uint8_t c = e.buffer[e.physicalIndex(p)];
            if (c == CR) {
                screen::fillCells(cells + col, static_cast<std::size_t>(width - col), blank);
                return;
            }
            if (c == TAB) {
                do
                    cells[col++] = blank;
                while (col % 8 != 0 && col < width);
            } else {
                cells[col++] = screen::Cell{c, run.attr};
            }
            ++p;
        }
    }
    if (col < width)
        screen::fillCells(cells + col, static_cast<std::size_t>(width - col),
                          screen::blankCell(normal));
}

// The UTF-8 layout goes character by character; an ASCII character is its byte's cell, as the
// screen lays it out.
void layoutUtf8(const EditorCore& e, screen::Cell* cells, std::uint16_t linePos, int width,
                std::uint8_t normal, std::uint8_t selected) {
    int col = 0;
    std::uint16_t p = linePos;
    while (p < e.textLength && col < width) {
        const std::uint8_t attr = p >= e.selStart && p < e.selEnd ? selected : normal;
        const std::uint8_t b = e.charAt(p);
        if (b == CR) {
            screen::fillCells(cells + col, static_cast<std::size_t>(width - col),
                              screen::blankCell(attr));
            return;
        }
        if (b == TAB) {
            do
                cells[col++] = screen::blankCell(attr);
            while (col % 8 != 0 && col < width);
            ++p;
            continue;
        }
        const std::uint16_t next = e.nextCharPos(p);
        if (next == p + 1 && b < 0x80) {
            cells[col++] = screen::Cell{b, attr};
            p = next;
            continue;
        }
        // The character's bytes, read through the gap; a cell keeps no more of them than
        // fit it anyway.
        char bytes[32];
        const std::size_t n = std::min<std::size_t>(next - p, sizeof bytes);
        for (std::size_t i = 0; i < n; ++i)
            bytes[i] = static_cast<char>(e.charAt(static_cast<std::uint16_t>(p + i)));
        const screen::TextChar t = screen::nextChar(std::string_view(bytes, n), attr);
        if (t.cell.width() == 2) {
            if (col + 1 < width) {
                cells[col] = t.cell;
                cells[col + 1] = screen::rightHalfOf(t.cell);
                col += 2;
            } else {
                cells[col] = screen::blankCell(attr); // cut by the width: never half of it
                col = width;
            }
        } else {
            cells[col++] = t.cell;
        }
        p = next;
    }
    if (col < width)
        screen::fillCells(cells + col, static_cast<std::size_t>(width - col),
                          screen::blankCell(normal));
}

} // namespace

void layoutLine(const EditorCore& e, std::span<screen::Cell> cells, std::uint16_t linePos,
                int width, std::uint16_t colours) {
    width = std::min(width, static_cast<int>(cells.size()));
    if (width <= 0)
        return;
    const auto normal = static_cast<std::uint8_t>(colours & 0xFF);
    const auto selected = static_cast<std::uint8_t>(colours >> 8);
    if (e.kind == TextKind::Utf8)
        layoutUtf8(e, cells.data(), linePos, width, normal, selected);
    else
        layoutBytes(e, cells.data(), linePos, width, normal, selected);
}

} // namespace editor
