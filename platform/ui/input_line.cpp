/*
 * Draws and edits one line of text in a view. The text, cursor, selection and scroll position live
 * in a LineEdit; event handling here turns keys, mouse and paste commands into calls on it. After
 * a change the order is scrollToCursor, updateCursor, drawView, because the cursor column and the
 * drawn part both depend on the first character shown. Data records and streams carry the text in
 * and out.
 */
#include "platform/ui/input_line.h"

#include <algorithm>
#include <cstring>

#include "platform/screen/device.h"
#include "platform/screen/keys.h"
#include "platform/screen/screen.h"
#include "platform/ui/application.h"
#include "platform/ui/control_internal.h"
#include "platform/ui/control_types.h"
#include "platform/ui/group.h"
#include "platform/ui/stream.h"

namespace ui {

namespace {

constexpr char leftArrow = '\x11';
constexpr char rightArrow = '\x10';

} // namespace

InputLine::InputLine(const Rect& bounds, std::size_t maxLength)
    : View(bounds)
    , edit(std::min<std::size_t>(maxLength, 255)) {
    // The length byte of the data record holds at most 255.
    state |= sfCursorVis;
    options |= ofSelectable | ofFirstClick;
}

InputLine::InputLine(Stream& in)
    : View(in)
    , edit(in.read8()) {
    // The maximum must be read before the text, as store writes them, because it limits how much
    // text is read.
    edit.setText(in.readString(edit.maxLength()));
}

std::uint16_t InputLine::streamType() const {
    return streamInputLine;
}

void InputLine::store(Stream& out) const {
    View::store(out);
    out.write8(static_cast<std::uint8_t>(edit.maxLength()));
    out.writeString(edit.text());
}

void InputLine::setText(std::string_view newText) {
    edit.setText(newText);
    // The editor leaves the cursor at the end, so a long text shows its tail: 20 characters in a
    // field 10 wide start at character 13, with the cursor in the blank cell after the last one.
    edit.scrollToCursor(static_cast<std::size_t>(size.x));
    updateCursor();
    drawView();
}

void InputLine::selectAll() {
    edit.selectAll();
    edit.scrollToCursor(static_cast<std::size_t>(size.x));
    updateCursor();
    drawView();
}

// The record must have room for dataSize() bytes. Clearing all of it first leaves zeros after the
// text: "abc" with a maximum of 10 gives the byte 3, three characters and seven zeros. The size
// fits one byte because both constructors keep the maximum within 255.
void InputLine::getData(void* record) {
    auto* bytes = static_cast<std::uint8_t*>(record);
    std::memset(bytes, 0, dataSize());
    bytes[0] = static_cast<std::uint8_t>(edit.text().size());
    std::memcpy(bytes + 1, edit.text().data(), edit.text().size());
}

void InputLine::setData(const void* record) {
    auto* bytes = static_cast<const std::uint8_t*>(record);
    // The length byte comes from the caller and may exceed the field: 200 in a field of at most 10
    // characters reads only 10.
    std::size_t len = std::min<std::size_t>(bytes[0], edit.maxLength());
    setText(std::string_view(reinterpret_cast<const char*>(bytes + 1), len));
}

void InputLine::updateCursor() {
    // Column 0 is kept for the left arrow, so text begins at column 1: cursor 12 with first
    // character 5 stands at column 8.
    setCursor(static_cast<int>(edit.cursor() - edit.firstShown()) + 1, 0);
    if (edit.overwrite())
        blockCursor();
    else
        normalCursor();
}

void InputLine::draw() {
    const std::uint8_t normal = mapColor(dpInputNormal);
    const std::uint8_t selected = mapColor(dpInputSelected);
    const std::uint8_t arrows = mapColor(dpInputArrows);
    const int w = size.x;
    DrawBuffer b(w);
    b.moveChar(0, ' ', normal, w);
    const std::string& t = edit.text();
    const std::size_t first = edit.firstShown();
    const int inner = std::max(w - 2, 0);
    if (first < t.size())
        b.moveStr(1, std::string_view(t).substr(first, inner), normal);
    if (getState(sfFocused) && edit.hasSelection()) {
        // Only the visible part of the selection is coloured. With first 5, inner 8 and a
        // selection from 2 to 9, characters 5 to 8 are marked in cells 1 to 4.
        std::size_t from = std::max(edit.selectionStart(), first);
        std::size_t to = std::min(edit.selectionEnd(), first + inner);
        for (std::size_t i = from; i < to; ++i)
            b.putAttribute(static_cast<int>(i - first) + 1, selected);
    }
    if (first > 0)
        b.moveChar(0, leftArrow, arrows, 1);
    if (t.size() > first + inner)
        b.moveChar(w - 1, rightArrow, arrows, 1);
    writeLine(0, 0, w, 1, b);
}

std::size_t InputLine::positionAt(int column) const {
    // The reverse of updateCursor. The sum is signed so that a column left of the text gives a
    // negative number and clamps to 0 instead of wrapping to a huge position.
    int p = static_cast<int>(edit.firstShown()) + column - 1;
    return static_cast<std::size_t>(std::clamp(p, 0, static_cast<int>(edit.text().size())));
}

void InputLine::handleEvent(Event& event) {
    View::handleEvent(event);
    // Tested after the base handler, so a selection change made there already counts.
    if (!getState(sfSelected))
        return;
    const std::size_t width = static_cast<std::size_t>(size.x);
    if (event.what == evMouseDown) {
        if (event.mouse.doubleClick) {
            edit.selectAll();
        } else {
            Point local = makeLocal(event.mouse.where);
            edit.moveTo(positionAt(local.x), Extend::No);
            // Tracking overwrites its event, so it works on a copy and the original remains to be
            // cleared at the end.
            Event track = event;
            // Dragging selects; at the edges the field scrolls.
            while (mouseEvent(track, evMouseMove | evMouseAuto)) {
                Point p = makeLocal(track.mouse.where);
                std::size_t pos = positionAt(p.x);
                // A position just outside the shown text makes scrollToCursor move the field. In a
                // field 10 wide, first 5 becomes 4 at the left edge; at the right edge of a long
                // text, first 0 gives position 9 and first becomes 2.
                if (p.x <= 0 && edit.firstShown() > 0)
                    pos = edit.firstShown() - 1;
                else if (p.x >= size.x - 1)
                    pos = std::min(edit.firstShown() + width - 1, edit.text().size());
                edit.moveTo(pos, Extend::Yes);
                edit.scrollToCursor(width);
                updateCursor();
                drawView();
            }
        }
        edit.scrollToCursor(width);
        updateCursor();
        drawView();
        clearEvent(event);
        return;
    }
    if (event.what == evCommand && event.message.command == cmPasteText && event.text) {
        // A field of one line takes the first line of what was copied.
        edit.paste(screen::pastedLine(*event.text));
        edit.scrollToCursor(width);
        updateCursor();
        drawView();
        clearEvent(event);
        return;
    }
    if (event.what != evKeyDown)
        return;
    const KeyEventInfo& key = event.keyDown;
    if (key.keyCode == 0 && key.codePoint != 0) {
        // A character code page 437 lacks: the line holds code page 437 bytes, as the dialog
        // records it fills do, so it cannot take it and says so with the bell.
        if (Application* app = Application::current())
            app->device().bell();
        clearEvent(event);
        return;
    }
    const Extend extend = shiftHeld(key) ? Extend::Yes : Extend::No;
    switch (key.keyCode) {
    case screen::kbLeft:
        edit.left(extend);
        break;
    case screen::kbRight:
        edit.right(extend);
        break;
    case screen::kbCtrlLeft:
        edit.wordLeft(extend);
        break;
    case screen::kbCtrlRight:
        edit.wordRight(extend);
        break;
    case screen::kbHome:
        edit.home(extend);
        break;
    case screen::kbEnd:
        edit.end(extend);
        break;
    case screen::kbDel:
        edit.deleteForward();
        break;
    case screen::kbBack:
        edit.deleteBackward();
        break;
    case screen::kbIns:
        edit.toggleOverwrite();
        break;
    case screen::kbCtrlY:
        edit.clear();
        break;
    default: {
        // Keys not used here return without clearing the event, so other views can still take
        // them, such as a label waiting for Alt with its hot key.
        const std::uint8_t ch = key.charCode();
        // Alt and Ctrl keys carry no character byte, so any byte from a blank up is typed.
        if (ch < 0x20 || ch == 0x7F)
            return;
        (void)edit.type(static_cast<char>(ch)); // a full line takes no more; the key is still used
        break;
    }
    }
    edit.scrollToCursor(width);
    updateCursor();
    drawView();
    clearEvent(event);
}

void InputLine::setState(std::uint16_t flag, bool enable) {
    View::setState(flag, enable);
    // A change of sfActive only scrolls and redraws, so a selected field keeps its partial
    // selection and cursor when its window is left and entered again.
    if (flag == sfSelected || (flag == sfActive && getState(sfSelected))) {
        // Arriving in the field selects its text, so typing replaces it.
        if (flag == sfSelected && enable)
            edit.selectAll();
        edit.scrollToCursor(static_cast<std::size_t>(size.x));
        updateCursor();
        drawView();
    }
}

} // namespace ui
