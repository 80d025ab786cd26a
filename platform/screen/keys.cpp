/*
 * Maps characters to PC key words and key words back to readable names. usScanCode is the base:
 * charKeyWord and altKeyWord build words from its scan codes, and keyName calls it and altKeyWord
 * to recognise those words again, so a change to the scan table shows in both directions. Editing
 * keys and other irregular words are named from a table, function keys by arithmetic on their scan
 * codes. Only constant tables are shared, and names go into the caller's buffer.
 */
#include "platform/screen/keys.h"

#include <cstdio>

namespace screen {
namespace {

// US layout scan codes of the printable ASCII characters 20-7E, shifted and unshifted alike.
constexpr std::uint8_t asciiScan[95] = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, // space ! " # $ % & '
    0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35, // ( ) * + , - . /
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, // 0-7
    0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35, // 8 9 : ; < = > ?
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, // @ A-G
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18, // H-O
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, // P-W
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C, // X Y Z [ \ ] ^ _
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, // ` a-g
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18, // h-o
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, // p-w
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29,       // x y z { | } ~
};

struct Named {
    std::uint16_t word;
    const char* name;
};

// Searched before any rule in keyName, so an entry here overrides the name a rule would give.
// Words in neither the table nor a rule, such as kbEnhancedCtrlIns, are shown as hex digits.
constexpr Named names[] = {
    {kbEsc, "Esc"},
    {kbAltEsc, "Alt+Esc"},
    {kbEnter, "Enter"},
    {kbCtrlEnter, "Ctrl+Enter"},
    {kbAltEnter, "Alt+Enter"},
    {kbBack, "Backspace"},
    {kbCtrlBack, "Ctrl+Backspace"},
    {kbAltBack, "Alt+Backspace"},
    {kbTab, "Tab"},
    {kbShiftTab, "Shift+Tab"},
    {kbCtrlTab, "Ctrl+Tab"},
    {kbAltTab, "Alt+Tab"},
    {kbSpace, "Space"},
    {kbCtrlSpace, "Ctrl+Space"},
    {kbAltSpace, "Alt+Space"},
    {kbUp, "Up"},
    {kbDown, "Down"},
    {kbLeft, "Left"},
    {kbRight, "Right"},
    {kbHome, "Home"},
    {kbEnd, "End"},
    {kbPgUp, "PgUp"},
    {kbPgDn, "PgDn"},
    {kbIns, "Ins"},
    {kbDel, "Del"},
    {kbCtrlUp, "Ctrl+Up"},
    {kbCtrlDown, "Ctrl+Down"},
    {kbCtrlLeft, "Ctrl+Left"},
    {kbCtrlRight, "Ctrl+Right"},
    {kbCtrlHome, "Ctrl+Home"},
    {kbCtrlEnd, "Ctrl+End"},
    {kbCtrlPgUp, "Ctrl+PgUp"},
    {kbCtrlPgDn, "Ctrl+PgDn"},
    {kbAltUp, "Alt+Up"},
    {kbAltDown, "Alt+Down"},
    {kbAltLeft, "Alt+Left"},
    {kbAltRight, "Alt+Right"},
    {kbAltHome, "Alt+Home"},
    {kbAltEnd, "Alt+End"},
    {kbAltPgUp, "Alt+PgUp"},
    {kbAltPgDn, "Alt+PgDn"},
    {kbAltIns, "Alt+Ins"},
    {kbAltDel, "Alt+Del"},
    {kbShiftIns, "Shift+Ins"},
    {kbShiftDel, "Shift+Del"},
    {kbCtrlIns, "Ctrl+Ins"},
    {kbCtrlDel, "Ctrl+Del"},
    {kbAltMinus, "Alt+-"},
    {kbAltEqual, "Alt+="},
    {0x071E, "Ctrl+6"},
    {0x0C1F, "Ctrl+-"},
    {0x2B1C, "Ctrl+\\"},
    {0x1B1D, "Ctrl+]"},
};

} // namespace

// The range check guards the index: the 95 entries cover 20 to 7E exactly. 'a' (61) reads entry 41
// hex and gives 1E, as 'A' does.
std::uint8_t usScanCode(std::uint8_t ch) {
    if (ch < 0x20 || ch > 0x7E)
        return 0;
    return asciiScan[ch - 0x20];
}

// 'a' gives 1E61 and '!' gives 0221. A control character gets scan code 0, so 0D gives 000D here
// and not kbEnter.
std::uint16_t charKeyWord(std::uint8_t ch) {
    return keyWord(usScanCode(ch), ch);
}

