#pragma once
// How many colours a terminal offers, from its terminfo entry, for the monochrome decision.
// Used by the terminal device; kept apart so it is tested without a terminal.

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

} // namespace screen
