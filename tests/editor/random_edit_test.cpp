// Long random edit sequences on a text core, checked after every step against the gap
// buffer's invariants and a plain string that models the text.

#include <random>
#include <string>

#include <gtest/gtest.h>

#include "editor/text/commands.h"
#include "editor/text/editor_core.h"
#include "tests/editor/editor_test_support.h"
#include "tests/support/scoped_state.h"

using namespace editor;
using editor_test::invariantsHold;
using editor_test::ScriptedDialogs;

namespace {

// Holds the text as a plain string, with the selection and the cursor as byte offsets into it. It
// knows nothing of lines, wrapping or undo, so for those steps the test copies the core's result
// back into it.
struct Model {
    std::string text;
    std::size_t selStart = 0, selEnd = 0, cursor = 0;

    // A CR LF pair counts as one step and a lone CR or LF as one byte: in "a\r\nb", next(1) is 3.
    // At the end of the text it stays there.
    std::size_t next(std::size_t p) const {
        if (p >= text.size())
            return text.size();
        if (p + 1 < text.size() && text[p] == '\r' && text[p + 1] == '\n')
            return p + 2;
        return p + 1;
    }
    // Mirrors next: in "a\r\nb", prev(3) is 1. The early return for 0 and 1 also keeps p - 2 from
    // wrapping below zero.
    std::size_t prev(std::size_t p) const {
        if (p <= 1)
            return 0;
        if (text[p - 2] == '\r' && text[p - 1] == '\n')
            return p - 2;
        return p - 1;
    }
    // With an empty selection this is a plain insertion at selStart. Replacing 2 to 5 with four
    // bytes leaves the cursor and both selection ends at 6.
    void replaceSelection(const std::string& s) {
        text.replace(selStart, selEnd - selStart, s);
        cursor = selStart + s.size();
        selStart = selEnd = cursor;
    }
};

// Wrapping and reformatting may add, drop or move blanks and line breaks, so those steps are
// compared on what is left: the other characters, in order.
std::string nonBlank(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            out.push_back(c);
    return out;
}

} // namespace

