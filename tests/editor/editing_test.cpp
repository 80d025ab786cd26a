/*
 * Checks the editor's editing commands by their visible results. A test typically loads an
 * EditorCore through setUp from a picture, where | marks the cursor and [ ] the selection, drives
 * it through runCommand or direct calls, then compares the new picture, text or fields with the
 * expected ones. Commands go through a helper that also checks the editor's invariants after each
 * one. Clipboard and dialogs are reached through shared hooks, so a test that needs them installs
 * a scoped object first, and scripted dialogs must get their answers before the command that opens
 * them.
 */
#include <ctime>

#include <gtest/gtest.h>

#include "editor/text/commands.h"
#include "editor/text/editor_core.h"
#include "tests/editor/editor_test_support.h"
#include "tests/support/editor_globals.h"

using namespace editor;
using namespace editor_test; // the pictures, the scripted dialogs and the invariants

namespace {

// Expects the command to be accepted, even where it changes nothing, such as deleting left at the
// start of the text. The checks are non-fatal, so a failure prints the command number and the test
// goes on.
void run(EditorCore& e, std::uint16_t command, std::uint8_t selMode = 0) {
    EXPECT_TRUE(e.runCommand(command, selMode, false)) << command;
    EXPECT_TRUE(invariantsHold(e)) << command;
}

// Feeds the string byte by byte, as separate keystrokes. The cast keeps bytes above 7F from
// becoming negative where char is signed.
void type(EditorCore& e, const std::string& s) {
    for (char c : s)
        e.typeChar(static_cast<std::uint8_t>(c), false);
}

// The clipboard editor for one test: no undo, never modified.
struct Clipboard {
    // The clipboard is itself an editor, reached through one static pointer that all EditorCore
    // objects share. Only one Clipboard can therefore be in effect at a time.
    EditorCore editor{4096};
    Clipboard() {
        editor.undoEnabled = false;
        EditorCore::clipboard = &editor;
    }
    // Clears the shared pointer, which would otherwise dangle into the next test once this editor
    // is gone.
    ~Clipboard() { EditorCore::clipboard = nullptr; }
    // What counts as clipboard content is the selected range, not the whole text; the editor may
    // hold more around it.
    std::string content() const {
        return editor.text().substr(editor.selStart, editor.selEnd - editor.selStart);
    }
};

} // namespace

TEST(Editing, OverwriteReplacesInsideALineAndInsertsAtItsEnd) {
    EditorCore e(256);
    setUp(e, "ab|cd\r\nef");
    e.overwrite = true;
    // X and Y replace c and d. Z then meets the line break and is inserted before it, so the two
    // lines are not joined.
    type(e, "XYZ");
    EXPECT_EQ(picture(e), "abXYZ|\r\nef");
    EXPECT_TRUE(invariantsHold(e));
}

