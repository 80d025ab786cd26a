/*
 * Shows the items that belong to the current help context and turns their keys and clicks into
 * commands. update compares the context with the one shown and lets findItems choose the item
 * list, which draw, itemAt and handleEvent then share through shown. That pointer, like pressed,
 * points into defs, so defs must not be altered while they are in use. A message only covers the
 * row and leaves the item list as it is.
 */
#include "platform/ui/status_line.h"

#include "platform/ui/application.h"

namespace ui {

namespace {

// Status line palette: as the menus'.
constexpr Palette statusPalette{"\x02\x03\x04\x05\x06\x07", 6};
// Each value holds two palette entries, the low byte for plain text and the high byte for the part
// between tildes. 0x0301 means entries 1 and 3, which statusPalette maps to application entries 2
// and 4, normal text and shortcut.
constexpr std::uint16_t colorNormal = 0x0301;
constexpr std::uint16_t colorSelected = 0x0604;
constexpr std::uint16_t colorDisabled = 0x0202;

std::uint16_t helpCtxNow(const View& self) {
    if (Application* app = Application::current())
        return app->currentHelpCtx();
    // Without an application the outermost owner supplies the context.
    const View* top = &self;
    while (top->owner)
        top = top->owner;
    return top->getHelpCtx();
}

} // namespace

StatusLine::StatusLine(const Rect& bounds, std::vector<StatusDef> definitions)
    : View(Rect(bounds.a.x, bounds.b.y - 1, bounds.b.x, bounds.b.y))
    , defs(std::move(definitions)) {
    // Pre-processing lets the line see keys ahead of the focused view; broadcasts are needed to
    // hear of command set changes.
    options |= ofPreProcess;
    eventMask |= evBroadcast;
    growMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
    // Items for context 0 are chosen at once. everUpdated is still false, so the first update
    // redraws even if the context is 0.
    helpCtxShown = 0;
    findItems();
}

Palette StatusLine::getPalette() const {
    return statusPalette;
}

std::string StatusLine::hint(std::uint16_t context) const {
    (void)context;
    return {};
}

void StatusLine::findItems() {
    // With no matching definition shown stays null, and the line has no items and no keys.
    shown = nullptr;
    for (const StatusDef& d : defs)
        if (helpCtxShown >= d.min && helpCtxShown <= d.max) {
            shown = &d.items;
            return;
        }
}

void StatusLine::update() {
    const std::uint16_t h = helpCtxNow(*this);
    if (h != helpCtxShown || !everUpdated) {
        everUpdated = true;
        helpCtxShown = h;
        findItems();
        drawView();
    }
}

void StatusLine::showMessage(std::string text) {
    shownMessage = std::move(text);
    drawView();
}

const StatusItem* StatusLine::itemAt(int x) const {
    if (!shown)
        return nullptr;
    int pos = 0;
    for (const StatusItem& item : *shown) {
        if (item.text.empty())
            continue;
        // The width must match draw: the text without its tildes plus a blank on either side. An
        // item "~F1~ Help" covers 7 + 2 = 9 columns, 0 to 8, and the next starts at 9.
        int w = cstrLen(item.text) + 2;
        if (x >= pos && x < pos + w)
            return &item;
        pos += w;
    }
    return nullptr;
}

void StatusLine::draw() {
    DrawBuffer b(size.x);
    b.moveChar(0, ' ', static_cast<std::uint8_t>(getColor(colorNormal)), size.x);
    int x = 0;
    if (shown) {
        for (const StatusItem& item : *shown) {
            if (item.text.empty())
                continue;
            std::uint16_t color = colorNormal;
            if (&item == pressed)
                color = colorSelected;
            else if (item.command != 0 && !commandEnabled(item.command))
                color = colorDisabled;
            if (x < size.x)
                b.moveCStr(x, " " + item.text + " ", getColor(color));
            x += cstrLen(item.text) + 2;
        }
    }
    std::string h = hint(helpCtxShown);
    // The hint needs room for the divider, a blank and at least one character.
    if (!h.empty() && x + 2 < size.x) {
        b.moveStr(x, "\xB3 ", static_cast<std::uint8_t>(getColor(colorNormal)));
        b.moveStr(x + 2, h, static_cast<std::uint8_t>(getColor(colorNormal)));
    }
    // The message is drawn last, over the items and the hint.
    if (!shownMessage.empty()) {
        b.moveChar(0, ' ', static_cast<std::uint8_t>(getColor(colorNormal)), size.x);
        b.moveUtf8(1, shownMessage, static_cast<std::uint8_t>(getColor(colorNormal)));
    }
    writeLine(0, 0, size.x, 1, b);
}

void StatusLine::handleEvent(Event& event) {
    View::handleEvent(event);
    switch (event.what) {
    case evKeyDown: {
        if (!shownMessage.empty()) {
            shownMessage.clear(); // it said what it had to about the key before
            drawView();
        }
        // The keys follow the help context of this moment, which may be newer than the last
        // idle pass (a window that just went into keyboard dragging, say).
        update();
        if (!shown)
            break;
        for (const StatusItem& item : *shown) {
            // A disabled item does not end the search, so a later enabled one with the same key
            // can still answer. The event itself becomes the command and travels on in place of
            // the key.
            if (item.keyCode != 0 && item.keyCode == event.keyDown.keyCode && item.command != 0 &&
                commandEnabled(item.command)) {
                event = Event::command(item.command);
                return;
            }
        }
        break;
    }
    case evMouseDown: {
        const StatusItem* hit = nullptr;
        Event e = event;
        // Tracking works on a copy of the event. The body runs once before waiting, so the item
        // lights up on the press itself.
        do {
            const StatusItem* under =
                mouseInView(e.mouse.where) ? itemAt(makeLocal(e.mouse.where).x) : nullptr;
            if (under != pressed) {
                pressed = under;
                drawView();
            }
            hit = under;
        } while (mouseEvent(e, evMouseMove | evMouseAuto));
        // The release may come at a place no move reported, so the item is looked up again there.
        // Letting go outside the line chooses nothing.
        if (e.what == evMouseUp)
            hit = mouseInView(e.mouse.where) ? itemAt(makeLocal(e.mouse.where).x) : nullptr;
        // The highlight is removed and the click used up before the command is queued.
        pressed = nullptr;
        drawView();
        clearEvent(event);
        if (hit && hit->command != 0 && commandEnabled(hit->command))
            putEvent(Event::command(hit->command));
        break;
    }
    case evBroadcast:
        // Enabled commands decide the items' colours, so the row is redrawn.
        if (event.message.command == cmCommandSetChanged)
            drawView();
        break;
    default:
        break;
    }
}

} // namespace ui
