/*
 * Runs the gap-buffer text core without a window and compares its public fields after each step.
 * Most tests build an EditorCore, fill it through load, which leaves the cursor, and with it the
 * gap, at a chosen place, then do one edit or query. invariantsHold recounts lines and columns
 * from the text and checks them against the values the core keeps up to date as it edits. Where a
 * refusal is expected, a ScriptedDialogs stands on the stack before the edit, since it is the hook
 * for its lifetime and notes the codes asked.
 */
#include "editor/text/editor_core.h"

#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

#include "editor/text/dialog_hook.h"
#include "tests/editor/editor_test_support.h"

using editor::EditorCore;
using editor_test::invariantsHold;
using editor_test::load;
using editor_test::ScriptedDialogs;

TEST(EditorDialogHook, DefaultAnswersCancelToEveryCode) {
    // The hook is shared by the whole process, so null is installed first and the result does not
    // depend on an earlier test.
    editor::EditorDialogHook::install(nullptr);
    for (std::uint16_t code = 0; code <= 24; ++code)
        EXPECT_EQ(editor::EditorDialogHook::call(code), editor::cmCancel) << code;
}

TEST(EditorDialogHook, ScreenPointPacksColumnLowRowHigh) {
    void* p = editor::packScreenPoint(12, 34);
    // The point travels in the pointer value itself and p is not an address to read from: 34 *
    // 65536 + 12 = 2228236.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p), 12u | (34u << 16));
    EXPECT_EQ(editor::screenPointColumn(p), 12);
    EXPECT_EQ(editor::screenPointRow(p), 34);
}

TEST(EditorDialogHook, ShortStringReadsNeverPassCapacity) {
    editor::ShortString<4> s;
    s.assign("123456");
    EXPECT_EQ(s.view(), "1234");
    s.length = 200; // a dialog wrote a bad length
    // The limit is applied on reading too: a length of 200 in a string of capacity 4 reads as 4.
    EXPECT_EQ(s.size(), 4u);
}

TEST(TextBuffer, EmptyTextHasOneLine) {
    EditorCore e(64);
    EXPECT_TRUE(e.valid);
    EXPECT_EQ(e.lineCount, 1);
    EXPECT_EQ(e.lineStartOf(0), 0);
    EXPECT_EQ(e.lineEndOf(0), 0);
    EXPECT_EQ(e.nextCharPos(0), 0);
    EXPECT_EQ(e.prevCharPos(0), 0);
    EXPECT_TRUE(invariantsHold(e));
}

// Every query is checked with the gap at each possible place, since the scans run over
// the two pieces on either side of it.
struct PosCase {
    // what picks the query in the chain below and p is the position given to it. For the atColumn
    // names p is the line start and the digits at the end are the column wanted.
    const char* text;
    const char* what;
    std::uint16_t p;
    std::uint16_t expected;
};

