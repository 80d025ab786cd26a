#pragma once
// PC key words and the BIOS shift-state byte, as the programs above this layer expect them.
// A key word is the BIOS keyboard word: scan code in the high byte, character in the low byte.
// Decoding terminal bytes into these words is done by the input decoder, not here.

#include <cstdint>

namespace screen {

// Builds a key word from a scan code and a character byte.
constexpr std::uint16_t keyWord(std::uint8_t scan, std::uint8_t ch) {
    return static_cast<std::uint16_t>((scan << 8) | ch);
}
constexpr std::uint8_t scanCodeOf(std::uint16_t word) {
    return static_cast<std::uint8_t>(word >> 8);
}
constexpr std::uint8_t charCodeOf(std::uint16_t word) {
    return static_cast<std::uint8_t>(word & 0xFF);
}

// Shift-state bits, laid out as the BIOS byte at 0040:0017.
constexpr std::uint8_t kbRightShift = 0x01;
constexpr std::uint8_t kbLeftShift = 0x02;
constexpr std::uint8_t kbCtrlShift = 0x04;
constexpr std::uint8_t kbAltShift = 0x08;
constexpr std::uint8_t kbScrollState = 0x10;
constexpr std::uint8_t kbNumState = 0x20;
constexpr std::uint8_t kbCapsState = 0x40;
constexpr std::uint8_t kbInsState = 0x80;
constexpr std::uint8_t kbShift = kbRightShift | kbLeftShift; // either Shift key

// Control letters: Ctrl+A 1E01 .. Ctrl+Z 2C1A (letter scan code, control byte).
constexpr std::uint16_t kbCtrlA = 0x1E01, kbCtrlB = 0x3002, kbCtrlC = 0x2E03, kbCtrlD = 0x2004,
                        kbCtrlE = 0x1205, kbCtrlF = 0x2106, kbCtrlG = 0x2207, kbCtrlH = 0x2308,
                        kbCtrlI = 0x1709, kbCtrlJ = 0x240A, kbCtrlK = 0x250B, kbCtrlL = 0x260C,
                        kbCtrlM = 0x320D, kbCtrlN = 0x310E, kbCtrlO = 0x180F, kbCtrlP = 0x1910,
                        kbCtrlQ = 0x1011, kbCtrlR = 0x1312, kbCtrlS = 0x1F13, kbCtrlT = 0x1414,
                        kbCtrlU = 0x1615, kbCtrlV = 0x2F16, kbCtrlW = 0x1117, kbCtrlX = 0x2D18,
                        kbCtrlY = 0x1519, kbCtrlZ = 0x2C1A;

// Alt letters: character byte 0.
constexpr std::uint16_t kbAltA = 0x1E00, kbAltB = 0x3000, kbAltC = 0x2E00, kbAltD = 0x2000,
                        kbAltE = 0x1200, kbAltF = 0x2100, kbAltG = 0x2200, kbAltH = 0x2300,
                        kbAltI = 0x1700, kbAltJ = 0x2400, kbAltK = 0x2500, kbAltL = 0x2600,
                        kbAltM = 0x3200, kbAltN = 0x3100, kbAltO = 0x1800, kbAltP = 0x1900,
                        kbAltQ = 0x1000, kbAltR = 0x1300, kbAltS = 0x1F00, kbAltT = 0x1400,
                        kbAltU = 0x1600, kbAltV = 0x2F00, kbAltW = 0x1100, kbAltX = 0x2D00,
                        kbAltY = 0x1500, kbAltZ = 0x2C00;

// Alt digits and Alt+- Alt+=.
constexpr std::uint16_t kbAlt1 = 0x7800, kbAlt2 = 0x7900, kbAlt3 = 0x7A00, kbAlt4 = 0x7B00,
                        kbAlt5 = 0x7C00, kbAlt6 = 0x7D00, kbAlt7 = 0x7E00, kbAlt8 = 0x7F00,
                        kbAlt9 = 0x8000, kbAlt0 = 0x8100, kbAltMinus = 0x8200, kbAltEqual = 0x8300;

// Editing keys.
constexpr std::uint16_t kbEsc = 0x011B, kbAltEsc = 0x0100;
constexpr std::uint16_t kbEnter = 0x1C0D, kbCtrlEnter = 0x1C0A, kbAltEnter = 0x1C00;
constexpr std::uint16_t kbBack = 0x0E08, kbCtrlBack = 0x0E7F, kbAltBack = 0x0E00;
constexpr std::uint16_t kbTab = 0x0F09, kbShiftTab = 0x0F00, kbCtrlTab = 0x9400, kbAltTab = 0xA500;
constexpr std::uint16_t kbSpace = 0x3920, kbCtrlSpace = 0x0300; // Ctrl+Space arrives as byte 00
// The BIOS gives Alt+Space no word of its own; this one lets the menu bar tell it from a typed
// space and open its first box, whose title is the sign 240.
constexpr std::uint16_t kbAltSpace = 0x0200;

// Cursor keys. Shift keeps the plain word; Shift shows only in the shift state.
constexpr std::uint16_t kbUp = 0x4800, kbDown = 0x5000, kbLeft = 0x4B00, kbRight = 0x4D00,
                        kbHome = 0x4700, kbEnd = 0x4F00, kbPgUp = 0x4900, kbPgDn = 0x5100,
                        kbIns = 0x5200, kbDel = 0x5300;
constexpr std::uint16_t kbCtrlUp = 0x8D00, kbCtrlDown = 0x9100, kbCtrlLeft = 0x7300,
                        kbCtrlRight = 0x7400, kbCtrlHome = 0x7700, kbCtrlEnd = 0x7500,
                        kbCtrlPgUp = 0x8400, kbCtrlPgDn = 0x7600;
constexpr std::uint16_t kbAltUp = 0x9800, kbAltDown = 0xA000, kbAltLeft = 0x9B00,
                        kbAltRight = 0x9D00, kbAltHome = 0x9700, kbAltEnd = 0x9F00,
                        kbAltPgUp = 0x9900, kbAltPgDn = 0xA100, kbAltIns = 0xA200,
                        kbAltDel = 0xA300;
// Shift/Ctrl with Ins and Del have words of their own, so clipboard keys need no shift state.
constexpr std::uint16_t kbShiftIns = 0x0500, kbShiftDel = 0x0700, kbCtrlIns = 0x0400,
                        kbCtrlDel = 0x0600;
// The enhanced keyboard's own words for Ctrl+Ins and Ctrl+Del, for callers that compare with them.
constexpr std::uint16_t kbEnhancedCtrlIns = 0x9200, kbEnhancedCtrlDel = 0x9300;

// Function keys.
constexpr std::uint16_t kbF1 = 0x3B00, kbF2 = 0x3C00, kbF3 = 0x3D00, kbF4 = 0x3E00, kbF5 = 0x3F00,
                        kbF6 = 0x4000, kbF7 = 0x4100, kbF8 = 0x4200, kbF9 = 0x4300, kbF10 = 0x4400,
                        kbF11 = 0x8500, kbF12 = 0x8600;
constexpr std::uint16_t kbShiftF1 = 0x5400, kbShiftF2 = 0x5500, kbShiftF3 = 0x5600,
                        kbShiftF4 = 0x5700, kbShiftF5 = 0x5800, kbShiftF6 = 0x5900,
                        kbShiftF7 = 0x5A00, kbShiftF8 = 0x5B00, kbShiftF9 = 0x5C00,
                        kbShiftF10 = 0x5D00, kbShiftF11 = 0x8700, kbShiftF12 = 0x8800;
constexpr std::uint16_t kbCtrlF1 = 0x5E00, kbCtrlF2 = 0x5F00, kbCtrlF3 = 0x6000, kbCtrlF4 = 0x6100,
                        kbCtrlF5 = 0x6200, kbCtrlF6 = 0x6300, kbCtrlF7 = 0x6400, kbCtrlF8 = 0x6500,
                        kbCtrlF9 = 0x6600, kbCtrlF10 = 0x6700, kbCtrlF11 = 0x8900,
                        kbCtrlF12 = 0x8A00;
constexpr std::uint16_t kbAltF1 = 0x6800, kbAltF2 = 0x6900, kbAltF3 = 0x6A00, kbAltF4 = 0x6B00,
                        kbAltF5 = 0x6C00, kbAltF6 = 0x6D00, kbAltF7 = 0x6E00, kbAltF8 = 0x6F00,
                        kbAltF9 = 0x7000, kbAltF10 = 0x7100, kbAltF11 = 0x8B00, kbAltF12 = 0x8C00;

// The scan code of a character on a US keyboard (letters either case, digits, punctuation,
// space); 0 for a character without a key, such as a code page 437 letter typed as Unicode.
std::uint8_t usScanCode(std::uint8_t ch);

// The word the BIOS gives for a typed character: its US scan code and the character, or 00nn
// for a character without a key (as the BIOS reports Alt+keypad entry).
std::uint16_t charKeyWord(std::uint8_t ch);

// Alt + a letter or digit (either case), or Alt+- and Alt+=; 0 for any other character.
std::uint16_t altKeyWord(std::uint8_t ch);

// A short readable name for a key word ("Ctrl+A", "Shift+F6", "Enter", "'a'"), for the key
// tester and for test messages. Writes at most size bytes including the NUL; returns buf.
const char* keyName(std::uint16_t word, char* buf, int size);

} // namespace screen
