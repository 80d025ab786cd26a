#pragma once
// Menu trees: items with a text (hot key between '~'), a key label, a key code that triggers
// the item from anywhere, a command and a help context; separators; submenus with a default
// item. Built with the chained calls below; the menu views show and run them.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

struct Menu;

struct MenuItem {
    std::string name;     // empty for a separator line
    std::string keyLabel; // shown at the right of the item
    std::uint16_t keyCode = 0;
    std::uint16_t command = 0; // 0 for a submenu
    std::uint16_t helpCtx = 0;
    bool disabled = false; // follows the command set
    std::unique_ptr<Menu> subMenu;

    bool isSeparator() const { return name.empty(); }
    // The hot-key character (the first one between '~'), upper-cased; 0 for none.
    char hotKey() const;
};

struct Menu {
    Menu() = default;
    Menu(Menu&&) = default;
    Menu& operator=(Menu&&) = default;

    Menu& item(std::string_view name, std::string_view keyLabel, std::uint16_t keyCode,
               std::uint16_t command, std::uint16_t helpCtx);
    Menu& separator();
    Menu& submenu(std::string_view name, std::uint16_t helpCtx, Menu sub,
                  std::uint16_t keyCode = 0);

    // Item by position, for the menu views; nullptr outside.
    MenuItem* at(int index);
    int indexOf(const MenuItem* item) const;
    int count() const { return static_cast<int>(items.size()); }

    // Items are held by pointer so that references to them survive later additions.
    std::vector<std::unique_ptr<MenuItem>> items;
    MenuItem* defaultItem = nullptr; // highlighted when the menu opens
};

// Marks every item of the tree disabled or not as the current command set says.
void updateMenu(Menu& menu);
// The enabled item of the tree whose key code is keyCode; nullptr for none.
MenuItem* findHotKey(Menu& menu, std::uint16_t keyCode);

} // namespace ui
