/*
 * Turns UTF-8 text into screen cells and keeps the two halves of wide characters paired. nextChar
 * decodes one character with its marks and builds its cell; textWidth and layoutUtf8 step through
 * a text by the bytes and cells it reports, with the same shortcut for ASCII, so measuring and
 * drawing agree. After cells are written, mendWide or mendEdges blanks halves left without a
 * partner, and copyCells picks between the two by what it copied. Nothing is remembered between
 * calls; the rows belong to the caller.
 */
#include "platform/screen/cells.h"

#include <algorithm>
#include <cstring>

#include "platform/screen/cp437.h"
#include "platform/unicode/unicode.h"

namespace screen {
namespace {

constexpr char32_t zeroWidthJoiner = 0x200D;

// True for a code point that joins whatever comes before it: a mark, a joiner, a variation
// selector, a skin tone. At the start of a character it has nothing to join.
bool isMark(char32_t cp) {
    // Joining is a rule about two neighbours, so a plain letter serves as the neighbour to test
    // against.
    return unicode::joins(U'a', cp);
}

// Appends whole code points of utf8 to the cell's text while they fit, and leaves no zero width
// joiner at the end, which would join whatever the terminal draws next.
void keepText(Cell& cell, std::string_view utf8) {
    std::size_t i = 0;
    char32_t last = 0;
    std::size_t lastStart = 0;
    while (i < utf8.size()) {
        char32_t cp = 0;
        const int len = unicode::decode(utf8.substr(i), cp);
        // Stops before a code point that does not fit instead of cutting it, so the stored text
        // stays valid UTF-8. cell.size may already be above 0, as when a mark follows its dotted
        // circle.
        if (len == 0 || cell.size + len > Cell::maxText)
            break;
        std::memcpy(cell.text + cell.size, utf8.data() + i, static_cast<std::size_t>(len));
        lastStart = cell.size;
        cell.size = static_cast<std::uint8_t>(cell.size + len);
        last = cp;
        i += static_cast<std::size_t>(len);
    }
    // lastStart is where the final joiner begins. At 0 the joiner is the cell's whole text and
    // stays, since removing it would leave the cell empty.
    if (last == zeroWidthJoiner && lastStart > 0) {
        std::memset(cell.text + lastStart, 0, cell.size - lastStart);
        cell.size = static_cast<std::uint8_t>(lastStart);
    }
}

void appendCodePoint(Cell& cell, char32_t cp) {
    char bytes[4];
    const int len = unicode::encode(cp, bytes);
    keepText(cell, std::string_view(bytes, static_cast<std::size_t>(len)));
}

// The cell's text is U+FFFD, while ch holds '?' for code that reads only the byte.
Cell standIn(std::uint8_t attr) {
    Cell c{'?', attr, Cell::Text};
    appendCodePoint(c, replacementStandIn);
    return c;
}

} // namespace

// A right half yields nothing because the wide cell before it already gives the whole character;
// joining the cells of a row therefore yields each character once.
std::string_view Cell::utf8() const {
    switch (form) {
    case Byte:
        return cp437Utf8(ch);
    case Text:
    case Wide:
        return std::string_view(text, size);
    case RightHalf:
        return {};
    }
    return {};
}

// Gives the first code point only, without the marks that follow it in the cell. The result is 0
// for a right half or for text that does not decode.
char32_t Cell::codePoint() const {
    switch (form) {
    case Byte:
        return cp437ToUnicode(ch);
    case Text:
    case Wide: {
        char32_t cp = 0;
        return unicode::decode(std::string_view(text, size), cp) > 0 ? cp : 0;
    }
    case RightHalf:
        return 0;
    }
    return 0;
}

Cell rightHalfOf(const Cell& wide) {
    return Cell{' ', wide.attr, Cell::RightHalf};
}

// Converts to a byte and back, and accepts the byte only if the same code point returns. Greek
// beta is given E1, but E1 shows sharp s, so beta yields -1.
int exactCp437(char32_t cp) {
    if (cp < 0x80)
        return static_cast<int>(cp);
    const int b = unicodeToCp437(cp);
    return b >= 0 && cp437ToUnicode(static_cast<std::uint8_t>(b)) == cp ? b : -1;
}

TextChar nextChar(std::string_view utf8, std::uint8_t attr) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(utf8.data());
    const std::size_t n = utf8.size();
    TextChar out;
    char32_t first = 0;
    const int len = unicode::decode(p, n, first);
    // Takes just one byte, so a caller's loop always moves on and decoding resumes at the very
    // next byte.
    if (len == 0) {
        out.cell = standIn(attr);
        out.bytes = 1;
        return out;
    }
    std::size_t total = static_cast<std::size_t>(len);
    char32_t prev = first;
    while (total < n) {
        char32_t next = 0;
        const int l = unicode::decode(p + total, n - total, next);
        // Each code point is tested against the one just before it, not against the first, so
        // chains of marks and joiners hold together. An invalid byte ends the character and is
        // left for the next call.
        if (l == 0 || !unicode::joins(prev, next))
            break;
        total += static_cast<std::size_t>(l);
        prev = next;
    }
    out.bytes = static_cast<int>(total);
    const std::string_view whole = utf8.substr(0, total);

