/*
 * Shows numbered items in columns that fill from top to bottom, and keeps one of them focused.
 * Keys, mouse, wheel and scroll bars all end in focusItem, which adjusts topItem, passes the new
 * position to the bars and redraws. The bars report changes back by broadcast, and comparing their
 * value with focused ends that circle. The item count has to go through setRange, which keeps
 * focused and topItem consistent with it.
 */
#include "platform/ui/list_viewer.h"

#include <algorithm>

#include "platform/screen/keys.h"
#include "platform/ui/control_types.h"
#include "platform/ui/group.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/stream.h"

namespace ui {

namespace {

constexpr char divider = '\xB3'; // the single vertical line between columns

} // namespace

ListViewer::ListViewer(const Rect& bounds, int columnCount, ScrollBar* hBar, ScrollBar* vBar)
    : View(bounds)
    , columns(std::max(columnCount, 1))
    , hScrollBar(hBar)
    , vScrollBar(vBar) {
    options |= ofFirstClick | ofSelectable;
    // Without broadcasts in the mask the scroll bars' change messages would not arrive.
    eventMask |= evBroadcast;
}

// The column count divides the width, so a stored 0 is raised to 1.
ListViewer::ListViewer(Stream& in)
    : View(in)
    , columns(std::clamp<int>(in.read16(), 1, 255))
    , hScrollBar(nullptr)
    , vScrollBar(nullptr) {
    in.getPeerRef(hScrollBar);
    in.getPeerRef(vScrollBar);
}

std::uint16_t ListViewer::streamType() const {
    return streamListViewer;
}

void ListViewer::store(Stream& out) const {
    View::store(out);
    out.write16(static_cast<std::uint16_t>(columns));
    out.putPeerRef(hScrollBar);
    out.putPeerRef(vScrollBar);
}

std::string ListViewer::getText(int) const {
    return {};
}

bool ListViewer::isSelected(int item) const {
    return item == focused;
}

int ListViewer::columnWidth() const {
    // At least 1 even with more columns than cells, because itemAt divides by it.
    return std::max(size.x / columns, 1);
}

// Pulls the focus back when the list shrinks: from 10 items to 4, focus 7 becomes 3. An empty list
// has focused 0 although no such item exists. The focus is set directly here, not through
// focusItem, so an override is not called for it.
void ListViewer::setRange(int count) {
    range = std::max(count, 0);
    if (focused >= range)
        focused = range > 0 ? range - 1 : 0;
    if (topItem > focused)
        topItem = focused;
    updateScrollBars();
    drawView();
}

// Call it after focused is set, since handleEvent compares a bar's value with it. Both bars count
// items, not columns or cells; they differ in the step, a page less one for the vertical bar and
// one column's height for the horizontal.
void ListViewer::updateScrollBars() {
    const int last = range > 0 ? range - 1 : 0;
    if (vScrollBar != nullptr)
        vScrollBar->setParams(focused, 0, last, std::max(pageSize() - 1, 1), 1);
    if (hScrollBar != nullptr)
        hScrollBar->setParams(focused, 0, last, std::max(size.y, 1), 1);
}

void ListViewer::focusItem(int item) {
    focused = item;
    const int page = pageSize();
    if (page <= 0) { // nothing is shown, so nothing needs to scroll
        updateScrollBars();
        return;
    }
    // One column scrolls just far enough: with height 5 and top 0, item 7 gives top 3. Three such
    // columns give top 5 for item 17, which puts its column last and shows items 5 to 19.
    if (columns == 1) {
        if (item < topItem)
            topItem = item;
        else if (item >= topItem + page)
            topItem = item - page + 1;
    } else {
        // Several columns scroll a whole column at a time.
        if (item < topItem)
            topItem = item - item % size.y;
        else if (item >= topItem + page)
            topItem = item - item % size.y - size.y * (columns - 1);
    }
    topItem = std::max(topItem, 0);
    updateScrollBars();
    drawView();
}

void ListViewer::focusItemNum(int item) {
    if (range == 0)
        return;
    focusItem(std::clamp(item, 0, range - 1));
}

void ListViewer::selectItem(int) {
    // The list passes itself along so that the owner can tell which one was used.
    message(owner, evBroadcast, cmListItemSelected, this);
}

void ListViewer::draw() {
    // The focus colour needs an active, selected list; otherwise the focused item falls through to
    // isSelected, which by default gives it the selected colour.
    const bool active = getState(sfSelected) && getState(sfActive);
    const std::uint8_t normal = mapColor(dpListNormal);
    const std::uint8_t focusColor = mapColor(dpListFocused);
    const std::uint8_t selectedColor = mapColor(dpListSelected);
    const std::uint8_t dividerColor = mapColor(dpListDivider);
    const int colW = columnWidth();
    for (int y = 0; y < size.y; ++y) {
        DrawBuffer b(size.x);
        b.moveChar(0, ' ', normal, size.x);
        for (int c = 0; c < columns; ++c) {
            const int x = c * colW;
            // Items run down a column before the next begins: with height 5 and top 10, row 3 of
            // column 2 is item 23. A number past the range leaves the cell blank.
            const int item = topItem + c * size.y + y;
            // The last column takes the cells left by the division: width 20 in three columns
            // gives text widths 5, 5 and 8, one cell going to each divider.
            const int textW = c + 1 < columns ? colW - 1 : size.x - x;
            std::uint8_t color = normal;
            if (item < range) {
                if (item == focused && active)
                    color = focusColor;
                else if (isSelected(item))
                    color = selectedColor;
                b.moveChar(x, ' ', color, textW);
                const std::string text = getText(item);
                if (itemsAreNames()) {
                    b.moveName(x + 1, text, color, textW - 1);
                } else {
                    b.moveStr(x + 1,
                              std::string_view(text).substr(
                                  0, static_cast<std::size_t>(std::max(textW - 1, 0))),
                              color);
                }
                if (item == focused && active)
                    setCursor(x + 1, y);
            }
            if (c + 1 < columns)
                b.moveChar(x + colW - 1, divider, dividerColor, 1);
        }
        writeLine(0, y, size.x, 1, b);
    }
}

void ListViewer::scrollByWheel(int lines) {
    if (range == 0 || size.y <= 0 || lines == 0)
        return;
    // One column of a list in columns is what its scrolling moves by, so a step moves that.
    const int step = columns == 1 ? lines : (lines < 0 ? -size.y : size.y);
    // The last top that still fills the view, on a column boundary when there are several: 23
    // items at height 5 in three columns give (4 - 2) * 5 = 10.
    const int lastTop =
        columns == 1 ? range - size.y : ((range - 1) / size.y - (columns - 1)) * size.y;
    const int top = std::clamp(topItem + step, 0, std::max(lastTop, 0));
    if (top == topItem)
        return;
    // The focus keeps its place in the view, so it moves with the items.
    const int moved = top - topItem;
    // Must be set before focusItem, which would leave the top alone if the moved focus were still
    // visible under the old one.
    topItem = top;
    focusItem(std::clamp(focused + moved, 0, range - 1));
}

int ListViewer::itemAt(Point local) const {
    if (local.y < 0 || local.y >= size.y || local.x < 0 || local.x >= size.x)
        return -1;
    // Cells left over at the right belong to the last column: at width 20 with three columns of 6,
    // x 19 would give column 3 and is held to 2. The result may lie past the range; focusItemNum
    // clamps it.
    int column = std::min(local.x / columnWidth(), columns - 1);
    return topItem + column * size.y + local.y;
}

void ListViewer::handleEvent(Event& event) {
    View::handleEvent(event);
    if (event.what == evMouseDown) {
        if (range == 0) {
            clearEvent(event);
            return;
        }
        const bool twice = event.mouse.doubleClick;
        // The first pass handles the press itself, so a click without movement still moves the
        // focus, and a press on the focused item calls focusItem again. Later events act only when
        // the item changes.
        Event track = event;
        do {
            Point p = makeLocal(track.mouse.where);
            int item = itemAt(p);
            if (item < 0) {
                // Above or below the list: scroll one line that way.
                item = p.y < 0 ? focused - 1 : p.y >= size.y ? focused + 1 : focused;
            }
            if (item != focused || track.what == evMouseDown)
                focusItemNum(item);
        } while (mouseEvent(track, evMouseMove | evMouseAuto));
        if (twice && range > 0)
            selectItem(focused);
        clearEvent(event);
        return;
    }
    // The wheel needs no focus, unlike the keys below.
    if (event.what == evMouseWheel) {
        scrollByWheel(event.mouse.wheel);
        clearEvent(event);
        return;
    }
    if (event.what == evKeyDown && getState(sfFocused)) {
        if (event.keyDown.keyCode == screen::kbSpace && range > 0) {
            selectItem(focused);
            clearEvent(event);
            return;
        }
        // The sums may leave the range, as focusItemNum clamps them: Left from item 2 at height 5
        // gives -3 and lands on 0. Keys without a use here, including Left and Right in a single
        // column, return uncleared for other views.
        int to = focused;
        switch (event.keyDown.keyCode) {
        case screen::kbUp:
            to = focused - 1;
            break;
        case screen::kbDown:
            to = focused + 1;
            break;
        case screen::kbLeft:
            if (columns == 1)
                return;
            to = focused - size.y;
            break;
        case screen::kbRight:
            if (columns == 1)
                return;
            to = focused + size.y;
            break;
        case screen::kbPgUp:
            to = focused - pageSize();
            break;
        case screen::kbPgDn:
            to = focused + pageSize();
            break;
        case screen::kbHome:
        case screen::kbCtrlPgUp:
            to = 0;
            break;
        case screen::kbEnd:
        case screen::kbCtrlPgDn:
            to = range - 1;
            break;
        default:
            return;
        }
        focusItemNum(to);
        clearEvent(event);
        return;
    }
    if (event.what == evBroadcast && event.message.command == cmScrollBarChanged &&
        event.message.infoPtr != nullptr &&
        (event.message.infoPtr == vScrollBar || event.message.infoPtr == hScrollBar)) {
        // The cast relies on the test above having matched the pointer to one of this list's own
        // bars.
        auto* bar = static_cast<ScrollBar*>(event.message.infoPtr);
        if (bar->value != focused)
            focusItemNum(bar->value);
    }
}

void ListViewer::setState(std::uint16_t flag, bool enable) {
    View::setState(flag, enable);
    if (flag & (sfSelected | sfActive | sfVisible)) {
        if (flag & (sfSelected | sfActive)) {
            for (ScrollBar* bar : {hScrollBar, vScrollBar})
                if (bar != nullptr) {
                    // Bars appear only while the list is both active and visible, and go when it
                    // becomes inactive. An active but hidden list leaves them as they are.
                    if (getState(sfActive) && getState(sfVisible))
                        bar->show();
                    else if (!getState(sfActive))
                        bar->hide();
                }
        }
        drawView();
    }
}

void ListViewer::changeBounds(const Rect& bounds) {
    View::changeBounds(bounds);
    // The new size changes the page, so focusing the same item again brings it back into view and
    // renews the bars' steps.
    focusItemNum(focused);
}

} // namespace ui
