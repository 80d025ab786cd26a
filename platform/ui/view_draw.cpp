// View: drawing into the screen image of the draw pass, clipped to what is exposed, and the
// palette chain that maps colour indexes to attributes.
#include <algorithm>
#include <vector>

#include "platform/screen/cells.h"
#include "platform/ui/group.h"
#include "platform/ui/view.h"
#include "platform/ui/view_internal.h"

namespace ui {

// Blanks the view in palette index 1, one row at a time. Off-screen parts cost little, since
// forExposedSpans drops them.
void View::draw() {
    for (int y = 0; y < size.y; ++y)
        writeChar(0, y, ' ', 1, size.x);
}

void View::invalidate() {
    if (detail::AppHooks* hooks = detail::appHooks())
        hooks->requestRedraw();
}

// A locked group anywhere up the owner chain absorbs the request: it notes it in lockPending and
// no redraw is asked for here. Only the nearest locked group is marked.
void View::drawView() {
    for (Group* g = owner; g; g = g->owner)
        if (g->locked()) {
            g->lockPending = true;
            return;
        }
    invalidate();
}

bool View::exposed() const {
    if (!getState(sfExposed) || size.x <= 0 || size.y <= 0)
        return false;
    return !getClipRect().empty();
}

// Clips a w by h block at (x, y) in view coordinates and calls put once per visible row. put gets
// the whole screen row, the first screen column to write, the index of the matching source cell
// and the number of cells. The source is taken to be w cells wide, row after row.
template <class Put> void View::forExposedSpans(int x, int y, int w, int h, Put put) {
    detail::DrawTarget* target = detail::drawTarget();
    if (!target) {
        drawView(); // outside the draw pass: draw it in the next one
        return;
    }
    if (!getState(sfExposed) || w <= 0)
        return;
    const Rect clip = getClipRect();
    // Screen position of the view's top left corner, so -g.x is the local column that falls on
    // screen column 0. With x = -2, w = 10, g.x = -3, 80 screen columns and a clip of 0 to 20,
    // left is 3 and right is 8.
    const Point g = makeGlobal(Point{0, 0});
    // The columns of each row that are exposed and on the screen.
    const int left = std::max({x, clip.a.x, -g.x});
    const int right = std::min({x + w, clip.b.x, target->cols - g.x});
    if (left >= right)
        return;
    for (int row = 0; row < h; ++row) {
        const int ly = y + row;
        if (ly < clip.a.y || ly >= clip.b.y || g.y + ly < 0 || g.y + ly >= target->rows)
            continue;
        const std::span<DrawCell> line(target->cells + (g.y + ly) * target->cols,
                                       static_cast<std::size_t>(target->cols));
        // Cells cut off at the left are skipped in the source too: with x = -2 and left = 3, row 0
        // starts at source cell 5 and lands on screen column g.x + 3.
        put(line, g.x + left, row * w + (left - x), right - left);
    }
}

void View::writeBuf(int x, int y, int w, int h, const DrawCell* cells) {
    forExposedSpans(x, y, w, h, [&](std::span<DrawCell> line, int col, int from, int count) {
        screen::copyCells(line, col,
                          std::span<const DrawCell>(cells + from, static_cast<std::size_t>(count)));
    });
}

// The low byte is the character and the high byte the attribute, so 0x1F41 becomes 'A' in 1F. The
// cells are converted first, then take the same path as the other overload.
void View::writeBuf(int x, int y, int w, int h, const PackedCell* cells) {
    if (w <= 0 || h <= 0)
        return;
    std::vector<DrawCell> unpacked(static_cast<std::size_t>(w) * h);
    for (std::size_t i = 0; i < unpacked.size(); ++i)
        unpacked[i] = DrawCell{static_cast<std::uint8_t>(cells[i] & 0xFF),
                               static_cast<std::uint8_t>(cells[i] >> 8)};
    writeBuf(x, y, w, h, unpacked.data());
}

// Recolours cells already in the screen image and leaves their characters, so whatever lies
// beneath must be drawn before. Outside the draw pass it does nothing and, unlike the write
// methods, requests no redraw.
void View::shade(const Rect& r) {
    detail::DrawTarget* target = detail::drawTarget();
    if (!target || !getState(sfExposed))
        return;
    Rect area = r;
    area.intersect(getClipRect());
    const Point g = makeGlobal(Point{0, 0});
    for (int y = area.a.y; y < area.b.y; ++y)
        for (int x = area.a.x; x < area.b.x; ++x) {
            const int gx = g.x + x, gy = g.y + y;
            // The clip rectangle comes from the owners' extents, not from the screen, so cells
            // beyond the image must still be skipped here.
            if (gx < 0 || gy < 0 || gx >= target->cols || gy >= target->rows)
                continue;
            target->cells[gy * target->cols + gx].attr = shadowAttr;
        }
}

// Repeats one buffer row h times. A buffer of at least w cells is used in place; a shorter one is
// first copied to w cells through at(), because writeBuf reads w cells from the pointer it gets.
void View::writeLine(int x, int y, int w, int h, const DrawBuffer& buffer) {
    if (w <= 0 || h <= 0)
        return;
    // Each row is the buffer's first w cells (blank past its end).
    if (buffer.width() >= w) {
        for (int row = 0; row < h; ++row)
            writeBuf(x, y + row, w, 1, buffer.data());
        return;
    }
    std::vector<DrawCell> cells(static_cast<std::size_t>(w));
    for (int col = 0; col < w; ++col)
        cells[col] = buffer.at(col);
    for (int row = 0; row < h; ++row)
        writeBuf(x, y + row, w, 1, cells.data());
}

namespace {

// The cells of one writeChar or writeStr, kept between calls: views write many short runs
// per frame, and the framework runs on one thread.
std::vector<DrawCell>& scratchCells(std::size_t count) {
    // Only grows, so it may hold more cells than asked for, with old contents. The caller must
    // fill the first count cells itself and be done with them before the next call.
    static std::vector<DrawCell> cells;
    if (cells.size() < count)
        cells.resize(count);
    return cells;
}

} // namespace

void View::writeChar(int x, int y, char c, std::uint8_t color, int count) {
    if (count <= 0)
        return;
    // As a fresh buffer of blanks in 07 written with DrawBuffer::moveChar: 0 keeps those.
    const std::uint8_t attr = mapColor(color);
    const DrawCell cell{c != 0 ? static_cast<std::uint8_t>(c) : std::uint8_t{' '},
                        attr != 0 ? attr : std::uint8_t{0x07}};
    // Straight into the screen image: the backgrounds of every view come this way.
    forExposedSpans(x, y, count, 1, [&](std::span<DrawCell> line, int col, int, int n) {
        screen::fillCells(line.data() + col, static_cast<std::size_t>(n), cell);
        screen::mendEdges(line, col, col + n);
    });
}

// Gives every byte one cell, so the text must be in the one-byte code page. UTF-8 goes through
// writeUtf8, which measures width in cells.
void View::writeStr(int x, int y, std::string_view text, std::uint8_t color) {
    if (text.empty())
        return;
    std::vector<DrawCell>& cells = scratchCells(text.size());
    const std::uint8_t mapped = mapColor(color);
    const std::uint8_t attr = mapped != 0 ? mapped : std::uint8_t{0x07};
    for (std::size_t i = 0; i < text.size(); ++i)
        cells[i] = DrawCell{static_cast<std::uint8_t>(text[i]), attr};
    writeBuf(x, y, static_cast<int>(text.size()), 1, cells.data());
}

int View::writeUtf8(int x, int y, std::string_view text, std::uint8_t color) {
    const int width = screen::textWidth(text);
    if (width > 0) {
        DrawBuffer b(width);
        b.moveUtf8(0, text, mapColor(color));
        writeLine(x, y, width, 1, b);
    }
    // Counts the full width even when the text was clipped, so that calls can be chained along a
    // row.
    return x + width;
}

int View::writeCodePoints(int x, int y, std::u32string_view text, std::uint8_t color) {
    return writeUtf8(x, y, screen::codePointsToUtf8(text), color);
}

// Follows an index up the owner chain. Each non-empty palette replaces it by the entry at that
// position, counted from 1, and the value left at the top is the attribute. If index 2 finds 5 in
// the view's palette and 5 finds 0x1F in the owner's, the result is 0x1F. An index outside a
// palette ends the walk with paletteErrorAttr.
std::uint8_t View::mapColor(std::uint8_t index) const {
    std::uint8_t color = index;
    for (const View* v = this; v; v = v->owner) {
        Palette p = v->getPalette();
        if (p.empty())
            continue;
        if (color == 0 || color > p.size())
            return paletteErrorAttr;
        color = static_cast<std::uint8_t>(p[color - 1]);
    }
    return color;
}

std::uint16_t View::getColor(std::uint16_t color) const {
    std::uint16_t result = mapColor(static_cast<std::uint8_t>(color & 0xFF));
    // A high byte of 0 means there is no second colour. It stays 0 instead of being mapped, where
    // it would give the error attribute.
    if (color >> 8)
        result |= static_cast<std::uint16_t>(mapColor(static_cast<std::uint8_t>(color >> 8)) << 8);
    return result;
}

} // namespace ui