    if (!unicode::isPrintable(first)) {
        out.cell = standIn(attr);
        return out;
    }
    const int width = unicode::cellWidth(first);
    // This test must come before the general case, which would store the mark without a base. The
    // base goes in first, so the mark joins it; a mark two cells wide falls through and is drawn
    // alone.
    if (isMark(first) && width == 1) {
        Cell c{'?', attr, Cell::Text};
        appendCodePoint(c, markBase);
        keepText(c, whole);
        out.cell = c;
        return out;
    }
    // Only a single code point can become a plain byte cell, which has no place for marks. The
    // letter e followed by U+0301 has total 3 and len 1, so it becomes a Text cell with ch 'e' and
    // all 3 bytes as its text.
    if (total == static_cast<std::size_t>(len) && width == 1) {
        if (const int b = exactCp437(first); b >= 0) {
            out.cell = Cell{static_cast<std::uint8_t>(b), attr};
            return out;
        }
    }
    const int b = exactCp437(first);
    // ch keeps the nearest plain byte for a character stored as text, or '?' when code page 437
    // does not have its first code point.
    Cell c{b >= 0 ? static_cast<std::uint8_t>(b) : std::uint8_t{'?'}, attr,
           width == 2 ? Cell::Wide : Cell::Text};
    keepText(c, whole);
    out.cell = c;
    return out;
}

std::string codePointsToUtf8(std::u32string_view text) {
    std::string utf8;
    utf8.reserve(text.size());
    for (char32_t cp : text) {
        char bytes[4];
        const int len = unicode::encode(cp, bytes);
        // The encoder reports no length for a value such as the surrogate D800, which then becomes
        // U+FFFD instead of vanishing.
        if (len > 0)
            utf8.append(bytes, static_cast<std::size_t>(len));
        else
            unicode::append(utf8, replacementStandIn);
    }
    return utf8;
}

int textWidth(std::string_view utf8) {
    int cells = 0;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto b = static_cast<std::uint8_t>(utf8[i]);
        // Marks lie outside ASCII, so a following byte below 80 proves that nothing joins this
        // one. The last byte of the text has no follower and qualifies too.
        if (b < 0x80 && (i + 1 >= utf8.size() || static_cast<std::uint8_t>(utf8[i + 1]) < 0x80)) {
            ++cells;
            ++i;
            continue;
        }
        const TextChar t = nextChar(utf8.substr(i));
        cells += t.cell.width();
        i += static_cast<std::size_t>(t.bytes);
    }
    return cells;
}

