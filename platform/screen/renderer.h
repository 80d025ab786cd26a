#pragma once
// The terminal renderer's output writer: turns the virtual screen into the bytes an
// xterm-compatible terminal needs to show it, sending only the cells that differ from what it
// believes is shown. It writes into a string, so it is tested and measured without a tty;
// the terminal device sends each frame with one write().

#include <cstdint>
#include <string>
#include <vector>

#include "platform/screen/screen.h"

namespace screen {

class Renderer {
public:
    // The bytes of one frame are appended to out: wrapped in synchronized output, colours as
    // the 16 PC colours through SGR (never bold), characters as UTF-8 through the code page
    // table, then the cursor shape, place and visibility. Nothing is appended when nothing
    // changed.
    void render(const Screen& screen, std::string& out);

    // Forgets the shown grid and terminal state: the next render clears and redraws all.
    void invalidate();

private:
    struct Pen {
        int fg = -1; // SGR foreground colour number sent last, -1 unknown
        int bg = -1;
        int blink = -1;
    };
    void moveTo(int row, int col, std::string& out);
    void setPen(std::uint8_t attr, bool blinkBit, std::string& out);

    std::vector<Cell> shown; // what the terminal shows, row by row; empty when unknown
    int shownCols = 0;
    int shownRows = 0;
    bool shownBlink = true;
    Pen pen;
    int curRow = -1; // the terminal cursor, -1 unknown
    int curCol = -1;
    int shownShape = -1;   // DECSCUSR value sent last, -1 unknown
    int shownVisible = -1; // cursor visibility sent last, -1 unknown
};

} // namespace screen