TEST(TextBuffer, PositionArithmeticWithTheGapAnywhere) {
    // Columns count from 0 and a TAB runs to the next multiple of 8: in "ab\tc" the TAB begins at
    // column 2, so c is at 8 and the text end at 9. A column inside a TAB gives the TAB's own
    // position, so column 7 of "\tab" is 0.
    const PosCase cases[] = {
        {"a\r\nb", "next", 1, 3},
        {"a\r\nb", "prev", 3, 1},
        {"a\r\nb", "lineStart", 3, 3},
        {"a\r\nb", "lineEnd", 0, 1},
        {"a\r\nb", "lineStart", 2, 3}, // between CR and LF
        {"a\rb", "lineStart", 2, 2},   // a lone CR ends a line
        {"a\rb", "next", 1, 2},
        {"a\nb", "lineStart", 2, 0}, // a lone LF does not
        {"a\nb", "lineEnd", 0, 3},
        {"ab", "next", 1, 2},
        {"ab", "prev", 1, 0},
        {"one two", "nextWord", 0, 4},
        {"one two", "nextWord", 4, 7},
        {"one  two", "prevWord", 8, 5},
        {"one  two", "prevWord", 5, 0},
        {"a.b c", "nextWord", 0, 4}, // punctuation belongs to the word
        {"x\r\n  y", "nextWord", 0, 5},
        {"x\r\n  y", "prevWord", 5, 0},
        {"\tab", "column", 1, 8},
        {"ab\tc", "column", 3, 8},
        {"ab\tc", "column", 4, 9},
        {"\tab", "atColumn1", 0, 0},
        {"\tab", "atColumn7", 0, 0},
        {"\tab", "atColumn8", 0, 1},
        {"abc\r\nde", "atColumn9", 0, 3},
        {"abc\r\ndefg\r\nhi", "up", 7, 2},     // keeps the column
        {"abc\r\ndefg\r\nhi", "up", 2, 0},     // first line: 0 whatever the column
        {"abc\r\ndefg\r\nhi", "down", 12, 13}, // last line: the text end
        {"abc\r\ndefg\r\nhi", "down", 8, 13},  // column 3 past the end of "hi"
        {"abc\r\ndefg\r\nhi", "down", 2, 7},
        {"abc\r\ndefg\r\nhi", "down3", 0, 13},
        {"\tx\r\nabcdefghij", "down", 1, 12}, // column 8 from the TAB
    };
    for (const PosCase& c : cases) {
        std::string text = c.text;
        // The end is included, so a text of four bytes is tried with five gap places, the last
        // behind the whole text.
        for (std::uint16_t gap = 0; gap <= text.size(); ++gap) {
            SCOPED_TRACE(std::string(c.what) + " in \"" + text + "\" at " + std::to_string(c.p) +
                         ", gap at " + std::to_string(gap));
            EditorCore e(32);
            load(e, text, gap);
            std::string w = c.what;
            std::uint16_t got = 0;
            // got stays 0 when no branch matches, so a new query name needs its own branch. rfind
            // from 0 is a prefix test, and atoi starts at offset 8, the length of "atColumn".
            if (w == "next")
                got = e.nextCharPos(c.p);
            else if (w == "prev")
                got = e.prevCharPos(c.p);
            else if (w == "lineStart")
                got = e.lineStartOf(c.p);
            else if (w == "lineEnd")
                got = e.lineEndOf(c.p);
            else if (w == "nextWord")
                got = e.nextWordPos(c.p);
            else if (w == "prevWord")
                got = e.prevWordPos(c.p);
            else if (w == "column")
                got = static_cast<std::uint16_t>(e.columnOf(e.lineStartOf(c.p), c.p));
            else if (w.rfind("atColumn", 0) == 0)
                got = e.posAtColumn(c.p, std::atoi(w.c_str() + 8));
            else if (w == "up")
                got = e.moveLines(c.p, -1);
            else if (w == "down")
                got = e.moveLines(c.p, 1);
            else if (w == "down3")
                got = e.moveLines(c.p, 3);
            EXPECT_EQ(got, c.expected);
            EXPECT_TRUE(invariantsHold(e));
        }
    }
}

TEST(TextBuffer, LineCountAndCursorLineFollowEdits) {
    EditorCore e(64);
    load(e, "a\r\nb\rc\nd", 0);
    // Lines are counted by CR: this text has two, so three lines, and the lone LF before d adds
    // none.
    EXPECT_EQ(e.lineCount, 3);
    e.setSelection(5, 5, false);
    EXPECT_EQ(e.cursorLine, 2);
    EXPECT_EQ(e.cursorCol, 0);
    e.setSelection(1, 5, false); // delete "\r\nb\r"
    e.deleteSelection();
    EXPECT_EQ(e.text(), "ac\nd");
    // Both CRs were inside the deleted range, so the count drops by two at once.
    EXPECT_EQ(e.lineCount, 1);
    EXPECT_TRUE(invariantsHold(e));
}

