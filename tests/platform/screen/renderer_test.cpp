#include "platform/screen/renderer.h"

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/screen/cells.h"
#include "platform/screen/cp437.h"
#include "platform/screen/terminal_colors.h"
#include "platform/unicode/unicode.h"

namespace screen {
namespace {

// A small terminal that understands what the renderer may send, so a test can check what a
// terminal would show instead of comparing escape sequences. Wide characters take two cells,
// the second a right half; marks join the character printed last; and it fails a test where
// terminals differ: a wide character cut by ICH, DCH or EL, or sent where it does not fit.
struct MiniTerminal {
    struct Glyph {
        std::string text = " ";
        int fg = 37;
        int bg = 40;
        bool blink = false;
        int look = 0; // without colours: the text attributes set (lookBits)
        bool rightHalf = false;
        friend bool operator==(const Glyph&, const Glyph&) = default;
        friend void PrintTo(const Glyph& g, std::ostream* os) {
            *os << testing::PrintToString(g.text) << " " << g.fg << "/" << g.bg << " look "
                << g.look << (g.blink ? " blink" : "") << (g.rightHalf ? " right half" : "");
        }
    };
    // Text attribute bits, for a monochrome terminal.
    static constexpr int lookBold = 1, lookFaint = 2, lookUnderline = 4, lookReverse = 8;
    int cols, rows;
    std::vector<Glyph> grid;
    int row = 0, col = 0;
    int fg = 37, bg = 40;
    bool blink = false;
    int look = 0;
    bool mono = false; // a terminal without colours: a colour number is a fault
    bool cursorVisible = true;
    int cursorShape = 0;
    bool sawBold = false;
    int insertsAndDeletes = 0;                    // ICH and DCH seen
    std::array<int, 6> saved{-1, -1, 0, 0, 0, 0}; // DECSC: row, col, fg, bg, blink, look
    int saves = 0;
    int lastRow = -1, lastCol = -1; // the glyph printed last, which a mark joins
    char32_t lastCp = 0;            // and its last code point

    MiniTerminal(int c, int r)
        : cols(c)
        , rows(r)
        , grid(static_cast<std::size_t>(c) * r) {}

    Glyph& at(int r, int c) { return grid[static_cast<std::size_t>(r) * cols + c]; }
    // A cell the terminal erases or inserts: the pen's colours, but none of its text
    // attributes (xterm and tmux keep only the background colour for them).
    Glyph erased() const { return Glyph{" ", fg, bg, blink, 0}; }

    void feed(const std::string& s) {
        std::size_t i = 0;
        while (i < s.size()) {
            const auto b = static_cast<unsigned char>(s[i]);
            if (b == 0x1B && i + 1 < s.size() && (s[i + 1] == '7' || s[i + 1] == '8')) {
                // DECSC / DECRC: the cursor with the pen.
                if (s[i + 1] == '7') {
                    saved = {row, col, fg, bg, blink ? 1 : 0, look};
                    ++saves;
                } else {
                    ASSERT_GE(saved[0], 0) << "DECRC without DECSC";
                    row = saved[0];
                    col = saved[1];
                    fg = saved[2];
                    bg = saved[3];
                    blink = saved[4] != 0;
                    look = saved[5];
                }
                i += 2;
            } else if (b == 0x1B) {
                ASSERT_LT(i + 1, s.size());
                ASSERT_EQ(s[i + 1], '[');
                std::size_t j = i + 2;
                std::string params;
                while (j < s.size() &&
                       ((s[j] >= '0' && s[j] <= '9') || s[j] == ';' || s[j] == '?' || s[j] == ' '))
                    params += s[j++];
                ASSERT_LT(j, s.size());
                csi(params, s[j]);
                i = j + 1;
            } else if (b == '\r') {
                col = 0;
                ++i;
            } else if (b == '\b') {
                col = std::max(col - 1, 0);
                ++i;
            } else {
                ASSERT_GE(b, 0x20) << "a control byte in the output";
                char32_t cp = 0;
                const int len = unicode::decode(std::string_view(s).substr(i), cp);
                ASSERT_GT(len, 0) << "invalid UTF-8 in the output";
                print(s.substr(i, static_cast<std::size_t>(len)), cp);
                i += static_cast<std::size_t>(len);
                continue;
            }
            lastRow = lastCol = -1;
        }
    }

