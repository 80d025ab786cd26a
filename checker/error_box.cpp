#include "checker/error_box.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <stdexcept>

#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include "checker/toolkit.h"
#include "platform/dos/file_names.h"
#include "platform/screen/signals.h"

namespace checker {

namespace {

ErrorReport errorReport;
std::uint16_t pendingError = 0;
std::uint16_t runtimeExitCode = 0;
DescriptionHook descriptionHook = nullptr;
ExtendedErrorSource extendedErrorSource = nullptr;
ProgramEnd programEnd = nullptr;

constexpr std::uint8_t boxAttr = 0xB8;
constexpr std::uint8_t labelAttr = 0xB6;
constexpr std::uint8_t titleAttr = 0x7E;
constexpr std::uint8_t buttonHighlightAttr = 0x7F;

// A source (a path) keeps its end, where the file's name is, behind "..."; other texts their
// start.
std::string FitText(const std::string& text, std::size_t width, bool keepTail) {
    if (text.size() <= width)
        return text;
    return keepTail ? dos::shownPath(text, width) : text.substr(0, width);
}

} // namespace

ErrorReport& CurrentErrorReport() {
    return errorReport;
}

void SetErrorContext(const std::string& source, const std::string& action) {
    errorReport.Source = FitText(source, 79, true);
    errorReport.Action = action.substr(0, 79);
    errorReport.Code = 0;
}

void SetDescriptionHook(DescriptionHook hook) {
    descriptionHook = hook;
}
void SetExtendedErrorSource(ExtendedErrorSource source) {
    extendedErrorSource = source;
}
void SetProgramEnd(ProgramEnd end) {
    programEnd = end;
}

void EndProgram(int exitCode) {
    if (programEnd != nullptr)
        programEnd(exitCode);
    std::exit(exitCode);
}

ErrorBoxContent WorkOutErrorBox() {
    ErrorBoxContent content;
    if (pendingError == 0)
        pendingError = runtimeExitCode;
    std::uint16_t number = errorReport.Code != 0 ? errorReport.Code : pendingError;
    std::uint8_t locus = 0;
    if (number != 0 && number < 98 && extendedErrorSource != nullptr) {
        // DOS refines a low number with its extended error. When it has none to give, the
        // number is kept as it came rather than the report being dropped.
        ExtendedError extended = extendedErrorSource();
        if (extended.code != 0) {
            number = extended.code;
            locus = extended.locus;
        }
    }
    if (number == 0)
        return content;
    content.number = number;
    content.description = ErrorDescription(number, descriptionHook);
    if (locus == 0)
        locus = LocusFromNumber(number);
    content.title = LocusTitle(locus);
    return content;
}

void ReportError(Toolkit& toolkit) {
    const ErrorBoxContent content = WorkOutErrorBox();
    if (content.number == 0)
        return;
    toolkit.HideCursor();
    toolkit.SetBlink(false);

    // The box is centred on an 80-column screen; texts too long for it are cut, a source (a
    // path, mostly) keeping its end.
    constexpr std::size_t longestFitting = 80 - 25;
    const std::string source = FitText(errorReport.Source, longestFitting, true);
    const std::string action = FitText(errorReport.Action, longestFitting, false);
    const std::string description = FitText(content.description, longestFitting, false);
    const int longest =
        static_cast<int>(std::max({action.size(), source.size(), description.size()}));
    const int width = longest + 25;
    const int left = (80 - width) / 2;
    const int labelColumn = (width - longest - 21) / 2 + left;
    const int valueColumn = labelColumn + 21;
    const bool hasAction = !action.empty();
    toolkit.OpenWindow(10, left, hasAction ? 11 : 9, width, boxAttr, boxAttr, frameSingle,
                       shadowLeft, effectGrow);
    toolkit.Title(content.title, 0, titleCentre, titleAttr);

    char codeText[32];
    std::snprintf(codeText, sizeof codeText, "%u - $%04X", static_cast<unsigned>(content.number),
                  static_cast<unsigned>(content.number));
    toolkit.Write(12, labelColumn, labelAttr, "Error Source      : ");
    toolkit.Write(12, valueColumn, boxAttr, source, spelling::KindOfText(source));
    toolkit.Write(13, labelColumn, labelAttr, "Error Code        : ");
    toolkit.Write(13, valueColumn, boxAttr, codeText);
    toolkit.Write(14, labelColumn, labelAttr, "Error Description : ");
    toolkit.Write(14, valueColumn, boxAttr, description);
    if (hasAction) {
        toolkit.Write(16, labelColumn, labelAttr, "Action To Take    : ");
        toolkit.Write(16, valueColumn, boxAttr, action);
    }
    toolkit.Button(18, 30, titleAttr, buttonHighlightAttr, labelAttr,
                   "Any Key \x01"
                   "C\x01ontinues");

    for (int i = 0; i < 3; ++i) {
        toolkit.Sound(Tone::Error);
        toolkit.Delay(100);
    }
    (void)toolkit.ReadKey();

    pendingError = 0;
    toolkit.CloseWindow(true);
    toolkit.SetBlink(true);
    toolkit.CloseAllWindows(true);
    toolkit.ShowCursor();
    toolkit.Port().Present();
    EndProgram(0);
}

std::string ErrorAddressText(const void* address) {
    std::uintptr_t offset = reinterpret_cast<std::uintptr_t>(address);
    Dl_info info;
    if (dladdr(address, &info) != 0 && info.dli_fbase != nullptr)
        offset -= reinterpret_cast<std::uintptr_t>(info.dli_fbase);
    char text[16];
    std::snprintf(text, sizeof text, "%04X:%04X", static_cast<unsigned>((offset >> 16) & 0xFFFF),
                  static_cast<unsigned>(offset & 0xFFFF));
    return text;
}

namespace {

void ReportRuntimeError(std::uint16_t number, const void* address) {
    Toolkit* toolkit = CurrentToolkit();
    if (toolkit == nullptr)
        return;
    runtimeExitCode = number;
    errorReport.Code = 0; // no I/O result is pending in this program's own code
    pendingError = 0;
    errorReport.Source = ErrorAddressText(address);
    errorReport.Action.clear();
    ReportError(*toolkit);
}

std::terminate_handler previousTerminate = nullptr;

void DivisionTrap(const void* address) {
    // Reached only from a faulting instruction of this program, never from inside the screen
    // layer's own work, so drawing the box from here is safe enough for a program that ends.
    // When there is no box to draw, the signal goes on to the fatal path as without the trap.
    ReportRuntimeError(200, address);
}

// The first frame of the program itself below the run-time library's throw machinery.
const void* ThrowSite() {
    void* frames[32];
    const int count = backtrace(frames, 32);
    Dl_info self;
    if (dladdr(reinterpret_cast<void*>(&ThrowSite), &self) == 0)
        return count > 0 ? frames[0] : nullptr;
    bool leftProgram = false;
    for (int i = 1; i < count; ++i) {
        Dl_info info;
        const bool inProgram = dladdr(frames[i], &info) != 0 && info.dli_fbase == self.dli_fbase;
        if (!inProgram)
            leftProgram = true;
        else if (leftProgram)
            return frames[i];
    }
    return count > 1 ? frames[1] : nullptr;
}

void TerminateTrap() {
    std::uint16_t number = 201;
    try {
        if (std::exception_ptr escaped = std::current_exception())
            std::rethrow_exception(escaped);
    } catch (const std::bad_alloc&) {
        number = 203; // heap overflow is left to the run-time environment
    } catch (...) {
    }
    if (number != 203)
        ReportRuntimeError(number, ThrowSite());
    if (previousTerminate != nullptr)
        previousTerminate();
    std::abort();
}

} // namespace

void InstallRuntimeErrorTrap() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    screen::setDivisionTrap(DivisionTrap);
    previousTerminate = std::set_terminate(TerminateTrap);
}

} // namespace checker
