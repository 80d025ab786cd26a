/*
 * Judges and repairs digit words by their ordinal endings, measures how far a candidate lies from
 * the checked word, and keeps a bounded list of candidates with the lowest score first. NoteCase
 * reads the word as it was given, and RestoreCase later applies those notes to an upper-case
 * suggestion. The ordinal rules in between see only A-Z as letters, so their input must be upper
 * case already.
 */
#include "spelling/word_rules.h"

#include <algorithm>

namespace spelling {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsUpper(char c) {
    return c >= 'A' && c <= 'Z';
}

std::size_t FirstLetter(std::string_view word) {
    std::size_t i = 0;
    while (i < word.size() && !IsUpper(word[i]))
        ++i;
    return i;
}

// The suffix an ordinal needs when its letters start at i, or "" when the character before the
// letters is not a digit (3-D) and no suffix applies.
std::string_view RequiredSuffix(std::string_view word, std::size_t i) {
    // The teens are settled before the last digit is looked at: 112TH has a 1 two places before
    // its letters and takes TH, while 21ST has a 2 there and goes on to ST.
    if (i >= 2 && word[i - 2] == '1')
        return "TH";
    switch (i >= 1 ? word[i - 1] : '\0') {
    case '1':
        return "ST";
    case '2':
        return "ND";
    case '3':
        return "RD";
    case '0':
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9':
        return "TH";
    default:
        return "";
    }
}

} // namespace

bool OrdinalCheck(std::string_view word) {
    std::size_t i = FirstLetter(word);
    if (i == word.size())
        return true;
    if (word.size() - i > 2)
        return false;
    std::string_view suffix = RequiredSuffix(word, i);
    if (suffix.empty())
        return true;
    return word.substr(i) == suffix;
}

ShortWord OrdinalFix(std::string_view word) {
    ShortWord out;
    std::size_t i = FirstLetter(word);
    if (i == word.size()) {
        out.Assign(word);
        return out;
    }
    out.Assign(word.substr(0, i));
    // The old letters are dropped whole. Append refuses what passes maxWordLength, so digits that
    // fill the buffer stay without a suffix.
    for (char c : RequiredSuffix(word, i))
        out.Append(c);
    return out;
}

std::uint8_t WordDistance(std::string_view w, std::string_view c) {
    std::size_t n = w.size(), m = c.size();
    if ((n > m ? n - m : m - n) > 3)
        return 255;
    // i and j count the characters used; w[i - 1] is the current one.
    std::size_t i = 0, j = 0;
    unsigned cost = 0;
    while (i < n && j < m) {
        ++i;
        ++j;
        if (w[i - 1] == c[j - 1])
            continue;
        if (j < m && w[i - 1] == c[j]) {
            if (i < n && w[i] == c[j - 1])
                ++i; // a swap of neighbours
            ++j;
        } else if (i < n && w[i] == c[j - 1]) {
            ++i; // w has an extra character
        }
        ++cost;
    }
    cost += static_cast<unsigned>((n - i) + (m - j));
    return static_cast<std::uint8_t>(std::min(cost, 255u));
}

void Suggestion::Assign(std::string_view s) {
    length = static_cast<std::uint8_t>(std::min<std::size_t>(s.size(), capacity));
    std::copy_n(s.data(), length, text);
}

namespace {

// Order of the list: score, then word.
bool Before(int scoreA, std::string_view a, const Suggestion& b) {
    if (scoreA != b.score)
        return scoreA < b.score;
    return a < b.View();
}

} // namespace

void AddCandidate(SuggestionList& list, std::string_view word, int score) {
    if (score < 0 || score > list.maxScore || list.capacity == 0)
        return;
    bool full = list.count >= list.capacity;
    // A tie with the last entry of a full list is refused before the words are compared, so the
    // listed entry stays even if the new word sorts first.
    if (full && score >= list.entries[list.count - 1].score)
        return;
    std::uint16_t lo = 0, hi = list.count;
    while (lo < hi) {
        std::uint16_t mid = static_cast<std::uint16_t>((lo + hi) / 2);
        const Suggestion& e = list.entries[mid];
        if (e.score == score && e.View() == word)
            return;
        if (Before(score, word, e))
            hi = mid;
        else
            lo = mid + 1;
    }
    // The search ends after any entry equal to the candidate.
    if (lo > 0 && list.entries[lo - 1].score == score && list.entries[lo - 1].View() == word)
        return;
    if (lo >= list.capacity)
        return;
    // A full list gives up its last entry: with capacity 3, scores 1, 3, 4 and a new 2, lo is 1,
    // the 3 moves over the 4 and the 2 takes its place.
    std::uint16_t last = full ? static_cast<std::uint16_t>(list.count - 1) : list.count;
    for (std::uint16_t k = last; k > lo; --k)
        list.entries[k] = list.entries[k - 1];
    list.entries[lo].Assign(word);
    list.entries[lo].score = static_cast<std::int8_t>(score);
    if (!full)
        ++list.count;
}

CaseNotes NoteCase(std::string_view given) {
    CaseNotes notes;
    std::string_view w = given.substr(0, std::min<std::size_t>(given.size(), maxWordLength));
    std::size_t i = 0;
    while (i < w.size() && IsDigit(w[i]))
        ++i;
    notes.capitalised = i < w.size() && IsUpper(w[i]);
    notes.allCapitals =
        std::none_of(w.begin(), w.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    notes.hadApostropheS =
        w.size() >= 2 && w[w.size() - 2] == '\'' && (w.back() == 's' || w.back() == 'S');
    return notes;
}

void RestoreCase(Suggestion& s, const CaseNotes& notes) {
    if (notes.hadApostropheS) {
        // Cut to the word limit, but never shorter than the suggestion already is.
        int room = std::max<int>(maxWordLength, s.length);
        // Added in lower case ahead of the capitals step, which turns it into 'S for a word all in
        // capitals.
        for (char c : {'\'', 's'})
            if (s.length < room && s.length < Suggestion::capacity)
                s.text[s.length++] = c;
    }
    if (notes.allCapitals) {
        for (int k = 0; k < s.length; ++k)
            if (s.text[k] >= 'a' && s.text[k] <= 'z')
                s.text[k] = static_cast<char>(s.text[k] - 'a' + 'A');
        return;
    }
    int start = 0;
    while (start < s.length && !IsUpper(s.text[start]))
        ++start;
    // The first letter stays a capital unless a digit stands right before it: Infact turns IN FACT
    // into In fact, but 21ST becomes 21st even for 21St.
    if (start < s.length && notes.capitalised && (start == 0 || !IsDigit(s.text[start - 1])))
        ++start;
    for (int k = start; k < s.length; ++k)
        if (IsUpper(s.text[k]))
            s.text[k] = static_cast<char>(s.text[k] - 'A' + 'a');
}

} // namespace spelling
