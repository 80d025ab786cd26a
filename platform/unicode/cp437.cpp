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

} // namespace unicode
