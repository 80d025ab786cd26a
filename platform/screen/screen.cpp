/*
 * Keeps a text screen as one vector of cells in row order, cell (row, col) sitting at row *
 * colCount + col, and draws into it. Runs in a row are narrowed by clipRun and rectangles by clip
 * before a cell is touched. Since a wide character spans two cells, the writes that can cut one
 * then call mend on the range they changed, while UTF-8 and code point text goes through
 * layoutUtf8. Scrolling copies row by row through copyInto, and a saved rectangle returns through
 * writeCells.
 */
#include "platform/screen/screen.h"

#include <algorithm>

#include "platform/screen/cells.h"

namespace screen {

// Both sizes end up at least 1, which setCursor and the row arithmetic rely on. The members are
// declared in this order, so cells can be sized from the two clamped counts.
Screen::Screen(int cols, int rows)
    : colCount(std::clamp(cols, 1, maxSize))
    , rowCount(std::clamp(rows, 1, maxSize))
    , cells(static_cast<std::size_t>(colCount) * rowCount) {}

void Screen::resize(int cols, int rows) {
    cols = std::clamp(cols, 1, maxSize);
    rows = std::clamp(rows, 1, maxSize);
    if (cols == colCount && rows == rowCount)
        return;
    // A change of width moves the start of each row, so the kept part is copied row by row, with
    // the old stride for reading and the new one for writing.
    std::vector<Cell> fresh(static_cast<std::size_t>(cols) * rows);
    const int keepRows = std::min(rows, rowCount);
    const int keepCols = std::min(cols, colCount);
    for (int r = 0; r < keepRows; ++r)
        std::copy_n(&cells[static_cast<std::size_t>(r) * colCount], keepCols,
                    &fresh[static_cast<std::size_t>(r) * cols]);
    cells = std::move(fresh);
    colCount = cols;
    rowCount = rows;
    // Runs only after cells and colCount are replaced, because mend finds the row through them.
    for (int r = 0; r < keepRows; ++r)
        mend(r, keepCols - 1, keepCols); // a wide character the new right edge cuts
    // The old position may now lie outside; setCursor clamps it to the new counts.
    setCursor(curRow, curCol);
}

void Screen::mend(int row, int from, int to) {
    mendWide(rowCells(row), from, to);
}

void Screen::copyInto(int row, int col, const Cell* source, int count) {
    copyCells(rowCells(row), col, std::span<const Cell>(source, static_cast<std::size_t>(count)));
}

// Narrows a run starting at (row, col) of count cells to the part on the screen; count
// becomes 0 when nothing is left.
void Screen::clipRun(int row, int& col, int& count) const {
    if (row < 0 || row >= rowCount || count <= 0) {
        count = 0;
        return;
    }
    // Cells left of the screen are dropped from the front: col -3 with count 5 becomes col 0 with
    // count 2. A run wholly to the left gives a negative count, which the clamp below turns into
    // 0.
    if (col < 0) {
        count += col;
        col = 0;
    }
    // In 80 columns, col 78 with count 5 leaves 2; a col at or past the right edge leaves 0.
    count = std::clamp(count, 0, std::max(colCount - col, 0));
}

Rect Screen::clip(const Rect& rect) const {
    const int top = std::max(rect.top, 0);
    const int left = std::max(rect.left, 0);
    const int bottom = std::min(rect.bottom(), rowCount);
    const int right = std::min(rect.right(), colCount);
    // No overlap gives the all-zero Rect, so loops from top to bottom() do nothing and empty() is
    // true.
    if (bottom <= top || right <= left)
        return Rect{};
    return Rect{top, left, bottom - top, right - left};
}

void Screen::writeText(int row, int col, std::string_view text, std::uint8_t attr) {
    int start = col;
    // The cap keeps the size within an int and is far above maxSize, the widest a row can be.
    int count = static_cast<int>(std::min<std::size_t>(text.size(), 1 << 20));
    clipRun(row, start, count);
    if (count <= 0)
        return;
    // start - col is the number of bytes clipped off on the left, so with col -3 the first byte
    // drawn is text[3].
    for (int i = 0; i < count; ++i)
        *at(row, start + i) = Cell{static_cast<std::uint8_t>(text[start - col + i]), attr};
    // The run may have replaced one half of a wide character whose other half lies just outside
    // it.
    mend(row, start, start + count);
}

void Screen::writeChars(int row, int col, std::string_view text) {
    int start = col;
    int count = static_cast<int>(std::min<std::size_t>(text.size(), 1 << 20));
    clipRun(row, start, count);
    if (count <= 0)
        return;
    for (int i = 0; i < count; ++i) {
        // The old attribute is read into the new cell before the assignment; the form and text of
        // the old character are reset.
        Cell* c = at(row, start + i);
        *c = Cell{static_cast<std::uint8_t>(text[start - col + i]), c->attr};
    }
    mend(row, start, start + count);
}

int Screen::writeUtf8(int row, int col, std::string_view utf8, std::uint8_t attr) {
    return writeUtf8(row, col, utf8, attr, Rect{0, 0, rowCount, colCount});
}

int Screen::writeUtf8(int row, int col, std::string_view utf8, std::uint8_t attr,
                      const Rect& clipRect) {
    const Rect r = clip(clipRect);
    // A row outside the clipped rectangle draws nothing and returns col unchanged. An empty
    // rectangle ends here too, as its top and bottom are both 0.
    if (row < r.top || row >= r.bottom())
        return col;
    // col is passed unclipped, because bytes and cells do not match one to one and the text left
    // of the edge has to be measured to be skipped.
    return layoutUtf8(rowCells(row), col, utf8, attr, r.left, r.right());
}

int Screen::writeCodePoints(int row, int col, std::u32string_view text, std::uint8_t attr) {
    return writeCodePoints(row, col, text, attr, Rect{0, 0, rowCount, colCount});
}

int Screen::writeCodePoints(int row, int col, std::u32string_view text, std::uint8_t attr,
                            const Rect& clipRect) {
    return writeUtf8(row, col, codePointsToUtf8(text), attr, clipRect);
}

void Screen::writeCells(int row, int col, std::span<const Cell> source) {
    int start = col;
    int count = static_cast<int>(std::min<std::size_t>(source.size(), 1 << 20));
    clipRun(row, start, count);
    if (count <= 0)
        return;
    // A half at either end pairs with the cell beside it on the screen, if that is its other
    // half, as when a saved rectangle goes back where it came from.
    std::copy_n(source.data() + (start - col), count, at(row, start));
    mend(row, start, start + count);
}

void Screen::fillChar(int row, int col, int count, std::uint8_t ch, std::uint8_t attr) {
    // Adjusts the by-value parameters directly: every cell gets the same content, so no source
    // offset is needed.
    clipRun(row, col, count);
    if (count <= 0)
        return;
    fillCells(at(row, col), static_cast<std::size_t>(count), Cell{ch, attr});
    mend(row, col, col + count);
}

void Screen::setAttr(int row, int col, int count, std::uint8_t attr) {
    clipRun(row, col, count);
    if (count <= 0)
        return;
    // Whole characters: a wide one keeps one attribute in both halves.
    if (at(row, col)->rightHalf() && col > 0) {
        // With a wide character in columns 4 and 5, a call for column 5 alone becomes col 4, count
        // 2.
        --col;
        ++count;
    }
    // The last cell is the left half of a wide character, so the run grows by one to take in its
    // right half. Characters stay as they are, so no mend follows.
    if (at(row, col + count - 1)->wide() && col + count < colCount)
        ++count;
    for (int i = 0; i < count; ++i)
        at(row, col + i)->attr = attr;
}

void Screen::fill(const Rect& rect, Cell cell) {
    const Rect r = clip(rect);
    for (int row = r.top; row < r.bottom(); ++row) {
        fillCells(at(row, r.left), static_cast<std::size_t>(r.width), cell);
        mend(row, r.left, r.right());
    }
}

void Screen::clear(std::uint8_t attr) {
    // No mend is needed, as no cell of the old contents survives. The cursor stays where it is.
    fillCells(cells.data(), cells.size(), Cell{' ', attr});
}

void Screen::scrollUp(const Rect& rect, int lines, std::uint8_t attr) {
    scroll(rect, lines, true, attr);
}

void Screen::scrollDown(const Rect& rect, int lines, std::uint8_t attr) {
    scroll(rect, lines, false, attr);
}

void Screen::scroll(const Rect& rect, int lines, bool up, std::uint8_t attr) {
    const Rect r = clip(rect);
    if (r.empty() || lines <= 0)
        return;
    // Handled apart because the final fill takes its height from lines, and would blank rows
    // outside the rectangle if lines exceeded r.height.
    if (lines >= r.height) {
        fill(r, Cell{' ', attr});
        return;
    }
    // Each row is read before the move overwrites it: from the top when scrolling up, from
    // the bottom when scrolling down.
    for (int k = 0; k < r.height - lines; ++k) {
        const int to = up ? r.top + k : r.bottom() - 1 - k;
        copyInto(to, r.left, at(up ? to + lines : to - lines, r.left), r.width);
    }
    // Blanks the rows that nothing moved into: 5 and 6 after scrolling up in that example, 2 and 3
    // after scrolling down.
    fill(Rect{up ? r.bottom() - lines : r.top, r.left, lines, r.width}, Cell{' ', attr});
}

Cell Screen::cell(int row, int col) const {
    if (row < 0 || row >= rowCount || col < 0 || col >= colCount)
        return Cell{};
    return cells[static_cast<std::size_t>(row) * colCount + col];
}

std::span<const Cell> Screen::row(int row) const {
    if (row < 0 || row >= rowCount)
        return {};
    return std::span<const Cell>(&cells[static_cast<std::size_t>(row) * colCount], colCount);
}

SavedRect Screen::copyRect(const Rect& rect) const {
    SavedRect saved;
    // Storing the clipped rectangle keeps rect and cells in step: pasteRect uses its width as the
    // row stride.
    saved.rect = clip(rect);
    saved.cells.reserve(static_cast<std::size_t>(std::max(saved.rect.width, 0)) *
                        std::max(saved.rect.height, 0));
    for (int row = saved.rect.top; row < saved.rect.bottom(); ++row)
        for (int col = saved.rect.left; col < saved.rect.right(); ++col)
            saved.cells.push_back(cell(row, col));
    return saved;
}

void Screen::pasteRect(const SavedRect& saved) {
    const Rect& r = saved.rect;
    // The loop reads width * height cells, so a SavedRect holding fewer is ignored whole. Clipping
    // to the present screen is left to writeCells, row by row.
    if (r.empty() || saved.cells.size() < static_cast<std::size_t>(r.width) * r.height)
        return;
    for (int i = 0; i < r.height; ++i)
        writeCells(
            r.top + i, r.left,
            std::span<const Cell>(&saved.cells[static_cast<std::size_t>(i) * r.width], r.width));
}

void Screen::setCursor(int row, int col) {
    // The upper bounds cannot fall below 0, since both counts are at least 1; std::clamp needs its
    // bounds in order.
    curRow = std::clamp(row, 0, rowCount - 1);
    curCol = std::clamp(col, 0, colCount - 1);
}

} // namespace screen
