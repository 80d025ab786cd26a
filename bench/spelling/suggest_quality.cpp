// How often the engine's suggestions hold the intended word, and how long Suggest takes, for a
// list of misspellings with their intended words, in process and without the pipe around it.
//
//   suggest_quality DICTIONARY_DIR PAIRS classic|ranked [MISSES_OUT|-] [NAME=VALUE]...
//
// PAIRS has one "TYPO INTENDED" a line. Prints the share of typos whose intended word comes
// first and among the first five, the mean Suggest time, and writes each typo whose intended
// word is not first, with the list, to MISSES_OUT. NAME=VALUE sets one of the ranked order's
// weights (see RankWeights; limit0..limit2 for the limits), to try other values.

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/spelling/bench_engine.h"
#include "spelling/spell_engine.h"

namespace {

bool SetWeight(spelling::RankWeights& w, const std::string& name, std::uint16_t value) {
    struct Field {
        const char* name;
        std::uint16_t spelling::RankWeights::*field;
    };
    static const Field fields[] = {
        {"substitution", &spelling::RankWeights::substitution},
        {"neighbourKey", &spelling::RankWeights::neighbourKey},
        {"vowelForVowel", &spelling::RankWeights::vowelForVowel},
        {"sameSound", &spelling::RankWeights::sameSound},
        {"omission", &spelling::RankWeights::omission},
        {"undoubled", &spelling::RankWeights::undoubled},
        {"extra", &spelling::RankWeights::extra},
        {"doubled", &spelling::RankWeights::doubled},
        {"extraNeighbour", &spelling::RankWeights::extraNeighbour},
        {"swap", &spelling::RankWeights::swap},
        {"phForF", &spelling::RankWeights::phForF},
        {"firstLetter", &spelling::RankWeights::firstLetter},
        {"ordinaryWord", &spelling::RankWeights::ordinaryWord},
        {"laterDictionaryWord", &spelling::RankWeights::laterDictionaryWord},
        {"split", &spelling::RankWeights::split},
        {"window", &spelling::RankWeights::window},
    };
    for (const Field& f : fields)
        if (name == f.name) {
            w.*f.field = value;
            return true;
        }
    if (name.size() == 6 && name.compare(0, 5, "limit") == 0 && name[5] >= '0' && name[5] <= '2') {
        w.limit[name[5] - '0'] = value;
        return true;
    }
    return false;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: suggest_quality DICTIONARY_DIR PAIRS classic|ranked [MISSES]\n");
        return 2;
    }
    std::string dir = argv[1];
    std::string order = argv[3];
    std::vector<std::pair<std::string, std::string>> pairs;
    {
        std::ifstream in(argv[2]);
        std::string typo, intended;
        while (in >> typo >> intended)
            pairs.emplace_back(typo, Lower(intended));
    }
    auto engine = OpenBenchEngine(dir, "suggest_quality");
    if (!engine)
        return 1;
    engine->SetSuggestOrder(order == "ranked" ? spelling::SuggestOrder::Ranked
                                              : spelling::SuggestOrder::Classic);
    spelling::RankWeights weights;
    for (int i = 5; i < argc; ++i) {
        std::string arg = argv[i];
        std::size_t eq = arg.find('=');
        if (eq == std::string::npos ||
            !SetWeight(weights, arg.substr(0, eq),
                       static_cast<std::uint16_t>(std::stoul(arg.substr(eq + 1))))) {
            std::fprintf(stderr, "suggest_quality: unknown weight %s\n", arg.c_str());
            return 2;
        }
    }
    engine->SetRankWeights(weights);
    std::ofstream misses;
    if (argc > 4 && std::string(argv[4]) != "-")
        misses.open(argv[4]);

    std::size_t first = 0, top5 = 0;
    std::chrono::steady_clock::duration spent{};
    for (const auto& [typo, intended] : pairs) {
        std::uint16_t count = 0;
        auto t0 = std::chrono::steady_clock::now();
        const spelling::Suggestion* list = engine->Suggest(typo, count);
        spent += std::chrono::steady_clock::now() - t0;
        int rank = -1;
        for (std::uint16_t k = 0; list != nullptr && k < count; ++k)
            if (Lower(list[k].View()) == intended) {
                rank = k;
                break;
            }
        first += rank == 0;
        top5 += rank >= 0 && rank < 5;
        if (rank != 0 && misses.is_open()) {
            misses << typo << ' ' << intended << ' ' << rank << ':';
            for (std::uint16_t k = 0; list != nullptr && k < count && k < 8; ++k)
                misses << ' ' << list[k].View() << '/' << list[k].rank;
            misses << '\n';
        }
    }
    double n = pairs.empty() ? 1 : static_cast<double>(pairs.size());
    std::printf("%s: %zu words, first %.1f%%, first five %.1f%%, %.1f us per word\n", order.c_str(),
                pairs.size(), 100.0 * first / n, 100.0 * top5 / n,
                1e6 * std::chrono::duration<double>(spent).count() / n);
    return 0;
}
