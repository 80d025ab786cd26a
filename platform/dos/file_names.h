#pragma once
// Paths and files by name, in the string form the programs work with: the pieces of a path, its
// full form, what stands at a name, and the search along PATH. Every program part that looks
// for a file by name asks here, so that "a file" and "on PATH" mean the same everywhere.

#include <cstdint>
#include <functional>
#include <string>

namespace dos {

// The directory part of path ("" when it has none), ending in "/" unless empty.
std::string directoryOf(const std::string& path);
// The name part of path: everything after its last "/".
std::string namePart(const std::string& path);

// path shown in at most width characters (bytes): a longer one keeps its end, where the file's
// name is, behind "...", and is never cut inside a UTF-8 character; at a width of 3 or less
// there is no room for the mark and it keeps its first width characters.
std::string shownPath(const std::string& path, std::size_t width);

// path without its name part's extension and the dot before it, by the rule of
// replaceExtension: a name's leading dot starts none ("a/.profile" stays as it is).
std::string stemOf(const std::string& path);

// The full path of name expanded from the current directory (see fullPath); name itself when
// that fails (an empty name, a path that does not fit).
std::string expandPath(const std::string& name);

// The directory of the running program's file with a trailing "/" (see programDirectory of
// dos.h); "" when it cannot be read.
std::string programDirectory();

// What stands at a name, links followed. Two tests, because two questions are asked:
//  - isRegularFile: a file that holds text (not a folder, a device or a pipe). Every search for
//    a file to read (dictionaries, the text to check, a program to run, a desktop file) asks
//    this.
//  - fileExists: anything a directory search finds, folders included; a name with "?" or "*"
//    never exists. The editor's start-up asks this for its help file and dictionaries, and
//    hears of a folder there when it opens it.
bool isRegularFile(const std::string& path);
bool fileExists(const std::string& name);

// Makes each missing folder of folder, for this user only (0700), as the folders for a user's
// settings and words are made. 0 when folder is a folder afterwards ("" is the current one), else
// a DOS code: errPathNotFound where a part of it is something else.
[[nodiscard]] std::uint16_t makeFolders(const std::string& folder);

// The first directory of the PATH environment variable, in order, where accept takes the
// directory with name after it; that path ("/" put between where the entry lacks one), or ""
// when none does. An empty entry names nothing: a caller that also looks in the current
// directory does so itself, and one that must not (the program runner) is not led there by a
// stray ":".
std::string searchPath(const std::string& name,
                       const std::function<bool(const std::string&)>& accept);

} // namespace dos
