#pragma once
// Where the editor finds its own files at start-up: the program directory, the help file and the
// dictionaries, and the path helpers the rest of the shell uses.

#include <string>

#include "editor/file_names.h"

namespace shell {

// The path pieces, shared with the file editor.
using editor::directoryOf;
using editor::expandPath;
using editor::namePart;

// True when name holds neither "?" nor "*" and a directory search for it with every attribute
// allowed finds an entry (so an existing directory counts too).
bool fileExists(const std::string& name);

// The directory of the running program, with a trailing "/"; empty when it cannot be read.
std::string programDirectory();

// The full path of the first name found in the current directory or a directory of PATH;
// empty when there is none.
std::string searchCurrentAndPath(const std::string& name);

// helpFileName when it exists; otherwise the first QUIBREN.HLP in the current directory or on
// PATH; otherwise the expansion of an empty name, which later fails to open as a help file.
std::string locateHelpFile(const std::string& helpFileName);

// The prefix of every dictionary name: from ZEPSPELL (taken as a path whose directory part
// counts), else the directory of the first MASTER.SPL in the current directory or on PATH, else
// the program directory when MASTER.SPL is there. Empty means the current directory.
std::string dictionaryDirectory(const std::string& programDir);

} // namespace shell
