#pragma once
// The editing state of a one-line input: its text up to a maximum length, the cursor, the
// selection, insert or overwrite, and the first character shown in a field of a given width.
// The input line view draws it and feeds it keys; keeping it apart lets it be tested alone.

#include <cstddef>
#include <string>
#include <string_view>

namespace ui {

enum class Extend {
    No,
    Yes, // Shift held: the move extends the selection
};

class LineEdit {
public:
    explicit LineEdit(std::size_t maxLength)
        : maxLen(maxLength) {}

    const std::string& text() const { return value; }
    // Cut at the maximum length; the cursor goes to the end with everything selected.
    void setText(std::string_view text);
    std::size_t maxLength() const { return maxLen; }

    std::size_t cursor() const { return cur; }
    std::size_t selectionStart() const { return std::min(anchor, cur); }
    std::size_t selectionEnd() const { return std::max(anchor, cur); }
    bool hasSelection() const { return anchor != cur; }
    bool overwrite() const { return overwriteMode; }
    void toggleOverwrite() { overwriteMode = !overwriteMode; }

    void selectAll();
    void moveTo(std::size_t pos, Extend extend);
    void left(Extend extend) { moveTo(cur > 0 ? cur - 1 : 0, extend); }
    void right(Extend extend) { moveTo(cur + 1, extend); }
    void home(Extend extend) { moveTo(0, extend); }
    void end(Extend extend) { moveTo(value.size(), extend); }
    void wordLeft(Extend extend);
    void wordRight(Extend extend);

    // A typed character replaces the selection. False when the text is full (nothing changes).
    bool type(char ch);
    // A pasted line: typed character by character as far as the text has room.
    void paste(std::string_view line);
    void deleteForward();  // Del: the selection, or the character at the cursor
    void deleteBackward(); // Backspace: the selection, or the character before the cursor
    void clear();          // Ctrl+Y

    // The first character shown in a field of width cells whose first and last cells hold the
    // scroll arrows; call after each change so the cursor stays in view.
    std::size_t firstShown() const { return first; }
    void scrollToCursor(std::size_t width);

private:
    void deleteSelection();

    std::string value;
    std::size_t maxLen;
    std::size_t cur = 0;
    std::size_t anchor = 0; // the other end of the selection
    std::size_t first = 0;
    bool overwriteMode = false;
};

} // namespace ui