int layoutUtf8(std::span<Cell> row, int col, std::string_view utf8, std::uint8_t attr, int clipLeft,
               int clipRight) {
    const int size = static_cast<int>(row.size());
    clipLeft = std::max(clipLeft, 0);
    clipRight = std::min(clipRight, size);
    int c = col;
    std::size_t i = 0;
    while (i < utf8.size() && c < clipRight) {
        const auto b = static_cast<std::uint8_t>(utf8[i]);
        // ASCII takes one cell, unless a mark follows it.
        if (b < 0x80 && (i + 1 >= utf8.size() || static_cast<std::uint8_t>(utf8[i + 1]) < 0x80)) {
            // Columns left of the clip still advance c, so the visible part lands where it would
            // without clipping.
            if (c >= clipLeft)
                row[static_cast<std::size_t>(c)] = Cell{b, attr};
            ++c;
            ++i;
            continue;
        }
        const TextChar t = nextChar(utf8.substr(i), attr);
        i += static_cast<std::size_t>(t.bytes);
        const int w = t.cell.width();
        // A wide character at column 9 with clipRight 10 fails this test, and the loop below
        // blanks column 9. For a character wholly left of the clip that loop has no columns to
        // visit.
        if (c >= clipLeft && c + w <= clipRight) {
            row[static_cast<std::size_t>(c)] = t.cell;
            if (w == 2)
                row[static_cast<std::size_t>(c) + 1] = rightHalfOf(t.cell);
        } else {
            for (int k = std::max(c, clipLeft); k < std::min(c + w, clipRight); ++k)
                row[static_cast<std::size_t>(k)] = blankCell(attr);
        }
        c += w;
    }
    // A wide character at the edge can leave c one past clipRight, so the range is cut back to the
    // cells really written. It is empty when the whole text was clipped away.
    const int from = std::max(col, clipLeft);
    const int to = std::min(c, clipRight);
    if (from < to)
        mendWide(row, from, to);
    return c;
}

void mendWide(std::span<Cell> row, int from, int to) {
    const int size = static_cast<int>(row.size());
    const int hi = std::min(to + 1, size);
    // A write can orphan a half just outside its range, so the scan goes one cell further on each
    // side: for [4, 6) it checks cells 3 to 6.
    for (int k = std::max(from - 1, 0); k < hi; ++k) {
        Cell& x = row[static_cast<std::size_t>(k)];
        if (x.form == Cell::Wide) {
            if (k + 1 >= size || !row[static_cast<std::size_t>(k) + 1].rightHalf())
                x = blankCell(x.attr);
        } else if (x.form == Cell::RightHalf) {
            if (k == 0 || !row[static_cast<std::size_t>(k) - 1].wide())
                x = blankCell(x.attr);
            else
                x.attr = row[static_cast<std::size_t>(k) - 1].attr; // one character, one pen
        }
    }
}

// Takes for granted that [from, to) is not empty and holds no halves. With from equal to to, an
// intact wide character across that column would lose both its cells.
void mendEdges(std::span<Cell> row, int from, int to) {
    const int size = static_cast<int>(row.size());
    if (from > 0 && from < size && row[static_cast<std::size_t>(from) - 1].wide())
        row[static_cast<std::size_t>(from) - 1] =
            blankCell(row[static_cast<std::size_t>(from) - 1].attr);
    if (to > 0 && to < size && row[static_cast<std::size_t>(to)].rightHalf())
        row[static_cast<std::size_t>(to)] = blankCell(row[static_cast<std::size_t>(to)].attr);
}

void copyCells(std::span<Cell> row, int col, std::span<const Cell> source) {
    const int size = static_cast<int>(row.size());
    int from = 0;
    int count = static_cast<int>(source.size());
    // Skips the source cells that fall left of the row: 10 cells at column -2 become 8, starting
    // with source cell 2.
    if (col < 0) {
        from = -col;
        count += col;
        col = 0;
    }
    count = std::min(count, size - col);
    if (count <= 0)
        return;
    Cell* target = row.data() + col;
    const Cell* first = source.data() + from;
    bool halves = false; // any wide character among the cells copied
    // The copy runs forward, so if source overlaps the target it must not start before it, or
    // cells would be overwritten before they are read.
    for (int i = 0; i < count; ++i) {
        halves = halves || first[i].form == Cell::Wide || first[i].form == Cell::RightHalf;
        target[i] = first[i];
    }
    if (!halves) {
        mendEdges(row, col, col + count);
        return;
    }
    // A right half copied in first might land beside a wide cell of the row and pass for its
    // partner. mendWide checks only neighbours and would accept the false pair, so both ends are
    // blanked before it runs.
    if (target[0].rightHalf())
        target[0] = blankCell(target[0].attr);
    if (target[count - 1].wide())
        target[count - 1] = blankCell(target[count - 1].attr);
    mendWide(row, col, col + count);
}

} // namespace screen
