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
