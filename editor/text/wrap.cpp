// Word wrap against the right margin, paragraph reformat and justify, centring a line.

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "editor/text/editor_core.h"

namespace editor {

namespace {

bool isBlank(std::uint8_t c) {
    return c == ' ' || c == TAB;
}

std::minstd_rand justifyRandom;

} // namespace

std::uint16_t EditorCore::firstBreakPoint(std::uint16_t lineStart) const {
    std::uint16_t t = nextWordPos(lineStart);
    if (autoIndent && charAt(lineStart) == ' ')
        t = std::min(t, cursor);
    return t;
}

std::optional<std::uint16_t> EditorCore::typingBreakPoint(std::uint16_t lineStart,
                                                          std::uint16_t first) const {
    // A word typed after a word that is too long to wrap goes to a new line of its own.
    const std::uint16_t word = prevWordPos(cursor);
    if (word > first)
        return word;
    // The long word itself moves down when a word stands before it and it then fits.
    bool wordBefore = false;
    for (std::uint16_t q = lineStart; q < first && !wordBefore; ++q)
        wordBefore = isWordChar(charAt(q));
    if (!wordBefore)
        return std::nullopt;
    int indent = 0;
    if (autoIndent)
        for (std::uint16_t q = lineStart; q < first && isBlank(charAt(q)); ++q)
            ++indent;
    if (indent + (lineEndOf(cursor) - first) <= rightMargin)
        return first;
    return std::nullopt;
}

bool EditorCore::wrapLine(bool center, WrapFor purpose) {
    std::uint16_t p0 = cursor;
    std::uint16_t n0 = textLength;
    std::uint16_t s = lineStartOf(cursor);
    std::uint16_t t = firstBreakPoint(s);
    trimLineEnd(0);
    // Blanks trimmed up to the cursor include the one just typed; blanks after it do not.
    bool typedBlankTrimmed = cursor < p0;
    if (cursorCol == 0) {
        breakLine(0);
        return true;
    }
    if (prevWordPos(cursor) <= s) {
        bool anySpace = false;
        bool allSpaces = true;
        for (std::uint16_t q = static_cast<std::uint16_t>(s + 1); q < cursor; ++q) {
            if (charAt(q) == ' ')
                anySpace = true;
            else
                allSpaces = false;
        }
        if (!anySpace) {
            EditorDialogHook::call(dlgWrapNoRoom);
            // When the byte just typed was a blank, trimming already took it; the word
            // before it was typed earlier and stays.
            if (!typedBlankTrimmed)
                deleteRange(prevCharPos(cursor), cursor, true);
            return false;
        }
        if (allSpaces) {
            bool saved = autoIndent;
            autoIndent = false;
            breakLine(0);
            autoIndent = saved;
        }
    } else {
        std::uint16_t k = cursor;
        while (k - s > rightMargin)
            k = prevWordPos(k);
        // No break point after the first one fits: breaking at or before it would only
        // push an empty line in front of the same long line on every further key.
        if (k <= t && purpose == WrapFor::Reformat) {
            EditorDialogHook::call(dlgReformatNoRoom);
            moveCursor(t, 0);
            return false;
        }
        if (k <= t) {
            // Typing at a word too long for the margin (a URL, say): the key stays where it
            // was typed and the cursor after it. The line breaks where that helps, or stays
            // as it was, blanks typed at its end included.
            std::optional<std::uint16_t> at = typingBreakPoint(s, t);
            if (!at) {
                if (textLength < n0) {
                    moveCursor(lineEndOf(cursor), 0);
                    insertText(std::string(static_cast<std::size_t>(n0 - textLength), ' '));
                }
                moveCursor(p0, 0);
                return false;
            }
            k = *at;
        }
        moveCursor(k, 0);
        breakLine(0);
    }
    trackCursor(center);
    moveCursor(static_cast<std::uint16_t>(p0 + (textLength - n0)), 0);
    return true;
}

void EditorCore::collapseDoubleSpaces() {
    // Finds the paragraph's first line, then makes every run of spaces between words one
    // space, down to the empty line that ends the paragraph. The blanks before a line's
    // first word are its indentation and stay.
    std::uint16_t l = lineStartOf(cursor);
    while (l > 0) {
        std::uint16_t up = prevLinePos(l);
        if (lineEndOf(up) == up)
            break;
        l = up;
    }
    for (;;) {
        std::uint16_t e = lineEndOf(l);
        if (e == l)
            break; // the empty line that ends the paragraph
        std::uint16_t w = isWordChar(charAt(l)) ? l : nextWordPos(l);
        w = nextWordPos(w);
        while (w < e) {
            if (charAt(static_cast<std::uint16_t>(w - 1)) == ' ' &&
                charAt(static_cast<std::uint16_t>(w - 2)) == ' ' && w - 2 >= l) {
                std::uint16_t space = static_cast<std::uint16_t>(w - 1);
                adjustMarkers(0, 1, space, w);
                setSelection(space, w, true);
                deleteSelection();
                --w;
                --e;
                continue; // a longer run loses one space per pass
            }
            w = nextWordPos(w);
        }
        std::uint16_t next = nextLinePos(l);
        if (next == l || e == textLength)
            break;
        l = next;
    }
}

bool EditorCore::reformatParagraph(std::uint8_t selMode, bool center) {
    if (!wordWrap) {
        wordWrap = true;
        update(updCursor | updView);
    }
    if (lineEndOf(cursor) == lineStartOf(cursor)) {
        if (cursor < textLength)
            moveCursor(moveLines(cursor, 1), selMode);
        return true;
    }
    std::uint16_t s = lineStartOf(cursor);
    if (nextWordPos(s) - s >= rightMargin - 1) {
        EditorDialogHook::call(dlgReformatNoRoom);
        return false;
    }

    // Collapsing spaces shifts the text under the cursor; it only ever removes spaces
    // within lines, so the cursor keeps its line and, as near as it can, its offset.
    std::uint16_t column = static_cast<std::uint16_t>(cursor - s);
    std::uint16_t lineNo = static_cast<std::uint16_t>(cursorLine);
    collapseDoubleSpaces();
    std::uint16_t p0 = moveLines(0, lineNo);
    p0 = std::min<std::uint16_t>(static_cast<std::uint16_t>(p0 + column), lineEndOf(p0));

    std::uint16_t l = lineStartOf(p0);
    for (;;) {
        paragraphEnd = nextLinePos(l);
        if (paragraphEnd >= textLength || lineEndOf(paragraphEnd) == paragraphEnd)
            break;
        l = paragraphEnd;
    }

    // The CR that ends the paragraph's last line: paragraphEnd - 2 with CR LF breaks.
    auto atParagraphEnd = [&] {
        return cursor >= textLength || cursor >= prevCharPos(paragraphEnd);
    };
    moveCursor(p0, selMode);
    do {
        moveCursor(lineEndOf(cursor), selMode);
        trimLineEnd(selMode);
        if (!atParagraphEnd())
            deleteRange(cursor, nextWordPos(cursor), true);
        trimLineEnd(selMode);
        std::uint8_t before = charAt(prevCharPos(cursor));
        if (before == '!' || before == '.' || before == ':' || before == '?')
            insertText("  ", 2, false);
        else
            insertText(" ", 1, false);
        moveCursor(lineEndOf(cursor), selMode);
        while (lineEndOf(cursor) - lineStartOf(cursor) > rightMargin) {
            int length = lineEndOf(cursor) - lineStartOf(cursor);
            if (!wrapLine(center, WrapFor::Reformat))
                return false;
            if (lineEndOf(cursor) - lineStartOf(cursor) >= length)
                return false; // the break made no progress; stop rather than spin
        }
        moveCursor(lineEndOf(cursor), selMode);
    } while (!atParagraphEnd());
    if (cursor < textLength)
        moveCursor(moveLines(cursor, 1), selMode);
    return true;
}

void EditorCore::reformatDocument(std::uint8_t selMode, bool center) {
    if (!wordWrap) {
        wordWrap = true;
        update(updCursor | updView);
    }
    std::uint16_t choice = 0;
    if (EditorDialogHook::call(dlgReformatScope, &choice) == cmCancel)
        return;
    if (choice & 1)
        moveCursor(0, selMode);
    unlock();
    do {
        std::uint16_t before = cursor;
        lock();
        if (!reformatParagraph(selMode, center))
            return; // the command frame releases this lock
        trackCursor(false);
        unlock();
        if (cursor <= before && cursor < textLength)
            break; // no step forward: stop instead of looping
    } while (cursor != textLength);
}

bool EditorCore::justifyLine() {
    std::uint16_t s = lineStartOf(cursor);
    std::uint16_t e = lineEndOf(cursor);
    std::uint16_t w0 = nextWordPos(cursor);
    if (w0 > e || e - w0 > rightMargin || e - s >= rightMargin || e - s < rightMargin / 2)
        return false;
    std::uint16_t t = firstBreakPoint(s);
    std::vector<std::uint16_t> entries;
    do {
        moveCursor(t, 0);
        entries.assign(1, 0); // entry 0 is never chosen
        std::uint16_t w = t;
        do {
            w = nextWordPos(w);
            entries.push_back(w);
        } while (w < e);
        std::size_t n = entries.size() - 1;
        // Fewer than two word starts after the first break point: no gap may widen.
        if (n < 3)
            return false;
        lock();
        std::size_t r = std::uniform_int_distribution<std::size_t>(0, n - 1)(justifyRandom);
        if (r > 1) {
            moveCursor(entries[r], 0);
            insertText(" ", 1, false);
        }
        trimLineEnd(0);
        unlock();
        e = lineEndOf(cursor);
    } while (e - s < rightMargin);
    return true;
}

void EditorCore::justifyParagraph(std::uint8_t selMode) {
    justifyRandom.seed(static_cast<std::minstd_rand::result_type>(now()));
    std::uint16_t p0 = cursor;
    // The paragraph's first and last lines. On the empty line below a paragraph, that
    // paragraph is the one justified.
    std::uint16_t first = lineStartOf(cursor);
    if (lineEndOf(first) == first) {
        if (first == 0 || lineEndOf(prevLinePos(first)) == prevLinePos(first))
            return;
        first = prevLinePos(first);
    }
    std::uint16_t last = first;
    while (first > 0) {
        std::uint16_t up = prevLinePos(first);
        if (lineEndOf(up) == up)
            break;
        first = up;
    }
    for (;;) {
        paragraphEnd = lineEndOf(last);
        std::uint16_t next = nextLinePos(last);
        if (paragraphEnd >= textLength || lineEndOf(next) == next)
            break;
        last = next;
    }
    // Every line but the last, from the bottom up, so the lines still to come keep their
    // positions: a justified line only grows, and only lines above it are left.
    int lines = 0;
    for (std::uint16_t q = first; q < last; q = nextLinePos(q))
        ++lines;
    for (int i = lines - 1; i >= 0; --i) {
        std::uint16_t line = moveLines(first, i);
        moveCursor(lineStartOf(line), 0);
        justifyLine();
        paragraphEnd = lineEndOf(cursor);
    }
    moveCursor(p0, selMode);
    update(updView);
}

void EditorCore::centerLine(std::uint8_t selMode) {
    if (lineEndOf(cursor) == lineStartOf(cursor))
        return;
    moveCursor(lineStartOf(cursor), selMode);
    trimLineEnd(selMode);
    std::uint16_t s = cursor;
    std::uint16_t e = lineEndOf(cursor);
    if (e == s)
        return; // it held only spaces
    if (charAt(s) == ' ') {
        std::uint16_t w = s;
        while (w < e && isBlank(charAt(w)))
            ++w;
        if (w == e || e - w > rightMargin)
            return;
        deleteRange(cursor, nextWordPos(cursor), true);
    } else if (e - s > rightMargin) {
        return;
    }
    int l = lineEndOf(cursor) - lineStartOf(cursor);
    int pad = (rightMargin - l) / 2;
    if (pad >= 1) {
        std::string spaces(static_cast<std::size_t>(pad), ' ');
        insertText(spaces);
    }
    moveCursor(lineEndOf(cursor), selMode);
}

void EditorCore::setRightMarginDialog() {
    ShortString<3> t;
    char digits[8];
    std::snprintf(digits, sizeof digits, "%d", rightMargin);
    t.assign(digits);
    if (EditorDialogHook::call(dlgRightMargin, &t) == cmCancel)
        return;
    std::string_view v = t.view();
    int n = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (ec != std::errc() || end != v.data() + v.size())
        return;
    if (n >= 10 && n <= 256)
        rightMargin = static_cast<std::int16_t>(n);
}

} // namespace editor
