#pragma once
// A fresh shell state for one test of the editor application: its settings file in a folder of
// the test's own, the built-in settings, and the editor's dialogs installed as the program
// installs them.

#include <string>

#include <gtest/gtest.h>

#include "shell/config_block.h"
#include "shell/dialogs.h"
#include "shell/shell_state.h"

namespace shell_test {

inline void freshShellState(const std::string& dir) {
    shell::ShellState& st = shell::shellState();
    st = shell::ShellState();
    st.settingsPath = dir + "/QUIBREN.CFG";
    ASSERT_TRUE(shell::prepareSettingsFile(st.settingsPath));
    shell::applyConfig(shell::ConfigBlock());
    shell::installEditorDialogs();
}

} // namespace shell_test
