#pragma once
// The editor's five key maps (main, Ctrl+Q, Ctrl+K, Ctrl+O, Ctrl+J) and the lookup that
// turns a PC key word into an editor command. A key word holds the character code in its
// low byte and the scan code in its high byte.

#include <cstdint>

namespace editor {

struct KeyMapEntry {
    std::uint16_t key;
    std::uint16_t command; // a command, or 0xFF00 + n: the next key goes to map n
};

struct KeyMap {
    std::uint16_t count;
    const KeyMapEntry* entries;
};

constexpr int keyMapCount = 5;
extern const KeyMap* const keyMaps[keyMapCount];

// The first entry of map whose low byte equals the key's and whose high byte, unless 0,
// equals the key's too; 0 when none. An entry for a control character thus also matches
// the named key that produces it (Ctrl+H and Backspace).
std::uint16_t lookupKey(const KeyMap& map, std::uint16_t keyWord);

// Shift bits in the keyboard flags.
constexpr std::uint8_t shiftRight = 0x01;
constexpr std::uint8_t shiftLeft = 0x02;
constexpr std::uint8_t shiftCtrl = 0x04;

struct KeyResult {
    enum class Kind {
        Unmapped, // the event stays a key event with keyWord
        Prefix,   // consumed: the next key goes to another map
        Dropped,  // consumed: the key after a prefix matched nothing
        Command,
    };
    Kind kind;
    std::uint16_t keyWord; // the key after keypad and prefix folding
    std::uint16_t command;
};

// One key through the maps, keeping the pending prefix in keyPrefix; a key a map does not
// name is looked up in that map's few added keys (Ctrl+K R, redo) before it counts as
// unmapped. With Shift held, the keypad keys Home to PgDn lose their character code, so they
// move even under NumLock.
KeyResult convertKeyWord(std::uint16_t keyWord, std::uint8_t shiftState, std::uint16_t& keyPrefix);

} // namespace editor
