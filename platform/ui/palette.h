#pragma once
// Palettes: a view's colours are indexes (1-based) into its palette, whose bytes are indexes
// into its owner's palette, and so on up to the application, whose palette holds the PC
// attributes. An empty palette passes indexes through unchanged.
//
// The application palette's layout, which every view's mapping relies on:
//   1         desktop background
//   2-7       menu bar, menu boxes and status line: normal text, disabled text, shortcut,
//             selected normal, selected disabled, selected shortcut
//   8-15      blue window, 16-23 cyan window, 24-31 gray window (wpXxx below)
//   32-63     gray dialog, 64-95 blue dialog, 96-127 cyan dialog (dpXxx below)
// An application may append entries of its own after 127.

#include <cstdint>
#include <string_view>

namespace ui {

using Palette = std::string_view; // bytes are 1-based indexes into the owner's palette

// Which of the three application palettes is in use.
enum class PaletteChoice {
    Colour,
    BlackWhite,
    Monochrome,
};

constexpr int appPaletteSize = 127;
// The standard application palette for a choice: appPaletteSize PC attributes.
Palette applicationPalette(PaletteChoice choice);

// Entries of a window's palette (8 entries).
enum WindowPaletteEntry : std::uint8_t {
    wpFramePassive = 1,
    wpFrameActive = 2,
    wpFrameIcon = 3, // also the frame while the window is dragged
    wpScrollBarPage = 4,
    wpScrollBarControls = 5,
    wpScrollerNormal = 6,
    wpScrollerSelected = 7,
    wpReserved = 8,
};

// Entries of a dialog's palette (32 entries); the controls map into these.
enum DialogPaletteEntry : std::uint8_t {
    dpFramePassive = 1,
    dpFrameActive = 2,
    dpFrameIcon = 3,
    dpScrollBarPage = 4,
    dpScrollBarControls = 5,
    dpStaticText = 6,
    dpLabelNormal = 7,
    dpLabelSelected = 8,
    dpLabelShortcut = 9,
    dpButtonNormal = 10,
    dpButtonDefault = 11,
    dpButtonSelected = 12,
    dpButtonDisabled = 13,
    dpButtonShortcut = 14,
    dpButtonShadow = 15,
    dpClusterNormal = 16,
    dpClusterSelected = 17,
    dpClusterShortcut = 18,
    dpInputNormal = 19,
    dpInputSelected = 20,
    dpInputArrows = 21,
    dpHistoryArrow = 22,
    dpHistorySides = 23,
    dpHistoryScrollBarPage = 24,
    dpHistoryScrollBarControls = 25,
    dpListNormal = 26,
    dpListFocused = 27,
    dpListSelected = 28,
    dpListDivider = 29,
    dpInfoPane = 30,
    dpClusterDisabled = 31,
    dpReserved = 32,
};

// Window palettes into the application palette.
inline constexpr Palette blueWindowPalette{"\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F", 8};
inline constexpr Palette cyanWindowPalette{"\x10\x11\x12\x13\x14\x15\x16\x17", 8};
inline constexpr Palette grayWindowPalette{"\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F", 8};

// Dialog palettes into the application palette (gray, blue, cyan).
inline constexpr Palette grayDialogPalette{"\x20\x21\x22\x23\x24\x25\x26\x27\x28\x29\x2A\x2B"
                                           "\x2C\x2D\x2E\x2F\x30\x31\x32\x33\x34\x35\x36\x37"
                                           "\x38\x39\x3A\x3B\x3C\x3D\x3E\x3F",
                                           32};
inline constexpr Palette blueDialogPalette{"\x40\x41\x42\x43\x44\x45\x46\x47\x48\x49\x4A\x4B"
                                           "\x4C\x4D\x4E\x4F\x50\x51\x52\x53\x54\x55\x56\x57"
                                           "\x58\x59\x5A\x5B\x5C\x5D\x5E\x5F",
                                           32};
inline constexpr Palette cyanDialogPalette{"\x60\x61\x62\x63\x64\x65\x66\x67\x68\x69\x6A\x6B"
                                           "\x6C\x6D\x6E\x6F\x70\x71\x72\x73\x74\x75\x76\x77"
                                           "\x78\x79\x7A\x7B\x7C\x7D\x7E\x7F",
                                           32};

// The attribute a colour index maps to when it falls outside a palette: bright white on
// red, so a mapping fault shows on screen instead of hiding.
constexpr std::uint8_t paletteErrorAttr = 0xCF;

} // namespace ui
