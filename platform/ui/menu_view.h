#pragma once
// The menu views: the menu bar along the top row and the boxes that drop from it. The bar is
// opened by F10 or cmMenu (no box dropped), by Alt and a hot key or by the mouse (the box of
// that item dropped); it runs as a modal view until an item is chosen (its command is then
// sent) or the menu is left. Arrows, Home, End, Enter, Esc and hot keys move in it; disabled
// items are shown dimmed and skipped. Item key codes work from anywhere while it is closed.

#include <cstdint>
#include <memory>

#include "platform/ui/menu.h"
#include "platform/ui/view.h"

namespace ui {

class MenuView : public View {
public:
    MenuView(const Rect& bounds, Menu* menu, MenuView* parent);

    Palette getPalette() const override;
    // The help context of the highlighted item, or of the nearest parent's item when this
    // one has none.
    std::uint16_t getHelpCtx() const override;

    Menu* menu;
    MenuView* parentMenu;
    MenuItem* current = nullptr; // the highlighted item

protected:
    // The next item from index in direction step that can be chosen; index when none.
    int nextSelectable(int index, int step) const;
    int firstSelectable() const;
    // The item whose hot key is ch, or -1.
    int itemWithHotKey(char ch) const;
};

class MenuBar : public MenuView {
public:
    MenuBar(const Rect& bounds, Menu menu);
    ~MenuBar() override;

    void draw() override;
    void handleEvent(Event& event) override;
    std::uint16_t execute() override;

    // Where item index sits on the bar (one row).
    Rect itemRect(int index) const;
    Menu& rootMenu() { return *root; }

private:
    void activate(int index, bool dropped);
    int itemAt(int x) const;

    std::unique_ptr<Menu> root;
    int startIndex = 0;
    bool startDropped = false;
};

class MenuBox : public MenuView {
public:
    MenuBox(const Rect& bounds, Menu* menu, MenuView* parent);

    // The bounds of a box for menu with its top-left corner at, moved to fit within limits.
    static Rect boundsFor(const Menu& menu, Point at, const Rect& limits);

    void draw() override;
    std::uint16_t execute() override;

    // How the box was left.
    enum class Exit {
        Command,   // an item was chosen: exitCommand
        Escape,    // closed, back to the parent
        Left,      // move to the bar's previous item
        Right,     // move to the bar's next item
        CloseAll,  // the whole menu closes
        Elsewhere, // exitEvent (a mouse event or an Alt key) is for a parent
    };
    Exit exitHow = Exit::Escape;
    std::uint16_t exitCommand = 0;
    Event exitEvent;

private:
    // Opens the submenu or chooses item index; true when the box is to be left.
    bool act(int index);
    bool insideParents(Point global) const;
};

} // namespace ui