    bool wideAt(int r, int c) { return c + 1 < cols && at(r, c + 1).rightHalf; }

    void print(const std::string& text, char32_t cp) {
        if (lastRow >= 0 && unicode::joins(lastCp, cp)) {
            at(lastRow, lastCol).text += text;
            lastCp = cp;
            return;
        }
        const int w = unicode::cellWidth(cp);
        ASSERT_LE(col + w, cols) << "a wide character sent to the last column";
        // Writing over half of a wide character blanks its other half, as xterm does.
        if (at(row, col).rightHalf)
            at(row, col - 1) = Glyph{" ", at(row, col - 1).fg, at(row, col - 1).bg};
        if (wideAt(row, col + w - 1))
            at(row, col + w) = Glyph{" ", at(row, col + w).fg, at(row, col + w).bg};
        at(row, col) = Glyph{text, fg, bg, blink, look};
        if (w == 2)
            at(row, col + 1) = Glyph{"", fg, bg, blink, look, true};
        lastRow = row;
        lastCol = col;
        lastCp = cp;
        col = std::min(col + w, cols - 1);
    }

    void csi(const std::string& params, char final) {
        std::vector<int> n;
        bool priv = !params.empty() && params[0] == '?';
        int cur = 0;
        bool any = false;
        for (char c : params) {
            if (c >= '0' && c <= '9') {
                cur = cur * 10 + (c - '0');
                any = true;
            } else if (c == ';') {
                n.push_back(cur);
                cur = 0;
                any = false;
            }
        }
        if (any)
            n.push_back(cur);
        auto arg = [&](std::size_t k, int def) { return k < n.size() && n[k] ? n[k] : def; };
        switch (final) {
        case 'H':
            row = arg(0, 1) - 1;
            col = arg(1, 1) - 1;
            break;
        case 'G':
            col = arg(0, 1) - 1;
            break;
        case 'A':
            row = std::max(row - arg(0, 1), 0);
            break;
        case 'B':
            row = std::min(row + arg(0, 1), rows - 1);
            break;
        case 'C':
            col = std::min(col + arg(0, 1), cols - 1);
            break;
        case 'D':
            col = std::max(col - arg(0, 1), 0);
            break;
        case 'K':
            EXPECT_FALSE(at(row, col).rightHalf) << "EL cuts a wide character";
            for (int c = col; c < cols; ++c)
                at(row, c) = erased();
            break;
        case '@': {
            // ICH as xterm does it: blanks at the cursor, the rest of the line moves right
            // and its end falls off; the cursor stays.
            const int count = std::min(arg(0, 1), cols - col);
            ++insertsAndDeletes;
            EXPECT_FALSE(at(row, col).rightHalf) << "ICH cuts a wide character";
            EXPECT_FALSE(at(row, cols - count).rightHalf) << "ICH pushes half of one off";
            for (int c = cols - 1; c >= col + count; --c)
                at(row, c) = at(row, c - count);
            for (int c = col; c < col + count; ++c)
                at(row, c) = erased();
            break;
        }
        case 'P': {
            // DCH: the rest of the line moves left onto the cursor, blanks fill its end.
            const int count = std::min(arg(0, 1), cols - col);
            ++insertsAndDeletes;
            EXPECT_FALSE(at(row, col).rightHalf) << "DCH cuts a wide character";
            EXPECT_FALSE(col + count < cols && at(row, col + count).rightHalf)
                << "DCH deletes half of one";
            for (int c = col; c < cols - count; ++c)
                at(row, c) = at(row, c + count);
            for (int c = cols - count; c < cols; ++c)
                at(row, c) = erased();
            break;
        }
        case 'm':
            if (n.empty())
                n.push_back(0);
            for (int v : n) {
                if (v == 0) {
                    fg = 37;
                    bg = 40;
                    blink = false;
                    look = 0;
                } else if (mono && (v == 1 || v == 2 || v == 4 || v == 7)) {
                    look |= v == 1   ? lookBold
                            : v == 2 ? lookFaint
                            : v == 4 ? lookUnderline
                                     : lookReverse;
                } else if (mono && ((v >= 30 && v <= 49) || v >= 90)) {
                    ADD_FAILURE() << "a colour on a monochrome terminal: SGR " << v;
                } else if (v == 1) {
                    sawBold = true;
                } else if (v == 5) {
                    blink = true;
                } else if (v == 25) {
                    blink = false;
                } else if ((v >= 30 && v <= 37) || (v >= 90 && v <= 97)) {
                    fg = v;
                } else if ((v >= 40 && v <= 47) || (v >= 100 && v <= 107)) {
                    bg = v;
                } else {
                    ADD_FAILURE() << "SGR " << v;
                }
            }
            break;
        case 'q':
            cursorShape = arg(0, 0);
            break;
        case 'h':
        case 'l':
            ASSERT_TRUE(priv);
            if (arg(0, 0) == 25)
                cursorVisible = final == 'h';
            break;
        default:
            ADD_FAILURE() << "unexpected CSI final " << final;
        }
        ASSERT_TRUE(row >= 0 && row < rows && col >= 0 && col < cols);
    }

