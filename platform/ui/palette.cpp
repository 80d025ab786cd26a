#include "platform/ui/palette.h"

#include <array>

namespace ui {

namespace {

// The colour palette: blue desktop windows, gray menus and dialogs, green selections.
constexpr std::array<std::uint8_t, appPaletteSize> colourAttrs = {
    0x71,                                           // 1 desktop
    0x70, 0x78, 0x74, 0x20, 0x28, 0x24,             // 2-7 menus and status line
    0x17, 0x1F, 0x1A, 0x31, 0x31, 0x1E, 0x71, 0x00, // 8-15 blue window
    0x37, 0x3F, 0x3A, 0x13, 0x13, 0x3E, 0x21, 0x00, // 16-23 cyan window
    0x70, 0x7F, 0x7A, 0x13, 0x13, 0x70, 0x7F, 0x00, // 24-31 gray window
    // 32-63 gray dialog
    0x70, 0x7F, 0x7A, 0x13, 0x13, 0x70, 0x70, 0x7F, 0x7E, 0x20, 0x2B, 0x2F, 0x78, 0x2E, 0x70, 0x30,
    0x3F, 0x3E, 0x1F, 0x2F, 0x1A, 0x20, 0x72, 0x31, 0x31, 0x30, 0x2F, 0x3E, 0x31, 0x13, 0x38, 0x00,
    // 64-95 blue dialog
    0x17, 0x1F, 0x1A, 0x71, 0x71, 0x1E, 0x17, 0x1F, 0x1E, 0x20, 0x2B, 0x2F, 0x78, 0x2E, 0x10, 0x30,
    0x3F, 0x3E, 0x70, 0x2F, 0x7A, 0x20, 0x12, 0x31, 0x31, 0x30, 0x2F, 0x3E, 0x31, 0x13, 0x38, 0x00,
    // 96-127 cyan dialog
    0x37, 0x3F, 0x3A, 0x13, 0x13, 0x3E, 0x30, 0x3F, 0x3E, 0x20, 0x2B, 0x2F, 0x78, 0x2E, 0x30, 0x70,
    0x7F, 0x7E, 0x1F, 0x2F, 0x1A, 0x20, 0x32, 0x31, 0x71, 0x70, 0x2F, 0x7E, 0x71, 0x13, 0x78, 0x00};

// Without colours a terminal shows each attribute with text attributes (see the screen
// layer): 07 plain, 0F bold, 70 reverse, 7F reverse and bold, 01 underlined, 71 reverse and
// underlined. Windows are plain on a reverse desktop with their selection in reverse; menus,
// the status line and dialogs are reverse with the highlighted item plain; shortcut letters
// are underlined; fields and lists inside dialogs are plain. A focused button looks like a
// plain one, so the button marks itself with arrows; the default button is bold.
constexpr std::uint8_t P = 0x07, B = 0x0F, R = 0x70, RB = 0x7F, U = 0x01, RU = 0x71;

constexpr std::uint8_t monoDialog[32] = {
    R,  RB, RB, P, P, R, R, RB, RU, P, B, P, P, U, R, R, // frame to the button shadow
    RB, RU, P,  R, B, P, R, P,  P,  P, R, B, P, P, R, 0, // clusters to the reserved entry
};

constexpr std::array<std::uint8_t, appPaletteSize> monoPalette() {
    std::array<std::uint8_t, appPaletteSize> out{};
    const std::uint8_t head[31] = {R,                         // 1 desktop
                                   R, R,  RU, P, P, U,        // 2-7 menus and status line
                                   P, B,  B,  P, P, P, R, 0,  // 8-15 blue window
                                   P, B,  B,  P, P, P, R, 0,  // 16-23 cyan window
                                   R, RB, RB, P, P, R, P, 0}; // 24-31 gray window
    for (std::size_t i = 0; i < 31; ++i)
        out[i] = head[i];
    for (std::size_t d = 0; d < 3; ++d) // gray, blue and cyan dialogs alike
        for (std::size_t i = 0; i < 32; ++i)
            out[31 + d * 32 + i] = monoDialog[i];
    return out;
}

constexpr std::array<std::uint8_t, appPaletteSize> monoAttrs = monoPalette();

Palette asPalette(const std::array<std::uint8_t, appPaletteSize>& attrs) {
    return {reinterpret_cast<const char*>(attrs.data()), attrs.size()};
}

} // namespace

Palette applicationPalette(PaletteChoice choice) {
    switch (choice) {
    case PaletteChoice::Colour:
        return asPalette(colourAttrs);
    case PaletteChoice::BlackWhite:
    case PaletteChoice::Monochrome:
        return asPalette(monoAttrs);
    }
    return asPalette(colourAttrs);
}

} // namespace ui
