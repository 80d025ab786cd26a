#pragma once
// Number writing shared by the renderer's files; used only inside this folder.

#include <string>

namespace screen::detail {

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

inline int digits(int n) {
    return n < 10 ? 1 : n < 100 ? 2 : n < 1000 ? 3 : n < 10000 ? 4 : 5;
}

} // namespace screen::detail
