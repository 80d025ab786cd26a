#pragma once
// Decimal numbers in the renderer's escape sequences, appended without a temporary string.

#include <string>

namespace screen {

// n in decimal (0 for a negative n).
inline void appendNumber(std::string& out, int n) {
    char buf[12];
    int len = 0;
    unsigned v = n < 0 ? 0u : static_cast<unsigned>(n);
    do {
        buf[len++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    while (len > 0)
        out += buf[--len];
}

} // namespace screen
