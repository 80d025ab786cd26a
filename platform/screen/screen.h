#pragma once
// The virtual PC text screen: a grid of cells, each a character and a PC attribute byte, with
// the cursor and the blink bit. Programs draw here as they would into video memory; a device
// (the terminal renderer, or the headless screen in tests) presents it on flush. Every call
// that takes bytes writes code page 437 characters, as on the PC; the UTF-8 calls put Unicode
// characters, two cells for a wide one. Coordinates are 0-based: row 0, column 0 is the
// top-left cell. Every call clips to the screen, so drawing partly or wholly outside it is
// harmless.

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace screen {

// One screen cell. attr: foreground in bits 0-3, background in bits 4-6, bit 7 blink (or a
// bright background when the blink bit is off), exactly as in PC video memory.
//
// A cell holds a code page 437 byte (ch), or a Unicode character: one code point with the
// marks that join it, as UTF-8 in text. A character that code page 437 has, alone and one
// cell wide, is always kept as its byte, so a UTF-8 "é" and the byte 82 make the same cell.
// A wide character takes two cells: the first holds it (wide()), the second is its right
// half (rightHalf()), with no text and the same attribute. The screen never leaves half of one:
// overwriting either half blanks the other. Cells are plain bytes with no padding, so rows
// compare and copy as memory.
struct Cell {
    enum Form : std::uint8_t {
        Byte,      // ch is the character
        Text,      // text holds a character one cell wide
        Wide,      // text holds a character two cells wide; the next cell is its right half
        RightHalf, // the second cell of the wide character on its left
    };
    // The longest character a cell keeps, in UTF-8 bytes: a letter with two or three marks, an
    // emoji with its modifier, a flag. Of a longer one it keeps the leading code points that
    // fit (see layout in cells.h).
    static constexpr int maxText = 12;

    std::uint8_t ch = ' '; // Byte: the character. Otherwise what it is as code page 437: the
                           // byte of its first code point where there is one, else '?'; ' '
                           // for a right half
    std::uint8_t attr = 0x07;
    Form form = Byte;
    std::uint8_t size = 0;   // bytes in text
    char text[maxText] = {}; // zero past size, so equal cells are equal bytes

    bool wide() const { return form == Wide; }
    bool rightHalf() const { return form == RightHalf; }
    // The cells the character takes from here: 1, 2 for a wide one, 0 for a right half.
    int width() const { return form == Wide ? 2 : form == RightHalf ? 0 : 1; }
    // The character as UTF-8 (a Byte through the code page table); empty for a right half.
    std::string_view utf8() const;
    // The first code point of the character; 0 for a right half.
    char32_t codePoint() const;

    // As two words, where field by field would take sixteen steps (and memcmp a call).
    friend bool operator==(const Cell& a, const Cell& b) {
        std::uint64_t x[2], y[2];
        std::memcpy(x, &a, sizeof x);
        std::memcpy(y, &b, sizeof y);
        return ((x[0] ^ y[0]) | (x[1] ^ y[1])) == 0;
    }
};
static_assert(sizeof(Cell) == 16, "cells are compared and copied as 16 bytes");

// Fills count cells with one. As two words on purpose: g++ otherwise rebuilds the cell on
// the stack for every store and stalls on reading it back, ten times slower than this.
inline void fillCells(Cell* first, std::size_t count, const Cell& cell) {
    std::uint64_t words[2];
    std::memcpy(words, &cell, sizeof words);
    for (std::size_t i = 0; i < count; ++i)
        std::memcpy(first + i, words, sizeof words);
}

// A rectangle of cells: top-left corner and size. An empty or negative size holds no cells.
struct Rect {
    int top = 0;
    int left = 0;
    int height = 0;
    int width = 0;

    int bottom() const { return top + height; } // one past the last row
    int right() const { return left + width; }  // one past the last column
    bool empty() const { return height <= 0 || width <= 0; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

enum class CursorShape {
    Normal, // underline, the PC's usual cursor
    Block,  // full cell, the overwrite / insert toggle cursor
    Hidden,
};

// Cells copied out of the screen with copyRect, to be put back with pasteRect (a saved
// background under a popup, say). Cells are row by row, width * height of them.
struct SavedRect {
    Rect rect;
    std::vector<Cell> cells;
};

class Screen {
public:
    // The smallest screen the programs draw on; below it they say so instead.
    static constexpr int minCols = 80;
    static constexpr int minRows = 24;
    // Sizes are clamped to 1 .. maxSize each way, whatever a terminal reports.
    static constexpr int maxSize = 4096;

    explicit Screen(int cols = 80, int rows = 25);

    int cols() const { return colCount; }
    int rows() const { return rowCount; }
    // True when the screen is at least minCols x minRows.
    bool usable() const { return colCount >= minCols && rowCount >= minRows; }
    // Changes the size; the overlapping part keeps its cells, new cells are blank (space, 07).
    // The cursor is clamped onto the new screen. Sizes are clamped to 1 .. maxSize.
    void resize(int cols, int rows);

    // Writes the bytes of text from (row, col) rightwards in one attribute; every byte is a
    // code page 437 character, control bytes included (they are glyphs here). Clipped at the
    // right edge; nothing wraps.
    void writeText(int row, int col, std::string_view text, std::uint8_t attr);
    // As writeText, but leaves the attributes of the cells as they are.
    void writeChars(int row, int col, std::string_view text);
    // Writes UTF-8 text from (row, col) rightwards in one attribute, one character (a code
    // point with the marks that join it) per cell, two cells for a wide one; see layoutUtf8 in
    // cells.h for stand-ins and edges. A wide character cut by the right edge leaves a blank in
    // the one cell it would have had. Returns the column after the text, or a column at or past
    // the right edge when the text runs beyond it.
    int writeUtf8(int row, int col, std::string_view utf8, std::uint8_t attr);
    // The same, drawing only inside clip (and the screen): a wide character cut by either
    // edge of clip leaves a blank in its one cell inside.
    int writeUtf8(int row, int col, std::string_view utf8, std::uint8_t attr, const Rect& clip);
    // The same for code points; a value that is no code point (a surrogate, past U+10FFFF)
    // shows as the replacement character.
    int writeCodePoints(int row, int col, std::u32string_view text, std::uint8_t attr);
    int writeCodePoints(int row, int col, std::u32string_view text, std::uint8_t attr,
                        const Rect& clip);
    // Writes cells as they are, from (row, col) rightwards. Half a wide character that finds
    // no other half beside it, among the cells or on the screen next to them, is blanked.
    void writeCells(int row, int col, std::span<const Cell> cells);
    // Writes count copies of one character in one attribute.
    void fillChar(int row, int col, int count, std::uint8_t ch, std::uint8_t attr);
    // Changes the attribute of count cells from (row, col), keeping their characters. A wide
    // character has one attribute: touching either half changes both.
    void setAttr(int row, int col, int count, std::uint8_t attr);
    // Fills a rectangle with one cell.
    void fill(const Rect& rect, Cell cell);
    // Clears the whole screen to spaces in attr.
    void clear(std::uint8_t attr = 0x07);

    // Scrolls the rectangle's contents up (towards row 0) or down by lines; the rows that
    // come free are blank in attr. lines >= the height clears the rectangle, as the BIOS does.
    void scrollUp(const Rect& rect, int lines, std::uint8_t attr);
    void scrollDown(const Rect& rect, int lines, std::uint8_t attr);

    // All cells, row by row, to write into directly: for a compositor that keeps every wide
    // character whole itself (the framework's draw pass does, through cells.h), and so draws
    // a frame without copying it.
    std::span<Cell> drawingCells() { return cells; }

    // The cell at (row, col); a blank (space, 07) outside the screen.
    Cell cell(int row, int col) const;
    // One row, cols() cells; empty for a row outside the screen.
    std::span<const Cell> row(int row) const;
    // Copies the part of rect that lies on the screen (saved.rect is that clipped part).
    SavedRect copyRect(const Rect& rect) const;
    // Puts saved cells back where they came from (clipped to the screen as it is now).
    void pasteRect(const SavedRect& saved);

    // The cursor: position, shape and visibility. A hidden shape or visible == false both
    // hide it; the position is kept either way.
    void setCursor(int row, int col);
    int cursorRow() const { return curRow; }
    int cursorCol() const { return curCol; }
    void setCursorShape(CursorShape shape) { curShape = shape; }
    CursorShape cursorShape() const { return curShape; }
    void setCursorVisible(bool visible) { curVisible = visible; }
    bool cursorVisible() const { return curVisible && curShape != CursorShape::Hidden; }

    // The blink bit (on at start, as on the PC): on, attribute bit 7 blinks the character;
    // off, bit 7 selects one of the eight bright background colours.
    void setBlink(bool on) { blinkOn = on; }
    bool blink() const { return blinkOn; }

private:
    Cell* at(int row, int col) { return &cells[static_cast<std::size_t>(row) * colCount + col]; }
    std::span<Cell> rowCells(int row) { return {at(row, 0), static_cast<std::size_t>(colCount)}; }
    void clipRun(int row, int& col, int& count) const;
    // Blanks the halves of wide characters that the cells [from, to) of row have cut off.
    void mend(int row, int from, int to);
    // Moves count cells (count > 0, all on the screen) to (row, col), as scrolling does:
    // halves whose other half stayed behind or was overwritten are blanked.
    void copyInto(int row, int col, const Cell* source, int count);
    Rect clip(const Rect& rect) const;
    void scroll(const Rect& rect, int lines, bool up, std::uint8_t attr);

    int colCount;
    int rowCount;
    std::vector<Cell> cells; // row by row, colCount * rowCount
    int curRow = 0;
    int curCol = 0;
    CursorShape curShape = CursorShape::Normal;
    bool curVisible = true;
    bool blinkOn = true;
};

enum class EventKind {
    Nothing,   // the poll timed out
    KeyDown,   // a key press (or auto-repeat of a held key)
    Mouse,     // a mouse report or a timed mouse event (auto-repeat)
    Resize,    // the screen has already been resized; redraw everything
    Terminate, // SIGTERM or SIGHUP, delivered only when asked for (see Terminal)
    Paste,     // a bracketed paste: text as it was copied, not keys
};

struct KeyEvent {
    std::uint16_t keyWord = 0;   // PC key word: scan code << 8 | character
    std::uint8_t shiftState = 0; // BIOS shift-state byte at the moment of the key
    std::uint8_t ch = 0;         // the word's character byte (code page 437), 0 for none
    // The character typed, as Unicode; 0 for a key that is no character (F1, Ctrl+A, Alt+X,
    // Enter). A character code page 437 lacks (a check mark, an emoji, a lone combining mark)
    // comes with key word 0000 and ch 0; one it has comes with its usual word too.
    char32_t codePoint = 0;
};

// What a bracketed paste brought, as a PC text: code page 437 bytes, each line end (CR, LF or
// CR LF from the terminal) as CR LF, TABs kept; other control characters and characters that
// code page 437 lacks are dropped, as typed ones would be. A paste longer than maxBytes keeps
// only its first maxBytes bytes (more than any window holds); size tells how long it was.
struct PasteEvent {
    static constexpr std::size_t maxBytes = 65536;
    std::string text;
    std::size_t size = 0; // the whole paste's bytes in this form; above text.size() when cut
    // The same paste as UTF-8, every character kept (line ends, TABs and controls as in
    // text), for a UTF-8 text; cut at maxBytes on a character's boundary, utf8Size its length.
    std::string utf8;
    std::size_t utf8Size = 0;
};

// What a paste gives a field that holds one line: its first line with text in it, TABs as
// spaces (a line copied with its line end, or after an empty one, still pastes).
std::string pastedLine(std::string_view pasted);

enum class MouseAction {
    Down,       // a button was pressed (buttons holds it)
    Up,         // a button was released (buttons holds those still held)
    Move,       // the mouse moved to another cell with a button held
    AutoRepeat, // a button is still held: sent after a delay, then at a steady rate
    WheelUp,
    WheelDown,
};

// Mouse buttons in PC mouse order.
constexpr std::uint8_t mbLeft = 0x01;
constexpr std::uint8_t mbRight = 0x02;
constexpr std::uint8_t mbMiddle = 0x04;

struct MouseEvent {
    MouseAction action = MouseAction::Move;
    int row = 0; // 0-based cell
    int col = 0;
    std::uint8_t buttons = 0;    // buttons held after this event (for Down: including it)
    std::uint8_t button = 0;     // for Down and Up: the one button that changed
    bool doubleClick = false;    // Down only: second press of that button, same cell, soon
    std::uint8_t shiftState = 0; // BIOS shift-state byte at the moment of the event
};

struct Event {
    EventKind kind = EventKind::Nothing;
    KeyEvent key;     // for KeyDown
    MouseEvent mouse; // for Mouse
    PasteEvent paste; // for Paste
    int signal = 0;   // for Terminate: SIGTERM or SIGHUP
};

} // namespace screen
