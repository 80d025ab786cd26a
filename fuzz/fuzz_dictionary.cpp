// Dictionary files from outside: the input is written to a file and opened once as a main
// dictionary and once as the supplemental dictionary beside a sound main one; each engine that
// opens then looks up, suggests and adds words taken from the input.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_common.h"
#include "spelling/spell_engine.h"
#include "tools/dictbuild/dict_writer.h"

namespace {

const std::string& soundMain() {
    static std::string path = [] {
        dictbuild::MainInput input;
        input.header = "LEXIKOTE fuzz dictionary, ORBEN WORDCRAFT CO";
        std::vector<std::string> words = {"apple", "banana", "cat",     "catalogue", "dog",
                                          "don't", "house",  "quibble", "the",       "zebra"};
        for (const std::string& w : words)
            input.words.push_back(dictbuild::NormaliseWord(w));
        input.resident = {dictbuild::NormaliseWord("the"), dictbuild::NormaliseWord("cat")};
        dictbuild::SortUnique(input.words);
        dictbuild::SortUnique(input.resident);
        std::vector<std::uint8_t> image;
        std::string error;
        if (!dictbuild::BuildMain(input, image, error))
            fuzz::fail("the sound dictionary cannot be built");
        std::string p = fuzz::tempFile("SOUND.SPL");
        fuzz::writeFile(p, image.data(), image.size());
        return p;
    }();
    return path;
}

void exercise(spelling::SpellEngine& engine, const std::uint8_t* data, std::size_t size) {
    engine.SetRetryPolicy(0, 0);
    const char* fixed[] = {"the", "hte", "Catalogue", "dogs", "don't", "x", "1st"};
    for (const char* w : fixed)
        (void)engine.LookupWord(w);
    int suggestions = 0;
    fuzz::eachWord(data, size, 8, [&](std::string_view word) {
        (void)engine.LookupWord(word);
        if (suggestions++ < 3) {
            std::uint16_t count = 0;
            const spelling::Suggestion* list = engine.Suggest(word, count);
            for (std::uint16_t i = 0; list != nullptr && i < count; ++i)
                (void)list[i].View().size();
        }
    });
    std::uint16_t count = 0;
    (void)engine.Suggest("hte", count);
    int added = 0;
    fuzz::eachWord(data, size, 2, [&](std::string_view word) {
        engine.AddWord(word);
        (void)engine.LookupWord(word);
        ++added;
    });
    if (added == 0)
        engine.AddWord("quibrenword");
    (void)engine.LookupWord("quibrenword");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& sound = soundMain();
    std::string file = fuzz::tempFile("INPUT.SPL");
    std::uint16_t code = 0;
    std::string name;

    fuzz::writeFile(file, data, size);
    if (auto engine = spelling::SpellEngine::Open(file, "", 20, 10, code, name))
        exercise(*engine, data, size);

    fuzz::writeFile(file, data, size);
    if (auto engine = spelling::SpellEngine::Open(sound, file, 20, 10, code, name))
        exercise(*engine, data, size);
    return 0;
}
