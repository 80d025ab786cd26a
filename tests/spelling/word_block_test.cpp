/*
 * Checks word blocks from both sides: searching one, decoding it entry by entry, and forming a new
 * entry. An entry is one count byte, the number of characters kept from the previous word,
 * followed by the characters that differ. Decoding therefore runs from the block's start and
 * carries the last word along, so damage in one entry can spread to the next.
 */
#include "spelling/word_block.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace spelling {
namespace {

// Decodes as 0 + CAT, then 3 kept characters + S for CATS, then 1 kept character + OT for COT.
const std::uint8_t catCatsCot[] = {0, 'C', 'A', 'T', 3, 'S', 1, 'O', 'T'};

TEST(ScanBlock, FindsExactlyTheWordsOfTheBlock) {
    struct Case {
        const char* word;
        bool found;
    };
    // The misses include beginnings of stored words (C, CA), extensions of them (CATSS, COTS), and
    // words that sort before the first entry (BAT) or after the last (DOG).
    const Case cases[] = {{"CAT", true},    {"CATS", true}, {"COT", true},   {"CA", false},
                          {"CATSS", false}, {"CAX", false}, {"COTS", false}, {"C", false},
                          {"BAT", false},   {"DOG", false}, {"CAS", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(ScanBlock(catCatsCot, sizeof catCatsCot, c.word), c.found);
    }
}

TEST(ScanBlock, EmptyBlockHoldsNothing) {
    EXPECT_FALSE(ScanBlock(catCatsCot, 0, "CAT"));
    EXPECT_FALSE(ScanBlock(nullptr, 0, "A"));
}

// A word flagged bad comes out with "!" in front. Both position and w must live across the calls,
// since each entry builds on the word w still holds.
std::vector<std::string> DecodeAll(const std::uint8_t* block, std::size_t length) {
    std::vector<std::string> words;
    std::size_t position = 0;
    BlockWord w;
    // Ends only because each call moves position forward, even on a malformed entry.
    while (position < length) {
        NextBlockWord(block, position, length, w);
        words.push_back(w.bad ? "!" + std::string(w.word.View()) : std::string(w.word.View()));
    }
    return words;
}

TEST(NextBlockWord, DecodesEachEntryOnThePreviousWord) {
    EXPECT_EQ(DecodeAll(catCatsCot, sizeof catCatsCot),
              (std::vector<std::string>{"CAT", "CATS", "COT"}));
}

TEST(NextBlockWord, MarksMalformedEntriesAndAlwaysAdvances) {
    // A prefix count beyond the previous word, an entry without characters, and an entry
    // built on a bad word; characters where the first count belongs.
    const std::uint8_t block[] = {0, 'A', 'B', 5, 'X', 0, 1, 'Q', 'R', 0, 'Z'};
    // Count 5 can keep only the two characters of AB, giving a bad ABX. The lone 0 yields an empty
    // bad word, and count 1 then exceeds that empty word. The final 0 keeps nothing, so Z is good
    // again.
    EXPECT_EQ(DecodeAll(block, sizeof block),
              (std::vector<std::string>{"AB", "!ABX", "!", "!QR", "Z"}));
    const std::uint8_t noCount[] = {'A', 'B', 1, 'C'};
    // Count 1 is within AB's length, so AC is bad only because the word it builds on is.
    EXPECT_EQ(DecodeAll(noCount, sizeof noCount), (std::vector<std::string>{"!AB", "!AC"}));
}

TEST(NextBlockWord, OverlongWordIsCutAndBad) {
    std::vector<std::uint8_t> block{0};
    // Of the 40 characters 32 are kept; the other eight must be skipped, or B would not be read as
    // its own entry.
    block.insert(block.end(), 40, 'A');
    block.push_back(0);
    block.push_back('B');
    std::vector<std::string> words = DecodeAll(block.data(), block.size());
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0], "!" + std::string(32, 'A'));
    EXPECT_EQ(words[1], "B");
}

TEST(BucketIndex, FirstTwoLettersClampedIntoAToZ) {
    struct Case {
        const char* word;
        int bucket;
    };
    // The index is 26 * first + second, with A as 0 and case ignored. A missing letter counts as
    // A, and so does the apostrophe, which lies below A: O'NEIL gives 14 * 26 + 0. Characters
    // above Z count as Z: 25 * 26 + 25 = 675.
    const Case cases[] = {{"", 0},         {"A", 0},   {"AA", 0},           {"AB", 1},
                          {"ZZ", 675},     {"ba", 26}, {"O'NEIL", 14 * 26}, {"C", 2 * 26},
                          {"Z1", 25 * 26}, {"{|", 675}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(BucketIndex(c.word), c.bucket);
    }
}

// The builder and the user dictionary's additions encode entries through the same rule.
TEST(PrefixCount, SharedCharactersButNeverTheWholeWordAndAtMostThirtyOne) {
    struct Case {
        std::string previous;
        std::string word;
        std::size_t count;
    };
    const std::string longWord(32, 'A');
    // A repeated CAT shares three characters but gets 2, because an entry must store at least one
    // character of its own.
    const Case cases[] = {
        {"", "CAT", 0},    {"CAT", "CATS", 3}, {"CATS", "COT", 1},
        {"CAT", "CAT", 2}, {"CATS", "CAT", 2}, {longWord, longWord + "B", 31},
        {"DOG", "CAT", 0}, {"", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.previous + " " + c.word);
        EXPECT_EQ(PrefixCount(c.previous, c.word), c.count);
    }
    std::uint8_t entry[1 + maxWordLength];
    ASSERT_EQ(EncodeEntry(entry, "CATS", PrefixCount("CAT", "CATS")), 2u);
    EXPECT_EQ(entry[0], 3);
    EXPECT_EQ(entry[1], 'S');
}

} // namespace
} // namespace spelling
