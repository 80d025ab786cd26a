#include "platform/ui/group.h"

#include <cstring>

#include "platform/ui/stream.h"
#include "platform/ui/view_internal.h"

namespace ui {

namespace {

// A subview count beyond this in a stored group is a damaged file.
constexpr std::uint16_t maxStoredSubviews = 1024;

} // namespace

Group::Group(const Rect& bounds)
    : View(bounds) {
    options |= ofSelectable;
    eventMask = 0xFFFF; // a group passes on whatever its subviews may want
}

Group::Group(Stream& in)
    : View(in) {
    std::uint16_t n = in.read16();
    // Every stored subview takes at least its two-byte type number.
    if (n > maxStoredSubviews || n > in.remaining() / 2) {
        in.error(stReadError, 2);
        return;
    }
    in.beginGroupLoad();
    for (std::uint16_t i = 0; i < n && in.ok(); ++i) {
        std::unique_ptr<View> v = in.getObjectAs<View>();
        if (!v) {
            if (in.ok())
                in.error(stReadError, 3); // a group holds views, never none
            break;
        }
        View* raw = v.get();
        insert(std::move(v)); // stored back to front, so each goes in front
        in.loadedSubView(raw);
    }
    View* cur = in.ok() ? in.getSubViewRef(*this) : nullptr;
    in.endGroupLoad();
    if (cur && in.ok())
        setCurrent(cur, SelectMode::Normal);
}

Group::~Group() {
    // Subviews go first, back to front, while the group is still whole for them.
    while (!subviews.empty()) {
        Entry e = subviews.back();
        subviews.pop_back();
        if (current == e.view)
            current = nullptr;
        e.view->owner = nullptr;
        if (e.owned)
            delete e.view;
    }
}

std::uint16_t Group::streamType() const {
    return streamGroup;
}

void Group::store(Stream& out) const {
    View::store(out);
    out.beginGroupStore(*this);
    out.write16(static_cast<std::uint16_t>(subviews.size()));
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it)
        out.putObject(it->view);
    out.putSubViewRef(*this, current);
    out.endGroupStore();
}

View* Group::at(int index) const {
    return index >= 0 && index < count() ? subviews[index].view : nullptr;
}

int Group::indexOf(const View* view) const {
    for (int i = 0; i < count(); ++i)
        if (subviews[i].view == view)
            return i;
    return -1;
}

std::vector<View*> Group::views() const {
    std::vector<View*> out;
    out.reserve(subviews.size());
    for (const Entry& e : subviews)
        out.push_back(e.view);
    return out;
}

void Group::insertView(View* view, View* target, bool owned) {
    if (!view)
        return;
    if (view->owner)
        (void)view->owner->remove(view);
    // Centring happens on insertion, against the group's size at that moment.
    if (view->options & ofCenterX)
        view->origin.x = (size.x - view->size.x) / 2;
    if (view->options & ofCenterY)
        view->origin.y = (size.y - view->size.y) / 2;
    int at = target ? indexOf(target) : count();
    if (at < 0)
        at = 0;
    subviews.insert(subviews.begin() + at, Entry{view, owned});
    view->owner = this;
    if (view->getState(sfVisible) && getState(sfExposed))
        view->setState(sfExposed, true);
    if ((view->options & ofSelectable) && view->getState(sfVisible) && !current)
        setCurrent(view, SelectMode::Normal);
    else if ((view->options & ofSelectable) && (view->options & ofTopSelect) && at == 0 &&
             view->getState(sfVisible))
        setCurrent(view, SelectMode::Normal);
    drawView();
}

View* Group::insert(std::unique_ptr<View> view) {
    View* v = view.release();
    insertView(v, first(), true);
    return v;
}

View* Group::insertBefore(std::unique_ptr<View> view, View* target) {
    View* v = view.release();
    insertView(v, target, true);
    return v;
}

