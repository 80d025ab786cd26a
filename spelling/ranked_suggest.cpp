// The ranked order of suggestions. It looks where the classic order looks (every word of the
// same first letter, a missing first letter, two-word splits) and in a few more buckets for a
// wrong first letter, admits by a true edit distance instead of the one-pass greedy one, and
// ranks by a distance in which likely slips cost less, then by how common the word is.

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <strings.h>

#include "spelling/block_search.h"
#include "spelling/spell_engine.h"

namespace spelling {

namespace {

// Letters typed for the intended first letter often enough to look under them: the keys that
// touch it, letters of the same sound, and other vowels for a vowel.
const char* FirstLetterStandIns(char c) {
    switch (c) {
    case 'A':
        return "QWSZEIOU";
    case 'B':
        return "VGHNP";
    case 'C':
        return "XDFVKSQ";
    case 'D':
        return "SERFCXT";
    case 'E':
        return "WSDRAIOU";
    case 'F':
        return "DRTGVCP";
    case 'G':
        return "FTYHBVJ";
    case 'H':
        return "GYUJNBW";
    case 'I':
        return "UJKOAEY";
    case 'J':
        return "HUIKMNG";
    case 'K':
        return "JIOLMCQ";
    case 'L':
        return "KOP";
    case 'M':
        return "NJK";
    case 'N':
        return "BHJMK";
    case 'O':
        return "IKLPAEU";
    case 'P':
        return "OLBF";
    case 'Q':
        return "WAKC";
    case 'R':
        return "EDFTW";
    case 'S':
        return "AWEDXZC";
    case 'T':
        return "RFGYD";
    case 'U':
        return "YHJIAEO";
    case 'V':
        return "CFGBW";
    case 'W':
        return "QASEVR";
    case 'X':
        return "ZSDCE";
    case 'Y':
        return "TGHUI";
    case 'Z':
        return "ASXS";
    default:
        return "";
    }
}

// Does the candidate list keep a before b: by key, then distance, then word.
bool RanksBefore(std::uint16_t rank, std::uint16_t distance, std::string_view word,
                 const Suggestion& b) {
    if (rank != b.rank)
        return rank < b.rank;
    if (distance != b.distance)
        return distance < b.distance;
    return word < b.View();
}

} // namespace

SuggestOrder SuggestOrderFromEnvironment(SuggestOrder hostDefault) {
    const char* value = std::getenv("ZEPSPELL_ORDER");
    if (value == nullptr)
        return hostDefault;
    if (::strcasecmp(value, "classic") == 0)
        return SuggestOrder::Classic;
    if (::strcasecmp(value, "ranked") == 0)
        return SuggestOrder::Ranked;
    return hostDefault;
}

std::uint16_t SpellEngine::TierCost(Tier tier) const {
    switch (tier) {
    case Tier::Frequent:
        return 0;
    case Tier::Ordinary:
        return slips.Weights().ordinaryWord;
    case Tier::Later:
        return slips.Weights().laterDictionaryWord;
    }
    return 0;
}

void SpellEngine::AddRanked(std::string_view word, std::uint16_t distance, Tier tier) {
    SuggestionList& list = suggestions;
    if (list.capacity == 0)
        return;
    auto rank = static_cast<std::uint16_t>(std::min<unsigned>(distance + TierCost(tier), 0xFFFF));
    // The same word from another source: the better place wins.
    for (std::uint16_t k = 0; k < list.count; ++k) {
        if (list.entries[k].View() != word)
            continue;
        if (!RanksBefore(rank, distance, word, list.entries[k]))
            return;
        for (std::uint16_t m = k; m + 1 < list.count; ++m)
            list.entries[m] = list.entries[m + 1];
        --list.count;
        break;
    }
    bool full = list.count >= list.capacity;
    if (full && !RanksBefore(rank, distance, word, list.entries[list.count - 1]))
        return;
    std::uint16_t at = list.count;
    while (at > 0 && RanksBefore(rank, distance, word, list.entries[at - 1]))
        --at;
    std::uint16_t last = full ? static_cast<std::uint16_t>(list.count - 1) : list.count;
    for (std::uint16_t k = last; k > at; --k)
        list.entries[k] = list.entries[k - 1];
    Suggestion& s = list.entries[at];
    s.Assign(word);
    s.rank = rank;
    s.distance = distance;
    s.score = static_cast<std::int8_t>(std::min(127, (distance + 50) / 100));
    if (!full)
        ++list.count;
    // A full list admits nothing that ranks behind its last entry, whatever the source, and
    // nothing admits a word too far behind the best.
    if (list.count == list.capacity)
        rankCutoff = std::min(rankCutoff, list.entries[list.count - 1].rank);
    rankCutoff = static_cast<std::uint16_t>(
        std::min<unsigned>(rankCutoff, list.entries[0].rank + slips.Weights().window));
}

int SpellEngine::ScanLimit(Tier tier) const {
    std::uint16_t cost = TierCost(tier);
    if (rankCutoff < cost)
        return -1;
    return std::min<int>(distanceLimit, rankCutoff - cost);
}

void SpellEngine::RankBlock(const std::uint8_t* block, std::size_t length, Tier tier, char letter,
                            std::uint16_t onlyBucket) {
    const int n = checked.length;
    if (length == 0 || ScanLimit(tier) < 0)
        return;
    // The current entry's letters. A run that starts inside a section may begin with an entry
    // that keeps the section's letter, which is then given.
    char word[maxWordLength] = {};
    int wordLength = 0;
    if (letter != '\0') {
        word[0] = letter;
        wordLength = 1;
        if (slips.Row(1, letter, '\0') > ScanLimit(tier))
            return; // every word of the section begins with it
    }
    // Rows 0..ready are those of the current entry's first letters; the rows of an entry are
    // only made when it could be offered or a later entry needs them.
    int ready = wordLength;
    bool bad = false;
    std::size_t pos = 0;
    while (pos < length) {
        int p = block[pos];
        bool entryBad = false;
        if (p >= firstWordChar) {
            p = 0; // characters where a count belongs: a word that shares nothing, not trusted
            entryBad = true;
        } else {
            ++pos;
        }
        std::size_t from = pos;
        pos = SkipLetters(block, pos, length);
        int added = static_cast<int>(pos - from);
        int newLength = p + added;
        // As the decoder does: a count beyond the word before it, a word built on a bad one,
        // an entry without letters or one too long are never offered.
        if (p > wordLength || (p > 0 && bad) || added == 0 || newLength > maxWordLength)
            entryBad = true;
        bad = entryBad;
        if (entryBad) {
            wordLength = std::min(p, wordLength);
            ready = std::min(ready, wordLength);
            continue;
        }
        std::copy(block + from, block + pos, word + p);
        wordLength = newLength;
        if (onlyBucket != anyBucket && p <= 1) {
            // The run of one bucket ends where the first two letters change.
            char pair[2] = {word[0], newLength >= 2 ? word[1] : 'A'};
            if (BucketIndex(std::string_view(pair, 2)) != onlyBucket)
                return;
        }
        ready = std::min(ready, p);
        if (newLength > n + 3) {
            // Too long, as is every entry that keeps n + 4 of its letters: on to the next
            // count below that.
            if (n + 4 <= maxWordLength) {
                pos = SkipCountsFrom(block, pos, length, static_cast<std::uint8_t>(n + 4));
                wordLength = n + 3;
                ready = std::min(ready, wordLength);
            }
            continue;
        }
        if (newLength + 3 < n)
            continue; // too short; its rows are made when a later entry needs them
        const int limit = ScanLimit(tier);
        if (limit < 0)
            return;
        int cut = slips.Rows(word, ready + 1, newLength, limit);
        ready = cut == 0 ? newLength : cut;
        if (cut == 0) {
            std::uint16_t distance = slips.At(newLength);
            if (distance <= limit)
                AddRanked(std::string_view(word, static_cast<std::size_t>(newLength)), distance,
                          tier);
            continue;
        }
        // Every entry that keeps `cut` letters or more of this one is out of reach as well:
        // on to the next count below it. Those entries are not decoded, so the next one is
        // taken to keep at most cut - 1 letters that are known.
        pos = SkipCountsFrom(block, pos, length, static_cast<std::uint8_t>(cut));
        wordLength = cut - 1;
        ready = std::min(ready, wordLength);
    }
}

void SpellEngine::RankResidentRun(const MainDictionary& dict, std::uint16_t bucket, Tier tier) {
    WordBlock section = dict.Section(bucket / 26);
    std::uint16_t run = dict.residentRun[bucket];
    if (run == 0 || section.length == 0)
        return;
    std::size_t sectionStart = static_cast<std::size_t>(section.bytes - dict.resident.get());
    if (run - 1u < sectionStart || run - 1u >= sectionStart + section.length)
        return;
    std::size_t offset = run - 1u - sectionStart;
    RankBlock(section.bytes + offset, section.length - offset, tier,
              static_cast<char>('A' + bucket / 26), bucket);
}

bool SpellEngine::RankBucket(std::uint16_t bucket, int dictionary) {
    if (!LoadBucket(bucket, dictionary))
        return false;
    RankBlock(bucketBuffer.get(), bucketLength, dictionary == 1 ? Tier::Ordinary : Tier::Later);
    return true;
}

int SpellEngine::ExtraBuckets(std::uint16_t* buckets) const {
    const char* w = checked.text;
    int n = checked.length;
    int count = 0;
    auto add = [&](char a, char b) {
        if (a < 'A' || a > 'Z' || a == w[0])
            return; // the word's own letter is scanned whole already
        char pair[2] = {a, b};
        std::uint16_t bucket = BucketIndex(std::string_view(pair, 2));
        for (int k = 0; k < count; ++k)
            if (buckets[k] == bucket)
                return;
        buckets[count++] = bucket;
    };
    char second = n >= 2 ? w[1] : 'A';
    for (const char* c = FirstLetterStandIns(w[0]); *c != '\0'; ++c)
        add(*c, second);
    if (n >= 2)
        add(w[1], w[0]); // the first two letters swapped
    if (n >= 3)
        add(w[1], w[2]); // one letter too many in front
    if (w[0] == 'F')
        add('P', 'H');
    return count;
}

// Where a word's run begins in its letter's resident section, as ScanResident finds it: the
// offset in the section and the letters the entry before shares with the word; false when the
// section has no word of the word's bucket.
bool SpellEngine::ResidentRun(const MainDictionary& d, std::string_view word, WordBlock& run,
                              std::size_t& shared) const {
    if (!d.resident || word.empty() || word[0] < 'A' || word[0] > 'Z')
        return false;
    WordBlock section = d.Section(word[0] - 'A');
    std::uint32_t at = d.residentRun[BucketIndex(word)];
    std::size_t offset = static_cast<std::size_t>(section.bytes - d.resident.get());
    if (section.length == 0 || at == 0 || at - 1 < offset || at - 1 >= offset + section.length)
        return false;
    std::size_t start = at - 1;
    shared = d.resident[start];
    if (shared > 1) {
        run = section; // not where a run can begin: search the section whole
        shared = 0;
        return true;
    }
    run = {d.resident.get() + start, offset + section.length - start};
    return true;
}

bool SpellEngine::FindResident(const MainDictionary& d, std::string_view word) const {
    WordBlock run;
    std::size_t shared = 0;
    return ResidentRun(d, word, run, shared) && FindWord(run.bytes, run.length, word, shared);
}

void SpellEngine::MarkSplits(const std::uint8_t* block, std::size_t length, std::uint16_t bucket,
                             const MainDictionary* resident, bool frequent) {
    if (!HasOptions(SuggestSplits) || checked.length < 3)
        return;
    std::string_view word = checked.View();
    char first = word[0];
    char last = word.back();
    int from = (first == 'A' || first == 'I') ? 1 : 2;
    int to = (last == 'A' || last == 'I') ? checked.length - 1 : checked.length - 2;
    bool found[maxWordLength + 1] = {};
    // A one-letter prefix is a word of the bucket of that letter followed by A; a longer one
    // of the word's own bucket.
    std::uint16_t own = BucketIndex(word);
    std::uint16_t single = BucketIndex(word.substr(0, 1));
    if (resident != nullptr) {
        if (from == 1)
            found[1] = FindResident(*resident, word.substr(0, 1));
        WordBlock run;
        std::size_t shared = 0;
        if (ResidentRun(*resident, word, run, shared))
            MarkPrefixes(run.bytes, run.length, word, shared, 2, to, found);
    } else if (bucket == anyBucket) {
        MarkPrefixes(block, length, word, 0, from, to, found);
    } else {
        if (from == 1 && bucket == single)
            found[1] = FindWord(block, length, word.substr(0, 1));
        if (bucket == own)
            MarkPrefixes(block, length, word, 0, 2, to, found);
    }
    for (int k = from; k <= to; ++k) {
        if (found[k] && !splitMarks[k]) {
            splitMarks[k] = true;
            splitFrequent[k] = frequent;
        }
    }
}

void SpellEngine::RankSplits() {
    if (!HasOptions(SuggestSplits))
        return;
    const RankWeights& w = slips.Weights();
    // Behind every word of the first dictionary or the user's that is one ordinary slip away.
    auto rank =
        static_cast<std::uint16_t>(w.substitution + w.firstLetter + w.ordinaryWord + w.split);
    ShortWord word = checked;
    auto single = [](std::string_view part) {
        return part.size() == 1 && (part[0] == 'A' || part[0] == 'I');
    };
    for (int k = 1; k < word.length; ++k) {
        if (!splitMarks[k])
            continue;
        std::string_view head = word.View().substr(0, k);
        std::string_view tail = word.View().substr(k);
        // Two-letter words abound (SH, ER, TI ...); only a common one makes a split.
        if (head.size() < 3 && !single(head) && !splitFrequent[k])
            continue;
        if (!SplitTailKnown(tail))
            continue;
        if (tail.size() < 3 && !single(tail) && !(mainCount > 0 && FindResident(*mains[0], tail)))
            continue;
        char joined[maxWordLength + 1];
        std::copy_n(word.text, k, joined);
        joined[k] = ' ';
        std::copy(word.text + k, word.text + word.length, joined + k + 1);
        std::string_view split(joined, word.length + 1u);
        // Placed by hand: a split has no distance of its own.
        SuggestionList& list = suggestions;
        bool full = list.count >= list.capacity;
        if (list.capacity == 0 || rank > rankCutoff ||
            (full && list.entries[list.count - 1].rank <= rank))
            continue;
        std::uint16_t at = list.count;
        while (at > 0 && RanksBefore(rank, w.substitution, split, list.entries[at - 1]))
            --at;
        std::uint16_t last = full ? static_cast<std::uint16_t>(list.count - 1) : list.count;
        for (std::uint16_t m = last; m > at; --m)
            list.entries[m] = list.entries[m - 1];
        list.entries[at].Assign(split);
        list.entries[at].rank = rank;
        list.entries[at].distance = w.substitution;
        list.entries[at].score = 1;
        if (!full)
            ++list.count;
    }
}

bool SpellEngine::RankedLetterBranch() {
    const RankWeights& w = slips.Weights();
    slips.Prepare(checked.View());
    distanceLimit = w.limit[checked.length <= 4 ? 0 : checked.length <= 7 ? 1 : 2];
    rankCutoff = 0xFFFF;
    std::fill(std::begin(splitMarks), std::end(splitMarks), false);
    std::fill(std::begin(splitFrequent), std::end(splitFrequent), false);
    char first = checked.text[0];
    std::uint16_t firstBucket = BucketIndex(std::string_view(&first, 1));
    std::uint16_t extra[16];
    int extraCount = ExtraBuckets(extra);
    std::uint16_t own = BucketIndex(checked.View());
    for (int d = 1; d <= mainCount; ++d) {
        const MainDictionary& dict = *mains[d - 1];
        Tier residentTier = d == 1 ? Tier::Frequent : Tier::Later;
        WordBlock section = dict.Section(first - 'A');
        if (section.length > 0) {
            RankBlock(section.bytes, section.length, residentTier);
            MarkSplits(section.bytes, section.length, anyBucket, &dict, d == 1);
        }
        // The word's own bucket first: the best words are most often there, and the sooner
        // they are found, the sooner the rest is cut short.
        for (int k = -1; k < 26; ++k) {
            std::uint16_t b = k < 0 ? own : static_cast<std::uint16_t>(firstBucket + k);
            if (k >= 0 && b == own)
                continue;
            if (!RankBucket(b, d))
                return false;
            if (bucketLength > 0)
                MarkSplits(bucketBuffer.get(), bucketLength, b);
        }
        // A wrong first letter: the resident words of each extra bucket, then the bucket.
        for (int k = 0; k < extraCount; ++k) {
            RankResidentRun(dict, extra[k], residentTier);
            if (!RankBucket(extra[k], d))
                return false;
        }
    }
    if (supplementalLength > 0) {
        RankBlock(supplementalBlock.get(), supplementalLength, Tier::Ordinary);
        MarkSplits(supplementalBlock.get(), supplementalLength, anyBucket);
    }
    if (!MissingFirstLetter())
        return false;
    RankSplits();
    // Entries taken before a better word was found may now be too far behind it.
    SuggestionList& list = suggestions;
    while (list.count > 0 && list.entries[list.count - 1].rank > rankCutoff)
        --list.count;
    return true;
}

} // namespace spelling
