/*
 * Drives the text editor view as a user would, on a headless screen. Keys, mouse events and raw
 * terminal bytes are queued on the device and take effect when settle pumps the application. The
 * tests then read the editor's fields and the screen's cells. Where a test calls the editor
 * directly its fields change at once, but the cells need a settle before they are read. The
 * command states, the clipboard pointer, the search settings and the buffer pool are shared by the
 * whole program, so tests that change them guard them or put them back.
 */
#include "editor/text_editor.h"

#include <memory>
#include <random>

#include <gtest/gtest.h>

#include "editor/position_indicator.h"
#include "editor/text/commands.h"
#include "editor/text/edit_history.h"
#include "editor/text/editor_settings.h"
#include "platform/screen/headless.h"
#include "platform/screen/keys.h"
#include "platform/ui/application.h"
#include "platform/ui/buffer_pool.h"
#include "platform/ui/desktop.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/window.h"
#include "tests/editor/editor_test_support.h"
#include "tests/editor/utf8_fixture.h"
#include "tests/support/scoped_state.h"

using namespace editor;
using editor_test::invariantsHold;
using editor_test::picture;
using editor_test::setUp;

namespace {

// An application on the headless screen with one edit window: the window at the desktop's
// top left, 40 x 12, so the editor shows 38 x 10 cells inside its frame.
struct EditScreen {
    // The order of the members matters: the application is built on the device, so the device must
    // come first and go last.
    screen::HeadlessDevice dev{80, 25};
    ui::Application app{dev};
    // These point at views owned by the window, and the window in turn by the desktop, so they are
    // good as long as the window stays open.
    ui::Window* window = nullptr;
    ui::ScrollBar* hBar = nullptr;
    ui::ScrollBar* vBar = nullptr;
    PositionIndicator* indicator = nullptr;
    TextEditor* editor = nullptr;
    int left = 0; // where the text's first cell is on the screen
    int top = 0;

    // The bars and the indicator are made first because the editor's constructor takes them. The
    // indicator lies on the window's bottom frame line, row 11, in columns 2 to 15.
    EditScreen() {
        app.initViews();
        auto w = std::make_unique<ui::Window>(ui::Rect(0, 0, 40, 12), "Edit", 1);
        hBar = w->standardScrollBar(ui::ScrollBarSide::Horizontal);
        vBar = w->standardScrollBar(ui::ScrollBarSide::Vertical);
        indicator = w->insert(std::make_unique<PositionIndicator>(ui::Rect(2, 11, 16, 12)));
        editor = w->insert(
            std::make_unique<TextEditor>(ui::Rect(1, 1, 39, 11), hBar, vBar, indicator, 8192));
        window = app.desktop->insert(std::move(w));
        // Asked for after the window is in the desktop, since a view's place on the screen depends
        // on its owners.
        ui::Point origin = editor->makeGlobal(ui::Point{0, 0});
        left = origin.x;
        top = origin.y;
        settle();
    }

    // Handles the queued input first and then brings the screen up to date, so that the cells show
    // the result.
    void settle() {
        app.pump();
        app.flushScreen();
    }
    void key(std::uint16_t k, std::uint8_t shift = 0) { dev.pushKey(k, shift); }
    void keys(std::initializer_list<std::uint16_t> ks) {
        for (std::uint16_t k : ks)
            dev.pushKey(k);
    }
    // Takes screen coordinates, so callers add left and top. A release reports no button as held
    // but still says which one it was.
    void mouse(screen::MouseAction action, int x, int y, bool twice = false) {
        screen::MouseEvent m;
        m.action = action;
        m.col = x;
        m.row = y;
        m.buttons = action == screen::MouseAction::Up ? 0 : screen::mbLeft;
        m.button = screen::mbLeft;
        m.doubleClick = twice;
        dev.pushMouse(m);
    }
    // Gives one byte for each cell, which suits byte texts; rows with UTF-8 characters go through
    // utf8Row further down.
    std::string row(int textRow, int width = 38) {
        return dev.rowText(top + textRow).substr(left, static_cast<std::size_t>(width));
    }
    // One colour call gives both attributes: ordinary text in the low byte and selected text in
    // the high byte.
    std::uint8_t normal() { return static_cast<std::uint8_t>(editor->getColor(0x0201) & 0xFF); }
    std::uint8_t selected() { return static_cast<std::uint8_t>(editor->getColor(0x0201) >> 8); }
};

} // namespace

TEST(TextEditorView, TypingAndKeyCommandsReachTheText) {
    EditScreen s;
    s.dev.pushText("hello");
    // After Enter the cursor is at 7, on the empty second line, and Ctrl-Q S leaves it there. The
    // x is typed and deleted again, so Shift+Left goes from 7 to 5, over both bytes of the line
    // break at once.
    s.keys({screen::kbEnter, screen::kbCtrlQ, 's'});
    s.dev.pushText("x");
    s.key(screen::kbBack);
    s.key(screen::kbLeft, screen::kbLeftShift); // Shift extends the selection
    s.settle();
    EXPECT_EQ(picture(*s.editor), "hello[|\r\n]");
    EXPECT_TRUE(invariantsHold(*s.editor));
    EXPECT_EQ(s.row(0, 6), "hello ");
}

