/*
 * Calculates setting values, dialog positions and help contexts from the arguments alone, storing
 * nothing. settingAfterDialog() relies on parseSettingNumber() giving 0 for bad text: the margin
 * ranges here start at 1 or higher, so 0 leaves the old value.
 */
#include "shell/settings_rules.h"

namespace shell {

int parseSettingNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return 0;
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return 0;
        n = n * 10 + (c - '0');
        // Checked after each digit, so n is at most 99999 before the next step and 999999 after
        // it.
        if (n > 99999)
            return 0; // far beyond every range; stops overflow on long input
    }
    return negative ? -n : n;
}

SettingRange defaultRightMarginRange() {
    return {10, 256};
}
SettingRange topPrintMarginRange() {
    return {1, 20};
}
SettingRange leftPrintMarginRange(int defaultRightMargin) {
    return {1, defaultRightMargin / 2};
}

int settingAfterDialog(int value, bool cancelled, std::string_view text, SettingRange range) {
    if (cancelled)
        return value;
    int n = parseSettingNumber(text);
    return n >= range.low && n <= range.high ? n : value;
}

int placedDialogTop(std::uint16_t screenMode) {
    return screenMode < 0x0100 ? 3 : 7;
}

ui::Rect replacePromptBounds(ui::Point desktopSize, ui::Point desktopOrigin, ui::Point cursor) {
    ui::Rect r(0, 1, 40, 8);
    r.move((desktopSize.x - 40) / 2, 0);
    ui::Point corner = r.b + desktopOrigin;
    // On an 80 by 23 desktop at (0, 1) corner.y is 9, so a cursor on screen row 10 or above moves
    // the box down 13 rows, to top 14.
    if (cursor.y <= corner.y + 1)
        r.move(0, desktopSize.y - 8 - 2);
    return r;
}

std::uint16_t shiftContext(std::uint16_t context, std::uint8_t shiftState) {
    if (context != 0 && (context < 2601 || context > 2603))
        return context;
    // Shift wins over Ctrl, and Ctrl over Alt: 0x06 gives 2601.
    if (shiftState & 0x03)
        return 2601;
    if (shiftState & 0x04)
        return 2602;
    if (shiftState & 0x08)
        return 2603;
    return 0;
}

} // namespace shell