TEST(RandomEdits, TextCoreAgreesWithAStringModel) {
    ScriptedDialogs dialogs; // answers Cancel and records every code
    EditorCore clip(maxTextSize);
    clip.undoEnabled = false;
    // Declared after clip, so it is destroyed before the core that the static pointer names.
    test_support::ScopedValue usesClip(EditorCore::clipboard, &clip);
    EditorCore e(maxTextSize);
    e.setDetachedSize(40, 10);
    Model m;
    std::string beforeEdits; // the text when the cursor last moved: what undo restores
    bool beforeKnown = true; // false after a wrap moved the cursor and edited again
    // The fixed seed repeats the same sequence in each run, so the step number in a failure's
    // trace is enough to find it again.
    std::mt19937 random(20261222);
    // Gives 0 to n - 1, so n must be positive. Plain remainder is used because the results of the
    // standard distributions differ between libraries.
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // Joins one to four pieces. The 9 in pick(9) must match the number of pieces.
    auto randomText = [&] {
        static const char* pieces[] = {"a", "bc", " ", "  ", "\r\n", "\t", "word ", "x.", "\n"};
        std::string s;
        for (int i = pick(4) + 1; i > 0; --i)
            s += pieces[pick(9)];
        return s;
    };

    for (int step = 0; step < 6000; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        // Above 3000 bytes only deleting, selecting, moving and undoing are left, which stops the
        // growth. Below that, 7 to 11 all fall to the default case, so five steps in twelve insert
        // text.
        int op = pick(m.text.size() > 3000 ? 5 : 12);
        // With both counts at zero no undo record is open, so the text as it stands is what the
        // next record will go back to. While a record is open the older copy has to be kept.
        if (e.undoDeleted == 0 && e.undoInserted == 0) {
            beforeEdits = m.text;
            beforeKnown = true;
        }
        switch (op) {
        case 0: { // delete left, or the selection
            // The core is handed the range of one character and must delete the selection instead
            // when there is one. At the start of the text from equals to, and nothing goes.
            std::size_t from = m.selStart != m.selEnd ? m.selStart : m.prev(m.cursor);
            std::size_t to = m.selStart != m.selEnd ? m.selEnd : m.cursor;
            e.deleteRange(e.prevCharPos(e.cursor), e.cursor, true);
            m.text.erase(from, to - from);
            m.cursor = m.selStart = m.selEnd = from;
            break;
        }
        case 1: { // delete right, or the selection
            std::size_t from = m.selStart != m.selEnd ? m.selStart : m.cursor;
            std::size_t to = m.selStart != m.selEnd ? m.selEnd : m.next(m.cursor);
            e.deleteRange(e.cursor, e.nextCharPos(e.cursor), true);
            m.text.erase(from, to - from);
            m.cursor = m.selStart = m.selEnd = from;
            break;
        }
        case 2: { // select a random range
            // The + 1 lets the offset be the end of the text as well.
            std::size_t a = static_cast<std::size_t>(pick(static_cast<int>(m.text.size()) + 1));
            std::size_t b = static_cast<std::size_t>(pick(static_cast<int>(m.text.size()) + 1));
            if (a > b)
                std::swap(a, b);
            // The cursor may stand at either end of a selection, and later steps that start from
            // the cursor depend on which.
            bool atStart = pick(2) == 0;
            e.setSelection(static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(b), atStart);
            m.selStart = a;
            m.selEnd = b;
            m.cursor = atStart ? a : b;
            break;
        }
        case 3: { // move by lines, words or characters; the result must be a place in the text
            // The model has no lines or words, so it can't predict the target. It checks that the
            // place is inside the text and then takes it over.
            std::uint16_t p = 0;
            switch (pick(4)) {
            case 0:
                p = e.moveLines(e.cursor, pick(7) - 3);
                break;
            case 1:
                p = e.nextWordPos(e.cursor);
                break;
            case 2:
                p = e.prevWordPos(e.cursor);
                break;
            default:
                p = e.lineStartOf(e.cursor);
                break;
            }
            ASSERT_LE(p, m.text.size());
            e.moveCursor(p, 0);
            m.cursor = m.selStart = m.selEnd = p;
            break;
        }
        case 4: { // undo
            // Read before the call, since undo may change the counts. With nothing to undo the
            // model is left alone, and the checks after the switch then demand that the core did
            // not change either.
            bool anything = e.undoDeleted != 0 || e.undoInserted != 0;
            e.undo();
            if (anything) {
                if (beforeKnown) {
                    ASSERT_EQ(e.text(), beforeEdits);
                }
                // Where undo leaves the selection and the cursor is not predicted, so the model
                // takes them from the core.
                m.text = e.text();
                m.selStart = e.selStart;
                m.selEnd = e.selEnd;
                m.cursor = e.cursor;
            }
            break;
        }
        case 5: { // copy, then paste somewhere
            // Taken before the selection moves. If nothing is selected this is empty, and the
            // paste is expected to insert nothing, whatever an earlier step copied.
            std::string copied = m.text.substr(m.selStart, m.selEnd - m.selStart);
            e.copyToClipboard();
            std::size_t at = static_cast<std::size_t>(pick(static_cast<int>(m.text.size()) + 1));
            e.setSelection(static_cast<std::uint16_t>(at), static_cast<std::uint16_t>(at), false);
            // The check at the top of the loop ran before setSelection, which can close the open
            // record, so it has to be made again here.
            if (e.undoDeleted == 0 && e.undoInserted == 0)
                beforeEdits = m.text; // the cursor moved: the paste starts a new record
            e.pasteFromClipboard();
            m.selStart = m.selEnd = at;
            m.replaceSelection(copied);
            break;
        }
        case 6: { // a typed character with word wrap on
            e.wordWrap = true;
            // Gives margins from 15 to 34, narrow enough for wraps to come often.
            e.rightMargin = static_cast<std::int16_t>(15 + pick(20));
            // The literal has 11 characters, so pick(11) can't reach its terminating zero.
            char c = "abcdefgh  ."[pick(11)];
            // Remembered so that a refusal from an earlier step is not taken for one of this step.
            std::size_t codes = dialogs.codes.size();
            e.typeChar(static_cast<std::uint8_t>(c), false);
            e.wordWrap = false;
            m.replaceSelection(std::string(1, c));
            std::string expected = nonBlank(m.text);
            bool refused = dialogs.codes.size() > codes && dialogs.codes.back() == dlgWrapNoRoom;
            // A refused character is missing from the core's text, so it is taken out of the
            // expected string too. Its index there is the count of non-blank characters up to the
            // cursor, less one: "ab c" with the c just typed gives 3 - 1 = 2. A refused blank was
            // not in the string to begin with.
            if (refused && c != ' ')
                expected.erase(nonBlank(m.text.substr(0, m.cursor)).size() - 1, 1);
            ASSERT_EQ(nonBlank(e.text()), expected);
            // A wrap moves the cursor (a new undo record) and may trim a blank after it.
            beforeKnown = e.undoDeleted == 0 && e.undoInserted == 0;
            // Where the breaks went is not modelled, so the model starts again from the core's
            // state.
            m.text = e.text();
            m.selStart = e.selStart;
            m.selEnd = e.selEnd;
            m.cursor = e.cursor;
            break;
        }
        default: { // insert text over the selection
            std::string s = randomText();
            e.insertText(s);
            m.replaceSelection(s);
            break;
        }
        }
        ASSERT_TRUE(invariantsHold(e));
        ASSERT_EQ(e.text(), m.text);
        ASSERT_EQ(e.cursor, m.cursor);
        ASSERT_EQ(e.selStart, m.selStart);
        ASSERT_EQ(e.selEnd, m.selEnd);
    }
}

