#pragma once
// The scope of one step of an editor's history, for the editor's own operations.

#include "editor/edit_history.h"
#include "editor/editor_core.h"

namespace editor {

class HistoryStepScope {
public:
    HistoryStepScope(EditorCore& e, StepRun run)
        : editor(e) {
        editor.beginHistoryStep(run);
    }
    ~HistoryStepScope() { editor.endHistoryStep(); }
    HistoryStepScope(const HistoryStepScope&) = delete;
    HistoryStepScope& operator=(const HistoryStepScope&) = delete;

private:
    EditorCore& editor;
};

} // namespace editor