TEST(TextBuffer, DeletingAfterTypingSavesOnlyOlderBytes) {
    EditorCore e(64);
    load(e, "abcdef", 4);
    e.insertText("X"); // "abcdX|ef", undoInserted 1
    EXPECT_EQ(e.undoInserted, 1);
    // With false as the third argument the cursor goes to the selection's end, here 5, where
    // typing had left it, so the record of the typed X is still open when the deletion comes.
    e.setSelection(2, 5, false); // "cdX", cursor at its end: the cursor did not move
    e.deleteSelection();
    EXPECT_EQ(e.text(), "abef");
    // X was never in the older text, so it is taken off the inserted count and not saved. Of the
    // three deleted bytes just c and d go into the undo data.
    EXPECT_EQ(e.undoInserted, 0);
    EXPECT_EQ(e.undoDeleted, 2);
    // The gap begins at the cursor, so cursor + gapLength is the first text byte behind it. The
    // saved bytes are the last ones of the gap, right before that.
    EXPECT_EQ(std::memcmp(e.buffer + e.cursor + e.gapLength - 2, "cd", 2), 0);
    EXPECT_TRUE(invariantsHold(e));

    EditorCore f(64);
    load(f, "abcdef", 4);
    f.insertText("X");
    f.setSelection(4, 5, false); // only the typed byte
    f.deleteSelection();
    EXPECT_EQ(f.undoDeleted, 0);
    EXPECT_EQ(f.undoInserted, 0);
}

TEST(TextBuffer, InsertionPastTheLimitIsRefusedAndChangesNothing) {
    ScriptedDialogs dialogs;
    EditorCore e(editor::maxTextSize);
    std::string big(editor::maxTextSize - 3, 'a');
    load(e, big + "xyz", 0);
    e.setSelection(e.textLength, e.textLength, false);
    // Delete "xyz" with undo data kept: text 65517 plus 3 saved bytes is the limit.
    e.setSelection(static_cast<std::uint16_t>(e.textLength - 3), e.textLength, true);
    e.deleteSelection();
    ASSERT_EQ(e.undoDeleted, 3);
    std::uint16_t cursor = e.cursor;
    // Set so that the refusal can be seen to end selecting, the one field here that does change.
    e.selecting = true;
    // One byte more would make 65517 + 3 + 1 = 65521, one past the limit. The saved bytes count
    // like text and are not thrown away to make room.
    EXPECT_FALSE(e.insertText("q"));
    EXPECT_EQ(dialogs.codes, std::vector<std::uint16_t>{editor::dlgNoMemory});
    EXPECT_EQ(e.textLength, editor::maxTextSize - 3);
    EXPECT_EQ(e.undoDeleted, 3);
    EXPECT_EQ(e.cursor, cursor);
    EXPECT_FALSE(e.selecting);
    EXPECT_TRUE(invariantsHold(e));
}

TEST(TextBuffer, FixedBlockRefusesToGrow) {
    ScriptedDialogs dialogs;
    EditorCore e(4);
    EXPECT_TRUE(e.insertText("abcd"));
    // Four bytes fill the block and leave a gap of 0. The plain core has no way to get a larger
    // block, so the fifth byte is refused with one dialog.
    EXPECT_FALSE(e.insertText("e"));
    EXPECT_EQ(e.text(), "abcd");
    EXPECT_EQ(dialogs.codes.size(), 1u);
}

TEST(TextBuffer, ResetTextTakesTheBlockEnd) {
    EditorCore e(16);
    // The text must already lie in the last bytes of the block, so six bytes in a block of 16
    // start at 10. The gap is then the ten bytes in front and the cursor is 0.
    std::memcpy(e.buffer + 10, "ab\r\ncd", 6);
    e.resetText(6);
    EXPECT_EQ(e.text(), "ab\r\ncd");
    EXPECT_EQ(e.lineCount, 2);
    EXPECT_EQ(e.cursor, 0);
    EXPECT_EQ(e.gapLength, 10);
    EXPECT_FALSE(e.modified);
    EXPECT_TRUE(invariantsHold(e));
}

