#pragma once
// Pieces of the input decoder shared by its files: the syntax of terminal sequences, the
// tables from keys to PC key words, and the mouse tracker. Used only inside this folder.

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/screen/input_decoder.h"
#include "platform/screen/screen.h"

namespace screen::detail {

// Keys that have a row of words (plain, Shift, Ctrl, Alt) in the BIOS tables.
enum class NamedKey : int {
    Esc,
    Enter,
    Backspace,
    Tab,
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    PgUp,
    PgDn,
    Ins,
    Del,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
};

// The modifiers one key or mouse report carries.
struct KeyMods {
    bool shift = false;
    bool alt = false;
    bool ctrl = false;
    bool locksKnown = false; // caps and num below are real (kitty reports them)
    bool caps = false;
    bool num = false;
};

// The modifier parameter m of a sequence (1 + bits). kitty: its meanings of the upper bits.
KeyMods modsFromParam(std::uint32_t m, bool kitty);

// The word for a named key: the Alt column first, then Ctrl, then Shift, as the BIOS does
// for combinations it has no word of its own for.
std::uint16_t namedKeyWord(NamedKey key, KeyMods mods);

// The key of a CSI or SS3 final letter (A B C D H F P Q R S), or of a CSI n ~ number.
bool keyOfFinal(char final, NamedKey& key);
bool keyOfTilde(std::uint32_t n, NamedKey& key);

// kitty's keypad key codes.
constexpr std::uint32_t keypadFirst = 57399;
constexpr std::uint32_t keypadLast = 57427;
// A keypad key: true and key for a cursor or editing key (digits without Num Lock), false
// with ch set for a character, false with ch 0 for a key without a word (keypad 5, Begin).
bool keypadKey(std::uint32_t code, bool numLock, NamedKey& key, char& ch);

// The word of a control byte other than Tab, Enter, Esc and the two Backspace bytes,
// typed with Ctrl (and with Alt when alt is set); 0 when there is none.
std::uint16_t controlByteWord(std::uint8_t byte, bool alt);

// The word of a character typed with Ctrl or Alt that has one of its own (Alt+letter,
// Ctrl+letter, Ctrl+2, ...); 0 when it has none. key is the unshifted base-layout key.
std::uint16_t modifiedCharWord(char32_t key, KeyMods mods);

constexpr int maxFields = 8;
constexpr int maxSubs = 4;

// The parameters of one CSI: fields split on ';', sub-parameters on ':'. An empty or absent
// number is 0 (callers apply their defaults). Numbers are capped, so no input overflows.
struct Params {
    std::array<std::array<std::uint32_t, maxSubs>, maxFields> v{};
    std::array<int, maxFields> subs{}; // sub-parameters present per field
    int count = 0;
    std::string_view text; // field 2 as written, for kitty's associated text

    std::uint32_t get(int field, int sub = 0, std::uint32_t def = 0) const {
        if (field >= count || sub >= subs[field])
            return def;
        const std::uint32_t n = v[field][sub];
        return n == 0 ? def : n;
    }
};

Params parseParams(std::string_view s);

// Decodes one UTF-8 character at the start of in (not empty). Returns its length, 0 when in
// ends inside it, or -1 for a malformed sequence (skip one byte).
int decodeUtf8(std::string_view in, char32_t& cp);

// Mouse buttons held, double clicks and auto-repeat, from SGR reports and the clock.
class MouseTracker {
public:
    explicit MouseTracker(DecoderOptions options)
        : opt(options) {}

    // An SGR report (CSI < b ; x ; y M, or m for a release). Returns true and fills e when
    // the program should hear of it.
    bool report(std::uint32_t b, int row, int col, bool release, std::uint64_t nowMs, Event& e);
    // An auto-repeat event when one is due at nowMs.
    bool repeat(std::uint64_t nowMs, Event& e);
    // When the next auto-repeat is due; 0 when none is pending.
    std::uint64_t repeatDue() const { return buttons != 0 ? nextRepeat : 0; }
    // Forget the held buttons (focus lost: the release happens elsewhere).
    void releaseAll();

private:
    DecoderOptions opt; // the timings
    std::uint8_t buttons = 0;
    int row = 0, col = 0;
    std::uint8_t lastPressButton = 0;
    int lastPressRow = -1, lastPressCol = -1;
    std::uint64_t lastPressTime = 0;
    bool lastPressWasDouble = false;
    std::uint64_t nextRepeat = 0; // 0: no auto-repeat pending
};

} // namespace screen::detail
