#pragma once
// Path pieces the file editor needs for its names and its save files; the shell uses the same
// ones for its command line, its program runner and its settings file.

#include <string>

namespace editor {

// The directory part of path ("" when it has none), ending in "/" unless empty.
std::string directoryOf(const std::string& path);
// The name part of path: everything after its last "/".
std::string namePart(const std::string& path);

// The full path of name expanded from the current directory; name itself when that fails.
std::string expandPath(const std::string& name);

} // namespace editor
