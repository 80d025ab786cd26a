/*
 * Collects a checked file's date and the machine's free memory and disk space, then shows them
 * with the run's counts in a box sized to its longest value, within limits. Gathering and drawing
 * are separate steps joined by a plain struct, so the drawing takes its figures as given. The box
 * is filled completely before it waits for a key, and closes after it.
 */
#include "checker/summary.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include <sys/stat.h>

#include "checker/summary_texts.h"
#include "checker/toolkit.h"
#include "platform/dos/dos.h"
#include "platform/dos/file_names.h"

namespace checker {

namespace {

// Scans for the one line it needs and turns its kB figure into bytes, so 2048 kB gives 2097152;
// without the file or the line the result is 0.
std::int64_t MemAvailable() {
    std::FILE* meminfo = std::fopen("/proc/meminfo", "r");
    if (meminfo == nullptr)
        return 0;
    char line[256];
    long long kib = 0;
    while (std::fgets(line, sizeof line, meminfo) != nullptr)
        if (std::sscanf(line, "MemAvailable: %lld kB", &kib) == 1)
            break;
    (void)std::fclose(meminfo); // read-only
    return static_cast<std::int64_t>(kib) * 1024;
}

} // namespace

SummaryFacts GatherSummaryFacts(const std::string& fileName) {
    SummaryFacts facts;
    struct stat info {};
    if (stat(fileName.c_str(), &info) == 0) {
        std::tm local{};
        const std::time_t when = info.st_mtime;
        if (localtime_r(&when, &local) != nullptr) {
            // Set only when both the lookup and the conversion to local time succeed; otherwise
            // the fields stay zero, and the box shows "00/00/00" and "12:00M ".
            facts.dateFound = true;
            facts.year = local.tm_year + 1900;
            facts.month = local.tm_mon + 1;
            facts.day = local.tm_mday;
            facts.hour = local.tm_hour;
            facts.minute = local.tm_min;
        }
    }
    facts.ramFree = MemAvailable();
    facts.diskFree = dos::freeSpace(fileName.c_str());
    return facts;
}

void ShowSummary(Toolkit& kit, const RunSettings& settings, const CheckStatistics& stats,
                 const SummaryFacts& facts) {
    // Tested before the tone, so a switched-off summary is silent too.
    if (!settings.ShowSummary)
        return;
    const ColourSettings& colours = settings.colours;
    kit.Sound(Tone::Completion);
    kit.HideCursor();
    auto number = [](std::int64_t n) { return std::to_string(n); };
    struct Line {
        int row;
        const char* label;
        std::string value;
    };
    std::vector<Line> lines = {
        {6, "File Name      : ", settings.FileName},
        {7, "File Size      : ", number(stats.FileSize) + " Bytes"},
        {8, "File Date      : ", SummaryDate(facts.dateFound, facts.year, facts.month, facts.day)},
        {9, "File Time      : ",
         facts.dateFound ? SummaryTime(facts.hour, facts.minute) : SummaryTime(0, 0)},
        {11, "Bad Words      : ", number(stats.BadWords)},
        {12, "Corrections    : ", number(stats.Corrections)},
        {13, "Total Lines    : ", number(stats.TotalLines)},
        {14, "Total Words    : ", number(stats.TotalWords)},
        {16, "RAM Free       : ", number(facts.ramFree) + " Bytes"},
        {17, "Disk Free      : ", number(facts.diskFree) + " Bytes"},
    };
    // The box grows with the name, and with any value too long for it (today's memory and disk
    // figures run to eleven digits and more), but stays on an 80-column screen, shadow
    // included; a name too long even then keeps its end behind "...".
    constexpr int labelLength = 17;
    // 57 columns from column 22 end at column 78, leaving 79 and 80 free.
    constexpr int widest = 80 - 22 - 1;
    // The name's width is settled here, so the loop starts at the second line. A value of 17
    // characters asks for 17 + 17 + 4 = 38 columns.
    int width = std::max(35, static_cast<int>(settings.FileName.size()) + 22);
    for (std::size_t i = 1; i < lines.size(); ++i)
        width = std::max(width, labelLength + static_cast<int>(lines[i].value.size()) + 4);
    width = std::min(width, widest);
    // At the full 57 columns this leaves 36 bytes for a value; the minimum width of 35 keeps the
    // subtraction positive.
    const std::size_t room = static_cast<std::size_t>(width - 2 - labelLength - 2);
    for (Line& l : lines)
        l.value = dos::shownPath(l.value, room);

    kit.OpenReliefWindow(4, 22, 16, width, colours.window, colours.window, frameSingle,
                         reliefBottomRight, shadowRight, effectGrow);
    kit.Title(" Spell Check Complete ", 0, titleCentre, colours.title);
    for (const Line& l : lines)
        kit.WriteTilde(l.row, 24, colours.highlight, colours.window,
                       std::string(l.label) + "~" + l.value, spelling::KindOfText(l.value));
    // In a PC attribute the top bit means blinking only while blinking is enabled; otherwise it
    // brightens the background, so it is left clear then.
    const std::uint8_t prompt =
        static_cast<std::uint8_t>(colours.highlight | (kit.BlinkOn() ? 0x80 : 0));
    kit.Title(" Any Key To Continue .. ", titleBottom, titleCentre, prompt);
    (void)kit.ReadKey();
    kit.CloseWindow(false);
}

} // namespace checker
