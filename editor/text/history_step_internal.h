#pragma once
// The scope of one step of an editor's history, for the editor's own operations. It sits
// around every command and every typed key, so its checks are inline.

#include "editor/text/edit_history.h"
#include "editor/text/editor_core.h"

namespace editor {

class HistoryStepScope {
public:
    HistoryStepScope(EditorCore& e, StepRun run)
        : editor(e) {
        if (EditHistory* h = editor.history.get())
            h->beginStep(run, HistorySelection{editor.selStart, editor.selEnd,
                                               editor.cursor == editor.selStart &&
                                                   editor.selStart != editor.selEnd});
    }
    ~HistoryStepScope() {
        if (EditHistory* h = editor.history.get(); h != nullptr && !h->endQuietly())
            h->endStep(editor.selectionNow(), editor.textPieces());
    }
    HistoryStepScope(const HistoryStepScope&) = delete;
    HistoryStepScope& operator=(const HistoryStepScope&) = delete;

private:
    EditorCore& editor;
};

} // namespace editor
