/*
 * Connects the editor application to the shell's services by filling the shared session hooks with
 * small lambdas. Each hook receives the application when it is called, so installing them needs no
 * application yet. Commands are stored in a table under their command number. For the DOS shell,
 * AppRunHost adapts the application to the program runner: it lists the editors' text buffers,
 * hands the terminal over and back, and shows the message boxes.
 */
#include "shell/session_wiring.h"

#include <string>
#include <vector>

#include <unistd.h>

#include "editor/editor_core.h"
#include "platform/ui/desktop.h"
#include "platform/ui/group.h"
#include "platform/ui/message_box.h"
#include "shell/commands.h"
#include "shell/desktop_file.h"
#include "shell/editor_application.h"
#include "shell/program_runner.h"
#include "shell/screen_modes.h"
#include "shell/shell_state.h"
#include "shell/system_files.h"

namespace shell {

namespace {

// Every editor under group, however deep its window holds it.
void collectEditors(const ui::Group& group, std::vector<editor::EditorCore*>& found) {
    // The two casts are independent, so a view that is both an editor and a group is recorded and
    // searched as well. Editors are found depth first, in the order views() gives.
    for (ui::View* v : group.views()) {
        if (auto* e = dynamic_cast<editor::EditorCore*>(v))
            found.push_back(e);
        if (auto* g = dynamic_cast<ui::Group*>(v))
            collectEditors(*g, found);
    }
}

class AppRunHost : public RunHost {
public:
    explicit AppRunHost(EditorApplication& application)
        : app(application) {}

    std::vector<SwapBlock> textBlocks() override {
        std::vector<editor::EditorCore*> editors;
        // Without a desktop the list stays empty, and the program can still run.
        if (app.desktop != nullptr)
            collectEditors(*app.desktop, editors);
        std::vector<SwapBlock> blocks;
        // The blocks point straight into the editors' memory, without a copy. The runner uses one
        // list for both writing and checking, so the buffers must stay in place and unchanged
        // until the check after the child is done.
        for (editor::EditorCore* e : editors)
            if (e->buffer != nullptr)
                blocks.push_back({e->buffer, e->bufferSize});
        return blocks;
    }
    void leaveScreen() override { app.suspend(); }
    void returnScreen() override { app.resume(); }
    void writeUserScreen(const std::string& text) override {
        // Goes directly to standard output, past the screen layer; the runner calls this between
        // leaveScreen() and returnScreen().
        ssize_t n = ::write(STDOUT_FILENO, text.data(), text.size());
        (void)n; // a hint the user may not see is no reason to stop
    }
    void information(const std::string& text) override {
        (void)ui::MessageBox(text, ui::mfInformation | ui::mfOKButton);
    }
    void error(const std::string& text, const std::string& name) override {
        (void)ui::MessageBox(text, name, ui::mfError | ui::mfOKButton);
    }

private:
    EditorApplication& app;
};

void openFile(EditorApplication& app, const std::string& name) {
    app.openEditWindow(name, true);
}

} // namespace

void installSessionHooks() {
    SessionHooks& h = sessionHooks();
    h.loadDesktop = [](EditorApplication& app) {
        // Both desktop hooks set these operations before their own work, so either may run first.
        // The lambdas hold a reference to app, which must outlive their use.
        setClipboardOperations([&app] { app.disposeClipboard(); },
                               [&app] { app.createClipboard(); });
        loadDesktop(app);
    };
    h.saveDesktop = [](EditorApplication& app) {
        setClipboardOperations([&app] { app.disposeClipboard(); },
                               [&app] { app.createClipboard(); });
        saveDesktop(app);
    };
    h.openSystemFiles = [](EditorApplication& app) {
        openSystemFiles([&app](const std::string& name) { openFile(app, name); });
    };
    h.createViews = [](EditorApplication& app) { createSessionViews(app); };
    h.idle = [](EditorApplication&) { updateSessionViews(); };

    // The table takes the hooks' present values, so these two lines must follow the assignments
    // above.
    h.commands[cmLoadDesktop] = h.loadDesktop;
    h.commands[cmSaveDesktop] = h.saveDesktop;
    h.commands[cmDosShell] = [](EditorApplication& app) {
        AppRunHost host(app);
        dosShell(host);
    };
    h.commands[cmClearDesktop] = [](EditorApplication& app) {
        if (app.desktop != nullptr)
            closeAllWindows(*app.desktop);
    };
    h.commands[cmSystemFiles] = [](EditorApplication& app) {
        if (app.desktop != nullptr)
            systemFilesCommand(*app.desktop,
                               [&app](const std::string& name) { openFile(app, name); });
    };
    h.commands[cmRefreshDisplay] = [](EditorApplication& app) { refreshDisplay(app); };
    h.commands[cmUserScreen] = [](EditorApplication& app) { showUserScreen(app); };
    h.commands[cmToggleLines] = [](EditorApplication& app) { toggleScreenLines(app); };
}

} // namespace shell
