/*
 * Offers earlier entries of an input line in a modal drop-down and puts the chosen one back into
 * the line. The button records the current text, builds the popup over the line and runs it
 * through its owner. The list inside ends that run with OK or Cancel only; the entry itself is
 * read from the popup afterwards, while it still exists. Button and list share nothing but the
 * history id, through which both reach the common history lists.
 */
#include "platform/ui/history_button.h"

#include <memory>

#include "platform/screen/keys.h"
#include "platform/ui/control_types.h"
#include "platform/ui/group.h"
#include "platform/ui/history_lists.h"
#include "platform/ui/input_line.h"
#include "platform/ui/list_viewer.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/stream.h"
#include "platform/ui/window.h"

namespace ui {

namespace {

class HistoryViewer : public ListViewer {
public:
    HistoryViewer(const Rect& bounds, ScrollBar* vBar, std::uint16_t historyId)
        : ListViewer(bounds, 1, nullptr, vBar)
        , id(historyId) {
        // The range is taken once, here, so an entry has to be recorded before the popup is built
        // to be counted.
        setRange(static_cast<int>(historyLists().count(id)));
        if (range > 1)
            focusItem(1); // the newest entry is usually what the line already holds
    }

    std::string getText(int item) const override {
        return historyLists().entry(id, static_cast<std::size_t>(item));
    }

    void handleEvent(Event& event) override {
        // Noted before the base call, which may change the event but must run first so that the
        // focus is on the clicked entry when the choice is made.
        const bool twice = event.what == evMouseDown && event.mouse.doubleClick;
        if (event.what == evKeyDown && event.keyDown.keyCode == screen::kbEnter) {
            choose(cmOK, event);
            return;
        }
        if (event.what == evKeyDown && event.keyDown.keyCode == screen::kbEsc) {
            choose(cmCancel, event);
            return;
        }
        ListViewer::handleEvent(event);
        if (twice)
            choose(cmOK, event);
    }

    // The item is ignored because chosen reads the focused one; the local event merely gives
    // choose something to clear.
    void selectItem(int) override {
        Event e;
        choose(cmOK, e);
    }

private:
    void choose(std::uint16_t command, Event& event) {
        if (View* top = owner)
            top->endModal(command);
        clearEvent(event);
    }

    std::uint16_t id;
};

// The drop-down: a small framed window that takes its colours from the dialog around it.
class HistoryWindow : public Window {
public:
    HistoryWindow(const Rect& bounds, std::uint16_t historyId)
        : Window(bounds, "", wnNoNumber) {
        // Assigned, not added, so whatever other flags the base constructor set are dropped.
        flags = wfClose;
        ScrollBar* bar = standardScrollBar(ScrollBarSide::Vertical);
        Rect inner = getExtent();
        inner.grow(-1, -1);
        viewer = insert(std::make_unique<HistoryViewer>(inner, bar, historyId));
        viewer->select();
    }

    // No palette of its own: frame, scroll bar and list map straight into the dialog's.
    Palette getPalette() const override { return {}; }

    void handleEvent(Event& event) override {
        // The click is used up here, so dismissing the list does not also act on what lies under
        // the mouse.
        if (event.what == evMouseDown && !containsMouse(event)) {
            endModal(cmCancel);
            clearEvent(event);
            return;
        }
        Window::handleEvent(event);
        if (event.what == evCommand &&
            (event.message.command == cmClose || event.message.command == cmCancel)) {
            endModal(cmCancel);
            clearEvent(event);
        }
    }

    std::string chosen() const {
        // An empty list has no focused entry to ask for.
        return viewer->range > 0 ? viewer->getText(viewer->focused) : std::string();
    }

private:
    HistoryViewer* viewer = nullptr;
};

constexpr char sideLeft = '\xDE';
constexpr char sideRight = '\xDD';
constexpr char downArrow = '\x19';

} // namespace

HistoryButton::HistoryButton(const Rect& bounds, InputLine* link, std::uint16_t historyId)
    : View(bounds)
    , linked(link)
    , id(historyId) {
    // Post-processing lets the button see Down while the input line, not the button, has the
    // focus.
    options |= ofPostProcess;
    eventMask |= evBroadcast;
}

HistoryButton::HistoryButton(Stream& in)
    : View(in)
    , linked(nullptr)
    , id(0) {
    // Reads must keep the order store writes in: base, peer, id.
    in.getPeerRef(linked);
    id = in.read16();
}

std::uint16_t HistoryButton::streamType() const {
    return streamHistoryButton;
}

void HistoryButton::store(Stream& out) const {
    View::store(out);
    out.putPeerRef(linked);
    out.write16(id);
}

void HistoryButton::draw() {
    DrawBuffer b(size.x);
    const std::uint8_t sides = mapColor(dpHistorySides);
    b.moveChar(0, ' ', sides, size.x);
    b.moveChar(0, sideLeft, sides, 1);
    b.moveChar(1, downArrow, mapColor(dpHistoryArrow), 1);
    b.moveChar(2, sideRight, sides, 1);
    writeLine(0, 0, size.x, size.y, b);
}

void HistoryButton::recordLink() {
    if (linked != nullptr)
        historyLists().add(id, linked->text());
}

void HistoryButton::dropDown() {
    if (linked == nullptr || owner == nullptr)
        return;
    // If the line cannot take the focus, the list stays shut and nothing is recorded.
    if (!linked->getState(sfFocused) && !linked->focus())
        return;
    recordLink();
    // One column and row are added for the frame, so the list starts right over the line's text. A
    // line at rows 5 to 6 gives a popup from 4 to 13: nine rows, seven of them inside.
    Rect r = linked->getBounds();
    r.a.x -= 1;
    r.b.x = getBounds().b.x;
    r.a.y -= 1;
    r.b.y += 7;
    Rect room = owner->getExtent();
    room.grow(-1, -1);
    // Undoes the shrinking sideways, so only the owner's top and bottom rows are kept free.
    room.a.x -= 1;
    room.b.x += 1;
    r.intersect(room);
    // Too small for a frame with one entry row.
    if (r.height() < 3 || r.width() < 4)
        return;
    HistoryWindow popup(r, id);
    std::uint16_t result = owner->execView(popup);
    if (result == cmOK) {
        std::string text = popup.chosen();
        // Empty text counts only if the list has entries, where it can be a real choice; OK on an
        // empty list leaves the line alone.
        if (!text.empty() || historyLists().count(id) > 0)
            linked->setText(text);
    }
    linked->selectAll();
    linked->drawView();
}

void HistoryButton::handleEvent(Event& event) {
    View::handleEvent(event);
    if (event.what == evMouseDown) {
        dropDown();
        clearEvent(event);
    } else if (event.what == evKeyDown) {
        if (linked != nullptr && linked->getState(sfFocused) &&
            event.keyDown.keyCode == screen::kbDown) {
            dropDown();
            clearEvent(event);
        }
    } else if (event.what == evBroadcast) {
        // The broadcast is not cleared, so other history buttons can record their lines too.
        if (event.message.command == cmRecordHistory)
            recordLink();
    }
}

} // namespace ui
