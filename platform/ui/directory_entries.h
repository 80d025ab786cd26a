#pragma once
// What the file and change-directory dialogs list: the entries of one directory, read through
// the dos layer's directory search so wildcards and hidden names behave as they do everywhere
// else in the program.

#include <cstdint>
#include <string>
#include <vector>

namespace ui {

struct DirectoryEntry {
    std::string name; // the name only; ".." for the parent
    bool directory = false;
    std::uint32_t size = 0;
    std::uint16_t date = 0; // DOS packed date and time
    std::uint16_t time = 0;
};

// Lists directory (a full path ending in "/"): the files matching wildcard, then "..", then
// the subdirectories, each group in name order without regard to case. Hidden entries (names
// beginning with ".") are left out; ".." is left out at "/". Returns a DOS code.
std::uint16_t readDirectory(const std::string& directory, const std::string& wildcard,
                            std::vector<DirectoryEntry>& entries);

// The subdirectories of directory alone, in name order, without "." and "..".
std::uint16_t readSubdirectories(const std::string& directory,
                                 std::vector<DirectoryEntry>& entries);

// A path with a trailing "/" (kept as it is when it has one).
std::string withSlash(std::string path);

// Whether text holds a wildcard character.
bool hasWildcard(const std::string& text);

} // namespace ui
