#pragma once
// The small mixed UTF-8 text the character tests share: Latin letters with accents (one
// precomposed, one an e with a combining acute), a TAB, two wide characters, a four-byte emoji.
// Its characters and their byte and cell places are spelled out below, so a test names places
// by what stands there.

#include <cstdint>
#include <string>
#include <vector>

namespace editor_test {

//  c  a  f  é     ' '  e+U+0301  t  é     TAB  日        本        ' '  😀           !
//  0  1  2  3 4   5    6 7 8     9  10 11 12   13 14 15  16 17 18  19   20 21 22 23  24 | 25
inline const std::string mixedUtf8 = "caf\xC3\xA9 e\xCC\x81t\xC3\xA9\t\xE6\x97\xA5\xE6\x9C\xAC "
                                     "\xF0\x9F\x98\x80!";

// Where each character starts, and the text's end.
inline const std::vector<std::uint16_t> mixedStarts = {0,  1,  2,  3,  5,  6,  9, 10,
                                                       12, 13, 16, 19, 20, 24, 25};
// The screen column of each of those places: the TAB runs to column 16, the wide characters
// and the emoji take two cells each.
inline const std::vector<int> mixedColumns = {0, 1, 2, 3, 4, 5, 6, 7, 8, 16, 18, 20, 21, 23, 24};

} // namespace editor_test
