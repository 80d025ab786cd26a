#pragma once
// The distance behind the ranked order: a true edit distance with swaps of neighbours, in which
// the slips that fingers and ears make often cost less than others, computed one row per
// candidate letter so that the words of a block, which share their prefixes with the word
// before them, share the rows of that prefix too, and a whole run of words whose common prefix
// is already too far is skipped at once.

#include <cstdint>
#include <string_view>

#include "spelling/word_block.h"

namespace spelling {

// Costs in hundredths of an ordinary edit, and the penalties of the ranked order. The values
// were chosen once, by bench/spelling/tune_weights.py, on training misspellings that the
// measured sets of the benchmark do not contain.
struct RankWeights {
    std::uint16_t substitution = 100;
    std::uint16_t neighbourKey = 80;    // a key that touches the intended one on a QWERTY keyboard
    std::uint16_t vowelForVowel = 70;   // one of A E I O U Y for another
    std::uint16_t sameSound = 70;       // C for K or S, S for Z, G for J, ...
    std::uint16_t omission = 60;        // a letter left out
    std::uint16_t undoubled = 30;       // one letter of a double left out
    std::uint16_t extra = 90;           // a letter too many
    std::uint16_t doubled = 60;         // a letter typed twice
    std::uint16_t extraNeighbour = 110; // an extra key that touches a letter beside it
    std::uint16_t swap = 50;            // two neighbours swapped
    std::uint16_t phForF = 50;          // PH typed as F, or F as PH
    std::uint16_t firstLetter = 0;      // added to any slip at the first letter
    // Added to the distance by how common the word is: in the resident block of the first
    // main dictionary, elsewhere in it or in the user's words, only in a later dictionary.
    std::uint16_t ordinaryWord = 5;
    std::uint16_t laterDictionaryWord = 90;
    // Added to the place right behind every one-edit word for a split into two words.
    std::uint16_t split = 20;
    // Words that rank further than this behind the best one are not offered.
    std::uint16_t window = 120;
    // The largest distance admitted, by the length of the checked word: up to 4 letters, 5 to 7,
    // 8 or more.
    std::uint16_t limit[3] = {120, 240, 300};
};

// Larger than any distance worth keeping; rows saturate here. Each cost is held to at most
// maxSlipCost, so that no sum of a row leaves 16 bits.
constexpr std::uint16_t farDistance = 12000;
constexpr std::uint16_t maxSlipCost = 250;

class SlipDistance {
public:
    SlipDistance() { SetWeights(RankWeights{}); }

    void SetWeights(const RankWeights& w);
    const RankWeights& Weights() const { return weights; }

    // Sets the checked word (upper case, at most maxWordLength characters) and resets the rows
    // to the empty candidate.
    void Prepare(std::string_view checked);

    // Computes the row of candidate prefix length j (1..maxWordLength) for the candidate's
    // j-th letter c, from the rows j-1 and j-2 left by earlier calls; prev is the letter before
    // c (ignored for j = 1). Returns a lower bound of the distance of every candidate that
    // begins with this prefix.
    int Row(int j, char c, char prev);
    // Rows from..to of a candidate whose letters are given, until one whose bound is beyond
    // limit: returns that row's number, or 0 when every row is within it.
    int Rows(const char* candidate, int from, int to, int limit);
    // The distance of the candidate whose last row is j.
    std::uint16_t At(int j) const { return static_cast<std::uint16_t>(rows[j][length + 1]); }

    // The distance of a whole candidate (at most maxWordLength letters), computed from
    // scratch; the rows of earlier candidates are lost.
    std::uint16_t Distance(std::string_view candidate);

private:
    int NextRow(int j, char c, char prev);
    // Lowers cell i of the row to v where that is cheaper, and with it the cells after it that
    // extra letters reach; least follows.
    void Lower(std::int16_t* row, int i, int v, int& least) const;

    // Cells of a row: 0..maxWordLength, in whole groups of eight, which the row is computed in.
    static constexpr int cells = 40;
    // A row is stored from index 1; index 0 holds farDistance, the cell left of cell 0.
    static constexpr int stride = cells + 8;

    RankWeights weights;
    // Substitution costs by letter index (A..Z = 0..25, 26 = apostrophe, 27 = anything else).
    std::uint16_t substitution[28][28] = {};
    char word[maxWordLength] = {};
    int length = 0;
    int groups = 1; // groups of eight cells that hold cells 0..length
    // Cost of the checked word's letter i - 1 being one too many, for cells i = 1..length.
    std::uint16_t extraCost[maxWordLength + 1] = {};
    // typed[c][i]: cost of the checked word's letter i - 1 typed for the intended letter c,
    // 0 when they are the same, with the first letter's extra in cell 1; 0 in cell 0.
    alignas(16) std::int16_t typed[28][cells] = {};
    // The sums of extraCost up to each cell, which turn the run of extra letters along a row
    // into a running minimum.
    alignas(16) std::int16_t extraSum[cells] = {};
    // -32768 in the cells of the word, farDistance beyond it.
    alignas(16) std::int16_t beyond[cells] = {};
    // Bit p set where the checked word's letter p is letter index c.
    std::uint32_t positions[28] = {};
    // Bit i set for the cells i >= 2 whose letter i - 1 is letter index c.
    std::uint32_t swapInto[28] = {};
    std::uint32_t cellsOfWord = 0; // bits 0..length
    // The cost of a letter left out, or one of a double, for the first group of cells (where
    // cell 0 adds the first letter's extra) and for the others.
    alignas(16) std::int16_t omittedCells[2][8] = {};
    alignas(16) std::int16_t undoubledCells[2][8] = {};
    // rows[j][i + 1]: distance between the candidate's first j letters and the word's first i.
    alignas(16) std::int16_t rows[maxWordLength + 1][stride] = {};
};

} // namespace spelling
