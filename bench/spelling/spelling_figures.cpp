// Prints the engine's figures on one text: words checked per second by LookupWord, bucket
// reads per 1000 words, the mean Suggest time per unknown word and the memory the engine
// holds. Writes the unknown words to a file so that run.sh can give the same words to aspell.
//
//   spelling_figures DICTIONARY_DIR TEXT UNKNOWN_OUT [SUGGEST_LIMIT]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "bench/spelling/bench_engine.h"
#include "spelling/spell_engine.h"

namespace {

// Digits and the apostrophe belong to a word, so "don't" and "2nd" stay whole. Every other byte
// separates, including hyphens and bytes above 127: "well-known" gives two words.
bool IsWordChar(char c) {
    return c == '\'' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The second field of statm is the resident size in pages, so it is multiplied by the page size in
// KB: 500 pages of 4096 bytes give 2000. An unreadable file leaves 0.
long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// Takes the VmData line, which the kernel gives in kB, and turns it into bytes; atol skips the
// blanks after the label. Without such a line the result is 0.
long HeapBytesNow() {
    // glibc's figures of bytes handed out by malloc, through mallinfo2 when present.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmData:", 0) == 0)
            return std::atol(line.c_str() + 7) * 1024;
    return 0;
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: spelling_figures DICTIONARY_DIR TEXT UNKNOWN_OUT [LIMIT]\n");
        return 2;
    }
    std::string dir = argv[1];
    // A limit that is not a number reads as 0, and then neither Suggest pass runs.
    std::size_t limit = argc > 4 ? std::strtoul(argv[4], nullptr, 10) : 2000;
    std::ifstream in(argv[2], std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    // The views in words and unknown point into this string, so it must stay unchanged until the
    // last Suggest call.
    std::string text = buffer.str();
    std::vector<std::string_view> words;
    // Each round skips separators, then takes one run of word characters. In "a, b." the runs are
    // 0 to 1 and 3 to 4; the last round ends with i equal to start, and the test below drops that
    // empty run.
    for (std::size_t i = 0; i < text.size();) {
        while (i < text.size() && !IsWordChar(text[i]))
            ++i;
        std::size_t start = i;
        while (i < text.size() && IsWordChar(text[i]))
            ++i;
        if (i > start)
            words.push_back(std::string_view(text).substr(start, i - start));
    }

    // Measured once the text and its word list are in memory, so that the growth at Open leaves
    // them out.
    long rssBefore = ResidentKb();
    long dataBefore = HeapBytesNow();
    auto engine = OpenBenchEngine(dir, "spelling_figures");
    if (!engine)
        return 1;
    long rssOpen = ResidentKb();
    long dataOpen = HeapBytesNow();

    std::vector<std::string_view> unknown;
    auto t0 = std::chrono::steady_clock::now();
    // The counter runs on from Open, so only the difference counts for the lookups.
    std::uint32_t reads0 = engine->BucketReads();
    // A word that occurs again is looked up again, and an unknown one is kept each time, so the
    // figures weigh words by their frequency in the text.
    for (std::string_view w : words)
        if (!engine->LookupWord(w))
            unknown.push_back(w);
    auto t1 = std::chrono::steady_clock::now();
    std::uint32_t reads = engine->BucketReads() - reads0;
    double lookupSeconds = Seconds(t1 - t0);

    std::ofstream out(argv[3]);
    std::size_t suggested = 0;
    std::size_t listed = 0;
    auto s0 = std::chrono::steady_clock::now();
    // Only words that Suggest was asked about are written, so the file matches the mean printed
    // below. The writing falls within the measured time.
    for (std::string_view w : unknown) {
        if (suggested >= limit)
            break;
        std::uint16_t count = 0;
        engine->Suggest(w, count);
        listed += count;
        ++suggested;
        out << w << '\n';
    }
    auto s1 = std::chrono::steady_clock::now();
    // The same words in the ranked order.
    engine->SetSuggestOrder(spelling::SuggestOrder::Ranked);
    std::size_t rankedListed = 0;
    auto r0 = std::chrono::steady_clock::now();
    // Repeats exactly the words of the first pass, so the two means compare like with like;
    // nothing is written here.
    for (std::size_t k = 0; k < suggested; ++k) {
        std::uint16_t count = 0;
        engine->Suggest(unknown[k], count);
        rankedListed += count;
    }
    auto r1 = std::chrono::steady_clock::now();
    long rssAfter = ResidentKb();

    std::printf("text: %zu bytes, %zu words, %zu unknown (%.2f%%)\n", text.size(), words.size(),
                unknown.size(), 100.0 * unknown.size() / std::max<std::size_t>(1, words.size()));
    std::printf("LookupWord: %.0f words/s (%.1f ns a word), %.2f bucket reads per 1000 words\n",
                words.size() / lookupSeconds, 1e9 * lookupSeconds / words.size(),
                1000.0 * reads / std::max<std::size_t>(1, words.size()));
    std::printf("Suggest: %.1f us mean per unknown word over %zu words, %.1f suggestions each "
                "(classic order)\n",
                1e6 * Seconds(s1 - s0) / std::max<std::size_t>(1, suggested), suggested,
                static_cast<double>(listed) / std::max<std::size_t>(1, suggested));
    std::printf("Suggest: %.1f us mean per unknown word over %zu words, %.1f suggestions each "
                "(ranked order)\n",
                1e6 * Seconds(r1 - r0) / std::max<std::size_t>(1, suggested), suggested,
                static_cast<double>(rankedListed) / std::max<std::size_t>(1, suggested));
    std::printf("memory: resident %ld KB before Open, %ld KB after Open, %ld KB after the run; "
                "data segment grew %ld KB at Open\n",
                rssBefore, rssOpen, rssAfter, (dataOpen - dataBefore) / 1024);
    // The main figures again as name=value lines, which a script can pick out without parsing the
    // sentences above.
    std::printf("lookup_words_per_second=%.0f\nsuggest_us_per_word=%.1f\n"
                "ranked_suggest_us_per_word=%.1f\nsuggested_words=%zu\n",
                words.size() / lookupSeconds,
                1e6 * Seconds(s1 - s0) / std::max<std::size_t>(1, suggested),
                1e6 * Seconds(r1 - r0) / std::max<std::size_t>(1, suggested), suggested);
    return 0;
}
