/*
 * Builds menu trees by chained calls and searches them recursively. Each menu owns its items and
 * each item its submenu, so pointers returned from here last only as long as the tree.
 */
#include "platform/ui/menu.h"

#include <cctype>

#include "platform/ui/view.h"

namespace ui {

char MenuItem::hotKey() const {
    std::size_t tilde = name.find('~');
    // A '~' at the very end marks nothing, and the test keeps the next read inside the name.
    if (tilde == std::string::npos || tilde + 1 >= name.size())
        return 0;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(name[tilde + 1])));
}

Menu& Menu::item(std::string_view name, std::string_view keyLabel, std::uint16_t keyCode,
                 std::uint16_t command, std::uint16_t helpCtx) {
    auto i = std::make_unique<MenuItem>();
    i->name = name;
    i->keyLabel = keyLabel;
    i->keyCode = keyCode;
    i->command = command;
    i->helpCtx = helpCtx;
    items.push_back(std::move(i));
    return *this;
}

Menu& Menu::separator() {
    items.push_back(std::make_unique<MenuItem>());
    return *this;
}

Menu& Menu::submenu(std::string_view name, std::uint16_t helpCtx, Menu sub, std::uint16_t keyCode) {
    auto i = std::make_unique<MenuItem>();
    i->name = name;
    i->keyCode = keyCode;
    i->helpCtx = helpCtx;
    // Moving the menu keeps its items at their addresses, so a defaultItem already set in sub
    // stays valid.
    i->subMenu = std::make_unique<Menu>(std::move(sub));
    items.push_back(std::move(i));
    return *this;
}

MenuItem* Menu::at(int index) {
    return index >= 0 && index < count() ? items[index].get() : nullptr;
}

int Menu::indexOf(const MenuItem* item) const {
    for (int i = 0; i < count(); ++i)
        if (items[i].get() == item)
            return i;
    return -1;
}

void updateMenu(Menu& menu) {
    for (auto& i : menu.items) {
        // An item with a submenu keeps its own disabled flag; only the items inside follow the
        // commands.
        if (i->subMenu)
            updateMenu(*i->subMenu);
        else if (!i->isSeparator())
            i->disabled = !View::commandEnabled(i->command);
    }
}

MenuItem* findHotKey(Menu& menu, std::uint16_t keyCode) {
    // Items without a key store 0, so a search for 0 would match one of them. The command set is
    // asked directly below, so the result does not depend on an earlier updateMenu.
    if (keyCode == 0)
        return nullptr;
    for (auto& i : menu.items) {
        if (i->subMenu) {
            if (MenuItem* found = findHotKey(*i->subMenu, keyCode))
                return found;
        } else if (!i->isSeparator() && i->keyCode == keyCode && View::commandEnabled(i->command)) {
            return i.get();
        }
    }
    return nullptr;
}

} // namespace ui
