// Dictionary files from outside: the input is written to a file and opened once as a main
// dictionary and once as the supplemental dictionary beside a sound main one; each engine that
// opens then looks up, suggests and adds words taken from the input. Three more runs keep the
// tables of sound files and damage only the words behind them with the input's bytes, as a bad
// sector would, so that the word blocks are read past the layout checks; beside a sound
// supplemental dictionary, every word added must then be known.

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

constexpr std::uint16_t suggestionCapacity = 10;

const std::vector<std::string> wordList = {
    "apple", "apply",   "banana", "cat",       "catalogue", "cattle", "dog",        "don't",
    "house", "housing", "jump",   "kettle",    "lemon",     "mouse",  "quibble",    "quick",
    "the",   "then",    "there",  "xylophone", "zebra",     "zero",   "mississippi"};

std::vector<std::uint8_t> soundMainImage() {
    dictbuild::MainInput input;
    input.header = "LEXIKOTE fuzz dictionary, ORBEN WORDCRAFT CO";
    input.words = dictbuild::NormaliseList(wordList);
    input.resident = dictbuild::NormaliseList({"the", "cat", "then"});
    std::vector<std::uint8_t> image;
    std::string error;
    if (!dictbuild::BuildMain(input, image, error))
        fuzz::fail("the sound dictionary cannot be built");
    return image;
}

std::vector<std::uint8_t> soundSupplementalImage() {
    std::vector<std::uint8_t> image;
    std::string error;
    if (!dictbuild::BuildSupplemental("LEXIKOTE Supplemental Dictionary", 300,
                                      dictbuild::NormaliseList({"foo", "quux", "zyzzyva", "don't"}),
                                      image, error))
        fuzz::fail("the sound supplemental dictionary cannot be built");
    return image;
}

const std::string& soundMain() {
    static std::string path = [] {
        std::vector<std::uint8_t> image = soundMainImage();
        std::string p = fuzz::tempFile("SOUND.SPL");
        fuzz::writeFile(p, image.data(), image.size());
        return p;
    }();
    return path;
}

// The image with the input's bytes XORed into it from `from` on.
std::vector<std::uint8_t> damaged(std::vector<std::uint8_t> image, std::size_t from,
                                  const std::uint8_t* data, std::size_t size) {
    for (std::size_t i = 0; i < size && from + i < image.size(); ++i)
        image[from + i] ^= data[i];
    return image;
}

// strict: the supplemental dictionary is sound, so a word added without an error must be
// known at once. (A damaged block out of order may hide an addition; that only costs a word.)
void exercise(spelling::SpellEngine& engine, const std::uint8_t* data, std::size_t size,
              bool strict) {
    engine.SetRetryPolicy(0, 0);
    const char* fixed[] = {"the", "hte", "Catalogue", "dogs", "don't", "x", "1st"};
    for (const char* w : fixed)
        (void)engine.LookupWord(w);
    int suggestions = 0;
    fuzz::eachWord(data, size, 8, [&](std::string_view word) {
        (void)engine.LookupWord(word);
        if (suggestions++ < 4) {
            // Both orders read the damaged blocks, each its own way.
            engine.SetSuggestOrder(suggestions % 2 ? spelling::SuggestOrder::Ranked
                                                   : spelling::SuggestOrder::Classic);
            std::uint16_t count = 0;
            const spelling::Suggestion* list = engine.Suggest(word, count);
            if (list != nullptr && count > suggestionCapacity)
                fuzz::fail("more suggestions than the list holds");
            for (std::uint16_t i = 0; list != nullptr && i < count; ++i)
                if (list[i].View().size() > 64)
                    fuzz::fail("a suggestion longer than any word");
        }
    });
    std::uint16_t count = 0;
    (void)engine.Suggest("hte", count);
    auto add = [&](std::string_view word) {
        const std::uint16_t failed = engine.AddWord(word);
        bool known = engine.LookupWord(word);
        if (strict && failed == 0 && engine.ErrorCode() == 0 && !known)
            fuzz::fail("a word added without an error is not known");
    };
    int added = 0;
    fuzz::eachWord(data, size, 2, [&](std::string_view word) {
        add(word);
        ++added;
    });
    if (added == 0)
        add("quibrenword");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& sound = soundMain();
    std::string file = fuzz::tempFile("INPUT.SPL");
    std::uint16_t code = 0;
    std::string name;

    fuzz::writeFile(file, data, size);
    if (auto engine = spelling::SpellEngine::Open(file, "", 20, suggestionCapacity, code, name))
        exercise(*engine, data, size, false);

    fuzz::writeFile(file, data, size);
    if (auto engine = spelling::SpellEngine::Open(sound, file, 20, suggestionCapacity, code, name))
        exercise(*engine, data, size, false);

    static const std::vector<std::uint8_t> mainImage = soundMainImage();
    static const std::vector<std::uint8_t> supplementalImage = soundSupplementalImage();
    std::vector<std::uint8_t> bad = damaged(mainImage, spelling::dictionaryHeaderSize, data, size);
    fuzz::writeFile(file, bad.data(), bad.size());
    if (auto engine = spelling::SpellEngine::Open(file, "", 20, suggestionCapacity, code, name))
        exercise(*engine, data, size, false);

    // The lock byte of the block is left alone: it only guards additions.
    bad = damaged(supplementalImage, spelling::supplementalBlockOffset + 1, data, size);
    fuzz::writeFile(file, bad.data(), bad.size());
    if (auto engine = spelling::SpellEngine::Open(sound, file, 20, suggestionCapacity, code, name))
        exercise(*engine, data, size, false);

    // Damaged words of a main dictionary beside a sound supplemental one.
    bad = damaged(mainImage, spelling::dictionaryHeaderSize, data, size);
    fuzz::writeFile(file, bad.data(), bad.size());
    std::string user = fuzz::tempFile("USER.SPL");
    fuzz::writeFile(user, supplementalImage.data(), supplementalImage.size());
    if (auto engine = spelling::SpellEngine::Open(file, user, 20, suggestionCapacity, code, name))
        exercise(*engine, data, size, true);
    return 0;
}
