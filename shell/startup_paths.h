#pragma once
// Where the editor finds its own files at start-up: the help file and the dictionaries.

#include <string>

namespace shell {

// The full path of the first name found in the current directory or a directory of PATH;
// empty when there is none. Found means dos::fileExists (a folder counts).
std::string searchCurrentAndPath(const std::string& name);

// helpFileName when it exists; otherwise the first QUIBREN.HLP in the current directory or on
// PATH; otherwise the expansion of an empty name, which later fails to open as a help file.
std::string locateHelpFile(const std::string& helpFileName);

// The prefix of every dictionary name: from ZEPSPELL (taken as a path whose directory part
// counts), else the directory of the first MASTER.SPL in the current directory or on PATH, else
// the program directory when MASTER.SPL is there. Empty means the current directory.
std::string dictionaryDirectory(const std::string& programDir);

} // namespace shell
