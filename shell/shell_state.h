#pragma once
// The program-wide values of the editor's shell, one set for the whole run, and the hooks
// through which the desktop file, the program runner and the small views join the application.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "shell/config_block.h"

namespace editor {
class TextEditWindow;
}
namespace ui {
struct Rect;
}

namespace shell {

class EditorApplication;

struct ShellState {
    std::string settingsPath; // the file holding the settings block
    // False when the settings block cannot be written (no settings file can be had, or it is
    // read-only): the program runs on the values it has and writes no block.
    bool settingsSaved = true;
    ConfigBlock config;           // as read at start; written back from the live values
    std::string programDirectory; // with a trailing "/"
    std::string startupDirectory; // made current again at exit
    std::string helpFileName;
    std::string dictionaryDirectory; // prefix of the dictionary names; empty: current directory
    static constexpr int ignoreListCapacity = 100;
    static constexpr int suggestionCapacity = 25;
    bool desktopEnabled = false;
    int autoLoadCount = 0;
    bool helpInUse = false;
    std::uint16_t savedScreenMode = 0;
};

ShellState& shellState();

// The settings block from the live program-wide values.
ConfigBlock currentConfig();
// The program-wide values from a block just read.
void applyConfig(const ConfigBlock& block);

// Work that other parts of the shell plug into the application: each is empty until set.
struct SessionHooks {
    // Builds the edit windows (a spell-checking window, once there is one); a plain edit window
    // when empty.
    std::function<std::unique_ptr<editor::TextEditWindow>(const ui::Rect&, const std::string&)>
        makeEditWindow;
    std::function<void(EditorApplication&)> loadDesktop;
    std::function<void(EditorApplication&)> saveDesktop;
    std::function<void(EditorApplication&)> openSystemFiles;
    std::function<void(EditorApplication&)> createViews; // the clock and free-memory views
    std::function<void(EditorApplication&)> idle;        // their updates
    // Application commands handled elsewhere, by number.
    std::map<std::uint16_t, std::function<void(EditorApplication&)>> commands;
};

SessionHooks& sessionHooks();

} // namespace shell
