/*
 * Checks the rules that rank and present spelling suggestions: the distance between two words, the
 * suffixes of ordinal numbers, the letter case given back to a suggestion, and the bounded list
 * that holds the best candidates. Most tests run a table of cases and trace the word, so a failure
 * names its row. The list tests use a fixture that supplies the storage the list itself only
 * points to.
 */
#include "spelling/word_rules.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace spelling {
namespace {

TEST(WordDistance, ChargesOneForEachEdit) {
    struct Case {
        const char* w;
        const char* c;
        int distance;
    };
    // Swapping two neighbouring letters is one edit, so TEH to THE costs 1, not 2. ABCDEFGH
    // against A gives 255 instead of a count of its seven deletions.
    const Case cases[] = {{"TEH", "THE", 1},
                          {"CAT", "CART", 1},
                          {"CART", "CAT", 1},
                          {"RECIEVE", "RECEIVE", 1},
                          {"ACOMODATE", "ACCOMMODATE", 2},
                          {"BANANA", "BANNANA", 2},
                          {"ABC", "XYZ", 3},
                          {"ABCDEFGH", "A", 255},
                          {"CAT", "CAT", 0},
                          {"", "ABC", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.w) + " " + c.c);
        EXPECT_EQ(WordDistance(c.w, c.c), c.distance);
    }
}

TEST(OrdinalCheck, AcceptsNumbersAndRightSuffixesOnly) {
    // 11, 12 and 13 take TH despite their last digit, while 21 and 101 follow the last digit
    // again. A number with no suffix passes too.
    for (const char* w : {"1ST", "2ND", "3RD", "4TH", "11TH", "12TH", "13TH", "21ST", "101ST",
                          "1990", "3-D", "0TH"}) {
        SCOPED_TRACE(w);
        EXPECT_TRUE(OrdinalCheck(w));
    }
    for (const char* w : {"1TH", "11ST", "22RD", "1S", "10AM", "10AMS", "2T"}) {
        SCOPED_TRACE(w);
        EXPECT_FALSE(OrdinalCheck(w));
    }
}

TEST(OrdinalFix, GivesTheSuffixTheDigitsCallFor) {
    struct Case {
        const char* word;
        const char* fixed;
    };
    // The last two digits decide before the last one does: 112 ends in 12, so it takes TH, not ND.
    // Letters that form no ordinal suffix, as in 3X and 10AM, are replaced as well, while a bare
    // 1990 gains nothing.
    const Case cases[] = {{"21TH", "21ST"}, {"11ST", "11TH"}, {"2RD", "2ND"}, {"3X", "3RD"},
                          {"10AM", "10TH"}, {"1990", "1990"}, {"3-D", "3-"},  {"112ND", "112TH"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(OrdinalFix(c.word).View(), c.fixed);
    }
}

TEST(RestoreCase, FollowsTheCheckedWord) {
    struct Case {
        const char* checked;
        const char* suggestion;
        const char* shown;
    };
    // A capital first letter followed by small ones capitalises only the start, even across a
    // blank: Infact gives "In fact". With a small first letter, as in tEH, the whole suggestion
    // becomes small. A possessive ending missing from the suggestion is put back in the checked
    // word's case.
    const Case cases[] = {{"Teh", "THE", "The"},      {"TEH", "THE", "THE"},
                          {"teh", "THE", "the"},      {"Teh's", "THE", "The's"},
                          {"TEH'S", "THE", "THE'S"},  {"tEH", "THE", "the"},
                          {"21th", "21ST", "21st"},   {"21TH", "21ST", "21ST"},
                          {"10am", "10 AM", "10 am"}, {"Infact", "IN FACT", "In fact"},
                          {"'Tis", "'TIS", "'tis"},   {"21Th", "21ST", "21st"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.checked);
        // The notes come from the checked word, and RestoreCase then changes the suggestion in
        // place using only them.
        CaseNotes notes = NoteCase(c.checked);
        Suggestion s;
        s.Assign(c.suggestion);
        RestoreCase(s, notes);
        EXPECT_EQ(s.View(), c.shown);
    }
}

// The list points into the entries vector, so the vector must keep its size while the list is in
// use. A copied fixture would still point at the original's storage.
struct ListFixture {
    explicit ListFixture(std::uint16_t capacity, int maxScore)
        : entries(capacity) {
        list.entries = entries.data();
        list.capacity = capacity;
        list.maxScore = maxScore;
    }
    // Reads only the first count slots and puts the score before the word, so one comparison
    // covers score, spelling and order.
    std::vector<std::string> Words() const {
        std::vector<std::string> out;
        for (std::uint16_t k = 0; k < list.count; ++k)
            out.push_back(std::to_string(list.entries[k].score) +
                          std::string(list.entries[k].View()));
        return out;
    }
    std::vector<Suggestion> entries;
    SuggestionList list;
};

TEST(AddCandidate, KeepsTheBestInOrderWithoutDuplicates) {
    ListFixture f(3, 2);
    AddCandidate(f.list, "DOG", 2);
    AddCandidate(f.list, "CAT", 1);
    AddCandidate(f.list, "BAT", 1);
    AddCandidate(f.list, "CAT", 1); // the same word and score again
    AddCandidate(f.list, "EEL", 3); // above the maximum score
    // A score below zero is refused just as one above maxScore is.
    AddCandidate(f.list, "ANT", -1);
    // Equal scores are ordered by spelling, so BAT stands before CAT although it was added later.
    EXPECT_EQ(f.Words(), (std::vector<std::string>{"1BAT", "1CAT", "2DOG"}));
    AddCandidate(f.list, "ASP", 2); // full: as bad as the last entry
    EXPECT_EQ(f.Words(), (std::vector<std::string>{"1BAT", "1CAT", "2DOG"}));
    AddCandidate(f.list, "ZEBRA", 1); // better than the last entry: pushes it out
    EXPECT_EQ(f.Words(), (std::vector<std::string>{"1BAT", "1CAT", "1ZEBRA"}));
    // Goes in at the front, and ZEBRA, last among the entries scoring 1, drops out.
    AddCandidate(f.list, "AAA", 0);
    EXPECT_EQ(f.Words(), (std::vector<std::string>{"0AAA", "1BAT", "1CAT"}));
}

TEST(AddCandidate, FindsADuplicateAnywhereInTheList) {
    // With room for 25, nothing is pushed out, so a count of 9 after the second round shows that
    // all nine repeats were recognised, from the first entry to the last.
    ListFixture f(25, 3);
    const char* words[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I"};
    for (const char* w : words)
        AddCandidate(f.list, w, 1);
    for (const char* w : words)
        AddCandidate(f.list, w, 1);
    EXPECT_EQ(f.list.count, 9);
}

} // namespace
} // namespace spelling
