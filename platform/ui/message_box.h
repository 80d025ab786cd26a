#pragma once
// Message boxes: a small modal dialog with a text and up to four buttons. The text follows
// the static-text rules (byte 3 at a line's start centres it, byte 13 ends a line) after a
// "%s" in it is replaced by the argument; an argument too long for the box (a path) is shown
// with its front cut to "...", so that its end and the rest of the text stay in view. The
// answer is the command of the button pressed; Escape answers cmCancel. The box runs on the
// desktop, or on the application when asked (or when there is no desktop).

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui/geometry.h"

namespace ui {

// Kinds, in the low byte; they give the title.
constexpr std::uint16_t mfWarning = 0x0000;
constexpr std::uint16_t mfError = 0x0001;
constexpr std::uint16_t mfInformation = 0x0002;
constexpr std::uint16_t mfConfirmation = 0x0003;
// Run on the application rather than on the desktop.
constexpr std::uint16_t mfInsertInApp = 0x0080;
// Buttons, in this order from the left.
constexpr std::uint16_t mfYesButton = 0x0100;
constexpr std::uint16_t mfNoButton = 0x0200;
constexpr std::uint16_t mfOKButton = 0x0400;
constexpr std::uint16_t mfCancelButton = 0x0800;
constexpr std::uint16_t mfYesNoCancel = mfYesButton | mfNoButton | mfCancelButton;
constexpr std::uint16_t mfOKCancel = mfOKButton | mfCancelButton;

// A box of the standard size (40 x 9), centred.
std::uint16_t MessageBox(std::string_view text, std::uint16_t options);
std::uint16_t MessageBox(std::string_view text, std::string_view argument, std::uint16_t options);
// A box over the given rectangle (in the coordinates of what it runs on).
std::uint16_t MessageBoxRect(const Rect& bounds, std::string_view text, std::uint16_t options);
std::uint16_t MessageBoxRect(const Rect& bounds, std::string_view text, std::string_view argument,
                             std::uint16_t options);

// The text with its first "%s" (or "%S") replaced by argument; "%%" gives "%".
std::string formatMessage(std::string_view text, std::string_view argument);

} // namespace ui
