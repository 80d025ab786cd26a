/*
 * Forwards the code page 437 conversions to the unicode library, so the screen code needs no table
 * itself.
 */
#include "platform/screen/cp437.h"

#include "platform/unicode/cp437.h"

namespace screen {

char32_t cp437ToUnicode(std::uint8_t byte) {
    return unicode::cp437ToUnicode(byte);
}

const char* cp437Utf8(std::uint8_t byte) {
    return unicode::cp437Utf8(byte);
}

int unicodeToCp437(char32_t cp) {
    return unicode::unicodeToCp437(cp);
}

} // namespace screen
