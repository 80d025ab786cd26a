// The editor's command table and the command frame around it; bookmarks, jump to line and
// scrolling by one line.

#include <algorithm>
#include <charconv>
#include <ctime>
#include <string>

#include "editor/text/commands.h"
#include "editor/text/edit_history.h"
#include "editor/text/editor_core.h"
#include "editor/text/editor_settings.h"
#include "editor/text/history_step_internal.h"

namespace editor {

namespace {

// Marker n of the command names; 0 stands for bookmark 10.
int markerIndex(int n) {
    return n == 0 ? 9 : n - 1;
}

std::tm localNow(std::time_t t) {
    std::tm result{};
    localtime_r(&t, &result);
    return result;
}

} // namespace

void EditorCore::setMarker(int n) {
    if (this != clipboard)
        markers[markerIndex(n)] = cursor;
}

void EditorCore::goMarker(int n, std::uint8_t selMode) {
    std::uint16_t m = markers[markerIndex(n)];
    if (this != clipboard && m != 0)
        moveCursor(std::min(m, textLength), selMode);
}

void EditorCore::jumpToLine(std::uint8_t selMode) {
    if (EditorDialogHook::call(dlgJumpToLine, &jumpLineText) == cmCancel)
        return;
    std::string_view v = jumpLineText.view();
    int n = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (ec != std::errc() || end != v.data() + v.size())
        return;
    if (n >= 1 && n <= 9999 && n != cursorLine + 1) {
        moveCursor(0, selMode);
        moveCursor(moveLines(0, n - 1), selMode);
    }
}

void EditorCore::scrollLineDown() {
    std::uint16_t p = cursor;
    int l = cursorLine;
    int h = viewHeight();
    moveCursor(moveLines(p, scrollLine + h - l), 0);
    trackCursor(false);
    if (cursorLine - l > h - 1)
        p = moveLines(p, 1);
    moveCursor(p, 0);
}

void EditorCore::scrollLineUp() {
    std::uint16_t p = cursor;
    int l = cursorLine;
    int h = viewHeight();
    moveCursor(moveLines(p, scrollLine - l - 1), 0);
    trackCursor(false);
    if (l - cursorLine > h - 1)
        p = moveLines(p, -1);
    moveCursor(p, 0);
}

bool EditorCore::runCommand(std::uint16_t command, std::uint8_t selMode, bool centerCursor) {
    // Whatever the command changes is one step of the history (a replace-all too); deletions
    // one character at a time run together like typing.
    HistoryStepScope step(*this, command == cmDeleteLeft    ? StepRun::DeleteLeft
                                 : command == cmDeleteRight ? StepRun::DeleteRight
                                                            : StepRun::None);
    switch (command) {
    case cmFind:
        findCommand();
        return true;
    case cmReplace:
        replaceCommand();
        return true;
    case cmSearchAgain:
        searchLoop();
        return true;
    default:
        break;
    }

    lock();
    int h = viewHeight();
    // The formatting commands join lines by deleting "the selection or the range", so an
    // extended selection there would take whole lines of text with it; a line break made
    // with Shift held would leave the break itself selected, for the next key to replace.
    // These commands always move the cursor without selecting.
    std::uint8_t formatMode = 0;
    UndoKind undone = UndoKind::Nothing;
    std::string textBefore; // of an undo that takes the record, to see whether it did anything
    switch (command) {
    case cmCut:
        cutToClipboard();
        break;
    case cmCopy:
        copyToClipboard();
        break;
    case cmPaste:
        pasteFromClipboard();
        break;
    case cmClear:
        deleteSelection();
        break;
    case cmUndo:
        if (history && (undoDeleted != 0 || undoInserted != 0))
            textBefore = text();
        undone = undo();
        break;
    case cmRedo:
        redo();
        break;
    case cmCenterLine:
        centerLine(formatMode);
        break;
    case cmGoWindowBottom:
        moveCursor(moveLines(cursor, scrollLine + h - cursorLine - 1), selMode);
        break;
    case cmGoWindowTop:
        moveCursor(moveLines(cursor, scrollLine - cursorLine), selMode);
        break;
    case cmToggleAutoIndent:
        autoIndent = !autoIndent;
        update(updCursor | updView);
        break;
    case cmSplitLine:
        splitLine(formatMode);
        break;
    case cmJumpToLine:
        jumpToLine(selMode);
        break;
    case cmReformatDocument:
        reformatDocument(formatMode, centerCursor);
        break;
    case cmReformatParagraph:
        reformatParagraph(formatMode, centerCursor);
        break;
    case cmSetRightMargin:
        setRightMarginDialog();
        break;
    case cmScrollLineDown:
        scrollLineDown();
        break;
    case cmScrollLineUp:
        scrollLineUp();
        break;
    case cmCopyWord:
        copyWord();
        break;
    case cmEditTabRuler:
        editTabRuler();
        break;
    case cmTab:
        tab(selMode);
        break;
    case cmToggleWordWrap:
        wordWrap = !wordWrap;
        update(updCursor | updView);
        break;
    case cmJustifyParagraph:
        justifyParagraph(formatMode);
        break;
    case cmInsertDate:
        insertStamp(dateText(localNow(now())), selMode);
        break;
    case cmInsertTime:
        insertStamp(timeText(localNow(now())), selMode);
        break;
    case cmGoLeft:
        moveCursor(prevCharPos(cursor), selMode);
        break;
    case cmGoRight:
        moveCursor(nextCharPos(cursor), selMode);
        break;
    case cmGoWordLeft:
        moveCursor(prevWordPos(cursor), selMode);
        break;
    case cmGoWordRight:
        moveCursor(nextWordPos(cursor), selMode);
        break;
    case cmGoLineStart:
        moveCursor(lineStartOf(cursor), selMode);
        break;
    case cmGoLineEnd:
        moveCursor(lineEndOf(cursor), selMode);
        break;
    case cmGoLineUp:
        moveCursor(moveLines(cursor, -1), selMode);
        break;
    case cmGoLineDown:
        moveCursor(moveLines(cursor, 1), selMode);
        break;
    case cmGoPageUp:
        moveCursor(moveLines(cursor, -(h - 1)), selMode);
        break;
    case cmGoPageDown:
        moveCursor(moveLines(cursor, h - 1), selMode);
        break;
    case cmGoTextStart:
        moveCursor(0, selMode);
        break;
    case cmGoTextEnd:
        moveCursor(textLength, selMode);
        break;
    case cmBreakLine:
        breakLine(formatMode);
        break;
    case cmDeleteLeft:
        deleteRange(prevCharPos(cursor), cursor, true);
        break;
    case cmDeleteRight:
        deleteRange(cursor, nextCharPos(cursor), true);
        break;
    case cmDeleteWord:
        deleteRange(cursor, nextWordPos(cursor), false);
        break;
    case cmDeleteToLineStart:
        deleteRange(lineStartOf(cursor), cursor, false);
        break;
    case cmDeleteToLineEnd:
        deleteRange(cursor, lineEndOf(cursor), false);
        break;
    case cmDeleteLine:
        deleteRange(lineStartOf(cursor), nextLinePos(cursor), false);
        break;
    case cmToggleOverwrite:
        toggleOverwrite();
        break;
    case cmBeginSelection:
        selecting = false;
        setSelection(cursor, cursor, false);
        selecting = true;
        break;
    case cmDropSelection:
        selecting = false;
        setSelection(cursor, cursor, false);
        break;
    default:
        if (command >= cmGoMarker0 && command <= cmGoMarker9) {
            goMarker(command - cmGoMarker0, selMode);
        } else if (command >= cmSetMarker0 && command <= cmSetMarker9) {
            setMarker(command - cmSetMarker0);
        } else if (command >= cmPrinterEpson && command <= cmPrinterLaserJet) {
            printerType = command;
        } else {
            unlock();
            return false;
        }
        break;
    }
    trackCursor(centerCursor);
    bool trim = modified && command != cmBreakLine && command != cmDeleteLeft && command != cmTab;
    // A step of the history comes back byte for byte: no trimming after one is undone or
    // redone, nor after an undo with nothing to undo, which would end the steps to redo.
    if (history && (command == cmRedo || (command == cmUndo && undone != UndoKind::Record)))
        trim = false;
    if (trim) {
        // Only a line that has trailing blanks is trimmed: trimming an already clean line
        // would drop the selection a copy has just shown.
        std::uint16_t e = lineEndOf(cursor);
        if (e > lineStartOf(cursor) && charAt(prevCharPos(e)) == ' ')
            trimLineEnd(selMode);
    }
    // The record can hold nothing but blanks the frame trimmed: given back, they are trimmed
    // again. Undo then goes on to the history, or it would never get past them.
    if (undone == UndoKind::Record && history && text() == textBefore) {
        history->discardRedo();
        if (replayHistory(true))
            trackCursor(centerCursor);
    }
    unlock();
    return true;
}

} // namespace editor
