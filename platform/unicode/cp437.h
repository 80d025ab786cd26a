#pragma once
// Code page 437 against Unicode: the code point each byte stands for, and the byte of a code
// point. The screen shows bytes through it and the spelling engine, whose words are code page
// 437 bytes, meets UTF-8 text through it. The table is generated at build time from
// data/cp437.tsv.

#include <cstdint>
#include <string>
#include <string_view>

namespace unicode {

// The code point shown for a byte (graphic glyphs for 01-1F and 7F; a space for 00).
char32_t cp437ToUnicode(std::uint8_t byte);

// The UTF-8 form of that code point, 1 to 3 bytes, NUL-terminated.
const char* cp437Utf8(std::uint8_t byte);

// The byte for a code point, or -1 when code page 437 has none. U+0020 gives 20, never 00.
// A few look-alikes are accepted too (beta for sharp s E1, micro sign's Greek mu E6,
// ohm sign for omega EA, empty set ED, element of EE), as a typed character wants them.
int unicodeToCp437(char32_t cp);

// The byte whose code point is exactly cp, or -1: no look-alikes, since a word must come back
// with the letters it went in with.
int exactCp437(char32_t cp);

// Code page 437 bytes as UTF-8: ASCII (controls too) as it is, every other byte as the
// character the code page shows for it. Always possible.
std::string cp437ToUtf8(std::string_view bytes);

// UTF-8 as code page 437: each character as the byte that shows exactly it (a letter and its
// combining mark as the one letter they compose to, e with U+0301 as 82). A byte that is no
// valid UTF-8 stays the byte it is. False, with missing set to the first code point of the
// first character the code page lacks, when there is such a character; with replace set, that
// character becomes "?" instead and the result is true.
bool utf8ToCp437(std::string_view utf8, std::string& out, char32_t& missing, bool replace = false);

// A name (a file's, a path) as text of code page 437 shows it: a UTF-8 name, as the names of a
// Linux system are, character by character, "?" for one the code page lacks; any other name
// byte for byte. For showing only: the name itself is kept as it is.
std::string shownName(std::string_view name);

} // namespace unicode
