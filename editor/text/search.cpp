// Find, replace and search again over the text after the cursor.

#include <cstring>
#include <string>

#include "editor/text/conversion.h"
#include "editor/text/editor_core.h"
#include "editor/text/editor_settings.h"
#include "platform/unicode/unicode.h"

namespace editor {

namespace {

constexpr std::uint16_t notFound = 0xFFFF;

std::uint8_t fold(std::uint8_t c) {
    return c >= 'a' && c <= 'z' ? c - 32 : c;
}

// The folded code points of a UTF-8 text (a byte that is no UTF-8 as a value no code point
// has, so that it matches nothing).
std::u32string foldedCodePoints(std::string_view utf8) {
    std::u32string out;
    const auto* p = reinterpret_cast<const std::uint8_t*>(utf8.data());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = 0;
        const int len = unicode::decode(p + i, utf8.size() - i, cp);
        out += len > 0 ? unicode::foldCase(cp) : char32_t{0x110000};
        i += len > 0 ? static_cast<std::size_t>(len) : 1;
    }
    return out;
}

// The first place in block where folded (ASCII folded to capitals) stands, ignoring the case
// of ASCII letters; scanFolded without its copy of the search text.
std::uint16_t scanUpper(const std::uint8_t* block, std::size_t size, const std::string& folded) {
    if (folded.size() > size)
        return notFound;
    const std::uint8_t first = static_cast<std::uint8_t>(folded[0]) & ~0x20;
    const std::size_t last = size - folded.size();
    for (std::size_t i = 0; i <= last; ++i) {
        if ((block[i] & ~0x20) != first)
            continue;
        std::size_t k = 0;
        while (k < folded.size() && fold(block[i + k]) == static_cast<std::uint8_t>(folded[k]))
            ++k;
        if (k == folded.size())
            return static_cast<std::uint16_t>(i);
    }
    return notFound;
}

// Whether the code points at block[at..] fold to what, and the bytes they take.
bool matchesFolded(const std::uint8_t* block, std::size_t size, std::size_t at,
                   const std::u32string& what, std::size_t& length) {
    std::size_t i = at;
    for (char32_t want : what) {
        if (i >= size)
            return false;
        char32_t cp = block[i];
        int len = 1;
        if (cp >= 0x80) {
            len = unicode::decode(block + i, size - i, cp);
            if (len == 0)
                return false;
        }
        if (unicode::foldCase(cp) != want)
            return false;
        i += static_cast<std::size_t>(len);
    }
    length = i - at;
    return true;
}

} // namespace

std::uint16_t EditorCore::scanExact(const std::uint8_t* block, std::uint16_t size,
                                    std::string_view text) {
    if (size == 0 || text.empty() || text.size() > size)
        return notFound;
    const std::uint8_t first = static_cast<std::uint8_t>(text[0]);
    const std::uint8_t* p = block;
    const std::uint8_t* last = block + size - text.size(); // last place a match can start
    while (p <= last) {
        const void* hit = std::memchr(p, first, static_cast<std::size_t>(last - p) + 1);
        if (hit == nullptr)
            return notFound;
        p = static_cast<const std::uint8_t*>(hit);
        if (std::memcmp(p + 1, text.data() + 1, text.size() - 1) == 0)
            return static_cast<std::uint16_t>(p - block);
        ++p;
    }
    return notFound;
}

std::uint16_t EditorCore::scanFolded(const std::uint8_t* block, std::uint16_t size,
                                     std::string_view text) {
    if (size == 0 || text.empty() || text.size() > size)
        return notFound;
    std::string folded(text);
    for (char& c : folded)
        c = static_cast<char>(fold(static_cast<std::uint8_t>(c)));
    return scanUpper(block, size, folded);
}

