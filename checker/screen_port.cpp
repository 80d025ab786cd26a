#include "checker/screen_port.h"

#include <algorithm>

#include "checker/text_cells.h"
#include "platform/unicode/cp437.h"

namespace checker {

Cell ScreenPort::Read(int row, int column) const {
    if (row < 1 || column < 1 || row > rows || column > columns)
        return {};
    return cells[static_cast<std::size_t>((row - 1) * columns + column - 1)];
}

void ScreenPort::Write(int row, int column, Cell cell) {
    if (row < 1 || column < 1 || row > rows || column > columns)
        return;
    cells[static_cast<std::size_t>((row - 1) * columns + column - 1)] = cell;
}

int ScreenPort::topOffset() const {
    return std::max(0, (device.screen().rows() - rows) / 2);
}
int ScreenPort::leftOffset() const {
    return std::max(0, (device.screen().cols() - columns) / 2);
}

void ScreenPort::placeCursor() {
    device.screen().setCursor(topOffset() + cursorRow - 1, leftOffset() + cursorColumn - 1);
}

void ScreenPort::Present() {
    // The device's screen clips what does not fit the terminal now; around the layout of a
    // larger one it is blank.
    screen::Screen& s = device.screen();
    if (s.rows() > rows || s.cols() > columns)
        s.clear(0x07);
    const int top = topOffset();
    const int left = leftOffset();
    std::array<screen::Cell, columns> line;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c)
            line[static_cast<std::size_t>(c)] =
                ToScreenCell(cells[static_cast<std::size_t>(r * columns + c)]);
        // The screen blanks half a wide character whose other half a popup overwrote.
        s.writeCells(top + r, left, line);
    }
    placeCursor();
    device.flush();
}

void ScreenPort::MoveCursor(int row, int column) {
    cursorRow = row;
    cursorColumn = column;
    placeCursor();
}
int ScreenPort::CursorRow() const {
    return cursorRow;
}
int ScreenPort::CursorColumn() const {
    return cursorColumn;
}

void ScreenPort::SetCursorShape(CursorShape shape) {
    screen::Screen& s = device.screen();
    switch (shape) {
    case CursorShape::Normal:
        s.setCursorShape(screen::CursorShape::Normal);
        s.setCursorVisible(true);
        break;
    case CursorShape::Block:
        s.setCursorShape(screen::CursorShape::Block);
        s.setCursorVisible(true);
        break;
    case CursorShape::Hidden:
        s.setCursorVisible(false);
        break;
    }
}

CursorShape ScreenPort::GetCursorShape() const {
    const screen::Screen& s = device.screen();
    if (!s.cursorVisible())
        return CursorShape::Hidden;
    return s.cursorShape() == screen::CursorShape::Block ? CursorShape::Block : CursorShape::Normal;
}

void ScreenPort::SetBlink(bool on) {
    device.screen().setBlink(on);
}
bool ScreenPort::BlinkOn() const {
    return device.screen().blink();
}

std::optional<std::uint16_t> ScreenPort::NextKeyWord(int timeoutMs) {
    for (;;) {
        const screen::Event event = device.poll(timeoutMs);
        switch (event.kind) {
        case screen::EventKind::KeyDown:
            lastCharacter = event.key.codePoint;
            if (lastCharacter == 0 && event.key.ch >= 0x20)
                lastCharacter = unicode::cp437ToUnicode(event.key.ch);
            // A character code page 437 lacks comes without a key word; only the edit box of a
            // UTF-8 text can take it, and LastCharacter tells which it was.
            if (event.key.keyWord != 0)
                return event.key.keyWord;
            if (lastCharacter != 0)
                return otherCharacterKeyWord;
            break;
        case screen::EventKind::Resize:
            device.invalidate(); // the cells are kept here; show them all again
            Present();
            break;
        case screen::EventKind::Paste:
            // The checker's only field of text is the edit box, which holds one word.
            pasted = screen::pastedLine(event.paste.text);
            pastedUtf8 = screen::pastedLine(event.paste.utf8);
            return pasteKeyWord;
        case screen::EventKind::Nothing:
            return std::nullopt;
        case screen::EventKind::Mouse:
        case screen::EventKind::Terminate:
            break;
        }
        if (timeoutMs >= 0)
            return std::nullopt;
    }
}

} // namespace checker
