#include "checker/document_scan.h"

#include <algorithm>

#include "checker/dictionary.h"
#include "checker/error_box.h"
#include "checker/line_rules.h"
#include "checker/toolkit.h"
#include "checker/work_files.h"
#include "platform/dos/file_names.h"

namespace checker {

namespace {

[[noreturn]] void FileError(Toolkit& kit, std::uint16_t number) {
    BottomLineMessage(kit, "File Error - " + std::to_string(number), true, true);
    EndProgram(number);
}

std::string Padded(const std::string& segment, TextKind kind) {
    return PadToWidth(segment, kind, static_cast<int>(segmentWidth));
}

// Checks the words of the segment shown on row; returns true when the user quit. Each word is
// taken whole from the segment, not from the screen: a correction that lengthens the line can
// push its last word past the window's right edge, and a word cut there would be shown, and
// corrected, without its end. The screen shows as much of the word as fits. Columns count
// cells, so that a word after wide characters is found where the screen shows it.
bool CheckSegmentWords(ScanContext& cx, std::string& segment, int row, int startColumn,
                       std::uint8_t textColour, std::uint8_t selectColour) {
    Toolkit& kit = cx.correction.toolkit;
    const TextKind kind = cx.correction.kind;
    const spelling::WordCharacters chars = ScanWordCharacters(cx.settings.NationalText);
    int column = startColumn;
    std::size_t at = 0; // the byte of the segment that column shows
    int action = NoWordYet;
    while (column < 79 && action != WordQuit) {
        spelling::TextWord found;
        if (!spelling::NextWord(segment, kind, chars, at, found))
            break;
        column += TextWidth(std::string_view(segment).substr(at, found.start - at), kind);
        at = found.start;
        std::string word = segment.substr(found.start, found.size);
        const std::string taken = word;
        // Writes of a word never reach the window's right frame.
        auto showWord = [&](std::uint8_t attr) {
            kit.Write(row, column, attr, word.substr(0, FitWidth(word, kind, 80 - column)), kind);
        };
        if (column < 80) {
            ++cx.statistics.TotalWords;
            showWord(selectColour);
            action = CorrectWord(cx.correction, row, column, word);
            showWord(textColour);
        }
        if (word != taken) {
            ++cx.statistics.Corrections;
            segment.erase(at, taken.size());
            segment.insert(at, word);
            kit.Write(row, startColumn, textColour, Padded(segment, kind), kind);
        }
        column += TextWidth(word, kind);
        at += word.size();
    }
    return action == WordQuit;
}

bool AskAbandon(ScanContext& cx) {
    Toolkit& kit = cx.correction.toolkit;
    const ColourSettings& colours = cx.settings.colours;
    kit.Sound(Tone::Completion);
    const int rows = kit.Rows();
    const int columns = kit.Columns();
    kit.OpenWindow(rows / 2, columns / 2 - 12, 3, 32, colours.window, colours.border, frameDouble,
                   shadowRight, effectGrow);
    std::uint8_t answer = 0;
    const bool yes = kit.AskYesNo(rows / 2 + 1, columns / 2 - 10, colours.window,
                                  " Abandon Changes !! (Y/N) ", 'N', answer);
    kit.CloseWindow(true);
    return yes;
}

} // namespace

bool CheckDocument(ScanContext& cx, const std::string& fileName, int startRow, int startColumn,
                   std::uint8_t textColour, std::uint8_t selectColour) {
    Toolkit& kit = cx.correction.toolkit;
    const RunSettings& settings = cx.settings;
    WorkFile work;
    LineReader reader;
    if (std::uint16_t code = reader.Open(fileName); code != 0)
        FileError(kit, code);
    if (std::uint16_t code = work.Create(cx.random, dos::directoryOf(fileName)); code != 0)
        FileError(kit, code);

    // The text's kind is the whole file's: one byte that is not UTF-8 makes it code page 437.
    const TextKind kind = reader.Kind();
    cx.correction.kind = kind;
    cx.correction.dictionary.SetTextKind(kind);
    CheckStatistics& stats = cx.statistics;
    stats = {};
    stats.FileSize = static_cast<std::int32_t>(std::min<std::int64_t>(reader.Size(), INT32_MAX));
    cx.correction.badWords = 0;
    int row = startRow - 1;
    bool quotedSeen = false;
    bool quit = false;
    int lineCorrections = 0;
    std::string line;
    std::string ending;
    while (!quit && reader.ReadLine(line, ending)) {
        ++row;
        ++stats.TotalLines;
        LineSegments segments = SplitLine(line, kind);
        const int markerRow = std::min(row, kit.Rows());
        if (segments.count == 1)
            kit.Port().Write(
                markerRow, 80,
                {static_cast<std::uint8_t>(row >= 25 ? 217 : 179), settings.colours.border});
        else
            kit.Port().Write(markerRow, 80, {'>', settings.colours.border});
        kit.WriteScrolling(row, startColumn, textColour, Padded(segments.parts[0], kind), kind);
        if (SegmentIsChecked(segments.parts[0], settings.SkipQuotedLines, quotedSeen, kind))
            quit = CheckSegmentWords(cx, segments.parts[0], row, startColumn, textColour,
                                     selectColour);
        if (!quit)
            quit = kit.TakeKeyIf(key::esc);
        for (int i = 1; i < segments.count && !quit; ++i) {
            if (!SegmentIsChecked(segments.parts[i], settings.SkipQuotedLines, quotedSeen, kind))
                continue;
            kit.Write(row, startColumn, textColour, Padded(segments.parts[i], kind), kind);
            quit = CheckSegmentWords(cx, segments.parts[i], row, startColumn, textColour,
                                     selectColour);
        }
        kit.Write(row, startColumn, textColour, Padded(segments.parts[0], kind), kind);
        // A line none of whose words changed goes back byte for byte, so the blanks at its
        // cuts (or a long word cut hard) stay as they were.
        const int correctionsBefore = lineCorrections;
        lineCorrections = stats.Corrections;
        work.Write(stats.Corrections != correctionsBefore ? JoinSegments(segments) : line);
        work.Write(ending);
    }
    if (quit) {
        while (reader.ReadLine(line, ending)) {
            ++stats.TotalLines;
            work.Write(line);
            work.Write(ending);
        }
    }
    stats.BadWords = cx.correction.badWords;
    const std::uint16_t readError = reader.Error();
    reader.Close();
    const std::uint16_t writeError = work.Close();
    if (readError != 0 || writeError != 0) {
        // The text file stays as it was; only the work file is given up.
        work.Remove();
        FileError(kit, readError != 0 ? readError : writeError);
    }

    const bool abandoned = quit && AskAbandon(cx);
    if (!abandoned && stats.Corrections > 0) {
        // When the text cannot be replaced after all, the corrections survive in the work
        // file, and the user is told where. A signal during the replacement leaves it too: a
        // text written in place may then be cut short.
        work.Keep();
        if (std::uint16_t code = ReplaceText(work.Name(), fileName, settings.MakeBackup);
            code != 0) {
            BottomLineMessage(kit,
                              "File Error - " + std::to_string(code) + ", corrections kept in \"" +
                                  work.Name() + "\"",
                              true, true);
            EndProgram(code);
        }
    }
    work.Remove();
    return !abandoned;
}

} // namespace checker
