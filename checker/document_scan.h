#pragma once
// The document scan: walks the text file line by line in the main window, takes each line's
// words back from the screen for the correction dialogue, writes the corrected lines to a work
// file and finally puts the result in place of the text file, after a ".BAK" copy.

#include <cstdint>
#include <random>
#include <string>

#include "checker/correction.h"
#include "checker/run_settings.h"

namespace checker {

struct CheckStatistics {
    std::int32_t FileSize = 0;
    std::int32_t BadWords = 0;
    std::int32_t Corrections = 0;
    std::int32_t TotalLines = 0;
    std::int32_t TotalWords = 0;
};

struct ScanContext {
    CorrectionContext& correction;
    const RunSettings& settings;
    CheckStatistics statistics;
    std::mt19937 random;
};

// Returns true when the check completed and its result was kept (or nothing needed keeping),
// false when the user abandoned the changes. A file error ends the program with its number
// after the bottom-line message.
bool CheckDocument(ScanContext& context, const std::string& fileName, int startRow, int startColumn,
                   std::uint8_t textColour, std::uint8_t selectColour);

} // namespace checker
