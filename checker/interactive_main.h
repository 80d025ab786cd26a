#pragma once
// The interactive checker as a program: the terminal opened and checked for size, the
// machine's facts gathered, the run, and the terminal put back.

#include "checker/checker_app.h"

namespace checker {

// Runs the checker on the terminal for argv[1..]; returns the exit code.
int RunInteractive(int argc, char** argv);

// Opens the spelling engine's dictionaries for the checker (in spell_engine_dictionary.cpp);
// additions that supplementalName cannot take go to personalName (see CheckerServices).
OpenedDictionaries OpenSpellEngine(const std::string& mainNames,
                                   const std::string& supplementalName,
                                   const std::string& personalName);

} // namespace checker
