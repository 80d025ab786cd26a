#pragma once
// The date and time texts of the completion summary.

#include <string>

namespace checker {

// "MM/DD/YY"; "00/00/00" when the file could not be looked up.
std::string SummaryDate(bool found, int year, int month, int day);

// Hour in two places, minute in two digits and the suffix: " 9:05Am", "12:00M ", "12:00N ".
std::string SummaryTime(int hour, int minute);

} // namespace checker
