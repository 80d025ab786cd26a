#include "platform/screen/renderer.h"

#include <cstdio>
#include <cstring>

#include "platform/screen/cp437.h"
#include "platform/screen/renderer_internal.h"
#include "platform/screen/terminal_colors.h"

namespace screen {
namespace {

using detail::appendNumber;
using detail::digits;

constexpr const char* syncBegin = "\x1b[?2026h";
constexpr const char* syncEnd = "\x1b[?2026l";
// Frames up to this many bytes are sent without synchronized output: they are a few runs of
// cells (a typed character with the rest of its line shifted, the position indicator), which
// a terminal takes in one read and draws at once.
constexpr std::size_t bareFrameLimit = 64;
// Without synchronized output, frames up to this many bytes leave the cursor alone too: a
// terminal takes them in one read, and hiding and showing it would cost 12 bytes a key.
constexpr std::size_t hiddenCursorFrameLimit = 160;
// A gap of unchanged cells up to this long inside a run is re-sent rather than skipped with
// a cursor motion (which costs 3 to 8 bytes).
constexpr int maxResentGap = 4;
// A trailing blank run at least this long is cleared with CSI K (3 bytes) instead.
constexpr int minEraseRun = 4;

bool isBlank(const Cell& c) {
    return c.form == Cell::Byte && (c.ch == ' ' || c.ch == 0);
}

// True when a terminal may give the character another width than the screen does: emoji (whose
// widths changed between Unicode versions and differ between terminals) and characters of more
// than one code point (joined emoji, flags, a variation selector). After drawing one, the
// renderer names the next column it writes rather than trust where the cursor went.
bool widthUncertain(const Cell& c) {
    if (c.form != Cell::Text && c.form != Cell::Wide)
        return false;
    const auto lead = static_cast<std::uint8_t>(c.text[0]);
    const int first = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return c.size > first || lead >= 0xF0;
}

// CSI n final, with n left out where it is 1 (the default of the motions).
void appendStep(std::string& out, int n, char final) {
    out += "\x1b[";
    if (n != 1)
        appendNumber(out, n);
    out += final;
}
int stepLength(int n) {
    return 3 + (n != 1 ? digits(n) : 0);
}

// The UTF-8 of every code page 437 byte with its length, looked up once per cell.
struct Glyphs {
    char bytes[256][4];
    std::uint8_t length[256];
    Glyphs() {
        for (int b = 0; b < 256; ++b) {
            const char* g = cp437Utf8(static_cast<std::uint8_t>(b));
            length[b] = static_cast<std::uint8_t>(std::strlen(g));
            std::memcpy(bytes[b], g, length[b]);
        }
    }
};
const Glyphs& glyphs() {
    static const Glyphs g;
    return g;
}

int cursorShapeCode(CursorShape shape) {
    switch (shape) {
    case CursorShape::Normal:
        return 3; // blinking underline, the PC's cursor
    case CursorShape::Block:
        return 1; // blinking block
    case CursorShape::Hidden:
        return -1;
    }
    return -1;
}

} // namespace

void Renderer::invalidate() {
    known = false;
    pen = Pen{};
    curRow = curCol = -1;
    shownShape = shownVisible = -1;
}

void Renderer::moveTo(int row, int col, std::string& out) {
    if (row == curRow && col == curCol)
        return;
    appendMotion(row, col, out);
    curRow = row;
    curCol = col;
    noteCursor(out);
}

void Renderer::appendMotion(int row, int col, std::string& out) const {
    // The cheapest of: CUP, or a vertical step (CUU/CUD keep the column) followed by a
    // horizontal one (CR, BS, CHA, CUF, CUB). Lengths are counted before anything is written.
    const int cupLength = row == 0 && col == 0 ? 3 : 4 + digits(row + 1) + digits(col + 1);
    enum class H {
        None,
        Cr,
        Bs,
        Cha,
        Forward,
        Back
    } h = H::None;
    int hLength = 0;
    if (col != curCol || curCol < 0) {
        if (col == 0) {
            h = H::Cr;
            hLength = 1;
        } else if (curCol >= 0 && col == curCol - 1) {
            h = H::Bs;
            hLength = 1;
        } else {
            h = H::Cha;
            hLength = 3 + digits(col + 1);
            if (curCol >= 0) {
                const int n = col > curCol ? col - curCol : curCol - col;
                if (stepLength(n) < hLength) {
                    h = col > curCol ? H::Forward : H::Back;
                    hLength = stepLength(n);
                }
            }
        }
    }
    const int vSteps = row > curRow ? row - curRow : curRow - row;
    const int vLength = row == curRow ? 0 : stepLength(vSteps);
    if (curRow < 0 || vLength + hLength >= cupLength) {
        if (row == 0 && col == 0) {
            out += "\x1b[H";
        } else {
            out += "\x1b[";
            appendNumber(out, row + 1);
            out += ';';
            appendNumber(out, col + 1);
            out += 'H';
        }
        return;
    }
    if (row != curRow)
        appendStep(out, vSteps, row > curRow ? 'B' : 'A');
    switch (h) {
    case H::None:
        break;
    case H::Cr:
        out += '\r';
        break;
    case H::Bs:
        out += '\b';
        break;
    case H::Cha:
        out += "\x1b[";
        appendNumber(out, col + 1);
        out += 'G';
        break;
    case H::Forward:
        appendStep(out, col - curCol, 'C');
        break;
    case H::Back:
        appendStep(out, curCol - col, 'D');
        break;
    }
}

void Renderer::setMonoPen(std::uint8_t attr, bool blinkBit, std::string& out) {
    const MonoLook look = monochromeLook(attr, blinkBit);
    const int bits = (look.bold ? 1 : 0) | (look.faint ? 2 : 0) | (look.underline ? 4 : 0) |
                     (look.blink ? 8 : 0) | (look.reverse ? 16 : 0);
    if (bits == pen.fg && pen.bg == 0 && pen.blink == 0)
        return;
    // From the plain state each time: turning one attribute off has its own number for each,
    // and bold and faint share one.
    out += "\x1b[0";
    static constexpr int numbers[] = {1, 2, 4, 5, 7};
    for (int i = 0; i < 5; ++i) {
        if (bits & (1 << i)) {
            out += ';';
            appendNumber(out, numbers[i]);
        }
    }
    out += 'm';
    pen.fg = bits;
    pen.bg = 0;
    pen.blink = 0;
}

bool Renderer::blankErases(std::uint8_t attr, bool blinkBit) const {
    return !mono || monochromeLook(attr, blinkBit).plainBlank();
}

void Renderer::setPen(std::uint8_t attr, bool blinkBit, std::string& out) {
    const int key = attr | (blinkBit ? 0x100 : 0);
    if (key == pen.key)
        return;
    pen.key = key;
    if (mono) {
        setMonoPen(attr, blinkBit, out);
        return;
    }
    const int fgAnsi = pcToAnsi(attr & 0x0F);
    const int fg = fgAnsi < 8 ? 30 + fgAnsi : 90 + fgAnsi - 8;
    int bg;
    int blink;
    if (blinkBit) {
        bg = 40 + pcToAnsi((attr >> 4) & 7);
        blink = (attr & 0x80) ? 1 : 0;
    } else {
        const int bgAnsi = pcToAnsi(((attr >> 4) & 7) | ((attr & 0x80) ? 8 : 0));
        bg = bgAnsi < 8 ? 40 + bgAnsi : 100 + bgAnsi - 8;
        blink = 0;
    }
    if (fg == pen.fg && bg == pen.bg && blink == pen.blink)
        return;
    out += "\x1b[";
    bool first = true;
    auto param = [&](int n) {
        if (!first)
            out += ';';
        first = false;
        appendNumber(out, n);
    };
    if (blink != pen.blink)
        param(blink ? 5 : 25);
    if (fg != pen.fg)
        param(fg);
    if (bg != pen.bg)
        param(bg);
    out += 'm';
    pen.fg = fg;
    pen.bg = bg;
    pen.blink = blink;
}

void Renderer::putCell(const Cell& cell, bool blinkBit, std::string& out) {
    setPen(cell.attr, blinkBit, out);
    if (cell.form == Cell::Byte) {
        const Glyphs& g = glyphs();
        out.append(g.bytes[cell.ch], g.length[cell.ch]);
    } else {
        out.append(cell.text, cell.size);
    }
}

void Renderer::noteCursor(const std::string& out) {
    if (curRow == cursorTargetRow && curCol == cursorTargetCol && curCol >= 0) {
        savePoint = out.size();
        savePen = pen;
    }
}

void Renderer::drawRow(int r, std::span<const Cell> want, Cell* have, bool blinkBit,
                       std::string& out) {
    const int cols = static_cast<int>(want.size());
    // Start of the blank run of one attribute that ends the row.
    int tail = cols;
    while (tail > 0 && isBlank(want[tail - 1]) && want[tail - 1].attr == want[cols - 1].attr)
        --tail;

    // The last cell that differs; nothing after it is sent.
    int last = cols - 1;
    if (known)
        while (last >= 0 && want[last] == have[last])
            --last;
    // A character is sent whole: a wide one when either of its cells differs.
    auto width = [&](int c) { return want[c].wide() && c + 1 < cols ? 2 : 1; };
    auto differs = [&](int c) {
        return !known || want[c] != have[c] || (width(c) == 2 && want[c + 1] != have[c + 1]);
    };

    int c = 0;
    while (c <= last) {
        if (want[c].rightHalf()) {
            // Drawn with the wide character before it (the screen keeps them together).
            ++c;
            continue;
        }
        if (!differs(c)) {
            c += width(c);
            continue;
        }
        moveTo(r, c, out);
        while (c <= last) {
            if (c >= tail && last - c + 1 >= minEraseRun && blankErases(want[c].attr, blinkBit)) {
                setPen(want[c].attr, blinkBit, out);
                out += "\x1b[K";
                for (int k = c; k < cols; ++k)
                    have[k] = want[k];
                c = cols;
                break;
            }
            if (want[c].rightHalf()) {
                // Half of something else: the screen never leaves one, so this is a blank.
                setPen(want[c].attr, blinkBit, out);
                out += ' ';
                have[c] = want[c];
                ++c;
                continue;
            }
            if (differs(c)) {
                const int w = width(c);
                putCell(want[c], blinkBit, out);
                for (int k = c; k < c + w; ++k)
                    have[k] = want[k];
                c += w;
                if (widthUncertain(want[c - w])) {
                    curCol = -1; // the terminal may have moved one cell more or less
                    break;
                }
                // With autowrap off the cursor sticks at the last column; its column is not
                // certain there, so the next motion names one, but it stays on the row.
                curCol = c >= cols ? -1 : c;
                noteCursor(out);
                continue;
            }
            // An unchanged gap: re-send it if it is short, of the pen's attribute, plain
            // ASCII, and followed by another change on this row; otherwise end the run.
            int gap = c;
            while (gap < cols && !differs(gap))
                gap += width(gap);
            if (gap > last || gap - c > maxResentGap)
                break;
            bool samePen = true;
            for (int k = c; k < gap; ++k)
                samePen = samePen && want[k].attr == want[c - 1].attr &&
                          want[k].form == Cell::Byte && glyphs().length[want[k].ch] == 1;
            if (!samePen)
                break;
            for (int k = c; k < gap; ++k)
                putCell(want[k], blinkBit, out);
            c = gap;
            curCol = c;
            noteCursor(out);
        }
    }
}

void Renderer::returnCursor(int row, int col, std::string& out) {
    if (row == curRow && col == curCol)
        return;
    if (savePoint != std::string::npos) {
        // The cursor passed its place during the frame: saved there (DECSC) and restored
        // now (DECRC), 4 bytes, which also bring back the pen of that moment.
        std::string motion;
        appendMotion(row, col, motion);
        if (motion.size() > 4) {
            out.insert(savePoint, "\x1b"
                                  "7");
            out += "\x1b"
                   "8";
            curRow = row;
            curCol = col;
            pen = savePen;
            return;
        }
    }
    moveTo(row, col, out);
}

void Renderer::render(const Screen& screen, std::string& out) {
    const int cols = screen.cols();
    const int rows = screen.rows();
    const bool blinkBit = screen.blink();
    if (cols != shownCols || rows != shownRows || blinkBit != shownBlink) {
        known = false;
        shownCols = cols;
        shownRows = rows;
        shownBlink = blinkBit;
        shown.resize(static_cast<std::size_t>(cols) * rows);
        fillCells(shown.data(), shown.size(), Cell{});
    }

    const std::size_t start = out.size();
    const int visibleBefore = shownVisible;
    const bool visible = screen.cursorVisible();
    cursorTargetRow = visible ? screen.cursorRow() : -1;
    cursorTargetCol = visible ? screen.cursorCol() : -1;
    savePoint = std::string::npos;
    noteCursor(out);
    if (!known) {
        out += "\x1b[0m";
        pen = Pen{mono ? 0 : -1, mono ? 0 : -1, 0, -1};
        if (terminalRows > rows) {
            moveTo(rows, 0, out);
            out += "\x1b[J"; // the rows below a limited screen are blank
        }
    }

    for (int r = 0; r < rows; ++r) {
        const std::span<const Cell> want = screen.row(r);
        Cell* have = &shown[static_cast<std::size_t>(r) * cols];
        if (known) {
            // Most rows of a frame are unchanged; one compare of the bytes passes them.
            if (std::memcmp(want.data(), have, want.size_bytes()) == 0)
                continue;
            shiftIfShorter(r, want, have, blinkBit, out);
        }
        drawRow(r, want, have, blinkBit, out);
    }
    known = true;

    if (visible) {
        const int shape = cursorShapeCode(screen.cursorShape());
        if (shape != shownShape) {
            out += "\x1b[";
            appendNumber(out, shape);
            out += " q";
            shownShape = shape;
        }
        returnCursor(screen.cursorRow(), screen.cursorCol(), out);
        if (shownVisible != 1) {
            out += "\x1b[?25h";
            shownVisible = 1;
        }
    } else if (shownVisible != 0) {
        out += "\x1b[?25l";
        shownVisible = 0;
    }

    if (out.size() - start > bareFrameLimit) {
        // The cursor was shown and stays so (no ?25h in the frame): hide it meanwhile.
        const bool hide = hideWhileDrawing && visibleBefore == 1 && shownVisible == 1 &&
                          out.size() - start > hiddenCursorFrameLimit;
        std::string head = syncOutput ? syncBegin : "";
        if (hide)
            head += "\x1b[?25l";
        out.insert(start, head);
        if (hide)
            out += "\x1b[?25h";
        if (syncOutput)
            out += syncEnd;
    }
}

} // namespace screen
