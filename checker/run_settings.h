#pragma once
// The settings of one checker run and how the command line fills them.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace checker {

// Five PC text attributes, one per role on the checker's screens.
struct ColourSettings {
    std::uint8_t window = 0x1F;    // window text, the file's lines, values in boxes
    std::uint8_t border = 0x17;    // frames and the right-edge line markers
    std::uint8_t title = 0x1A;     // window titles
    std::uint8_t select = 0x2F;    // the word under check, the menu bar, the edit box
    std::uint8_t highlight = 0x1E; // hot keys and values after "~"
};

constexpr ColourSettings monochromeColours{0x3F, 0x2A, 0x30, 0x7F, 0x20};

struct RunSettings {
    bool MakeBackup = true;
    bool ShowSummary = true;
    bool SkipQuotedLines = true;
    bool NationalText = false;
    std::string FileName; // full path of the file to check; empty when none was named
    ColourSettings colours;
    std::string masterName = "MASTER.SPL";
    std::string namesName = "NAMES.SPL";
    std::string supplementalName = "AUXILARY.SPL";
    bool supplementalNamed = false; // by "/D:": used as it is, never replaced by a per-user one
};

// A colour option's value: the decimal integer after the first ":", low eight bits kept;
// 0 when that text is not a whole integer.
std::uint8_t ColourValue(const std::string& argument);

struct ArgumentServices {
    // Whether a regular file (not a directory) of this name exists.
    std::function<bool(const std::string&)> fileExists;
    // The absolute form of a path; the argument itself when it cannot be made.
    std::function<std::string(const std::string&)> fullPath;
};

// Applies the command-line arguments (without the program name) to settings. An argument that
// names an existing file is the file argument whatever it contains; the option tests run on
// the upper-cased argument, but file names keep their case.
void ParseArguments(const std::vector<std::string>& arguments, const ArgumentServices& services,
                    RunSettings& settings);

} // namespace checker