TEST(Editing, BreakLineTrimsTheFirstPartAndKeepsTheRest) {
    struct Case {
        const char* before;
        bool autoIndent;
        const char* after;
    };
    // Blanks before the break go, blanks after it stay: "abc |  def" loses one space and keeps
    // two. Auto-indent copies the leading blanks of the broken line byte for byte, so a tab stays
    // a tab, and a line without indent adds none.
    const Case cases[] = {
        {"abc |  def", false, "abc\r\n|  def"}, {"abc |  def", true, "abc\r\n|  def"},
        {"\t  x|yz", true, "\t  x\r\n\t  |yz"}, {"\t  x|yz", false, "\t  x\r\n|yz"},
        {"  ab  |", true, "  ab\r\n  |"},       {"|", false, "\r\n|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        EditorCore e(256);
        setUp(e, c.before);
        e.autoIndent = c.autoIndent;
        run(e, cmBreakLine);
        EXPECT_EQ(picture(e), c.after);
    }
}

TEST(Editing, BreakLineWithShiftHeldLeavesNothingSelected) {
    EditorCore e(256);
    setUp(e, "abc  |");
    // The mode that makes a cursor movement extend the selection is passed here with an editing
    // command; the break is still made and no selection may result.
    run(e, cmBreakLine, selExtend);
    EXPECT_EQ(picture(e), "abc\r\n|");
}

TEST(Editing, SplitLineLeavesTheCursorBeforeTheBreak) {
    EditorCore e(256);
    setUp(e, "  ab|cd");
    e.autoIndent = true;
    // The new second line gets the indent of the first, as with a normal break, but the cursor
    // stays at the end of the first part.
    run(e, cmSplitLine);
    EXPECT_EQ(picture(e), "  ab|\r\n  cd");
}

TEST(Editing, DeletionCommands) {
    struct Case {
        std::uint16_t command;
        const char* before;
        const char* after;
    };
    // A CR LF pair is deleted as one unit from either side. Deleting left or right with a
    // selection removes just the selection, whichever end the cursor is on. Word deletion ignores
    // the selection and starts at the cursor: "x [ab|]cd ef" keeps ab and loses "cd " with its
    // trailing blank. Deleting the last line leaves the break before it in place.
    const Case cases[] = {
        {cmDeleteLeft, "ab|cd", "a|cd"},
        {cmDeleteLeft, "ab\r\n|cd", "ab|cd"},
        {cmDeleteLeft, "|ab", "|ab"},
        {cmDeleteLeft, "a[bc|]d", "a|d"},
        {cmDeleteRight, "ab|cd", "ab|d"},
        {cmDeleteRight, "ab|\r\ncd", "ab|cd"},
        {cmDeleteRight, "a[|bc]d", "a|d"},
        {cmDeleteWord, "ab |cd  ef", "ab |ef"},
        {cmDeleteWord, "x [ab|]cd ef", "x ab|ef"},
        {cmDeleteToLineStart, "ab\r\ncd|ef", "ab\r\n|ef"},
        {cmDeleteToLineEnd, "ab|cd\r\nef", "ab|\r\nef"},
        {cmDeleteLine, "ab\r\nc|d\r\nef", "ab\r\n|ef"},
        {cmDeleteLine, "ab\r\nc|d", "ab\r\n|"},
        {cmClear, "a[bc|]d", "a|d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        EditorCore e(256);
        setUp(e, c.before);
        run(e, c.command);
        EXPECT_EQ(picture(e), c.after);
    }
}

TEST(Editing, FrameTrimsTrailingBlanksExceptAfterBreakBackspaceAndTab) {
    EditorCore e(256);
    setUp(e, "ab  |  ");
    e.modified = true;
    // Backspace takes one of the two blanks before the cursor and leaves the other three on the
    // line end. The cursor movement that follows is what trims them, giving "ab|".
    run(e, cmDeleteLeft);
    EXPECT_EQ(picture(e), "ab |  ");
    run(e, cmGoLeft);
    EXPECT_EQ(picture(e), "ab|");
}

TEST(Editing, UndoGivesBackWhatWasDeletedAndRemovesWhatWasTyped) {
    EditorCore e(256);
    setUp(e, "12|345");
    type(e, "ab");
    run(e, cmUndo);
    EXPECT_EQ(picture(e), "12|345");

    setUp(e, "12|345");
    type(e, "ab");
    run(e, cmGoLeft);
    // Once the cursor has moved, the typed ab is no longer taken back by undo, so the text stays
    // as it is.
    run(e, cmUndo);
    EXPECT_EQ(e.text(), "12ab345");

    setUp(e, "a|xyzb");
    run(e, cmDeleteRight);
    run(e, cmDeleteRight);
    run(e, cmDeleteRight);
    EXPECT_EQ(picture(e), "a|b");
    run(e, cmUndo);
    // Three separate deletions come back in a single undo, selected and with the cursor behind
    // them.
    EXPECT_EQ(picture(e), "a[xyz|]b");

    setUp(e, "axyz|b"); // backspaces save in text order too
    run(e, cmDeleteLeft);
    run(e, cmDeleteLeft);
    type(e, "Q");
    // One undo handles both halves: it removes the typed Q and restores the yz that the two
    // backspaces took.
    run(e, cmUndo);
    EXPECT_EQ(picture(e), "ax[yz|]b");
    // The restored text is shown as a selection, but the sticky selection mode must not be
    // switched on by it.
    EXPECT_FALSE(e.selecting);
}

TEST(Editing, UndoOfOverwriteRestoresTheOldCharacters) {
    EditorCore e(256);
    setUp(e, "|abcd");
    e.overwrite = true;
    type(e, "XY");
    EXPECT_EQ(e.text(), "XYcd");
    // Undo removes the two typed characters and puts back the two they replaced, so the length
    // stays at four.
    run(e, cmUndo);
    EXPECT_EQ(picture(e), "[ab|]cd");
}

TEST(Editing, TabStopsFromTheRuler) {
    struct Case {
        int column; // 0-based cursor column before
        bool overwrite;
        std::int16_t margin;
        const char* expect; // "next" for the next line's start, else spaces inserted
        int columnAfter;
    };
    // Uses the ruler a new editor starts with, which has stops at columns 4 and 9. From column 4
    // the next stop is 9: with margin 10 five spaces are inserted, with margin 7 the stop lies too
    // far right and the cursor goes to the next line. In overwrite mode the tab only moves the
    // cursor and inserts nothing.
    const Case cases[] = {
        {0, false, 76, "    ", 4},  {4, false, 76, "     ", 9}, {7, false, 76, "  ", 9},
        {69, false, 76, "next", 0}, {75, false, 76, "next", 0}, {4, false, 7, "next", 0},
        {4, false, 10, "     ", 9}, {0, true, 76, "", 4},       {19, true, 76, "next", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        EditorCore e(512);
        std::string line(static_cast<std::size_t>(c.column), 'a');
        // Overwrite cases need text to move across, hence a fixed line of 20 characters. Insert
        // cases get a line exactly as long as the column, so the cursor stands at its end.
        setUp(e, (c.overwrite ? std::string(20, 'b') : line) + "\r\nnext");
        e.setSelection(static_cast<std::uint16_t>(c.column), static_cast<std::uint16_t>(c.column),
                       false);
        e.overwrite = c.overwrite;
        e.rightMargin = c.margin;
        std::uint16_t before = e.textLength;
        run(e, cmTab);
        if (std::string(c.expect) == "next") {
            // "next" is the last line, so the start of the line holding the end of the text is
            // where the cursor must land.
            EXPECT_EQ(e.cursor, e.lineStartOf(e.textLength));
            EXPECT_EQ(e.textLength, before);
        } else {
            EXPECT_EQ(e.textLength - before, static_cast<int>(std::string(c.expect).size()));
            EXPECT_EQ(e.cursorCol, c.columnAfter);
        }
    }
}

TEST(Editing, TabRulerDialogEditsTheStops) {
    ScriptedDialogs dialogs;
    EditorCore e(256);
    setUp(e, "|ab\r\ncd");
    dialogs.answers = {cmOK};
    // The dialog edits the ruler in place through an untyped argument, so the cast must match the
    // ruler's string type and its capacity of 74.
    dialogs.edit = [](std::uint16_t, void* arg) {
        static_cast<ShortString<74>*>(arg)->assign("  x  \t ");
    };
    run(e, cmEditTabRuler);
    // Trailing blanks and tabs are dropped. The x at index 2 is a stop at column 2, so the tab
    // below inserts two spaces.
    EXPECT_EQ(e.tabRuler.view(), "  x");
    run(e, cmTab);
    EXPECT_EQ(picture(e), "  |ab\r\ncd");

    dialogs.answers = {cmOK};
    dialogs.edit = [](std::uint16_t, void* arg) { static_cast<ShortString<74>*>(arg)->length = 0; };
    run(e, cmEditTabRuler);
    EXPECT_EQ(e.tabRuler.size(), 0u);
    run(e, cmTab); // with no stops every tab goes to the next line
    EXPECT_EQ(picture(e), "  ab\r\n|cd");

    dialogs.edit = nullptr; // Cancel keeps the ruler
    run(e, cmEditTabRuler);
    EXPECT_EQ(e.tabRuler.size(), 0u);
}

TEST(Editing, ClipboardCutCopyPaste) {
    Clipboard clip;
    EditorCore e(256);
    setUp(e, "one [two|] three");
    // This marker lies behind the cut text, so removing three characters must move it from 12 to
    // 9.
    e.markers[0] = 12;
    run(e, cmCut);
    EXPECT_EQ(picture(e), "one | three");
    EXPECT_EQ(clip.content(), "two");
    EXPECT_EQ(e.markers[0], 9);
    EXPECT_FALSE(clip.editor.modified);
    run(e, cmGoTextEnd);
    run(e, cmPaste);
    EXPECT_EQ(picture(e), "one  threetwo|");
    run(e, cmUndo); // a paste is undone like typing
    EXPECT_EQ(e.text(), "one  three");

    setUp(e, "[ab|]cd");
    run(e, cmCopy);
    EXPECT_EQ(picture(e), "[ab|]cd"); // copying keeps the selection shown
    EXPECT_EQ(clip.content(), "ab");

    clip.editor.setSelection(0, 0, false); // an empty clipboard pastes nothing over the selection
    setUp(e, "x[yz|]");
    run(e, cmPaste);
    EXPECT_EQ(picture(e), "x|");
}

TEST(Editing, PasteAndReplacePastTheMarginAreRefused) {
    ScriptedDialogs dialogs;
    Clipboard clip;
    clip.editor.insertText("abc", true);
    EditorCore e(256);
    setUp(e, "0123456789012|");
    e.wordWrap = true;
    e.rightMargin = 12;
    // The line already has 13 characters against a margin of 12, so adding three more is refused
    // and the text stays untouched.
    run(e, cmPaste);
    EXPECT_EQ(e.text(), "0123456789012");
    e.rightMargin = 20;
    e.setSelection(8, 10, false);
    // Replacing 2 of the 13 characters with 18 would give 29 columns, past the margin of 20. The
    // selected range 8 to 10 is the "89" named as the old text.
    e.replaceSelection("89", "a much longer text");
    EXPECT_EQ(e.text(), "0123456789012");
    EXPECT_EQ(dialogs.codes, (std::vector<std::uint16_t>{dlgPasteNoRoom, dlgReplaceNoRoom}));
}

TEST(Editing, ReplaceSelectionKeepsMarkersInStep) {
    EditorCore e(256);
    setUp(e, "a [cat|] sat");
    e.markers[0] = 8;
    e.replaceSelection("cat", "tiger");
    EXPECT_EQ(picture(e), "a tiger| sat");
    // The new word is two characters longer, so the marker behind it goes from 8 to 10; the
    // shorter "ox" below then takes it from 10 to 7.
    EXPECT_EQ(e.markers[0], 10);
    e.setSelection(2, 7, false);
    e.replaceSelection("tiger", "ox");
    EXPECT_EQ(e.markers[0], 7);
}

TEST(Editing, CopyWordCopiesFromTheCursorToTheWordEnd) {
    Clipboard clip;
    EditorCore e(256);
    setUp(e, "say he|llo there");
    run(e, cmCopyWord);
    EXPECT_EQ(clip.content(), "llo");
    // The copied part is left selected, and the start of the word before the cursor is not
    // included.
    EXPECT_EQ(picture(e), "say he[llo|] there");
    setUp(e, "say|  x");
    run(e, cmCopyWord); // on a blank: nothing
    EXPECT_EQ(clip.content(), "llo");
}

TEST(Editing, StampTexts) {
    // tm counts years from 1900 and months and weekdays from 0, so 92, 0 and 0 mean 1992, January
    // and Sunday.
    std::tm t{};
    t.tm_year = 92;
    t.tm_mon = 0;
    t.tm_mday = 5;
    t.tm_wday = 0;
    EXPECT_EQ(EditorCore::dateText(t), "Sunday  January 5, 1992");
    struct Case {
        int hour, minute;
        const char* text;
    };
    // Hour 0 and hour 12 both print as 12, with am and pm telling them apart. Minutes are padded
    // to two digits, hours are not.
    const Case cases[] = {{0, 15, "12:15 am"},  {9, 5, "9:05 am"},   {12, 30, "12:30 pm"},
                          {23, 59, "11:59 pm"}, {12, 0, "12:00 pm"}, {11, 59, "11:59 am"}};
    for (const Case& c : cases) {
        t.tm_hour = c.hour;
        t.tm_min = c.minute;
        EXPECT_EQ(EditorCore::timeText(t), c.text);
    }
}

TEST(Editing, InsertTimeLeavesTheCursorAtTheLineEnd) {
    struct Fixed : EditorCore {
        Fixed()
            : EditorCore(256) {}
        // Fixes the clock so the inserted text is predictable. mktime reads the fields as local
        // time, and tm_isdst of -1 lets it work out daylight saving, so the result is 0:15 in the
        // time zone of the machine running the test.
        std::time_t now() const override {
            std::tm t{};
            t.tm_year = 100;
            t.tm_mday = 1;
            t.tm_hour = 0;
            t.tm_min = 15;
            t.tm_isdst = -1;
            return std::mktime(&t);
        }
    } e;
    setUp(e, "at | today\r\nx");
    run(e, cmInsertTime);
    // The cursor ends after "today", at the end of the line, and not directly behind the inserted
    // time.
    EXPECT_EQ(picture(e), "at 12:15 am today|\r\nx");
}

TEST(Editing, MarkersAndJumpToLine) {
    ScriptedDialogs dialogs;
    EditorCore e(256);
    setUp(e, "l1\r\nl2\r\nl3\r\nl4|");
    run(e, cmSetMarker0);
    // Marker 0 is kept in the last slot, index 9.
    EXPECT_EQ(e.markers[9], e.textLength);
    run(e, cmGoMarker0 + 1); // bookmark 1 is unset: nothing
    EXPECT_EQ(e.cursor, e.textLength);
    run(e, cmGoTextStart);
    run(e, cmGoMarker0);
    EXPECT_EQ(e.cursor, e.textLength);

    struct Case {
        const char* text;
        int lineAfter;
    };
    // The cases run in order on one editor, so a rejected entry is seen by the cursor staying
    // where the previous case left it. Typed numbers count from 1 while cursorLine counts from 0:
    // "2" gives 1. "9999" stops at the last line, 3, and "0", "x1" and "" do not move the cursor.
    const Case cases[] = {{"2", 1}, {"0", 1}, {"2", 1}, {"9999", 3}, {"x1", 3}, {"", 3}, {"1", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The answer is set again for each round, since each jump opens its own dialog.
        dialogs.answers = {cmOK};
        dialogs.edit = [&](std::uint16_t, void* arg) {
            static_cast<ShortString<4>*>(arg)->assign(c.text);
        };
        run(e, cmJumpToLine);
        EXPECT_EQ(e.cursorLine, c.lineAfter);
    }
    EXPECT_EQ(e.jumpLineText.view(), "1"); // the last text typed stays
}

TEST(Editing, DialogCommandsDoNothingWithTheDefaultHook) {
    // Replaces the dialog hook for this test only. The commands must still be accepted by run, yet
    // leave text, cursor, margin and ruler as they were.
    test_support::ScopedDialogHook silent(nullptr);
    EditorCore e(256);
    setUp(e, "one two\r\nthree|");
    std::int16_t margin = e.rightMargin;
    std::string ruler(e.tabRuler.view());
    for (std::uint16_t c :
         {cmFind, cmReplace, cmJumpToLine, cmSetRightMargin, cmEditTabRuler, cmReformatDocument}) {
        run(e, c);
        EXPECT_EQ(picture(e), "one two\r\nthree|") << c;
    }
    EXPECT_EQ(e.rightMargin, margin);
    EXPECT_EQ(e.tabRuler.view(), ruler);
}

TEST(Editing, ScrollingByALineKeepsTheCursorInTheWindow) {
    EditorCore e(1024);
    // With five rows, the visible lines are scrollLine to scrollLine + 4. The cursor's line
    // changes on scrolling only when it would fall outside that range.
    e.setDetachedSize(20, 5);
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    setUp(e, text);
    run(e, cmScrollLineDown);
    EXPECT_EQ(e.scrollLine, 1);
    EXPECT_EQ(e.cursorLine, 1); // its line left the window at the top
    run(e, cmGoLineDown);
    run(e, cmScrollLineDown);
    EXPECT_EQ(e.scrollLine, 2);
    EXPECT_EQ(e.cursorLine, 2);
    run(e, cmGoLineDown);
    run(e, cmScrollLineDown);
    EXPECT_EQ(e.scrollLine, 3);
    EXPECT_EQ(e.cursorLine, 3);
    run(e, cmScrollLineUp);
    EXPECT_EQ(e.scrollLine, 2);
    EXPECT_EQ(e.cursorLine, 3);
    run(e, cmGoWindowBottom);
    EXPECT_EQ(e.cursorLine, 6);
    run(e, cmScrollLineUp);
    EXPECT_EQ(e.scrollLine, 1);
    EXPECT_EQ(e.cursorLine, 5);
}

TEST(Editing, SelectionCommandsAndStickySelection) {
    EditorCore e(256);
    setUp(e, "ab|cdef");
    run(e, cmBeginSelection);
    EXPECT_TRUE(e.selecting);
    run(e, cmGoRight, selExtend);
    run(e, cmGoRight, selExtend);
    EXPECT_EQ(picture(e), "ab[cd|]ef");
    run(e, cmGoLeft, selExtend);
    run(e, cmGoLeft, selExtend);
    run(e, cmGoLeft, selExtend);
    // The selection is anchored at offset 2, where it was begun. Going from 4 back to 1 crosses
    // the anchor, so the range becomes 1 to 2 with the cursor at its front.
    EXPECT_EQ(picture(e), "a[|b]cdef");
    run(e, cmDropSelection);
    EXPECT_FALSE(e.selecting);
    EXPECT_EQ(picture(e), "a|bcdef");
}

TEST(Editing, WholeLineSelection) {
    EditorCore e(256);
    setUp(e, "aa\r\nb|b\r\ncc\r\ndd");
    // Offset 9 lies between the two c's. Both ends are widened to whole lines, so the range runs
    // from 4, the start of bb, to 12, and the cursor lands at 12 instead of 9.
    e.moveCursor(9, selExtend | selWholeLines);
    EXPECT_EQ(picture(e), "aa\r\n[bb\r\ncc\r\n|]dd");
}

TEST(Editing, TheClipboardCarriesItsKindAndAPasteIsConvertedOrRefusedWhole) {
    ScriptedDialogs dialogs;
    char32_t refused = 0;
    dialogs.edit = [&](std::uint16_t code, void* argument) {
        // The argument's type depends on the dialog code, so the code must be checked before the
        // cast. The character is copied out for the check further down.
        if (code == dlgPasteNotInCodePage)
            refused = *static_cast<char32_t*>(argument);
    };
    Clipboard clip;
    EditorCore pc(256);
    pc.kind = TextKind::Cp437;
    EditorCore u(256);

    // Code page 437 to UTF-8 always goes: the clipboard takes the copy's kind.
    setUp(pc, "[caf\x82 \xFB]");
    run(pc, cmCopy);
    EXPECT_EQ(clip.editor.kind, TextKind::Cp437);
    setUp(u, "x|");
    run(u, cmPaste);
    EXPECT_EQ(u.text(), "xcaf\xC3\xA9 \xE2\x88\x9A");

    // UTF-8 to code page 437: where every character has its byte (the e with a combining
    // acute is the one letter 82), and otherwise not at all.
    setUp(u, "[e\xCC\x81t\xC3\xA9]");
    run(u, cmCopy);
    EXPECT_EQ(clip.editor.kind, TextKind::Utf8);
    setUp(pc, "|");
    run(pc, cmPaste);
    EXPECT_EQ(pc.text(), "\x82t\x82");
    setUp(u, "[ok \xE2\x9C\x93]");
    run(u, cmCut);
    setUp(pc, "ab|");
    run(pc, cmPaste);
    // Not even the "ok " that code page 437 could hold is inserted; the single character without a
    // byte stops the whole paste.
    EXPECT_EQ(pc.text(), "ab");
    EXPECT_EQ(dialogs.codes, std::vector<std::uint16_t>{dlgPasteNotInCodePage});
    EXPECT_EQ(refused, U'\x2713');

    // A clipboard that holds more than its selection keeps it, read as UTF-8, to take a
    // copy of the other kind that code page 437 could not hold.
    setUp(pc, "[\x82]");
    run(pc, cmCopy);
    clip.editor.setSelection(0, 0, false);
    clip.editor.insertText("\xFB");
    clip.editor.setSelection(1, 2, false); // the 82 copied, after the 221A typed there
    setUp(u, "[\xE2\x9C\x93]");
    run(u, cmCopy);
    EXPECT_EQ(clip.editor.kind, TextKind::Utf8);
    EXPECT_EQ(clip.editor.text(), "\xE2\x88\x9A\xE2\x9C\x93");
    // The kept character grew from one byte to three in the conversion, so the selection that
    // began at 1 must now begin at 3 and cover the three bytes of the new copy.
    EXPECT_EQ(clip.content(), "\xE2\x9C\x93");
}