TEST(TextEditorView, ControlPThenAControlLetterInsertsItsByte) {
    EditScreen s;
    s.key(screen::kbCtrlP, screen::kbCtrlShift);
    s.key(screen::kbCtrlA, screen::kbCtrlShift);
    s.dev.pushText("b");
    s.settle();
    // The literal is split because b is a hex digit and would otherwise become part of the escape.
    EXPECT_EQ(s.editor->text(), "\x01"
                                "b");
    EXPECT_EQ(static_cast<std::uint8_t>(s.dev.charAt(s.top, s.left)), 1);
}

TEST(TextEditorView, APrefixSwallowsAnUnlistedKey) {
    EditScreen s;
    // The z completes no command and is dropped together with the prefix, so the a after it is
    // typed as usual.
    s.keys({screen::kbCtrlK, 'z', 'a'});
    s.settle();
    EXPECT_EQ(s.editor->text(), "a");
}

TEST(TextEditorView, ShiftWithTheKeypadUnderNumLockSelectsALine) {
    EditScreen s;
    setUp(*s.editor, "ab|c\r\ndef\r\nghi");
    s.key(0x5032, screen::kbLeftShift); // keypad 2 with NumLock on, Shift held
    s.settle();
    // The key has to act as Down and not type a 2. The cursor keeps its column: from 2 on the
    // first line to 5 + 2 = 7.
    EXPECT_EQ(picture(*s.editor), "ab[c\r\nde|]f\r\nghi");
}

TEST(TextEditorView, SelectionPastALineEndIsShownToTheRightEdge) {
    EditScreen s;
    setUp(*s.editor, "one\r\ntwo\r\nthree");
    s.editor->setSelection(1, 6, false); // "ne", the line break and "t"
    s.settle();
    EXPECT_EQ(s.row(0, 3), "one");
    EXPECT_EQ(s.dev.attrAt(s.top, s.left), s.normal());
    for (int x = 1; x < 38; ++x)
        ASSERT_EQ(s.dev.attrAt(s.top, s.left + x), s.selected()) << x;
    EXPECT_EQ(s.dev.attrAt(s.top + 1, s.left), s.selected());
    for (int x = 1; x < 38; ++x)
        ASSERT_EQ(s.dev.attrAt(s.top + 1, s.left + x), s.normal()) << x;
    // If the two attributes were the same, the checks above would prove nothing.
    EXPECT_NE(s.normal(), s.selected());
}

TEST(TextEditorView, TabsControlBytesAndLoneLineFeedsAreDrawnAsCells) {
    EditScreen s;
    // Tab stops are 8 cells apart, so the X after five letters lands in cell 8. The single line
    // feed does not end the line: it and the byte 2 take one cell each.
    setUp(*s.editor, "abcde\tX\r\n\tY\r\na\nb\x02");
    s.settle();
    EXPECT_EQ(s.row(0, 10), "abcde   X ");
    EXPECT_EQ(s.row(1, 10), "        Y ");
    EXPECT_EQ(s.row(2, 5), "a\nb\x02 ");
}

TEST(TextEditorView, IndicatorShowsLineColumnAndFlags) {
    EditScreen s;
    // Row 10 of the text area is the window's bottom frame line, where the indicator sits.
    std::string cells = s.dev.rowText(s.top + 10).substr(2, 14);
    EXPECT_EQ(cells.substr(0, 3), "\xCD\xCD\xCD");
    EXPECT_EQ(cells.substr(5, 6), "\xCD 1:1 ");
    // The colon keeps its cell whatever the numbers are: the line number grows to the left of it
    // and the column to the right, as 12:14 shows below.
    EXPECT_EQ(cells[8], ':');

    setUp(*s.editor, "x\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n0123456789012|");
    s.editor->autoIndent = true;
    s.editor->wordWrap = true;
    s.editor->modified = true;
    // The fields were set directly, so the view has to be told to bring the indicator up to date.
    s.editor->update(updCursor);
    s.settle();
    cells = s.dev.rowText(s.top + 10).substr(2, 14);
    EXPECT_EQ(cells.substr(0, 3), "IMW");
    EXPECT_EQ(cells.substr(5, 8), " 12:14 \xCD");
    EXPECT_EQ(cells[8], ':');
}

