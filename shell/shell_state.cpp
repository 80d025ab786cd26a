/*
 * Holds the single ShellState of the process and moves settings between it, the editor's global
 * variables and a ConfigBlock.
 */
#include "shell/shell_state.h"

#include "editor/text/editor_settings.h"

namespace shell {

ShellState& shellState() {
    static ShellState state;
    return state;
}

ConfigBlock currentConfig() {
    const ShellState& st = shellState();
    // Starts from the stored block, so fields not overwritten below keep its values; the others
    // may have changed since and are read live.
    ConfigBlock block = st.config;
    block.helpFileName = st.helpFileName;
    block.printerType = editor::printerType;
    block.defaultRightMargin = editor::defaultRightMargin;
    block.printTopMargin = editor::printTopMargin;
    block.printLeftMargin = editor::printLeftMargin;
    block.desktopEnabled = st.desktopEnabled;
    return block;
}

void applyConfig(const ConfigBlock& block) {
    ShellState& st = shellState();
    st.config = block;
    editor::printerType = block.printerType;
    editor::defaultRightMargin = block.defaultRightMargin;
    editor::printTopMargin = block.printTopMargin;
    editor::printLeftMargin = block.printLeftMargin;
    st.desktopEnabled = block.desktopEnabled;
}

} // namespace shell