    // What a cell of the virtual screen must look like.
    static Glyph expected(Cell c, bool blinkBit) {
        const int fgA = pcToAnsi(c.attr & 15);
        Glyph g;
        g.text = std::string(c.utf8());
        g.rightHalf = c.rightHalf();
        g.fg = fgA < 8 ? 30 + fgA : 90 + fgA - 8;
        if (blinkBit) {
            g.bg = 40 + pcToAnsi((c.attr >> 4) & 7);
            g.blink = (c.attr & 0x80) != 0;
        } else {
            const int bgA = pcToAnsi(((c.attr >> 4) & 7) | ((c.attr & 0x80) ? 8 : 0));
            g.bg = bgA < 8 ? 40 + bgA : 100 + bgA - 8;
        }
        if (g.text == "\xc2\xa0")
            g.text = "\xc2\xa0";
        return g;
    }

    // The same without colours: the look monochromeLook gives.
    static Glyph expectedMono(Cell c, bool blinkBit) {
        const MonoLook m = monochromeLook(c.attr, blinkBit);
        Glyph g;
        g.text = std::string(c.utf8());
        g.rightHalf = c.rightHalf();
        g.blink = m.blink;
        g.look = (m.bold ? lookBold : 0) | (m.faint ? lookFaint : 0) |
                 (m.underline ? lookUnderline : 0) | (m.reverse ? lookReverse : 0);
        return g;
    }

