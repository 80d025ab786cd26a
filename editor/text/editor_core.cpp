/*
 * Keeps a text in a gap buffer: the bytes before the cursor lie at the block's front, those after
 * it at its end, with the free space between them, so a text position at or past the cursor is
 * read gapLength bytes further on. setSelection moves the gap by shifting the bytes it passes, and
 * insertBytes replaces the selection at the gap, keeping line counts, cursor cache and undo record
 * in step. The position functions work on text positions and hide the gap from their callers. Both
 * primitives end in update, which redraws at once or, while a lock is held, leaves the flags to
 * the last unlock.
 */
#include "editor/text/editor_core.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <new>

#include "editor/text/edit_history.h"
#include "editor/text/editor_settings.h"
#include "platform/unicode/unicode.h"

namespace editor {

EditorCore* EditorCore::clipboard = nullptr;

// The text is judged as a whole. resetText asks this once per loaded text, and the position
// functions then choose their character stepping by the stored kind.
TextKind kindOfText(const std::uint8_t* bytes, std::size_t n) {
    return unicode::isValid(bytes, n) ? TextKind::Utf8 : TextKind::Cp437;
}

EditorCore::EditorCore(std::uint16_t size, BufferInit init)
    : bufferSize(size) {
    undoEnabled = true;
    rightMargin = defaultRightMargin;
    // Puts a stop at columns 5, 10 and so on up to 70. Column n is kept at index n - 1, so the
    // first x is text[4].
    for (int n = 1; n <= 70; ++n)
        tabRuler.text[n - 1] = n % 5 == 0 ? 'x' : ' ';
    tabRuler.length = 70;
    if (init == BufferInit::Now)
        initBuffer();
}

EditorCore::~EditorCore() {
    // A derived editor releases its own block in its destructor; this frees the base one.
    EditorCore::releaseBuffer();
}

void EditorCore::initBuffer() {
    // A growable block may start as no memory at all; what counts is that it could be had.
    if (createBuffer()) {
        valid = true;
    } else {
        EditorDialogHook::call(dlgNoMemory);
        // With size 0, resetText clamps the text to nothing and leaves a gap of 0, so the fields
        // agree with the null buffer.
        bufferSize = 0;
        valid = false;
    }
    resetText(0);
    std::fill(std::begin(markers), std::end(markers), 0);
}

// ---- Position arithmetic.

std::uint16_t EditorCore::countLineBreaks(const std::uint8_t* bytes, std::size_t n) {
    // Only CR counts, so a CR LF is one break and an LF alone is none. lineStartOf and lineEndOf
    // look for CR too, which keeps line numbers and line positions in agreement.
    return static_cast<std::uint16_t>(std::count(bytes, bytes + n, CR));
}

// Gives the position of the CR that ends p's line, or textLength on a last line without one. The
// text is two runs split by the gap, so the part before the cursor is searched first and the part
// after it second.
std::uint16_t EditorCore::lineEndOf(std::uint16_t p) const {
    if (p < cursor) {
        const void* hit = std::memchr(buffer + p, CR, cursor - p);
        if (hit != nullptr)
            return static_cast<std::uint16_t>(static_cast<const std::uint8_t*>(hit) - buffer);
    }
    // from stays a text position; only the address gets gapLength added. The distance of the hit
    // from start is therefore added to from, not to the physical index.
    std::uint16_t from = std::max(p, cursor);
    if (from < textLength) {
        const std::uint8_t* start = buffer + from + gapLength;
        const void* hit = std::memchr(start, CR, textLength - from);
        if (hit != nullptr)
            return static_cast<std::uint16_t>(from +
                                              (static_cast<const std::uint8_t*>(hit) - start));
    }
    return textLength;
}

// Searches backwards for the nearest CR before p, so the run after the gap, being closer to p,
// comes first; the run before the gap matters only when that one has no hit.
std::uint16_t EditorCore::lineStartOf(std::uint16_t p) const {
    if (p > textLength)
        p = textLength;
    int found = -1;
    if (p > cursor) {
        const std::uint8_t* start = buffer + cursor + gapLength;
        const void* hit = memrchr(start, CR, p - cursor);
        if (hit != nullptr)
            found = cursor + static_cast<int>(static_cast<const std::uint8_t*>(hit) - start);
    }
    std::uint16_t upto = std::min(p, cursor);
    if (found < 0 && upto > 0) {
        const void* hit = memrchr(buffer, CR, upto);
        if (hit != nullptr)
            found = static_cast<int>(static_cast<const std::uint8_t*>(hit) - buffer);
    }
    if (found < 0)
        return 0;
    // The line begins after the whole break: with CR at 4 and LF at 5 it starts at 6, with a lone
    // CR at 4 it starts at 5.
    std::uint16_t q = static_cast<std::uint16_t>(found + 1);
    if (q < textLength && charAt(q) == LF)
        return static_cast<std::uint16_t>(q + 1);
    return q;
}

std::uint16_t EditorCore::nextCharPos(std::uint16_t p) const {
    if (p >= textLength)
        return textLength;
    if (kind == TextKind::Utf8) {
        // An ASCII character with no mark after it is one byte, a CR LF two.
        const std::uint8_t b = charAt(p);
        if (b < 0x80) {
            if (p + 1 >= textLength)
                return static_cast<std::uint16_t>(p + 1);
            const std::uint8_t after = charAt(static_cast<std::uint16_t>(p + 1));
            if (b == CR && after == LF)
                return static_cast<std::uint16_t>(p + 2);
            // Combining marks start at U+0300, whose UTF-8 form begins with byte CC. A smaller
            // byte after an ASCII character cannot start a mark, so the full decoding of stepUtf8
            // is needed only from CC up.
            if (after < 0xCC)
                return static_cast<std::uint16_t>(p + 1);
        }
        int cells = 0;
        return stepUtf8(p, cells);
    }
    if (p + 1 == textLength)
        return static_cast<std::uint16_t>(p + 1);
    if (charAt(p) == CR && charAt(static_cast<std::uint16_t>(p + 1)) == LF)
        return static_cast<std::uint16_t>(p + 2);
    return static_cast<std::uint16_t>(p + 1);
}

std::uint16_t EditorCore::prevCharPos(std::uint16_t p) const {
    if (kind == TextKind::Utf8) {
        if (p == 0)
            return 0;
        p = std::min(p, textLength);
        // No ASCII byte ends a longer character, bar the LF of a CR LF.
        const std::uint8_t b = charAt(static_cast<std::uint16_t>(p - 1));
        // An LF is left to prevUtf8, since it may be the second half of a CR LF that has to be
        // stepped over as one.
        if (b < 0x80 && b != LF)
            return static_cast<std::uint16_t>(p - 1);
        return prevUtf8(p);
    }
    // Also keeps p - 2 below from wrapping around in unsigned arithmetic.
    if (p <= 1)
        return 0;
    if (charAt(static_cast<std::uint16_t>(p - 2)) == CR &&
        charAt(static_cast<std::uint16_t>(p - 1)) == LF)
        return static_cast<std::uint16_t>(p - 2);
    return static_cast<std::uint16_t>(p - 1);
}

// Skips the rest of the word at p, then the separators after it: in "ab  cd", both 0 and 1 lead to
// 4. Bytes from 0x80 up count as word characters, so the first byte of a UTF-8 character is enough
// for the test.
std::uint16_t EditorCore::nextWordPos(std::uint16_t p) const {
    while (p < textLength && isWordChar(charAt(p)))
        p = nextCharPos(p);
    while (p < textLength && !isWordChar(charAt(p)))
        p = nextCharPos(p);
    return p;
}

// Mirror of nextWordPos: separators before p go first, then the word before them, so the result is
// a word's first character or 0. In "ab  cd", 4 leads to 0.
std::uint16_t EditorCore::prevWordPos(std::uint16_t p) const {
    while (p > 0 && !isWordChar(charAt(prevCharPos(p))))
        p = prevCharPos(p);
    while (p > 0 && isWordChar(charAt(prevCharPos(p))))
        p = prevCharPos(p);
    return p;
}

std::int16_t EditorCore::columnOf(std::uint16_t lineStart, std::uint16_t p) const {
    if (kind == TextKind::Utf8)
        return columnOfUtf8(lineStart, p);
    int col = 0;
    for (std::uint16_t q = lineStart; q < p; ++q) {
        // Setting the low three bits and then adding one moves to the next multiple of 8: a tab at
        // column 3 goes to 7 and then 8, one at column 8 goes to 16.
        if (charAt(q) == TAB)
            col |= 7;
        ++col;
    }
    // Columns past the 16-bit range cannot be shown anyway; keep the value sane.
    return static_cast<std::int16_t>(std::min(col, 32767));
}

// Inverse of columnOf. It stops at the line's CR or the text end, so a column beyond the line
// gives the line's end.
std::uint16_t EditorCore::posAtColumn(std::uint16_t lineStart, int column) const {
    if (kind == TextKind::Utf8)
        return posAtColumnUtf8(lineStart, column);
    std::uint16_t p = lineStart;
    int col = 0;
    while (col < column && p < textLength) {
        std::uint8_t c = charAt(p);
        if (c == CR)
            break;
        if (c == TAB)
            col |= 7;
        ++col;
        ++p;
    }
    // Only a tab can overshoot, and then the tab itself is the answer. In "ab", tab, "c", column 5
    // is passed when the tab takes col from 2 to 8, so the result is 2.
    return col > column ? static_cast<std::uint16_t>(p - 1) : p;
}

// Walks line starts and applies the original column at the end. When the text runs out before all
// n steps are made, the column is dropped: moving up gives 0, moving down gives textLength.
// posAtViewPoint relies on a start at column 0 yielding a line start.
std::uint16_t EditorCore::moveLines(std::uint16_t p, int n) const {
    int col = columnOf(lineStartOf(p), p);
    std::uint16_t s = lineStartOf(p);
    bool changed = true;
    int steps = n < 0 ? -n : n;
    for (int i = 0; i < steps; ++i) {
        std::uint16_t before = s;
        s = n < 0 ? prevLinePos(s) : nextLinePos(s);
        changed = s != before;
        if (!changed)
            break; // every further step would leave it in place too
    }
    return changed ? posAtColumn(s, col) : s;
}

std::string EditorCore::text() const {
    // An editor without a block has a null buffer and an empty text, so it returns here before any
    // pointer is formed.
    if (textLength == 0)
        return {};
    std::string s;
    s.reserve(textLength);
    s.append(reinterpret_cast<const char*>(buffer), cursor);
    s.append(reinterpret_cast<const char*>(buffer) + cursor + gapLength, textLength - cursor);
    return s;
}

std::string EditorCore::textBetween(std::uint16_t from, std::uint16_t to) const {
    to = std::min(to, textLength);
    std::string s;
    if (from >= to)
        return s;
    s.reserve(to - from);
    // A range across the cursor is taken in two pieces. With the cursor at 5, positions 3 to 8
    // give bytes 3 and 4 from the front, then 5 to 7 from behind the gap.
    if (from < cursor)
        s.append(reinterpret_cast<const char*>(buffer) + from, std::min(to, cursor) - from);
    if (to > cursor) {
        const std::uint16_t start = std::max(from, cursor);
        s.append(reinterpret_cast<const char*>(buffer) + start + gapLength, to - start);
    }
    return s;
}

// ---- The block.

void EditorCore::resetText(std::uint16_t n) {
    // The caller must already have put the n bytes at the end of the block: the cursor becomes 0,
    // so the gap lies in front of the whole text. Bookmarks are not touched here; initBuffer
    // clears them.
    if (n > bufferSize)
        n = bufferSize;
    textLength = n;
    gapLength = static_cast<std::uint16_t>(bufferSize - n);
    selStart = selEnd = cursor = 0;
    cursorCol = cursorLine = scrollCol = scrollLine = 0;
    maxCols = maxLineCols;
    lineCount = static_cast<LineNumber>(
        (buffer != nullptr ? countLineBreaks(buffer + gapLength, n) : 0) + 1);
    kind = buffer != nullptr ? kindOfText(buffer + gapLength, n) : TextKind::Utf8;
    drawLine = 0;
    drawPos = 0;
    undoDeleted = undoInserted = 0;
    if (history)
        history->clear(); // a text loaded anew: nothing before it can be undone
    modified = false;
    update(updView);
}

// A block of fixed size cannot change, so this only answers whether n bytes fit.
bool EditorCore::resizeBuffer(std::uint32_t n) {
    return n <= bufferSize;
}

bool EditorCore::createBuffer() {
    buffer = new (std::nothrow) std::uint8_t[bufferSize > 0 ? bufferSize : 1];
    return buffer != nullptr;
}

void EditorCore::releaseBuffer() {
    delete[] buffer;
    // The destructor calls this again after a derived editor may have released its block; deleting
    // null does nothing.
    buffer = nullptr;
}

bool EditorCore::resizeInSteps(std::uint32_t n) {
    if (n > maxTextSize)
        return false;
    // Rounds up to a multiple of 4096: 5000 becomes 8192 and 61440 stays. Above 61440 the next
    // step would be 65536, which a 16-bit bufferSize cannot hold, so it becomes 65520.
    n = n > 61440 ? maxTextSize : (n + 4095) / 4096 * 4096;
    if (n == bufferSize)
        return true;
    // Growing comes before the move and shrinking after it, because the tail needs both its old
    // and its new place inside the block. A failed growBlock returns before any field has changed.
    if (n > bufferSize && !growBlock(n))
        return false;
    // The saved undo bytes and the text after the cursor sit at the block's end.
    std::uint32_t tail = static_cast<std::uint32_t>(textLength - cursor) + undoDeleted;
    if (tail > 0)
        std::memmove(buffer + n - tail, buffer + bufferSize - tail, tail);
    if (n < bufferSize)
        shrinkBlock(n);
    bufferSize = static_cast<std::uint16_t>(n);
    gapLength = static_cast<std::uint16_t>(n - textLength);
    return true;
}

// ---- The primitives.

bool EditorCore::insertBytes(std::uint8_t* const* source, std::uint16_t offset,
                             std::uint16_t length, bool recordUndo, bool keepSelection) {
    // Replaces the selection with length bytes. The selection may lie on either side of the
    // cursor, and many steps below differ by side: cursor == selEnd means its bytes are in front
    // of the gap, otherwise they start right behind it.
    selecting = false;
    std::uint16_t selLen = static_cast<std::uint16_t>(selEnd - selStart);
    if (selLen == 0 && length == 0)
        return true;

    std::uint16_t delLen = 0;
    // delLen is how many removed bytes undo must save. Bytes after the cursor are all older text.
    // Of those before it, the last undoInserted were typed since the cursor moved and need no
    // saving: with 3 typed and 5 selected, 2 are saved.
    if (recordUndo) {
        if (cursor == selStart)
            delLen = selLen;
        else if (selLen > undoInserted)
            delLen = static_cast<std::uint16_t>(selLen - undoInserted);
    }

    // The saved undo bytes share the gap, so they count as used space. The sums are 32-bit because
    // the need may pass 65535 before it is compared with maxTextSize. A refusal here comes before
    // any byte of the text is changed.
    std::uint32_t current = static_cast<std::uint32_t>(textLength) + undoDeleted;
    std::uint32_t need = current - selLen + delLen + length;
    if (need > current && (need > maxTextSize || !valid || !resizeBuffer(need))) {
        EditorDialogHook::call(dlgNoMemory);
        return false;
    }

    // The history keeps the change before it is made, while the bytes going are still there.
    bool stepHere = false;
    if (history && !history->replaying()) {
        if (recordUndo) {
            // A change made outside any open step becomes a step of its own, closed at the end of
            // this method once the change is complete.
            if (history->depth() == 0) {
                history->beginStep(StepRun::None, selectionNow());
                stepHere = true;
            }
            const std::uint8_t* going =
                cursor == selEnd ? buffer + selStart : buffer + cursor + gapLength;
            history->record(selStart, going, selLen, length > 0 ? *source + offset : nullptr,
                            length, textPieces());
        } else {
            history->lose();
        }
    }

    // Counted now, while the bytes are still intact; the moves below may overwrite them.
    std::uint16_t selLines = 0;
    if (selLen > 0)
        selLines = cursor == selEnd ? countLineBreaks(buffer + selStart, selLen)
                                    : countLineBreaks(buffer + cursor + gapLength, selLen);

    // Only a selection before the cursor needs work here: pulling the cursor back to selStart
    // hands its bytes to the gap. One after the cursor needs no copy, since the larger gapLength
    // set below takes it in, right behind the undo bytes already saved.
    if (cursor == selEnd) {
        if (recordUndo && delLen > 0) {
            // The bytes typed since the cursor last moved are simply given back; older
            // ones go in front of those already saved.
            std::memmove(buffer + cursor + gapLength - undoDeleted - delLen, buffer + selStart,
                         delLen);
        }
        if (recordUndo)
            undoInserted = static_cast<std::uint16_t>(undoInserted - (selLen - delLen));
        cursor = selStart;
        cursorLine = static_cast<LineNumber>(cursorLine - selLines);
    }

    // When lines above the view went, the view follows the text but does not stop above the
    // cursor. With scrollLine 50, cursorLine 60 and 20 lines removed, the cursor is on 40 and
    // scrollLine becomes max(30, 40) = 40.
    if (scrollLine > cursorLine)
        scrollLine = static_cast<LineNumber>(std::max<int>(scrollLine - selLines, cursorLine));

    std::uint16_t lines = 0;
    if (length > 0) {
        std::memmove(buffer + cursor, *source + offset, length);
        lines = countLineBreaks(buffer + cursor, length);
    }
    cursor = static_cast<std::uint16_t>(cursor + length);
    cursorLine = static_cast<LineNumber>(cursorLine + lines);

    // With keepSelection, selStart stays where the insertion began, so exactly the new bytes end
    // up selected.
    if (!keepSelection)
        selStart = cursor;
    selEnd = cursor;
    // textLength and gapLength must be right before lineStartOf and columnOf run, since both read
    // the bytes behind the gap through them.
    textLength = static_cast<std::uint16_t>(textLength + length - selLen);
    gapLength = static_cast<std::uint16_t>(bufferSize - textLength);
    drawLine = cursorLine;
    drawPos = lineStartOf(cursor);
    cursorCol = columnOf(drawPos, cursor);

    if (recordUndo) {
        undoDeleted = static_cast<std::uint16_t>(undoDeleted + delLen);
        undoInserted = static_cast<std::uint16_t>(undoInserted + length);
    }
    lineCount = static_cast<LineNumber>(lineCount + lines - selLines);
    scrollLine =
        static_cast<LineNumber>(std::max(0, std::min<int>(scrollLine, lineCount - viewHeight())));
    if (this != clipboard)
        modified = true;
    // Lets a growing block shrink after a deletion. The saved undo bytes are included so that they
    // survive the resize.
    resizeBuffer(static_cast<std::uint32_t>(textLength) + undoDeleted);
    // Without a line break gained or lost, the other lines keep their place and only the cursor's
    // line is redrawn.
    update(selLines == 0 && lines == 0 ? updLine : updView);
    if (stepHere)
        endHistoryStep();
    return true;
}

bool EditorCore::insertText(const void* bytes, std::uint16_t length, bool keepSelection) {
    // Runs before the change because adjustMarkers compares with the cursor and selection as they
    // are now. Null bytes mean a plain deletion of the selection.
    if (bytes != nullptr && !noMarkerAdjust)
        adjustMarkers(length, 0, selStart, selEnd);
    // The source pointer lives here, so insertBytes reads it after any resize.
    std::uint8_t* source = static_cast<std::uint8_t*>(const_cast<void*>(bytes));
    return insertBytes(&source, 0, bytes != nullptr ? length : 0, undoEnabled, keepSelection);
}

void EditorCore::setSelection(std::uint16_t newStart, std::uint16_t newEnd, bool cursorAtStart) {
    // A position past the text (a stale bookmark, say) would move the gap out of the block.
    newStart = std::min(newStart, textLength);
    newEnd = std::min(newEnd, textLength);
    if (newStart > newEnd)
        std::swap(newStart, newEnd);
    std::uint16_t p = cursorAtStart ? newStart : newEnd;
    std::uint8_t flags = updCursor;
    // The whole view is redrawn only if a visible selection appears, vanishes or changes. From one
    // empty selection to another, only the cursor has moved.
    if ((newStart != selStart || newEnd != selEnd) && (selStart != selEnd || newStart != newEnd))
        flags = updView;

    // Moves the gap to p by carrying the bytes between the two places across it. With the cursor
    // at 10, p at 4 and a gap of 100, bytes 4 to 9 go to 104 to 109. memmove is needed because the
    // two ranges overlap when the gap is shorter than the distance.
    if (p != cursor) {
        if (p > cursor) {
            std::uint16_t n = static_cast<std::uint16_t>(p - cursor);
            std::memmove(buffer + cursor, buffer + cursor + gapLength, n);
            cursorLine = static_cast<LineNumber>(cursorLine + countLineBreaks(buffer + cursor, n));
            cursor = p;
        } else {
            std::uint16_t n = static_cast<std::uint16_t>(cursor - p);
            cursorLine = static_cast<LineNumber>(cursorLine - countLineBreaks(buffer + p, n));
            cursor = p;
            std::memmove(buffer + p + gapLength, buffer + p, n);
        }
        drawLine = cursorLine;
        drawPos = lineStartOf(p);
        cursorCol = columnOf(drawPos, p);
        // The saved bytes lie in the gap and undoInserted counts back from the cursor, so neither
        // holds once the gap has moved. With the record gone, the block need only fit the text.
        undoDeleted = 0;
        undoInserted = 0;
        if (history)
            history->cursorMoved();
        resizeBuffer(textLength);
    }
    selStart = newStart;
    selEnd = newEnd;
    update(flags);
}

void EditorCore::adjustMarkers(std::uint16_t inserted, std::uint16_t deleted, std::uint16_t from,
                               std::uint16_t to) {
    // One call handles either an insertion or a deletion; with inserted above 0 the other
    // arguments are ignored. Deleting 10 bytes from 20 to 30 leaves a marker at 15, unsets one at
    // 25 and moves one at 35 to 25.
    for (std::uint16_t& m : markers) {
        if (inserted > 0) {
            if (m >= cursor && m != 0)
                m = static_cast<std::uint16_t>(std::min<int>(m + inserted, maxTextSize));
        } else if (m < from) {
        } else if (m < to) {
            m = 0;
        } else {
            int v = m - deleted;
            m = static_cast<std::uint16_t>(v > 0 ? v : 0);
        }
    }
    // paragraphEnd shifts with every call, whatever the position of the change. The sums are made
    // in int and clamped so that they cannot wrap in 16 bits.
    if (inserted > 0) {
        paragraphEnd =
            static_cast<std::uint16_t>(std::min<int>(paragraphEnd + inserted, maxTextSize));
    } else {
        int v = paragraphEnd - deleted;
        paragraphEnd = static_cast<std::uint16_t>(v > 0 ? v : 0);
    }
}

// ---- Scrolling and redraws.

void EditorCore::moveCursor(std::uint16_t p, std::uint8_t mode) {
    // Without selExtend the anchor equals p and the selection becomes empty. With it, the anchor
    // is the end of the selection away from the cursor, so the cursor may cross it and select the
    // other way.
    std::uint16_t anchor = p;
    if (mode & selExtend)
        anchor = cursor == selStart ? selEnd : selStart;
    if (p < anchor) {
        // Widens both ends to line starts. In two lines "ab" and "cd", each ended by CR LF, p = 1
        // goes back to 0 and anchor = 5 forward to 8. An anchor already at a line start stays
        // there.
        if (mode & selWholeLines) {
            p = prevLinePos(nextLinePos(p));
            anchor = nextLinePos(prevLinePos(anchor));
        }
        setSelection(p, anchor, true);
    } else {
        if (mode & selWholeLines) {
            p = nextLinePos(p);
            anchor = prevLinePos(nextLinePos(anchor));
        }
        setSelection(anchor, p, false);
    }
}

void EditorCore::scrollTo(int col, int line) {
    // Clamping to 0 last means a text shorter than the view stays at its top, and lets callers
    // pass values below 0 or past the end.
    col = std::max(0, std::min(col, maxCols - viewWidth()));
    line = std::max(0, std::min(line, lineCount - viewHeight()));
    if (col != scrollCol || line != scrollLine) {
        scrollCol = static_cast<std::int16_t>(col);
        scrollLine = static_cast<LineNumber>(line);
        update(updView);
    }
}

void EditorCore::trackCursor(bool center) {
    int w = viewWidth();
    int h = viewHeight();
    // A wide character under the cursor is shown whole, both its cells inside the view.
    const int right = cursorCol + (kind == TextKind::Utf8 && cellsAt(cursor) == 2 ? 1 : 0);
    if (center)
        scrollTo(right - w + 1, cursorLine - h / 2);
    else
        scrollTo(std::max<int>(right - w + 1, std::min(scrollCol, cursorCol)),
                 std::max<int>(cursorLine - h + 1, std::min(scrollLine, cursorLine)));
}

// Locks nest, and only the last unlock applies the gathered flags. An unlock without a lock is
// ignored, so the count cannot wrap below 0.
void EditorCore::unlock() {
    if (lockCount > 0) {
        --lockCount;
        if (lockCount == 0)
            doUpdate();
    }
}

void EditorCore::update(std::uint8_t flags) {
    pendingUpdate |= flags;
    if (lockCount == 0)
        doUpdate();
}

// Gives the place within the view; a view that knows its own position on the screen overrides
// this.
void* EditorCore::cursorScreenPoint() const {
    return packScreenPoint(static_cast<std::int16_t>(cursorCol - scrollCol),
                           static_cast<std::int16_t>(cursorLine - scrollLine));
}

std::uint16_t EditorCore::posAtViewPoint(int x, int y) {
    x = std::max(0, std::min(x, viewWidth() - 1));
    y = std::max(0, std::min(y, viewHeight() - 1));
    // Counts from the cached line rather than from the text start. For y = 3, scrollLine 100 and
    // drawLine 105 it goes back 2 lines. A row below the last line gives textLength.
    const std::uint16_t lineStart = moveLines(drawPos, y + scrollLine - drawLine);
    const std::uint16_t p = posAtColumn(lineStart, x + scrollCol);
    // A wide character cut by the view's left edge shows as a blank there; a click on that
    // blank takes the character after it, so that the cursor stays in the view.
    if (kind == TextKind::Utf8 && p < textLength && cellsAt(p) == 2 &&
        columnOf(lineStart, p) < scrollCol)
        return nextCharPos(p);
    return p;
}

} // namespace editor
