#pragma once
// The fatal error box: one report per run, shown in a framed box that waits for a key and ends
// the program. Dictionary failures at start-up and run-time errors of the program itself (an
// integer division by zero, an exception that nothing caught) come here; errors of the text
// file do not.

#include <cstdint>
#include <string>

#include "checker/error_texts.h"

namespace checker {

class Toolkit;

struct ErrorReport {
    std::string Source;     // what failed: a file name or the error address
    std::string Action;     // advice for the user; empty means no advice line
    std::uint16_t Code = 0; // 0: take the pending error number
};

// The program-wide report.
ErrorReport& CurrentErrorReport();

void SetErrorContext(const std::string& source, const std::string& action);
void SetDescriptionHook(DescriptionHook hook);

// DOS's extended error for the last failed call: the code (0 when there is none) and locus.
struct ExtendedError {
    std::uint16_t code = 0;
    std::uint8_t locus = 0;
};
using ExtendedErrorSource = ExtendedError (*)();
void SetExtendedErrorSource(ExtendedErrorSource source);

// How the program ends after the box; by default std::exit. The program's own end restores
// the terminal first.
using ProgramEnd = void (*)(int exitCode);
void SetProgramEnd(ProgramEnd end);
// Ends the program through the installed end.
[[noreturn]] void EndProgram(int exitCode);

// What the box will show for the current report, worked out without drawing.
struct ErrorBoxContent {
    std::uint16_t number = 0; // 0: nothing to report
    std::string title;
    std::string description;
};
ErrorBoxContent WorkOutErrorBox();

// Shows the box for the current report on the toolkit's screen and ends the program with exit
// code 0; returns without showing anything only when the number works out as 0.
void ReportError(Toolkit& toolkit);

// Catches division by zero (SIGFPE) and exceptions that escape (std::terminate) and reports
// them through the box on the current toolkit.
void InstallRuntimeErrorTrap();

// The error address text "SSSS:OOOO" for an address inside the program.
std::string ErrorAddressText(const void* address);

} // namespace checker
