/*
 * Edits a line of text by positions: cur is the cursor, and the selection lies between it and
 * anchor. Moves keep cur within the text, and edits end with both equal, so nothing stays
 * selected. Scrolling is a separate last step because only the caller knows the width.
 */
#include "platform/ui/line_edit.h"

#include <algorithm>

namespace ui {

void LineEdit::setText(std::string_view text) {
    value.assign(text.substr(0, maxLen));
    first = 0;
    selectAll();
}

void LineEdit::selectAll() {
    anchor = 0;
    cur = value.size();
}

void LineEdit::moveTo(std::size_t pos, Extend extend) {
    cur = std::min(pos, value.size());
    if (extend == Extend::No)
        anchor = cur;
}

// Skips blanks, then the word before them: from the end of "ab cd " the cursor goes from 6 to 3.
void LineEdit::wordLeft(Extend extend) {
    std::size_t p = cur;
    while (p > 0 && value[p - 1] == ' ')
        --p;
    while (p > 0 && value[p - 1] != ' ')
        --p;
    moveTo(p, extend);
}

void LineEdit::wordRight(Extend extend) {
    std::size_t p = cur;
    while (p < value.size() && value[p] != ' ')
        ++p;
    while (p < value.size() && value[p] == ' ')
        ++p;
    moveTo(p, extend);
}

void LineEdit::deleteSelection() {
    std::size_t a = selectionStart();
    value.erase(a, selectionEnd() - a);
    cur = anchor = a;
}

bool LineEdit::type(char ch) {
    // Deleting the selection first makes room, so a full line still accepts a character that
    // replaces one.
    if (hasSelection())
        deleteSelection();
    if (overwriteMode && cur < value.size()) {
        value[cur] = ch;
    } else {
        if (value.size() >= maxLen)
            return false;
        value.insert(value.begin() + static_cast<std::ptrdiff_t>(cur), ch);
    }
    anchor = ++cur;
    return true;
}

void LineEdit::paste(std::string_view line) {
    for (char ch : line)
        if (!type(ch))
            break;
}

void LineEdit::deleteForward() {
    if (hasSelection())
        deleteSelection();
    else if (cur < value.size())
        value.erase(cur, 1);
}

void LineEdit::deleteBackward() {
    if (hasSelection()) {
        deleteSelection();
    } else if (cur > 0) {
        value.erase(--cur, 1);
        anchor = cur;
    }
}

void LineEdit::clear() {
    value.clear();
    cur = anchor = first = 0;
}

void LineEdit::scrollToCursor(std::size_t width) {
    // Narrow fields count as one cell, as width - 2 would wrap below zero. At width 10, inner is
    // 8: if a text shrinks to 15 characters with first 13, first drops to 8.
    std::size_t inner = width > 2 ? width - 2 : 1;
    if (cur < first)
        first = cur;
    else if (cur >= first + inner)
        first = cur - inner + 1;
    // No blank tail while text is hidden on the left.
    if (value.size() + 1 < first + inner)
        first = value.size() + 1 > inner ? value.size() + 1 - inner : 0;
    first = std::min(first, cur);
}

} // namespace ui
