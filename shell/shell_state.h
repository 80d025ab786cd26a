#pragma once
// The program-wide values of the editor's shell, one set for the whole run.

#include <cstdint>
#include <string>

#include "shell/config_block.h"

namespace shell {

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

} // namespace shell
