/*
 * Runs the root view of a text interface: it takes events from a screen device, passes them
 * through the view tree and sends the composed screen back. getEvent is the centre of the loop. It
 * serves queued events first, otherwise settles pending state, flushes the screen and polls the
 * device, and handleEvent then dispatches what it returned. Drawing is deferred: changes mark the
 * screen dirty and flushScreen composes all views in one pass. With a headless device the same
 * loop runs a script, whose checkpoints fire when the input runs out.
 */
#include "platform/ui/application.h"

#include <algorithm>
#include <cassert>
#include <string_view>

#include "platform/screen/device.h"
#include "platform/screen/headless.h"
#include "platform/screen/keys.h"
#include "platform/ui/buffer_pool.h"
#include "platform/ui/desktop.h"
#include "platform/ui/menu_view.h"
#include "platform/ui/status_line.h"

namespace ui {

namespace {

// Set by the constructor and cleared by the destructor, so current() returns null outside an
// application's lifetime.
Application* running = nullptr;

constexpr int normalRows = 25;

} // namespace

Application::Application(screen::Device& device)
    : Group(Rect(0, 0, device.screen().cols(), device.screen().rows()))
    , dev(device) {
    assert(!running && "one application at a time");
    running = this;
    previousHooks = detail::appHooks();
    detail::setAppHooks(this);
    registerCoreTypes(registry);
    // Window commands come on as windows are selected.
    commandSet = CommandSet::all();
    commandSet.disable(CommandSet{cmZoom, cmClose, cmResize, cmNext, cmPrev});
    if (dev.monochrome()) {
        paletteChoice = PaletteChoice::Monochrome;
        mode = smMono;
    }
    if (canShowManyLines())
        mode |= smFont8x8;
    // The row limit can change the height of the device's screen, so the bounds given to Group
    // above may be stale. They are read again only after the limit is set.
    applyRowLimit();
    Rect r = appBounds();
    origin = r.a;
    size = r.b - r.a;
    state = sfVisible | sfSelected | sfFocused | sfModal | sfExposed;
    options = 0;
}

Application::~Application() {
    // The views go while the hooks still point here: their destructors may ask for redraws.
    while (count() > 0)
        destroy(first());
    menuBar = nullptr;
    statusLine = nullptr;
    desktop = nullptr;
    detail::setAppHooks(previousHooks);
    running = nullptr;
}

Application* Application::current() {
    return running;
}

Rect Application::appBounds() const {
    return Rect(0, 0, dev.screen().cols(), dev.screen().rows());
}

void Application::applyRowLimit() {
    // This is a ceiling and not a size: on the terminal device a limit of 25 leaves a 24-row
    // terminal at 24 rows, and 0 lifts the limit.
    dev.setRowLimit((mode & smFont8x8) ? 0 : normalRows);
}

void Application::initViews() {
    if (viewsBuilt)
        return;
    viewsBuilt = true;
    Rect r = getExtent();
    if (auto s = createStatusLine(r))
        statusLine = insert(std::move(s));
    if (auto m = createMenuBar(r))
        menuBar = insert(std::move(m));
    // The desktop gets what the two bars leave. On 25 rows, with a one-row menu bar at row 0 and
    // the status line at row 24, d runs from 1 up to but not including 24, which is 23 rows.
    Rect d = r;
    if (menuBar)
        d.a.y = menuBar->origin.y + menuBar->size.y;
    if (statusLine)
        d.b.y = statusLine->origin.y;
    // The place asked for is just past the status line in the view order. Views with a lower index
    // are in front, as placeCursor relies on, so the status line stays in front of the desktop.
    if (auto dt = createDesktop(d))
        desktop = static_cast<Desktop*>(
            insertBefore(std::move(dt), statusLine ? statusLine->nextView() : nullptr));
    if (desktop)
        desktop->select();
}

std::unique_ptr<MenuBar> Application::createMenuBar(const Rect& r) {
    (void)r;
    return nullptr;
}

std::unique_ptr<StatusLine> Application::createStatusLine(const Rect& r) {
    (void)r;
    return nullptr;
}

std::unique_ptr<Desktop> Application::createDesktop(const Rect& r) {
    return std::make_unique<Desktop>(r);
}

void Application::run() {
    initViews();
    execute();
}

// Events.

bool Application::translate(const screen::Event& in, Event& out) {
    // True means out holds an event for the views. A resize is carried out right here and reported
    // as false, so even a zero-timeout poll from eventAvail can lay the views out again.
    switch (in.kind) {
    case screen::EventKind::Nothing:
        return false;
    case screen::EventKind::KeyDown:
        out = Event::key(in.key.keyWord, in.key.shiftState);
        out.keyDown.codePoint = in.key.codePoint;
        return true;
    case screen::EventKind::Mouse:
        out = Event{};
        out.mouse.where = Point{in.mouse.col, in.mouse.row};
        out.mouse.buttons = in.mouse.buttons;
        out.mouse.doubleClick = in.mouse.doubleClick;
        out.mouse.shiftState = in.mouse.shiftState;
        switch (in.mouse.action) {
        case screen::MouseAction::Down:
            out.what = evMouseDown;
            return true;
        case screen::MouseAction::Up:
            out.what = evMouseUp;
            return true;
        case screen::MouseAction::Move:
            out.what = evMouseMove;
            return true;
        case screen::MouseAction::AutoRepeat:
            out.what = evMouseAuto;
            return true;
        case screen::MouseAction::WheelUp:
        case screen::MouseAction::WheelDown:
            out.what = evMouseWheel;
            // Negative is up, so the value can be read as a line offset.
            out.mouse.wheel =
                in.mouse.action == screen::MouseAction::WheelUp ? -wheelLines : wheelLines;
            return true;
        }
        return false;
    case screen::EventKind::Paste:
        out = Event::paste(in.paste.text, in.paste.size, in.paste.utf8, in.paste.utf8Size);
        return true;
    case screen::EventKind::Resize:
        terminalResized();
        return false;
    case screen::EventKind::Terminate:
        // Ended from outside: the same way out as the user's, so that work is saved.
        out = Event::command(cmQuit);
        return true;
    }
    return false;
}

void Application::getEvent(Event& event) {
    event = Event{};
    if (!checkpoints.empty() && scriptEmpty()) {
        // A scripted run reached the end of its input: the next step looks at the screen,
        // as it stands after an idle pass, and may queue more.
        idle();
        flushScreen();
        // The step is taken off the queue before it runs, because it may itself call atInputEnd or
        // putEvent. Anything it puts in pending is served just below, in this same call.
        std::function<void()> step = std::move(checkpoints.front());
        checkpoints.pop_front();
        step();
    }
    // Queued events are returned without a flush between them, so a run of them shares one frame.
    if (!pending.empty()) {
        event = pending.front();
        pending.pop_front();
    } else {
        // What the last event changed settles first, so that it all goes out in one frame.
        settle();
        flushScreen();
        // False covers a timeout, a resize and an unknown mouse action. The flush below shows a
        // resize at once, and the event is reset because translate may have filled in part of it.
        if (!translate(dev.poll(idleTimeoutMs), event)) {
            idle();
            flushScreen();
            event = Event{};
        }
    }
    // The status line sees these before any other view and may change the event in place. The
    // command check therefore comes after it and also covers commands from putEvent.
    if (statusLine && (event.what == evKeyDown ||
                       (event.what == evMouseDown && statusLine->containsMouse(event))))
        statusLine->handleEvent(event);
    if (event.what == evCommand && !commandEnabled(event.message.command))
        event = Event{};
}

void Application::putEvent(const Event& event) {
    pending.push_back(event);
}

bool Application::eventAvail() {
    if (!pending.empty())
        return true;
    // The device cannot take an event back, so one that was polled is kept in pending for the next
    // getEvent. Order holds because pending was empty.
    Event e;
    if (translate(dev.poll(0), e)) {
        pending.push_back(e);
        return true;
    }
    return false;
}

bool Application::scriptEmpty() {
    // Any other device makes this false, so on a real terminal checkpoints do not fire and
    // inputClosed() does not become true.
    auto* headless = dynamic_cast<screen::HeadlessDevice*>(&dev);
    return headless && headless->queued() == 0 && pending.empty();
}

bool Application::inputClosed() {
    return scriptEmpty() && checkpoints.empty();
}

void Application::atInputEnd(std::function<void()> step) {
    checkpoints.push_back(std::move(step));
}

void Application::settle() {
    if (commandSetChanged) {
        // Cleared before the broadcast, so that a view changing commands in response raises the
        // flag again for the next settle.
        commandSetChanged = false;
        message(this, evBroadcast, cmCommandSetChanged, nullptr);
    }
    if (statusLine)
        statusLine->update();
}

void Application::idle() {
    settle();
}

void Application::handleEvent(Event& event) {
    if (event.what == evKeyDown) {
        // Alt+1 to Alt+9 select the window of that number.
        const std::uint16_t k = event.keyDown.keyCode;
        if (k >= screen::kbAlt1 && k <= screen::kbAlt9) {
            Event b = Event::broadcast(cmSelectWindowNum);
            // The Alt+digit codes lie 0x100 apart: a code 0x200 above kbAlt1 gives 2 + 1 = window
            // 3. If the desktop leaves the broadcast uncleared, the key goes on to the views as an
            // ordinary one.
            b.message.infoInt = ((k - screen::kbAlt1) >> 8) + 1;
            if (desktop) {
                desktop->handleEvent(b);
                if (b.what == evNothing) {
                    clearEvent(event);
                    return;
                }
            }
        }
    }
    Group::handleEvent(event);
    // Tested after the group has handled the event, so a view can clear cmQuit and keep the
    // application running.
    if (event.what == evCommand && event.message.command == cmQuit) {
        endModal(cmQuit);
        clearEvent(event);
    }
}

void Application::pump() {
    for (;;) {
        Event e;
        getEvent(e);
        if (e.what == evNothing) {
            // An empty event alone does not end the loop, since a timeout or a disabled command
            // gives one too. Only a drained script with no checkpoints left does; endModal is not
            // looked at here.
            if (inputClosed())
                break;
            continue;
        }
        handleEvent(e);
    }
    flushScreen();
}

Palette Application::getPalette() const {
    return applicationPalette(paletteChoice);
}

void Application::modalBegin(View& view) {
    modalStack.push_back(&view);
    // While a view runs its own loop the menu bar sees no events, so the command that opens
    // it is off; keys bound to it (Esc) then reach the modal view. execView puts the command
    // set back afterwards.
    disableCommand(cmMenu);
    if (statusLine)
        statusLine->update();
}

void Application::modalEnd(View& view) {
    // Searched for and not simply popped, so a view that is not on top, or not on the stack at
    // all, does no harm to the other entries.
    auto it = std::find(modalStack.begin(), modalStack.end(), &view);
    if (it != modalStack.end())
        modalStack.erase(it);
    if (statusLine)
        statusLine->update();
}

std::uint16_t Application::currentHelpCtx() {
    View* top = topModal();
    if (!top || top == this)
        return getHelpCtx();
    return top->getHelpCtx();
}

// Memory.

bool Application::lowMemory() const {
    return bufferPool().lowMemory();
}

void Application::outOfMemory() {}

std::unique_ptr<View> Application::validView(std::unique_ptr<View> view) {
    if (!view)
        return nullptr;
    // Takes ownership: a null result means the view has been destroyed. It is freed before
    // outOfMemory() runs, so that its memory is already back by then.
    if (lowMemory()) {
        view.reset();
        outOfMemory();
        return nullptr;
    }
    if (!view->valid(cmValid))
        return nullptr;
    return view;
}

std::uint16_t Application::executeOnDesktop(View& view) {
    return desktop ? desktop->execView(view) : execView(view);
}

// The screen.

bool Application::canShowManyLines() const {
    // Asks for the terminal's own height, not the limited screen's. On a 50-row terminal limited
    // to 25 the screen has 25 rows, and comparing that would make the larger mode look
    // unavailable.
    return dev.terminalRows() > normalRows;
}

void Application::terminalResized() {
    // The flag follows the new height whatever was chosen before: growing from 25 to 40 rows turns
    // it on and lifts the limit. The mode must be set before the limit, and the limit before
    // screenResized reads the bounds.
    mode =
        static_cast<std::uint16_t>(canShowManyLines() ? (mode | smFont8x8) : (mode & ~smFont8x8));
    applyRowLimit();
    screenResized();
}

void Application::setScreenMode(std::uint16_t newMode) {
    mode = newMode;
    applyRowLimit();
    screenResized();
}

void Application::screenResized() {
    Rect r = appBounds();
    changeBounds(r);
    redrawAll();
}

void Application::redrawAll() {
    // Both steps are needed: dirty makes the views compose again, and invalidate tells the device
    // not to rely on what it showed before.
    dev.invalidate();
    dirty = true;
}

void Application::suspend() {
    dev.suspend();
}

void Application::resume() {
    dev.resume();
    redrawAll();
}

void Application::flushScreen() {
    screen::Screen& scr = dev.screen();
    if (!dirty) {
        // Nothing to draw, but the cursor may have moved: that alone is cheap to send.
        if (!scr.usable())
            return;
        // placeCursor overwrites these in the screen itself, so the old values are saved first to
        // tell whether a flush is worth sending.
        const int row = scr.cursorRow(), col = scr.cursorCol();
        const bool visible = scr.cursorVisible();
        const screen::CursorShape shape = scr.cursorShape();
        placeCursor();
        if (row != scr.cursorRow() || col != scr.cursorCol() || visible != scr.cursorVisible() ||
            shape != scr.cursorShape())
            dev.flush();
        return;
    }
    // Cleared before drawing, so that a redraw asked for while the views draw is kept for the next
    // flush.
    dirty = false;
    if (!scr.usable()) {
        // Too small to lay out the windows: say so rather than draw a broken screen.
        scr.clear(0x07);
        scr.writeText(0, 0, "The screen is too small: 80 x 24 is needed.", 0x07);
        scr.setCursorVisible(false);
        dev.flush();
        ++frames;
        return;
    }
    // The views compose straight into the screen's cells: every writer keeps wide characters
    // whole, so the screen gets no half of one, and no copy of the frame is made.
    scr.clear(0x07);
    detail::DrawTarget target{scr.drawingCells().data(), scr.cols(), scr.rows()};
    detail::setDrawTarget(&target);
    draw();
    // The target is a local variable, so the pointer to it must be withdrawn before this function
    // returns.
    detail::setDrawTarget(nullptr);
    placeCursor();
    dev.flush();
    // Counts composed frames, including the "too small" message, but not flushes that only move
    // the cursor.
    ++frames;
}

void Application::placeCursor() {
    screen::Screen& scr = dev.screen();
    View* v = topModal() ? topModal() : this;
    // Follows the current view down from the top modal view, or from the application when there is
    // none, to the innermost one, whose cursor is shown.
    while (auto* g = dynamic_cast<Group*>(v)) {
        if (!g->current)
            break;
        v = g->current;
    }
    bool shown = v && v->getState(sfCursorVis) && v->getState(sfFocused | sfExposed);
    Point p = v ? v->cursor : Point{};
    if (shown && !v->getClipRect().contains(p))
        shown = false;
    // The cursor cell must not lie under a view in front of the chain.
    for (View* a = v; shown && a && a->owner; a = a->owner) {
        // Each step turns the point into the owner's coordinates: cursor (2,1) in a view at (10,5)
        // becomes (12,6), and a visible sibling in front that covers (12,6) hides it. The walk
        // repeats up to the root, so a window over an outer group counts too.
        Point inOwner = p + a->origin;
        Group* o = a->owner;
        for (int i = 0; i < o->indexOf(a); ++i) {
            View* front = o->at(i);
            if (front->getState(sfVisible) && front->getBounds().contains(inOwner)) {
                shown = false;
                break;
            }
        }
        p = inOwner;
    }
    if (!shown) {
        scr.setCursorVisible(false);
        return;
    }
    // Worked out afresh from the view, because the walk above changed p. The screen takes the row
    // first, hence y before x.
    Point g = v->makeGlobal(v->cursor);
    scr.setCursor(g.y, g.x);
    scr.setCursorShape(v->getState(sfCursorIns) ? screen::CursorShape::Block
                                                : screen::CursorShape::Normal);
    scr.setCursorVisible(true);
}

} // namespace ui
