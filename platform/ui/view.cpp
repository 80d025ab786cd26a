#include "platform/ui/view.h"

#include <algorithm>
#include <climits>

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

// Key words the keyboard drag loop acts on.
constexpr std::uint16_t keyLeft = 0x4B00, keyRight = 0x4D00, keyUp = 0x4800, keyDown = 0x5000,
                        keyHome = 0x4700, keyEnd = 0x4F00, keyPgUp = 0x4900, keyPgDn = 0x5100,
                        keyEnter = 0x1C0D, keyEsc = 0x011B;
constexpr std::uint8_t shiftKeys = 0x03;

} // namespace

// DrawBuffer.

DrawBuffer::DrawBuffer(int width)
    : cells(static_cast<std::size_t>(std::max(width, 0)), 0x0720) {}

void DrawBuffer::moveChar(int indent, char c, std::uint8_t attr, int count) {
    for (int i = 0; i < count && indent + i < width(); ++i) {
        if (indent + i < 0)
            continue;
        DrawCell& cell = cells[indent + i];
        cell = static_cast<DrawCell>((attr ? attr << 8 : cell & 0xFF00) |
                                     (c ? static_cast<std::uint8_t>(c) : cell & 0xFF));
    }
}

void DrawBuffer::moveStr(int indent, std::string_view text, std::uint8_t attr) {
    for (std::size_t i = 0; i < text.size() && indent + static_cast<int>(i) < width(); ++i) {
        int x = indent + static_cast<int>(i);
        if (x < 0)
            continue;
        DrawCell& cell = cells[x];
        cell = static_cast<DrawCell>((attr ? attr << 8 : cell & 0xFF00) |
                                     static_cast<std::uint8_t>(text[i]));
    }
}

int DrawBuffer::moveCStr(int indent, std::string_view text, std::uint16_t attrs) {
    bool high = false;
    int x = indent;
    for (char c : text) {
        if (c == '~') {
            high = !high;
            continue;
        }
        if (x >= 0 && x < width()) {
            std::uint8_t attr = high ? attrs >> 8 : attrs & 0xFF;
            cells[x] = static_cast<DrawCell>(attr << 8 | static_cast<std::uint8_t>(c));
        }
        ++x;
    }
    return x - indent;
}

void DrawBuffer::moveBuf(int indent, const DrawCell* source, int count) {
    for (int i = 0; i < count && indent + i < width(); ++i)
        if (indent + i >= 0)
            cells[indent + i] = source[i];
}

void DrawBuffer::putAttribute(int indent, std::uint8_t attr) {
    if (indent >= 0 && indent < width())
        cells[indent] = static_cast<DrawCell>(attr << 8 | (cells[indent] & 0xFF));
}

void DrawBuffer::putChar(int indent, char c) {
    if (indent >= 0 && indent < width())
        cells[indent] =
            static_cast<DrawCell>((cells[indent] & 0xFF00) | static_cast<std::uint8_t>(c));
}

int cstrLen(std::string_view text) {
    return static_cast<int>(text.size() - std::count(text.begin(), text.end(), '~'));
}

// View.

