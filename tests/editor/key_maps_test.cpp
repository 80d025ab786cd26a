/*
 * Turns key words, with the scan code in the high byte and the character in the low one, into
 * editor commands and checks the results. Each word goes to convertKeyWord along with a shift
 * state and a prefix that the caller keeps between calls, which is how one key can change the
 * meaning of the next. Most tests run a whole sequence through feed and look at its last result;
 * the prefix test calls convertKeyWord itself to watch the prefix between keys.
 */
#include "editor/text/key_maps.h"

#include <gtest/gtest.h>

#include "editor/text/commands.h"

using namespace editor;

namespace {

// Feeds keys through the maps as the editor does and reports the last result.
KeyResult feed(std::initializer_list<std::uint16_t> keys, std::uint8_t shift = 0) {
    // Starts at 0 on each call, so no case inherits a prefix from the one before.
    std::uint16_t prefix = 0;
    KeyResult r{};
    for (std::uint16_t k : keys)
        r = convertKeyWord(k, shift, prefix);
    // A sequence that stops on a prefix key, such as ctrlK alone, fails the calling test here.
    EXPECT_EQ(prefix, 0) << "a prefix is still pending";
    return r;
}

// Scan code 0x25 with control character 0x0B, K being the 11th letter.
constexpr std::uint16_t ctrlK = 0x250B;
constexpr std::uint16_t ctrlQ = 0x1011;

} // namespace

TEST(KeyMaps, KeysBecomeCommandsThroughTheMapsAndPrefixes) {
    struct Case {
        const char* name;
        std::initializer_list<std::uint16_t> keys;
        std::uint16_t command;
    };
    // After ctrlK the characters 0x6B, 0x4B and 0x0B all give cmCopy, so letter case and a held
    // Ctrl make no difference to the second key. Backspace and Ctrl+H share character 0x08 under
    // different scan codes.
    const Case cases[] = {
        {"Ctrl+K k", {ctrlK, 0x256B}, cmCopy},
        {"Ctrl+K K", {ctrlK, 0x254B}, cmCopy},
        {"Ctrl+K Ctrl+K", {ctrlK, ctrlK}, cmCopy},
        {"Ctrl+Q f", {ctrlQ, 0x2166}, cmFind},
        {"Ctrl+Q F", {ctrlQ, 0x2146}, cmFind},
        {"Ctrl+Q Ctrl+F", {ctrlQ, 0x2106}, cmFind},
        {"Ctrl+Q 0", {ctrlQ, 0x0B30}, cmGoMarker0},
        {"Ctrl+K 9", {ctrlK, 0x0A39}, cmSetMarker9},
        {"Ctrl+J l", {0x240A, 0x266C}, cmJumpToLine},
        {"Ctrl+O w", {0x180F, 0x1177}, cmToggleWordWrap},
        {"Backspace", {0x0E08}, cmDeleteLeft},
        {"Ctrl+H", {0x2308}, cmDeleteLeft},
        {"Tab", {0x0F09}, cmTab},
        {"Ctrl+I", {0x1709}, cmTab},
        {"Enter", {0x1C0D}, cmBreakLine},
        {"Ctrl+Backspace", {0x0E7F}, cmDeleteToLineStart},
        {"Shift+Ins", {0x0500}, cmPaste},
        {"Ctrl+Del", {0x0600}, cmClear},
        {"Ctrl+PgUp", {0x8400}, cmGoTextStart},
        {"Down", {0x5000}, cmGoLineDown},
        {"Ctrl+K r", {ctrlK, 0x1372}, cmRedo},
        {"Ctrl+K Ctrl+R", {ctrlK, 0x1312}, cmRedo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyResult r = feed(c.keys);
        EXPECT_EQ(r.kind, KeyResult::Kind::Command);
        EXPECT_EQ(r.command, c.command);
    }
}

// The same word 0x2C7A is Dropped while a prefix is pending and Unmapped once it is cleared, so a
// wrong second key does not end up as text.
TEST(KeyMaps, AnUnlistedKeyAfterAPrefixIsSpent) {
    std::uint16_t prefix = 0;
    EXPECT_EQ(convertKeyWord(ctrlK, 0, prefix).kind, KeyResult::Kind::Prefix);
    EXPECT_EQ(prefix, 2);
    EXPECT_EQ(convertKeyWord(0x2C7A, 0, prefix).kind, KeyResult::Kind::Dropped); // z
    EXPECT_EQ(prefix, 0);
    EXPECT_EQ(convertKeyWord(0x2C7A, 0, prefix).kind, KeyResult::Kind::Unmapped); // typed
}

TEST(KeyMaps, UnmappedKeysStayKeys) {
    for (std::uint16_t key : {std::uint16_t(0x1910) /* Ctrl+P */, std::uint16_t(0x011B) /* Esc */,
                              std::uint16_t(0x3B00) /* F1 */, std::uint16_t(0x1E61) /* a */}) {
        KeyResult r = feed({key});
        EXPECT_EQ(r.kind, KeyResult::Kind::Unmapped) << key;
        EXPECT_EQ(r.keyWord, key);
    }
}

TEST(KeyMaps, ShiftWithKeypadDigitsMovesEvenUnderNumLock) {
    // NumLock on: keypad 2 sends the digit with the Down scan code.
    EXPECT_EQ(feed({0x5032}).kind, KeyResult::Kind::Unmapped);
    // With Shift the digit is ignored: 0x5032 acts like 0x5000, the plain Down key.
    KeyResult r = feed({0x5032}, shiftLeft);
    EXPECT_EQ(r.kind, KeyResult::Kind::Command);
    EXPECT_EQ(r.command, cmGoLineDown);
    EXPECT_EQ(feed({0x4737}, shiftRight).command, cmGoLineStart);
    // Outside the keypad range the character stays.
    EXPECT_EQ(feed({0x0231}, shiftLeft).kind, KeyResult::Kind::Unmapped);
}
