#pragma once
// Code page 437 against Unicode: how each byte is shown, and which byte a typed character is.
// The table itself is the unicode library's (platform/unicode/cp437.h).

#include <cstdint>

namespace screen {

// The code point shown for a byte (graphic glyphs for 01-1F and 7F; a space for 00).
char32_t cp437ToUnicode(std::uint8_t byte);

// The UTF-8 form of that code point, 1 to 3 bytes, NUL-terminated.
const char* cp437Utf8(std::uint8_t byte);

// The byte for a code point, or -1 when code page 437 has none. U+0020 gives 20, never 00.
// A few look-alikes are accepted too (beta for sharp s E1, micro sign's Greek mu E6,
// ohm sign for omega EA, empty set ED, element of EE).
int unicodeToCp437(char32_t cp);

} // namespace screen