TEST(TextEditorView, ScrollBarsFollowTheTextAndMoveIt) {
    EditScreen s;
    std::string text;
    for (int i = 0; i < 30; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    setUp(*s.editor, text);
    s.settle();
    // Thirty line breaks make 31 lines, the last one empty, and ten of them fit the view, so the
    // top line can go up to 21. A page is one line less than the view's height.
    EXPECT_EQ(s.vBar->maxVal, 31 - 10);
    EXPECT_EQ(s.vBar->pgStep, 9);
    EXPECT_EQ(s.hBar->maxVal, 256 - 38);
    EXPECT_EQ(s.hBar->pgStep, 19);

    s.vBar->setValue(15); // the bar tells its owner, and the editor follows
    s.settle();
    EXPECT_EQ(s.editor->scrollLine, 15);
    EXPECT_EQ(s.row(0, 7), "line 15");

    // The cursor (line 0) is off screen: the next move centres its line.
    s.key(screen::kbDown);
    s.settle();
    EXPECT_EQ(s.editor->cursorLine, 1);
    EXPECT_EQ(s.editor->scrollLine, 0); // 1 - 10 / 2, kept within the text
    s.editor->setSelection(s.editor->moveLines(0, 20), s.editor->moveLines(0, 20), false);
    s.vBar->setValue(0);
    s.settle();
    s.key(screen::kbDown);
    s.settle();
    EXPECT_EQ(s.editor->cursorLine, 21);
    EXPECT_EQ(s.editor->scrollLine, 16);
}

TEST(TextEditorView, TheWheelScrollsThreeLinesAStepAndLeavesTheCursor) {
    EditScreen s;
    std::string text;
    for (int i = 0; i < 30; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    setUp(*s.editor, "first|\r\n" + text);
    // As a terminal reports it: SGR wheel down twice over the text, up once.
    auto wheel = [&](int code, int x, int y) {
        // The terminal protocol counts columns and rows from 1, hence the additions.
        s.dev.pushBytes("\x1b[<" + std::to_string(code) + ";" + std::to_string(x + 1) + ";" +
                        std::to_string(y + 1) + "M");
    };
    wheel(65, s.left + 4, s.top + 2);
    wheel(65, s.left + 4, s.top + 2);
    wheel(64, s.left + 4, s.top + 2);
    s.settle();
    EXPECT_EQ(s.editor->scrollLine, 3);
    EXPECT_EQ(s.row(0, 7), "line 2 ");
    EXPECT_EQ(s.vBar->value, 3);
    EXPECT_EQ(picture(*s.editor).substr(0, 6), "first|");
    // Over the scroll bar it scrolls too; past the end it stops there.
    for (int i = 0; i < 10; ++i)
        wheel(65, s.left + 38, s.top + 4);
    s.settle();
    // There are 32 lines with the empty last one, so the top line stops at 22. The step back gives
    // 19, which shows that the surplus steps were not saved up.
    EXPECT_EQ(s.editor->scrollLine, 32 - 10);
    wheel(64, s.left + 38, s.top + 4);
    s.settle();
    EXPECT_EQ(s.editor->scrollLine, 32 - 10 - 3);
}

TEST(TextEditorView, MouseClicksDragsAndDoubleClicks) {
    EditScreen s;
    setUp(*s.editor, "first line\r\nsecond line\r\nthird line\r\nfourth");
    s.mouse(screen::MouseAction::Down, s.left + 3, s.top + 1);
    s.mouse(screen::MouseAction::Up, s.left + 3, s.top + 1);
    s.settle();
    // The first line takes 12 bytes with its break, so column 3 of the second is 15.
    EXPECT_EQ(s.editor->cursor, 12 + 3);

    s.mouse(screen::MouseAction::Down, s.left + 2, s.top);
    s.mouse(screen::MouseAction::Move, s.left + 5, s.top + 2);
    s.mouse(screen::MouseAction::Up, s.left + 5, s.top + 2);
    s.settle();
    EXPECT_EQ(s.editor->selStart, 2);
    // The third line starts at 12 + 13 = 25, and the drag ended in its column 5.
    EXPECT_EQ(s.editor->selEnd, 25 + 5);
    EXPECT_EQ(s.editor->cursor, s.editor->selEnd);

    // A double click selects whole lines.
    s.mouse(screen::MouseAction::Down, s.left + 4, s.top + 1, true);
    s.mouse(screen::MouseAction::Up, s.left + 4, s.top + 1);
    s.settle();
    EXPECT_EQ(s.editor->selStart, 12);
    // The line break belongs to the selected line, so the end is the start of the next one.
    EXPECT_EQ(s.editor->selEnd, 25);

    // A click below the last line goes to the text end.
    s.mouse(screen::MouseAction::Down, s.left, s.top + 9);
    s.mouse(screen::MouseAction::Up, s.left, s.top + 9);
    s.settle();
    EXPECT_EQ(s.editor->cursor, s.editor->textLength);
}

TEST(TextEditorView, MouseInAUtf8LineLandsOnWholeCharacters) {
    EditScreen s;
    // The sample stands on two lines so that offsets are also tested away from the start of the
    // text: the second copy begins at 27, after 25 bytes and a line break.
    setUp(*s.editor, editor_test::mixedUtf8 + "\r\n" + editor_test::mixedUtf8);
    ASSERT_EQ(s.editor->kind, TextKind::Utf8);
    auto click = [&s](int x, int y) {
        s.mouse(screen::MouseAction::Down, s.left + x, s.top + y);
        s.mouse(screen::MouseAction::Up, s.left + x, s.top + y);
        s.settle();
    };
    // Each cell of the line, and the character it belongs to: a cell inside a TAB, or the
    // right half of a wide character, is that character's; past the end is the end.
    const std::vector<std::uint16_t>& starts = editor_test::mixedStarts;
    const std::vector<int>& columns = editor_test::mixedColumns;
    for (int x = 0; x < 30; ++x) {
        SCOPED_TRACE(x);
        // Finds the last character that starts at or before cell x. For x = 17, the right half of
        // the wide character in cells 16 and 17, that is this character, at offset 13. Cells past
        // the line's end give the last entry.
        std::size_t k = 0;
        while (k + 1 < columns.size() && columns[k + 1] <= x)
            ++k;
        click(x, 1);
        EXPECT_EQ(s.editor->cursor, 27 + starts[k]);
        EXPECT_EQ(s.editor->cursorCol, columns[k]);
    }

    // A drag selects whole characters, forward and back.
    s.mouse(screen::MouseAction::Down, s.left + 3, s.top);
    s.mouse(screen::MouseAction::Move, s.left + 17, s.top);
    s.mouse(screen::MouseAction::Up, s.left + 17, s.top);
    s.settle();
    EXPECT_EQ(s.editor->selStart, 3);
    EXPECT_EQ(s.editor->selEnd, 13);
    // A drag upwards: the button goes down on the second line, on the right half of the character
    // at 27 + 16, and comes up in the first line at offset 9. The cursor stays at the end that
    // moved, which here is the start of the selection.
    s.mouse(screen::MouseAction::Down, s.left + 19, s.top + 1);
    s.mouse(screen::MouseAction::Move, s.left + 6, s.top);
    s.mouse(screen::MouseAction::Up, s.left + 6, s.top);
    s.settle();
    EXPECT_EQ(s.editor->selStart, 9);
    EXPECT_EQ(s.editor->selEnd, 27 + 16);
    EXPECT_EQ(s.editor->cursor, 9);

    // Scrolled so that the view starts inside the first wide character, which shows as a
    // blank there: a click on that blank takes the character after it, in the view.
    s.editor->scrollTo(17, 0);
    s.settle();
    click(0, 0);
    EXPECT_EQ(s.editor->cursor, 16);
    EXPECT_EQ(s.editor->cursorCol, 18);
    // The click must not scroll the view back to show the cut character whole.
    EXPECT_EQ(s.editor->scrollCol, 17);
    click(1, 0);
    EXPECT_EQ(s.editor->cursor, 16);
}

TEST(TextEditorView, CommandsFollowTheSelectionAndTheClipboard) {
    EditScreen s;
    // The clipboard is an editor without bars or an indicator, so it must work with null pointers
    // for all three.
    TextEditor clip(ui::Rect(0, 0, 10, 2), nullptr, nullptr, nullptr, 1024);
    clip.undoEnabled = false;
    test_support::ScopedValue usesClip(EditorCore::clipboard, &clip);
    setUp(*s.editor, "abc");
    s.editor->updateCommands();
    // Copying needs a selection and pasting a clipboard with text in it; there is neither yet.
    EXPECT_FALSE(ui::View::commandEnabled(cmCopy));
    EXPECT_FALSE(ui::View::commandEnabled(cmPaste));
    EXPECT_TRUE(ui::View::commandEnabled(cmFind));
    s.editor->setSelection(0, 2, false);
    s.settle();
    EXPECT_TRUE(ui::View::commandEnabled(cmCopy));
    EXPECT_TRUE(ui::View::commandEnabled(cmCut));
    s.keys({screen::kbCtrlK, 'k'});
    s.settle();
    EXPECT_TRUE(ui::View::commandEnabled(cmPaste));
    EXPECT_EQ(clip.text(), "ab");
    // Ctrl-K H drops the selection and leaves the cursor at 2, so the paste adds "ab" there. With
    // the selection still in place it would replace "ab" by itself.
    s.keys({screen::kbCtrlK, 'h', screen::kbShiftIns});
    s.settle();
    EXPECT_EQ(s.editor->text(), "ababc");
    EXPECT_TRUE(ui::View::commandEnabled(cmUndo));
}

TEST(TextEditorView, HoldingTheButtonBelowTheViewScrollsAndExtends) {
    EditScreen s;
    std::string text;
    for (int i = 0; i < 30; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    setUp(*s.editor, text);
    s.mouse(screen::MouseAction::Down, s.left + 2, s.top);
    for (int i = 0; i < 3; ++i)
        s.mouse(screen::MouseAction::AutoRepeat, s.left + 2, s.top + 12);
    s.mouse(screen::MouseAction::Up, s.left + 2, s.top + 12);
    s.settle();
    EXPECT_EQ(s.editor->scrollLine, 3);
    EXPECT_EQ(s.editor->selStart, 2);
    EXPECT_EQ(s.editor->cursorLine, 12); // the bottom row of the scrolled view
    EXPECT_EQ(s.editor->cursor, s.editor->selEnd);
}

TEST(TextEditorView, IndicatorDrawsASingleLineWhileTheWindowIsDragged) {
    EditScreen s;
    s.indicator->setState(ui::sfDragging, true);
    s.settle();
    std::string cells = s.dev.rowText(s.top + 10).substr(2, 14);
    // The frame line is drawn single while dragging, and double otherwise, as the test of the
    // indicator's numbers expects.
    EXPECT_EQ(cells.substr(0, 3), "\xC4\xC4\xC4");
    EXPECT_EQ(s.dev.attrAt(s.top + 10, 2),
              static_cast<std::uint8_t>(s.indicator->getColor(2) & 0xFF));
}

TEST(TextEditorView, InactiveEditorHidesItsBarsAndDisablesItsCommands) {
    EditScreen s;
    setUp(*s.editor, "[ab|]c");
    s.settle();
    EXPECT_TRUE(ui::View::commandEnabled(cmCopy));
    // Called directly, so the bars and commands must follow at once, without a settle. Command
    // states are shared by all views, and an editor that is not active must not leave its own
    // enabled.
    s.editor->setState(ui::sfActive, false);
    EXPECT_FALSE(s.vBar->getState(ui::sfVisible));
    EXPECT_FALSE(s.indicator->getState(ui::sfVisible));
    EXPECT_FALSE(ui::View::commandEnabled(cmCopy));
    EXPECT_FALSE(ui::View::commandEnabled(cmFind));
    s.editor->setState(ui::sfActive, true);
    EXPECT_TRUE(s.hBar->getState(ui::sfVisible));
    // The selection outlasted the inactive time, so copying is possible again.
    EXPECT_TRUE(ui::View::commandEnabled(cmCopy));
}

TEST(TextEditorView, OverwriteShowsABlockCursor) {
    EditScreen s;
    s.key(screen::kbIns);
    s.settle();
    EXPECT_TRUE(s.editor->overwrite);
    // This state flag gives the block cursor its shape and must follow the overwrite mode both
    // ways.
    EXPECT_TRUE(s.editor->getState(ui::sfCursorIns));
    s.key(screen::kbIns);
    s.settle();
    EXPECT_FALSE(s.editor->getState(ui::sfCursorIns));
}

TEST(TextEditorView, AFunctionKeyNobodyTookIsConsumed) {
    EditScreen s;
    setUp(*s.editor, "ab|c");
    // Handed to the editor directly, so that the test can see what is left of the event: evNothing
    // means it was taken.
    ui::Event e = ui::Event::key(screen::kbF7);
    s.editor->handleEvent(e);
    EXPECT_EQ(e.what, ui::evNothing);
    EXPECT_EQ(picture(*s.editor), "ab|c");
    ui::Event other = ui::Event::command(9999); // a command it does not know stays
    s.editor->handleEvent(other);
    EXPECT_EQ(other.what, ui::evCommand);
    EXPECT_EQ(s.editor->lockCount, 0);
}

TEST(TextEditorView, ReplacePromptIsGivenTheCursorsScreenPlace) {
    editor_test::ScriptedDialogs dialogs;
    std::vector<std::pair<int, int>> points;
    dialogs.edit = [&](std::uint16_t code, void* arg) {
        if (code == dlgReplacePrompt)
            points.emplace_back(screenPointColumn(arg), screenPointRow(arg));
    };
    dialogs.answers = {cmNo, cmNo};
    EditScreen s;
    setUp(*s.editor, "x cat\r\n  cat");
    // These tests have no fixture to look after the global search settings, so this one guards
    // them itself before changing them.
    test_support::ScopedValue keptSearch(searchSettings);
    searchSettings.findText.assign("cat");
    searchSettings.replaceText.assign("dog");
    searchSettings.options = findPromptReplace | findReplaceAll | findDoReplace;
    s.editor->runCommand(cmSearchAgain, 0, false);
    // Both occurrences end in column 5: 2 + 3 on each line. The points are in screen coordinates,
    // with the place of the editor's first cell added.
    EXPECT_EQ(points,
              (std::vector<std::pair<int, int>>{{s.left + 5, s.top}, {s.left + 5, s.top + 1}}));
    EXPECT_EQ(s.editor->text(), "x cat\r\n  cat");
}

TEST(TextEditorView, TogglesShowOnTheIndicatorAtOnce) {
    EditScreen s;
    // Ctrl-O W switches word wrap and Ctrl-Q Ctrl-I automatic indenting. The text is unchanged at
    // this point, so the cell between the two letters still shows the frame line until a key is
    // typed.
    s.keys({screen::kbCtrlO, 'w', screen::kbCtrlQ, screen::kbCtrlI});
    s.settle();
    EXPECT_TRUE(s.editor->wordWrap);
    EXPECT_TRUE(s.editor->autoIndent);
    EXPECT_EQ(s.dev.rowText(s.top + 10).substr(2, 3), "I\xCDW");
    s.dev.pushText("a");
    s.settle();
    EXPECT_EQ(s.dev.rowText(s.top + 10).substr(2, 3), "IMW");
}

// The indented code a user copies from a browser or another terminal, as tmux pastes it.
constexpr const char* pastedCode = "\x1b[200~def f():\r    if x:\r        return 1\r"
                                   "    return 2\x1b[201~";

TEST(TextEditorView, ABracketedPasteGoesInAsCopiedAndUndoesAsOne) {
    EditScreen s;
    setUp(*s.editor, "# start\r\n|");
    // Both modes are on to show that they leave a paste alone: no indentation is added to the
    // copied one, and no line is broken at the margin.
    s.editor->autoIndent = true;
    s.editor->wordWrap = true;
    s.editor->rightMargin = 12; // typed, "        return 1" would wrap
    s.editor->markers[0] = 3;   // before the paste: stays
    s.editor->markers[1] = 9;   // at the cursor: moves past what came in
    s.dev.pushBytes(pastedCode);
    s.settle();
    EXPECT_EQ(picture(*s.editor), "# start\r\ndef f():\r\n    if x:\r\n        return 1\r\n"
                                  "    return 2|");
    EXPECT_TRUE(invariantsHold(*s.editor));
    EXPECT_EQ(s.editor->markers[0], 3);
    // The pasted text has 51 bytes once each CR has become CR LF: 8 + 2, 9 + 2, 16 + 2 and 12. The
    // marker stood at the cursor and moves behind all of it.
    EXPECT_EQ(s.editor->markers[1], 9 + 51);
    EXPECT_EQ(s.row(3, 16), "        return 1");
    // A single undo takes the whole paste out, line breaks included.
    s.key(screen::kbCtrlU);
    s.settle();
    EXPECT_EQ(s.editor->text(), "# start\r\n");
}

TEST(TextEditorView, APasteReplacesTheSelectionEvenInOverwrite) {
    EditScreen s;
    setUp(*s.editor, "one [two|] three");
    s.editor->overwrite = true;
    // The CR LF in the paste must stay one line break and not be doubled.
    s.dev.pushBytes("\x1b[200~2\r\n2\x1b[201~");
    s.settle();
    EXPECT_EQ(picture(*s.editor), "one 2\r\n2| three");
    // With nothing selected, overwrite mode still inserts: a paste is a block, not keys.
    s.dev.pushBytes("\x1b[200~xy\x1b[201~");
    s.settle();
    EXPECT_EQ(picture(*s.editor), "one 2\r\n2xy| three");
}

TEST(TextEditorView, APasteLargerThanTheRoomLeftIsRefused) {
    editor_test::ScriptedDialogs dialogs;
    std::vector<std::pair<std::size_t, std::size_t>> told;
    dialogs.edit = [&](std::uint16_t code, void* arg) {
        if (code == dlgPasteTooLarge) {
            const auto* p = static_cast<const PasteTooLarge*>(arg);
            told.emplace_back(p->size, p->room);
        }
    };
    EditScreen s; // its block holds 8192 bytes
    // Leaves 8192 - 8100 = 92 bytes of room, eight too few for the first paste and exactly enough
    // for the second.
    const std::string text(8100, 'a');
    setUp(*s.editor, text + "|");
    s.dev.pushBytes("\x1b[200~" + std::string(100, 'b') + "\x1b[201~");
    s.settle();
    EXPECT_EQ(s.editor->text(), text);
    EXPECT_EQ(told, (std::vector<std::pair<std::size_t, std::size_t>>{{100, 92}}));
    // What fits goes in, and a paste cut short on the way is refused whole.
    s.dev.pushBytes("\x1b[200~" + std::string(92, 'b') + "\x1b[201~");
    s.settle();
    EXPECT_EQ(s.editor->textLength, 8192);
    ui::Event cut = ui::Event::paste("ccc", 70000);
    s.editor->handleEvent(cut);
    EXPECT_EQ(s.editor->textLength, 8192);
    EXPECT_EQ(told.size(), 2u);
}

TEST(TextEditorView, RandomKeysAndMouseKeepTheTextSound) {
    editor_test::ScriptedDialogs dialogs; // every dialog cancels
    EditScreen s;
    TextEditor clip(ui::Rect(0, 0, 10, 2), nullptr, nullptr, nullptr, 4096);
    clip.undoEnabled = false;
    test_support::ScopedValue usesClip(EditorCore::clipboard, &clip);
    s.editor->wordWrap = true;
    s.editor->rightMargin = 30;
    // Holds the prefix keys as well as letters that may follow them, so random neighbours give
    // known two-key commands and unknown ones alike.
    const std::uint16_t keys[] = {
        screen::kbLeft,
        screen::kbRight,
        screen::kbUp,
        screen::kbDown,
        screen::kbHome,
        screen::kbEnd,
        screen::kbPgUp,
        screen::kbPgDn,
        screen::kbCtrlPgUp,
        screen::kbCtrlPgDn,
        screen::kbCtrlHome,
        screen::kbCtrlEnd,
        screen::kbEnter,
        screen::kbBack,
        screen::kbDel,
        screen::kbTab,
        screen::kbIns,
        screen::kbCtrlY,
        screen::kbCtrlT,
        screen::kbCtrlU,
        screen::kbCtrlB,
        screen::kbCtrlN,
        screen::kbCtrlW,
        screen::kbCtrlZ,
        screen::kbShiftIns,
        screen::kbShiftDel,
        screen::kbCtrlIns,
        screen::kbCtrlK,
        screen::kbCtrlQ,
        screen::kbCtrlO,
        screen::kbCtrlP,
        screen::kbCtrlA,
        screen::kbCtrlF,
        screen::kbCtrlBack,
        'b',
        'j',
        'k',
        'y',
        'c',
        'u',
        'r',
        'w',
        'h',
        '1',
    };
    std::mt19937 random(77);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int step = 0; step < 1500; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        // Four steps in ten type text, four press a key, one uses the mouse and one the scroll
        // bar.
        int what = pick(10);
        if (what < 4) {
            s.dev.pushText(pick(2) ? "word " : "x. ");
        } else if (what < 8) {
            s.key(keys[pick(sizeof keys / sizeof keys[0])], pick(4) == 0 ? screen::kbLeftShift : 0);
        } else if (what == 8) {
            // Presses inside the text only: a press on the frame could close the window.
            int x = s.left + pick(38);
            int y = s.top + pick(10);
            s.mouse(screen::MouseAction::Down, x, y, pick(3) == 0);
            // The move goes up to 25 cells sideways and 8 rows up or down, so drags often leave
            // the view and make it scroll.
            s.mouse(screen::MouseAction::Move, x + pick(50) - 25, y + pick(16) - 8);
            s.mouse(screen::MouseAction::Up, x, y);
        } else {
            // The value may be more than the text has lines for, and must then be kept within the
            // bar's range.
            s.vBar->setValue(pick(40));
        }
        s.settle();
        ASSERT_TRUE(invariantsHold(*s.editor));
        ASSERT_EQ(s.editor->lockCount, 0);
        // A prefix key may be the last thing pressed, so one can still be waiting between steps.
        // Its value is checked for range, not for zero.
        ASSERT_EQ(s.editor->keyPrefix == 0 || s.editor->keyPrefix <= 4, true);
    }
}

TEST(TextEditorView, UndoAndRedoByKeyAndTheirCommands) {
    EditScreen s;
    setUp(*s.editor, "one\r\ntwo\r\n");
    s.editor->history->clear(); // as a file loads: nothing to undo yet
    s.editor->updateCommands();
    EXPECT_FALSE(ui::View::commandEnabled(cmUndo));
    EXPECT_FALSE(ui::View::commandEnabled(cmRedo));
    // The cursor moves after the deletion so that the undo has to bring back a change the cursor
    // has already left.
    s.keys({screen::kbCtrlY, screen::kbDown}); // the line goes, and the cursor moves on
    s.settle();
    EXPECT_EQ(s.editor->text(), "two\r\n");
    EXPECT_TRUE(ui::View::commandEnabled(cmUndo));
    s.key(screen::kbCtrlU);
    s.settle();
    EXPECT_EQ(s.editor->text(), "one\r\ntwo\r\n");
    EXPECT_EQ(s.row(0, 3), "one");
    EXPECT_TRUE(ui::View::commandEnabled(cmRedo));
    s.keys({screen::kbCtrlK, 'r'});
    s.settle();
    EXPECT_EQ(s.editor->text(), "two\r\n");
    // The one undone step has been done again, so nothing is left to redo.
    EXPECT_FALSE(ui::View::commandEnabled(cmRedo));
}

TEST(TextEditorView, TheHistoryCountsInTheBufferPoolAndGivesWayToText) {
    ui::BufferPool& pool = ui::bufferPool();
    // The pool is shared by the whole program, so the test works with differences from this
    // figure. It is taken outside the block, and the last check, after the editor is gone, shows
    // that everything charged was given back.
    const std::size_t charged = pool.charged();
    {
        EditScreen s;
        const std::size_t free = pool.freeBytes(); // what the free-memory figure shows
        std::string line(60, 'x');
        // Each line is 62 bytes with its break, and the history has to keep at least the 40 * 62 =
        // 2480 bytes put in.
        for (int i = 0; i < 40; ++i) {
            s.editor->runCommand(cmGoTextEnd, 0, false);
            s.editor->insertText(line + "\r\n");
        }
        // Counted in steps of 4096 bytes, as text blocks are.
        std::size_t held = pool.charged() - charged;
        EXPECT_GE(s.editor->history->bytes(), 40u * 62);
        EXPECT_GE(held, s.editor->history->bytes());
        EXPECT_LT(held - s.editor->history->bytes(), 4096u);
        EXPECT_EQ(held % 4096, 0u);
        EXPECT_EQ(pool.freeBytes(), free - held);
        // So that the figure does not change with every key typed.
        int changes = 0;
        // Twenty typed letters can cross the edge of a 4096-byte step once at most.
        for (int i = 0; i < 20; ++i) {
            const std::size_t before = pool.freeBytes();
            s.key('a');
            s.settle();
            changes += pool.freeBytes() != before;
        }
        EXPECT_LE(changes, 1);
        held = pool.charged() - charged;

        // A buffer that needs the room gets it: the oldest steps go, the text stays.
        const std::size_t budget = pool.budget();
        // Leaves 1000 bytes while the next request is for 2000, so the request can be met only if
        // the history gives some up.
        pool.setBudget(pool.used() + 1000);
        ui::MovableBuffer text(pool);
        EXPECT_TRUE(text.resize(2000));
        EXPECT_LT(s.editor->history->bytes(), held);
        EXPECT_TRUE(s.editor->canUndo());
        EXPECT_EQ(s.editor->lineCount, 41);
        text.release();
        // The pool outlives this test, so its budget has to be put back.
        pool.setBudget(budget);
    }
    EXPECT_EQ(pool.charged(), charged);
}

namespace {

// A row of the text as UTF-8, width cells from the editor's first.
std::string utf8Row(EditScreen& s, int textRow, int width = 38) {
    std::string out;
    for (int c = 0; c < width; ++c)
        out += s.dev.textAt(s.top + textRow, s.left + c);
    return out;
}

} // namespace

TEST(TextEditorView, AUtf8TextShowsEachCharacterInItsCells) {
    EditScreen s;
    // caf + é, e + combining acute, t, é, TAB, two wide characters, an emoji.
    const std::string text = "caf\xC3\xA9 e\xCC\x81t\xC3\xA9\t\xE6\x97\xA5\xE6\x9C\xAC "
                             "\xF0\x9F\x98\x80!\r\nnext";
    s.editor->insertText(text);
    s.editor->setSelection(13, 16, false); // the first wide character
    s.settle();
    // The eight characters before the TAB take cells 0 to 7, the accent sharing the cell of its e.
    // The TAB fills 8 to 15, the wide pair 16 to 19, and with a blank, the emoji's two cells, the
    // mark and the last blank that makes 25.
    EXPECT_EQ(utf8Row(s, 0, 25), "caf\xC3\xA9 e\xCC\x81t\xC3\xA9        \xE6\x97\xA5\xE6\x9C\xAC "
                                 "\xF0\x9F\x98\x80! ");
    const screen::Screen& v = s.dev.screen();
    EXPECT_TRUE(v.cell(s.top, s.left + 16).wide());
    EXPECT_TRUE(v.cell(s.top, s.left + 17).rightHalf());
    EXPECT_EQ(s.dev.attrAt(s.top, s.left + 16), s.selected());
    EXPECT_EQ(s.dev.attrAt(s.top, s.left + 18), s.normal());
    EXPECT_EQ(s.dev.attrAt(s.top, s.left + 3), s.normal());
    // The hardware cursor stands on the screen column, past the TAB and both wide cells.
    EXPECT_EQ(s.dev.screen().cursorCol(), s.left + 18);
    EXPECT_EQ(s.indicator->location.x, 18);
}

TEST(TextEditorView, AWideCharacterCutByEitherEdgeOfTheViewIsABlank) {
    EditScreen s;
    // 37 letters put the wide character on the view's last column and the one after it.
    std::string text(37, 'a');
    text += "\xE6\x97\xA5z";
    s.editor->insertText(text);
    s.editor->setSelection(0, 0, false);
    s.settle();
    // The view ends at column 37, where the wide character starts, so half of it would be outside.
    EXPECT_EQ(utf8Row(s, 0, 38), std::string(37, 'a') + " ");
    // Scrolled by one column, it shows whole; by 38, its first cell is off the left edge.
    s.editor->scrollTo(1, 0);
    s.settle();
    EXPECT_EQ(utf8Row(s, 0, 38), std::string(36, 'a') + "\xE6\x97\xA5");
    s.editor->scrollTo(38, 0);
    s.settle();
    // The cut half is in column 38 and the z in 39, so the z is in the view's second cell.
    EXPECT_EQ(utf8Row(s, 0, 2), " z");
}

TEST(TextEditorView, ACodePage437TextShowsItsBytesAsBefore) {
    EditScreen s;
    // Set before the text goes in, so that its bytes are taken as they are.
    s.editor->kind = TextKind::Cp437;
    s.editor->insertText("caf\x82 \xC3\xA9\t|");
    s.settle();
    // C3 A9 is one letter in UTF-8 but two cells here, which brings the TAB to cell 7. It fills
    // that one cell, and the bar follows in 8.
    EXPECT_EQ(s.row(0, 17), "caf\x82 \xC3\xA9 |        ");
    for (int c = 0; c < 17; ++c)
        EXPECT_EQ(s.dev.screen().cell(s.top, s.left + c).form, screen::Cell::Byte) << c;
}

TEST(TextEditorView, EveryTypedCharacterGoesIntoAUtf8TextAndACodePage437TextSaysWhatItLacks) {
    EditScreen s;
    // As a terminal sends them: é, a check mark (no byte in code page 437), a wide character,
    // an emoji; then one key in overwrite mode over the wide character.
    s.dev.pushBytes("\xC3\xA9\xE2\x9C\x93\xE6\x97\xA5\xF0\x9F\x98\x80");
    s.settle();
    EXPECT_EQ(s.editor->text(), "\xC3\xA9\xE2\x9C\x93\xE6\x97\xA5\xF0\x9F\x98\x80");
    // The cells taken are 1 + 1 + 2 + 2 = 6, although the text has twelve bytes.
    EXPECT_EQ(s.editor->cursorCol, 6);
    // The accented letter has two bytes and the check mark three, so the wide character starts at
    // 5. The z must replace all three of its bytes.
    s.editor->setSelection(5, 5, false);
    s.editor->overwrite = true;
    s.dev.pushBytes("z");
    s.settle();
    EXPECT_EQ(s.editor->text(), "\xC3\xA9\xE2\x9C\x93z\xF0\x9F\x98\x80");
    s.editor->overwrite = false;

    editor_test::ScriptedDialogs dialogs;
    char32_t refused = 0;
    dialogs.edit = [&](std::uint16_t code, void* argument) {
        if (code == dlgNotInCodePage)
            refused = *static_cast<char32_t*>(argument);
    };
    // The text is emptied before its kind changes, so no UTF-8 bytes are left to be read as code
    // page 437.
    s.editor->setSelection(0, s.editor->textLength, false);
    s.editor->deleteSelection();
    s.editor->kind = TextKind::Cp437;
    s.dev.pushBytes("\xC3\xA9\xE2\x9C\x93!");
    s.settle();
    // The accented letter becomes its single byte, and the refused check mark doesn't stop the
    // character after it from going in.
    EXPECT_EQ(s.editor->text(), "\x82!");
    EXPECT_EQ(dialogs.codes, std::vector<std::uint16_t>{dlgNotInCodePage});
    EXPECT_EQ(refused, U'\x2713');
}

TEST(TextEditorView, ATerminalPasteGoesInInTheTextsKindOrIsRefusedWhole) {
    editor_test::ScriptedDialogs dialogs;
    EditScreen s;
    s.dev.pushBytes("\x1b[200~caf\xC3\xA9 \xE2\x9C\x93\r\xE6\x97\xA5\x1b[201~");
    s.settle();
    EXPECT_EQ(s.editor->text(), "caf\xC3\xA9 \xE2\x9C\x93\r\n\xE6\x97\xA5");
    s.editor->setSelection(0, s.editor->textLength, false);
    s.editor->deleteSelection();
    s.editor->kind = TextKind::Cp437;
    s.dev.pushBytes("\x1b[200~caf\xC3\xA9 e\xCC\x81\x1b[201~");
    s.settle();
    // Code page 437 has no combining accent, so the e and its mark must be joined into the one
    // accented letter, the same byte as the first.
    EXPECT_EQ(s.editor->text(), "caf\x82 \x82");
    EXPECT_TRUE(dialogs.codes.empty());
    s.dev.pushBytes("\x1b[200~ok \xE2\x9C\x93\x1b[201~"); // nothing of it, not "ok "
    s.settle();
    EXPECT_EQ(s.editor->text(), "caf\x82 \x82");
    EXPECT_EQ(dialogs.codes, std::vector<std::uint16_t>{dlgPasteNotInCodePage});
}
