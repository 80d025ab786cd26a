/*
 * Moves a whole text between disk and the editor's gap buffer. Loading reads the file into a
 * string and touches the editor only once the outcome is known; each failure tells the user, then
 * empties the text. Saving hands over the pieces on either side of the gap as two views, so the
 * text need not be joined first.
 */
#include "editor/load_save.h"

#include <cstring>
#include <string_view>

#include "editor/text/dialog_hook.h"
#include "editor/text/editor_core.h"
#include "editor/text/editor_settings.h"
#include "editor/text_file.h"

namespace editor {

namespace {

void report(std::uint16_t code, const std::string& fileName) {
    editor::ShortString<255> name;
    name.assign(fileName);
    editor::EditorDialogHook::call(code, &name);
}

} // namespace

bool loadFileInto(editor::EditorCore& e, const std::string& fileName, LineEnds& ends) {
    std::string bytes;
    LoadProblem problem;
    LoadResult r = loadTextFile(fileName, bytes, ends, problem);
    // The reason goes with the name, so that the message can say what is wrong with the file.
    editor::FileLoadProblem told;
    told.name.assign(fileName);
    told.error = problem.error;
    told.fileSize = problem.fileSize;
    told.textSize = problem.textSize;
    switch (r) {
    case LoadResult::NewFile:
        e.resetText(0);
        return true;
    case LoadResult::TooLarge:
        editor::EditorDialogHook::call(editor::dlgNoMemory, &told);
        e.resetText(0);
        return false;
    case LoadResult::ReadFailed:
        editor::EditorDialogHook::call(editor::dlgReadFailed, &told);
        e.resetText(0);
        return false;
    case LoadResult::Loaded:
        break;
    }
    auto size = static_cast<std::uint16_t>(bytes.size());
    if (!e.valid || !e.resizeBuffer(size) || e.bufferSize < size || e.buffer == nullptr) {
        // A file that is too large sends this code with its details, but here none go along, so
        // the hook must cope with both.
        editor::EditorDialogHook::call(editor::dlgNoMemory);
        e.resetText(0);
        return false;
    }
    // The text goes to the end of the block, the gap before it, the cursor at the start.
    std::memcpy(e.buffer + (e.bufferSize - size), bytes.data(), size);
    // For 100 bytes in a 4096-byte block the copy starts at 3996; resetText gets only the length,
    // so the bytes must already be in place.
    e.resetText(size);
    return true;
}

bool saveFileFrom(editor::EditorCore& e, const std::string& fileName, LineEnds ends) {
    // With the cursor at 10, a gap of 50 and 30 bytes of text, the pieces are bytes 0 to 9 and 60
    // to 79 of the block.
    std::string_view first(reinterpret_cast<const char*>(e.buffer), e.cursor);
    std::string_view second(reinterpret_cast<const char*>(e.buffer) + e.cursor + e.gapLength,
                            e.textLength - e.cursor);
    bool backups = (editor::searchSettings.options & editor::saveBackups) != 0;
    switch (saveTextFile(fileName, first, second, backups, ends)) {
    case SaveResult::Saved:
        e.modified = false;
        e.update(editor::updCursor);
        return true;
    case SaveResult::CreateFailed:
        report(editor::dlgCreateFailed, fileName);
        return false;
    case SaveResult::WriteFailed:
        report(editor::dlgWriteFailed, fileName);
        return false;
    }
    return false;
}

} // namespace editor
