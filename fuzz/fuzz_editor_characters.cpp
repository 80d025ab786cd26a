// The characters of an editor's UTF-8 text over any bytes: stepping forward and back, the
// start of the character a place lies in, cells and columns, the place at a column, word
// moves and the laid-out line, with the gap at every place. The bytes may hold invalid and
// overlong sequences, surrogates, lone continuation bytes, marks with nothing to join and
// sequences cut at the text's end; the text is read as UTF-8 whatever it holds, as File >
// Character Set may make it. With the first byte's top bit set the input lies at the end of a
// full block of 65520 bytes, so a sequence is cut at the limit itself.
//
// The promises: nothing is read or written outside the block or the cells; forward and back
// stop at the same places, and every place they, charStart, posAtColumn and the word moves
// give is one of them; the answers do not depend on where the gap is; a character is what
// the shared Unicode rules and the screen take as one, as wide as the screen lays it out.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "editor/line_layout.h"
#include "editor/text/editor_core.h"
#include "fuzz/fuzz_common.h"
#include "platform/screen/cells.h"
#include "platform/unicode/unicode.h"

namespace {

using editor::EditorCore;

// Inputs up to this size get the gap at every place; longer ones at a few.
constexpr std::size_t everyGapUpTo = 300;

struct Walk {
    std::vector<std::uint16_t> starts; // character starts from `from`, then the text's end
};

// The character starts of [from, textLength], checked in both directions.
Walk walkBoth(const EditorCore& e, std::uint16_t from) {
    Walk w;
    std::uint16_t p = from;
    while (p < e.textLength) {
        w.starts.push_back(p);
        const std::uint16_t next = e.nextCharPos(p);
        if (next <= p || next > e.textLength)
            fuzz::fail("a step forward does not move on inside the text");
        p = next;
    }
    w.starts.push_back(e.textLength);
    // Back from the end, the same stops in reverse.
    std::size_t i = w.starts.size() - 1;
    p = e.textLength;
    while (i > 0) {
        const std::uint16_t prev = e.prevCharPos(p);
        if (prev != w.starts[i - 1])
            fuzz::fail("a step back does not land where the step forward started");
        p = prev;
        --i;
    }
    return w;
}

bool isStart(const Walk& w, std::uint16_t p) {
    return std::binary_search(w.starts.begin(), w.starts.end(), p);
}

// What the answers of one gap place are, to compare with another's.
struct Answers {
    std::vector<std::uint16_t> starts, charStarts;
    std::vector<int> cells;
    friend bool operator==(const Answers&, const Answers&) = default;
};

// The checks that look at one character or one byte place: cheap enough for every gap place.
Answers localChecks(const EditorCore& e, std::uint16_t from) {
    Answers a;
    const Walk w = walkBoth(e, from);
    a.starts = w.starts;
    std::size_t k = 0;
    for (std::uint32_t p = from; p <= e.textLength; ++p) {
        while (k + 1 < w.starts.size() && w.starts[k + 1] <= p)
            ++k;
        const std::uint16_t s = e.charStart(static_cast<std::uint16_t>(p));
        if (s != w.starts[k])
            fuzz::fail("charStart is not the start of the character the place lies in");
        a.charStarts.push_back(s);
    }
    for (std::size_t i = 0; i + 1 < w.starts.size(); ++i) {
        const int c = e.cellsAt(w.starts[i]);
        if (c < 1 || c > 2)
            fuzz::fail("a character is not one or two cells");
        a.cells.push_back(c);
    }
    if (e.cellsAt(e.textLength) != 0)
        fuzz::fail("the text's end has cells");
    return a;
}

// The bytes [from, to) of the text, read through the gap.
std::string bytesOf(const EditorCore& e, std::uint16_t from, std::uint16_t to) {
    std::string s;
    for (std::uint16_t p = from; p < to; ++p)
        s.push_back(static_cast<char>(e.charAt(p)));
    return s;
}

// The checks of whole lines: the shared rules and the screen agree on each character, the
// columns add up the cells, the place at each column is a start, word moves land on starts,
// and the laid-out line puts each character at its column and writes no cell past its width.
void lineChecks(const EditorCore& e, const Walk& w) {
    const std::string all = bytesOf(e, 0, e.textLength);
    for (std::size_t i = 0; i + 1 < w.starts.size(); ++i) {
        const std::uint16_t p = w.starts[i], next = w.starts[i + 1];
        const std::uint8_t b = e.charAt(p);
        if (b == editor::CR || b == editor::LF || b == editor::TAB)
            continue;
        char32_t first = 0;
        if (unicode::characterSize(all, p, first) != next - p)
            fuzz::fail("the editor and the Unicode rules end a character at different places");
        const std::string one = all.substr(p, next - p);
        const screen::TextChar t = screen::nextChar(one, 0x07);
        if (t.bytes != next - p)
            fuzz::fail("the screen does not take the editor's character as one");
        if (t.cell.width() != e.cellsAt(p))
            fuzz::fail("the editor's cells of a character are not the screen's");
    }

    std::vector<screen::Cell> cells(512 + 8);
    const screen::Cell guard{'#', 0x5A};
    std::uint16_t lineStart = w.starts.front(); // a line's start
    while (lineStart <= e.textLength) {
        const std::uint16_t lineEnd = e.lineEndOf(lineStart);
        // The columns of the line's characters, counted here from their cells.
        std::vector<std::uint16_t> at;
        std::vector<int> cols;
        int col = 0;
        std::uint16_t p = lineStart;
        while (p < lineEnd) {
            at.push_back(p);
            cols.push_back(col);
            const bool shortLine = lineEnd - lineStart < 400;
            if ((shortLine || at.size() % 64 == 0) &&
                e.columnOf(lineStart, p) != std::min(col, 32767))
                fuzz::fail("a column is not the sum of the cells before it");
            if (e.charAt(p) == editor::TAB)
                col = (col | 7) + 1;
            else
                col += e.cellsAt(p);
            p = e.nextCharPos(p);
        }
        if (p != lineEnd || e.columnOf(lineStart, lineEnd) != std::min(col, 32767))
            fuzz::fail("the line's end is not a character's end, or its column is wrong");
        const int lineCols = col;
        if (lineEnd - lineStart < 400) {
            if (e.spanCells(lineStart, lineEnd) !=
                EditorCore::cellsOf(bytesOf(e, lineStart, lineEnd), editor::TextKind::Utf8))
                fuzz::fail("a line's cells in the text and as bytes differ");
            for (int c = 0; c <= lineCols + 2; ++c) {
                const std::uint16_t q = e.posAtColumn(lineStart, c);
                if (q < lineStart || q > lineEnd || !isStart(w, q))
                    fuzz::fail("the place at a column is no character start of the line");
                const std::size_t j = static_cast<std::size_t>(
                    std::lower_bound(at.begin(), at.end(), q) - at.begin());
                const int qcol = j < cols.size() ? cols[j] : lineCols;
                const int nextCol = j + 1 < cols.size() ? cols[j + 1] : lineCols;
                if (q < lineEnd && !(qcol <= c && c < nextCol))
                    fuzz::fail("the place at a column is not the character covering it");
                if (q == lineEnd && c < lineCols)
                    fuzz::fail("a column inside the line gives its end");
            }
            // Laid out at a few widths: each character at its column, a wide one cut by the
            // width a blank, and nothing written past the width.
            for (int width : {1, 2, 7, 8, 17, 80, 512}) {
                std::fill(cells.begin(), cells.end(), guard);
                editor::layoutLine(e, std::span<screen::Cell>(cells.data(), width), lineStart,
                                   width, 0x1E17);
                for (std::size_t c = static_cast<std::size_t>(width); c < cells.size(); ++c)
                    if (!(cells[c] == guard))
                        fuzz::fail("the layout wrote a cell past its width");
                for (std::size_t j = 0; j < at.size(); ++j) {
                    if (cols[j] >= width)
                        break;
                    const screen::Cell& cell = cells[static_cast<std::size_t>(cols[j])];
                    const std::uint8_t b = e.charAt(at[j]);
                    const std::uint8_t attr = at[j] >= e.selStart && at[j] < e.selEnd ? 0x1E : 0x17;
                    if (b == editor::TAB) {
                        if (!(cell == screen::blankCell(attr)))
                            fuzz::fail("a TAB is not laid out as blanks");
                        continue;
                    }
                    const int cw = e.cellsAt(at[j]);
                    if (cols[j] + cw > width) {
                        if (!(cell == screen::blankCell(attr)))
                            fuzz::fail("a wide character cut by the width is not a blank");
                        continue;
                    }
                    if (cell.attr != attr)
                        fuzz::fail("a laid-out character is not in its colour");
                    screen::Cell alone =
                        screen::nextChar(bytesOf(e, at[j], j + 1 < at.size() ? at[j + 1] : lineEnd),
                                         attr)
                            .cell;
                    if (!(cell == alone))
                        fuzz::fail("a laid-out character is not the screen's cell for it");
                    if (cell.width() != cw)
                        fuzz::fail("a laid-out character is not as wide as its cells");
                    if (cw == 2 && !cells[static_cast<std::size_t>(cols[j]) + 1].rightHalf())
                        fuzz::fail("a wide character is not followed by its right half");
                }
            }
        }
        if (lineEnd >= e.textLength)
            break;
        lineStart = e.nextCharPos(lineEnd);
    }

    // Word moves from every start land on starts, the right way.
    for (std::size_t i = 0; i < w.starts.size(); ++i) {
        const std::uint16_t p = w.starts[i];
        const std::uint16_t right = e.nextWordPos(p), left = e.prevWordPos(p);
        if (!isStart(w, right) || (p < e.textLength && right <= p))
            fuzz::fail("a word move right does not land on a later character start");
        // Before the first place walked lies ASCII of the pad, every byte a start.
        if ((left >= w.starts.front() && !isStart(w, left)) || (p > 0 && left >= p))
            fuzz::fail("a word move left does not land on an earlier character start");
    }
}

// Moves the gap to p (the cursor and the gap go together), with a selection from there to
// other when other is a place of the text.
void putGap(EditorCore& e, std::uint16_t p, std::uint32_t other) {
    if (other > e.textLength)
        other = p;
    const auto o = static_cast<std::uint16_t>(other);
    e.setSelection(std::min(p, o), std::max(p, o), p < o);
    if (e.cursor != p)
        fuzz::fail("the gap did not move");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::uint8_t options = data[0];
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const bool atLimit = (options & 0x80) != 0;
    std::uint16_t from = 0;
    if (atLimit) {
        // Short lines of ASCII before the input, so that it ends the full block.
        text = text.substr(0, std::min<std::size_t>(text.size(), 4096));
        std::string pad;
        const std::size_t padSize = editor::maxTextSize - text.size();
        while (pad.size() < padSize)
            pad += (pad.size() % 64 == 62) ? '\r' : (pad.size() % 64 == 63) ? '\n' : 'a';
        pad.resize(padSize);
        // Walks start at the last line of the pad, which the input goes on.
        const std::size_t lastBreak = pad.rfind('\n');
        from = static_cast<std::uint16_t>(lastBreak == std::string::npos ? 0 : lastBreak + 1);
        text = pad + text;
    } else {
        text = text.substr(0, std::min<std::size_t>(text.size(), 2048));
    }
    const auto n = static_cast<std::uint16_t>(text.size());
    // A block that the text fills, or with room to spare: the gap then has a length.
    const std::uint16_t spare = atLimit ? 0 : static_cast<std::uint16_t>(options & 0x0F);
    EditorCore e(static_cast<std::uint16_t>(n + spare));
    if (!e.valid)
        fuzz::fail("no block");
    std::memcpy(e.buffer + spare, text.data(), n);
    e.resetText(n);
    if ((e.kind == editor::TextKind::Utf8) != unicode::isValid(text))
        fuzz::fail("a text's kind is not whether it is valid UTF-8");
    e.kind = editor::TextKind::Utf8;

    const Answers base = localChecks(e, from);
    lineChecks(e, walkBoth(e, from));
    // The gap at every place for a short text, else at its ends and around the input.
    std::vector<std::uint16_t> gaps;
    if (n <= everyGapUpTo) {
        for (std::uint32_t g = 1; g <= n; ++g)
            gaps.push_back(static_cast<std::uint16_t>(g));
    } else {
        for (std::uint32_t g = from; g <= n && g < from + 16u; ++g)
            gaps.push_back(static_cast<std::uint16_t>(g));
        for (std::uint32_t g = n >= 16 ? n - 16u : 0; g <= n; ++g)
            gaps.push_back(static_cast<std::uint16_t>(g));
        gaps.push_back(static_cast<std::uint16_t>(from + (n - from) / 2));
    }
    const std::size_t gapsForLines = 4;
    // Every other gap place with a selection to a place the input's second byte names.
    const std::uint32_t selectTo =
        size > 1 ? from + static_cast<std::uint32_t>(data[1]) % (n - from + 1u) : 0;
    for (std::size_t i = 0; i < gaps.size(); ++i) {
        putGap(e, gaps[i], i % 2 == 1 ? selectTo : 0x10000u);
        if (!(localChecks(e, from) == base))
            fuzz::fail("the answers depend on where the gap is");
        if (i % (gaps.size() / gapsForLines + 1) == 0)
            lineChecks(e, walkBoth(e, from));
    }
    return 0;
}