namespace {

// A text core with the file editor's growable block, on malloc.
class GrowableCore : public EditorCore {
public:
    GrowableCore()
        : EditorCore(0, BufferInit::Later) {
        // Called here and not by the base constructor, because during that one a virtual call
        // would not yet reach the createBuffer below.
        initBuffer();
    }
    // The base destructor can no longer reach this override, so the block is freed here. The
    // qualified name states that the call is not virtual.
    ~GrowableCore() override { GrowableCore::releaseBuffer(); }
    bool createBuffer() override {
        // A size of 0 with a null buffer counts as success, so the editor is valid before it owns
        // memory.
        bufferSize = 0; // no memory at all until the first text comes
        buffer = nullptr;
        return true;
    }
    void releaseBuffer() override {
        std::free(buffer);
        buffer = nullptr;
    }
    // resizeInSteps works out the rounded size, and the two private overrides below supply the
    // memory for it.
    bool resizeBuffer(std::uint32_t n) override { return resizeInSteps(n); }
    // Set by a test to make the next growth fail as if memory had run out.
    bool refuse = false;

private:
    bool growBlock(std::uint32_t n) override {
        if (refuse)
            return false;
        // realloc carries the old bytes over and, when it fails, leaves the old block in place. So
        // buffer is changed only after the null check, and a failed growth loses no text.
        void* p = std::realloc(buffer, n);
        if (p == nullptr)
            return false;
        buffer = static_cast<std::uint8_t*>(p);
        return true;
    }
    void shrinkBlock(std::uint32_t n) override {
        // realloc to size 0 does not behave alike everywhere, so an empty block is freed by hand
        // and the pointer cleared.
        if (n == 0) {
            std::free(buffer);
            buffer = nullptr;
            return;
        }
        void* p = std::realloc(buffer, n);
        // A shrink that fails is ignored: the old, larger block still holds the text.
        if (p != nullptr)
            buffer = static_cast<std::uint8_t*>(p);
    }
};

} // namespace

TEST(TextBuffer, GrowableBlockResizesInSteps) {
    struct Case {
        std::uint32_t ask;
        std::uint16_t size;
    };
    // Sizes go up in steps of 4096. The sixteenth step would be 65536, above the limit, so
    // whatever lies over 61440 gets 65520 instead.
    const Case cases[] = {{1, 4096},      {4096, 4096},   {4097, 8192}, {61440, 61440},
                          {61441, 65520}, {65520, 65520}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ask);
        GrowableCore e;
        EXPECT_TRUE(e.resizeBuffer(c.ask));
        EXPECT_EQ(e.bufferSize, c.size);
    }
    GrowableCore e;
    // A refused size leaves the block as it was, here none.
    EXPECT_FALSE(e.resizeBuffer(65521));
    EXPECT_EQ(e.bufferSize, 0);
}

TEST(TextBuffer, GrowableBlockKeepsTextAndUndoBytesWhenItMoves) {
    ScriptedDialogs dialogs;
    GrowableCore e;
    EXPECT_TRUE(e.valid);
    EXPECT_EQ(e.lineStartOf(0), 0); // an editor without a block yet still answers
    EXPECT_EQ(e.lineEndOf(0), 0);
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text.push_back(static_cast<char>('a' + i % 26));
    load(e, text, 2000);
    // 5000 bytes need two steps of 4096.
    EXPECT_EQ(e.bufferSize, 8192);
    e.setSelection(2000, 2010, true);
    e.deleteSelection();                  // ten bytes saved at the gap's end
    // 4990 bytes of text, 10 saved and 4000 new make 8990, more than 8192. The saved bytes lie at
    // the gap's end, so they have to move along with the text behind the gap.
    e.insertText(std::string(4000, 'z')); // grows to 12288 with the saved bytes kept
    EXPECT_EQ(e.bufferSize, 12288);
    e.undo();
    EXPECT_EQ(e.text(), text);
    e.setSelection(0, e.textLength, false);
    e.deleteSelection(); // all of it saved for undo: the block stays
    EXPECT_EQ(e.bufferSize, 8192);
    e.insertText("ab");
    e.setSelection(0, 0, false); // moving the cursor ends the undo record and gives memory back
    EXPECT_EQ(e.bufferSize, 4096);
    e.refuse = true;
    // 5000 bytes do not fit in the 4096 held, so growth is needed and refused.
    EXPECT_FALSE(e.insertText(std::string(5000, 'x')));
    EXPECT_EQ(e.text(), "ab");
    EXPECT_EQ(dialogs.codes.back(), editor::dlgNoMemory);
    EXPECT_TRUE(invariantsHold(e));
}

