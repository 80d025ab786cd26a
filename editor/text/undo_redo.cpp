// Undo and redo: the one-level record of the gap buffer, and beside it the history of the whole
// session, replayed through the same primitives as every other change.

#include <algorithm>
#include <string>

#include "editor/text/edit_history.h"
#include "editor/text/editor_core.h"

namespace editor {

EditorCore::UndoKind EditorCore::undo() {
    if (undoDeleted == 0 && undoInserted == 0)
        return replayHistory(true) ? UndoKind::History : UndoKind::Nothing;

    // The history learns what the record takes back: the bytes typed since the cursor last
    // moved (just before it) give way to the saved ones (at the end of the gap).
    bool tracked = history != nullptr && !history->replaying();
    auto pos = static_cast<std::uint16_t>(cursor - undoInserted);
    std::string takenOut;
    std::string putBack;
    HistorySelection before;
    if (tracked) {
        takenOut.assign(reinterpret_cast<const char*>(buffer) + pos, undoInserted);
        putBack.assign(reinterpret_cast<const char*>(buffer) + cursor + gapLength - undoDeleted,
                       undoDeleted);
        before = selectionNow();
        history->beginReplay();
    }

    adjustMarkers(undoDeleted, 0, cursor, static_cast<std::uint16_t>(cursor + undoDeleted));
    selStart = pos;
    selEnd = cursor;
    std::uint16_t l = undoDeleted;
    undoDeleted = 0;
    undoInserted = 0;
    bool undone =
        insertBytes(&buffer, static_cast<std::uint16_t>(cursor + gapLength - l), l, false, true);

    if (tracked) {
        history->endReplay();
        if (undone)
            history->recordUndone(pos, reinterpret_cast<const std::uint8_t*>(takenOut.data()),
                                  static_cast<std::uint16_t>(takenOut.size()),
                                  reinterpret_cast<const std::uint8_t*>(putBack.data()),
                                  static_cast<std::uint16_t>(putBack.size()), before,
                                  selectionNow());
        else
            history->cursorMoved(); // nothing changed, and the record is gone
    }
    return UndoKind::Record;
}

bool EditorCore::redo() {
    return replayHistory(false);
}

bool EditorCore::canUndo() const {
    return undoDeleted != 0 || undoInserted != 0 || (history && history->canUndo());
}

bool EditorCore::canRedo() const {
    return history && history->canRedo();
}

bool EditorCore::replaceForHistory(std::uint16_t pos, std::uint16_t removeLength,
                                   const std::uint8_t* bytes, std::uint16_t addLength) {
    setSelection(pos, static_cast<std::uint16_t>(pos + removeLength), true);
    if (removeLength > 0)
        adjustMarkers(0, removeLength, pos, static_cast<std::uint16_t>(pos + removeLength));
    if (addLength > 0)
        adjustMarkers(addLength, 0, pos, static_cast<std::uint16_t>(pos + addLength));
    std::uint8_t* source = const_cast<std::uint8_t*>(bytes);
    return insertBytes(&source, 0, addLength, false, false);
}

bool EditorCore::replayHistory(bool back) {
    if (!history || history->replaying() || !(back ? history->canUndo() : history->canRedo()))
        return false;
    const HistoryStep& s = back ? history->undoTop() : history->redoTop();
    const auto& records = s.records;
    std::size_t n = records.size();
    // Back: newest record first, each one's added bytes give way to its removed ones.
    auto recordAt = [&](std::size_t i) -> const HistoryRecord& {
        return back ? records[n - 1 - i] : records[i];
    };

    // The block must hold the largest text on the way, or the step is not begun at all.
    std::uint32_t length = textLength;
    std::uint32_t most = textLength;
    for (std::size_t i = 0; i < n; ++i) {
        const HistoryRecord& r = recordAt(i);
        length = length - (back ? r.addedLength : r.removedLength) +
                 (back ? r.removedLength : r.addedLength);
        most = std::max(most, length);
    }
    // Like a cursor move, a step undone or redone ends the one-level record.
    undoDeleted = undoInserted = 0;
    if (most > textLength && (most > maxTextSize || !valid || !resizeBuffer(most))) {
        EditorDialogHook::call(dlgNoMemory);
        return false;
    }

    history->beginReplay();
    std::size_t applied = 0;
    for (; applied < n; ++applied) {
        const HistoryRecord& r = recordAt(applied);
        bool ok = back ? replaceForHistory(r.pos, r.addedLength, s.removedBytes(r), r.removedLength)
                       : replaceForHistory(r.pos, r.removedLength, s.addedBytes(r), r.addedLength);
        if (!ok)
            break;
    }
    if (applied < n) {
        // The room checked for went missing: put back what was done and give up the history,
        // which no longer knows where the text stands if even that fails.
        while (applied > 0) {
            const HistoryRecord& r = recordAt(--applied);
            if (back)
                replaceForHistory(r.pos, r.removedLength, s.addedBytes(r), r.addedLength);
            else
                replaceForHistory(r.pos, r.addedLength, s.removedBytes(r), r.removedLength);
        }
        history->endReplay();
        history->lose();
        undoDeleted = undoInserted = 0;
        return false;
    }
    const HistorySelection& sel = back ? s.before : s.after;
    setSelection(std::min(sel.start, textLength), std::min(sel.end, textLength), sel.cursorAtStart);
    history->endReplay();
    if (back)
        history->undid();
    else
        history->redid();
    undoDeleted = undoInserted = 0;
    return true;
}

void EditorCore::keepHistory(std::unique_ptr<HistoryMemory> memory) {
    history = std::make_unique<EditHistory>(std::move(memory));
}

void EditorCore::beginHistoryStep(StepRun run) {
    if (history)
        history->beginStep(run, selectionNow());
}

void EditorCore::endHistoryStep() {
    if (history && !history->endQuietly())
        history->endStep(selectionNow(), textPieces());
}

HistorySelection EditorCore::selectionNow() const {
    HistorySelection s;
    s.start = selStart;
    s.end = selEnd;
    s.cursorAtStart = cursor == selStart && selStart != selEnd;
    return s;
}

TextPieces EditorCore::textPieces() const {
    TextPieces t;
    t.before = buffer;
    t.beforeLength = cursor;
    t.after = buffer != nullptr ? buffer + cursor + gapLength : nullptr;
    t.afterLength = static_cast<std::uint16_t>(textLength - cursor);
    return t;
}

} // namespace editor