void Group::removeView(View* view) {
    int i = indexOf(view);
    if (i < 0)
        return;
    if (current == view) {
        // The focus moves on before the view goes, so it is never left pointing at nothing.
        View* next = findNext(false);
        if (next == view)
            next = nullptr;
        setCurrent(next, SelectMode::Normal);
    }
    if (view->getState(sfExposed))
        view->setState(sfExposed, false);
    i = indexOf(view);
    subviews.erase(subviews.begin() + i);
    view->owner = nullptr;
    drawView();
}

std::unique_ptr<View> Group::remove(View* view) {
    int i = indexOf(view);
    if (i < 0)
        return nullptr;
    bool owned = subviews[i].owned;
    removeView(view);
    return owned ? std::unique_ptr<View>(view) : nullptr;
}

void Group::destroy(View* view) {
    std::unique_ptr<View> v = remove(view);
    (void)v; // destroyed here, or left to the caller that lent it
}

// Focus.

void Group::setCurrent(View* view, SelectMode mode) {
    if (current == view)
        return;
    lock();
    View* old = current;
    if (old && mode != SelectMode::Enter) {
        if (getState(sfFocused))
            old->setState(sfFocused, false);
        old->setState(sfSelected, false);
    }
    current = view;
    if (view && mode != SelectMode::Leave) {
        view->setState(sfSelected, true);
        if (getState(sfFocused))
            view->setState(sfFocused, true);
    }
    unlock();
}

View* Group::findNext(bool forwards) const {
    if (subviews.empty())
        return nullptr;
    const int n = count();
    int start = current ? indexOf(current) : 0;
    if (start < 0)
        start = 0;
    // Forwards is insertion order, which runs from the back towards the front.
    for (int step = 1; step <= n; ++step) {
        int i = forwards ? (start - step % n + n) % n : (start + step) % n;
        View* v = subviews[i].view;
        if ((v->options & ofSelectable) && v->getState(sfVisible) && !v->getState(sfDisabled))
            return v;
    }
    return nullptr;
}

bool Group::focusNext(bool forwards) {
    View* v = findNext(forwards);
    if (!v || v == current)
        return false;
    return v->focus();
}

void Group::selectNext(bool forwards) {
    if (View* v = findNext(forwards); v && v != current)
        v->select();
}

// Drawing.

void Group::draw() {
    for (int i = count() - 1; i >= 0; --i) {
        View* v = subviews[i].view;
        if (!v->getState(sfVisible))
            continue;
        v->draw();
        if (v->getState(sfShadow)) {
            // Over whatever was drawn behind it; views in front cover it again.
            const Rect b = v->getBounds();
            shade(Rect(b.b.x, b.a.y + shadowSize.y, b.b.x + shadowSize.x, b.b.y + shadowSize.y));
            shade(Rect(b.a.x + shadowSize.x, b.b.y, b.b.x, b.b.y + shadowSize.y));
        }
    }
}

void Group::lock() {
    ++lockCount;
}

void Group::unlock() {
    if (lockCount > 0 && --lockCount == 0 && lockPending) {
        lockPending = false;
        drawView();
    }
}

// Events.

void Group::handleEvent(Event& event) {
    View::handleEvent(event);
    auto deliver = [&event](View* v) {
        if (!v || event.what == evNothing)
            return;
        if (v->getState(sfDisabled) && (event.what & (positionalEvents | focusedEvents)))
            return;
        // Stored views keep the event masks they were written with, from before the wheel: a
        // view that takes clicks takes the wheel.
        const std::uint16_t wanted = event.what == evMouseWheel ? evMouseDown : event.what;
        if (!(v->eventMask & wanted))
            return;
        v->handleEvent(event);
    };
    if (event.what & focusedEvents) {
        // The current view takes part in every phase whose option it has; phase tells it
        // which one it is in.
        phase = Phase::PreProcess;
        forEach([&](View* v) {
            if (v->options & ofPreProcess)
                deliver(v);
        });
        phase = Phase::Focused;
        deliver(current);
        phase = Phase::PostProcess;
        forEach([&](View* v) {
            if (v->options & ofPostProcess)
                deliver(v);
        });
        phase = Phase::Focused;
    } else if (event.what & positionalEvents) {
        deliver(firstThat([&event](View* v) { return v->containsMouse(event); }));
    } else if (event.what != evNothing) {
        // A broadcast goes to every subview until one of them uses it.
        forEach(deliver);
    }
}

