#include "platform/screen/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/screen/cp437_internal.h"
#include "platform/screen/input_internal.h"

namespace screen {
namespace {

struct Tables {
    std::array<std::array<char, 4>, 256> utf8{};
    // Code point to byte, sorted by code point, for the reverse look-up.
    std::array<std::pair<char32_t, std::uint8_t>, 255 + 5> reverse{};

    Tables() {
        for (int b = 0; b < 256; ++b) {
            const char32_t cp = detail::cp437CodePoints[b];
            auto& out = utf8[b];
            if (cp < 0x80) {
                out[0] = static_cast<char>(cp);
            } else if (cp < 0x800) {
                out[0] = static_cast<char>(0xC0 | (cp >> 6));
                out[1] = static_cast<char>(0x80 | (cp & 0x3F));
            } else {
                out[0] = static_cast<char>(0xE0 | (cp >> 12));
                out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                out[2] = static_cast<char>(0x80 | (cp & 0x3F));
            }
        }
        // Byte 00 shows as a space too; a typed space must give 20, so 00 is left out.
        std::size_t n = 0;
        for (int b = 1; b < 256; ++b)
            reverse[n++] = {detail::cp437CodePoints[b], static_cast<std::uint8_t>(b)};
        // Look-alikes people type for the Greek letters and symbols of the upper half.
        reverse[n++] = {0x03B2, 0xE1}; // beta for sharp s
        reverse[n++] = {0x03BC, 0xE6}; // Greek mu for micro sign
        reverse[n++] = {0x2126, 0xEA}; // ohm sign for omega
        reverse[n++] = {0x2205, 0xED}; // empty set for phi
        reverse[n++] = {0x2208, 0xEE}; // element of for epsilon
        std::sort(reverse.begin(), reverse.end());
    }
};

const Tables& tables() {
    static const Tables t;
    return t;
}

} // namespace

char32_t cp437ToUnicode(std::uint8_t byte) {
    return detail::cp437CodePoints[byte];
}

const char* cp437Utf8(std::uint8_t byte) {
    return tables().utf8[byte].data();
}

int unicodeToCp437(char32_t cp) {
    const auto& rev = tables().reverse;
    auto it = std::lower_bound(rev.begin(), rev.end(), std::pair<char32_t, std::uint8_t>{cp, 0});
    if (it == rev.end() || it->first != cp)
        return -1;
    return it->second;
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
