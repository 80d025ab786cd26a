#include "editor/line_layout.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "editor/text/editor_core.h"
#include "platform/screen/cells.h"
#include "platform/unicode/unicode.h"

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

// The cells of the characters that are one code point alone, as the screen lays them out,
// kept by code point: a text repeats its few letters outside ASCII on every line, and the
// screen's reading of one (its width, its code page 437 byte, its text) costs far more than
// a look here. A cell is kept in attribute 0.
struct CellCache {
    struct Entry {
        char32_t cp = 0; // 0: empty (U+0000 is ASCII and never asked for)
        bool joinsAny = false;
        screen::Cell cell;
    };
    Entry entries[64];

    // The code point's entry; its UTF-8 bytes are the n at bytes.
    const Entry& of(char32_t cp, const std::uint8_t* bytes, std::size_t n) {
        Entry& slot = entries[(cp ^ (cp >> 6)) & 63];
        if (slot.cp != cp) {
            slot.cp = cp;
            slot.joinsAny = unicode::joinsAny(cp);
            slot.cell =
                screen::nextChar(std::string_view(reinterpret_cast<const char*>(bytes), n), 0).cell;
        }
        return slot;
    }
};
CellCache cellCache; // the programs draw on one thread

// The bytes that are a cell of their own in a run of ASCII: all below 80h but CR and TAB.
constexpr auto plainByte = [] {
    std::array<bool, 256> plain{};
    for (int b = 0; b < 0x80; ++b)
        plain[static_cast<std::size_t>(b)] = b != CR && b != TAB;
    return plain;
}();

// Eight bytes at r, every one of them a plainByte.
inline bool plainWord(const std::uint8_t* r) {
    constexpr std::uint64_t lowBits = 0x0101010101010101ull;
    constexpr std::uint64_t highBits = 0x8080808080808080ull;
    std::uint64_t w;
    std::memcpy(&w, r, sizeof w);
    const std::uint64_t cr = w ^ (lowBits * CR), tab = w ^ (lowBits * TAB); // 00 where found
    const std::uint64_t found = ((cr - lowBits) & ~cr) | ((tab - lowBits) & ~tab);
    return ((w | found) & highBits) == 0;
}

// No code point below U+0300 joins the one before it, and every one from there on starts with
// a byte of CC or more: a byte below that after a character ends it.
constexpr std::uint8_t firstJoiningLead = 0xCC;

// unicode::decode with the two- and three-byte forms of the letters and signs of a text
// decoded here (in the order of its checks: no overlong form, no surrogate).
inline std::size_t decodeInRun(const std::uint8_t* r, std::size_t n, char32_t& cp) {
    const std::uint8_t c = r[0];
    if (c >= 0xC2 && c < 0xE0 && n >= 2 && (r[1] & 0xC0) == 0x80) {
        cp = static_cast<char32_t>((c & 0x1F) << 6 | (r[1] & 0x3F));
        return 2;
    }
    if (c >= 0xE1 && c < 0xED && n >= 3 && (r[1] & 0xC0) == 0x80 && (r[2] & 0xC0) == 0x80) {
        cp = static_cast<char32_t>((c & 0x0F) << 12 | (r[1] & 0x3F) << 6 | (r[2] & 0x3F));
        return 3;
    }
    return static_cast<std::size_t>(unicode::decode(r, n, cp));
}

// Puts a character's cell (or a wide character's two) at col in attr; returns the column after
// it. A wide character that the width cuts leaves a blank.
int putCell(screen::Cell* cells, int col, int width, screen::Cell cell, std::uint8_t attr) {
    cell.attr = attr;
    if (cell.width() != 2) {
        cells[col] = cell;
        return col + 1;
    }
    if (col + 1 >= width) {
        cells[col] = screen::blankCell(attr); // never half of it
        return width;
    }
    cells[col] = cell;
    cells[col + 1] = screen::rightHalfOf(cell);
    return col + 2;
}

