#pragma once
// The word-level rules that need no dictionary: ordinal suffixes, the edit distance that ranks
// suggestions, the bounded sorted suggestion list and giving a suggestion the case of the word
// that was checked.

#include <cstdint>
#include <string_view>

#include "spelling/word_block.h"

namespace spelling {

// Is a digit word (upper case) an acceptable number or ordinal: 1990, 21ST, 3-D but not 1TH?
bool OrdinalCheck(std::string_view word);

// The digit word with the suffix its last digits call for: 21TH gives 21ST.
ShortWord OrdinalFix(std::string_view word);

// A cheap one-pass distance that charges 1 for a substitution, insertion, deletion or swap of
// neighbours; 255 when the lengths differ by more than 3.
std::uint8_t WordDistance(std::string_view w, std::string_view c);

// One suggestion. A split ("IN FACT") of a 32-letter word takes 33 characters, and the case
// restore may add "'s", so the text has room beyond maxWordLength.
struct Suggestion {
    static constexpr int capacity = maxWordLength + 3;
    std::uint8_t length = 0;
    char text[capacity];
    std::int8_t score = 0;
    // The ranked order's key and weighted distance (hundredths of an edit); 0 in the classic
    // order, which sorts by score.
    std::uint16_t rank = 0;
    std::uint16_t distance = 0;

    std::string_view View() const { return {text, length}; }
    void Assign(std::string_view s);
};

// Sorted by score, then by word in byte order; at most capacity entries, all allocated at once.
struct SuggestionList {
    Suggestion* entries = nullptr;
    std::uint16_t capacity = 0;
    std::uint16_t count = 0;
    int maxScore = 0; // candidates scored above this are dropped
};

// Inserts a candidate at its place unless it scores outside 0..maxScore, is already listed
// with the same score, or cannot beat the last entry of a full list.
void AddCandidate(SuggestionList& list, std::string_view word, int score);

// What the checked word looked like before it was upper-cased.
struct CaseNotes {
    bool capitalised = false; // after any leading digits, the next character is A-Z
    bool allCapitals = false; // no a-z anywhere
    bool hadApostropheS = false;
};
CaseNotes NoteCase(std::string_view given);

// Gives an upper-case suggestion the case pattern (and the 's) of the checked word.
void RestoreCase(Suggestion& suggestion, const CaseNotes& notes);

} // namespace spelling
