// Bracketed paste: what comes between CSI 200~ and CSI 201~ is pasted text, not keys.

#include "platform/screen/input_decoder.h"
#include "platform/screen/input_internal.h"
#include "platform/screen/keys.h"

namespace screen {

using detail::decodeUtf8;

std::size_t InputDecoder::parsePaste(std::string_view in, bool atEnd) {
    static constexpr std::string_view endMark = "\x1b[201~";
    const auto b = static_cast<std::uint8_t>(in[0]);
    if (b == 0x1B) {
        if (in.substr(0, endMark.size()) == endMark) {
            inPaste = false;
            pasteAfterCr = false;
            return endMark.size();
        }
        if (in.size() < endMark.size() && endMark.substr(0, in.size()) == in && !atEnd)
            return 0;
        return 1; // an escape inside pasted text is not a character
    }
    Mods none;
    if (b == '\r' || b == '\n') {
        if (!(b == '\n' && pasteAfterCr))
            emitWord(kbEnter, none, 0, true);
        pasteAfterCr = b == '\r';
        return 1;
    }
    pasteAfterCr = false;
    if (b == '\t') {
        emitWord(kbTab, none, 0, true);
        return 1;
    }
    if (b < 0x20 || b == 0x7F)
        return 1;
    char32_t cp = 0;
    const int len = decodeUtf8(in, cp);
    if (len == 0)
        return atEnd ? in.size() : 0;
    if (len < 0)
        return 1;
    emitChar(cp, none, 0, true);
    return static_cast<std::size_t>(len);
}

} // namespace screen
