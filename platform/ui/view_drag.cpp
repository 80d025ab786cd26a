// View: moving and sizing with the mouse or the keyboard.
#include <algorithm>

#include "platform/ui/group.h"
#include "platform/ui/view.h"
#include "platform/ui/view_internal.h"

namespace ui {

namespace {

// Key words the keyboard drag loop acts on.
constexpr std::uint16_t keyLeft = 0x4B00, keyRight = 0x4D00, keyUp = 0x4800, keyDown = 0x5000,
                        keyHome = 0x4700, keyEnd = 0x4F00, keyPgUp = 0x4900, keyPgDn = 0x5100,
                        keyEnter = 0x1C0D, keyEsc = 0x011B;
constexpr std::uint8_t shiftKeys = 0x03;

void moveGrow(View& v, Point p, Point s, const Rect& limits, Point minSize, Point maxSize,
              std::uint8_t mode) {
    // The size is settled first because the position limits below depend on it. The inner max
    // keeps the upper bound from falling below the lower one, which std::clamp requires.
    s.x = std::clamp(s.x, minSize.x, std::max(minSize.x, maxSize.x));
    s.y = std::clamp(s.y, minSize.y, std::max(minSize.y, maxSize.y));
    // Some part of the view always stays within the limits, so it can be caught again.
    p.x = std::min(std::max(p.x, limits.a.x - s.x + 1), limits.b.x - 1);
    p.y = std::min(std::max(p.y, limits.a.y - s.y + 1), limits.b.y - 1);
    // The high limits come after the low ones and win when the view is larger than the limits:
    // width 100 in 0 to 80 ends at x = -20, with its right edge on the limit.
    if (mode & dmLimitLoX)
        p.x = std::max(p.x, limits.a.x);
    if (mode & dmLimitLoY)
        p.y = std::max(p.y, limits.a.y);
    if (mode & dmLimitHiX)
        p.x = std::min(p.x, limits.b.x - s.x);
    if (mode & dmLimitHiY)
        p.y = std::min(p.y, limits.b.y - s.y);
    v.locate(Rect(p, p + s));
}

} // namespace

// Runs its own event loop and returns when the drag is over. sfDragging is set for that time,
// which makes getHelpCtx answer hcDragging. The mouse branch converts through owner, so the view
// must have one.
void View::dragView(Event& event, std::uint8_t mode, Rect limits, Point minSize, Point maxSize) {
    setState(sfDragging, true);
    if (event.what == evMouseDown) {
        if (mode & dmDragMove) {
            // Keeps the grabbed spot under the mouse: with the origin at x = 10 and the press at
            // 13, grab is -3, so a move to 20 puts the origin at 17.
            Point grab = origin - owner->makeLocal(event.mouse.where);
            while (mouseEvent(event, evMouseMove | evMouseAuto)) {
                Point p = owner->makeLocal(event.mouse.where) + grab;
                moveGrow(*this, p, size, limits, minSize, maxSize, mode);
            }
        } else {
            // The same idea for the size: width 20 with the press at 29 gives -9, so a move to 34
            // makes the width 25.
            Point grab = size - owner->makeLocal(event.mouse.where);
            while (mouseEvent(event, evMouseMove | evMouseAuto)) {
                Point s = owner->makeLocal(event.mouse.where) + grab;
                moveGrow(*this, origin, s, limits, minSize, maxSize, mode);
            }
        }
    } else {
        const Rect saved = getBounds();
        for (;;) {
            // Each key starts from the bounds as they now stand, so a step that was cut off by a
            // limit does not pile up.
            Point p = origin;
            Point s = size;
            event.what = evNothing;
            while (event.what != evKeyDown) {
                getEvent(event);
                if (event.what == evNothing) {
                    // Without hooks, or once input is closed, no key can be expected; a made-up
                    // Esc ends the loop and restores the saved bounds instead of waiting forever.
                    detail::AppHooks* hooks = detail::appHooks();
                    if (!hooks || hooks->inputClosed()) {
                        event = Event::key(keyEsc);
                        break;
                    }
                }
            }
            // If the mode does not allow growing, a shifted arrow falls through to moving.
            const bool grow = (event.keyDown.shiftState & shiftKeys) != 0 && (mode & dmDragGrow);
            const bool moving = (mode & dmDragMove) != 0;
            std::uint16_t k = event.keyDown.keyCode;
            if (k == keyEnter)
                break;
            if (k == keyEsc) {
                locate(saved);
                break;
            }
            if (grow) {
                if (k == keyLeft)
                    --s.x;
                else if (k == keyRight)
                    ++s.x;
                else if (k == keyUp)
                    --s.y;
                else if (k == keyDown)
                    ++s.y;
            } else if (moving) {
                // Arrows step by one cell, the other keys jump to an edge of the limits: End with
                // a right limit of 80 and width 20 gives x = 60.
                if (k == keyLeft)
                    --p.x;
                else if (k == keyRight)
                    ++p.x;
                else if (k == keyUp)
                    --p.y;
                else if (k == keyDown)
                    ++p.y;
                else if (k == keyHome)
                    p.x = limits.a.x;
                else if (k == keyEnd)
                    p.x = limits.b.x - s.x;
                else if (k == keyPgUp)
                    p.y = limits.a.y;
                else if (k == keyPgDn)
                    p.y = limits.b.y - s.y;
            }
            moveGrow(*this, p, s, limits, minSize, maxSize, mode);
        }
    }
    setState(sfDragging, false);
}

} // namespace ui
