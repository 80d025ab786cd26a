// The text core's editing operations: typing, new lines, deletions, tabs, the clipboard and
// the stamps.

#include <algorithm>
#include <cstdio>
#include <string>

#include "editor/text/conversion.h"
#include "editor/text/edit_history.h"
#include "editor/text/editor_core.h"
#include "editor/text/history_step_internal.h"
#include "platform/unicode/cp437.h"
#include "platform/unicode/unicode.h"

namespace editor {

namespace {

const char* const dayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};
const char* const monthNames[12] = {"January",   "February", "March",    "April",
                                    "May",       "June",     "July",     "August",
                                    "September", "October",  "November", "December"};

} // namespace

void EditorCore::typeChar(std::uint8_t ch, bool centerCursor, bool takeLock) {
    typeText(std::string_view(reinterpret_cast<const char*>(&ch), 1), centerCursor, takeLock);
}

bool EditorCore::typeCodePoint(char32_t cp, std::uint8_t ch, bool centerCursor) {
    if (kind == TextKind::Cp437) {
        if (cp != 0 && ch == 0) {
            EditorDialogHook::call(dlgNotInCodePage, &cp);
            return false;
        }
        typeChar(ch, centerCursor);
        return true;
    }
    if (cp == 0)
        cp = ch < 0x80 ? ch : unicode::cp437ToUnicode(ch);
    char bytes[4];
    const int n = unicode::encode(cp, bytes);
    if (n == 0)
        return false;
    typeText(std::string_view(bytes, static_cast<std::size_t>(n)), centerCursor);
    return true;
}

void EditorCore::typeText(std::string_view bytes, bool centerCursor, bool takeLock) {
    HistoryStepScope step(*this, StepRun::Typing);
    if (takeLock)
        lock();
    if (overwrite && selStart == selEnd && cursor != lineEndOf(cursor))
        selEnd = nextCharPos(cursor);
    insertText(bytes);
    if (wordWrap && cursorCol > rightMargin)
        wrapLine(centerCursor, WrapFor::Typing);
    trackCursor(centerCursor);
    unlock();
}

void EditorCore::trimLineEnd(std::uint8_t selMode) {
    std::uint16_t p = cursor;
    std::uint16_t e = lineEndOf(cursor);
    std::uint16_t s = lineStartOf(cursor);
    std::uint16_t b = e;
    while (b > s && charAt(prevCharPos(b)) == ' ')
        b = prevCharPos(b);
    if (b < e) {
        setSelection(b, e, true);
        deleteSelection();
        adjustMarkers(0, static_cast<std::uint16_t>(e - b), b, e);
    }
    p = std::min(p, cursor);
    moveCursor(p, selMode);
}

void EditorCore::breakLine(std::uint8_t selMode) {
    std::uint16_t s = lineStartOf(cursor);
    trimLineEnd(selMode);
    std::uint16_t i = s;
    while (i < cursor && (charAt(i) == ' ' || charAt(i) == TAB))
        ++i;
    std::string indent;
    for (std::uint16_t q = s; q < i; ++q)
        indent.push_back(static_cast<char>(charAt(q)));
    insertText("\r\n", 2, false);
    if (autoIndent && !indent.empty())
        insertText(indent);
    std::uint16_t n = textLength;
    std::uint16_t p = cursor;
    moveCursor(moveLines(cursor, -1), selMode);
    trimLineEnd(selMode);
    if (textLength < n)
        p = static_cast<std::uint16_t>(p - (n - textLength));
    moveCursor(p, selMode);
}

void EditorCore::splitLine(std::uint8_t selMode) {
    breakLine(selMode);
    moveCursor(lineEndOf(moveLines(cursor, -1)), selMode);
}

void EditorCore::deleteRange(std::uint16_t start, std::uint16_t end, bool preferSelection) {
    adjustMarkers(0, static_cast<std::uint16_t>(end - start), start, end);
    if (selStart != selEnd && preferSelection) {
        deleteSelection();
        return;
    }
    setSelection(cursor, end, true);
    deleteSelection();
    setSelection(start, cursor, false);
    deleteSelection();
}

void EditorCore::tab(std::uint8_t selMode) {
    int c = cursorCol + 1;
    int len = static_cast<int>(tabRuler.size());
    int i = 0;
    for (int n = c + 1; n <= len; ++n) {
        if (tabRuler.text[n - 1] != ' ') {
            i = n;
            break;
        }
    }
    if (i == 0)
        i = len > c ? len : c + 1;
    auto toNextLine = [&] { moveCursor(lineStartOf(moveLines(cursor, 1)), selMode); };
    if (!overwrite) {
        if (i > rightMargin || i > len) {
            toNextLine();
        } else {
            std::string spaces(static_cast<std::size_t>(i - c), ' ');
            insertText(spaces);
        }
        return;
    }
    // The cursor passes i - c cells' worth of characters (a TAB counting one), as many
    // characters as that in a code page 437 text.
    for (int k = 0; k < i - c;) {
        if (i > spanCells(lineStartOf(cursor), lineEndOf(cursor)) || i > len) {
            toNextLine();
            return;
        }
        k += std::max(1, cellsAt(cursor));
        if (cursor < textLength)
            moveCursor(nextCharPos(cursor), selMode);
    }
}