    void expectShows(const Screen& s) {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                Glyph want = mono ? expectedMono(s.cell(r, c), s.blink())
                                  : expected(s.cell(r, c), s.blink());
                // A blank shows no boldness, faintness or blinking.
                if (mono && want.text == " " && at(r, c).text == " ") {
                    want.look &= ~(lookBold | lookFaint);
                    want.look |= at(r, c).look & (lookBold | lookFaint);
                }
                // A cleared cell is a space either way; the renderer may erase blanks.
                if (want.text == " " && at(r, c).text == " ")
                    want.blink = at(r, c).blink;
                ASSERT_EQ(at(r, c), want) << "row " << r << " col " << c;
            }
        if (s.cursorVisible()) {
            EXPECT_TRUE(cursorVisible);
            EXPECT_EQ(row, s.cursorRow());
            EXPECT_EQ(col, s.cursorCol());
        } else {
            EXPECT_FALSE(cursorVisible);
        }
        EXPECT_FALSE(sawBold);
    }
};

// Moves a row's cells from col on by shift columns (right when positive), filling the cells
// left open with ch in attr, as typing or deleting in a line of text does.
void shiftRow(Screen& s, int row, int col, int shift, std::uint8_t attr, std::uint8_t ch) {
    const std::span<const Cell> line = s.row(row);
    std::vector<Cell> cells(line.begin(), line.end());
    const int cols = s.cols();
    std::vector<Cell> moved = cells;
    for (int c = col; c < cols; ++c) {
        const int from = c - shift;
        moved[c] = from >= col && from < cols ? cells[from] : Cell{ch, attr};
    }
    s.writeCells(row, 0, moved);
}

std::string frame(Renderer& r, const Screen& s) {
    std::string out;
    r.render(s, out);
    return out;
}

TEST(Renderer, FirstFrameDrawsEverythingInPcColours) {
    Screen s(20, 4);
    s.clear(0x17);
    s.writeText(0, 0, "\xc9\xcd\xcd\xbb", 0x1F);
    s.writeText(1, 2, "\xb0\xb1\xb2\x18\x19\x1a\x1b", 0x4E); // shades and arrows, yellow on red
    s.writeText(2, 0, "blink", 0x9E);
    Renderer r;
    MiniTerminal t(20, 4);
    const std::string out = frame(r, s);
    t.feed(out);
    t.expectShows(s);
    EXPECT_EQ(out.rfind("\x1b[?2026h", 0), 0u) << "a full frame is synchronized";
    EXPECT_NE(out.find("\x1b[?2026l"), std::string::npos);
    EXPECT_NE(out.find("\x1b[93"), std::string::npos) << "yellow is bright ANSI yellow";
}

TEST(Renderer, NothingChangedSendsNothing) {
    Screen s(20, 4);
    Renderer r;
    frame(r, s);
    EXPECT_EQ(frame(r, s), "");
}

TEST(Renderer, BlinkBitOffGivesBrightBackgrounds) {
    Screen s(10, 2);
    s.writeText(0, 0, "x", 0xC0); // bit 7 + red background
    s.setBlink(false);
    Renderer r;
    MiniTerminal t(10, 2);
    const std::string out = frame(r, s);
    t.feed(out);
    t.expectShows(s);
    EXPECT_EQ(t.at(0, 0).bg, 101);
    EXPECT_FALSE(t.at(0, 0).blink);
    s.setBlink(true); // the whole screen changes meaning: redrawn
    t.feed(frame(r, s));
    t.expectShows(s);
    EXPECT_TRUE(t.at(0, 0).blink);
    EXPECT_EQ(t.at(0, 0).bg, 41);
}

// Every number of the SGR sequences in the bytes.
std::vector<int> sgrNumbers(const std::string& out) {
    std::vector<int> numbers;
    for (std::size_t i = out.find("\x1b["); i != std::string::npos; i = out.find("\x1b[", i + 1)) {
        std::size_t j = i + 2;
        while (j < out.size() && ((out[j] >= '0' && out[j] <= '9') || out[j] == ';'))
            ++j;
        if (j >= out.size() || out[j] != 'm')
            continue;
        int n = 0;
        for (std::size_t k = i + 2; k <= j; ++k) {
            if (out[k] == ';' || out[k] == 'm') {
                numbers.push_back(n);
                n = 0;
            } else {
                n = n * 10 + (out[k] - '0');
            }
        }
    }
    return numbers;
}

TEST(Renderer, MonochromeSendsNoColourAndDrawsLooks) {
    struct Case {
        std::uint8_t attr;
        int look; // MiniTerminal's look bits
        const char* what;
    };
    using T = MiniTerminal;
    const Case cases[] = {
        {0x07, 0, "light grey on black: plain"},
        {0x0F, T::lookBold, "white on black: bold"},
        {0x70, T::lookReverse, "black on light grey: reverse"},
        {0x7F, T::lookReverse | T::lookBold, "white on light grey: reverse and bold"},
        {0x01, T::lookUnderline, "blue on black: underlined"},
        {0x71, T::lookReverse | T::lookUnderline, "blue on light grey"},
        {0x08, T::lookFaint, "dark grey on black, a shadow: faint"},
        {0x1E, T::lookBold, "yellow on blue: the light text is the text"},
        {0x30, T::lookReverse, "black on cyan: reverse"},
        {0x3F, T::lookBold, "white on cyan: bold"},
        {0x4F, T::lookBold, "white on red: bold"},
    };
    Screen s(40, static_cast<int>(std::size(cases)));
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
        s.writeText(i, 0, "text  text", cases[i].attr);
    s.writeText(0, 20, "blink", 0x87);
    Renderer r;
    r.setMonochrome(true);
    MiniTerminal t(40, static_cast<int>(std::size(cases)));
    t.mono = true;
    std::string out = frame(r, s);
    t.feed(out);
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(t.at(i, 1).look, cases[i].look);
        // The blank between the words keeps reverse and underline.
        EXPECT_EQ(t.at(i, 5).look & (T::lookReverse | T::lookUnderline),
                  cases[i].look & (T::lookReverse | T::lookUnderline));
    }
    EXPECT_TRUE(t.at(0, 20).blink);
    t.expectShows(s);
    // Changes, erases and moved rows: still no colour.
    s.fillChar(2, 10, 30, ' ', 0x70);
    s.writeText(3, 0, "x", 0x7F);
    shiftRow(s, 1, 0, 3, 0x70, ' ');
    s.setBlink(false);
    s.writeText(5, 0, "bright", 0xF0);
    out = frame(r, s);
    t.feed(out);
    t.expectShows(s);
    for (int n : sgrNumbers(out))
        EXPECT_TRUE(n == 0 || n == 1 || n == 2 || n == 4 || n == 5 || n == 7) << "SGR " << n;
}

