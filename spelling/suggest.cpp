// Suggestions: every word of the same first letter within a small edit distance, words that
// lack only their first letter, and the word split into two known words; for digit words the
// right ordinal suffix and the number split from its letters.

#include <algorithm>

#include "spelling/block_search.h"
#include "spelling/spell_engine.h"

namespace spelling {

namespace {

bool IsLetter(char c) {
    return c >= 'A' && c <= 'Z';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

void SpellEngine::ScanCandidates(const std::uint8_t* block, std::size_t length) {
    std::size_t position = 0;
    BlockWord d;
    while (position < length) {
        NextBlockWord(block, position, length, d);
        if (d.bad)
            continue;
        auto score = static_cast<std::int8_t>(WordDistance(checked.View(), d.word.View()));
        AddCandidate(suggestions, d.word.View(), score);
    }
}

void SpellEngine::ScanSplits(const std::uint8_t* block, std::size_t length, std::uint16_t bucket,
                             const MainDictionary* resident, bool frequent) {
    if (!HasOptions(SuggestSplits) || checked.length < 3)
        return;
    // A bucket holds only the words of its own number: a prefix of two or more letters can
    // only be in the checked word's bucket, a one-letter prefix only in the bucket of that
    // letter followed by A.
    std::string_view word = checked.View();
    std::uint16_t own = BucketIndex(word);
    std::uint16_t single = BucketIndex(word.substr(0, 1));
    if (bucket != anyBucket && bucket != own && bucket != single)
        return;
    char first = checked.text[0];
    char last = checked.text[checked.length - 1];
    int from = (first == 'A' || first == 'I') ? 1 : 2;
    int to = (last == 'A' || last == 'I') ? checked.length - 1 : checked.length - 2;
    for (int k = from; k <= to; ++k) {
        if (splitMarks[k])
            continue;
        if (bucket != anyBucket && bucket != (k >= 2 ? own : single))
            continue;
        std::string_view prefix = word.substr(0, k);
        // A resident section is searched from the run of the prefix's bucket on.
        bool found = resident != nullptr ? ScanResident(*resident, prefix)
                                         : ScanBlock(block, length, prefix);
        if (found) {
            splitMarks[k] = true;
            splitFrequent[k] = frequent;
        }
    }
}

// The checked word with one more letter in front, looked up in the user's words and then in each
// main dictionary. Both orders look in the same places; the ranked one searches with FindWord
// (ScanBlock's answer on a sound block, in fewer steps) and places a word by its distance and
// by where it was found.
bool SpellEngine::MissingFirstLetter() {
    const bool ranked = order == SuggestOrder::Ranked;
    for (char c = 'A'; c <= 'Z'; ++c) {
        if (c == checked.text[0])
            continue;
        ShortWord candidate;
        candidate.Append(c);
        for (int k = 0; k < checked.length; ++k)
            candidate.Append(checked.text[k]); // cut at 32 characters
        std::string_view cand = candidate.View();
        bool found = ranked ? supplementalBlock &&
                                  FindWord(supplementalBlock.get(), supplementalLength, cand)
                            : ScanSupplemental(cand);
        Tier tier = Tier::Ordinary;
        for (int d = 1; d <= mainCount && !found; ++d) {
            tier = d == 1 ? Tier::Frequent : Tier::Later;
            const MainDictionary& dict = *mains[d - 1];
            found = ranked ? FindResident(dict, cand) : ScanResident(dict, cand);
            if (!found) {
                if (!LoadBucket(BucketIndex(cand), d))
                    return false;
                found =
                    ranked ? FindWord(bucketBuffer.get(), bucketLength, cand) : ScanBucket(cand);
                tier = d == 1 ? Tier::Ordinary : Tier::Later;
            }
        }
        if (found && ranked)
            AddRanked(cand, slips.Distance(cand), tier);
        else if (found)
            AddCandidate(suggestions, cand, 0);
    }
    return true;
}

void SpellEngine::NumberBranch(const CaseNotes& notes) {
    std::string_view word = checked.View();
    std::size_t digits = 0;
    while (digits < word.size() && IsDigit(word[digits]))
        ++digits;
    std::string_view rest = word.substr(digits);
    std::uint16_t& count = suggestions.count;
    // LookupWord below may change the last-word cache and the loaded bucket, but not checked.
    ShortWord fix = OrdinalFix(word);
    if (HasOptions(SuggestSplits) && !rest.empty() && rest != "ST" && rest != "ND" &&
        rest != "RD" && rest != "TH") {
        ShortWord restCopy;
        restCopy.Assign(rest);
        if (LookupWord(restCopy.View()) && count < suggestions.capacity) {
            Suggestion& s = suggestions.entries[count++];
            s.length = 0;
            for (std::size_t k = 0; k < word.size(); ++k) {
                if (k == digits)
                    s.text[s.length++] = ' ';
                s.text[s.length++] = word[k];
            }
            s.score = 0;
            RestoreCase(s, notes);
        }
    }
    if (count < suggestions.capacity) {
        Suggestion& s = suggestions.entries[count++];
        s.Assign(fix.View());
        s.score = 0;
        RestoreCase(s, notes);
    }
}

bool SpellEngine::SplitTailKnown(std::string_view tail) {
    // LookupWord passes over what it does not check: a tail that begins with an apostrophe or
    // a national letter (CATT'X, NA\x8BVE) would split off as if it were a word.
    const char c = tail.empty() ? '\0' : tail[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
        return false;
    return LookupWord(tail);
}

const Suggestion* SpellEngine::Suggest(std::string_view given, std::uint16_t& count) {
    count = 0;
    suggestions.count = 0;
    if (retry.pendingError != 0 || given.empty() || !suggestions.entries)
        return nullptr;
    CaseNotes notes = NoteCase(given);
    checked.Assign(given);
    for (int k = 0; k < checked.length; ++k)
        if (checked.text[k] >= 'a' && checked.text[k] <= 'z')
            checked.text[k] = static_cast<char>(checked.text[k] - 'a' + 'A');
    notes.hadApostropheS = checked.length >= 2 && checked.text[checked.length - 2] == '\'' &&
                           checked.text[checked.length - 1] == 'S';
    if (notes.hadApostropheS)
        checked.length = static_cast<std::uint8_t>(checked.length - 2);
    if (checked.length == 0)
        return nullptr;

    if (IsDigit(checked.text[0])) {
        if (!HasOptions(CheckOrdinals))
            return nullptr;
        NumberBranch(notes);
        count = suggestions.count;
        return suggestions.entries;
    }
    if (!IsLetter(checked.text[0]))
        return nullptr;
    if (order == SuggestOrder::Ranked) {
        suggestions.count = 0;
        if (!RankedLetterBranch() || retry.pendingError != 0) {
            suggestions.count = 0;
            return nullptr;
        }
        for (std::uint16_t k = 0; k < suggestions.count; ++k)
            RestoreCase(suggestions.entries[k], notes);
        count = suggestions.count;
        return suggestions.entries;
    }

    suggestions.maxScore = checked.length <= 4 ? 1 : checked.length <= 7 ? 2 : 3;
    std::fill(std::begin(splitMarks), std::end(splitMarks), false);
    char first = checked.text[0];
    std::uint16_t firstBucket = BucketIndex(std::string_view(&first, 1));
    for (int d = 1; d <= mainCount; ++d) {
        WordBlock section = mains[d - 1]->Section(first - 'A');
        if (section.length > 0) {
            ScanCandidates(section.bytes, section.length);
            ScanSplits(section.bytes, section.length, anyBucket, mains[d - 1].get());
        }
        for (std::uint16_t b = firstBucket; b < firstBucket + 26; ++b) {
            if (!LoadBucket(b, d)) {
                suggestions.count = 0;
                return nullptr;
            }
            if (bucketLength > 0) {
                ScanCandidates(bucketBuffer.get(), bucketLength);
                ScanSplits(bucketBuffer.get(), bucketLength, b);
            }
        }
    }
    if (supplementalLength > 0) {
        ScanCandidates(supplementalBlock.get(), supplementalLength);
        ScanSplits(supplementalBlock.get(), supplementalLength, anyBucket);
    }
    if (!MissingFirstLetter()) {
        suggestions.count = 0;
        return nullptr;
    }
    if (HasOptions(SuggestSplits)) {
        // LookupWord overwrites nothing of checked, so the marks still refer to it.
        ShortWord word = checked;
        for (int k = 1; k < word.length; ++k) {
            if (!splitMarks[k])
                continue;
            if (!SplitTailKnown(word.View().substr(k)))
                continue;
            char joined[maxWordLength + 1];
            std::copy_n(word.text, k, joined);
            joined[k] = ' ';
            std::copy(word.text + k, word.text + word.length, joined + k + 1);
            AddCandidate(suggestions, std::string_view(joined, word.length + 1u), 0);
        }
    }
    for (std::uint16_t k = 0; k < suggestions.count; ++k)
        RestoreCase(suggestions.entries[k], notes);
    if (retry.pendingError != 0) {
        suggestions.count = 0;
        return nullptr;
    }
    count = suggestions.count;
    return suggestions.entries;
}

} // namespace spelling
