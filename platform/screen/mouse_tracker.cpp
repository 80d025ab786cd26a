#include <cstdlib>

#include "platform/screen/input_decoder.h"
#include "platform/screen/input_internal.h"

namespace screen::detail {

bool MouseTracker::report(std::uint32_t b, int r, int c, bool release, std::uint64_t nowMs,
                          Event& e) {
    if (b & 128)
        return false; // buttons 8-11
    e = Event{};
    e.kind = EventKind::Mouse;
    e.mouse.row = r;
    e.mouse.col = c;
    if (b & 64) {
        if (release)
            return false;
        if ((b & 3) == 0)
            e.mouse.action = MouseAction::WheelUp;
        else if ((b & 3) == 1)
            e.mouse.action = MouseAction::WheelDown;
        else
            return false; // sideways wheel
        e.mouse.buttons = buttons;
        return true;
    }
    static constexpr std::uint8_t buttonOf[] = {mbLeft, mbMiddle, mbRight, 0};
    const std::uint8_t button = buttonOf[b & 3];
    if (b & 32) {
        // Motion reports come per cell, but a terminal may repeat one: report changes only.
        if (r == row && c == col)
            return false;
        row = r;
        col = c;
        e.mouse.action = MouseAction::Move;
        e.mouse.buttons = buttons;
        return true;
    }
    row = r;
    col = c;
    if (release) {
        // SGR names the released button; a report without one releases all.
        const std::uint8_t gone = button != 0 ? button : buttons;
        buttons = static_cast<std::uint8_t>(buttons & ~gone);
        if (buttons == 0)
            nextRepeat = 0;
        e.mouse.action = MouseAction::Up;
        e.mouse.button = gone;
        e.mouse.buttons = buttons;
        return true;
    }
    if (button == 0)
        return false;
    // A third quick click starts a new pair rather than making a second double click.
    const bool isDouble = button == lastPressButton && !lastPressWasDouble &&
                          nowMs - lastPressTime <= static_cast<std::uint64_t>(opt.doubleClickMs) &&
                          std::abs(r - lastPressRow) <= 1 && std::abs(c - lastPressCol) <= 1;
    lastPressButton = button;
    lastPressRow = r;
    lastPressCol = c;
    lastPressTime = nowMs;
    lastPressWasDouble = isDouble;
    buttons |= button;
    nextRepeat = nowMs + static_cast<std::uint64_t>(opt.repeatDelayMs);
    if (nextRepeat == 0)
        nextRepeat = 1;
    e.mouse.action = MouseAction::Down;
    e.mouse.button = button;
    e.mouse.buttons = buttons;
    e.mouse.doubleClick = isDouble;
    return true;
}

bool MouseTracker::repeat(std::uint64_t nowMs, Event& e) {
    if (buttons == 0 || nextRepeat == 0 || nowMs < nextRepeat)
        return false;
    e = Event{};
    e.kind = EventKind::Mouse;
    e.mouse.action = MouseAction::AutoRepeat;
    e.mouse.row = row;
    e.mouse.col = col;
    e.mouse.buttons = buttons;
    // From now, not from when it was due, so a late poll gets one repeat, not a burst.
    nextRepeat =
        nowMs + static_cast<std::uint64_t>(opt.repeatIntervalMs > 0 ? opt.repeatIntervalMs : 1);
    return true;
}

void MouseTracker::releaseAll() {
    buttons = 0;
    nextRepeat = 0;
}

} // namespace screen::detail

namespace screen {

void InputDecoder::handleMouse(std::string_view params, bool release, std::uint64_t nowMs) {
    const detail::Params p = detail::parseParams(params);
    if (p.count < 3)
        return;
    const std::uint32_t b = p.v[0][0];
    const int col = static_cast<int>(std::min<std::uint32_t>(p.get(1, 0, 1), 10000)) - 1;
    const int row = static_cast<int>(std::min<std::uint32_t>(p.get(2, 0, 1), 10000)) - 1;
    // Where modifier keys are reported, they are tracked from the keys; else the report's
    // modifiers are the state of the moment.
    if (!modifiersExact()) {
        Mods m;
        m.shift = (b & 4) != 0;
        m.alt = (b & 8) != 0;
        m.ctrl = (b & 16) != 0;
        noteModifiers(m, nowMs);
    }
    Event e;
    if (mouse->report(b, row, col, release, nowMs, e)) {
        e.mouse.shiftState = shiftState(nowMs);
        push(e);
    }
}

} // namespace screen
