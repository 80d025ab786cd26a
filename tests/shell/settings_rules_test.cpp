/*
 * Feeds tables of inputs to the shell's settings rules and compares the answers: which number
 * survives a margin dialog, where dialogs and the replace prompt are placed, and which desktop
 * context the shift keys select. No screen or application is started; the tests pass plain values
 * and ranges, so a failure points at a rule itself.
 */
#include "shell/settings_rules.h"

#include <gtest/gtest.h>

namespace {

TEST(SettingsRules, MarginDialogResults) {
    struct Case {
        int value;
        bool cancelled;
        const char* text;
        shell::SettingRange range;
        int after;
    };
    // A refused entry keeps the old value instead of being clamped: "300" leaves 76, although 256
    // is accepted. Leading blanks are skipped, but trailing letters refuse the entry, so "12x"
    // leaves 5. With 76 as its argument the left range ends at 38, half of it.
    const Case cases[] = {
        {76, false, "300", shell::defaultRightMarginRange(), 76},
        {76, false, "256", shell::defaultRightMarginRange(), 256},
        {76, false, "  10", shell::defaultRightMarginRange(), 10},
        {76, false, "9", shell::defaultRightMarginRange(), 76},
        {76, true, "100", shell::defaultRightMarginRange(), 76},
        {5, false, "38", shell::leftPrintMarginRange(76), 38},
        {5, false, "39", shell::leftPrintMarginRange(76), 5},
        {5, false, "abc", shell::leftPrintMarginRange(76), 5},
        {5, false, "", shell::topPrintMarginRange(), 5},
        {5, false, "12x", shell::topPrintMarginRange(), 5},
        {5, false, "20", shell::topPrintMarginRange(), 20},
        {5, false, "-3", shell::topPrintMarginRange(), 5},
        {5, false, "99999999999", shell::topPrintMarginRange(), 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shell::settingAfterDialog(c.value, c.cancelled, c.text, c.range), c.after)
            << c.text;
}

TEST(SettingsRules, PlacedDialogsAndTheReplacePrompt) {
    EXPECT_EQ(shell::placedDialogTop(0x0003), 3);
    // Setting bit 0x0100 puts the dialog four rows lower, at 7 instead of 3.
    EXPECT_EQ(shell::placedDialogTop(0x0103), 7);
    // An 80 x 25 screen: the desktop covers rows 1 to 23.
    ui::Point desk{80, 23}, origin{0, 1};
    // The prompt is 40 columns wide and centred, so its left edge is (80 - 40) / 2 = 20. It moves
    // from row 14 to row 1 once the point given last reaches row 11.
    EXPECT_EQ(shell::replacePromptBounds(desk, origin, {5, 4}), ui::Rect(20, 14, 60, 21));
    EXPECT_EQ(shell::replacePromptBounds(desk, origin, {5, 10}), ui::Rect(20, 14, 60, 21));
    EXPECT_EQ(shell::replacePromptBounds(desk, origin, {5, 11}), ui::Rect(20, 1, 60, 8));
    EXPECT_EQ(shell::replacePromptBounds(desk, origin, {5, 22}), ui::Rect(20, 1, 60, 8));
}

TEST(SettingsRules, ShiftKeysChooseTheDesktopContext) {
    struct Case {
        std::uint16_t context;
        std::uint8_t shift;
        std::uint16_t after;
    };
    // Bits 0x01 and 0x02 both give 2601 and win over 0x04, as 0x06 shows. With no bits set, 2603
    // falls back to 0, while 2700 and 1 are left alone whatever is held.
    const Case cases[] = {
        {0, 0x01, 2601},    {0, 0x02, 2601}, {2602, 0x06, 2601}, {0, 0x04, 2602},
        {2601, 0x08, 2603}, {2603, 0, 0},    {2700, 0x04, 2700}, {1, 0x01, 1},
    };
    // The unary plus promotes the byte to int, so a failure prints a number and not a character.
    for (const Case& c : cases)
        EXPECT_EQ(shell::shiftContext(c.context, c.shift), c.after) << c.context << " " << +c.shift;
}

} // namespace