TEST(Renderer, CursorShapeAndVisibility) {
    Screen s(10, 2);
    Renderer r;
    MiniTerminal t(10, 2);
    s.setCursor(1, 4);
    t.feed(frame(r, s));
    EXPECT_EQ(t.cursorShape, 3); // underline
    s.setCursorShape(CursorShape::Block);
    t.feed(frame(r, s));
    EXPECT_EQ(t.cursorShape, 1);
    s.setCursorShape(CursorShape::Hidden);
    t.feed(frame(r, s));
    EXPECT_FALSE(t.cursorVisible);
    s.setCursorShape(CursorShape::Normal);
    s.setCursor(0, 9);
    t.feed(frame(r, s));
    t.expectShows(s);
}

TEST(Renderer, RandomChangesAlwaysShowTheScreen) {
    for (bool mono : {false, true}) {
        SCOPED_TRACE(mono ? "monochrome" : "colour");
        std::mt19937 rng(7);
        Screen s(30, 8);
        Renderer r;
        r.setMonochrome(mono);
        MiniTerminal t(30, 8);
        t.mono = mono;
        for (int round = 0; round < 300; ++round) {
            const int edits = static_cast<int>(rng() % 6);
            for (int e = 0; e < edits; ++e) {
                const int row = static_cast<int>(rng() % 8);
                const int col = static_cast<int>(rng() % 30);
                const auto attr = static_cast<std::uint8_t>(rng() % 4 == 0 ? rng() : 0x1E);
                // Text with wide characters, marks, emoji and flags, whose widths the terminal
                // may doubt, among the code page's own.
                static const char* const unicodeTexts[] = {"\xe4\xb8\xad\xe6\x96\x87",
                                                           "caf\xc3\xa9",
                                                           "e\xcc\x81x",
                                                           "\xe2\x9c\x93",
                                                           "\xf0\x9f\x98\x80!",
                                                           "\xf0\x9f\x87\xa9\xf0\x9f\x87\xaa",
                                                           "\xcc\x81",
                                                           "a\xe3\x81\x82"
                                                           "b\xe3\x81\x84"};
                switch (rng() % 8) {
                case 6:
                case 7:
                    s.writeUtf8(row, col - 2, unicodeTexts[rng() % std::size(unicodeTexts)], attr);
                    break;
                case 0:
                    s.fillChar(row, col, static_cast<int>(rng() % 40), ' ', attr);
                    break;
                case 4:
                case 5:
                    shiftRow(s, row, col, static_cast<int>(rng() % 19) - 9, attr,
                             static_cast<std::uint8_t>(rng() % 3 ? 'a' + rng() % 26 : rng()));
                    break;
                case 1:
                    s.setAttr(row, col, static_cast<int>(rng() % 10), attr);
                    break;
                case 2:
                    s.scrollUp(Rect{row, 0, 4, 30}, 1, attr);
                    break;
                default:
                    s.fillChar(row, col, static_cast<int>(rng() % 6),
                               static_cast<std::uint8_t>(rng()), attr);
                }
            }
            if (rng() % 50 == 0)
                s.setBlink(!s.blink());
            if (rng() % 40 == 0)
                r.invalidate();
            s.setCursor(static_cast<int>(rng() % 8), static_cast<int>(rng() % 30));
            SCOPED_TRACE(round);
            t.feed(frame(r, s));
            t.expectShows(s);
            if (testing::Test::HasFatalFailure())
                return;
        }
        EXPECT_GT(t.insertsAndDeletes, 20) << "rows moved sideways are shifted on the terminal";
    }
}

