// Find, replace and search again over the text after the cursor.

#include <cstring>
#include <string>

#include "editor/text/editor_core.h"
#include "editor/text/editor_settings.h"

namespace editor {

namespace {

constexpr std::uint16_t notFound = 0xFFFF;

std::uint8_t fold(std::uint8_t c) {
    return c >= 'a' && c <= 'z' ? c - 32 : c;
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
    const std::uint8_t first = static_cast<std::uint8_t>(folded[0]) & ~0x20;
    std::size_t last = size - text.size();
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

bool EditorCore::search(std::string_view what, std::uint16_t options) {
    std::uint16_t p = cursor;
    for (;;) {
        // From the cursor on, the text lies in one piece after the gap.
        const std::uint8_t* block = buffer + physicalIndex(p);
        std::uint16_t size = static_cast<std::uint16_t>(textLength - p);
        std::uint16_t offset = (options & findCaseSensitive) ? scanExact(block, size, what)
                                                             : scanFolded(block, size, what);
        if (offset == notFound)
            return false;
        std::uint16_t i = static_cast<std::uint16_t>(p + offset);
        std::uint16_t after = static_cast<std::uint16_t>(i + what.size());
        if ((options & findWholeWords) &&
            ((i > 0 && isWordChar(charAt(static_cast<std::uint16_t>(i - 1)))) ||
             (after < textLength && isWordChar(charAt(after))))) {
            p = static_cast<std::uint16_t>(i + 1);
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
    std::uint16_t answer;
    do {
        answer = cmCancel;
        if (!search(s.findText.view(), s.options)) {
            if (!((s.options & findReplaceAll) && (s.options & findDoReplace)))
                EditorDialogHook::call(dlgNotFound);
        } else if (s.options & findDoReplace) {
            answer = cmYes;
            if (s.options & findPromptReplace)
                answer = EditorDialogHook::call(dlgReplacePrompt, cursorScreenPoint());
            if (answer == cmYes)
                replaceSelection(s.findText.view(), s.replaceText.view());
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