// Letters are folded to one case so that a single range test serves both. The result holds
// character 0, so the word alone does not tell which case was typed.
std::uint16_t altKeyWord(std::uint8_t ch) {
    if (ch >= 'a' && ch <= 'z')
        ch = static_cast<std::uint8_t>(ch - 'a' + 'A');
    if (ch >= 'A' && ch <= 'Z')
        return keyWord(usScanCode(ch), 0);
    // The digit words run in keyboard order from 1: '5' gives 78 + 4 = 7C, so 7C00. '0' comes
    // after 9 on that row and needs its own line, as the formula would give 7700, which is
    // kbCtrlHome.
    if (ch >= '1' && ch <= '9')
        return keyWord(static_cast<std::uint8_t>(0x78 + ch - '1'), 0);
    if (ch == '0')
        return kbAlt0;
    if (ch == '-')
        return kbAltMinus;
    if (ch == '=')
        return kbAltEqual;
    return 0;
}

// Goes from exact names to general rules and ends in hex, so a word without a name still gives
// text. A buffer of 15 bytes holds the longest name, "Ctrl+Backspace"; a shorter one gets a cut
// name with its NUL.
const char* keyName(std::uint16_t word, char* buf, int size) {
    // With no room even for a NUL, buf is returned unwritten and must not be read as a string.
    if (size <= 0)
        return buf;
    for (const Named& n : names)
        if (n.word == word) {
            std::snprintf(buf, size, "%s", n.name);
            return buf;
        }
    const std::uint8_t scan = scanCodeOf(word);
    const std::uint8_t ch = charCodeOf(word);
    // Function keys: four banks of ten, then F11/F12 in the enhanced range.
    static const char* const banks[] = {"", "Shift+", "Ctrl+", "Alt+"};
    static const std::uint8_t bankStart[] = {0x3B, 0x54, 0x5E, 0x68};
    // Function keys and Alt words carry character 0. Without this test a typed character whose
    // scan code fell in a bank would be taken for a function key.
    if (ch == 0) {
        for (int b = 0; b < 4; ++b)
            if (scan >= bankStart[b] && scan < bankStart[b] + 10) {
                // For 5900 the scan code 59 lies in the bank from 54 to 5D, and 59 - 54 + 1 = 6
                // gives "Shift+F6".
                std::snprintf(buf, size, "%sF%d", banks[b], scan - bankStart[b] + 1);
                return buf;
            }
        // F11 and F12 alternate here, two per modifier: 8A00 is entry 5, so bank 2 and key 12,
        // "Ctrl+F12".
        if (scan >= 0x85 && scan <= 0x8C) {
            static const int bankOf[] = {0, 0, 1, 1, 2, 2, 3, 3};
            static const int keyOf[] = {11, 12, 11, 12, 11, 12, 11, 12};
            std::snprintf(buf, size, "%sF%d", banks[bankOf[scan - 0x85]], keyOf[scan - 0x85]);
            return buf;
        }
        // Runs altKeyWord backwards by trying each letter, so no second list of Alt words has to
        // be kept in step.
        for (int c = 'A'; c <= 'Z'; ++c)
            if (altKeyWord(static_cast<std::uint8_t>(c)) == word) {
                std::snprintf(buf, size, "Alt+%c", c);
                return buf;
            }
        for (int c = '0'; c <= '9'; ++c)
            if (altKeyWord(static_cast<std::uint8_t>(c)) == word) {
                std::snprintf(buf, size, "Alt+%c", c);
                return buf;
            }
    }
    // The scan code must fit the letter too: 2E03 is "Ctrl+C", but 0003 has no scan code and ends
    // up as "0003".
    if (ch >= 1 && ch <= 26 && scan == usScanCode(static_cast<std::uint8_t>('A' + ch - 1))) {
        std::snprintf(buf, size, "Ctrl+%c", 'A' + ch - 1);
        return buf;
    }
    // The scan code is ignored here, so 1E61 and 0061 both give 'a'. Space lies outside the range
    // and has its name in the table.
    if (ch >= 0x21 && ch <= 0x7E) {
        std::snprintf(buf, size, "'%c'", ch);
        return buf;
    }
    // Characters above 7E also end here: the word 00E9 is shown as "00E9".
    std::snprintf(buf, size, "%04X", word);
    return buf;
}

} // namespace screen
