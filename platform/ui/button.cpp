/*
 * Draws a push button and turns clicks, keys and the default broadcast into its command. Each of
 * these ways ends in press, which either queues the command as an event or broadcasts it to the
 * owner. The mouse path first tracks the pointer and repaints the face up or down through
 * drawState. The disabled state mirrors the command set: it is worked out when the button is built
 * and again when a broadcast says that the set changed.
 */
#include "platform/ui/button.h"

#include "platform/screen/keys.h"
#include "platform/ui/control_internal.h"
#include "platform/ui/control_types.h"
#include "platform/ui/group.h"
#include "platform/ui/stream.h"

namespace ui {

namespace {

constexpr char shadowRight = '\xDC';  // lower half block: the shadow beside the top row
constexpr char shadowFull = '\xDB';   // full block: beside the rows below
constexpr char shadowBottom = '\xDF'; // upper half block: the row under the button

} // namespace

Button::Button(const Rect& bounds, std::string title, std::uint16_t command, std::uint8_t flagBits)
    : View(bounds)
    , text(std::move(title))
    , cmd(command)
    , flags(flagBits) {
    // The pre- and post-process options let keys reach the button while another view has the
    // focus; without them its hot key would work only when focused.
    options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
    eventMask |= evBroadcast;
    if (!commandEnabled(cmd))
        state |= sfDisabled;
}

Button::Button(Stream& in)
    : View(in)
    , text(in.readString())
    , cmd(in.read16())
    , flags(in.read8()) {
    // Whether the command is enabled belongs to the run, not to the stored form.
    setState(sfDisabled, !commandEnabled(cmd));
}

std::uint16_t Button::streamType() const {
    return streamButton;
}

void Button::store(Stream& out) const {
    View::store(out);
    out.writeString(text);
    out.write16(cmd);
    out.write8(flags);
}

bool Button::showsDefault() const {
    if (!isDefault())
        return false;
    // With the focus on an input line the default look stays; once it moves to another button the
    // look goes, because Enter would then press that one.
    if (owner == nullptr || owner->current == this || owner->current == nullptr)
        return true;
    return dynamic_cast<const Button*>(owner->current) == nullptr;
}

void Button::draw() {
    drawState(false);
}

void Button::drawState(bool down) {
    std::uint8_t face = dpButtonNormal;
    if (getState(sfDisabled))
        face = dpButtonDisabled;
    else if (getState(sfSelected) && getState(sfActive))
        face = dpButtonSelected;
    else if (showsDefault())
        face = dpButtonDefault;
    // Two palette entries travel in one word: the face in the low byte, the hot key in the high
    // byte. Fills use only the low byte, the title both.
    const std::uint16_t faceColors =
        getColor(static_cast<std::uint16_t>(face | dpButtonShortcut << 8));
    const std::uint8_t shadow = mapColor(dpButtonShadow);
    const int w = size.x;
    const int faceW = w - 1; // the last column is shadow
    // A button 10 wide and 2 high has a face of 9 columns and 1 row, with the second row left for
    // shadow. At height 1 there is a face but no row under it.
    const int faceRows = size.y > 1 ? size.y - 1 : 1;
    DrawBuffer b(w);
    for (int y = 0; y < size.y; ++y) {
        b.moveChar(0, ' ', shadow, w);
        if (y < faceRows) {
            // Pressed, the face moves one column right over the shadow column, and no shadow is
            // drawn.
            const int left = down ? 1 : 0;
            b.moveChar(left, ' ', static_cast<std::uint8_t>(faceColors), faceW);
            if (!down)
                b.moveChar(faceW, y == 0 ? shadowRight : shadowFull, shadow, 1);
            // The middle row of the face, or the upper of two: row 1 of 3, row 0 of 2.
            if (y == (faceRows - 1) / 2) {
                int len = cstrLen(text);
                // A title of 4 on a face of 9 starts at column 2; one wider than the face starts
                // at 0.
                int at = (flags & bfLeftJust) ? 1 : (faceW - len) / 2;
                if (at < 0)
                    at = 0;
                b.moveCStr(left + at, text, faceColors);
                // Where the focused look cannot be told from the normal one (monochrome
                // palettes), arrows mark the focused button.
                const bool alike = mapColor(dpButtonSelected) == mapColor(dpButtonNormal);
                // The width test keeps a column free on each side of a centred title for the
                // arrows.
                if (alike && getState(sfSelected) && getState(sfActive) && faceW > len + 1) {
                    b.putChar(left, '\x10');
                    b.putChar(left + faceW - 1, '\x11');
                }
            }
        } else if (!down) {
            b.moveChar(1, shadowBottom, shadow, faceW);
        }
        writeLine(0, y, w, 1, b);
    }
}

void Button::press() {
    if (owner == nullptr)
        return;
    if (flags & bfBroadcast) {
        message(owner, evBroadcast, cmd, this);
    } else {
        Event e = Event::command(cmd, this);
        putEvent(e);
    }
}

void Button::handleEvent(Event& event) {
    if (event.what == evMouseDown) {
        if (getState(sfDisabled)) {
            clearEvent(event);
            return;
        }
        View::handleEvent(event); // selects the button
        // Follow the mouse: the button looks pressed while the pointer is over it.
        bool down = false;
        // Tracking works on a copy, so the original event is still there to be cleared at the end.
        Event track = event;
        do {
            bool inside = mouseInView(track.mouse.where);
            if (inside != down) {
                down = inside;
                drawState(down);
            }
        } while (mouseEvent(track, evMouseMove | evMouseAuto));
        // Only a pointer last seen over the button presses it; dragging off before letting go
        // sends nothing.
        if (down) {
            drawState(false);
            press();
        }
        clearEvent(event);
        return;
    }
    View::handleEvent(event);
    if (event.what == evKeyDown) {
        if (getState(sfDisabled))
            return;
        const char hot = hotKeyOf(text);
        // Space and Enter count only in the focused phase, so the button does not take them during
        // the passes before and after it.
        const bool focusedKey =
            owner && owner->phase == Group::Phase::Focused && getState(sfFocused) &&
            (event.keyDown.keyCode == screen::kbSpace || event.keyDown.keyCode == screen::kbEnter);
        // The bare hot key waits for the post-process phase, when the focused view has had its
        // chance to use the letter as text.
        const bool hotKey = isAltHotKey(event.keyDown, hot) ||
                            (owner && owner->phase == Group::Phase::PostProcess &&
                             isBareHotKey(event.keyDown, hot));
        if (focusedKey || hotKey) {
            press();
            clearEvent(event);
        }
    } else if (event.what == evBroadcast) {
        switch (event.message.command) {
        case cmDefault:
            // A disabled default button leaves the broadcast uncleared.
            if (isDefault() && !getState(sfDisabled)) {
                press();
                clearEvent(event);
            }
            break;
        case cmReceivedFocus:
        case cmReleasedFocus:
            // The focus moving elsewhere can change the result of showsDefault, so the face is
            // redrawn though this button's own state is the same.
            if (isDefault())
                drawView();
            break;
        case cmCommandSetChanged:
            // Equal values mean the two are out of step: command enabled but button disabled, or
            // the reverse. The event is not cleared, so that other views can follow the change
            // too.
            if (commandEnabled(cmd) == getState(sfDisabled)) {
                setState(sfDisabled, !commandEnabled(cmd));
                drawView();
            }
            break;
        default:
            break;
        }
    }
}

void Button::setState(std::uint16_t flag, bool enable) {
    View::setState(flag, enable);
    // A change of sfDisabled alone does not redraw here; the command set case above draws for
    // itself.
    if (flag & (sfSelected | sfActive | sfFocused))
        drawView();
}

} // namespace ui