void EditorCore::editTabRuler() {
    ShortString<74> t = tabRuler;
    if (EditorDialogHook::call(dlgTabRuler, &t) == cmCancel)
        return;
    std::size_t n = t.size();
    while (n > 0 && static_cast<std::uint8_t>(t.text[n - 1]) <= 32)
        --n;
    tabRuler = ShortString<74>{};
    tabRuler.assign(std::string_view(t.text, n));
}

bool EditorCore::insertFrom(EditorCore& source) {
    const bool intoClipboard = this == clipboard;
    // The clipboard that holds nothing but its last copy takes the kind of the next one.
    if (source.kind != kind && intoClipboard && selStart == 0 && selEnd == textLength)
        kind = source.kind;
    if (source.kind == kind)
        return insertBytes(&source.buffer, source.physicalIndex(source.selStart),
                           static_cast<std::uint16_t>(source.selEnd - source.selStart), undoEnabled,
                           intoClipboard);
    std::string bytes;
    char32_t missing = 0;
    if (!convertText(source.textBetween(source.selStart, source.selEnd), source.kind, kind, bytes,
                     missing)) {
        if (!intoClipboard) {
            EditorDialogHook::call(dlgPasteNotInCodePage, &missing);
            return false;
        }
        // The clipboard keeps what it held beside the selection, read as UTF-8 from now on,
        // so that the copy goes in whole.
        if (!becomeUtf8())
            return false;
        bytes = source.textBetween(source.selStart, source.selEnd);
    }
    std::uint8_t* from = reinterpret_cast<std::uint8_t*>(bytes.data());
    return insertBytes(&from, 0, static_cast<std::uint16_t>(bytes.size()), undoEnabled,
                       intoClipboard);
}

bool EditorCore::becomeUtf8() {
    if (kind == TextKind::Utf8)
        return true;
    const std::string before = cp437ToUtf8(textBetween(0, selStart));
    const std::string selected = cp437ToUtf8(textBetween(selStart, selEnd));
    const std::string after = cp437ToUtf8(textBetween(selEnd, textLength));
    const std::string whole = before + selected + after;
    const bool cursorAtStart = cursor == selStart && selStart != selEnd;
    setSelection(0, textLength, false);
    std::uint8_t* from = reinterpret_cast<std::uint8_t*>(const_cast<char*>(whole.data()));
    if (!insertBytes(&from, 0,
                     static_cast<std::uint16_t>(std::min<std::size_t>(whole.size(), 0xFFFF)), false,
                     false))
        return false;
    kind = TextKind::Utf8;
    setSelection(static_cast<std::uint16_t>(before.size()),
                 static_cast<std::uint16_t>(before.size() + selected.size()), cursorAtStart);
    return true;
}

bool EditorCore::copyToClipboard() {
    if (clipboard == nullptr || clipboard == this)
        return false;
    bool result = clipboard->insertFrom(*this);
    selecting = false;
    update(updCursor);
    return result;
}

void EditorCore::cutToClipboard() {
    if (!copyToClipboard())
        return;
    adjustMarkers(0, static_cast<std::uint16_t>(selEnd - selStart), selStart, selEnd);
    deleteSelection();
}

void EditorCore::pasteFromClipboard() {
    if (clipboard == nullptr || clipboard == this)
        return;
    if (wordWrap && cursorCol > rightMargin) {
        EditorDialogHook::call(dlgPasteNoRoom);
        return;
    }
    if (clipboard->kind == kind) {
        if (cursor == selStart)
            adjustMarkers(static_cast<std::uint16_t>(clipboard->selEnd - clipboard->selStart), 0,
                          clipboard->selStart, clipboard->selEnd);
        insertFrom(*clipboard);
        return;
    }
    // From a clipboard of the other kind the text comes converted, or not at all.
    std::string bytes;
    char32_t missing = 0;
    if (!convertText(clipboard->textBetween(clipboard->selStart, clipboard->selEnd),
                     clipboard->kind, kind, bytes, missing)) {
        EditorDialogHook::call(dlgPasteNotInCodePage, &missing);
        return;
    }
    if (bytes.size() > maxTextSize) {
        EditorDialogHook::call(dlgNoMemory);
        return;
    }
    const auto length = static_cast<std::uint16_t>(bytes.size());
    if (cursor == selStart)
        adjustMarkers(length, 0, selStart, static_cast<std::uint16_t>(selStart + length));
    std::uint8_t* from = reinterpret_cast<std::uint8_t*>(bytes.data());
    insertBytes(&from, 0, length, undoEnabled, false);
}

