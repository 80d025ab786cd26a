#pragma once
// Between a file on disk and an editor's text: loading it in and saving it back, with every failure
// reported through the editor's dialog hook. Shared by the file editor and its tests.

#include <string>

#include "editor/text_file.h"

namespace editor {

class EditorCore;

// Reads fileName into the editor's block (a missing file gives an empty text), with ends set to
// the file's line ends. False, with an empty text and the reason shown, when the file is too
// large, cannot be had in memory or cannot be read.
bool loadFileInto(editor::EditorCore& editor, const std::string& fileName, LineEnds& ends);

// Writes the text to fileName, keeping a ".BAK" copy while the backup option is on. On success
// the text is no longer modified; on failure it stays modified and the reason is shown.
bool saveFileFrom(editor::EditorCore& editor, const std::string& fileName, LineEnds ends);

} // namespace editor