TEST(Renderer, TypingOneCharacterIsAFewBytes) {
    Screen s(80, 25);
    s.clear(0x17);
    s.setCursor(5, 10);
    Renderer r;
    frame(r, s);
    s.writeText(5, 10, "a", 0x17);
    s.setCursor(5, 11);
    // The cursor is already where the character goes and moves on by itself.
    EXPECT_EQ(frame(r, s), "a");
    // A cell elsewhere: a move there, the cell, and the cursor back.
    s.writeText(20, 70, "*", 0x17);
    const std::string far = frame(r, s);
    EXPECT_LE(far.size(), 20u) << far.size();
    EXPECT_EQ(far.find("\x1b[?2026"), std::string::npos);
}

// A character typed into or deleted from a line of text moves the rest of the line: the
// terminal shifts what it shows instead of being sent all of it again.
TEST(Renderer, CharactersMovedSidewaysAreShiftedNotResent) {
    const std::string text = "The quick brown fox jumps over the lazy dog and runs on.";
    const std::string boxes = "\xc4\xc4\xc2\xc4\xc4\xb3 \xb0\xb1\xb2 \xc4\xc1\xc4 box and shade";
    struct Case {
        const char* name;
        std::string before, after;
        int col;              // where the text starts
        std::uint8_t newAttr; // the attribute of the typed character
        int cursorCol;
        const char* sequence;
        std::size_t maxBytes;
    };
    const Case cases[] = {
        {"typed", text, text.substr(0, 10) + "X" + text.substr(10), 2, 0x1E, 13, "\x1b[@X", 46},
        {"deleted", text, text.substr(0, 10) + text.substr(11), 2, 0x1E, 12, "\x1b[P", 46},
        {"word deleted", text, text.substr(0, 10) + text.substr(16), 2, 0x1E, 12, "\x1b[6P", 52},
        {"space typed", text, text.substr(0, 10) + " " + text.substr(10), 2, 0x1E, 13, "\x1b[@",
         46},
        {"other colour", text, text.substr(0, 10) + "X" + text.substr(10), 2, 0x4F, 13, "\x1b[@X",
         50},
        {"glyphs", boxes, boxes.substr(0, 4) + "\xdb" + boxes.substr(4), 2, 0x1E, 7, "\x1b[@", 52},
        // The text runs into the last column: its last cell falls off.
        {"to the last column", text, text.substr(0, 40) + "Y" + text.substr(40), 24, 0x1E, 65,
         "\x1b[@Y", 14},
        {"deleted to the last column", text, text.substr(0, 40) + text.substr(41), 24, 0x1E, 64,
         "\x1b[P", 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen s(80, 5);
        s.clear(0x17);
        s.writeText(2, 0, "\xba", 0x1F);
        s.fillChar(2, 1, 79, ' ', 0x1E);
        s.writeText(2, c.col, c.before, 0x1E);
        const bool border = c.col + static_cast<int>(c.before.size()) < 79;
        if (border)
            s.writeText(2, 79, "\xb1", 0x31);
        s.setCursor(2, c.col + 10);
        Renderer r;
        MiniTerminal t(80, 5);
        t.feed(frame(r, s));
        s.fillChar(2, c.col, 80 - c.col - border, ' ', 0x1E);
        s.writeText(2, c.col, c.after, 0x1E);
        if (c.after.size() > c.before.size())
            s.setAttr(2, c.col + 10, 1, c.newAttr);
        s.setCursor(2, c.cursorCol);
        const std::string out = frame(r, s);
        t.feed(out);
        t.expectShows(s);
        EXPECT_NE(out.find(c.sequence), std::string::npos) << out;
        EXPECT_LE(out.size(), c.maxBytes) << out;
    }
}

// The editor's usual frame for a typed key: the character goes in at the cursor, the rest of
// the line moves right up to the window's frame, and the position indicator below changes.
// The cursor comes back by DECSC/DECRC, which also bring back the text's pen.
TEST(Renderer, TypingBesidesAPositionIndicatorIsTheShiftTheCharacterAndTheDigit) {
    Screen s(80, 25);
    s.clear(0x1E);
    std::string line;
    for (int i = 0; line.size() < 78; ++i)
        line += "word" + std::to_string(i) + " ";
    line.resize(78);
    s.writeText(22, 0, "\xba", 0x1F);
    s.writeText(22, 1, line, 0x1E);
    s.writeText(22, 79, "\x1f", 0x31);
    s.writeText(23, 8, " 23:5 ", 0x1F);
    s.setCursor(22, 5);
    Renderer r;
    r.setSynchronizedOutput(false);
    MiniTerminal t(80, 25);
    t.feed(frame(r, s));
    std::size_t bytes = 0;
    for (int i = 0; i < 4; ++i) {
        line.insert(static_cast<std::size_t>(4 + i), "x");
        line.resize(78);
        s.writeText(22, 1, line, 0x1E);
        s.writeText(23, 12, std::to_string(6 + i), 0x1F);
        s.setCursor(22, 6 + i);
        const std::string out = frame(r, s);
        t.feed(out);
        t.expectShows(s);
        bytes = out.size();
        SCOPED_TRACE(out);
        EXPECT_NE(out.find("\x1b[@x"), std::string::npos);
    }
    // 12 to shift the line and keep the frame, the character, 17 for the indicator and back.
    EXPECT_LE(bytes, 33u);
    EXPECT_GT(t.saves, 0);
}

TEST(Renderer, WideCharactersAreSentOnceForTwoCells) {
    Screen s(20, 3);
    s.clear(0x17);
    s.writeUtf8(1, 2, "\xe4\xb8\xad\xe6\x96\x87x", 0x1E); // 中文x
    s.setCursor(1, 7);
    Renderer r;
    MiniTerminal t(20, 3);
    std::string out = frame(r, s);
    t.feed(out);
    t.expectShows(s);
    EXPECT_NE(out.find("\xe4\xb8\xad\xe6\x96\x87x"), std::string::npos) << "no motion between";

    // One of them changed: that one alone, where the cursor happens to be.
    s.writeUtf8(1, 4, "\xe5\xad\x97", 0x1E); // 字
    out = frame(r, s);
    t.feed(out);
    t.expectShows(s);
    EXPECT_LE(out.size(), 12u) << out;

    // A narrow character on a right half: the terminal blanks the left one, as the screen does.
    s.writeText(1, 3, "y", 0x1E);
    t.feed(frame(r, s));
    t.expectShows(s);
}

// Emoji and characters of several code points may take other widths on a terminal than the
// screen gives them: what follows them on the row is placed by its column.
TEST(Renderer, CellsAfterCharactersOfUncertainWidthArePlaced) {
    const char* texts[] = {"\xf0\x9f\x87\xa9\xf0\x9f\x87\xaa", "\xf0\x9f\x98\x80",
                           "\xe2\x9d\xa4\xef\xb8\x8f"}; // a flag, an emoji, a heart with VS16
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        Screen s(20, 2);
        const int after = s.writeUtf8(0, 3, text, 0x07);
        s.writeText(0, after, "z", 0x07);
        Renderer r;
        const std::string out = frame(r, s);
        const std::string placed = std::string(text) + "\x1b[" + std::to_string(after + 1) + "Gz";
        EXPECT_NE(out.find(placed), std::string::npos) << out;
    }
}

