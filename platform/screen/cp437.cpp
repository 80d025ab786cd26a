#include "platform/screen/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/screen/cp437_internal.h"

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
        const auto lead = static_cast<std::uint8_t>(utf8[i]);
        int len = 0;
        char32_t cp = 0;
        if (lead < 0x80) {
            len = 1;
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            len = 2;
            cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            len = 3;
            cp = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            len = 4;
            cp = lead & 0x07;
        } else {
            ++i; // a stray continuation byte or an invalid lead
            continue;
        }
        bool ok = i + len <= utf8.size();
        for (int k = 1; ok && k < len; ++k) {
            const auto b = static_cast<std::uint8_t>(utf8[i + k]);
            if ((b & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (b & 0x3F);
        }
        if (!ok) {
            ++i;
            continue;
        }
        i += len;
        if (const int b = unicodeToCp437(cp); b >= 0)
            out += static_cast<char>(b);
    }
    return out;
}

} // namespace screen
