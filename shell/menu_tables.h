#pragma once
// The editor's menu bar tree, its status line definitions and the hint of every help context,
// held as plain data so that the framework's menus and status line are built from one place and
// the help text can be checked against the same contexts.

#include <cstdint>
#include <string>
#include <vector>

namespace shell {

struct MenuNode {
    enum class Kind {
        Item,
        Separator,
        Submenu,
    };
    Kind kind = Kind::Item;
    std::string text;     // code page 437 bytes; "~x~" marks the hot key
    std::string keyLabel; // shown at the right of an item; may name a key an editor map handles
    std::uint16_t keyCode = 0; // triggers the item from anywhere; 0 for none
    std::uint16_t command = 0;
    std::uint16_t helpContext = 0;
    std::string hint;
    std::vector<MenuNode> children; // of a submenu
};

// The top-level submenus in bar order.
const std::vector<MenuNode>& menuBarTree();

struct StatusItemEntry {
    std::string text; // empty: an invisible key binding
    std::uint16_t keyCode = 0;
    std::uint16_t command = 0;
};

struct StatusDefEntry {
    std::uint16_t minContext = 0; // inclusive
    std::uint16_t maxContext = 0; // inclusive
    std::vector<StatusItemEntry> items;
};

// The eight definitions in the order the status line tries them.
const std::vector<StatusDefEntry>& statusLineDefs();

// The status line's hint for a help context; empty for contexts without one.
std::string hintFor(std::uint16_t context);

// The texts of the desktop toggle's item; its storage must take the longer one.
constexpr const char* disableDesktopText = "~D~isable Desktop";
constexpr const char* enableDesktopText = "~E~nable Desktop";

} // namespace shell
