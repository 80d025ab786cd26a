#include "checker/interactive_main.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <unistd.h>

#include "checker/dictionary_search.h"
#include "checker/screen_port.h"
#include "checker/work_files.h"
#include "platform/dos/dos.h"
#include "platform/dos/file_names.h"
#include "platform/screen/signals.h"
#include "platform/screen/terminal.h"

namespace checker {

int RunInteractive(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.empty()) {
        // Nothing to check: say how, without taking the screen over first.
        std::fputs("tarnwick: name a file to check (see --help)\n", stderr);
        return 255;
    }
    std::string error;
    std::unique_ptr<screen::Terminal> terminal = screen::Terminal::open({}, error);
    if (!terminal) {
        std::fprintf(stderr, "tarnwick: %s\n", error.c_str());
        return 1;
    }
    const screen::Screen& s = terminal->screen();
    if (s.cols() < 80 || s.rows() < 25) {
        const int cols = s.cols();
        const int rows = s.rows();
        terminal.reset();
        std::fprintf(stderr,
                     "tarnwick: needs a terminal of at least 80 x 25 (this one is %d x %d)\n", cols,
                     rows);
        return 1;
    }
    // A check cut short by a signal, or by the terminal going away (which ends the program
    // through exit), leaves no work file behind.
    screen::setLastWords([](int) { RemoveWorkFileAfterSignal(); });
    std::atexit(RemoveWorkFileAfterSignal);
    ScreenPort port(*terminal);
    CheckerServices services;
    services.openDictionaries = OpenSpellEngine;
    services.countryCode = dos::countryCode();
    services.programDirectory = dos::programDirectory();
    // Ending from inside the run (the error box, a file error) leaves through std::exit, whose
    // exit path puts the terminal back.
    const int code = RunChecker(arguments, port, services);
    port.Present();
    terminal.reset();
    return code;
}

} // namespace checker
