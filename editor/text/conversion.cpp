/*
 * Copies bytes unchanged between equal kinds and otherwise picks the converter by the target kind.
 */
#include "editor/text/conversion.h"

#include "platform/unicode/cp437.h"
#include "platform/unicode/unicode.h"

namespace editor {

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
    // Only this path can return false; the others leave missing untouched.
    return utf8ToCp437(bytes, out, missing);
}

} // namespace editor
