// Figures for the editor's text core on a long English text: typing at the end with word
// wrap, reformatting the whole document, a search that runs almost to the end, and a
// replace-all of a common word; then the same edits with the undo history kept, as every
// editor on the screen keeps it, and one step of a document's reformat undone and redone.
// Typing, paging and reformatting again in a UTF-8 text of the same size, one word in about
// six with an accent, a wide character or a dash, to set beside the ASCII figures.

#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include <benchmark/benchmark.h>

#include "editor/line_layout.h"
#include "editor/text/commands.h"
#include "editor/text/dialog_hook.h"
#include "editor/text/edit_history.h"
#include "editor/text/editor_core.h"
#include "editor/text/editor_settings.h"
#include "platform/unicode/unicode.h"

using namespace editor;

namespace {

// Plain English prose of about size bytes: sentences of common words in paragraphs of
// lines up to 70 characters, CR LF line ends, an empty line between paragraphs. With utf8,
// one word in about six is one of a few with letters outside ASCII, and the text is cut at a
// character's end.
std::string englishText(std::size_t size, bool utf8 = false) {
    static const char* const utf8Words[] = {"caf\xC3\xA9",
                                            "na\xC3\xAFve",
                                            "\xC3\xBC"
                                            "ber",
                                            "Stra\xC3\x9F"
                                            "e",
                                            "\xE2\x80\x94",
                                            "\xE6\x97\xA5\xE6\x9C\xAC",
                                            "fa\xC3\xA7"
                                            "ade",
                                            "r\xC3\xA9sum\xC3\xA9"};
    static const char* const words[] = {
        "the",       "of",        "and",      "to",        "in",       "a",         "is",
        "that",      "for",       "it",       "as",        "was",      "with",      "be",
        "by",        "on",        "not",      "he",        "this",     "are",       "or",
        "his",       "from",      "at",       "which",     "but",      "have",      "an",
        "had",       "they",      "you",      "were",      "their",    "one",       "all",
        "we",        "can",       "her",      "has",       "there",    "been",      "if",
        "more",      "when",      "will",     "would",     "who",      "so",        "no",
        "time",      "people",    "water",    "house",     "letter",   "morning",   "garden",
        "river",     "window",    "quietly",  "afternoon", "remember", "different", "question",
        "following", "important", "children", "together",  "between",  "country"};
    std::mt19937 random(1992);
    std::string text;
    std::string line;
    int sentence = 0;
    int linesInParagraph = 0;
    while (text.size() < size) {
        std::string w = words[random() % (sizeof words / sizeof words[0])];
        if (utf8 && random() % 6 == 0)
            w = utf8Words[random() % (sizeof utf8Words / sizeof utf8Words[0])];
        if (sentence == 0 && w[0] >= 'a' && w[0] <= 'z')
            w[0] = static_cast<char>(w[0] - 32);
        ++sentence;
        bool end = sentence > 6 && random() % 5 == 0;
        if (end) {
            w += '.';
            sentence = 0;
        } else if (random() % 11 == 0) {
            w += ',';
        }
        if (line.size() + 1 + w.size() > 70) {
            text += line + "\r\n";
            line.clear();
            if (++linesInParagraph > 4 && random() % 3 == 0) {
                text += "\r\n";
                linesInParagraph = 0;
            }
        }
        if (!line.empty())
            line += ' ';
        line += w;
        if (end)
            line += ' ';
    }
    text += line;
    text.resize(size);
    if (utf8)
        text.resize(size -
                    unicode::cutTail(reinterpret_cast<const std::uint8_t*>(text.data()), size));
    return text;
}

std::uint16_t answerWholeDocument(std::uint16_t code, void* argument) {
    if (code == dlgReformatScope)
        *static_cast<std::uint16_t*>(argument) = 1;
    return cmOK;
}

// As a file is loaded: the text at the block's end, the cursor at its start.
void load(EditorCore& e, const std::string& text) {
    std::memcpy(e.buffer + e.bufferSize - text.size(), text.data(), text.size());
    e.resetText(static_cast<std::uint16_t>(text.size()));
}

// The reformat's scope question answered "Entire Document" while the object lives.
struct WholeDocumentAnswers {
    WholeDocumentAnswers() { EditorDialogHook::install(&answerWholeDocument); }
    ~WholeDocumentAnswers() { EditorDialogHook::install(nullptr); }
};

// 1,000 characters typed at the end of a 64,500-byte text (so that they still fit the
// 65,520-byte limit), with word wrap at 76.
constexpr std::size_t typedOnto = 64500;
// In a UTF-8 text the typed text is UTF-8 too, each character as the terminal sends it.
void typeAtTheEnd(benchmark::State& state, EditorCore& e, bool utf8 = false) {
    const std::string text = englishText(typedOnto, utf8);
    const std::string typed = englishText(1000, utf8);
    std::u32string points;
    for (std::size_t i = 0; i < typed.size();) {
        char32_t cp = 0;
        const int n = unicode::decode(typed.substr(i), cp);
        points.push_back(cp == '\r' || cp == '\n' ? U' ' : cp);
        i += static_cast<std::size_t>(n > 0 ? n : 1);
    }
    for (auto _ : state) {
        state.PauseTiming();
        load(e, text);
        if (e.kind != TextKind::Utf8)
            state.SkipWithError("the text is not read as UTF-8");
        e.setSelection(e.textLength, e.textLength, false);
        e.wordWrap = true;
        e.rightMargin = 76;
        state.ResumeTiming();
        for (char32_t cp : points) {
            if (cp < 0x80)
                e.typeChar(static_cast<std::uint8_t>(cp), false);
            else
                e.typeCodePoint(cp, 0, false);
        }
        benchmark::DoNotOptimize(e.textLength);
    }
}

// The whole 65,000-byte document reformatted to margin 60 by reformat(e).
template <class Reformat>
void reformatAtMargin60(benchmark::State& state, EditorCore& e, Reformat reformat,
                        bool utf8 = false) {
    const std::string text = englishText(65000, utf8);
    WholeDocumentAnswers answers;
    for (auto _ : state) {
        state.PauseTiming();
        load(e, text);
        e.rightMargin = 60;
        state.ResumeTiming();
        reformat(e);
        benchmark::DoNotOptimize(e.textLength);
    }
}

// Every whole word "the" of the 65,000-byte text replaced by "teh", by replaceAll(e).
template <class ReplaceAll>
void replaceTheWord(benchmark::State& state, EditorCore& e, ReplaceAll replaceAll) {
    const std::string text = englishText(65000);
    for (auto _ : state) {
        state.PauseTiming();
        load(e, text);
        searchSettings.findText.assign("the");
        searchSettings.replaceText.assign("teh");
        searchSettings.options = findReplaceAll | findDoReplace | findWholeWords;
        state.ResumeTiming();
        replaceAll(e);
        benchmark::DoNotOptimize(e.textLength);
    }
}

void TypeAtTheEndWithWordWrap(benchmark::State& state) {
    EditorCore e(maxTextSize);
    typeAtTheEnd(state, e);
    state.counters["typed"] = static_cast<double>(e.textLength - typedOnto);
}
BENCHMARK(TypeAtTheEndWithWordWrap)->Unit(benchmark::kMillisecond);

void TypeAtTheEndWithWordWrapUtf8(benchmark::State& state) {
    EditorCore e(maxTextSize);
    typeAtTheEnd(state, e, true);
    state.counters["typed"] = static_cast<double>(e.textLength - typedOnto);
}
BENCHMARK(TypeAtTheEndWithWordWrapUtf8)->Unit(benchmark::kMillisecond);

// Page Down through the whole 65,000-byte text as the window does it: 23 lines on, then the
// 23 lines of the page laid out in 78 cells. Per page.
void pageThrough(benchmark::State& state, bool utf8) {
    const std::string text = englishText(65000, utf8);
    EditorCore e(maxTextSize);
    load(e, text);
    std::vector<screen::Cell> cells(78);
    std::uint16_t top = 0;
    for (auto _ : state) {
        top = e.moveLines(top, 23);
        if (top >= e.lineStartOf(e.textLength))
            top = 0;
        std::uint16_t line = top;
        for (int row = 0; row < 23; ++row) {
            layoutLine(e, cells, line, 78, 0x1E17);
            line = e.nextLinePos(line);
        }
        benchmark::DoNotOptimize(cells.data());
    }
}
void PageDown(benchmark::State& state) {
    pageThrough(state, false);
}
BENCHMARK(PageDown);
void PageDownUtf8(benchmark::State& state) {
    pageThrough(state, true);
}
BENCHMARK(PageDownUtf8);

void ReformatDocumentAtMargin60(benchmark::State& state) {
    EditorCore e(maxTextSize);
    reformatAtMargin60(state, e, [](EditorCore& c) { c.reformatDocument(0, false); });
    state.counters["lines"] = e.lineCount;
}
BENCHMARK(ReformatDocumentAtMargin60)->Unit(benchmark::kMillisecond);

void ReformatDocumentAtMargin60Utf8(benchmark::State& state) {
    EditorCore e(maxTextSize);
    reformatAtMargin60(
        state, e, [](EditorCore& c) { c.reformatDocument(0, false); }, true);
    state.counters["lines"] = e.lineCount;
}
BENCHMARK(ReformatDocumentAtMargin60Utf8)->Unit(benchmark::kMillisecond);

void SearchForAWordNearTheEnd(benchmark::State& state) {
    std::string text = englishText(65000);
    text.replace(64000, 7, "zeppelin");
    text.resize(65000);
    EditorCore e(maxTextSize);
    load(e, text);
    for (auto _ : state) {
        e.setSelection(0, 0, false);
        bool found = e.search("zeppelin", findWholeWords);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(SearchForAWordNearTheEnd)->Unit(benchmark::kMillisecond);

void ReplaceAllOfACommonWord(benchmark::State& state) {
    EditorCore e(maxTextSize);
    replaceTheWord(state, e, [](EditorCore& c) { c.searchLoop(); });
    std::size_t replaced = 0;
    std::string after = e.text();
    for (std::size_t p = after.find("teh"); p != std::string::npos; p = after.find("teh", p + 1))
        ++replaced;
    state.counters["replaced"] = static_cast<double>(replaced);
}
BENCHMARK(ReplaceAllOfACommonWord)->Unit(benchmark::kMillisecond);

void TypeAtTheEndWithWordWrapKeepingHistory(benchmark::State& state) {
    EditorCore e(maxTextSize);
    e.keepHistory(nullptr);
    typeAtTheEnd(state, e);
    state.counters["steps"] = static_cast<double>(e.history->undoSteps());
}
BENCHMARK(TypeAtTheEndWithWordWrapKeepingHistory)->Unit(benchmark::kMillisecond);

void ReformatDocumentKeepingHistory(benchmark::State& state) {
    EditorCore e(maxTextSize);
    e.keepHistory(nullptr);
    reformatAtMargin60(state, e, [](EditorCore& c) { c.runCommand(cmReformatDocument, 0, false); });
    state.counters["historyKB"] = static_cast<double>(e.history->bytes()) / 1024;
}
BENCHMARK(ReformatDocumentKeepingHistory)->Unit(benchmark::kMillisecond);

void ReplaceAllKeepingHistory(benchmark::State& state) {
    EditorCore e(maxTextSize);
    e.keepHistory(nullptr);
    replaceTheWord(state, e, [](EditorCore& c) { c.runCommand(cmSearchAgain, 0, false); });
}
BENCHMARK(ReplaceAllKeepingHistory)->Unit(benchmark::kMillisecond);

// Undo (then redo) of the whole-document reformat of 65,000 bytes, as Ctrl+U runs it: the
// one-level record first when it holds anything, then the history's step.
void UndoAndRedoADocumentReformat(benchmark::State& state, std::uint16_t timed) {
    const std::string text = englishText(65000);
    EditorCore e(maxTextSize);
    e.keepHistory(nullptr);
    WholeDocumentAnswers answers;
    load(e, text);
    e.rightMargin = 60;
    e.runCommand(cmReformatDocument, 0, false);
    if (timed == cmRedo)
        e.runCommand(cmUndo, 0, false);
    const std::uint16_t back = timed == cmUndo ? cmRedo : cmUndo;
    for (auto _ : state) {
        e.runCommand(timed, 0, false);
        state.PauseTiming();
        e.runCommand(back, 0, false);
        state.ResumeTiming();
    }
    state.counters["records"] = static_cast<double>(
        (timed == cmUndo ? e.history->undoTop() : e.history->redoTop()).records.size());
}
BENCHMARK_CAPTURE(UndoAndRedoADocumentReformat, Undo, cmUndo)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(UndoAndRedoADocumentReformat, Redo, cmRedo)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