bool EditorCore::insertPasted(std::string_view utf8, std::size_t size, bool centerCursor) {
    if (size == 0)
        return true;
    std::string converted;
    std::string_view text = utf8;
    if (kind == TextKind::Cp437 && size == utf8.size()) {
        char32_t missing = 0;
        if (!utf8ToCp437(utf8, converted, missing)) {
            EditorDialogHook::call(dlgPasteNotInCodePage, &missing);
            return false;
        }
        text = converted;
        size = converted.size();
    }
    const std::size_t capacity = std::min<std::uint32_t>(textCapacity(), maxTextSize);
    const std::size_t kept = textLength - static_cast<std::size_t>(selEnd - selStart);
    if (size > text.size() || kept + size > capacity) {
        PasteTooLarge problem{size, capacity > kept ? capacity - kept : 0};
        EditorDialogHook::call(dlgPasteTooLarge, &problem);
        return false;
    }
    // The one-level undo record takes room in the block too; a paste that fits the text goes
    // in at the cost of the record rather than be refused for it.
    bool recordUndo = undoEnabled;
    if (textLength + undoDeleted + size > capacity) {
        undoDeleted = 0;
        undoInserted = 0;
        // The selection it replaces would be saved for undo, which there is no room for.
        recordUndo = recordUndo && textLength + size <= capacity;
    }
    lock();
    if (!noMarkerAdjust)
        adjustMarkers(static_cast<std::uint16_t>(text.size()), 0, selStart, selEnd);
    std::uint8_t* source = reinterpret_cast<std::uint8_t*>(const_cast<char*>(text.data()));
    const bool done =
        insertBytes(&source, 0, static_cast<std::uint16_t>(text.size()), recordUndo, false);
    trackCursor(centerCursor);
    unlock();
    return done;
}

void EditorCore::copyWord() {
    std::uint16_t e = lineEndOf(cursor);
    if (charAt(cursor) == ' ' || cursor == e)
        return;
    selecting = false;
    setSelection(cursor, cursor, false);
    selecting = true;
    while (charAt(nextCharPos(cursor)) > 32 && cursor < e)
        moveCursor(nextCharPos(cursor), selExtend);
    moveCursor(nextCharPos(cursor), selExtend);
    copyToClipboard();
}

void EditorCore::replaceSelection(std::string_view found, std::string_view replacement) {
    int diff = static_cast<int>(replacement.size()) - static_cast<int>(found.size());
    // The margin counts cells, the bookmarks bytes.
    const int cellDiff = cellsOf(replacement, kind) - cellsOf(found, kind);
    if (wordWrap && cursorCol + cellDiff > rightMargin) {
        EditorDialogHook::call(dlgReplaceNoRoom);
        return;
    }
    HistoryStepScope step(*this, StepRun::None); // one step, also for the spell check's words
    lock();
    noMarkerAdjust = true;
    if (diff < 0)
        adjustMarkers(0, static_cast<std::uint16_t>(-diff),
                      static_cast<std::uint16_t>(cursor + diff), cursor);
    else if (diff > 0)
        adjustMarkers(static_cast<std::uint16_t>(diff), 0, cursor,
                      static_cast<std::uint16_t>(cursor + diff));
    insertText(replacement);
    noMarkerAdjust = false;
    trackCursor(false);
    unlock();
}

std::string EditorCore::dateText(const std::tm& t) {
    char text[64];
    int day = t.tm_wday >= 0 && t.tm_wday < 7 ? t.tm_wday : 0;
    int month = t.tm_mon >= 0 && t.tm_mon < 12 ? t.tm_mon : 0;
    std::snprintf(text, sizeof text, "%s  %s %d, %d", dayNames[day], monthNames[month], t.tm_mday,
                  t.tm_year + 1900);
    return text;
}

std::string EditorCore::timeText(const std::tm& t) {
    char text[32];
    int hour = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
    std::snprintf(text, sizeof text, "%d:%02d %s", hour, t.tm_min, t.tm_hour >= 12 ? "pm" : "am");
    return text;
}

void EditorCore::insertStamp(std::string_view stamp, std::uint8_t selMode) {
    insertText(stamp);
    moveCursor(lineEndOf(cursor), selMode);
}

void EditorCore::toggleOverwrite() {
    overwrite = !overwrite;
    overwriteChanged();
}

} // namespace editor
