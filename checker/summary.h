#pragma once
// The completion summary: one box with facts about the file and the run.

#include <cstdint>
#include <string>

#include "checker/document_scan.h"
#include "checker/run_settings.h"

namespace checker {

class Toolkit;

// The machine facts the summary shows, read when it opens.
struct SummaryFacts {
    bool dateFound = false;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    std::int64_t ramFree = 0;   // MemAvailable, in bytes
    std::int64_t diskFree = -1; // bytes free where the file lies; -1 when it cannot be read
};
SummaryFacts GatherSummaryFacts(const std::string& fileName);

// Shows the box and waits for a key; does nothing when the summary is switched off.
void ShowSummary(Toolkit& toolkit, const RunSettings& settings, const CheckStatistics& statistics,
                 const SummaryFacts& facts);

} // namespace checker
