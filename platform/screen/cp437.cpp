#include "platform/screen/cp437.h"

#include "platform/screen/input_internal.h"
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

std::string cp437ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes)
        out += cp437Utf8(static_cast<std::uint8_t>(c));
    return out;
}

std::string utf8ToCp437(std::string_view utf8) {
    std::string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp = 0;
        const int len = detail::decodeUtf8(utf8.substr(i), cp);
        if (len <= 0) {
            ++i; // a stray continuation byte, an invalid lead or a cut-off last character
            continue;
        }
        i += static_cast<std::size_t>(len);
        if (const int b = unicodeToCp437(cp); b >= 0)
            out += static_cast<char>(b);
    }
    return out;
}

} // namespace screen
