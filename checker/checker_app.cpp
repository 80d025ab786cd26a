#include "checker/checker_app.h"

#include <chrono>
#include <cstdlib>

#include <unistd.h>

#include "checker/dictionary_search.h"
#include "checker/document_scan.h"
#include "checker/error_box.h"
#include "checker/summary.h"
#include "checker/toolkit.h"
#include "checker/work_files.h"
#include "platform/dos/dos.h"
#include "platform/dos/file_names.h"
#include "spelling/personal_dictionary.h"

namespace checker {

namespace {

// What the program-wide end closes before the program goes: the exit hook of the checker.
std::unique_ptr<Dictionary>* openDictionary = nullptr;
void (*outerEnd)(int) = nullptr;

ExtendedError DosExtendedError() {
    const dos::ExtendedError last = dos::lastError();
    return {last.code, last.locus};
}

void CloseAndEnd(int exitCode) {
    if (openDictionary != nullptr)
        openDictionary->reset();
    if (outerEnd != nullptr)
        outerEnd(exitCode);
    std::exit(exitCode);
}

} // namespace

std::string ResolveDictionaryName(const std::string& name, const std::string& programDirectory) {
    return FindDictionary(name, programDirectory);
}

int RunChecker(const std::vector<std::string>& arguments, VideoPort& port,
               const CheckerServices& services) {
    Toolkit kit(port);
    SetCurrentToolkit(&kit);
    InstallRuntimeErrorTrap();
    std::unique_ptr<Dictionary> dictionary;
    openDictionary = &dictionary;
    outerEnd = services.endProgram;
    SetProgramEnd(CloseAndEnd);
    SetExtendedErrorSource(DosExtendedError);

    RunSettings settings;
    settings.NationalText = services.countryCode != 1;
    settings.masterName = ResolveDictionaryName(settings.masterName, services.programDirectory);
    settings.namesName = ResolveDictionaryName(settings.namesName, services.programDirectory);
    settings.supplementalName =
        ResolveDictionaryName(settings.supplementalName, services.programDirectory);

    for (int r = 1; r <= kit.Rows(); ++r)
        kit.Fill(r, 1, kit.Columns(), ' ', 0x07);
    if (arguments.empty())
        return 255;
    kit.HideCursor();
    ParseArguments(arguments, {dos::isRegularFile, dos::expandPath}, settings);
    if (IsMonochromeDisplay(kit.Display()))
        settings.colours = monochromeColours;
    const ColourSettings& colours = settings.colours;

    int exitCode = 0;
    std::string problem;
    if (!dos::isRegularFile(settings.FileName)) {
        BottomLineMessage(kit, "Can NOT find file - ", settings.FileName, true, true);
    } else if (std::uint16_t code = CheckRewrite(settings.FileName, settings.MakeBackup, problem);
               code != 0) {
        // Said before the first word, not after a whole session whose corrections would have
        // nowhere to go.
        BottomLineMessage(kit, problem, settings.FileName, true, true);
        exitCode = code;
    } else {
        // A user dictionary that was found rather than named gives way to the user's own when
        // this user may not write it; with none found at all the run goes on without one, and
        // the first addition makes the user's own.
        std::string personal;
        if (!settings.supplementalNamed) {
            const spelling::UserDictionaryChoice user =
                spelling::ChooseUserDictionary(ExistingFile(settings.supplementalName));
            settings.supplementalName = user.open;
            personal = user.personal;
        }
        OpenedDictionaries opened = services.openDictionaries(
            settings.masterName + ";" + settings.namesName, settings.supplementalName, personal);
        if (!opened.dictionary) {
            SetDescriptionHook(EngineCodeText);
            SetErrorContext(opened.errorName, "Correct and Retry");
            CurrentErrorReport().Code = opened.errorCode;
            ReportError(kit);
            // A failure that worked out as no error at all still cannot go on.
            return 0;
        }
        dictionary = std::move(opened.dictionary);
        kit.OpenWindow(1, 1, 25, 80, colours.window, colours.border, frameSingle, shadowRight,
                       effectGrow);
        // A long name keeps its end, where the file's name is, in the frame's 78 columns.
        const std::string title = " SPELL CHECK - ";
        const std::string shown =
            title + dos::shownPath(settings.FileName, 78 - title.size() - 1) + " ";
        kit.Title(shown, 0, titleCentre, colours.title, spelling::KindOfText(shown));

        CorrectionContext correction{kit, *dictionary, colours, settings.NationalText, 0, {}};
        ScanContext scan{correction, settings, {}, {}};
        scan.random.seed(static_cast<unsigned>(
            std::chrono::system_clock::now().time_since_epoch().count() ^ getpid()));
        if (CheckDocument(scan, settings.FileName, 2, 2, colours.window, colours.select))
            ShowSummary(kit, settings, scan.statistics, GatherSummaryFacts(settings.FileName));
        kit.CloseAllWindows(false);
        dictionary.reset();
    }
    kit.ShowCursor();
    openDictionary = nullptr;
    SetCurrentToolkit(nullptr);
    return exitCode;
}

} // namespace checker
