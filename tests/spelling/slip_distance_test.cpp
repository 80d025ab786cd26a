#include "spelling/slip_distance.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace spelling {
namespace {

// Costs that differ from one another, so that each expected sum names the slips it is made of.
RankWeights Distinct() {
    RankWeights w;
    w.substitution = 100;
    w.neighbourKey = 71;
    w.vowelForVowel = 62;
    w.sameSound = 63;
    w.omission = 94;
    w.undoubled = 41;
    w.extra = 97;
    w.doubled = 43;
    w.extraNeighbour = 77;
    w.swap = 55;
    w.phForF = 58;
    w.firstLetter = 7;
    return w;
}

std::uint16_t Distance(const RankWeights& w, const std::string& typed, const std::string& meant) {
    SlipDistance d;
    d.SetWeights(w);
    d.Prepare(typed);
    return d.Distance(meant);
}

TEST(SlipDistance, LikelySlipsCostWhatTheirKindCosts) {
    const RankWeights w = Distinct();
    struct Case {
        const char* typed;
        const char* meant;
        int expected;
    };
    const Case cases[] = {
        {"THE", "THE", 0},
        {"TEH", "THE", 55},                 // neighbours swapped
        {"HTE", "THE", 55 + 7},             // ... at the first letter
        {"RECIEVE", "RECEIVE", 55},         //
        {"SEPERATE", "SEPARATE", 62},       // a vowel for a vowel
        {"QUICJ", "QUICK", 71},             // a key next to the meant one
        {"KAT", "CAT", 63 + 7},             // a letter of the same sound, at the first letter
        {"FONE", "PHONE", 58 + 7},          // PH typed as F
        {"ELEPHANT", "ELEFANT", 58},        // F typed as PH
        {"ADRESS", "ADDRESS", 41},          // one letter of a double left out
        {"UNTILL", "UNTIL", 43},            // a letter typed twice
        {"QICK", "QUICK", 94},              // a letter left out
        {"QUIXCK", "QUICK", 77},            // an extra key beside its neighbour
        {"QUIPCK", "QUICK", 97},            // an extra key anywhere else
        {"BACKOUND", "BACKGROUND", 2 * 94}, // a gap of two letters costs two omissions
        {"PPLE", "APPLE", 94 + 7},          // the first letter left out
        {"ABC", "XYZ", 300 + 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " for " + c.meant);
        EXPECT_EQ(Distance(w, c.typed, c.meant), c.expected);
    }
}

// The textbook distance with swaps of neighbours (each edit 1), for comparison.
int PlainDistance(const std::string& a, const std::string& b) {
    std::vector<std::vector<int>> d(b.size() + 1, std::vector<int>(a.size() + 1));
    for (std::size_t j = 0; j <= b.size(); ++j)
        for (std::size_t i = 0; i <= a.size(); ++i) {
            if (i == 0 || j == 0) {
                d[j][i] = static_cast<int>(i + j);
                continue;
            }
            int v = std::min({d[j - 1][i - 1] + (a[i - 1] == b[j - 1] ? 0 : 1), d[j - 1][i] + 1,
                              d[j][i - 1] + 1});
            if (i >= 2 && j >= 2 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                v = std::min(v, d[j - 2][i - 2] + 1);
            d[j][i] = v;
        }
    return d[b.size()][a.size()];
}

std::string RandomWord(std::mt19937& random, const std::string& letters, int longest) {
    std::string w;
    int n = 1 + static_cast<int>(random() % static_cast<unsigned>(longest));
    for (int k = 0; k < n; ++k)
        w += letters[random() % letters.size()];
    return w;
}

TEST(SlipDistance, WithEqualCostsItIsTheTrueEditDistance) {
    RankWeights w;
    w.substitution = w.neighbourKey = w.vowelForVowel = w.sameSound = 100;
    w.omission = w.undoubled = w.extra = w.doubled = w.extraNeighbour = w.swap = w.phForF = 100;
    w.firstLetter = 0;
    std::mt19937 random(1);
    // Few letters make many repeats and swaps; lengths past 16 use three groups of cells. P, H
    // and F are left out, since PH and F for one another count as one slip.
    for (const std::string letters : {"ABC", "QWERTY", "ABCDEGIJKLMNOQRSTUVWXYZ'"}) {
        for (int k = 0; k < 1000; ++k) {
            std::string a = RandomWord(random, letters, 20), b = RandomWord(random, letters, 20);
            SCOPED_TRACE(a + " " + b);
            ASSERT_EQ(Distance(w, a, b), 100 * PlainDistance(a, b));
        }
    }
}

TEST(SlipDistance, RowsOfASharedPrefixAndTheirBoundsHold) {
    // A block's words share the rows of their common prefix, and a candidate is dropped when a
    // row's bound is beyond the limit; the bound must never exceed the distance of any word
    // that begins with that prefix.
    std::mt19937 random(2);
    for (const RankWeights& w : {RankWeights{}, Distinct()}) {
        for (const std::string letters : {"PHFAE", "ABCD", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"}) {
            for (int k = 0; k < 1000; ++k) {
                std::string typed = RandomWord(random, letters, 12);
                std::string before = RandomWord(random, letters, 12);
                std::string word = RandomWord(random, letters, 12);
                SCOPED_TRACE(typed + " " + before + " " + word);
                SlipDistance d;
                d.SetWeights(w);
                d.Prepare(typed);
                d.Distance(before);
                std::size_t shared = 0;
                while (shared < before.size() && shared < word.size() &&
                       before[shared] == word[shared])
                    ++shared;
                std::vector<int> bounds;
                for (std::size_t j = shared + 1; j <= word.size(); ++j)
                    bounds.push_back(
                        d.Row(static_cast<int>(j), word[j - 1], j >= 2 ? word[j - 2] : '\0'));
                std::uint16_t distance = d.At(static_cast<int>(word.size()));
                ASSERT_EQ(distance, Distance(w, typed, word));
                for (int bound : bounds)
                    ASSERT_LE(bound, distance);
            }
        }
    }
}

} // namespace
} // namespace spelling
