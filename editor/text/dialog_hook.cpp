/*
 * Forwards the engine's questions to one function pointer shared by the whole program.
 */
#include "editor/text/dialog_hook.h"

namespace editor {

namespace {
DialogFunction current = &EditorDialogHook::defaultDialog;
} // namespace

std::uint16_t EditorDialogHook::call(std::uint16_t code, void* argument) {
    return current(code, argument);
}

void EditorDialogHook::install(DialogFunction function) {
    // Null becomes the default here, so call can use current without a check.
    current = function != nullptr ? function : &EditorDialogHook::defaultDialog;
}

std::uint16_t EditorDialogHook::defaultDialog(std::uint16_t, void*) {
    return cmCancel;
}

} // namespace editor
