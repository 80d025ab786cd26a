#pragma once
// Printing an editor's text from the application: the printer named by the environment, the
// not-ready question as an error box, a key press that stops the job.

namespace editor {
class EditorCore;
}

namespace shell {

void printEditorText(editor::EditorCore& editor);

} // namespace shell
