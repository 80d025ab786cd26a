#include "platform/unicode/cp437.h"

#include <algorithm>
#include <array>

#include "platform/unicode/cp437_internal.h"
#include "platform/unicode/unicode.h"

namespace unicode {
namespace {

constexpr int lookAlikes = 5;

struct Entry {
    char32_t cp;
    std::uint8_t byte;
    bool lookAlike;
    bool operator<(const Entry& o) const { return cp < o.cp; }
};

struct Tables {
    std::array<std::array<char, 4>, 256> utf8{};
    // Code point to byte, sorted by code point, for the reverse look-up.
    std::array<Entry, 255 + lookAlikes> reverse{};

    Tables() {
        for (int b = 0; b < 256; ++b)
            encode(detail::cp437CodePoints[b], utf8[b].data());
        // Byte 00 shows as a space too; a typed space must give 20, so 00 is left out.
        std::size_t n = 0;
        for (int b = 1; b < 256; ++b)
            reverse[n++] = {detail::cp437CodePoints[b], static_cast<std::uint8_t>(b), false};
        // Look-alikes people type for the Greek letters and symbols of the upper half.
        reverse[n++] = {0x03B2, 0xE1, true}; // beta for sharp s
        reverse[n++] = {0x03BC, 0xE6, true}; // Greek mu for micro sign
        reverse[n++] = {0x2126, 0xEA, true}; // ohm sign for omega
        reverse[n++] = {0x2205, 0xED, true}; // empty set for phi
        reverse[n++] = {0x2208, 0xEE, true}; // element of for epsilon
        std::sort(reverse.begin(), reverse.end());
    }
};

const Tables& tables() {
    static const Tables t;
    return t;
}

const Entry* find(char32_t cp) {
    const auto& rev = tables().reverse;
    auto it = std::lower_bound(rev.begin(), rev.end(), Entry{cp, 0, false});
    return it == rev.end() || it->cp != cp ? nullptr : &*it;
}

} // namespace

char32_t cp437ToUnicode(std::uint8_t byte) {
    return detail::cp437CodePoints[byte];
}

const char* cp437Utf8(std::uint8_t byte) {
    return tables().utf8[byte].data();
}

int unicodeToCp437(char32_t cp) {
    const Entry* e = find(cp);
    return e == nullptr ? -1 : e->byte;
}

int exactCp437(char32_t cp) {
    const Entry* e = find(cp);
    return e == nullptr || e->lookAlike ? -1 : e->byte;
}

std::string cp437ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<std::uint8_t>(c);
        if (b < 0x80)
            out += c;
        else
            out += cp437Utf8(b);
    }
    return out;
}

bool utf8ToCp437(std::string_view utf8, std::string& out, char32_t& missing, bool replace) {
    out.clear();
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto b = static_cast<std::uint8_t>(utf8[i]);
        if (b < 0x80 && (i + 1 >= utf8.size() || static_cast<std::uint8_t>(utf8[i + 1]) < 0xCC)) {
            out += utf8[i++];
            continue;
        }
        char32_t first = 0;
        const std::size_t size = characterSize(utf8, i, first);
        char32_t cp = 0;
        if (decode(utf8.substr(i), cp) == 0) {
            out += utf8[i++]; // no UTF-8: the byte it was
            continue;
        }
        // One code point, or several that compose to one.
        const std::string_view character = utf8.substr(i, size);
        const char32_t whole =
            static_cast<std::size_t>(decode(character, cp)) == size ? cp : composed(character);
        const int byte = whole == 0     ? -1
                         : whole < 0x80 ? static_cast<int>(whole)
                                        : exactCp437(whole);
        if (byte >= 0) {
            out += static_cast<char>(byte);
        } else if (replace) {
            out += '?';
        } else {
            missing = first;
            return false;
        }
        i += size;
    }
    return true;
}

std::string shownName(std::string_view name) {
    if (!isValid(name) || isAscii(name))
        return std::string(name);
    std::string out;
    char32_t missing = 0;
    (void)utf8ToCp437(name, out, missing, true);
    return out;
}

} // namespace unicode
