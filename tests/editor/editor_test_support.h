#pragma once
// Fixtures for the editor tests: a scripted dialog hook that records what the engine asked
// and answers from a queue, and an invariant check over the whole gap buffer.

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/text/dialog_hook.h"
#include "editor/text/editor_core.h"

namespace editor_test {

// Installs itself as the hook for its lifetime. Each call is recorded; the answer comes from
// the queue (Cancel when empty), after edit(code, argument) had its say.
class ScriptedDialogs {
public:
    ScriptedDialogs() {
        active = this;
        editor::EditorDialogHook::install(&ScriptedDialogs::answer);
    }
    ~ScriptedDialogs() {
        editor::EditorDialogHook::install(nullptr);
        active = nullptr;
    }
    std::vector<std::uint16_t> codes;
    std::deque<std::uint16_t> answers;
    std::function<void(std::uint16_t, void*)> edit;

private:
    static std::uint16_t answer(std::uint16_t code, void* argument) {
        ScriptedDialogs& self = *active;
        self.codes.push_back(code);
        if (self.edit)
            self.edit(code, argument);
        if (self.answers.empty())
            return editor::cmCancel;
        std::uint16_t a = self.answers.front();
        self.answers.pop_front();
        return a;
    }
    static inline ScriptedDialogs* active = nullptr;
};

// A text core holding text with the cursor at position cursor and nothing selected.
inline void load(editor::EditorCore& e, const std::string& text, std::uint16_t cursor = 0) {
    e.setSelection(0, e.textLength, false);
    e.insertText(text);
    e.setSelection(cursor, cursor, false);
    e.modified = false;
    e.undoDeleted = e.undoInserted = 0;
}

// Text with "|" marking the cursor, for readable expectations.
inline std::string withCursor(const editor::EditorCore& e) {
    std::string t = e.text();
    t.insert(e.cursor, "|");
    return t;
}

inline int countCr(const std::string& s, std::size_t upto) {
    return static_cast<int>(std::count(s.begin(), s.begin() + static_cast<long>(upto), '\r'));
}

inline ::testing::AssertionResult invariantsHold(const editor::EditorCore& e) {
    std::string t = e.text();
    if (e.textLength + e.gapLength != e.bufferSize)
        return ::testing::AssertionFailure() << "text plus gap is not the buffer";
    if (e.cursor > e.textLength)
        return ::testing::AssertionFailure() << "cursor past the text";
    if (e.selStart > e.selEnd || (e.cursor != e.selStart && e.cursor != e.selEnd))
        return ::testing::AssertionFailure() << "cursor not at a selection end";
    if (e.lineCount != countCr(t, t.size()) + 1)
        return ::testing::AssertionFailure() << "lineCount " << e.lineCount;
    if (e.cursorLine != countCr(t, e.cursor))
        return ::testing::AssertionFailure() << "cursorLine " << e.cursorLine;
    if (e.cursorCol != e.columnOf(e.lineStartOf(e.cursor), e.cursor))
        return ::testing::AssertionFailure() << "cursorCol " << e.cursorCol;
    if (e.maxCols != 256)
        return ::testing::AssertionFailure() << "maxCols";
    if (static_cast<int>(e.textLength) + e.undoDeleted > editor::maxTextSize)
        return ::testing::AssertionFailure() << "text plus undo bytes too large";
    return ::testing::AssertionSuccess();
}

} // namespace editor_test

namespace editor_test {

// Loads a picture of a text: "|" is the cursor, "[" and "]" bound the selection (the cursor
// sits at one of its ends).
inline void setUp(editor::EditorCore& e, const std::string& picture) {
    std::string text;
    int cursor = -1, start = -1, end = -1;
    for (char c : picture) {
        if (c == '|')
            cursor = static_cast<int>(text.size());
        else if (c == '[')
            start = static_cast<int>(text.size());
        else if (c == ']')
            end = static_cast<int>(text.size());
        else
            text.push_back(c);
    }
    if (cursor < 0)
        cursor = 0;
    load(e, text, static_cast<std::uint16_t>(cursor));
    if (start >= 0)
        e.setSelection(static_cast<std::uint16_t>(start), static_cast<std::uint16_t>(end),
                       cursor == start);
}

// The text drawn back the same way: "[" "]" around a selection, "|" at the cursor.
inline std::string picture(const editor::EditorCore& e) {
    std::string t = e.text();
    std::string out;
    for (std::uint16_t i = 0; i <= t.size(); ++i) {
        if (e.selStart != e.selEnd && i == e.selStart)
            out += '[';
        if (i == e.cursor)
            out += '|';
        if (e.selStart != e.selEnd && i == e.selEnd)
            out += ']';
        if (i < t.size())
            out += t[i];
    }
    return out;
}

} // namespace editor_test
