#pragma once
// The terminal renderer's output writer: turns the virtual screen into the bytes an
// xterm-compatible terminal needs to show it, sending only the cells that differ from what it
// believes is shown. It writes into a string, so it is tested and measured without a tty;
// the terminal device sends each frame with one write().

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/screen/screen.h"

namespace screen {

// The PC colour number (0-15) to the ANSI colour number: bits 0 and 2 swap.
constexpr int pcToAnsi(int pc) {
    return (pc & 0x0A) | ((pc & 1) << 2) | ((pc & 4) >> 2);
}

class Renderer {
public:
    // The bytes of one frame are appended to out: colours as the 16 PC colours through SGR
    // (never bold), characters as UTF-8 (code page 437 bytes through the table), a wide
    // character once for its two cells, then the cursor shape, place and visibility. A frame
    // of more than a few runs is wrapped in synchronized output; a small one (a typed
    // character, a moved cursor) cannot tear and goes bare, which keeps a key press to a
    // handful of bytes. Nothing is appended when nothing changed.
    void render(const Screen& screen, std::string& out);

    // Forgets the shown grid and terminal state: the next render redraws every cell. Call it
    // after anything else has written to the terminal (entering the alternate screen, a child
    // program, SIGCONT).
    void invalidate();

    // The terminal's number of rows when the screen is shorter (a row limit): a full redraw
    // then also clears the rows below the screen.
    void setTerminalRows(int rows) { terminalRows = rows; }

    // For terminals without synchronized output: hide the cursor while a frame of more than
    // a few bytes is drawn, so it is not seen jumping across the screen.
    void setHideCursorWhileDrawing(bool on) { hideWhileDrawing = on; }
    // Off for a terminal that said it has no synchronized output: its frames then go without
    // the wrapper, which it would only ignore.
    void setSynchronizedOutput(bool on) { syncOutput = on; }
    // For a monochrome display: no colour is sent at all; each attribute is drawn with the
    // text attributes that stand in for its colours (monochromeLook).
    void setMonochrome(bool on) {
        mono = on;
        invalidate();
    }

private:
    // Moves the terminal cursor there by the shortest sequence.
    void moveTo(int row, int col, std::string& out);
    // The bytes of that move, appended to out; the state is left as it is.
    void appendMotion(int row, int col, std::string& out) const;
    // Puts the cursor at the end of a frame: by DECSC/DECRC where it passed there and that is
    // shorter, else by moveTo.
    void returnCursor(int row, int col, std::string& out);
    // Remembers the place in out where the cursor stands on its target of this frame.
    void noteCursor(const std::string& out);
    void setPen(std::uint8_t attr, bool blinkBit, std::string& out);
    void setMonoPen(std::uint8_t attr, bool blinkBit, std::string& out);
    // Whether a blank of attr that the terminal erases or inserts (EL, ICH, DCH) looks as it
    // should: always with colours, not in reverse or underlined without them.
    bool blankErases(std::uint8_t attr, bool blinkBit) const;
    void putCell(const Cell& cell, bool blinkBit, std::string& out);
    // Sends the cells of one row that differ from have, updating have.
    void drawRow(int row, std::span<const Cell> want, Cell* have, bool blinkBit, std::string& out);
    // Sends ICH (count > 0) or DCH (count < 0) of |count| characters at col of row and
    // applies it to have: the blanks the terminal fills in are of attr, the pen it is set to.
    void insertOrDelete(int row, int col, int count, std::uint8_t attr, Cell* have,
                        std::string& out);
    // True when ICH (count > 0) or DCH at col would cut a wide character of have.
    bool splitsCharacter(const Cell* have, int col, int count) const;
    // Moves the cells of row from col to end (one past it) by shift columns on the terminal,
    // right when positive; the cells from end on stay, a frame's right edge. False, with have
    // and out in between states, when a step would cut a wide character: only for trials.
    bool shiftRow(int row, int col, int end, int shift, std::uint8_t attr, Cell* have,
                  std::string& out);
    // Where a row's change is its shown cells moved sideways, shifts them on the terminal
    // first, if that and the cells still to send are fewer bytes than the plain update.
    void shiftIfShorter(int row, std::span<const Cell> want, Cell* have, bool blinkBit,
                        std::string& out);

    std::vector<Cell> shown; // what the terminal shows, row by row
    int shownCols = 0;
    int shownRows = 0;
    bool shownBlink = true;
    int terminalRows = 0;
    bool hideWhileDrawing = false;
    bool syncOutput = true;
    bool mono = false;
    bool known = false; // false: the terminal's contents are unknown, redraw all
    // The terminal's SGR state: the colour numbers sent last, -1 unknown. In monochrome, fg
    // holds the look's bits instead and the others stay 0.
    struct Pen {
        int fg = -1;
        int bg = -1;
        int blink = -1;
        int key = -1; // the attribute (| 0x100 with the blink bit) it was set for, -1 none
    };
    Pen pen;
    int curRow = -1; // the terminal cursor, -1 unknown
    int curCol = -1;
    int shownShape = -1;   // DECSCUSR value sent last, -1 unknown
    int shownVisible = -1; // cursor visibility sent last, -1 unknown
    // This frame's cursor place (-1: hidden), and the offset in the output where the terminal
    // cursor last stood there, with the pen of that moment (npos: it did not).
    int cursorTargetRow = -1;
    int cursorTargetCol = -1;
    std::size_t savePoint = std::string::npos;
    Pen savePen;
    // Scratch for trying a sideways shift, kept to spare an allocation per changed row.
    std::vector<Cell> trialCells;
    std::string trialBytes;
};

} // namespace screen
