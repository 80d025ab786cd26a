#pragma once
// How many colours a terminal offers, from its terminfo entry, for the monochrome decision,
// and how a PC attribute is shown where there are none. Used by the terminal device and the
// renderer; kept apart so it is tested without a terminal.

#include <cstdint>
#include <string>
#include <string_view>

namespace screen {

// The max_colors number of a compiled terminfo entry (legacy 16-bit or extended 32-bit
// number format); 0 when the entry has none; -1 when the data is not a terminfo entry.
// The data is untrusted: every length is checked against the size.
int terminfoColors(std::string_view data);

// The colours of the terminal named term, from the first terminfo entry found in the usual
// places ($TERMINFO, ~/.terminfo, $TERMINFO_DIRS, /etc/terminfo, /lib/terminfo,
// /usr/share/terminfo); -1 when no entry is found or it cannot be read.
int terminalColors(const std::string& term);

// The display is monochrome: NO_COLOR is set (not empty), or the terminal has fewer than 8
// colours. Without a terminfo entry the name decides: dumb, bare VT models and the "-m" /
// "-mono" entries are monochrome, others are not.
bool monochromeDisplay(const char* noColor, const char* term);

// The text attributes that stand in for a PC attribute's colours on a monochrome display, as
// SGR numbers: 1 bold, 2 faint, 4 underline, 5 blink, 7 reverse. The colours are taken as the
// grey levels a monochrome monitor shows: a light background, or text darker than its
// background, is reverse video; bright text is bold, dark grey on black faint; blue text is
// underlined, as on the monochrome adapter. blinkBit: the screen's blink bit (see Screen).
struct MonoLook {
    bool bold = false;
    bool faint = false;
    bool underline = false;
    bool blink = false;
    bool reverse = false;
    // A blank in this look erased or inserted by the terminal looks the same: erased cells
    // take no reverse or underline.
    bool plainBlank() const { return !reverse && !underline; }
    friend bool operator==(const MonoLook&, const MonoLook&) = default;
};
MonoLook monochromeLook(std::uint8_t attr, bool blinkBit);

} // namespace screen
