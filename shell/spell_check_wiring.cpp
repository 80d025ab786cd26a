#include "shell/spell_check_wiring.h"

#include <memory>
#include <string>

#include "editor_spell/spell_edit_window.h"
#include "platform/ui/window.h"
#include "shell/editor_application.h"
#include "shell/shell_state.h"

namespace shell {

void installSpellCheck() {
    SessionHooks& hooks = sessionHooks();
    hooks.makeEditWindow = [](const ui::Rect& bounds, const std::string& name) {
        return std::unique_ptr<editor::TextEditWindow>(
            std::make_unique<editor_spell::SpellEditWindow>(bounds, name, ui::wnNoNumber));
    };
    // The views are built right after the shell registers its own stored forms and before a
    // desktop file is read, which is where this window's form must be known.
    auto previous = hooks.createViews;
    hooks.createViews = [previous](EditorApplication& app) {
        editor_spell::registerSpellStreamTypes(app.streamRegistry());
        if (previous)
            previous(app);
    };
}

} // namespace shell
