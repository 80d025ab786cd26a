// The text core's editing operations: typing, new lines, deletions, tabs, the clipboard and
// the stamps.

#include <algorithm>
#include <cstdio>
#include <string>

#include "editor/text/edit_history.h"
#include "editor/text/editor_core.h"
#include "editor/text/history_step_internal.h"

namespace editor {

namespace {

// Both tables follow the numbering of std::tm: tm_wday counts from 0 for Sunday, tm_mon from 0 for
// January. dateText indexes them directly, so the order must stay.
const char* const dayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};
const char* const monthNames[12] = {"January",   "February", "March",    "April",
                                    "May",       "June",     "July",     "August",
                                    "September", "October",  "November", "December"};

} // namespace

void EditorCore::typeChar(std::uint8_t ch, bool centerCursor, bool takeLock) {
    HistoryStepScope step(*this, StepRun::Typing);
    if (takeLock)
        lock();
    // Overwriting works by selecting the character ahead, so the insert replaces it. At the end of
    // a line nothing is selected, which keeps the line break from being typed over.
    if (overwrite && selStart == selEnd && cursor != lineEndOf(cursor))
        selEnd = nextCharPos(cursor);
    insertText(&ch, 1, false);
    if (wordWrap && cursorCol > rightMargin)
        wrapLine(centerCursor, WrapFor::Typing);
    trackCursor(centerCursor);
    unlock();
}

// Walks back from the line end over spaces only, so a trailing tab stops it, and never past the
// line start. With a line at 10 to 15 ending in three spaces, 12 to 15 goes; a cursor that stood
// at 14 ends at 12, one at 11 stays.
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
    // The copied indent stops at the cursor, so breaking inside the leading blanks repeats only
    // those before it. It is read before the insert moves the cursor. A line of nothing but spaces
    // was just trimmed empty and gives no indent.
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
    // Breaking before "bar" in "foo bar" leaves a space at the end of the upper line, which the
    // first trim could not see. So that line is trimmed again, and the saved position moves back
    // by what went: if the text shrinks from 100 to 99, p drops from 60 to 59.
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
    // Without a preferred selection the range goes in two parts split at the cursor, which must
    // lie within it: for 10 to 20 with the cursor at 14, first 14 to 20, then 10 to 14.
    setSelection(cursor, end, true);
    deleteSelection();
    setSelection(start, cursor, false);
    deleteSelection();
}

void EditorCore::tab(std::uint8_t selMode) {
    int c = cursorCol + 1;
    int len = static_cast<int>(tabRuler.size());
    int i = 0;
    // Ruler column n is text[n - 1]. With cursorCol 3, c is 4 and the search starts at text[4]; a
    // stop at text[8] gives i = 9, so five spaces bring the cursor to column 8, on the stop.
    for (int n = c + 1; n <= len; ++n) {
        if (tabRuler.text[n - 1] != ' ') {
            i = n;
            break;
        }
    }
    // With no stop ahead the ruler's end serves as one; at or past that end, i becomes c + 1,
    // which exceeds len and so leads to the next line.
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
    // Overwrite mode inserts nothing and steps over existing text instead. A line shorter than i
    // sends the cursor to the next line.
    for (int k = 0; k < i - c; ++k) {
        if (i > lineEndOf(cursor) - lineStartOf(cursor) || i > len) {
            toNextLine();
            return;
        }
        if (cursor < textLength)
            moveCursor(nextCharPos(cursor), selMode);
    }
}

void EditorCore::editTabRuler() {
    ShortString<74> t = tabRuler;
    if (EditorDialogHook::call(dlgTabRuler, &t) == cmCancel)
        return;
    // Blanks after the last stop are cut because tab treats the ruler's length as a final stop.
    // The unsigned cast keeps bytes above 127 from counting as blanks.
    std::size_t n = t.size();
    while (n > 0 && static_cast<std::uint8_t>(t.text[n - 1]) <= 32)
        --n;
    tabRuler = ShortString<74>{};
    tabRuler.assign(std::string_view(t.text, n));
}

bool EditorCore::insertFrom(EditorCore& source) {
    // One start index and a length describe the source bytes, so its selection must not straddle
    // the gap.
    return insertBytes(&source.buffer, source.physicalIndex(source.selStart),
                       static_cast<std::uint16_t>(source.selEnd - source.selStart), undoEnabled,
                       this == clipboard);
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
    // A failed copy leaves the text in place, so a cut cannot lose it.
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
    if (cursor == selStart)
        adjustMarkers(static_cast<std::uint16_t>(clipboard->selEnd - clipboard->selStart), 0,
                      clipboard->selStart, clipboard->selEnd);
    insertFrom(*clipboard);
}

bool EditorCore::insertPasted(std::string_view text, std::size_t size, bool centerCursor) {
    if (size == 0)
        return true;
    const std::size_t capacity = std::min<std::uint32_t>(textCapacity(), maxTextSize);
    const std::size_t kept = textLength - static_cast<std::size_t>(selEnd - selStart);
    // A size above text.size() means not all of the paste is at hand, and it is refused whole.
    // Otherwise the replaced selection counts as free room: with capacity 1000, 900 bytes of text
    // and 50 selected, up to 150 fit.
    if (size > text.size() || kept + size > capacity) {
        PasteTooLarge problem{size, capacity > kept ? capacity - kept : 0};
        EditorDialogHook::call(dlgPasteTooLarge, &problem);
        return false;
    }
    // The one-level undo record takes room in the block too; a paste that fits the text goes
    // in at the cost of the record rather than be refused for it.
    bool recordUndo = undoEnabled;
    // With capacity 1000, 900 bytes of text and undoDeleted 30, pasting 80 clears the old record
    // but still records the paste, as 980 fits. Pasting 120 over 50 selected bytes goes in
    // unrecorded, since 1020 does not.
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
    // The loop looks one character ahead and stops on the last one of the word, so the move after
    // it takes that in: from the start of "cat dog" it selects 0 to 3. The copy begins at the
    // cursor, not at the start of the word.
    while (charAt(nextCharPos(cursor)) > 32 && cursor < e)
        moveCursor(nextCharPos(cursor), selExtend);
    moveCursor(nextCharPos(cursor), selExtend);
    copyToClipboard();
}

void EditorCore::replaceSelection(std::string_view found, std::string_view replacement) {
    int diff = static_cast<int>(replacement.size()) - static_cast<int>(found.size());
    if (wordWrap && cursorCol + diff > rightMargin) {
        EditorDialogHook::call(dlgReplaceNoRoom);
        return;
    }
    HistoryStepScope step(*this, StepRun::None); // one step, also for the spell check's words
    lock();
    // Markers shift here by the difference in length alone; the flag keeps the insert from
    // shifting them again for the whole replacement.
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
    // An out-of-range day or month falls back to the first name, so the index stays within its
    // table.
    int day = t.tm_wday >= 0 && t.tm_wday < 7 ? t.tm_wday : 0;
    int month = t.tm_mon >= 0 && t.tm_mon < 12 ? t.tm_mon : 0;
    std::snprintf(text, sizeof text, "%s  %s %d, %d", dayNames[day], monthNames[month], t.tm_mday,
                  t.tm_year + 1900);
    return text;
}

std::string EditorCore::timeText(const std::tm& t) {
    char text[32];
    // Hours 0 and 12 both show as 12, and 13 as 1.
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