// There is no model here. Commands run by number as a user would give them, and what is checked is
// the invariants, the lock count and, for formatting, that no word changes.
TEST(RandomEdits, EveryCommandKeepsTheInvariantsAndFormattingKeepsTheWords) {
    ScriptedDialogs dialogs;
    // The scope dialog picks the whole document now and then; every other dialog cancels.
    dialogs.edit = [](std::uint16_t code, void* arg) {
        if (code == dlgReformatScope)
            *static_cast<std::uint16_t*>(arg) = 1;
    };
    EditorCore clip(maxTextSize);
    clip.undoEnabled = false;
    test_support::ScopedValue usesClip(EditorCore::clipboard, &clip);
    EditorCore e(maxTextSize);
    e.setDetachedSize(30, 8);
    std::mt19937 random(4711);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const std::uint16_t moves[] = {
        cmGoLeft,         cmGoRight,        cmGoWordLeft,     cmGoWordRight,    cmGoLineStart,
        cmGoLineEnd,      cmGoLineUp,       cmGoLineDown,     cmGoPageUp,       cmGoPageDown,
        cmGoTextStart,    cmGoTextEnd,      cmGoWindowTop,    cmGoWindowBottom, cmScrollLineUp,
        cmScrollLineDown, cmBeginSelection, cmDropSelection,  cmSetMarker0 + 1, cmGoMarker0 + 1,
        cmCopy,           cmCopyWord,       cmToggleOverwrite};
    const std::uint16_t edits[] = {cmDeleteLeft,
                                   cmDeleteRight,
                                   cmDeleteWord,
                                   cmDeleteLine,
                                   cmDeleteToLineStart,
                                   cmDeleteToLineEnd,
                                   cmBreakLine,
                                   cmSplitLine,
                                   cmTab,
                                   cmUndo,
                                   cmCut,
                                   cmPaste,
                                   cmClear,
                                   cmToggleAutoIndent,
                                   cmToggleWordWrap};
    const std::uint16_t formats[] = {cmReformatParagraph, cmReformatDocument, cmJustifyParagraph,
                                     cmCenterLine};
    for (int step = 0; step < 4000; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        // Of twelve steps on average, five type, one inserts a block, three move, two edit and one
        // formats.
        int kind = pick(12);
        // While a selection is being made each command extends it; otherwise about one in four
        // does. The draw is skipped in the first case, so the random sequence depends on the
        // editor's state.
        std::uint8_t selMode = e.selecting || pick(4) == 0 ? selExtend : 0;
        if (kind < 5) {
            const char* pieces[] = {"word ", "a", "b. ", "  ", "x,", "longerword", "\t"};
            // Types one to six pieces a character at a time, so that word wrap and automatic
            // indenting act on them when an earlier step has switched them on.
            for (int n = pick(6); n >= 0; --n)
                for (char c : std::string(pieces[pick(7)]))
                    e.typeChar(static_cast<std::uint8_t>(c), false);
        } else if (kind == 5) {
            e.insertText("a few words of text\r\nto work with, and more.\r\n\r\nNext one\r\n");
        } else if (kind < 9) {
            ASSERT_TRUE(e.runCommand(moves[pick(sizeof moves / sizeof moves[0])], selMode, false));
        } else if (kind < 11) {
            ASSERT_TRUE(e.runCommand(edits[pick(sizeof edits / sizeof edits[0])], selMode, false));
        } else {
            e.rightMargin = static_cast<std::int16_t>(20 + pick(60));
            std::string before = nonBlank(e.text());
            std::size_t asked = dialogs.codes.size();
            // Unlike the tables above, the 4 here is written out and must follow the length of
            // formats.
            ASSERT_TRUE(e.runCommand(formats[pick(4)], selMode, false));
            bool refused = false;
            // One command may ask several dialogs, so all codes since it began are looked at, not
            // just the last.
            for (std::size_t i = asked; i < dialogs.codes.size(); ++i)
                refused = refused || dialogs.codes[i] == dlgWrapNoRoom;
            if (!refused) {
                ASSERT_EQ(nonBlank(e.text()), before);
            }
        }
        ASSERT_TRUE(invariantsHold(e));
        // A command has to release the locks it took on each way out, refusals included.
        ASSERT_EQ(e.lockCount, 0);
        if (e.textLength > 6000) { // keep the text small enough for quick steps
            e.setSelection(0, static_cast<std::uint16_t>(e.textLength / 2), false);
            e.deleteSelection();
        }
    }
}
