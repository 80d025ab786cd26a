// Bracketed paste: what comes between CSI 200~ and CSI 201~ is pasted text, not keys. It is
// gathered and told as one event when the end mark comes, so that a program takes it in as
// it was copied: no auto-indent, no word wrap, no key of it read as a command.

#include <algorithm>

#include "platform/screen/cp437.h"
#include "platform/screen/input_decoder.h"
#include "platform/screen/input_internal.h"

namespace screen {

using detail::decodeUtf8;

void InputDecoder::addPasted(const char* bytes, std::size_t length) {
    // Past the bound only the size is counted, so a program can say how long the paste was.
    const std::size_t room = PasteEvent::maxBytes - paste.text.size();
    paste.text.append(bytes, std::min(length, room));
    paste.size += length;
}

void InputDecoder::addPastedUtf8(const char* bytes, std::size_t length) {
    // A character goes in whole or not at all.
    if (paste.utf8.size() + length <= PasteEvent::maxBytes && paste.utf8Size == paste.utf8.size())
        paste.utf8.append(bytes, length);
    paste.utf8Size += length;
}

std::size_t InputDecoder::parsePaste(std::string_view in, bool atEnd) {
    static constexpr std::string_view endMark = "\x1b[201~";
    const auto b = static_cast<std::uint8_t>(in[0]);
    if (b == 0x1B) {
        if (in.substr(0, endMark.size()) == endMark) {
            inPaste = false;
            pasteAfterCr = false;
            Event e;
            e.kind = EventKind::Paste;
            e.paste = std::move(paste);
            paste = PasteEvent{};
            push(std::move(e));
            return endMark.size();
        }
        if (in.size() < endMark.size() && endMark.substr(0, in.size()) == in && !atEnd)
            return 0;
        return 1; // an escape inside pasted text is not a character
    }
    if (b == '\r' || b == '\n') {
        // Terminals send CR (xterm, tmux) or LF for a line end; the text keeps CR LF.
        if (!(b == '\n' && pasteAfterCr)) {
            addPasted("\r\n", 2);
            addPastedUtf8("\r\n", 2);
        }
        pasteAfterCr = b == '\r';
        return 1;
    }
    pasteAfterCr = false;
    if (b == '\t') {
        addPasted("\t", 1);
        addPastedUtf8("\t", 1);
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
    if (const int byte = unicodeToCp437(cp); byte > 0) {
        const char c = static_cast<char>(byte);
        addPasted(&c, 1);
    }
    if (cp < 0x80 || cp >= 0xA0) // C1 controls are no characters
        addPastedUtf8(in.data(), static_cast<std::size_t>(len));
    return static_cast<std::size_t>(len);
}

std::string pastedLine(std::string_view pasted) {
    std::size_t start = 0;
    for (;;) {
        std::size_t end = pasted.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = pasted.size();
        std::string line(pasted.substr(start, end - start));
        std::replace(line.begin(), line.end(), '\t', ' ');
        if (line.find_first_not_of(' ') != std::string::npos || end == pasted.size())
            return line;
        start = pasted.find_first_not_of("\r\n", end);
        if (start == std::string_view::npos)
            return std::string();
    }
}

} // namespace screen
