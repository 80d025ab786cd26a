#include "checker/summary.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include <sys/stat.h>

#include "checker/summary_texts.h"
#include "checker/toolkit.h"
#include "platform/dos/dos.h"

namespace checker {

namespace {

std::int64_t MemAvailable() {
    std::FILE* meminfo = std::fopen("/proc/meminfo", "r");
    if (meminfo == nullptr)
        return 0;
    char line[256];
    std::int64_t kib = 0;
    while (std::fgets(line, sizeof line, meminfo) != nullptr)
        if (std::sscanf(line, "MemAvailable: %lld kB", reinterpret_cast<long long*>(&kib)) == 1)
            break;
    (void)std::fclose(meminfo); // read-only
    return kib * 1024;
}

} // namespace

SummaryFacts GatherSummaryFacts(const std::string& fileName) {
    SummaryFacts facts;
    struct stat info {};
    if (stat(fileName.c_str(), &info) == 0) {
        std::tm local{};
        const std::time_t when = info.st_mtime;
        if (localtime_r(&when, &local) != nullptr) {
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
    if (!settings.ShowSummary)
        return;
    const ColourSettings& colours = settings.colours;
    kit.Sound(Tone::Completion);
    kit.HideCursor();
    // The box grows with the name but stays on an 80-column screen, shadow included; a name too
    // long for it shows its end.
    constexpr int widest = 80 - 22 - 1;
    const int width =
        std::min(widest, std::max(35, static_cast<int>(settings.FileName.size()) + 22));
    std::string name = settings.FileName;
    const std::size_t room = static_cast<std::size_t>(width - 2 - 17 - 2);
    if (name.size() > room)
        name = name.substr(name.size() - room);
    kit.OpenReliefWindow(4, 22, 16, width, colours.window, colours.window, frameSingle,
                         reliefBottomRight, shadowRight, effectGrow);
    kit.Title(" Spell Check Complete ", 0, titleCentre, colours.title);

    auto line = [&](int row, const std::string& label, const std::string& value) {
        kit.WriteTilde(row, 24, colours.highlight, colours.window, label + "~" + value);
    };
    auto number = [](std::int64_t n) { return std::to_string(n); };
    line(6, "File Name      : ", name);
    line(7, "File Size      : ", number(stats.FileSize) + " Bytes");
    line(8, "File Date      : ", SummaryDate(facts.dateFound, facts.year, facts.month, facts.day));
    line(9, "File Time      : ",
         facts.dateFound ? SummaryTime(facts.hour, facts.minute) : SummaryTime(0, 0));
    line(11, "Bad Words      : ", number(stats.BadWords));
    line(12, "Corrections    : ", number(stats.Corrections));
    line(13, "Total Lines    : ", number(stats.TotalLines));
    line(14, "Total Words    : ", number(stats.TotalWords));
    line(16, "RAM Free       : ", number(facts.ramFree) + " Bytes");
    line(17, "Disk Free      : ", number(facts.diskFree) + " Bytes");
    const std::uint8_t prompt =
        static_cast<std::uint8_t>(colours.highlight | (kit.BlinkOn() ? 0x80 : 0));
    kit.Title(" Any Key To Continue .. ", titleBottom, titleCentre, prompt);
    (void)kit.ReadKey();
    kit.CloseWindow(false);
}

} // namespace checker
