/*
 * Runs a pull-down menu as nested modal loops: one for the bar, and one for the open box at each
 * level of submenu. While the bar is closed, handleEvent turns keys, clicks and cmMenu into a call
 * of activate, which runs the bar's execute through the owner and posts the chosen command
 * afterwards. The bar's loop and MenuBox::act create boxes on the stack, run them through the
 * owner and then read exitHow, exitCommand and exitEvent from the box instead of the result of
 * execView. Each box passes what it cannot settle up to its parent, until the bar acts on it. The
 * highlight is kept twice, as the loop's index cur and as the pointer current, which drawing and
 * the help context read.
 */
#include "platform/ui/menu_view.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/screen/keys.h"
#include "platform/ui/group.h"
#include "platform/ui/view_internal.h"

namespace ui {

namespace {

// Menu palette: normal, disabled, shortcut, selected, selected disabled, selected shortcut.
constexpr Palette menuPalette{"\x02\x03\x04\x05\x06\x07", 6};
// Each word holds two positions in menuPalette, counted from 1: the low byte for the text, the
// high byte for the shortcut letter. So 0x0301 draws text with entry 1 and the shortcut with entry
// 3. The disabled words repeat one entry, so a dimmed item shows no shortcut.
constexpr std::uint16_t colorNormal = 0x0301;
constexpr std::uint16_t colorSelected = 0x0604;
constexpr std::uint16_t colorDisabled = 0x0202;
constexpr std::uint16_t colorSelectedDisabled = 0x0505;

bool selectable(const MenuItem* item) {
    return item && !item->isSeparator() && !item->disabled;
}

// The hot-key character an Alt key word stands for, or 0. Alt+Space stands for the sign 240,
// the hot key of the system menu.
char altChar(std::uint16_t keyCode) {
    // A key that yields a character has it in the low byte; the Alt words looked for here have 0
    // there.
    if (keyCode & 0xFF)
        return 0;
    if (keyCode == screen::kbAltSpace)
        return '\xF0';
    // The mapping is searched backwards: each letter is turned into its Alt word until one equals
    // keyCode. The result is therefore upper case, which is what itemWithHotKey gets from upper as
    // well.
    for (int c = 'A'; c <= 'Z'; ++c)
        if (screen::altKeyWord(static_cast<std::uint8_t>(c)) == keyCode)
            return static_cast<char>(c);
    for (int c = '0'; c <= '9'; ++c)
        if (screen::altKeyWord(static_cast<std::uint8_t>(c)) == keyCode)
            return static_cast<char>(c);
    return 0;
}

// No input will ever come again (a scripted run is over): the menu closes.
bool inputEnded(const Event& e) {
    if (e.what != evNothing)
        return false;
    detail::AppHooks* hooks = detail::appHooks();
    // With no hooks there is no source of input, so this counts as ended too; otherwise the modal
    // loops would spin without a way out.
    return !hooks || hooks->inputClosed();
}

// Takes an unsigned byte because std::toupper is undefined for negative values, which a plain char
// above 127 could give.
char upper(std::uint8_t c) {
    return static_cast<char>(std::toupper(c));
}

std::uint16_t itemColor(const MenuItem& item, bool highlighted) {
    if (item.disabled)
        return highlighted ? colorSelectedDisabled : colorDisabled;
    return highlighted ? colorSelected : colorNormal;
}

} // namespace

// MenuView.

MenuView::MenuView(const Rect& bounds, Menu* m, MenuView* parent)
    : View(bounds)
    , menu(m)
    , parentMenu(parent) {
    // Lets broadcasts through to handleEvent, where the bar waits for cmCommandSetChanged.
    eventMask |= evBroadcast;
}

Palette MenuView::getPalette() const {
    return menuPalette;
}

std::uint16_t MenuView::getHelpCtx() const {
    const MenuView* c = this;
    // Climbs from a box towards the bar until a highlighted item has a help context. If the chain
    // runs out, the view's own helpCtx answers.
    while (c && (!c->current || c->current->helpCtx == hcNoContext || c->current->isSeparator()))
        c = c->parentMenu;
    return c ? c->current->helpCtx : helpCtx;
}

int MenuView::nextSelectable(int index, int step) const {
    const int n = menu->count();
    for (int i = 1; i <= n; ++i) {
        // The second "+ n) % n" is needed because % keeps the sign in C++: from index 0 with step
        // -1 and n = 5, -1 % 5 is -1, and adding 5 gives 4, the last item. Since i runs up to n,
        // index itself is tried last; an empty menu skips the loop and gets index back.
        int j = ((index + step * i) % n + n) % n;
        if (selectable(menu->at(j)))
            return j;
    }
    return index;
}

// The menu's default item wins if it can be chosen. The result 0 also stands for "none can be
// chosen", so callers must test the item before they act on it.
int MenuView::firstSelectable() const {
    if (menu->defaultItem && selectable(menu->defaultItem))
        return menu->indexOf(menu->defaultItem);
    for (int i = 0; i < menu->count(); ++i)
        if (selectable(menu->at(i)))
            return i;
    return 0;
}

// The comparison is exact, so callers pass upper case. altChar gives 0 for keys that are no Alt
// pick, and the early -1 lets the two calls be chained without a test between them.
int MenuView::itemWithHotKey(char ch) const {
    if (!ch)
        return -1;
    for (int i = 0; i < menu->count(); ++i)
        if (selectable(menu->at(i)) && menu->at(i)->hotKey() == ch)
            return i;
    // A bar without the sign 240 still opens its first box on Alt+Space.
    if (ch == '\xF0' && !parentMenu)
        for (int i = 0; i < menu->count(); ++i)
            if (selectable(menu->at(i)) && menu->at(i)->subMenu)
                return i;
    return -1;
}

// MenuBar.

MenuBar::MenuBar(const Rect& bounds, Menu m)
    : MenuView(Rect(bounds.a.x, bounds.a.y, bounds.b.x, bounds.a.y + 1), nullptr, nullptr)
    , root(std::make_unique<Menu>(std::move(m))) {
    // The base class is constructed before root exists, so it was given null and menu is set here.
    // root owns the menu; menu only points into it.
    menu = root.get();
    growMode = gfGrowHiX;
    // Pre-processing offers keys to the bar before the focused view, which is why its hot keys
    // work wherever the focus is.
    options |= ofPreProcess;
    updateMenu(*menu);
}

MenuBar::~MenuBar() = default;

// Each title takes its length without the shortcut marks plus the two blanks draw puts round it,
// starting at column 1. With two titles of length 4, item 0 covers columns 1 to 6 and item 1
// starts at 7. draw, itemAt and the placing of boxes all rely on this, so a change of spacing
// belongs here and in draw together. An index past the end gives an empty rectangle after the last
// title.
Rect MenuBar::itemRect(int index) const {
    int x = 1;
    for (int i = 0; i < index && i < menu->count(); ++i)
        x += cstrLen(menu->at(i)->name) + 2;
    int w = index < menu->count() ? cstrLen(menu->at(index)->name) + 2 : 0;
    return Rect(x, 0, x + w, 1);
}

int MenuBar::itemAt(int x) const {
    for (int i = 0; i < menu->count(); ++i) {
        Rect r = itemRect(i);
        if (x >= r.a.x && x < r.b.x)
            return i;
    }
    return -1;
}

void MenuBar::draw() {
    DrawBuffer b(size.x);
    b.moveChar(0, ' ', static_cast<std::uint8_t>(getColor(colorNormal)), size.x);
    for (int i = 0; i < menu->count(); ++i) {
        const MenuItem& item = *menu->at(i);
        Rect r = itemRect(i);
        if (r.a.x >= size.x)
            break;
        b.moveCStr(r.a.x, " " + item.name + " ", getColor(itemColor(item, &item == current)));
    }
    writeLine(0, 0, size.x, 1, b);
}

// execute takes no arguments, so the item to start on and whether its box opens at once travel in
// startIndex and startDropped. They must be set before execView, which returns only when the menu
// is left.
void MenuBar::activate(int index, bool dropped) {
    if (!owner)
        return;
    startIndex = index;
    startDropped = dropped;
    std::uint16_t cmd = owner->execView(*this);
    current = nullptr;
    drawView();
    // 0 means the menu was left without a choice. A command that is not enabled is dropped here;
    // this also covers commands that reached the loop from the status line.
    if (cmd != 0 && commandEnabled(cmd))
        putEvent(Event::command(cmd));
}

void MenuBar::handleEvent(Event& event) {
    MenuView::handleEvent(event);
    switch (event.what) {
    case evKeyDown: {
        const std::uint16_t k = event.keyDown.keyCode;
        if (k == screen::kbF10) {
            clearEvent(event);
            activate(firstSelectable(), false);
        } else if (int i = itemWithHotKey(altChar(k)); i >= 0) {
            clearEvent(event);
            activate(i, true);
        } else if (MenuItem* hot = findHotKey(*menu, k)) {
            clearEvent(event);
            putEvent(Event::command(hot->command));
        }
        break;
    }
    case evCommand:
        if (event.message.command == cmMenu) {
            clearEvent(event);
            activate(firstSelectable(), false);
        }
        break;
    case evMouseDown:
        if (mouseInView(event.mouse.where)) {
            int i = itemAt(makeLocal(event.mouse.where).x);
            clearEvent(event);
            if (i >= 0 && !menu->at(i)->isSeparator())
                activate(i, true);
        }
        break;
    case evBroadcast:
        if (event.message.command == cmCommandSetChanged) {
            updateMenu(*menu);
            drawView();
        }
        break;
    default:
        break;
    }
}

// Runs the open bar and returns the chosen command, or 0. Each pass redraws, opens the box of item
// cur if dropped is set, and then handles one event; setting dropped further down therefore opens
// the box only on the next pass.
std::uint16_t MenuBar::execute() {
    updateMenu(*menu);
    if (menu->count() == 0)
        return 0;
    int cur = std::clamp(startIndex, 0, menu->count() - 1);
    bool dropped = startDropped;
    Event carried;
    bool haveCarried = false;
    for (;;) {
        current = menu->at(cur);
        drawView();
        if (dropped && current && current->subMenu && !haveCarried) {
            Rect r = itemRect(cur);
            Rect limits = owner->getExtent();
            MenuBox box(MenuBox::boundsFor(*current->subMenu, Point{r.a.x, origin.y + 1}, limits),
                        current->subMenu.get(), this);
            owner->execView(box);
            switch (box.exitHow) {
            case MenuBox::Exit::Command:
                return box.exitCommand;
            case MenuBox::Exit::Escape:
                dropped = false;
                continue;
            case MenuBox::Exit::Left:
                // dropped stays true, so the neighbouring item's box opens on the next pass.
                cur = nextSelectable(cur, -1);
                continue;
            case MenuBox::Exit::Right:
                cur = nextSelectable(cur, 1);
                continue;
            case MenuBox::Exit::CloseAll:
                return 0;
            case MenuBox::Exit::Elsewhere:
                // The box ended on an event meant for the bar. It is copied out, as the box is
                // about to be destroyed, and handled below as if the bar had read it. Moving from
                // the box of item 0 onto title 2 thus sets cur to 2, and box 2 opens on the next
                // pass.
                carried = box.exitEvent;
                haveCarried = true;
                break;
            }
        }
        Event e;
        if (haveCarried) {
            e = carried;
            haveCarried = false;
        } else {
            getEvent(e);
            if (inputEnded(e))
                return 0;
        }
        switch (e.what) {
        case evKeyDown: {
            const std::uint16_t k = e.keyDown.keyCode;
            if (k == screen::kbLeft) {
                cur = nextSelectable(cur, -1);
            } else if (k == screen::kbRight) {
                cur = nextSelectable(cur, 1);
            } else if (k == screen::kbHome) {
                // Starting from the last item with step 1, the first index tried is 0, so Home
                // finds the first item that can be chosen. End mirrors this from 0 with step -1.
                cur = nextSelectable(menu->count() - 1, 1);
            } else if (k == screen::kbEnd) {
                cur = nextSelectable(0, -1);
            } else if (k == screen::kbDown || k == screen::kbEnter) {
                if (current && current->subMenu)
                    dropped = true;
                else if (selectable(current))
                    return current->command;
            } else if (k == screen::kbEsc || k == screen::kbF10) {
                return 0;
            } else {
                // Alt and a hot key anywhere in the menu; the bare hot key on the bar.
                int i = itemWithHotKey(altChar(k));
                if (i < 0 && (k & 0xFF))
                    i = itemWithHotKey(upper(k & 0xFF));
                if (i >= 0) {
                    cur = i;
                    if (menu->at(i)->subMenu)
                        dropped = true;
                    else
                        return menu->at(i)->command;
                } else if (MenuItem* hot = findHotKey(*menu, k)) {
                    return hot->command;
                }
            }
            break;
        }
        case evMouseDown:
        case evMouseMove:
            if (mouseInView(e.mouse.where)) {
                int i = itemAt(makeLocal(e.mouse.where).x);
                if (i >= 0 && !menu->at(i)->isSeparator()) {
                    if (e.what == evMouseDown && i == cur && dropped && !haveCarried) {
                        // A second click on the open title closes its box.
                        dropped = false;
                    } else {
                        cur = i;
                        dropped = true;
                    }
                }
            } else if (e.what == evMouseDown) {
                return 0;
            }
            break;
        case evMouseUp:
            if (mouseInView(e.mouse.where)) {
                int i = itemAt(makeLocal(e.mouse.where).x);
                // Releasing the button chooses only an item without a submenu. Over a title with a
                // box it does nothing, so a plain click leaves the box open.
                if (i >= 0 && selectable(menu->at(i)) && !menu->at(i)->subMenu)
                    return menu->at(i)->command;
            }
            break;
        case evCommand:
            // A key the status line made its command (Alt+X, F2) closes the menu and is
            // carried out, as it is with no menu open.
            return e.message.command;
        default:
            break;
        }
    }
}

// MenuBox.

MenuBox::MenuBox(const Rect& bounds, Menu* m, MenuView* parent)
    : MenuView(bounds, m, parent) {
    state |= sfShadow;
}

// With a longest name of 12 and a longest label of 5, w is 12 + 7 + 4 = 23. A submenu item counts
// 2 more for its arrow. The right and bottom edges are fitted first, the left and top last, so a
// box larger than limits keeps its top-left corner in view. At x = 70 with limits ending at 80,
// that box moves 13 to the left.
Rect MenuBox::boundsFor(const Menu& m, Point at, const Rect& limits) {
    int nameWidth = 10, labelWidth = 0;
    for (const auto& item : m.items) {
        nameWidth = std::max(nameWidth, cstrLen(item->name) + (item->subMenu ? 2 : 0));
        labelWidth = std::max(labelWidth, static_cast<int>(item->keyLabel.size()));
    }
    // Border, blank, name, gap, label, blank, border.
    int w = nameWidth + (labelWidth ? labelWidth + 2 : 0) + 4;
    int h = m.count() + 2;
    Rect r(at.x, at.y, at.x + w, at.y + h);
    if (r.b.x > limits.b.x)
        r.move(limits.b.x - r.b.x, 0);
    if (r.a.x < limits.a.x)
        r.move(limits.a.x - r.a.x, 0);
    if (r.b.y > limits.b.y)
        r.move(0, limits.b.y - r.b.y);
    if (r.a.y < limits.a.y)
        r.move(0, limits.a.y - r.a.y);
    return r;
}

void MenuBox::draw() {
    const std::uint8_t frameAttr = static_cast<std::uint8_t>(getColor(colorNormal));
    const int w = size.x;
    DrawBuffer b(w);
    b.moveChar(0, '\xC4', frameAttr, w);
    b.putChar(0, '\xDA');
    b.putChar(w - 1, '\xBF');
    writeLine(0, 0, w, 1, b);
    for (int i = 0; i < menu->count(); ++i) {
        const MenuItem& item = *menu->at(i);
        DrawBuffer row(w);
        if (item.isSeparator()) {
            row.moveChar(0, '\xC4', frameAttr, w);
            // In code page 437 these are the left and right tees, which join the separator to the
            // side borders.
            row.putChar(0, '\xC3');
            row.putChar(w - 1, '\xB4');
        } else {
            const std::uint16_t colors = getColor(itemColor(item, &item == current));
            // The whole row is filled in the item's colour and the two border cells are then put
            // back, so the highlight reaches from border to border without colouring the frame.
            row.moveChar(0, ' ', static_cast<std::uint8_t>(colors), w);
            row.moveChar(0, '\xB3', frameAttr, 1);
            row.moveChar(w - 1, '\xB3', frameAttr, 1);
            row.moveCStr(2, item.name, colors);
            if (item.subMenu)
                row.moveChar(w - 3, '\x10', static_cast<std::uint8_t>(colors), 1);
            else if (!item.keyLabel.empty())
                row.moveStr(w - 2 - static_cast<int>(item.keyLabel.size()), item.keyLabel,
                            static_cast<std::uint8_t>(colors));
        }
        writeLine(0, i + 1, w, 1, row);
    }
    DrawBuffer bottom(w);
    bottom.moveChar(0, '\xC4', frameAttr, w);
    bottom.putChar(0, '\xC0');
    bottom.putChar(w - 1, '\xD9');
    writeLine(0, size.y - 1, w, 1, bottom);
}

bool MenuBox::insideParents(Point global) const {
    for (const MenuView* p = parentMenu; p; p = p->parentMenu)
        if (p->mouseInView(global))
            return true;
    return false;
}

// A true result means exitHow is already set and execute must return at once; false means this box
// carries on with its own loop.
bool MenuBox::act(int index) {
    MenuItem* item = menu->at(index);
    if (!selectable(item))
        return false;
    if (!item->subMenu) {
        exitHow = Exit::Command;
        exitCommand = item->command;
        return true;
    }
    // A submenu drops below its item, indented so both stay readable.
    Rect limits = owner->getExtent();
    // The item is on row origin.y + index + 1, below the top border, so the submenu starts one row
    // further down: with origin.y = 1 and index 2, the item is on row 4 and the submenu begins on
    // row 5. Passing this as parent links the chain that insideParents and getHelpCtx climb.
    MenuBox box(boundsFor(*item->subMenu, Point{origin.x + 2, origin.y + index + 2}, limits),
                item->subMenu.get(), this);
    owner->execView(box);
    switch (box.exitHow) {
    case Exit::Escape:
    case Exit::Left:
        return false;
    case Exit::Command:
    case Exit::Right:
    case Exit::CloseAll:
        // The result is copied one level up. Every enclosing act does the same, until the bar's
        // execute reads it.
        exitHow = box.exitHow;
        exitCommand = box.exitCommand;
        return true;
    case Exit::Elsewhere:
        if (mouseInView(box.exitEvent.mouse.where) && (box.exitEvent.what & evMouse))
            return false; // back in this box: carry on here
        exitHow = Exit::Elsewhere;
        exitEvent = box.exitEvent;
        return true;
    }
    return false;
}

// The return value is always 0; the outcome is in exitHow, which is set before each return, here
// or in act.
std::uint16_t MenuBox::execute() {
    updateMenu(*menu);
    int cur = firstSelectable();
    for (;;) {
        current = menu->at(cur);
        drawView();
        Event e;
        getEvent(e);
        if (inputEnded(e)) {
            exitHow = Exit::CloseAll;
            return 0;
        }
        switch (e.what) {
        case evKeyDown: {
            const std::uint16_t k = e.keyDown.keyCode;
            if (k == screen::kbUp) {
                cur = nextSelectable(cur, -1);
            } else if (k == screen::kbDown) {
                cur = nextSelectable(cur, 1);
            } else if (k == screen::kbHome) {
                cur = nextSelectable(menu->count() - 1, 1);
            } else if (k == screen::kbEnd) {
                cur = nextSelectable(0, -1);
            } else if (k == screen::kbEnter) {
                if (act(cur))
                    return 0;
            } else if (k == screen::kbEsc) {
                exitHow = Exit::Escape;
                return 0;
            } else if (k == screen::kbLeft) {
                // Under another box, Left closes just this one. Directly under the bar it asks for
                // the bar's previous item.
                exitHow = dynamic_cast<MenuBox*>(parentMenu) ? Exit::Escape : Exit::Left;
                return 0;
            } else if (k == screen::kbRight) {
                if (current && current->subMenu && selectable(current)) {
                    if (act(cur))
                        return 0;
                } else {
                    // Nothing opens to the right of this item, so the request passes through all
                    // enclosing boxes and the bar moves on to its next title.
                    exitHow = Exit::Right;
                    return 0;
                }
            } else if (altChar(k)) {
                // Alt and a letter picks from the bar, not from this box.
                exitHow = Exit::Elsewhere;
                // Not being a mouse event, the key is passed on by each enclosing act and reaches
                // the bar, which looks it up among its own titles.
                exitEvent = e;
                return 0;
            } else if (int i = itemWithHotKey(upper(k & 0xFF)); (k & 0xFF) && i >= 0) {
                cur = i;
                // current must move before act, because the top of this loop is not reached again
                // until a submenu has closed, and meanwhile the submenu's getHelpCtx may read this
                // box's current.
                current = menu->at(cur);
                if (act(cur))
                    return 0;
            } else if (MenuItem* hot = findHotKey(*menu, k)) {
                exitHow = Exit::Command;
                exitCommand = hot->command;
                return 0;
            }
            break;
        }
        case evMouseDown:
        case evMouseMove:
        case evMouseAuto:
            if (mouseInView(e.mouse.where)) {
                // Local row 0 is the top border, so item i is on row i + 1. Pressing or dragging
                // only moves the highlight, and a separator or disabled item leaves it where it
                // was; the choice is made on release.
                int row = makeLocal(e.mouse.where).y - 1;
                if (selectable(menu->at(row)))
                    cur = row;
            } else if (insideParents(e.mouse.where)) {
                exitHow = Exit::Elsewhere;
                exitEvent = e;
                return 0;
            } else if (e.what == evMouseDown) {
                // Only a press outside the whole menu closes it; moving or releasing there is
                // ignored.
                exitHow = Exit::CloseAll;
                return 0;
            }
            break;
        case evMouseUp:
            if (mouseInView(e.mouse.where)) {
                int row = makeLocal(e.mouse.where).y - 1;
                if (selectable(menu->at(row))) {
                    cur = row;
                    current = menu->at(cur);
                    if (act(cur))
                        return 0;
                }
            } else if (insideParents(e.mouse.where)) {
                exitHow = Exit::Elsewhere;
                exitEvent = e;
                return 0;
            }
            break;
        case evCommand:
            exitHow = Exit::Command; // a status line key, as on the bar
            exitCommand = e.message.command;
            return 0;
        default:
            break;
        }
    }
}

} // namespace ui
