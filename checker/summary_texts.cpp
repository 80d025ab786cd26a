/*
 * Formats a date and a twelve-hour time as fixed-width text from plain numbers.
 */
#include "checker/summary_texts.h"

#include <cstdio>

namespace checker {

std::string SummaryDate(bool found, int year, int month, int day) {
    if (!found)
        return "00/00/00";
    char text[16];
    // The second modulo keeps the year from going negative: -1 gives 99.
    std::snprintf(text, sizeof text, "%02d/%02d/%02d", month % 100, day % 100,
                  ((year % 100) + 100) % 100);
    return text;
}

std::string SummaryTime(int hour, int minute) {
    int shown = hour;
    const char* suffix = "Am";
    // Exact midnight and noon get suffixes of their own; 13:05 becomes " 1:05Pm".
    if (hour == 0) {
        shown = 12;
        suffix = minute != 0 ? "Am" : "M ";
    } else if (hour == 12) {
        suffix = minute != 0 ? "Pm" : "N ";
    } else if (hour > 12) {
        shown = hour - 12;
        suffix = "Pm";
    }
    char text[16];
    std::snprintf(text, sizeof text, "%2d:%02d%s", shown % 100, minute % 100, suffix);
    return text;
}

} // namespace checker
