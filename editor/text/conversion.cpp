#include "editor/text/conversion.h"

#include "platform/unicode/cp437.h"
#include "platform/unicode/unicode.h"

namespace editor {

std::string cp437ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<std::uint8_t>(c);
        if (b < 0x80)
            out += c;
        else
            out += unicode::cp437Utf8(b);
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
        const std::size_t size = unicode::characterSize(utf8, i, first);
        char32_t cp = 0;
        if (unicode::decode(utf8.substr(i), cp) == 0) {
            out += utf8[i++]; // no UTF-8: the byte it was
            continue;
        }
        // One code point, or several that compose to one.
        const std::string_view character = utf8.substr(i, size);
        const char32_t whole = static_cast<std::size_t>(unicode::decode(character, cp)) == size
                                   ? cp
                                   : unicode::composed(character);
        const int byte = whole == 0     ? -1
                         : whole < 0x80 ? static_cast<int>(whole)
                                        : unicode::exactCp437(whole);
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

bool convertText(std::string_view bytes, TextKind from, TextKind to, std::string& out,
                 char32_t& missing) {
    if (from == to) {
        out.assign(bytes);
        return true;
    }
    if (to == TextKind::Utf8) {
        out = cp437ToUtf8(bytes);
        return true;
    }
    return utf8ToCp437(bytes, out, missing);
}

} // namespace editor