std::uint16_t EditorCore::scanUtf8(std::uint16_t from, std::string_view what, bool folded,
                                   std::uint16_t& length) const {
    if (what.empty() || from >= textLength)
        return notFound;
    // From a place at or after the cursor the text lies in one piece after the gap.
    const std::uint8_t* block = buffer + physicalIndex(from);
    const std::size_t size = textLength - from;
    // A match begins and ends where characters do: not on the e of an e with its mark.
    auto whole = [&](std::size_t at, std::size_t len) {
        const auto start = static_cast<std::uint16_t>(from + at);
        const auto end = static_cast<std::uint16_t>(start + len);
        return charStart(start) == start && (end >= textLength || charStart(end) == end);
    };
    if (!folded) {
        for (std::size_t at = 0; at < size;) {
            const std::uint16_t hit =
                scanExact(block + at, static_cast<std::uint16_t>(size - at), what);
            if (hit == notFound)
                return notFound;
            at += hit;
            if (whole(at, what.size())) {
                length = static_cast<std::uint16_t>(what.size());
                return static_cast<std::uint16_t>(from + at);
            }
            ++at;
        }
        return notFound;
    }
    // A stretch of text that is all ASCII folds as it always has: an ASCII search text is
    // found there by the byte scan (no ASCII letter folds to one beyond ASCII, and none beyond
    // to an ASCII one but the Kelvin sign, which is no ASCII byte); the rest is tried code
    // point by code point. The stretches are short, so a search near the cursor stays cheap.
    const bool asciiWanted = unicode::isAscii(what);
    std::string upper(what); // for the byte scan
    for (char& c : upper)
        c = static_cast<char>(fold(static_cast<std::uint8_t>(c)));
    std::u32string want;
    bool starts[256];
    bool slowReady = false;
    auto readySlow = [&] {
        // Only bytes that can start the first code point are tried: the ASCII letter in
        // either case, or any lead byte (a code point beyond ASCII may fold to anything).
        want = foldedCodePoints(what);
        std::fill(std::begin(starts), std::end(starts), false);
        std::fill(std::begin(starts) + 0xC0, std::end(starts), true);
        if (const char32_t first = want[0]; first < 0x80) {
            starts[first] = true;
            if (first >= 'a' && first <= 'z')
                starts[first - 32] = true;
        }
        slowReady = true;
    };
    constexpr std::size_t stretch = 256;
    for (std::size_t at = 0; at < size;) {
        const std::size_t count = std::min(stretch, size - at);
        // A match that starts in this stretch may end in the next.
        const std::size_t reach = std::min(size - at, count + what.size() - 1);
        if (asciiWanted && unicode::isAscii(block + at, reach)) {
            const std::uint16_t hit = scanUpper(block + at, reach, upper);
            if (hit == notFound) {
                at += count;
                continue;
            }
            // A mark just past the stretch may still join its last letter.
            if (whole(at + hit, what.size())) {
                length = static_cast<std::uint16_t>(what.size());
                return static_cast<std::uint16_t>(from + at + hit);
            }
        }
        if (!slowReady)
            readySlow();
        for (std::size_t end = at + count; at < end; ++at) {
            if (!starts[block[at]])
                continue;
            std::size_t len = 0;
            if (matchesFolded(block, size, at, want, len) && whole(at, len)) {
                length = static_cast<std::uint16_t>(len);
                return static_cast<std::uint16_t>(from + at);
            }
        }
    }
    return notFound;
}

bool EditorCore::search(std::string_view what, std::uint16_t options) {
    std::uint16_t p = cursor;
    for (;;) {
        // From the cursor on, the text lies in one piece after the gap.
        const std::uint8_t* block = buffer + physicalIndex(p);
        std::uint16_t size = static_cast<std::uint16_t>(textLength - p);
        std::uint16_t length = static_cast<std::uint16_t>(what.size());
        std::uint16_t offset = notFound;
        if (kind == TextKind::Utf8) {
            const std::uint16_t at = scanUtf8(p, what, !(options & findCaseSensitive), length);
            offset = at == notFound ? notFound : static_cast<std::uint16_t>(at - p);
        } else {
            offset = (options & findCaseSensitive) ? scanExact(block, size, what)
                                                   : scanFolded(block, size, what);
        }
        if (offset == notFound)
            return false;
        std::uint16_t i = static_cast<std::uint16_t>(p + offset);
        std::uint16_t after = static_cast<std::uint16_t>(i + length);
        if ((options & findWholeWords) &&
            ((i > 0 && isWordChar(charAt(static_cast<std::uint16_t>(i - 1)))) ||
             (after < textLength && isWordChar(charAt(after))))) {
            p = static_cast<std::uint16_t>(kind == TextKind::Utf8 ? nextCharPos(i) : i + 1);
            continue;
        }
        lock();
        setSelection(i, after, false);
        trackCursor(!cursorVisible());
        unlock();
        return true;
    }
}

void EditorCore::searchLoop() {
    SearchSettings& s = searchSettings;
    // The dialogs' texts are code page 437; a UTF-8 text is searched for their characters.
    const std::string find =
        kind == TextKind::Utf8 ? cp437ToUtf8(s.findText.view()) : std::string(s.findText.view());
    const std::string replacement = kind == TextKind::Utf8 ? cp437ToUtf8(s.replaceText.view())
                                                           : std::string(s.replaceText.view());
    std::uint16_t answer;
    do {
        answer = cmCancel;
        if (!search(find, s.options)) {
            if (!((s.options & findReplaceAll) && (s.options & findDoReplace)))
                EditorDialogHook::call(dlgNotFound);
        } else if (s.options & findDoReplace) {
            answer = cmYes;
            if (s.options & findPromptReplace)
                answer = EditorDialogHook::call(dlgReplacePrompt, cursorScreenPoint());
            // The text found, which ignoring case may have given another form or length.
            if (answer == cmYes)
                replaceSelection(textBetween(selStart, selEnd), replacement);
        }
    } while (answer != cmCancel && (s.options & findReplaceAll));
}

void EditorCore::findCommand() {
    FindRecord record;
    record.findText = searchSettings.findText;
    record.options = searchSettings.options;
    if (EditorDialogHook::call(dlgFind, &record) == cmCancel)
        return;
    searchSettings.findText.assign(record.findText.view());
    searchSettings.options = static_cast<std::uint16_t>(record.options & ~findDoReplace);
    searchLoop();
}

void EditorCore::replaceCommand() {
    ReplaceRecord record;
    record.findText = searchSettings.findText;
    record.replaceText = searchSettings.replaceText;
    record.options = searchSettings.options;
    if (EditorDialogHook::call(dlgReplace, &record) == cmCancel)
        return;
    searchSettings.findText.assign(record.findText.view());
    searchSettings.replaceText.assign(record.replaceText.view());
    searchSettings.options = static_cast<std::uint16_t>(record.options | findDoReplace);
    searchLoop();
}

} // namespace editor
