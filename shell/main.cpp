// quibren: the multi-window text editor. The settings block is settled before the terminal is
// taken, so that its one message reaches an ordinary screen; then the application runs until
// the quit command is accepted, and the block is written once more on the way out.

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "editor/file_text_editor.h"
#include "editor_spell/spell_check_dialog.h"
#include "platform/dos/dos.h"
#include "platform/dos/file_names.h"
#include "platform/screen/terminal.h"
#include "platform/ui/desktop.h"
#include "shell/dialogs.h"
#include "shell/editor_application.h"
#include "shell/emergency_save.h"
#include "shell/print_job.h"
#include "shell/shell_state.h"
#include "shell/startup_paths.h"
#include "spelling/personal_dictionary.h"

namespace {

constexpr const char* configFailureText = "CAN NOT FIND CONFIG FILE !!";

void usage() {
    std::printf("Usage: quibren [FILE | PATTERN]...\n"
                "       quibren +\n"
                "A text editor for files of up to 65520 bytes, with windows, menus, find and\n"
                "replace, word wrap, printing and a spelling check.\n"
                "\n"
                "  FILE      a file to edit; one that does not exist yet opens empty\n"
                "  PATTERN   a name with * or ? opens the matching files (16 at most)\n"
                "  +         opens the shell start-up files\n"
                "Without arguments the saved desktop is restored, when saving it is enabled.\n"
                "\n"
                "Settings are kept in $QUIBREN_CFG, or else in\n"
                "$XDG_CONFIG_HOME/quibren/QUIBREN.CFG (~/.config/quibren/QUIBREN.CFG).\n"
                "ZEPSPELL_ORDER=ranked gives the Spell Checker the ranked order of suggestions\n"
                "(likely slips and common words first), as tarnwick -a has it.\n"
                "Press F1 in the editor for help on whatever is highlighted.\n");
}

int configFailure() {
    std::puts(configFailureText);
    std::fflush(stdout);
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && !dos::fileExists(args[0])) {
        if (args[0] == "--help") {
            usage();
            return 0;
        }
        if (args[0] == "--version") {
            std::printf("quibren %s\n", shell::versionText);
            return 0;
        }
    }

    shell::installEditorDialogs();
    editor::installPrintFunction(shell::printEditorText);
    shell::ShellState& st = shell::shellState();
    st.desktopEnabled = false;

    // The settings block: read it when the file carries one, otherwise write a new one. When
    // none can be written (no HOME, a read-only settings file or folder) the program still
    // runs, on the values it could read or the built-in ones, and says so once.
    st.settingsPath = shell::settingsFilePath();
    shell::ConfigBlock block;
    block.desktopFileName = shell::defaultDesktopFileName(st.settingsPath);
    st.settingsSaved = shell::prepareSettingsFile(st.settingsPath) &&
                       shell::loadOrCreateConfig(st.settingsPath, block);
    shell::applyConfig(block);

    st.programDirectory = dos::programDirectory();
    st.helpFileName = shell::locateHelpFile(st.programDirectory + "QUIBREN.HLP");
    char cwd[dos::maxPath + 1];
    if (dos::getCurrentDirectory(cwd, sizeof cwd) == 0)
        st.startupDirectory = cwd;
    st.dictionaryDirectory = shell::dictionaryDirectory(st.programDirectory);
    editor_spell::SpellDictionaries dictionaries;
    dictionaries.main =
        st.dictionaryDirectory + "MASTER.SPL;" + st.dictionaryDirectory + "NAMES.SPL";
    std::string found;
    if (dos::fileExists(st.dictionaryDirectory + "AUXILARY.SPL"))
        found = st.dictionaryDirectory + "AUXILARY.SPL";
    // One this user may not write (installed for everybody, say) gives way to the user's own.
    spelling::UserDictionaryChoice user = spelling::ChooseUserDictionary(found);
    dictionaries.supplemental = std::move(user.open);
    dictionaries.personal = std::move(user.personal);
    editor_spell::setSpellDictionaries(std::move(dictionaries));

    std::string error;
    screen::TerminalOptions options;
    options.terminateAsEvent = true; // SIGTERM and SIGHUP come as an event: the rescue acts on it
    std::unique_ptr<screen::Terminal> terminal = screen::Terminal::open(options, error);
    if (!terminal) {
        std::fprintf(stderr, "quibren: %s\n", error.c_str());
        return 2;
    }

    // Termination from outside and fatal errors write every modified text as a rescue file.
    shell::prepareRescue(st.settingsPath, st.startupDirectory);
    shell::installLastWords();
    const std::vector<std::string> rescued = shell::takeRescueNotice(st.settingsPath);
    shell::EditorApplication* running = nullptr;
    shell::RescueDevice device(*terminal, [&running]() -> ui::Group* {
        return running != nullptr ? running->desktop : nullptr;
    });

    bool configWritten = true;
    {
        shell::EditorApplication app(device, args);
        running = &app;
        app.showSettingsNotice();
        shell::showRescueNotice(rescued);
        app.run();
        // The quit questions are answered: texts the user chose to drop stay dropped.
        running = nullptr;
        shell::forgetSnapshot();
        configWritten = app.finish();
    }
    terminal.reset();
    if (!configWritten)
        return configFailure();
    return 0;
}