TEST(TextBuffer, MarkersFollowInsertionsAndDeletions) {
    EditorCore e(64);
    load(e, std::string(30, 'a'), 0);
    e.markers[0] = 10;
    e.markers[1] = 20;
    e.markers[2] = 3;
    // Acts as a deletion of the ten bytes from 5 to 15: marker 20 moves back by 10, 3 lies in
    // front and stays, and 10 is inside. Zero is the value of an unset marker.
    e.adjustMarkers(0, 10, 5, 15);
    EXPECT_EQ(e.markers[0], 0); // inside the deleted range: unset
    EXPECT_EQ(e.markers[1], 10);
    EXPECT_EQ(e.markers[2], 3);
    e.setSelection(3, 3, false);
    e.paragraphEnd = 2;
    e.insertText("xy"); // markers at or after the cursor move; an unset one stays unset
    EXPECT_EQ(e.markers[1], 12);
    EXPECT_EQ(e.markers[2], 5);
    EXPECT_EQ(e.markers[0], 0);
    EXPECT_EQ(e.paragraphEnd, 4); // moves whatever its place
    e.adjustMarkers(0, 50, 0, 0);
    EXPECT_EQ(e.markers[1], 0); // would go below 1
    EXPECT_EQ(e.paragraphEnd, 0);
}

TEST(TextBuffer, SelectionRedrawCoversTheViewOnlyWhenASelectionChanges) {
    // Takes the pending flags in place of drawing and clears them, so seen shows what the latest
    // step asked for.
    struct Probe : EditorCore {
        Probe()
            : EditorCore(64) {}
        std::uint8_t seen = 0;
        void doUpdate() override {
            seen = pendingUpdate;
            pendingUpdate = 0;
        }
    } e;
    load(e, "hello world", 0);
    e.setSelection(3, 3, false);
    EXPECT_EQ(e.seen, editor::updCursor);
    e.setSelection(3, 5, false);
    EXPECT_EQ(e.seen, editor::updView);
    // Dropping a selection also redraws the view, as the highlighted text has to be drawn plain
    // again.
    e.setSelection(5, 5, false);
    EXPECT_EQ(e.seen, editor::updView);
    e.insertText("x");
    EXPECT_EQ(e.seen, editor::updLine);
    // A line break moves the lines below, so redrawing one line is no longer enough.
    e.insertText("\r\n");
    EXPECT_EQ(e.seen, editor::updView);
}

TEST(TextBuffer, StalePositionsAreKeptInsideTheText) {
    EditorCore e(64);
    load(e, "abc", 0);
    // Both ends lie past the three bytes of text and are cut to 3.
    e.setSelection(10, 20, false);
    EXPECT_EQ(e.cursor, 3);
    EXPECT_TRUE(invariantsHold(e));
}

TEST(TextBuffer, MoreLinesThanASixteenBitCountHolds) {
    EditorCore e(editor::maxTextSize);
    editor_test::load(e, std::string(40000, '\r') + "end", 0);
    // 40001 is above 32767, the largest signed 16-bit value, so line numbers need a wider type.
    EXPECT_EQ(e.lineCount, 40001);
    e.setDetachedSize(80, 25);
    e.moveCursor(e.textLength, 0);
    e.trackCursor(false);
    EXPECT_EQ(e.cursorLine, 40000);
    EXPECT_EQ(e.scrollLine, 40001 - 25);
    EXPECT_EQ(e.moveLines(e.textLength, -30000), 10000);
    EXPECT_TRUE(invariantsHold(e));
}

TEST(TextBuffer, WithoutABlockEveryInsertionIsRefused) {
    struct NoMemory : EditorCore {
        NoMemory()
            : EditorCore(100, BufferInit::Later) {
            initBuffer();
        }
        bool createBuffer() override { return false; }
    };
    // Must stand before e: the first of the two codes comes while e is being constructed, the
    // second from insertText.
    ScriptedDialogs dialogs;
    NoMemory e;
    EXPECT_FALSE(e.valid);
    EXPECT_EQ(e.bufferSize, 0);
    EXPECT_FALSE(e.insertText("a"));
    EXPECT_EQ(dialogs.codes,
              (std::vector<std::uint16_t>{editor::dlgNoMemory, editor::dlgNoMemory}));
    EXPECT_EQ(e.text(), "");
}