void Group::changeBounds(const Rect& bounds) {
    Point delta = (bounds.b - bounds.a) - size;
    origin = bounds.a;
    size = bounds.b - bounds.a;
    if (delta.x != 0 || delta.y != 0) {
        lock();
        forEach([delta](View* v) {
            Rect r;
            v->calcBounds(r, delta);
            v->changeBounds(r);
        });
        unlock();
    }
    drawView();
}

void Group::setState(std::uint16_t flag, bool enable) {
    View::setState(flag, enable);
    if (flag == sfActive || flag == sfDragging) {
        lock();
        forEach([flag, enable](View* v) { v->setState(flag, enable); });
        unlock();
    } else if (flag == sfFocused) {
        if (current)
            current->setState(sfFocused, enable);
    } else if (flag == sfExposed) {
        forEach([enable](View* v) {
            if (v->getState(sfVisible) || !enable)
                if (v->getState(sfExposed) != enable)
                    v->setState(sfExposed, enable);
        });
    }
}

bool Group::valid(std::uint16_t command) {
    // Asked before anything closes, every view answers, the first refusal wins.
    for (View* v : views())
        if (indexOf(v) >= 0 && !v->valid(command))
            return false;
    return true;
}

std::uint16_t Group::getHelpCtx() const {
    std::uint16_t h = current ? current->getHelpCtx() : hcNoContext;
    return h == hcNoContext ? View::getHelpCtx() : h;
}

// Modal execution.

std::uint16_t Group::execute() {
    // When input has ended for good (a test script ran out), a loop that still waits gives
    // up with cmCancel instead of spinning.
    constexpr int maxIdleAfterInput = 3;
    int idleAfterInput = 0;
    do {
        endState = 0;
        do {
            Event e;
            getEvent(e);
            if (e.what == evNothing) {
                detail::AppHooks* hooks = detail::appHooks();
                if ((!hooks || hooks->inputClosed()) && ++idleAfterInput > maxIdleAfterInput) {
                    endState = cmCancel;
                    break;
                }
            } else {
                idleAfterInput = 0;
            }
            handleEvent(e);
        } while (endState == 0);
        if (idleAfterInput > maxIdleAfterInput)
            break;
    } while (!valid(endState));
    return endState;
}

void Group::endModal(std::uint16_t command) {
    if (getState(sfModal))
        endState = command;
    else
        View::endModal(command);
}

std::uint16_t Group::execView(View& view) {
    const std::uint16_t savedOptions = view.options;
    View* savedCurrent = current;
    const CommandSet savedCommands = getCommands();
    const bool borrowed = view.owner == nullptr;
    if (borrowed)
        insertView(&view, first(), false);
    view.setState(sfModal, true);
    if (view.options & ofSelectable)
        setCurrent(&view, SelectMode::Normal);
    detail::AppHooks* hooks = detail::appHooks();
    if (hooks)
        hooks->modalBegin(view);
    std::uint16_t result = view.execute();
    if (hooks)
        hooks->modalEnd(view);
    view.setState(sfModal, false);
    if (borrowed && indexOf(&view) >= 0)
        removeView(&view);
    if (savedCurrent && indexOf(savedCurrent) >= 0)
        setCurrent(savedCurrent, SelectMode::Normal);
    view.options = savedOptions;
    setCommands(savedCommands);
    return result;
}

// Data exchange: the subviews' records follow one another in insertion order.

std::size_t Group::dataSize() const {
    std::size_t total = 0;
    for (const Entry& e : subviews)
        total += e.view->dataSize();
    return total;
}

void Group::getData(void* record) {
    auto* out = static_cast<std::uint8_t*>(record);
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
        it->view->getData(out);
        out += it->view->dataSize();
    }
}

void Group::setData(const void* record) {
    auto* in = static_cast<const std::uint8_t*>(record);
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
        it->view->setData(in);
        in += it->view->dataSize();
    }
}

} // namespace ui
