/*
 * Checks the dictionary builder from single words up to the command-line tool. Word lists are
 * normalised, sorted and encoded into an image with a resident block and two-letter buckets, and
 * input that does not fit must be refused with a message naming the cause. The last test runs the
 * real tool and opens its output with SpellEngine, so writer and reader are checked against each
 * other.
 */
#include "tools/dictbuild/dict_writer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "spelling/spell_engine.h"
#include "tests/spelling/spelling_fixture.h"
#include "tests/support/spawn.h"

namespace dictbuild {
namespace {

TEST(NormaliseWord, KeepsOnlyWordsTheEngineCanStore) {
    struct Case {
        std::string raw;
        std::string stored;
    };
    // An empty result means the word is dropped. Line ends are stripped before the check, and the
    // longest word kept has 32 letters.
    const Case cases[] = {
        {"apple", "APPLE"},
        {"O'Neil", "O'NEIL"},
        {"don't\r\n", "DON'T"},
        {"cat's", ""},       // possessives: the lookup strips 's itself
        {"'tis", ""},        // not a letter first: never looked up
        {"caf\xe9", ""},     // ISO-8859-1 letters have no place in the format
        {"caf\xc3\xa9", ""}, // nor UTF-8 ones
        {"well-known", ""},
        {std::string(32, 'a'), std::string(32, 'A')},
        {std::string(33, 'a'), ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(NormaliseWord(c.raw), c.stored);
    }
}

TEST(BuildMain, RefusesWhatCannotFitTheFormat) {
    // Over 65520 bytes of words in one bucket (all beginning with AB).
    MainInput bucket;
    bucket.header = "LEXIKOTE ORBEN WORDCRAFT CO";
    // A small generator with a fixed start gives the same words on each run and platform, since
    // unsigned arithmetic wraps in a defined way.
    std::uint32_t seed = 1;
    // Ten random letters after AB leave little for neighbouring words to share, so 15000 words
    // remain far over the limit even after front coding.
    for (int k = 0; k < 15000; ++k) {
        std::string w = "AB";
        for (int n = 0; n < 10; ++n) {
            // The letter is taken from the upper half because the low bits of such a generator
            // repeat after short cycles.
            seed = seed * 1103515245u + 12345u;
            w.push_back(static_cast<char>('A' + (seed >> 16) % 26));
        }
        bucket.words.push_back(w);
    }
    SortUnique(bucket.words);
    std::vector<std::uint8_t> image;
    std::string error;
    EXPECT_FALSE(BuildMain(bucket, image, error));
    EXPECT_NE(error.find("bucket AB"), std::string::npos) << error;

    // The same oversized list now goes to the resident block, while the single word A keeps the
    // buckets small, so only the resident limit can be at fault.
    MainInput resident = bucket;
    resident.words = {"A"};
    resident.resident = bucket.words;
    // Emptied so that the message examined next can only come from the second call.
    error.clear();
    EXPECT_FALSE(BuildMain(resident, image, error));
    EXPECT_NE(error.find("resident"), std::string::npos) << error;
}

TEST(BuildMain, ResidentWordsStayOutOfTheBuckets) {
    MainInput input;
    input.header = "LEXIKOTE ORBEN WORDCRAFT CO";
    input.words = {"THE", "THEN", "ZOO"};
    input.resident = {"THE"};
    std::vector<std::uint8_t> image;
    std::string error;
    ASSERT_TRUE(BuildMain(input, image, error)) << error;
    // The tables end at 2896: 676 bucket offsets of four bytes run from 88 to 2792, and 26 section
    // entries of four bytes follow. The expected text needs its explicit length of 4 + 5 + 4 = 13,
    // because it contains zero bytes and starts with one.
    std::string text(image.begin() + 2896, image.end());
    // Resident block (00 T H E), then bucket TH (00 T H E N), then bucket ZO (00 Z O O).
    EXPECT_EQ(text, std::string("\0THE\0THEN\0ZOO", 13));
}

TEST(Dictbuild, BuildsFromListsAndSaysWhyItRefuses) {
    spelling_test::TempDir dir;
    std::string list = dir.File("words.txt");
    // Five lines leave two words: the two spellings of apple merge after upper-casing, and the
    // possessive and the accented word are dropped.
    spelling_test::WriteBytes(list,
                              spelling_test::Bytes("zebra\nApple\napple\ncat's\n\xe9t\xe9\n"));
    const std::string tool = std::string(QUIBREN_BIN_DIR) + "/dictbuild";
    const std::string out = dir.File("OUT.SPL");
    // The same list serves as the frequent words and as the main list, which makes all of its
    // words resident.
    test_support::ProgramRun run = test_support::spawnAndWait(
        {tool, "main", out, "--header", "LEXIKOTE x ORBEN WORDCRAFT CO", "--frequent", list, list});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::uint16_t code = 0;
    std::string name;
    // Every word is resident; one stays in a bucket as well, so that the engine can open it.
    auto engine = spelling::SpellEngine::Open(out, "", 1, 1, code, name);
    ASSERT_TRUE(engine) << code;
    EXPECT_TRUE(engine->LookupWord("zebra"));
    EXPECT_TRUE(engine->LookupWord("apple"));
    EXPECT_FALSE(engine->LookupWord("zebras"));

    // Without frequent words the lookups must be answered from the buckets alone.
    run = test_support::spawnAndWait(
        {tool, "main", out, "--header", "LEXIKOTE x ORBEN WORDCRAFT CO", list});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    engine = spelling::SpellEngine::Open(out, "", 1, 1, code, name);
    ASSERT_TRUE(engine) << code;
    EXPECT_TRUE(engine->LookupWord("Apple"));
    // The lookup strips the 's and then looks for cat, which is not in the list.
    EXPECT_TRUE(engine->LookupWord("cat's") == false);
    EXPECT_TRUE(engine->LookupWord("ZEBRA"));

    std::string aux = dir.File("AUX.SPL");
    // The file keeps the capacity in 16 bits, so 70000 cannot be stored and must be refused, not
    // cut.
    run = test_support::spawnAndWait({tool, "supplemental", aux, "--header",
                                      "LEXIKOTE Supplemental Dictionary", "--capacity", "70000"});
    EXPECT_GT(run.exitCode, 0);
    EXPECT_NE(run.err.find("capacity"), std::string::npos) << run.err;
    run = test_support::spawnAndWait({tool, "main", out, "--header", "x", dir.File("missing.txt")});
    EXPECT_GT(run.exitCode, 0) << run.err;
}

} // namespace
} // namespace dictbuild
