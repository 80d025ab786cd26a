/*
 * Turns a key word into an editor command by searching constant tables, one for plain keys and one
 * for each prefix key. convertKeyWord drives it: it normalizes the key, searches the map that the
 * pending prefix selects, then that map's added keys, and reports the outcome. The caller owns the
 * pending prefix and must pass the same variable for successive keys, because a two-key command is
 * joined only through it. The tables never change, so that variable is the only state carried
 * between keys.
 */
#include "editor/text/key_maps.h"

#include "editor/text/commands.h"

namespace editor {

namespace {

// '@' is 0x40, so 'A' to 'Z' give 1 to 26: ctrl('K') is 0x0B. The high byte stays 0, which lets
// the entry match under whatever scan code the key has.
constexpr std::uint16_t ctrl(char letter) {
    return static_cast<std::uint16_t>(letter - '@');
}
// The low byte stays 0, so such an entry matches only a key word that carries no character.
constexpr std::uint16_t scan(std::uint16_t code) {
    return static_cast<std::uint16_t>(code << 8);
}
constexpr std::uint16_t prefix(int map) {
    return static_cast<std::uint16_t>(0xFF00 + map);
}

// Printable characters have no entry here, so without a prefix they come back Unmapped and can
// still be handled as text.
const KeyMapEntry mainEntries[] = {
    {ctrl('A'), cmGoWordLeft},
    {ctrl('B'), cmReformatParagraph},
    {ctrl('C'), cmGoPageDown},
    {ctrl('D'), cmGoRight},
    {ctrl('E'), cmGoLineUp},
    {ctrl('F'), cmGoWordRight},
    {ctrl('G'), cmDeleteRight},
    {ctrl('H'), cmDeleteLeft},
    {ctrl('I'), cmTab},
    {ctrl('J'), prefix(4)},
    {ctrl('K'), prefix(2)},
    {ctrl('L'), cmSearchAgain},
    {ctrl('M'), cmBreakLine},
    {ctrl('N'), cmSplitLine},
    {ctrl('O'), prefix(3)},
    {ctrl('Q'), prefix(1)},
    {ctrl('R'), cmGoPageUp},
    {ctrl('S'), cmGoLeft},
    {ctrl('T'), cmDeleteWord},
    {ctrl('U'), cmUndo},
    {ctrl('V'), cmToggleOverwrite},
    {ctrl('W'), cmScrollLineUp},
    {ctrl('X'), cmGoLineDown},
    {ctrl('Y'), cmDeleteLine},
    {ctrl('Z'), cmScrollLineDown},
    {scan(0x4B), cmGoLeft},
    {scan(0x4D), cmGoRight},
    {scan(0x73), cmGoWordLeft},
    {scan(0x74), cmGoWordRight},
    {scan(0x47), cmGoLineStart},
    {scan(0x4F), cmGoLineEnd},
    {scan(0x77), cmGoWindowTop},
    {scan(0x75), cmGoWindowBottom},
    {scan(0x48), cmGoLineUp},
    {scan(0x50), cmGoLineDown},
    {scan(0x49), cmGoPageUp},
    {scan(0x51), cmGoPageDown},
    {scan(0x84), cmGoTextStart},
    {scan(0x76), cmGoTextEnd},
    {scan(0x52), cmToggleOverwrite},
    {scan(0x53), cmDeleteRight},
    {0x0E7F, cmDeleteToLineStart},
    {scan(0x05), cmPaste},
    {scan(0x07), cmCut},
    {scan(0x04), cmCopy},
    {scan(0x06), cmClear},
};

// Letters in the prefix maps must be capitals, because convertKeyWord folds the second key to a
// capital before the search; a small letter here would never match.
const KeyMapEntry qEntries[] = {
    {'0', cmGoMarker0},
    {'1', 207},
    {'2', 208},
    {'3', 209},
    {'4', 210},
    {'5', 211},
    {'6', 212},
    {'7', 213},
    {'8', 214},
    {'9', 215},
    {'A', cmReplace},
    {'C', cmGoTextEnd},
    {'D', cmGoLineEnd},
    {'F', cmFind},
    {'H', cmDeleteToLineStart},
    {'I', cmToggleAutoIndent},
    {'L', cmUndo},
    {'R', cmGoTextStart},
    {'S', cmGoLineStart},
    {'U', cmReformatDocument},
    {'Y', cmDeleteToLineEnd},
};

// 'R' must stay out of this table: an entry for it would be found first and hide the redo in
// kAdded.
const KeyMapEntry kEntries[] = {
    {'0', cmSetMarker0},
    {'1', 223},
    {'2', 224},
    {'3', 225},
    {'4', 226},
    {'5', 227},
    {'6', 228},
    {'7', 229},
    {'8', 230},
    {'9', 231},
    {'B', cmBeginSelection},
    {'C', cmPaste},
    {'D', cmSave},
    {'F', cmSaveAs},
    {'H', cmDropSelection},
    {'K', cmCopy},
    {'P', cmPrint},
    {'S', cmSave},
    {'T', cmCopyWord},
    {'Y', cmCut},
    {'X', cmSaveClose},
};

const KeyMapEntry oEntries[] = {
    {'C', cmCenterLine},       {'D', cmInsertDate},   {'T', cmInsertTime},
    {'J', cmJustifyParagraph}, {'I', cmEditTabRuler}, {'R', cmSetRightMargin},
    {'W', cmToggleWordWrap},
};

const KeyMapEntry jEntries[] = {
    {'L', cmJumpToLine},
};

// The count comes from the array's type, so it follows the table; the map keeps only a pointer, so
// the array must outlive it.
template <std::size_t N> constexpr KeyMap makeMap(const KeyMapEntry (&entries)[N]) {
    return KeyMap{static_cast<std::uint16_t>(N), entries};
}

const KeyMap keyMapMain = makeMap(mainEntries);
const KeyMap keyMapQ = makeMap(qEntries);
const KeyMap keyMapK = makeMap(kEntries);
const KeyMap keyMapO = makeMap(oEntries);
const KeyMap keyMapJ = makeMap(jEntries);

// Keys the editor has beyond the classic maps, looked up only when those find nothing, so no
// classic key changes its meaning. Redo is Ctrl+K R: all of Ctrl+A to Ctrl+Z are taken, and an
// Alt letter is either a menu's or arrives from a terminal as Esc and the letter, so a prefix
// key is the one that every terminal sends the same way.
const KeyMapEntry kAdded[] = {
    {'R', cmRedo},
};
// A count of 0 ends the search before the null entries pointer is read.
const KeyMap addedMain = {0, nullptr};
const KeyMap addedQ = {0, nullptr};
const KeyMap addedK = makeMap(kAdded);
const KeyMap addedO = {0, nullptr};
const KeyMap addedJ = {0, nullptr};
const KeyMap* const addedMaps[keyMapCount] = {&addedMain, &addedQ, &addedK, &addedO, &addedJ};

// Adding or removing an entry in these four tables needs the number here changed too.
static_assert(sizeof mainEntries / sizeof mainEntries[0] == 46);
static_assert(sizeof qEntries / sizeof qEntries[0] == 21);
static_assert(sizeof kEntries / sizeof kEntries[0] == 21);
static_assert(sizeof oEntries / sizeof oEntries[0] == 7);

} // namespace

// The position is the n of prefix(n), and addedMaps must keep the same order.
const KeyMap* const keyMaps[keyMapCount] = {&keyMapMain, &keyMapQ, &keyMapK, &keyMapO, &keyMapJ};

std::uint16_t lookupKey(const KeyMap& map, std::uint16_t keyWord) {
    for (std::uint16_t i = 0; i < map.count; ++i) {
        const KeyMapEntry& e = map.entries[i];
        // The keypad's 0x4B00 matches scan(0x4B), but 0x4B34, the same key giving '4', does not
        // and stays a character.
        if ((e.key & 0xFF) == (keyWord & 0xFF) &&
            ((e.key >> 8) == 0 || (e.key >> 8) == (keyWord >> 8)))
            return e.command;
    }
    return 0;
}

KeyResult convertKeyWord(std::uint16_t keyWord, std::uint8_t shiftState, std::uint16_t& keyPrefix) {
    std::uint8_t scanCode = static_cast<std::uint8_t>(keyWord >> 8);
    // With Shift, 0x4737 (keypad '7') becomes 0x4700 and finds cmGoLineStart.
    if ((shiftState & (shiftRight | shiftLeft)) && scanCode >= 0x47 && scanCode <= 0x51)
        keyWord = static_cast<std::uint16_t>(keyWord & 0xFF00);
    std::uint16_t key = keyWord;
    // After a prefix, Ctrl+B (2), 'b' (98) and 'B' (66) all become 66. Only the copy in key is
    // folded; the keyWord returned keeps its character.
    if (keyPrefix != 0) {
        std::uint8_t c = static_cast<std::uint8_t>(key & 0xFF);
        if (c >= 1 && c <= 26)
            c = static_cast<std::uint8_t>(c + 64);
        else if (c >= 97 && c <= 122)
            c = static_cast<std::uint8_t>(c - 32);
        key = static_cast<std::uint16_t>((key & 0xFF00) | c);
    }
    // A prefix beyond the tables falls back to map 0, keeping both array accesses in range.
    std::uint16_t map = keyPrefix < keyMapCount ? keyPrefix : 0;
    std::uint16_t command = lookupKey(*keyMaps[map], key);
    if (command == 0)
        command = lookupKey(*addedMaps[map], key);
    bool hadPrefix = keyPrefix != 0;
    // The prefix lasts for one key, whatever the outcome; hadPrefix has to be read before this.
    keyPrefix = 0;
    // A key after a prefix that names nothing is spent with the prefix; typing it as text
    // would surprise whoever just pressed Ctrl+K.
    if (command == 0)
        return {hadPrefix ? KeyResult::Kind::Dropped : KeyResult::Kind::Unmapped, keyWord, 0};
    // Ctrl+K finds 0xFF02, which leaves 2 in keyPrefix for the next call. Command numbers must
    // therefore stay below 0xFF00, and 0 is taken as no match.
    if ((command & 0xFF00) == 0xFF00) {
        keyPrefix = command & 0xFF;
        return {KeyResult::Kind::Prefix, keyWord, 0};
    }
    return {KeyResult::Kind::Command, keyWord, command};
}

} // namespace editor
