#pragma once
// The events that travel through the view tree: keys with the PC key word and the shift
// state of their moment, mouse events in screen coordinates, commands and broadcasts.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/commands.h"
#include "platform/ui/geometry.h"

namespace ui {

struct MouseEventInfo {
    Point where;              // screen coordinates until a view makes them local
    std::uint8_t buttons = 0; // buttons held (mbLeftButton ...)
    bool doubleClick = false;
    std::uint8_t shiftState = 0;
    int wheel = 0; // evMouseWheel: lines to scroll, positive towards the end, negative back
};

struct KeyEventInfo {
    std::uint16_t keyCode = 0;   // scan code << 8 | character
    std::uint8_t shiftState = 0; // BIOS shift-state bits at the moment of the key
    // The character typed, as Unicode (0 for a key that is none). One that code page 437 lacks
    // comes with keyCode 0, so the key tables never see it.
    char32_t codePoint = 0;

    std::uint8_t charCode() const { return static_cast<std::uint8_t>(keyCode & 0xFF); }
    std::uint8_t scanCode() const { return static_cast<std::uint8_t>(keyCode >> 8); }
};

struct MessageEventInfo {
    std::uint16_t command = 0;
    void* infoPtr = nullptr; // what the command names; the sender and receiver agree on its type
    long infoInt = 0;        // a number instead, where a command carries one
};

struct Event {
    std::uint16_t what = evNothing;
    MouseEventInfo mouse;
    KeyEventInfo keyDown;
    MessageEventInfo message;
    std::shared_ptr<const std::string> text; // cmPasteText: the pasted text (code page 437)
    // cmPasteText: the same paste as UTF-8, every character kept, and its whole length.
    std::shared_ptr<const std::string> utf8;
    std::size_t utf8Size = 0;

    static Event command(std::uint16_t cmd, void* info = nullptr) {
        Event e;
        e.what = evCommand;
        e.message.command = cmd;
        e.message.infoPtr = info;
        return e;
    }
    static Event broadcast(std::uint16_t cmd, void* info = nullptr) {
        Event e = command(cmd, info);
        e.what = evBroadcast;
        return e;
    }
    // The command that hands a paste to the focused view, in its code page 437 form and as
    // UTF-8; the sizes are the whole paste's lengths in each. Without a UTF-8 form, the code
    // page 437 one is taken through the table.
    static Event paste(std::string pasted, std::size_t size, std::string utf8 = std::string(),
                       std::size_t utf8Size = 0);
    static Event key(std::uint16_t keyCode, std::uint8_t shiftState = 0) {
        Event e;
        e.what = evKeyDown;
        e.keyDown.keyCode = keyCode;
        e.keyDown.shiftState = shiftState;
        return e;
    }
};

} // namespace ui
