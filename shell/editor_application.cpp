/*
 * Runs the editor as one event loop around a desktop of edit windows. The constructor builds the
 * views, registers the stored window types, makes the hidden clipboard window, and then opens
 * either the saved desktop or the files of the command line. After that, getEvent brings the
 * command states up to date and fetches an event, and handleEvent lets the framework act first and
 * then carries out the application commands that are left. Settings and flags live in shellState()
 * and in the editor's globals, so the menu texts and enabled commands have to be brought into step
 * after a change. finish must be called before the object goes, because the destructor saves
 * nothing.
 */
#include "shell/editor_application.h"

#include <cstdio>

#include <unistd.h>

#include "editor/file_text_editor.h"
#include "editor/text/dialog_hook.h"
#include "editor/text/editor_core.h"
#include "editor/text/editor_settings.h"
#include "editor_spell/spell_edit_window.h"
#include "platform/dos/dos.h"
#include "platform/screen/device.h"
#include "platform/ui/buffer_pool.h"
#include "platform/ui/desktop.h"
#include "platform/ui/help_file.h"
#include "platform/ui/help_window.h"
#include "platform/ui/menu.h"
#include "platform/ui/menu_view.h"
#include "platform/ui/message_box.h"
#include "platform/ui/palette.h"
#include "platform/ui/status_line.h"
#include "shell/app_status_line.h"
#include "shell/command_line.h"
#include "shell/commands.h"
#include "shell/desktop_file.h"
#include "shell/dialogs.h"
#include "shell/menu_tables.h"
#include "shell/program_runner.h"
#include "shell/screen_modes.h"
#include "shell/settings_rules.h"
#include "shell/shell_state.h"
#include "shell/system_files.h"

namespace shell {

namespace {

// Not an owner: the constructor sets it before the views are built, and the destructor clears it
// as its last step, so instance() works through both.
EditorApplication* theApplication = nullptr;

// A free function because setDialogHost takes a plain function pointer, which cannot carry an
// object. Without an application it gives 0, which leaves the 43/50 line bit clear.
std::uint16_t applicationScreenMode() {
    return theApplication ? theApplication->screenMode() : 0;
}

// Walks the table depth first. A submenu is filled completely before it is moved into its parent,
// so nothing may use sub after that call.
void addNodes(ui::Menu& menu, const std::vector<MenuNode>& nodes) {
    for (const MenuNode& n : nodes) {
        switch (n.kind) {
        case MenuNode::Kind::Item:
            menu.item(n.text, n.keyLabel, n.keyCode, n.command, n.helpContext);
            break;
        case MenuNode::Kind::Separator:
            menu.separator();
            break;
        case MenuNode::Kind::Submenu: {
            ui::Menu sub;
            addNodes(sub, n.children);
            menu.submenu(n.text, n.helpContext, std::move(sub));
            break;
        }
        }
    }
}

// Gives the command line reader its actions on the application. It holds only a reference, so it
// must not outlive the constructor call that makes it.
class AutoLoader : public CommandLineHost {
public:
    explicit AutoLoader(EditorApplication& a)
        : app(a) {}
    void openFile(const std::string& name) override { app.openEditWindow(name, true); }
    void openSystemFiles() override {
        // The shell:: prefix is needed: inside the class the plain name finds this member, not the
        // free function that takes an opener. The names come back through openFile, so system
        // files open in visible windows like any others.
        shell::openSystemFiles([this](const std::string& name) { openFile(name); });
    }
    void cascade() override { app.cascadeWindows(); }
    void tooManyFiles() override { showInformation("Cannot auto-load more than 16 files"); }

private:
    EditorApplication& app;
};

// The clipboard goes and comes back around a save of the desktop; the errors use the
// framework's box.
class ApplicationDesktop : public DesktopHost {
public:
    explicit ApplicationDesktop(EditorApplication& a)
        : app(a) {}
    void disposeClipboard() override { app.disposeClipboard(); }
    void createClipboard() override { app.createClipboard(); }

private:
    EditorApplication& app;
};

// Every editor under group, however deep its window holds it.
void collectEditors(const ui::Group& group, std::vector<editor::EditorCore*>& found) {
    for (ui::View* v : group.views()) {
        if (auto* e = dynamic_cast<editor::EditorCore*>(v))
            found.push_back(e);
        // Tested separately from the editor cast, not as an alternative, so a view that is both
        // would be collected and searched as well.
        if (auto* g = dynamic_cast<ui::Group*>(v))
            collectEditors(*g, found);
    }
}

// A program run from the editor swaps out every editor's text and has the terminal while it
// runs.
class ApplicationRunHost : public RunHost {
public:
    explicit ApplicationRunHost(EditorApplication& application)
        : app(application) {}

