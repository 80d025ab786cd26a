/*
 * Keeps a bounded value in step with the bar drawn for it. Keys, wheel, clicks and drags are each
 * turned into a new value and handed to setParams, which clamps it, stores it, redraws the bar and
 * then broadcasts a change through scrollDraw. thumbPos maps the value to a cell for both draw and
 * partAt, so what is drawn and what a click hits agree. The drag loop in handleEvent does the
 * opposite mapping, from cell to value, and the two must be changed together.
 */
#include "platform/ui/scroll_bar.h"

#include <algorithm>

#include "platform/screen/keys.h"
#include "platform/ui/group.h"
#include "platform/ui/stream.h"

namespace ui {

namespace {

// Scroll bar palette: track, arrows, thumb.
constexpr Palette scrollBarPalette{"\x04\x05\x05", 3};

constexpr std::array<char, 4> verticalChars{'\x1E', '\x1F', '\xB1', '\xFE'};
constexpr std::array<char, 4> horizontalChars{'\x11', '\x10', '\xB1', '\xFE'};

} // namespace

ScrollBar::ScrollBar(const Rect& bounds)
    : View(bounds) {
    // Across its short side both edges get the same grow treatment, so the bar stays one cell
    // thick. vertical() looks only at the width, so a bar that grew wider would turn horizontal.
    if (vertical()) {
        growMode = gfGrowLoX | gfGrowHiX | gfGrowHiY;
        chars = verticalChars;
    } else {
        growMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
        chars = horizontalChars;
    }
}

ScrollBar::ScrollBar(Stream& in)
    : View(in) {
    // The fields are read in the order in which store writes them, after the view's own part.
    value = in.readInt16();
    minVal = in.readInt16();
    maxVal = in.readInt16();
    pgStep = in.readInt16();
    arStep = in.readInt16();
    for (char& c : chars)
        c = static_cast<char>(in.read8());
    // An inverted range marks the stream as failed, but the range is still made valid because
    // std::clamp requires its lower bound not to exceed its upper one.
    if (maxVal < minVal) {
        in.error(stReadError, 9);
        maxVal = minVal;
    }
    value = std::clamp(value, minVal, maxVal);
}

std::uint16_t ScrollBar::streamType() const {
    return streamScrollBar;
}

void ScrollBar::store(Stream& out) const {
    View::store(out);
    out.writeInt16(static_cast<std::int16_t>(value));
    out.writeInt16(static_cast<std::int16_t>(minVal));
    out.writeInt16(static_cast<std::int16_t>(maxVal));
    out.writeInt16(static_cast<std::int16_t>(pgStep));
    out.writeInt16(static_cast<std::int16_t>(arStep));
    for (char c : chars)
        out.write8(static_cast<std::uint8_t>(c));
}

Palette ScrollBar::getPalette() const {
    return scrollBarPalette;
}

int ScrollBar::thumbPos() const {
    // The two arrows and the thumb's first place take three cells, which leaves the number of
    // steps the thumb can make. An empty range, or a bar too short to move in, puts the thumb at 1
    // and avoids dividing by zero.
    const int track = length() - 3; // places on the track beyond the first
    if (maxVal <= minVal || track <= 0)
        return 1;
    const long span = static_cast<long>(maxVal) - minVal;
    // Adding half the span rounds to the nearest cell. With length 10, range 0 to 100 and value
    // 50, track is 7 and (50 * 7 + 50) / 100 gives 4, so the thumb stands at 5.
    return 1 + static_cast<int>(((static_cast<long>(value) - minVal) * track + span / 2) / span);
}

void ScrollBar::draw() {
    const int len = length();
    if (len <= 0)
        return;
    DrawBuffer b(len);
    const std::uint8_t track = mapColor(1), arrows = mapColor(2), thumb = mapColor(3);
    // The track fills the whole row first; arrows and thumb then overwrite their cells.
    b.moveChar(0, chars[2], track, len);
    b.moveChar(0, chars[0], arrows, 1);
    if (len > 1)
        b.moveChar(len - 1, chars[1], arrows, 1);
    // With two cells thumbPos still answers 1, which is the end arrow's cell, so the thumb needs a
    // third.
    if (len > 2)
        b.moveChar(thumbPos(), chars[3], thumb, 1);
    // The buffer holds the bar as one row, so a vertical bar copies it out one cell at a time.
    if (vertical()) {
        for (int y = 0; y < len; ++y) {
            DrawBuffer cell(1);
            cell.moveBuf(0, b.data() + y, 1);
            writeLine(0, y, 1, 1, cell);
        }
    } else {
        writeLine(0, 0, len, 1, b);
    }
}

void ScrollBar::setParams(int v, int min, int max, int pageStep, int arrowStep) {
    // The upper bound gives way when the range is inverted: a range of 5 to 2 becomes 5 to 5. This
    // has to come before the clamp.
    max = std::max(max, min);
    v = std::clamp(v, min, max);
    const bool valueChanged = v != value;
    if (valueChanged || min != minVal || max != maxVal || pageStep != pgStep ||
        arrowStep != arStep) {
        // All fields are stored before the redraw and the broadcast, so a receiver that reads the
        // bar sees the new state. A value already at its limit changes nothing and causes neither.
        value = v;
        minVal = min;
        maxVal = max;
        pgStep = pageStep;
        arStep = arrowStep;
        drawView();
        if (valueChanged)
            scrollDraw();
    }
}

void ScrollBar::scrollDraw() {
    message(owner, evBroadcast, cmScrollBarChanged, this);
}

int ScrollBar::scrollStep(ScrollPart part) {
    switch (part) {
    case ScrollPart::LeftArrow:
    case ScrollPart::UpArrow:
        return -arStep;
    case ScrollPart::RightArrow:
    case ScrollPart::DownArrow:
        return arStep;
    case ScrollPart::PageLeft:
    case ScrollPart::PageUp:
        return -pgStep;
    case ScrollPart::PageRight:
    case ScrollPart::PageDown:
        return pgStep;
    case ScrollPart::Indicator:
        return 0;
    }
    return 0;
}

ScrollPart ScrollBar::partAt(Point local) const {
    // The ends are tested before the thumb, so on a very short bar a click counts as an arrow.
    // Positions outside the bar count as the nearer arrow, which is why handleEvent checks
    // mouseInView separately while repeating.
    const int p = vertical() ? local.y : local.x;
    const int thumb = thumbPos();
    const bool v = vertical();
    if (p <= 0)
        return v ? ScrollPart::UpArrow : ScrollPart::LeftArrow;
    if (p >= length() - 1)
        return v ? ScrollPart::DownArrow : ScrollPart::RightArrow;
    if (p == thumb)
        return ScrollPart::Indicator;
    if (p < thumb)
        return v ? ScrollPart::PageUp : ScrollPart::PageLeft;
    return v ? ScrollPart::PageDown : ScrollPart::PageRight;
}

void ScrollBar::handleEvent(Event& event) {
    View::handleEvent(event);
    if (event.what == evKeyDown) {
        if (!getState(sfVisible))
            return; // a hidden bar (an inactive editor's) leaves every key alone
        const std::uint16_t k = event.keyDown.keyCode;
        int to = value;
        if (vertical()) {
            switch (k) {
            case screen::kbUp:
                to = value + scrollStep(ScrollPart::UpArrow);
                break;
            case screen::kbDown:
                to = value + scrollStep(ScrollPart::DownArrow);
                break;
            case screen::kbPgUp:
                to = value + scrollStep(ScrollPart::PageUp);
                break;
            case screen::kbPgDn:
                to = value + scrollStep(ScrollPart::PageDown);
                break;
            case screen::kbCtrlPgUp:
                to = minVal;
                break;
            case screen::kbCtrlPgDn:
                to = maxVal;
                break;
            default:
                // A key that is not the bar's own stays in the event for others to handle.
                return;
            }
        } else {
            switch (k) {
            case screen::kbLeft:
                to = value + scrollStep(ScrollPart::LeftArrow);
                break;
            case screen::kbRight:
                to = value + scrollStep(ScrollPart::RightArrow);
                break;
            case screen::kbCtrlLeft:
                to = value + scrollStep(ScrollPart::PageLeft);
                break;
            case screen::kbCtrlRight:
                to = value + scrollStep(ScrollPart::PageRight);
                break;
            case screen::kbHome:
                to = minVal;
                break;
            case screen::kbEnd:
                to = maxVal;
                break;
            default:
                return;
            }
        }
        // setParams brings an overshoot back into the range. The key is used up even when the
        // value was already at its end.
        setValue(to);
        clearEvent(event);
        return;
    }
    if (event.what == evMouseWheel) {
        // The wheel moves by arStep directly, so an overridden scrollStep does not affect it.
        setValue(value + event.mouse.wheel * arStep);
        clearEvent(event);
        return;
    }
    if (event.what != evMouseDown)
        return;
    // The owner hears of the click before the value moves.
    message(owner, evBroadcast, cmScrollBarClicked, this);
    const ScrollPart part = partAt(makeLocal(event.mouse.where));
    if (part == ScrollPart::Indicator) {
        const int track = length() - 3;
        while (mouseEvent(event, evMouseMove | evMouseAuto)) {
            Point local = makeLocal(event.mouse.where);
            // The pointer may leave the bar during a drag; its place is held between the arrows.
            // The inner max keeps the clamp's bounds in order on bars shorter than three cells.
            int p = std::clamp(vertical() ? local.y : local.x, 1, std::max(1, length() - 2));
            if (track > 0) {
                const long span = static_cast<long>(maxVal) - minVal;
                // The inverse of thumbPos, also rounded. With length 10 and range 0 to 100, cell 5
                // gives (4 * 100 + 3) / 7 = 57, which thumbPos maps back to cell 5.
                setValue(minVal + static_cast<int>(((p - 1) * span + track / 2) / track));
            }
        }
    } else {
        // The first step comes with the press, further ones while the button is held on
        // the same part.
        setValue(value + scrollStep(part));
        // Only the auto-repeat events step the value. Paging stops once the thumb arrives under
        // the pointer, since partAt then reports Indicator instead of the part first pressed.
        while (mouseEvent(event, evMouseAuto | evMouseMove)) {
            if (event.what == evMouseAuto && mouseInView(event.mouse.where) &&
                partAt(makeLocal(event.mouse.where)) == part)
                setValue(value + scrollStep(part));
        }
    }
    clearEvent(event);
}

} // namespace ui
