#pragma once
// The editor's program-wide hooks and settings changed for one test and put back when the
// object goes: the dialog hook and the printing values.

#include <cstdint>

#include "editor/text/dialog_hook.h"
#include "editor/text/editor_settings.h"
#include "tests/support/scoped_state.h"

namespace test_support {

// Installs a dialog function for the object's lifetime; the silent default answers again after.
class ScopedDialogHook {
public:
    explicit ScopedDialogHook(editor::DialogFunction function) {
        editor::EditorDialogHook::install(function);
    }
    ~ScopedDialogHook() { editor::EditorDialogHook::install(nullptr); }
    ScopedDialogHook(const ScopedDialogHook&) = delete;
    ScopedDialogHook& operator=(const ScopedDialogHook&) = delete;
};

// The printer type and the print margins, as they were, back when the object goes.
struct ScopedPrinterSettings {
    ScopedValue<std::uint16_t> type{editor::printerType};
    ScopedValue<std::int16_t> left{editor::printLeftMargin};
    ScopedValue<std::int16_t> top{editor::printTopMargin};
};

} // namespace test_support