// The UTF-8 layout goes character by character; an ASCII character is its byte's cell, as the
// screen lays it out.
void layoutUtf8(const EditorCore& e, screen::Cell* cells, std::uint16_t linePos, int width,
                std::uint8_t normal, std::uint8_t selected) {
    int col = 0;
    std::uint16_t p = linePos;
    while (p < e.textLength && col < width) {
        const bool inSelection = p >= e.selStart && p < e.selEnd;
        const std::uint8_t attr = inSelection ? selected : normal;
        // A run in one piece of the block and one colour is laid out straight from the
        // block: each character that is one code point and that the next byte cannot join
        // (no byte below CC starts a code point that joins). A line end, a TAB, a character
        // the run's end or the width cuts, and whatever else is left to the step below.
        std::uint16_t runEnd = p < e.cursor ? e.cursor : e.textLength;
        runEnd = std::min(runEnd, inSelection ? e.selEnd : p < e.selStart ? e.selStart : runEnd);
        {
            const std::uint8_t* r = e.buffer + e.physicalIndex(p);
            const std::size_t inRun = static_cast<std::size_t>(runEnd - p);
            // The cell is stored as two words and its byte put in after: built whole for each
            // byte, g++ makes it on the stack and reads it back, at several times the cost.
            std::uint64_t words[2];
            const screen::Cell blank = screen::blankCell(attr);
            std::memcpy(words, &blank, sizeof words);
            std::size_t i = 0;
            for (;;) {
                // ASCII bytes but CR and TAB, their cells written as found; the last of them
                // is taken back when what follows it may join it.
                const std::uint8_t* q = r + i;
                const std::size_t limit =
                    std::min(inRun - i, static_cast<std::size_t>(width - col));
                screen::Cell* out = cells + col;
                std::size_t m = 0;
                for (; m + 8 <= limit && plainWord(q + m); m += 8) {
                    for (std::size_t k = m; k < m + 8; ++k) {
                        std::memcpy(out + k, words, sizeof words);
                        out[k].ch = q[k];
                    }
                }
                for (; m < limit && plainByte[q[m]]; ++m) {
                    std::memcpy(out + m, words, sizeof words);
                    out[m].ch = q[m];
                }
                if (m > 0 && (i + m == inRun || q[m] >= firstJoiningLead))
                    --m;
                col += static_cast<int>(m);
                i += m;
                if (col >= width || i + 1 >= inRun)
                    break;
                // A code point (an ASCII one whose next byte may start a mark), a character of
                // its own when what follows is a code point that joins nothing.
                const std::uint8_t c = r[i];
                char32_t cp = c;
                std::size_t len = 1;
                if (c >= 0x80)
                    len = decodeInRun(r + i, inRun - i, cp);
                else if (!plainByte[c])
                    break;
                if (len == 0 || i + len >= inRun)
                    break;
                if (r[i + len] >= firstJoiningLead) {
                    char32_t after = 0;
                    const std::size_t l = decodeInRun(r + i + len, inRun - i - len, after);
                    if (l == 0 || cellCache.of(after, r + i + len, l).joinsAny)
                        break;
                }
                if (c < 0x80) {
                    std::memcpy(cells + col, words, sizeof words);
                    cells[col++].ch = c;
                    ++i;
                    continue;
                }
                const screen::Cell& cell = cellCache.of(cp, r + i, len).cell;
                if (cell.width() == 2 && col + 1 >= width)
                    break;
                col = putCell(cells, col, width, cell, attr);
                i += len;
            }
            p = static_cast<std::uint16_t>(p + i);
            if (col >= width)
                return;
        }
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
        // The code point at p and the one after it, read through the gap.
        std::uint8_t head[8];
        const std::size_t have = std::min<std::size_t>(e.textLength - p, sizeof head);
        if (p >= e.cursor || p + have <= e.cursor) {
            std::memcpy(head, e.buffer + e.physicalIndex(p), have);
        } else {
            for (std::size_t i = 0; i < have; ++i)
                head[i] = e.charAt(static_cast<std::uint16_t>(p + i));
        }
        char32_t cp = 0;
        const int len = unicode::decode(head, have, cp);
        // A code point that what follows does not join is a character alone.
        bool alone = len > 0;
        if (alone && static_cast<std::size_t>(len) < have && head[len] >= firstJoiningLead) {
            char32_t after = 0;
            const std::size_t l = static_cast<std::size_t>(len);
            alone = unicode::decode(head + l, have - l, after) == 0 || !unicode::joins(cp, after);
        }
        if (alone) {
            if (b < 0x80)
                cells[col++] = screen::Cell{b, attr};
            else
                col = putCell(cells, col, width,
                              cellCache.of(cp, head, static_cast<std::size_t>(len)).cell, attr);
            p = static_cast<std::uint16_t>(p + len);
            continue;
        }
        // A character of several code points (or a byte that starts none), as the screen
        // takes it; a cell keeps no more of it than these bytes anyway.
        const std::uint16_t next = e.nextCharPos(p);
        char bytes[32];
        const std::size_t n = std::min<std::size_t>(next - p, sizeof bytes);
        for (std::size_t i = 0; i < n; ++i)
            bytes[i] = static_cast<char>(e.charAt(static_cast<std::uint16_t>(p + i)));
        col = putCell(cells, col, width, screen::nextChar(std::string_view(bytes, n), attr).cell,
                      attr);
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
