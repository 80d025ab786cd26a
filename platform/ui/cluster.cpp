/*
 * Shows labelled boxes in a grid and keeps the choice in one 16-bit value: a bit for each check
 * box, or the index of the chosen radio button. Clicks and hot keys go through choose, arrows
 * through moveCurrent, and both report the new current item to movedTo before drawing again. Items
 * fill each column from top to bottom before the next begins. Drawing, hit testing and the Left
 * and Right keys all rely on that order, so a change to the layout must reach all of them.
 */
#include "platform/ui/cluster.h"

#include <algorithm>
#include <cstring>

#include "platform/screen/keys.h"
#include "platform/ui/control_internal.h"
#include "platform/ui/control_types.h"
#include "platform/ui/group.h"
#include "platform/ui/stream.h"

namespace ui {

Cluster::Cluster(const Rect& bounds, std::vector<std::string> items)
    : View(bounds)
    , texts(std::move(items)) {
    options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
    // The cursor is shown because drawBox places it on the current item's marker.
    state |= sfCursorVis;
}

Cluster::Cluster(Stream& in)
    : View(in) {
    // The order of reads must match store: value, current item, count, then the texts.
    value = in.read16();
    current = in.read16();
    std::uint16_t count = in.read16();
    // Every item takes at least its length byte: a larger count cannot be honest.
    if (count > in.remaining()) {
        in.error(stReadError, 0);
        count = 0;
    }
    for (std::uint16_t i = 0; i < count && in.ok(); ++i)
        texts.push_back(in.readString());
    // A stored index outside the items read falls back to the first, since the current item is
    // used as an index.
    if (current >= itemCount())
        current = 0;
}

void Cluster::store(Stream& out) const {
    View::store(out);
    out.write16(value);
    out.write16(static_cast<std::uint16_t>(current));
    out.write16(static_cast<std::uint16_t>(texts.size()));
    for (const std::string& t : texts)
        out.writeString(t);
}

std::uint16_t CheckBoxes::streamType() const {
    return streamCheckBoxes;
}

std::uint16_t RadioButtons::streamType() const {
    return streamRadioButtons;
}

void Cluster::getData(void* record) {
    // The record is exactly two bytes; copying them puts no alignment demand on the caller's
    // pointer.
    std::memcpy(record, &value, sizeof value);
}

void Cluster::setData(const void* record) {
    std::memcpy(&value, record, sizeof value);
    drawView();
}

int Cluster::columnWidth() const {
    std::size_t widest = 0;
    for (const std::string& t : texts)
        widest = std::max<std::size_t>(widest, static_cast<std::size_t>(cstrLen(t)));
    // Five columns for the icon and one as a gap: a widest text of 8 gives columns of 14.
    return static_cast<int>(widest) + 6;
}

int Cluster::rowOf(int item) const {
    // With 3 rows, item 7 is in row 1 of the third column. The test avoids dividing by zero in a
    // view without height.
    return size.y > 0 ? item % size.y : 0;
}

int Cluster::columnOf(int item) const {
    return size.y > 0 ? (item / size.y) * columnWidth() : 0;
}

int Cluster::itemAt(Point local) const {
    if (local.x < 0 || local.y < 0 || local.y >= size.y)
        return -1;
    // The inverse of rowOf and columnOf: with columns of 14 and 3 rows, the point (30, 1) is in
    // column 2 and gives item 7. A cell below the last item gives -1.
    int column = local.x / columnWidth();
    int item = column * size.y + local.y;
    return item < itemCount() ? item : -1;
}

void Cluster::drawBox(std::string_view icon, char marker, int markerAt) {
    const std::uint8_t normal = getState(sfDisabled) ? dpClusterDisabled : dpClusterNormal;
    const std::uint16_t colors =
        getColor(static_cast<std::uint16_t>(normal | dpClusterShortcut << 8));
    const std::uint16_t selColors =
        getColor(static_cast<std::uint16_t>(dpClusterSelected | dpClusterShortcut << 8));
    const int colW = columnWidth();
    for (int y = 0; y < size.y; ++y) {
        DrawBuffer b(size.x);
        b.moveChar(0, ' ', static_cast<std::uint8_t>(colors), size.x);
        // Items side by side are one column height apart: with 3 rows, row 1 shows items 1, 4 and
        // 7. Columns that start past the right edge are skipped.
        for (int item = y; item < itemCount(); item += size.y) {
            const int x = columnOf(item);
            if (x >= size.x)
                break;
            const bool here = item == current && getState(sfSelected);
            const std::uint16_t c = here ? selColors : colors;
            b.moveChar(x, ' ', static_cast<std::uint8_t>(c), colW);
            b.moveStr(x, icon, static_cast<std::uint8_t>(c));
            if (mark(item))
                b.putChar(x + markerAt, marker);
            b.moveCStr(x + static_cast<int>(icon.size()), texts[item], c);
        }
        writeLine(0, y, size.x, 1, b);
    }
    setCursor(columnOf(current) + markerAt, rowOf(current));
}

void Cluster::moveCurrent(int to) {
    if (itemCount() == 0)
        return;
    // The remainder of a negative number is negative in C++, so the count is added before the
    // second one: with 5 items, -1 becomes 4 and Up from the first item wraps to the last.
    current = (to % itemCount() + itemCount()) % itemCount();
    movedTo(current);
    drawView();
}

void Cluster::choose(int item) {
    current = item;
    movedTo(item);
    // Unlike moveCurrent, this also presses the item, so a click on a check box toggles it where
    // an arrow key only moves to it.
    press(item);
    drawView();
}

void Cluster::handleEvent(Event& event) {
    View::handleEvent(event);
    if (getState(sfDisabled))
        return;
    if (event.what == evMouseDown) {
        int item = itemAt(makeLocal(event.mouse.where));
        if (item >= 0)
            choose(item);
        // A click that hits no item is used up as well.
        clearEvent(event);
        return;
    }
    if (event.what != evKeyDown)
        return;
    const KeyEventInfo& key = event.keyDown;
    // The keys below belong to the focused phase, as the view also sees keys in the passes before
    // and after it. A cluster without an owner counts as being in that phase.
    const bool focusedPhase = owner == nullptr || owner->phase == Group::Phase::Focused;
    if (focusedPhase && getState(sfFocused)) {
        switch (key.keyCode) {
        case screen::kbUp:
            moveCurrent(current - 1);
            clearEvent(event);
            return;
        case screen::kbDown:
            moveCurrent(current + 1);
            clearEvent(event);
            return;
        case screen::kbLeft:
            // A whole column is one view height of items, and moveCurrent wraps the result: with 3
            // rows and 5 items, Left from item 1 gives -2, which becomes item 3.
            moveCurrent(current - size.y);
            clearEvent(event);
            return;
        case screen::kbRight:
            moveCurrent(current + size.y);
            clearEvent(event);
            return;
        case screen::kbSpace:
            press(current);
            drawView();
            clearEvent(event);
            return;
        default:
            break;
        }
    }
    const bool postPhase = owner != nullptr && owner->phase == Group::Phase::PostProcess;
    for (int item = 0; item < itemCount(); ++item) {
        const char hot = hotKeyOf(texts[item]);
        // Alt with the hot key works in any phase. The bare letter needs the focus here, or the
        // post-process phase after the focused view has passed it on.
        if (isAltHotKey(key, hot) ||
            ((postPhase || getState(sfFocused)) && isBareHotKey(key, hot))) {
            // The item is chosen only if the cluster gets the focus; the key is used up either
            // way.
            if (focus())
                choose(item);
            clearEvent(event);
            return;
        }
    }
}

void Cluster::setState(std::uint16_t flag, bool enable) {
    View::setState(flag, enable);
    if (flag & (sfSelected | sfActive))
        drawView();
}

void CheckBoxes::draw() {
    drawBox(" [ ] ", 'X', 2);
}

bool CheckBoxes::mark(int item) const {
    // The value has 16 bits, so an item from 16 on has none and shows no mark.
    return item < 16 && (value & (1u << item)) != 0;
}

void CheckBoxes::press(int item) {
    if (item < 16)
        value = static_cast<std::uint16_t>(value ^ (1u << item));
}

void RadioButtons::draw() {
    drawBox(" ( ) ", '\x07', 2);
}

bool RadioButtons::mark(int item) const {
    return item == value;
}

void RadioButtons::press(int item) {
    value = static_cast<std::uint16_t>(item);
}

// The mark travels with the current item, so the arrow keys change the value without Space.
void RadioButtons::movedTo(int item) {
    value = static_cast<std::uint16_t>(item);
}

void RadioButtons::setData(const void* record) {
    Cluster::setData(record);
    // A value past the last item leaves the current item as it was, so it never becomes an index
    // outside the texts.
    if (value < itemCount())
        current = value;
}

} // namespace ui
