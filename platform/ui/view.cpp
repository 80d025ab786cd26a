/*
 * Handles the basic life of a view: building it from bounds or a stream, changing its state bits,
 * making it current, reordering it among its siblings and finding the modal view above it. State
 * changes go through setState, which updates the bits first and then, if there is an owner, passes
 * on focus news and asks for a redraw. Selecting and reordering work on the owner's list and
 * current view, so without an owner they change nothing. The application hooks and the draw target
 * are process-wide pointers, null until set.
 */
#include "platform/ui/view.h"

#include "platform/ui/group.h"
#include "platform/ui/stream.h"
#include "platform/ui/view_internal.h"

namespace ui {

namespace detail {

namespace {
AppHooks* hooksNow = nullptr;
DrawTarget* targetNow = nullptr;
} // namespace

AppHooks* appHooks() {
    return hooksNow;
}
void setAppHooks(AppHooks* hooks) {
    hooksNow = hooks;
}
DrawTarget* drawTarget() {
    return targetNow;
}
void setDrawTarget(DrawTarget* target) {
    targetNow = target;
}

} // namespace detail

namespace {

// Stored coordinates beyond this are refused: no screen is that large, and a view that
// claims to be is a damaged file, not a layout.
constexpr int maxStoredCoord = 4096;

} // namespace

// Construction and streams.

View::View(const Rect& bounds)
    : origin(bounds.a)
    , size(bounds.b - bounds.a) {}

// Reads the fields in exactly the order and widths store writes them; a change on one side needs
// the same change on the other.
View::View(Stream& in) {
    origin.x = in.readInt16();
    origin.y = in.readInt16();
    size.x = in.readInt16();
    size.y = in.readInt16();
    cursor.x = in.readInt16();
    cursor.y = in.readInt16();
    growMode = in.read8();
    dragMode = in.read8();
    helpCtx = in.read16();
    state = in.read16();
    options = in.read16();
    eventMask = in.read16();
    // Positions may be negative but sizes may not: an origin of -5 passes, a size of -1 or 4097 is
    // refused.
    auto bad = [](int v, int lo) { return v < lo || v > maxStoredCoord; };
    if (bad(origin.x, -maxStoredCoord) || bad(origin.y, -maxStoredCoord) || bad(size.x, 0) ||
        bad(size.y, 0) || bad(cursor.x, -maxStoredCoord) || bad(cursor.y, -maxStoredCoord)) {
        // The geometry is zeroed as a whole, so a bad field leaves an empty view rather than a
        // half-believed one. If the stream had already failed, its first error stays.
        in.error(stReadError, 1);
        origin = size = cursor = Point{};
    }
    // What a view was doing when it was stored is no state to come back in.
    state &= sfVisible | sfCursorVis | sfCursorIns | sfShadow | sfDisabled;
}

View::~View() {
    if (owner)
        owner->removeView(this);
}

std::uint16_t View::streamType() const {
    return streamView;
}

void View::store(Stream& out) const {
    out.writeInt16(static_cast<std::int16_t>(origin.x));
    out.writeInt16(static_cast<std::int16_t>(origin.y));
    out.writeInt16(static_cast<std::int16_t>(size.x));
    out.writeInt16(static_cast<std::int16_t>(size.y));
    out.writeInt16(static_cast<std::int16_t>(cursor.x));
    out.writeInt16(static_cast<std::int16_t>(cursor.y));
    out.write8(growMode);
    out.write8(dragMode);
    out.write16(helpCtx);
    out.write16(state);
    out.write16(options);
    out.write16(eventMask);
}

// Cursor and state.

void View::setCursor(int x, int y) {
    // No redraw: the application places the cursor after every pass anyway.
    cursor = Point{x, y};
}

// Pass one flag at a time: flag is compared whole, so sfVisible joined with another bit would miss
// the exposure and focus handling below.
void View::setState(std::uint16_t flag, bool enable) {
    if (enable)
        state |= flag;
    else
        state &= ~flag;
    if (!owner)
        return;
    if (flag == sfVisible) {
        // Exposure follows visibility only while the owner is exposed itself.
        if (owner->getState(sfExposed))
            setState(sfExposed, enable);
        // A hidden view must not keep the focus: keys would go where nobody sees them.
        if (!enable && owner->current == this) {
            View* next = owner->findNext(false);
            // When the search comes back to this view there is no other candidate, and the owner
            // is left without a current view.
            owner->setCurrent(next == this ? nullptr : next, SelectMode::Normal);
        }
        invalidate();
    } else if (flag == sfFocused) {
        invalidate();
        message(owner, evBroadcast, enable ? cmReceivedFocus : cmReleasedFocus, this);
    } else {
        invalidate();
    }
}

void View::show() {
    if (!getState(sfVisible))
        setState(sfVisible, true);
}

void View::hide() {
    if (getState(sfVisible))
        setState(sfVisible, false);
}

void View::select() {
    if (!(options & ofSelectable))
        return;
    if (options & ofTopSelect)
        makeFirst();
    if (owner)
        owner->setCurrent(this, SelectMode::Normal);
}

bool View::focus() {
    if (state & (sfSelected | sfModal))
        return true;
    if (!owner)
        return true;
    // Owners are focused first, from the top down, and a refusal at any level stops the levels
    // below it.
    if (!owner->focus())
        return false;
    View* cur = owner->current;
    if (cur && (cur->options & ofValidate) && !cur->valid(cmReleasedFocus))
        return false;
    select();
    return true;
}

void View::makeFirst() {
    putInFrontOf(owner ? owner->first() : nullptr);
}

void View::putInFrontOf(View* target) {
    if (!owner || target == this)
        return;
    if (target && target->owner != owner)
        return;
    Group* g = owner;
    int from = g->indexOf(this);
    if (from < 0)
        return;
    Group::Entry entry = g->subviews[from];
    g->subviews.erase(g->subviews.begin() + from);
    // Looked up after the erase, because removing this view may have shifted target. With A B C,
    // moving A in front of C leaves B C, finds C at 1 and gives B A C; the earlier index 2 would
    // have put A behind C.
    int to = target ? g->indexOf(target) : g->count();
    g->subviews.insert(g->subviews.begin() + to, entry);
    if ((options & ofSelectable) && (options & ofTopSelect) && to == 0)
        g->setCurrent(this, SelectMode::Normal);
    invalidate();
}

bool View::valid(std::uint16_t command) {
    (void)command;
    return true;
}

std::uint16_t View::getHelpCtx() const {
    return getState(sfDragging) ? hcDragging : helpCtx;
}

// Modal execution and dialog data.

std::uint16_t View::execute() {
    return cmCancel;
}

void View::endModal(std::uint16_t command) {
    // The request goes to the nearest modal view on the owner chain. Without the test against
    // this, a modal view that does not override endModal would call itself forever.
    if (View* top = topView(); top && top != this)
        top->endModal(command);
}

View* View::topView() {
    for (View* v = this; v; v = v->owner)
        if (v->getState(sfModal))
            return v;
    return nullptr;
}

void View::getData(void* record) {
    (void)record;
}
void View::setData(const void* record) {
    (void)record;
}

// Neighbours.

View* View::nextView() const {
    if (!owner)
        return nullptr;
    int i = owner->indexOf(this);
    // The list runs from front to back, so the next index is the view behind.
    return i >= 0 ? owner->at(i + 1) : nullptr;
}

View* View::prevView() const {
    if (!owner)
        return nullptr;
    int i = owner->indexOf(this);
    return i > 0 ? owner->at(i - 1) : nullptr;
}

} // namespace ui
