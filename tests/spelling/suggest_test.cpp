/*
 * Compares the engine's suggestion lists, in the classic and the ranked order, with what a given
 * misspelling should produce. Most tests open an engine, pass a word through Words to get plain
 * strings, and use Joined to compare the whole list with one line of text. The ranked tests use a
 * small dictionary of their own, where resident words, other words and names compete for the same
 * slip. The rest cover splits, ordinals, read errors, the list's capacity and the choice of order
 * from the environment.
 */
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "spelling/spell_engine.h"
#include "tests/spelling/engine_fixture.h"
#include "tests/support/scoped_variable.h"

namespace spelling {
namespace {

using spelling_test::FixtureLines;

// Copies the suggestions out, so that results of several calls can be held side by side. A null
// list gives an empty vector.
std::vector<std::string> Words(SpellEngine& engine, const std::string& word) {
    std::uint16_t count = 0;
    const Suggestion* list = engine.Suggest(word, count);
    std::vector<std::string> words;
    for (std::uint16_t k = 0; list != nullptr && k < count; ++k)
        words.emplace_back(list[k].View());
    return words;
}

// The separator is the one used in suggestions.txt, so a whole list can be compared with a line's
// text; no words give an empty string.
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
        // Skips the colon and one space. A word that expects no suggestions still needs that space
        // at the end of its line: without it the start lies past the end and substr throws.
        std::string expected = line.substr(colon + 2);
        SCOPED_TRACE(word);
        EXPECT_EQ(Joined(Words(*engine, word)), expected);
    }
}

TEST_F(Suggest, ScoresAndDistanceLimits) {
    auto engine = OpenAll();
    std::uint16_t count = 0;
    const Suggestion* list = engine->Suggest("pple", count);
    // Has to stop the test here: with no suggestions there is no first entry to read below.
    ASSERT_GE(count, 1);
    EXPECT_EQ(list[0].View(), "apple");
    // A missing first letter is scored as 0, although one letter had to be added.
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
    // Just within the limit: a C and an M are added and an E is dropped, which makes 3. The
    // lengths, 10 and 11, differ by only 1.
    EXPECT_EQ(Joined(Words(*engine, "acomodatee")), "accommodate");
}

TEST_F(Suggest, NumbersGetSplitAndOrdinalSuffix) {
    auto engine = OpenAll();
    EXPECT_EQ(Joined(Words(*engine, "21th")), "21st");
    EXPECT_EQ(Joined(Words(*engine, "21TH")), "21ST");
    // A number with letters after it can get both kinds of help, and the split comes before the
    // ordinal.
    EXPECT_EQ(Joined(Words(*engine, "10am")), "10 am, 10th");
    engine->ClearOptions(CheckOrdinals);
    EXPECT_EQ(Joined(Words(*engine, "21th")), "");
}

