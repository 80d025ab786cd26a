#pragma once
// Turns help source text into the topics and context index of a help file. The source syntax
// is described at the top of help_compiler.cpp and in README.md beside it.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ui/help_file.h"

namespace helpc {

struct SourceError {
    int line = 0; // 1-based; 0 for an error about the whole source
    std::string message;
};

struct CompiledHelp {
    std::vector<ui::HelpTopic> topics;
    std::vector<std::pair<std::uint16_t, std::uint16_t>> contexts; // ascending by context
};

// Unicode code point -> code page 437 byte. Empty means the source bytes are taken as they are.
using CharMap = std::map<char32_t, std::uint8_t>;

// Reads a table of lines "HEX-BYTE<TAB>HEX-CODEPOINT[<TAB>...]" after one header line.
bool loadCharMap(const std::string& path, CharMap& map, std::string& error);

// False when the source has errors; every error found is listed, not only the first.
bool compileHelpSource(std::string_view source, const CharMap& charMap, CompiledHelp& out,
                       std::vector<SourceError>& errors);

} // namespace helpc
