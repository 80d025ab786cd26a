/*
 * Turns the pieces of terminal input into keys, modifiers and PC key words, using constant tables
 * and functions that keep no state between calls. For a sequence, parseParams splits the parameter
 * text into numbers, modsFromParam reads the modifiers from one of them, and keyOfFinal,
 * keyOfTilde or keypadKey finds the key; namedKeyWord then joins key and modifiers into a word.
 * Control bytes and modified characters go through controlByteWord and modifiedCharWord instead,
 * where 0 means there is no word. decodeUtf8 stands apart and checks one character at the front of
 * the input.
 */
#include <algorithm>

#include "platform/screen/input_internal.h"
#include "platform/screen/keys.h"
#include "platform/unicode/unicode.h"

namespace screen::detail {
namespace {

// Key words by column: plain, Shift, Ctrl, Alt; rows in the order of NamedKey.
constexpr std::uint16_t wordTable[][4] = {
    {kbEsc, kbEsc, kbEsc, kbAltEsc},          {kbEnter, kbEnter, kbCtrlEnter, kbAltEnter},
    {kbBack, kbBack, kbCtrlBack, kbAltBack},  {kbTab, kbShiftTab, kbCtrlTab, kbAltTab},
    {kbUp, kbUp, kbCtrlUp, kbAltUp},          {kbDown, kbDown, kbCtrlDown, kbAltDown},
    {kbLeft, kbLeft, kbCtrlLeft, kbAltLeft},  {kbRight, kbRight, kbCtrlRight, kbAltRight},
    {kbHome, kbHome, kbCtrlHome, kbAltHome},  {kbEnd, kbEnd, kbCtrlEnd, kbAltEnd},
    {kbPgUp, kbPgUp, kbCtrlPgUp, kbAltPgUp},  {kbPgDn, kbPgDn, kbCtrlPgDn, kbAltPgDn},
    {kbIns, kbShiftIns, kbCtrlIns, kbAltIns}, {kbDel, kbShiftDel, kbCtrlDel, kbAltDel},
    {kbF1, kbShiftF1, kbCtrlF1, kbAltF1},     {kbF2, kbShiftF2, kbCtrlF2, kbAltF2},
    {kbF3, kbShiftF3, kbCtrlF3, kbAltF3},     {kbF4, kbShiftF4, kbCtrlF4, kbAltF4},
    {kbF5, kbShiftF5, kbCtrlF5, kbAltF5},     {kbF6, kbShiftF6, kbCtrlF6, kbAltF6},
    {kbF7, kbShiftF7, kbCtrlF7, kbAltF7},     {kbF8, kbShiftF8, kbCtrlF8, kbAltF8},
    {kbF9, kbShiftF9, kbCtrlF9, kbAltF9},     {kbF10, kbShiftF10, kbCtrlF10, kbAltF10},
    {kbF11, kbShiftF11, kbCtrlF11, kbAltF11}, {kbF12, kbShiftF12, kbCtrlF12, kbAltF12},
};
// This checks the number of rows, not their order: namedKeyWord indexes by the enum value, so two
// swapped rows would compile and give each other's words.
static_assert(std::size(wordTable) == static_cast<std::size_t>(NamedKey::F12) + 1);

struct FinalKey {
    char final;
    NamedKey key;
};
// F3 with a modifier (CSI 1;m R) looks like a cursor position report; we never ask for one,
// so it is always F3.
constexpr FinalKey finals[] = {
    {'A', NamedKey::Up},   {'B', NamedKey::Down}, {'C', NamedKey::Right}, {'D', NamedKey::Left},
    {'H', NamedKey::Home}, {'F', NamedKey::End},  {'P', NamedKey::F1},    {'Q', NamedKey::F2},
    {'R', NamedKey::F3},   {'S', NamedKey::F4},
};

// n is the first parameter of a sequence ending in ~, or in rxvt's $, ^ or @. Several numbers may
// share a key, but the search stops at the first row with a given number.
struct TildeKey {
    std::uint32_t n;
    NamedKey key;
};
// VT220 numbers; 1/4 are Home/End in tmux and the Linux console, 7/8 in rxvt.
constexpr TildeKey tildes[] = {
    {1, NamedKey::Home}, {7, NamedKey::Home}, {2, NamedKey::Ins},  {3, NamedKey::Del},
    {4, NamedKey::End},  {8, NamedKey::End},  {5, NamedKey::PgUp}, {6, NamedKey::PgDn},
    {11, NamedKey::F1},  {12, NamedKey::F2},  {13, NamedKey::F3},  {14, NamedKey::F4},
    {15, NamedKey::F5},  {17, NamedKey::F6},  {18, NamedKey::F7},  {19, NamedKey::F8},
    {20, NamedKey::F9},  {21, NamedKey::F10}, {23, NamedKey::F11}, {24, NamedKey::F12},
};

// ASCII only, whatever the locale, so a character that passes has a US scan code and its control
// code in the low five bits.
bool isLetter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

// The parameter is a bit mask plus one: 6 leaves bits 5, which is Shift (1) and Ctrl (4). A
// missing parameter is passed by the callers as 1, no modifiers.
KeyMods modsFromParam(std::uint32_t m, bool kitty) {
    KeyMods mods;
    // Must come before the subtraction: 0 - 1 wraps in unsigned arithmetic and would set every
    // modifier.
    if (m < 1)
        return mods;
    const std::uint32_t bits = m - 1;
    mods.shift = (bits & 1) != 0;
    mods.alt = (bits & 2) != 0;
    mods.ctrl = (bits & 4) != 0;
    // The protocols differ on bit 8, so the same parameter 9 means no modifier here for kitty but
    // Alt for xterm. Lock states are read for kitty alone.
    if (kitty) {
        // 8 Super (ignored), 32 Meta (as Alt), 64 Caps Lock, 128 Num Lock.
        mods.alt = mods.alt || (bits & 32) != 0;
        mods.locksKnown = true;
        mods.caps = (bits & 64) != 0;
        mods.num = (bits & 128) != 0;
    } else {
        mods.alt = mods.alt || (bits & 8) != 0; // xterm's Meta
    }
    return mods;
}

// The word has one column for one modifier, and Alt wins over Ctrl, Ctrl over Shift: Ctrl+Shift+F1
// gives kbCtrlF1.
std::uint16_t namedKeyWord(NamedKey key, KeyMods m) {
    const auto& row = wordTable[static_cast<int>(key)];
    return m.alt ? row[3] : m.ctrl ? row[2] : m.shift ? row[1] : row[0];
}

// Leaves key untouched when it returns false. handleCsi asks here before its own switch, so a
// final added to the table, such as Z or u, would no longer reach its case there.
bool keyOfFinal(char final, NamedKey& key) {
    for (const FinalKey& f : finals)
        if (f.final == final) {
            key = f.key;
            return true;
        }
    return false;
}

// Leaves key untouched when it returns false. handleCsi tests for 27 and 200 only after this
// fails, so those numbers must stay out of the table.
bool keyOfTilde(std::uint32_t n, NamedKey& key) {
    for (const TildeKey& t : tildes)
        if (t.n == n) {
            key = t.key;
            return true;
        }
    return false;
}

// There are three outcomes: true with key set; false with ch set, a character to type; false with
// ch 0, a key that has no meaning here. Code 57406 is digit 7, so it gives Home without Num Lock
// and '7' with it.
bool keypadKey(std::uint32_t code, bool numLock, NamedKey& key, char& ch) {
    using K = NamedKey;
    constexpr int none = -1;
    // Keypad 0-9 and "." without Num Lock carry the cursor and editing keys.
    static constexpr int navOfDigit[] = {
        static_cast<int>(K::Ins),   static_cast<int>(K::End),  static_cast<int>(K::Down),
        static_cast<int>(K::PgDn),  static_cast<int>(K::Left), none,
        static_cast<int>(K::Right), static_cast<int>(K::Home), static_cast<int>(K::Up),
        static_cast<int>(K::PgUp),  static_cast<int>(K::Del)};
    // 57399-57415: 0-9 . / * - + Enter =; 57416 separator; 57417-57427 the named keypad keys.
    static constexpr char chars[] = "0123456789./*-+\r=,";
    // Indexed from k 18 (57417) to k 28 (57427); the table must cover the range up to keypadLast.
    static constexpr int named[] = {static_cast<int>(K::Left),
                                    static_cast<int>(K::Right),
                                    static_cast<int>(K::Up),
                                    static_cast<int>(K::Down),
                                    static_cast<int>(K::PgUp),
                                    static_cast<int>(K::PgDn),
                                    static_cast<int>(K::Home),
                                    static_cast<int>(K::End),
                                    static_cast<int>(K::Ins),
                                    static_cast<int>(K::Del),
                                    none};
    // Cleared before any return, because the caller reads ch whenever the result is false.
    ch = 0;
    if (code < keypadFirst || code > keypadLast)
        return false;
    const std::uint32_t k = code - keypadFirst;
    int found = none;
    // The order of the tests matters: a digit with Num Lock on falls through to chars, and Enter
    // is caught before chars so that it becomes a named key rather than a typed carriage return.
    if (k <= 10 && !numLock)
        found = navOfDigit[k];
    else if (k == 15)
        found = static_cast<int>(K::Enter);
    else if (k <= 17)
        ch = chars[k];
    else
        found = named[k - 18];
    // Reached with ch set for a character, or with ch 0 for keypad 5 without Num Lock and the last
    // named entry.
    if (found == none)
        return false;
    key = static_cast<NamedKey>(found);
    return true;
}

std::uint16_t controlByteWord(std::uint8_t byte, bool alt) {
    if (byte >= 1 && byte <= 26) {
        const auto letter = static_cast<std::uint8_t>('A' + byte - 1);
        // Ctrl+Alt+letter takes the Alt column; both modifiers show in the shift state.
        return alt ? altKeyWord(letter) : keyWord(usScanCode(letter), byte);
    }
    // Outside the letters alt does not change the word. 1B is not in the list and gives 0.
    switch (byte) {
    case 0x00:
        return kbCtrlSpace;
    case 0x1C:
        return 0x2B1C; // Ctrl+backslash
    case 0x1D:
        return 0x1B1D; // Ctrl+]
    case 0x1E:
        return 0x071E; // Ctrl+6
    case 0x1F:
        return 0x0C1F; // Ctrl+-
    default:
        return 0;
    }
}

// Gives the word for a character pressed with Ctrl or Alt; on 0 handleCodeKey sends the character
// itself. Alt is tried first and decides alone, so Ctrl+Alt+C gives 2E00 like Alt+C.
std::uint16_t modifiedCharWord(char32_t key, KeyMods m) {
    if (key >= 'A' && key <= 'Z')
        key = key - 'A' + 'a';
    // Must precede the narrowing to a byte, or U+0141 would be cut to 41 and pass for the letter
    // A.
    if (key >= 0x80)
        return 0;
    const auto k8 = static_cast<std::uint8_t>(key);
    if (m.alt) {
        if (const std::uint16_t w = altKeyWord(k8); w != 0)
            return w;
        if (key == ' ')
            return kbAltSpace;
        // The enhanced keyboard's Alt+punctuation words: the scan code, character 0.
        return usScanCode(k8) != 0 ? keyWord(usScanCode(k8), 0) : 0;
    }
    if (!m.ctrl)
        return 0;
    // The low five bits are the control code: c (63) gives 03 and the word 2E03, and a backslash
    // (5C) gives 1C and 2B1C, the same word controlByteWord returns for that byte.
    if (isLetter(key) || key == '[' || key == '\\' || key == ']')
        return keyWord(usScanCode(k8), static_cast<std::uint8_t>(k8 & 0x1F));
    // Both characters of a key are listed, since the terminal may report either; the words match
    // those of bytes 00, 1E and 1F.
    switch (key) {
    case '2':
    case '@':
        return kbCtrlSpace;
    case '6':
    case '^':
        return 0x071E;
    case '-':
    case '_':
        return 0x0C1F;
    case ' ':
        return kbSpace;
    default:
        return 0;
    }
}

// Semicolons separate fields and colons separate subfields: "97:65;2:3;65" gives 97 and 65 in
// field 0, 2 and 3 in field 1, and the text "65". The text is a view into s, so it must not
// outlive the caller's input.
Params parseParams(std::string_view s) {
    Params p;
    if (s.empty())
        return p;
    p.count = 1;
    p.subs[0] = 1;
    int field = 0;
    int sub = 0;
    std::size_t textFrom = std::string_view::npos;
    std::size_t textTo = s.size();
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            // Fields and subfields past the limits are still counted but not stored, so a later
            // separator keeps its right position. The cap of 10000000 keeps n * 10 + 9 within 32
            // bits however many digits come.
            if (field < maxFields && sub < maxSubs) {
                std::uint32_t& n = p.v[field][sub];
                n = std::min<std::uint32_t>(n * 10 + static_cast<std::uint32_t>(c - '0'), 10000000);
            }
        } else if (c == ';') {
            ++field;
            sub = 0;
            // The third field is also kept as raw text, because it can list more code points than
            // there are subfields to hold them.
            if (field == 2)
                textFrom = i + 1;
            else if (field == 3)
                textTo = i;
            if (field < maxFields) {
                p.count = field + 1;
                p.subs[field] = 1;
            }
        } else if (c == ':') {
            ++sub;
            if (field < maxFields && sub < maxSubs)
                p.subs[field] = sub + 1;
        }
    }
    if (textFrom != std::string_view::npos)
        p.text = s.substr(textFrom, textTo - textFrom);
    return p;
}

// Returns the length of the character at the front, 0 if more bytes are needed, or -1 if it is
// malformed. in must not be empty, as its first byte is read at once.
int decodeUtf8(std::string_view in, char32_t& cp) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(in.data());
    const int len = unicode::sequenceLength(bytes[0]);
    if (len == 0)
        return -1;
    // E2 82 returns 0 and waits for a third byte, while E2 41 returns -1 at once, since waiting
    // could not repair it.
    if (in.size() < static_cast<std::size_t>(len)) {
        // Cut short so far: more may come, unless a byte already there cannot continue it.
        for (std::size_t k = 1; k < in.size(); ++k)
            if (!unicode::isContinuation(bytes[k]))
                return -1;
        return 0;
    }
    // Only the shortest form of a code point: an overlong sequence, a surrogate or a value
    // past U+10FFFF is no character (an overlong "/" must not pass as one).
    return unicode::decode(bytes, in.size(), cp) == len ? len : -1;
}

} // namespace screen::detail