View::View(const Rect& bounds)
    : origin(bounds.a)
    , size(bounds.b - bounds.a) {}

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
    auto bad = [](int v, int lo) { return v < lo || v > maxStoredCoord; };
    if (bad(origin.x, -maxStoredCoord) || bad(origin.y, -maxStoredCoord) || bad(size.x, 0) ||
        bad(size.y, 0) || bad(cursor.x, -maxStoredCoord) || bad(cursor.y, -maxStoredCoord)) {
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

Rect View::getBounds() const {
    return Rect(origin, origin + size);
}

Rect View::getClipRect() const {
    Rect clip = getExtent();
    Point offset{}; // from this view to the one whose extent clips next
    for (const View* v = this; v->owner; v = v->owner) {
        offset += v->origin;
        Rect ownerExtent = v->owner->getExtent();
        ownerExtent.move(-offset.x, -offset.y);
        clip.intersect(ownerExtent);
    }
    return clip;
}

void View::changeBounds(const Rect& bounds) {
    origin = bounds.a;
    size = bounds.b - bounds.a;
    drawView();
}

void View::locate(Rect bounds) {
    Point minSize, maxSize;
    sizeLimits(minSize, maxSize);
    bounds.b.x = bounds.a.x + std::clamp(bounds.width(), minSize.x, std::max(minSize.x, maxSize.x));
    bounds.b.y =
        bounds.a.y + std::clamp(bounds.height(), minSize.y, std::max(minSize.y, maxSize.y));
    if (bounds != getBounds()) {
        changeBounds(bounds);
        invalidate();
    }
}

void View::moveTo(int x, int y) {
    locate(Rect(x, y, x + size.x, y + size.y));
}

void View::growTo(int x, int y) {
    locate(Rect(origin.x, origin.y, origin.x + x, origin.y + y));
}

void View::sizeLimits(Point& min, Point& max) {
    min = Point{0, 0};
    max = owner ? owner->size : Point{INT_MAX / 2, INT_MAX / 2};
}

void View::calcBounds(Rect& bounds, Point delta) {
    bounds = getBounds();
    if (!owner)
        return;
    const Point s = owner->size;
    auto grow = [&](int& i, int ownerSize, int d) {
        if (growMode & gfGrowRel) {
            int before = ownerSize - d;
            if (before > 0)
                i = (i * ownerSize + before / 2) / before;
        } else {
            i += d;
        }
    };
    if (growMode & gfGrowLoX)
        grow(bounds.a.x, s.x, delta.x);
    if (growMode & gfGrowHiX)
        grow(bounds.b.x, s.x, delta.x);
    if (growMode & gfGrowLoY)
        grow(bounds.a.y, s.y, delta.y);
    if (growMode & gfGrowHiY)
        grow(bounds.b.y, s.y, delta.y);
    Point minSize, maxSize;
    sizeLimits(minSize, maxSize);
    bounds.b.x = bounds.a.x + std::clamp(bounds.width(), minSize.x, std::max(minSize.x, maxSize.x));
    bounds.b.y =
        bounds.a.y + std::clamp(bounds.height(), minSize.y, std::max(minSize.y, maxSize.y));
}

Point View::makeGlobal(Point local) const {
    for (const View* v = this; v; v = v->owner)
        local += v->origin;
    return local;
}

Point View::makeLocal(Point global) const {
    for (const View* v = this; v; v = v->owner)
        global -= v->origin;
    return global;
}

bool View::mouseInView(Point global) const {
    return getExtent().contains(makeLocal(global));
}

bool View::containsMouse(const Event& event) const {
    return getState(sfVisible) && mouseInView(event.mouse.where);
}

// Drawing.

void View::draw() {
    for (int y = 0; y < size.y; ++y)
        writeChar(0, y, ' ', 1, size.x);
}

void View::invalidate() {
    if (detail::AppHooks* hooks = detail::appHooks())
        hooks->requestRedraw();
}

void View::drawView() {
    for (Group* g = owner; g; g = g->owner)
        if (g->locked()) {
            g->lockPending = true;
            return;
        }
    invalidate();
}

bool View::exposed() const {
    if (!getState(sfExposed) || size.x <= 0 || size.y <= 0)
        return false;
    return !getClipRect().empty();
}

void View::writeBuf(int x, int y, int w, int h, const DrawCell* cells) {
    detail::DrawTarget* target = detail::drawTarget();
    if (!target) {
        drawView(); // outside the draw pass: draw it in the next one
        return;
    }
    if (!getState(sfExposed))
        return;
    Rect clip = getClipRect();
    const Point g = makeGlobal(Point{0, 0});
    for (int row = 0; row < h; ++row) {
        const int ly = y + row;
        if (ly < clip.a.y || ly >= clip.b.y || g.y + ly < 0 || g.y + ly >= target->rows)
            continue;
        for (int col = 0; col < w; ++col) {
            const int lx = x + col;
            if (lx < clip.a.x || lx >= clip.b.x || g.x + lx < 0 || g.x + lx >= target->cols)
                continue;
            target->cells[(g.y + ly) * target->cols + g.x + lx] = cells[row * w + col];
        }
    }
}

void View::shade(const Rect& r) {
    detail::DrawTarget* target = detail::drawTarget();
    if (!target || !getState(sfExposed))
        return;
    Rect area = r;
    area.intersect(getClipRect());
    const Point g = makeGlobal(Point{0, 0});
    for (int y = area.a.y; y < area.b.y; ++y)
        for (int x = area.a.x; x < area.b.x; ++x) {
            const int gx = g.x + x, gy = g.y + y;
            if (gx < 0 || gy < 0 || gx >= target->cols || gy >= target->rows)
                continue;
            DrawCell& c = target->cells[gy * target->cols + gx];
            c = static_cast<DrawCell>(shadowAttr << 8 | (c & 0xFF));
        }
}

void View::writeLine(int x, int y, int w, int h, const DrawBuffer& buffer) {
    if (w <= 0 || h <= 0)
        return;
    std::vector<DrawCell> cells(static_cast<std::size_t>(w) * h);
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
            cells[row * w + col] = buffer.at(col);
    writeBuf(x, y, w, h, cells.data());
}

void View::writeChar(int x, int y, char c, std::uint8_t color, int count) {
    if (count <= 0)
        return;
    DrawBuffer b(count);
    b.moveChar(0, c, mapColor(color), count);
    writeLine(x, y, count, 1, b);
}

void View::writeStr(int x, int y, std::string_view text, std::uint8_t color) {
    if (text.empty())
        return;
    DrawBuffer b(static_cast<int>(text.size()));
    b.moveStr(0, text, mapColor(color));
    writeLine(x, y, b.width(), 1, b);
}

std::uint8_t View::mapColor(std::uint8_t index) const {
    std::uint8_t color = index;
    for (const View* v = this; v; v = v->owner) {
        Palette p = v->getPalette();
        if (p.empty())
            continue;
        if (color == 0 || color > p.size())
            return paletteErrorAttr;
        color = static_cast<std::uint8_t>(p[color - 1]);
    }
    return color;
}

std::uint16_t View::getColor(std::uint16_t color) const {
    std::uint16_t result = mapColor(static_cast<std::uint8_t>(color & 0xFF));
    if (color >> 8)
        result |= static_cast<std::uint16_t>(mapColor(static_cast<std::uint8_t>(color >> 8)) << 8);
    return result;
}

// Cursor and state.

void View::setCursor(int x, int y) {
    // No redraw: the application places the cursor after every pass anyway.
    cursor = Point{x, y};
}

void View::setState(std::uint16_t flag, bool enable) {
    if (enable)
        state |= flag;
    else
        state &= ~flag;
    if (!owner)
        return;
    if (flag == sfVisible) {
        if (owner->getState(sfExposed))
            setState(sfExposed, enable);
        // A hidden view must not keep the focus: keys would go where nobody sees them.
        if (!enable && owner->current == this) {
            View* next = owner->findNext(false);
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

// Events.

void View::handleEvent(Event& event) {
    if (event.what == evMouseDown && !(state & (sfSelected | sfDisabled)) &&
        (options & ofSelectable)) {
        if (!focus() || !(options & ofFirstClick))
            clearEvent(event);
    }
}

void View::clearEvent(Event& event) {
    event.what = evNothing;
    event.message.infoPtr = this;
}

void View::getEvent(Event& event) {
    if (owner)
        owner->getEvent(event);
    else if (detail::AppHooks* hooks = detail::appHooks())
        hooks->getEvent(event);
    else
        event.what = evNothing;
}

void View::putEvent(const Event& event) {
    if (owner)
        owner->putEvent(event);
    else if (detail::AppHooks* hooks = detail::appHooks())
        hooks->putEvent(event);
}

bool View::eventAvail() {
    detail::AppHooks* hooks = detail::appHooks();
    return hooks && hooks->eventAvail();
}

bool View::mouseEvent(Event& event, std::uint16_t mask) {
    for (;;) {
        getEvent(event);
        if (event.what & (mask | evMouseUp))
            break;
        if (event.what == evNothing) {
            detail::AppHooks* hooks = detail::appHooks();
            if (!hooks || hooks->inputClosed()) {
                event.what = evMouseUp;
                break;
            }
        }
    }
    return event.what != evMouseUp;
}

namespace {

void moveGrow(View& v, Point p, Point s, const Rect& limits, Point minSize, Point maxSize,
              std::uint8_t mode) {
    s.x = std::clamp(s.x, minSize.x, std::max(minSize.x, maxSize.x));
    s.y = std::clamp(s.y, minSize.y, std::max(minSize.y, maxSize.y));
    // Some part of the view always stays within the limits, so it can be caught again.
    p.x = std::min(std::max(p.x, limits.a.x - s.x + 1), limits.b.x - 1);
    p.y = std::min(std::max(p.y, limits.a.y - s.y + 1), limits.b.y - 1);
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

void View::dragView(Event& event, std::uint8_t mode, Rect limits, Point minSize, Point maxSize) {
    setState(sfDragging, true);
    if (event.what == evMouseDown) {
        if (mode & dmDragMove) {
            Point grab = origin - owner->makeLocal(event.mouse.where);
            while (mouseEvent(event, evMouseMove | evMouseAuto)) {
                Point p = owner->makeLocal(event.mouse.where) + grab;
                moveGrow(*this, p, size, limits, minSize, maxSize, mode);
            }
        } else {
            Point grab = size - owner->makeLocal(event.mouse.where);
            while (mouseEvent(event, evMouseMove | evMouseAuto)) {
                Point s = owner->makeLocal(event.mouse.where) + grab;
                moveGrow(*this, origin, s, limits, minSize, maxSize, mode);
            }
        }
    } else {
        const Rect saved = getBounds();
        for (;;) {
            Point p = origin;
            Point s = size;
            event.what = evNothing;
            while (event.what != evKeyDown) {
                getEvent(event);
                if (event.what == evNothing) {
                    detail::AppHooks* hooks = detail::appHooks();
                    if (!hooks || hooks->inputClosed()) {
                        event = Event::key(keyEsc);
                        break;
                    }
                }
            }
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

// Modal execution.

std::uint16_t View::execute() {
    return cmCancel;
}

void View::endModal(std::uint16_t command) {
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

// Commands.

bool View::commandEnabled(std::uint16_t command) {
    detail::AppHooks* hooks = detail::appHooks();
    return !hooks || hooks->commands().has(command);
}

namespace {
void changeCommands(const CommandSet& next) {
    detail::AppHooks* hooks = detail::appHooks();
    if (!hooks || hooks->commands() == next)
        return;
    hooks->commands() = next;
    hooks->commandsChanged();
}
} // namespace

void View::enableCommand(std::uint16_t command) {
    if (detail::AppHooks* hooks = detail::appHooks(); hooks && !hooks->commands().has(command)) {
        hooks->commands().enable(command);
        hooks->commandsChanged();
    }
}

void View::disableCommand(std::uint16_t command) {
    if (detail::AppHooks* hooks = detail::appHooks(); hooks && hooks->commands().has(command)) {
        hooks->commands().disable(command);
        hooks->commandsChanged();
    }
}

void View::enableCommands(const CommandSet& commands) {
    CommandSet next = getCommands();
    next.enable(commands);
    changeCommands(next);
}

void View::disableCommands(const CommandSet& commands) {
    CommandSet next = getCommands();
    next.disable(commands);
    changeCommands(next);
}

CommandSet View::getCommands() {
    detail::AppHooks* hooks = detail::appHooks();
    return hooks ? hooks->commands() : CommandSet::all();
}

void View::setCommands(const CommandSet& commands) {
    changeCommands(commands);
}

View* View::nextView() const {
    if (!owner)
        return nullptr;
    int i = owner->indexOf(this);
    return i >= 0 ? owner->at(i + 1) : nullptr;
}

View* View::prevView() const {
    if (!owner)
        return nullptr;
    int i = owner->indexOf(this);
    return i > 0 ? owner->at(i - 1) : nullptr;
}

void* message(View* receiver, std::uint16_t what, std::uint16_t command, void* info) {
    if (!receiver)
        return nullptr;
    Event e;
    e.what = what;
    e.message.command = command;
    e.message.infoPtr = info;
    receiver->handleEvent(e);
    return e.what == evNothing ? e.message.infoPtr : nullptr;
}

} // namespace ui