TEST_F(Suggest, NothingForApostropheOrEmptyWords) {
    auto engine = OpenAll();
    // Starts at 9 so that the 0 below must come from Suggest.
    std::uint16_t count = 9;
    EXPECT_EQ(engine->Suggest("'twas", count), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(engine->Suggest("", count), nullptr);
    EXPECT_EQ(count, 0);
}

TEST_F(Suggest, SameWordInResidentBlockAndBucketIsListedOnce) {
    // THE is in the resident block and, in this dictionary, in its bucket too.
    std::string both = spelling_test::MakeMain(dir, "BOTH.SPL", {"the"}, {});
    // THE is resident in the first dictionary and an ordinary word of the second, so the search
    // meets it twice.
    auto engine = Open(master + ";" + both, "");
    ASSERT_TRUE(engine);
    EXPECT_EQ(Joined(Words(*engine, "teh")), "the");
}

TEST_F(Suggest, SplitsOnlyWhenAsked) {
    auto engine = OpenAll();
    engine->ClearOptions(SuggestSplits);
    EXPECT_EQ(Joined(Words(*engine, "infact")), "");
}

// LookupWord passes over a word that begins with an apostrophe or a national letter; such a
// rest of a word is no word to split off.
TEST_F(Suggest, SplitsEndInAWordTheDictionariesHave) {
    for (SuggestOrder order : {SuggestOrder::Classic, SuggestOrder::Ranked}) {
        SCOPED_TRACE(order == SuggestOrder::Classic ? "classic" : "ranked");
        auto engine = OpenAll();
        engine->SetSuggestOrder(order);
        for (const char* word : {"cats'x", "cats\x8Bve", "apple\x82"}) {
            SCOPED_TRACE(word);
            for (const std::string& s : Words(*engine, word))
                EXPECT_EQ(s.find(' '), std::string::npos) << s;
        }
        // Shows that splitting works in this order at all; the loop above would also pass if no
        // split were ever offered.
        EXPECT_EQ(Words(*engine, "catsapple").front(), "cats apple");
    }
}

TEST_F(Suggest, ReadErrorOnABucketGivesNothingAndStaysPending) {
    for (SuggestOrder order : {SuggestOrder::Classic, SuggestOrder::Ranked}) {
        // Opened anew for each order, because the error stays pending. The engine of the round
        // before must be gone as well: BreakReadsOf insists on exactly one open handle for the
        // file.
        auto engine = Open(master, "");
        ASSERT_TRUE(engine);
        engine->SetSuggestOrder(order);
        // Loads a bucket while reads still work, so that the suggestions for dgo need another one
        // and run into the error.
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
}

// A dictionary for the ranked order, with a few words of each kind it tells apart: the
// resident (frequent) words, the other words of the first dictionary, and names.
class RankedSuggest : public spelling_test::EngineTest {
protected:
    // The capacity is the greatest number of suggestions a list can hold. Ordinals are switched
    // off, so only words and splits compete. On failure the result is null, which callers have to
    // check before use.
    std::unique_ptr<SpellEngine> OpenRanked(std::uint16_t capacity = 25) {
        std::string words = spelling_test::MakeMain(
            dir, "RANKMAIN.SPL",
            {"shoulder", "older",   "holder",     "sh",    "er",   "th",      "visitor",
             "visit",    "visited", "background", "phone", "fine", "foe",     "hate",
             "tea",      "ted",     "tee",        "ten",   "tet",  "infarct", "fact",
             "sword",    "award",   "word",       "bill",  "wart"},
            {"the", "he", "in", "a", "I", "and", "of", "to", "war"});
        std::string people = spelling_test::MakeMain(dir, "RANKNAME.SPL", {"Bill", "Ware"}, {});
        std::uint16_t code = 0;
        std::string name;
        auto engine =
            SpellEngine::Open(words + ";" + people, supplemental, 100, capacity, code, name);
        // An ASSERT cannot be used here, as it returns without a value, so the null engine is
        // handed on to the caller.
        EXPECT_TRUE(engine) << code << " " << name;
        if (engine) {
            engine->SetSuggestOrder(SuggestOrder::Ranked);
            engine->ClearOptions(CheckOrdinals);
        }
        return engine;
    }
};

TEST_F(RankedSuggest, MendsWhatTheClassicOrderGetsWrong) {
    auto engine = OpenRanked();
    ASSERT_TRUE(engine);
    struct Case {
        const char* word;
        const char* classicFirst; // the classic order's first suggestion, for contrast
        const char* rankedFirst;
    };
    const Case cases[] = {
        {"teh", "tea", "the"},               // ties went to the alphabet
        {"hte", "hate", "the"},              // a wrong first letter was never tried
        {"fone", "fine", "phone"},           // ... nor PH for F
        {"sholder", "sh older", "shoulder"}, // splits into two-letter words came first
        {"visiter", "visit er", "visitor"},
        {"backound", "", "background"}, // a gap of two letters was charged as six
    };
    // Both orders are asked on the same engine, which shows that the order can be switched between
    // calls and that the dictionary is not what makes the difference.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        engine->SetSuggestOrder(SuggestOrder::Classic);
        std::vector<std::string> classic = Words(*engine, c.word);
        EXPECT_EQ(classic.empty() ? "" : classic[0], c.classicFirst) << Joined(classic);
        engine->SetSuggestOrder(SuggestOrder::Ranked);
        std::vector<std::string> ranked = Words(*engine, c.word);
        ASSERT_FALSE(ranked.empty());
        EXPECT_EQ(ranked[0], c.rankedFirst) << Joined(ranked);
    }
}

TEST_F(RankedSuggest, SplitsNeedCommonOrLongPartsAndComeBehindOneSlip) {
    auto engine = OpenRanked();
    ASSERT_TRUE(engine);
    std::vector<std::string> sholder = Words(*engine, "sholder");
    // SH and OLDER are both in the dictionary, but SH is neither resident nor long, so the pair is
    // no split here.
    EXPECT_EQ(std::count(sholder.begin(), sholder.end(), "sh older"), 0) << Joined(sholder);
    // IN is a frequent word, A is a word of one letter: both make splits.
    std::vector<std::string> infact = Words(*engine, "infact");
    auto split = std::find(infact.begin(), infact.end(), "in fact");
    auto slip = std::find(infact.begin(), infact.end(), "infarct");
    ASSERT_NE(split, infact.end()) << Joined(infact);
    // INFARCT needs one added letter and must come before the split. If it were missing, slip
    // would be the end of the list and this would fail too.
    EXPECT_LT(slip, split) << Joined(infact);
    std::vector<std::string> aword = Words(*engine, "Aword");
    EXPECT_NE(std::find(aword.begin(), aword.end(), "A word"), aword.end()) << Joined(aword);
}

TEST_F(RankedSuggest, CommonWordsFirstNamesLastEachWordOnce) {
    auto engine = OpenRanked();
    ASSERT_TRUE(engine);
    // WAR (resident), WART (another word) and WARE (a name only) are each one letter away.
    std::vector<std::string> warx = Words(*engine, "warx");
    // rfind from position 0 tests for a beginning, leaving open what follows. WAR comes first as a
    // resident word, then WART, and the name WARE must be last of all.
    EXPECT_EQ(Joined(warx).rfind("war, wart", 0), 0u) << Joined(warx);
    EXPECT_EQ(warx.back(), "ware") << Joined(warx);
    // BILL is a word and a name: offered once.
    std::vector<std::string> bill = Words(*engine, "bil");
    EXPECT_EQ(std::count(bill.begin(), bill.end(), "bill"), 1) << Joined(bill);
}

TEST_F(RankedSuggest, ASmallerListHoldsTheFirstEntriesOfALargerOne) {
    auto large = OpenRanked(25);
    auto small = OpenRanked(3);
    ASSERT_TRUE(large && small);
    for (const char* w : {"teh", "hte", "sholder", "infact", "wasr", "bil", "fone", "aword"}) {
        SCOPED_TRACE(w);
        std::vector<std::string> all = Words(*large, w), first = Words(*small, w);
        // Cuts the long list to three but never lengthens it, since resize would fill a shorter
        // one with empty strings.
        all.resize(std::min<std::size_t>(all.size(), 3));
        EXPECT_EQ(first, all);
    }
}

TEST(SuggestOrder, FromTheEnvironment) {
    struct Case {
        const char* value; // nullptr: not set
        SuggestOrder hostDefault;
        SuggestOrder expected;
    };
    // A known value beats the host's default, whatever its case. An unset, empty or unknown one
    // leaves the default as it is: fast with a classic default stays classic.
    const Case cases[] = {
        {nullptr, SuggestOrder::Ranked, SuggestOrder::Ranked},
        {nullptr, SuggestOrder::Classic, SuggestOrder::Classic},
        {"classic", SuggestOrder::Ranked, SuggestOrder::Classic},
        {"RANKED", SuggestOrder::Classic, SuggestOrder::Ranked},
        {"fast", SuggestOrder::Classic, SuggestOrder::Classic},
        {"", SuggestOrder::Ranked, SuggestOrder::Ranked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value == nullptr ? "(unset)" : c.value);
        test_support::ScopedVariable order("ZEPSPELL_ORDER", c.value);
        EXPECT_EQ(SuggestOrderFromEnvironment(c.hostDefault), c.expected);
    }
}

} // namespace
} // namespace spelling