    std::vector<SwapBlock> textBlocks() override {
        std::vector<editor::EditorCore*> editors;
        if (app.desktop != nullptr)
            collectEditors(*app.desktop, editors);
        std::vector<SwapBlock> blocks;
        // A block covers the whole allocation, bufferSize and not textLength, so the gap inside
        // the buffer goes with the text. Editors that have no buffer add no block.
        for (editor::EditorCore* e : editors)
            if (e->buffer != nullptr)
                blocks.push_back({e->buffer, e->bufferSize});
        return blocks;
    }
    void leaveScreen() override { app.suspend(); }
    void returnScreen() override { app.resume(); }
    void writeUserScreen(const std::string& text) override {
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

// Must stay in step with the switch in handleEvent. A command accepted here without a case there
// is cleared and falls into the default branch, which would store it as the printer type.
bool isApplicationCommand(std::uint16_t c) {
    switch (c) {
    case cmQuit:
    case cmTile:
    case cmCascade:
    case cmAbout:
    case cmOpenFile:
    case cmNewFile:
    case cmChangeDir:
    case cmShowClipboard:
    case cmToggleDesktop:
    case cmDefaultRightMargin:
    case cmTopPrintMargin:
    case cmLeftPrintMargin:
    case cmLoadDesktop:
    case cmSaveDesktop:
    case cmDosShell:
    case cmClearDesktop:
    case cmSystemFiles:
    case cmRefreshDisplay:
    case cmUserScreen:
    case cmToggleLines:
        return true;
    default:
        // Both ends count, and the printer commands must have consecutive values for this test to
        // hold.
        return c >= cmPrinterEpson && c <= cmPrinterLaserJet;
    }
}

} // namespace

ui::MenuItem* findMenuItem(ui::Menu& menu, std::uint16_t command) {
    for (auto& item : menu.items) {
        if (item->isSeparator())
            continue;
        // A submenu is searched whatever its own disabled flag says, and its own command is never
        // compared.
        if (item->subMenu) {
            if (ui::MenuItem* found = findMenuItem(*item->subMenu, command)) {
                // Only the submenu that directly lists the item gets a new default. For an item
                // two levels down, indexOf is negative in the outer submenu, whose default stays
                // as it was.
                if (item->subMenu->indexOf(found) >= 0)
                    item->subMenu->defaultItem = found;
                return found;
            }
        } else if (item->command == command && !item->disabled) {
            // The first enabled match in menu order wins. The pointer belongs to the menu tree and
            // is good only while that item exists.
            return item.get();
        }
    }
    return nullptr;
}

ui::Menu buildMenuBar() {
    ui::Menu bar;
    addNodes(bar, menuBarTree());
    return bar;
}

EditorApplication* EditorApplication::instance() {
    return theApplication;
}

EditorApplication::EditorApplication(screen::Device& device, const std::vector<std::string>& args)
    : ui::Application(device) {
    theApplication = this;
    ShellState& st = shellState();
    // The framework's building: desktop, status line and menu bar.
    initViews();
    // Has to follow initViews, which makes the desktop. A dialog asked for before this point is
    // answered with cmCancel.
    setDialogHost(desktop, applicationScreenMode);

    editor::registerEditorStreamTypes(streamRegistry());
    // The spell check window's stored form must be known before a desktop file is read.
    editor_spell::registerSpellStreamTypes(streamRegistry());
    createSessionViews(*this);
    st.savedScreenMode = screenMode();

    if (menuBar) {
        // Called for its side effect, so the result is dropped: the item of the current printer
        // type becomes the highlighted one in its submenu. This works because printerType holds
        // the command code itself.
        findMenuItem(menuBar->rootMenu(), editor::printerType);
        // The text names what choosing the item will do, so an enabled desktop shows the disabling
        // text.
        if (ui::MenuItem* toggle = findMenuItem(menuBar->rootMenu(), cmToggleDesktop))
            toggle->name = st.desktopEnabled ? disableDesktopText : enableDesktopText;
    }

    // An editor enables its own commands while it has the focus; the idle work the rest.
    disableCommands(ui::CommandSet{cmCut, cmCopy, cmPaste, cmUndo, cmRedo, cmClear, cmTile,
                                   cmCascade, cmSpellCheck, cmSave, cmSaveAs, cmFind, cmReplace,
                                   cmSearchAgain, cmSaveClose, cmSaveExit});
    setDesktopCommands();
    if (!canShowManyLines())
        disableCommand(cmToggleLines);

    // Comes before the desktop file and the arguments are handled, so editors opened by them find
    // the shared clipboard already set.
    createClipboard();

    st.autoLoadCount = 0;
    // The saved desktop is loaded only when no parameters were given; naming a file starts without
    // it. The counter is zeroed before either route, and if it is still 0 at the end, the About
    // box is queued.
    if (args.empty())
        loadDesktopFile();
    AutoLoader loader(*this);
    processCommandLine(args, st.autoLoadCount, loader);

    // The write is tried only while saving is still possible. One failure turns settingsSaved off
    // for the rest of the run, so finish does not try again.
    if (st.settingsSaved && !writeConfigBlock(st.settingsPath, currentConfig()))
        st.settingsSaved = false;
    // Also true when settingsSaved was already off before the constructor ran, not just after a
    // failed write here.
    configFailed = !st.settingsSaved;
    // Queued and not run directly, so the box opens from the event loop once construction is over.
    if (st.autoLoadCount == 0)
        putEvent(ui::Event::command(cmAbout));
}

EditorApplication::~EditorApplication() {
    // The clock and memory views are known program-wide; they go with the application, so
    // that no later one finds them there.
    destroySessionViews(*this);
    // The windows go while the application is whole: their editors may still ask for redraws.
    // The clipboard is forgotten first, so that no editor reaches it once its window is gone.
    editor::EditorCore::clipboard = nullptr;
    clipboardWindow = nullptr;
    if (desktop)
        while (desktop->count() > 1)
            desktop->destroy(desktop->first());
    clipboardWindow = nullptr;
    editor::EditorCore::clipboard = nullptr;
    // Takes the desktop away from the dialogs before the base class tears it down.
    setDialogHost(nullptr, nullptr);
    // The current directory belongs to the whole process, and the change directory dialog can move
    // it, so the start-up one is put back.
    if (!shellState().startupDirectory.empty())
        (void)dos::setCurrentDirectory(shellState().startupDirectory.c_str()); // best effort
    theApplication = nullptr;
}

void EditorApplication::showSettingsNotice() {
    const ShellState& st = shellState();
    if (st.settingsSaved)
        return;
    if (st.settingsPath.empty())
        showInformation("\x03Settings will not be saved:\r"
                        "\x03there is no place for them\r"
                        "\x03(set HOME or QUIBREN_CFG).");
    else
        showInformation(ui::formatMessage("\x03Settings will not be saved:\r"
                                          "\x03%s cannot be written.",
                                          st.settingsPath));
    // The box's own loop took the About command that start-up queued when nothing was opened;
    // it still comes, after the notice.
    if (st.autoLoadCount == 0)
        putEvent(ui::Event::command(cmAbout));
}

void EditorApplication::loadDesktopFile() {
    ApplicationDesktop host(*this);
    loadDesktop(*this, host);
}

void EditorApplication::saveDesktopFile() {
    ApplicationDesktop host(*this);
    saveDesktop(*this, host);
}

// The desktop is saved even when the settings cannot be, and its outcome does not enter the
// result, which speaks only for the settings block.
bool EditorApplication::finish() {
    saveDesktopFile();
    if (!shellState().settingsSaved)
        return true;
    return writeConfigBlock(shellState().settingsPath, currentConfig());
}

// The lower edge of a rectangle is exclusive. For rows 0 to 25 the bar gets 0 to 1, the top row,
// and createStatusLine gets 24 to 25, the bottom one.
std::unique_ptr<ui::MenuBar> EditorApplication::createMenuBar(const ui::Rect& r) {
    ui::Rect bar = r;
    bar.b.y = bar.a.y + 1;
    return std::make_unique<ui::MenuBar>(bar, buildMenuBar());
}

std::unique_ptr<ui::StatusLine> EditorApplication::createStatusLine(const ui::Rect& r) {
    ui::Rect line = r;
    line.a.y = line.b.y - 1;
    return makeAppStatusLine(line);
}

void EditorApplication::getEvent(ui::Event& event) {
    // Before every event, not only when idle: a key that comes at once (F4 as soon as the
    // first screen shows, or right after a window opened) must find its command's state
    // already in step with the desktop, or the status line drops it as disabled.
    updateWindowCommands();
    ui::Application::getEvent(event);
    // Help is taken here, before any view is offered the command. While help is already open the
    // test fails and cmHelp passes on as an ordinary command, so a second help window is not
    // stacked on the first.
    if (event.what == ui::evCommand && event.message.command == cmHelp && !shellState().helpInUse) {
        clearEvent(event);
        showHelp();
    } else if (event.what == ui::evMouseDown && event.mouse.buttons != ui::mbLeftButton) {
        // The test is for exactly the left button, so a press of left and right together is
        // dropped too. Only presses are filtered; other mouse events go through.
        event.what = ui::evNothing;
    }
}

void EditorApplication::showHelp() {
    ShellState& st = shellState();
    st.helpInUse = true;
    // Read before the help window runs, since the current context would then be the window's own
    // hcHelpWindow and not the place the user asked about.
    std::uint16_t context = currentHelpCtx();
    // Declared outside the window's block so that it outlives the window built on it.
    ui::HelpFile file;
    if (file.load(st.helpFileName) != ui::HelpError::None) {
        showError("\x03"
                  "Could not open help file.");
    } else {
        auto window = validView(std::make_unique<ui::HelpWindow>(file, context));
        if (window) {
            window->helpCtx = hcHelpWindow;
            executeOnDesktop(*window);
        }
    }
    // Reached on every normal path, including a file that fails to load or a window that validView
    // refuses. An early return above would leave help switched off.
    st.helpInUse = false;
}

void EditorApplication::idle() {
    ui::Application::idle();
    // The stored context is also the input of the next call, so shiftContext starts from its own
    // last result, not from a plain context.
    if (desktop)
        desktop->helpCtx = shiftContext(desktop->helpCtx, device().shiftState());
    updateSessionViews();
    updateWindowCommands();
    // The line switch has something to switch while the terminal has more than 25 rows; the
    // terminal may change size at any time, in a dialog too.
    if (canShowManyLines())
        enableCommand(cmToggleLines);
    else
        disableCommand(cmToggleLines);
}

void EditorApplication::terminalResized() {
    // The framework goes first, so that screenMode() below gives the mode after the resize.
    ui::Application::terminalResized();
    // A resize sets the screen mode as the line switch does; the desktop file keeps it.
    shellState().savedScreenMode = screenMode();
}

void EditorApplication::updateWindowCommands() {
    if (!desktop)
        return;
    // The hidden clipboard window had its ofTileable bit removed in openEditWindow, so a desktop
    // holding nothing else leaves Next, Previous, Tile and Cascade disabled.
    bool tileable = desktop->firstThat(
                        [](ui::View* v) { return (v->options & ui::ofTileable) != 0; }) != nullptr;
    ui::CommandSet windowCommands{cmNext, cmPrev, cmTile, cmCascade};
    if (tileable)
        enableCommands(windowCommands);
    else
        disableCommands(windowCommands);
    // Looks at activity, not at tiling, so the two tests can differ: with only the clipboard shown
    // and active, Spell Check is enabled while the window commands stay disabled.
    bool active =
        desktop->firstThat([](ui::View* v) { return v->getState(ui::sfActive); }) != nullptr;
    if (active)
        enableCommand(cmSpellCheck);
    else
        disableCommand(cmSpellCheck);
}

// The framework's palette for the choice with the help window's eight entries after it.
ui::Palette EditorApplication::getPalette() const {
    // One string for each palette choice, joined on first use and then kept; an empty one means
    // not built yet. Being static, the bytes stay valid after the return. The choice is used as an
    // index, so its values must stay within 0 to 2.
    static std::string combined[3];
    std::string& p = combined[static_cast<int>(paletteChoice)];
    if (p.empty()) {
        p = std::string(ui::applicationPalette(paletteChoice));
        p += std::string(ui::helpWindowColours(paletteChoice));
    }
    return ui::Palette(p);
}

void EditorApplication::outOfMemory() {
    showError("\x03"
              "Not enough memory available.");
}

void EditorApplication::setDesktopCommands() {
    ui::CommandSet desktopCommands{cmLoadDesktop, cmSaveDesktop};
    if (shellState().desktopEnabled)
        enableCommands(desktopCommands);
    else
        disableCommands(desktopCommands);
}

void EditorApplication::toggleDesktop() {
    ShellState& st = shellState();
    st.desktopEnabled = !st.desktopEnabled;
    setDesktopCommands();
    // cmToggleDesktop is not among the commands setDesktopCommands switches, and findMenuItem
    // passes over disabled items, so the item must stay enabled for its text to be changed here.
    if (menuBar)
        if (ui::MenuItem* item = findMenuItem(menuBar->rootMenu(), cmToggleDesktop))
            item->name = st.desktopEnabled ? disableDesktopText : enableDesktopText;
}

// The switch picks the variable, its dialog and its range; the rest is shared. The number travels
// as text both ways, and settingAfterDialog decides the new value from the old one, the answer and
// the range.
void EditorApplication::runMarginSetting(std::uint16_t command) {
    std::int16_t* value = nullptr;
    std::uint16_t code = 0;
    SettingRange range{};
    switch (command) {
    case cmDefaultRightMargin:
        value = &editor::defaultRightMargin;
        code = editor::dlgDefaultRightMargin;
        range = defaultRightMarginRange();
        break;
    case cmTopPrintMargin:
        value = &editor::printTopMargin;
        code = editor::dlgTopPrintMargin;
        range = topPrintMarginRange();
        break;
    case cmLeftPrintMargin:
        value = &editor::printLeftMargin;
        code = editor::dlgLeftPrintMargin;
        // This range depends on the right margin in force now, so it is worked out anew each time.
        range = leftPrintMarginRange(editor::defaultRightMargin);
        break;
    default:
        return;
    }
    // Wide enough for any 16-bit value: "-32768" takes six characters and the closing zero makes
    // seven.
    char digits[8];
    std::snprintf(digits, sizeof digits, "%d", *value);
    editor::ShortString<3> text;
    text.assign(digits);
    bool cancelled = editor::EditorDialogHook::call(code, &text) == cmCancel;
    *value = static_cast<std::int16_t>(settingAfterDialog(*value, cancelled, text.view(), range));
}

void EditorApplication::handleEvent(ui::Event& event) {
    // The framework and its views see the event first, so a command they have used up no longer
    // arrives below as evCommand.
    ui::Application::handleEvent(event);
    if (event.what != ui::evCommand)
        return;
    std::uint16_t c = event.message.command;
    if (!isApplicationCommand(c))
        return;
    // The command was copied to c beforehand, because clearing wipes the event. It is cleared
    // before the work starts, so it counts as handled even when an action does nothing, such as a
    // cancelled dialog.
    clearEvent(event);
    switch (c) {
    case cmQuit:
        endModal(cmQuit);
        break;
    case cmTile:
        tileWindows();
        break;
    case cmCascade:
        cascadeWindows();
        break;
    case cmAbout:
        runAboutBox();
        break;
    case cmOpenFile: {
        std::string name = runOpenFileDialog();
        // An empty name means the dialog was cancelled. Without this test, openEditWindow would
        // take it as a request for an untitled window.
        if (!name.empty())
            openEditWindow(name, true);
        break;
    }
    case cmNewFile:
        openEditWindow(std::string(), true);
        break;
    case cmChangeDir:
        runChangeDirDialog();
        break;
    case cmShowClipboard:
        // The window was created hidden, so selecting it is not enough; it must be shown as well.
        // There is none if its creation failed.
        if (clipboardWindow) {
            clipboardWindow->select();
            clipboardWindow->show();
        }
        break;
    case cmToggleDesktop:
        toggleDesktop();
        break;
    case cmDefaultRightMargin:
    case cmTopPrintMargin:
    case cmLeftPrintMargin:
        runMarginSetting(c);
        break;
    case cmLoadDesktop:
        loadDesktopFile();
        break;
    case cmSaveDesktop:
        saveDesktopFile();
        break;
    case cmDosShell: {
        ApplicationRunHost host(*this);
        dosShell(host);
        break;
    }
    case cmClearDesktop:
        if (desktop)
            closeAllWindows(*desktop);
        break;
    case cmSystemFiles:
        if (desktop)
            systemFilesCommand(*desktop,
                               [this](const std::string& name) { openEditWindow(name, true); });
        break;
    case cmRefreshDisplay:
        refreshDisplay(*this);
        break;
    case cmUserScreen:
        showUserScreen(*this);
        break;
    case cmToggleLines:
        toggleScreenLines(*this);
        break;
    default:
        // Only the printer range can get here, because isApplicationCommand has turned away
        // everything else that has no case above.
        editor::printerType = c; // the printer-type commands
        break;
    }
}

editor::TextEditWindow* EditorApplication::openEditWindow(const std::string& name, bool visible) {
    if (!desktop)
        return nullptr;
    ui::Rect r = desktop->getExtent();
    // Every edit window checks spelling.
    std::unique_ptr<editor::TextEditWindow> window =
        validView(std::unique_ptr<editor::TextEditWindow>(
            std::make_unique<editor_spell::SpellEditWindow>(r, name, ui::wnNoNumber)));
    if (!window)
        return nullptr;
    if (visible) {
        window->helpCtx = hcEditWindow;
    } else {
        window->hide();
        // Without the tiling bit, the hidden window is not counted by updateWindowCommands.
        window->options &= static_cast<std::uint16_t>(~ui::ofTileable);
    }
    // Fetched while window still owns the object; after the move below, window is empty.
    editor::FileTextEditor* e = window->editor;
    e->autoIndent = true;
    e->wordWrap = true;
    e->rightMargin = editor::defaultRightMargin;
    // Ownership passes to the desktop. The returned pointer is for use only and dies when the
    // desktop destroys the window, so a caller that keeps it, as createClipboard does, must clear
    // it then.
    editor::TextEditWindow* w = desktop->insert(std::move(window));
    // The editor's fields were set directly, so it is told to refresh once it is in place on the
    // desktop.
    ui::message(w, ui::evBroadcast, cmRefreshEditor, nullptr);
    return w;
}

void EditorApplication::cascadeWindows() {
    if (desktop)
        desktop->cascade(desktop->getExtent());
}

void EditorApplication::tileWindows() {
    if (desktop)
        desktop->tile(desktop->getExtent());
}

// Does not look for an earlier clipboard window, so disposeClipboard must come first when there is
// one. If no window can be made, both clipboard pointers are left as they were.
void EditorApplication::createClipboard() {
    editor::TextEditWindow* w = openEditWindow(std::string(), false);
    if (!w)
        return;
    clipboardWindow = w;
    editor::EditorCore::clipboard = w->editor;
    w->editor->undoEnabled = false;
    w->helpCtx = hcClipboard;
}

void EditorApplication::disposeClipboard() {
    if (!clipboardWindow)
        return;
    // Cleared before the window is destroyed, so the shared pointer never refers to an editor that
    // is being taken down. The clipboard's text goes with the window.
    editor::EditorCore::clipboard = nullptr;
    if (desktop)
        desktop->destroy(clipboardWindow);
    clipboardWindow = nullptr;
}

} // namespace shell
