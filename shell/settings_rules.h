#pragma once
// The small rules of the editor's settings commands and placed dialogs, kept free of the
// framework so that they can be checked on their own.

#include <cstdint>
#include <string_view>

#include "platform/ui/geometry.h"

namespace shell {

// A setting typed by the user: leading blanks skipped, then an optional sign and decimal digits
// to the end of the text. Anything else, or an empty text, reads as 0.
int parseSettingNumber(std::string_view text);

// The accepted range of the three margin settings (the left print margin's upper bound follows
// the default right margin).
struct SettingRange {
    int low;
    int high;
};
SettingRange defaultRightMarginRange();
SettingRange topPrintMarginRange();
SettingRange leftPrintMarginRange(int defaultRightMargin);

// The new value of a setting after its dialog: value unchanged when cancelled, when the text is
// not a number or when the number is out of range.
int settingAfterDialog(int value, bool cancelled, std::string_view text, SettingRange range);

// Top row of the dialogs the editor places: 3 on a 25-line screen, 7 with 43/50 lines.
int placedDialogTop(std::uint16_t screenMode);

// Where the "replace this occurrence" question sits so that it does not hide the cursor: the
// top of the desktop, or near its bottom when the cursor is under the box or just below it.
// desktopOrigin is the desktop's top-left corner on the screen; cursor is a screen position.
// The result is in desktop coordinates.
ui::Rect replacePromptBounds(ui::Point desktopSize, ui::Point desktopOrigin, ui::Point cursor);

// The desktop's help context while Shift, Ctrl or Alt is held (BIOS shift-state bits): only
// the contexts 0, 2601, 2602 and 2603 follow the keys; any other context is kept.
std::uint16_t shiftContext(std::uint16_t context, std::uint8_t shiftState);

} // namespace shell
