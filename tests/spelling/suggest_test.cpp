#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "spelling/spell_engine.h"
#include "tests/spelling/engine_fixture.h"

namespace spelling {
namespace {

using spelling_test::FixtureLines;

std::vector<std::string> Words(SpellEngine& engine, const std::string& word) {
    std::uint16_t count = 0;
    const Suggestion* list = engine.Suggest(word, count);
    std::vector<std::string> words;
    for (std::uint16_t k = 0; list != nullptr && k < count; ++k)
        words.emplace_back(list[k].View());
    return words;
}

std::string Joined(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& w : words)
        out += (out.empty() ? "" : ", ") + w;
    return out;
}

class Suggest : public spelling_test::EngineTest {};

TEST_F(Suggest, FixtureWordsGetTheirSuggestions) {
    auto engine = OpenAll();
    for (const std::string& line : FixtureLines("suggestions.txt")) {
        std::size_t colon = line.find(':');
        ASSERT_NE(colon, std::string::npos) << line;
        std::string word = line.substr(0, colon);
        std::string expected = line.substr(colon + 2);
        SCOPED_TRACE(word);
        EXPECT_EQ(Joined(Words(*engine, word)), expected);
    }
}

TEST_F(Suggest, ScoresAndDistanceLimits) {
    auto engine = OpenAll();
    std::uint16_t count = 0;
    const Suggestion* list = engine->Suggest("pple", count);
    ASSERT_GE(count, 1);
    EXPECT_EQ(list[0].View(), "apple");
    EXPECT_EQ(list[0].score, 0);
    // Four letters allow distance 1 only; nine letters allow 3.
    for (const char* w : {"tjem", "acomodatee"}) {
        list = engine->Suggest(w, count);
        int limit = std::string(w).size() <= 4 ? 1 : 3;
        for (std::uint16_t k = 0; k < count; ++k) {
            EXPECT_LE(list[k].score, limit) << w;
            int difference =
                static_cast<int>(list[k].View().size()) - static_cast<int>(std::string(w).size());
            EXPECT_LE(std::abs(difference), 3) << w;
        }
    }
    EXPECT_EQ(Joined(Words(*engine, "acomodatee")), "accommodate");
}

TEST_F(Suggest, NumbersGetSplitAndOrdinalSuffix) {
    auto engine = OpenAll();
    EXPECT_EQ(Joined(Words(*engine, "21th")), "21st");
    EXPECT_EQ(Joined(Words(*engine, "21TH")), "21ST");
    EXPECT_EQ(Joined(Words(*engine, "10am")), "10 am, 10th");
    engine->ClearOptions(CheckOrdinals);
    EXPECT_EQ(Joined(Words(*engine, "21th")), "");
}

TEST_F(Suggest, NothingForApostropheOrEmptyWords) {
    auto engine = OpenAll();
    std::uint16_t count = 9;
    EXPECT_EQ(engine->Suggest("'twas", count), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(engine->Suggest("", count), nullptr);
    EXPECT_EQ(count, 0);
}

TEST_F(Suggest, SameWordInResidentBlockAndBucketIsListedOnce) {
    // THE is in the resident block and, in this dictionary, in its bucket too.
    std::string both = spelling_test::MakeMain(dir, "BOTH.SPL", {"the"}, {});
    auto engine = Open(master + ";" + both, "");
    ASSERT_TRUE(engine);
    EXPECT_EQ(Joined(Words(*engine, "teh")), "the");
}

TEST_F(Suggest, SplitsOnlyWhenAsked) {
    auto engine = OpenAll();
    engine->ClearOptions(SuggestSplits);
    EXPECT_EQ(Joined(Words(*engine, "infact")), "");
}

TEST_F(Suggest, ReadErrorOnABucketGivesNothingAndStaysPending) {
    auto engine = Open(master, "");
    ASSERT_TRUE(engine);
    EXPECT_TRUE(engine->LookupWord("cart"));
    spelling_test::BreakReadsOf(master);
    std::uint16_t count = 7;
    EXPECT_EQ(engine->Suggest("dgo", count), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_NE(engine->ErrorCode(), 0);
    EXPECT_EQ(std::string(engine->ErrorFile()), master);
    // Memory still answers; the bucket already loaded too.
    EXPECT_TRUE(engine->LookupWord("the"));
    EXPECT_FALSE(engine->LookupWord("dog"));
}

} // namespace
} // namespace spelling
