/*
 * Keeps a copy of the editor's position and flags and paints it as one row of frame. New values
 * come in through setValue, which repaints only on a difference, and draw builds the row from the
 * stored fields. The view's dragging state picks both the colour and the line character.
 */
#include "editor/position_indicator.h"

#include <cstdio>
#include <cstring>

namespace editor {

PositionIndicator::PositionIndicator(const ui::Rect& bounds)
    : ui::View(bounds) {
    // Both edges follow the window's bottom: it stays on the frame as the window grows.
    growMode = ui::gfGrowLoY | ui::gfGrowHiY;
}

PositionIndicator::PositionIndicator(ui::Stream& in)
    : ui::View(in) {}

ui::Palette PositionIndicator::getPalette() const {
    return ui::Palette("\x02\x03", 2);
}

void PositionIndicator::setState(std::uint16_t flag, bool enable) {
    // Read before the base class changes the flag, so that setting a state already held causes no
    // repaint.
    bool before = getState(ui::sfDragging);
    ui::View::setState(flag, enable);
    if (flag == ui::sfDragging && before != getState(ui::sfDragging))
        drawView();
}

void PositionIndicator::setValue(ui::Point newLocation, bool newAutoIndent, bool newModified,
                                 bool newWordWrap) {
    if (newLocation.x == location.x && newLocation.y == location.y && newAutoIndent == autoIndent &&
        newModified == modified && newWordWrap == wordWrap)
        return;
    location = newLocation;
    autoIndent = newAutoIndent;
    modified = newModified;
    wordWrap = newWordWrap;
    drawView();
}

void PositionIndicator::draw() {
    bool dragging = getState(ui::sfDragging);
    std::uint8_t color = static_cast<std::uint8_t>(getColor(dragging ? 2 : 1) & 0xFF);
    char fill = static_cast<char>(dragging ? 196 : 205); // single or double line
    ui::DrawBuffer b(size.x);
    b.moveChar(0, fill, color, size.x);
    if (modified)
        b.putChar(1, 'M');
    if (wordWrap)
        b.putChar(2, 'W');
    if (autoIndent)
        b.putChar(0, 'I');
    char text[32];
    std::snprintf(text, sizeof text, " %d:%d ", location.y + 1, location.x + 1);
    // The colon always lands in cell 8: the line number ends in cell 7.
    int colon = static_cast<int>(std::strchr(text, ':') - text);
    int start = 8 - colon;
    const char* shown = text;
    if (start < 0) {
        // Subtracting the negative start moves shown forward: a start of -1 drops the leading
        // blank and keeps the colon in cell 8.
        shown -= start;
        start = 0;
    }
    b.moveStr(start, shown, color);
    writeLine(0, 0, size.x, 1, b);
}

} // namespace editor
