/*
 * Installs the spell-check hooks into the shared session hooks and asks the window hook for an
 * edit window, which must turn out to be the spell-checking kind. An application on an 80 x 25
 * headless screen supplies the desktop extent the hook is given.
 */
#include "shell/spell_check_wiring.h"

#include <memory>

#include <gtest/gtest.h>

#include "editor/file_text_editor.h"
#include "editor_spell/spell_edit_window.h"
#include "platform/screen/headless.h"
#include "platform/ui/application.h"
#include "platform/ui/desktop.h"
#include "shell/shell_state.h"

namespace {

TEST(SpellCheckWiring, InstalledHookBuildsSpellCheckingWindows) {
    screen::HeadlessDevice device{80, 25};
    ui::Application app(device);
    // Must run before the hook is called, because the window's bounds come from the desktop.
    app.initViews();
    shell::installSpellCheck();
    ASSERT_TRUE(shell::sessionHooks().makeEditWindow);
    std::unique_ptr<editor::TextEditWindow> made =
        shell::sessionHooks().makeEditWindow(app.desktop->getExtent(), "");
    EXPECT_NE(dynamic_cast<editor_spell::SpellEditWindow*>(made.get()), nullptr);
    EXPECT_TRUE(shell::sessionHooks().createViews);
    // The hooks outlive this test, so they are emptied for whatever runs next in the process.
    shell::sessionHooks() = shell::SessionHooks{};
}

} // namespace
