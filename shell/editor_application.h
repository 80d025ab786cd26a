#pragma once
// The editor program's application: built in a fixed order around the framework's application,
// it adds the help window on F1, drops right and middle mouse clicks, keeps the window and spell
// commands in step with the desktop while idle, and handles the commands no editor takes: the
// desktop file, the DOS shell, the system files, the screen modes and the user screen. Every
// edit window it opens is a spell-checking one.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/application.h"

namespace editor {
class TextEditWindow;
}
namespace ui {
struct Menu;
struct MenuItem;
class Window;
} // namespace ui

namespace shell {

class EditorApplication : public ui::Application {
public:
    // Builds everything, opens the files of args (the parameters after the program name) or
    // the desktop, and writes the settings block. When that write fails, configWriteFailed()
    // is set and the program runs on without saving its settings (see showSettingsNotice).
    EditorApplication(screen::Device& device, const std::vector<std::string>& args);
    ~EditorApplication() override;

    static EditorApplication* instance();

    bool configWriteFailed() const { return configFailed; }
    // Says once, in an information box, that the settings will not be saved and why, when
    // they cannot be.
    void showSettingsNotice();
    // Writes the settings block at exit; false when it could not be written. Nothing is
    // written, and the result is true, when the settings could not be saved from the start.
    bool finish();

    std::unique_ptr<ui::MenuBar> createMenuBar(const ui::Rect& r) override;
    std::unique_ptr<ui::StatusLine> createStatusLine(const ui::Rect& r) override;
    void getEvent(ui::Event& event) override;
    void handleEvent(ui::Event& event) override;
    void idle() override;
    void terminalResized() override;
    ui::Palette getPalette() const override;
    void outOfMemory() override;

    // A new edit window on the whole desktop for name (empty: untitled). None when its file
    // could not be loaded or memory is low.
    editor::TextEditWindow* openEditWindow(const std::string& name, bool visible);
    void cascadeWindows();
    void tileWindows();

    editor::TextEditWindow* clipboardWindow = nullptr;
    void createClipboard();
    void disposeClipboard();

private:
    void showHelp();
    // The desktop file of the settings, with the clipboard taken away around a save.
    void loadDesktopFile();
    void saveDesktopFile();
    void setDesktopCommands();
    // The window commands and Spell Check follow the windows on the desktop.
    void updateWindowCommands();
    void runMarginSetting(std::uint16_t command);
    void toggleDesktop();

    bool configFailed = false;
};

// The enabled item for command in the tree, or none. A find inside a submenu makes the found
// item that submenu's default (highlighted) item when it lies directly in its list.
ui::MenuItem* findMenuItem(ui::Menu& menu, std::uint16_t command);

// The framework menu tree built from the editor's menu table.
ui::Menu buildMenuBar();

} // namespace shell
