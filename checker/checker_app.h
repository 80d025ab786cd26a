#pragma once
// The interactive checker from start to end: settings from the command line, the dictionaries
// opened, the main window, the document scan, the summary, and the exit code.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "checker/dictionary.h"

namespace checker {

class VideoPort;

struct OpenedDictionaries {
    std::unique_ptr<Dictionary> dictionary; // null when opening failed
    std::uint16_t errorCode = 0;
    std::string errorName; // the file that failed
};

struct CheckerServices {
    // Opens the main dictionaries (names separated by ";") and the supplemental one (may be
    // empty). personalName, when not empty, is where the first addition that the supplemental
    // dictionary cannot take makes the user's own one.
    std::function<OpenedDictionaries(const std::string& mainNames,
                                     const std::string& supplementalName,
                                     const std::string& personalName)>
        openDictionaries;
    int countryCode = 1;
    std::string programDirectory; // with a trailing "/"
    // Ends the program after the terminal was put back; std::exit when empty.
    void (*endProgram)(int exitCode) = nullptr;
};

// Finds a dictionary: an existing file by its full path, else its file-name part in the
// current directory, the program directory and each directory of PATH, in that order. A name
// that is found nowhere stays as it was.
std::string ResolveDictionaryName(const std::string& name, const std::string& programDirectory);

// Runs the checker for the arguments (without the program name) and returns the exit code.
int RunChecker(const std::vector<std::string>& arguments, VideoPort& port,
               const CheckerServices& services);

} // namespace checker