TEST(Renderer, CursorHiddenWhileDrawingWithoutSynchronizedOutput) {
    Screen s(40, 10);
    Renderer r;
    r.setHideCursorWhileDrawing(true);
    frame(r, s); // the cursor is shown from here on
    for (int row = 0; row < 10; ++row)
        s.writeText(row, 0, "a full row of text that the terminal has to draw", 0x1F);
    const std::string big = frame(r, s);
    EXPECT_EQ(big.rfind("\x1b[?2026h\x1b[?25l", 0), 0u);
    EXPECT_NE(big.find("\x1b[?25h\x1b[?2026l"), std::string::npos);
    MiniTerminal t(40, 10);
    t.feed(big);
    EXPECT_TRUE(t.cursorVisible);
    s.writeText(0, 0, "x", 0x1F);
    EXPECT_EQ(frame(r, s).find("?25"), std::string::npos); // a small frame leaves it be
}

TEST(Renderer, NoSynchronizedOutputWrapperForATerminalWithout) {
    Screen s(40, 10);
    Renderer r;
    r.setHideCursorWhileDrawing(true);
    r.setSynchronizedOutput(false);
    frame(r, s);
    for (int row = 0; row < 10; ++row)
        s.writeText(row, 0, "a full row of text that the terminal has to draw", 0x1F);
    const std::string big = frame(r, s);
    EXPECT_EQ(big.find("\x1b[?2026"), std::string::npos);
    EXPECT_EQ(big.rfind("\x1b[?25l", 0), 0u);
    MiniTerminal t(40, 10);
    t.feed(big);
    EXPECT_TRUE(t.cursorVisible);
}

TEST(Renderer, RowsBelowALimitedScreenAreCleared) {
    Screen s(80, 25);
    Renderer r;
    r.setTerminalRows(50);
    const std::string out = frame(r, s);
    EXPECT_NE(out.find("\x1b[26;1H\x1b[J"), std::string::npos);
    s.writeText(3, 3, "x", 0x07);
    EXPECT_EQ(frame(r, s).find("\x1b[J"), std::string::npos); // only on a full redraw
}

TEST(Renderer, ResizeRedrawsAtTheNewSize) {
    Screen s(10, 3);
    s.writeText(0, 0, "abc", 0x07);
    Renderer r;
    frame(r, s);
    s.resize(12, 4);
    s.writeText(3, 11, "z", 0x70);
    MiniTerminal t(12, 4);
    t.feed(frame(r, s));
    t.expectShows(s);
}

} // namespace
} // namespace screen
