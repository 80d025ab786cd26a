#pragma once
// Helpers the controls of this folder share: hot keys marked between '~' in their texts.

#include <cctype>
#include <cstdint>
#include <string_view>

#include "platform/screen/keys.h"
#include "platform/ui/event.h"

namespace ui {

// The upper-case letter or digit after the first '~', 0 when the text has none.
inline char hotKeyOf(std::string_view text) {
    std::size_t at = text.find('~');
    if (at == std::string_view::npos || at + 1 >= text.size())
        return 0;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(text[at + 1])));
}

// Alt with the hot key, in any phase.
inline bool isAltHotKey(const KeyEventInfo& key, char hot) {
    return hot != 0 && key.keyCode == screen::altKeyWord(static_cast<std::uint8_t>(hot));
}

// The bare hot key, either case. Alt and Ctrl keys carry no such character byte.
inline bool isBareHotKey(const KeyEventInfo& key, char hot) {
    if (hot == 0)
        return false;
    return std::toupper(key.charCode()) == static_cast<unsigned char>(hot);
}

inline bool shiftHeld(const KeyEventInfo& key) {
    return (key.shiftState & screen::kbShift) != 0;
}

} // namespace ui
