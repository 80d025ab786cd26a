#pragma once
// The spelling engine both programs link: up to four main dictionaries that stay mostly on disk
// and are read one bucket at a time, the supplemental (user) dictionary held whole in memory and
// rewritten under a byte-range lock when a word is added, an ignore list, and suggestions.
// Everything is allocated at Open; checking and suggesting allocate nothing. Errors are one
// pending code: the first failure sets it, nothing clears it, and it stops all later file work.
// An addition that fails is the exception wherever the engine's data stay sound: AddWord
// answers with the code and leaves the engine, the file and the block as they were.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "spelling/dictionary_file.h"
#include "spelling/locked_file.h"
#include "spelling/slip_distance.h"
#include "spelling/spell_errors.h"
#include "spelling/word_block.h"
#include "spelling/word_rules.h"

namespace spelling {

// Option bits.
constexpr std::uint16_t CheckOrdinals = 1;
constexpr std::uint16_t SuggestSplits = 2;

constexpr int maxMainDictionaries = 4;

// How Suggest orders what it finds. Classic is the engine's own order: the cheap edit distance,
// then the word. Ranked also mends a wrong first letter and the gaps that the cheap distance
// overcharges, and puts likely slips and common words first.
enum class SuggestOrder {
    Classic,
    Ranked,
};

// The order ZEPSPELL_ORDER names ("classic" or "ranked", in any case), or hostDefault when it
// names neither or is not set.
SuggestOrder SuggestOrderFromEnvironment(SuggestOrder hostDefault);

struct MainDictionary {
    LockedFile file;            // opened read/write, deny none, never locked
    std::uint32_t fileSize = 0; // taken at open; the last bucket runs to it
    std::unique_ptr<std::uint8_t[]> resident;
    std::uint16_t residentLength = 0;
    DictionaryHeader header;
    // Where the resident entries of each bucket number begin: an offset into the resident
    // block plus 1, or 0 for none. Sorted words have ascending bucket numbers, so a lookup
    // can start there instead of at the start of the letter's section.
    std::uint16_t residentRun[bucketCount] = {};

    // The resident section of a first letter 0..25, cut to what was read; empty when none.
    WordBlock Section(int letter) const;
};

// A remembered answer of the main dictionaries' buckets for one word. Main dictionaries never
// change while the engine is open, so the answer stays true for as long as it is kept.
struct BucketAnswer {
    ShortWord word;
    bool used = false;
    bool known = false;
};

struct IgnoreEntry {
    ShortWord word; // upper case
    std::int32_t hits = 0;
};

class SpellEngine {
public:
    // Opens the main dictionaries named in mainNames (separated by ";", at most four used) and
    // the supplemental one (may be empty). On failure returns nullptr with errorCode and
    // errorName (the file concerned, or empty) set; on success they are 0 and empty.
    static std::unique_ptr<SpellEngine> Open(std::string_view mainNames,
                                             std::string_view supplementalName,
                                             std::uint16_t ignoreCapacity,
                                             std::uint16_t suggestionCapacity,
                                             std::uint16_t& errorCode, std::string& errorName);
    // Releases the engine (Close).
    virtual ~SpellEngine();
    SpellEngine(const SpellEngine&) = delete;
    SpellEngine& operator=(const SpellEngine&) = delete;

    void ClearOptions(std::uint16_t bits) { options &= static_cast<std::uint16_t>(~bits); }
    void SetOptions(std::uint16_t bits) { options |= bits; }
    bool HasOptions(std::uint16_t bits) const { return (options & bits) == bits; }
    // Classic from Open on.
    void SetSuggestOrder(SuggestOrder o) { order = o; }
    SuggestOrder Order() const { return order; }
    // The costs of the ranked order; the defaults are the chosen ones, for measurements.
    void SetRankWeights(const RankWeights& w) { slips.SetWeights(w); }

    void SetRetryPolicy(std::uint16_t maxRetries, std::uint16_t delayValue);
    void SetRetryHook(RetryHook hook) { retry.retryHook = hook; }
    void SetDelayHook(DelayHook hook) { retry.delayHook = hook; }

    // Is the word known (found, ignored, or not subject to checking)?
    bool LookupWord(std::string_view word);
    // Suggestions for the word, best first, in the case of the word as given. nullptr when it
    // stopped early (error pending, empty word, not a letter or digit word, a failed read).
    // The entries stay valid until the next Suggest or the engine closes.
    const Suggestion* Suggest(std::string_view word, std::uint16_t& count);
    void IgnoreWord(std::string_view word);
    // Adds the word to the supplemental dictionary for good. Returns 0 when it is there now or
    // was known already, else the reason it could not be added: 804 (no user dictionary), 805
    // (full), 807 (not a word), 5 (this user may not write it), a lock conflict given up (32,
    // 33), a full disk (39, 101) or another DOS code. Such a failure changes nothing, not even
    // a byte of the file, and leaves the engine working; the word is accepted (ignored) for as
    // long as the engine stays open. Only two failures leave the code pending, as every error
    // of Open and of the lookups does: a reload of the block that failed, after which the
    // block in memory is in doubt, and a file that could not be put back as it was.
    std::uint16_t AddWord(std::string_view word);
    // Where additions go when the supplemental dictionary cannot take them (none is open, or
    // this user may not write it): the first add makes that file as a copy of the open one (or
    // an empty one) and the engine uses it from then on. Empty (the default): no such place.
    void SetPersonalDictionary(std::string path) { personalPath = std::move(path); }
    // The dictionary the last failed AddWord concerned, "" when it had none.
    const std::string& AddFailureFile() const { return addFailureFile; }

    std::uint16_t ErrorCode() const { return retry.pendingError; }
    // Closes the files and releases every block and list; writes nothing, since additions
    // were written by AddWord. The destructor closes an engine that is still open; after
    // Close the engine knows no word of its dictionaries.
    void Close() { Release(); }
    // Path of the file whose operation raised the pending error, or "" when none did.
    const char* ErrorFile() const { return errorFile; }

    // Bucket primitives, also for tests and measurements. Dictionaries count from 1.
    std::uint16_t BucketSize(int dictionary, std::uint16_t bucket) const;
    bool LoadBucket(std::uint16_t bucket, int dictionary);
    // Buckets read from disk since Open.
    std::uint32_t BucketReads() const { return bucketReads; }
    const IgnoreEntry* IgnoreList(std::uint16_t& count) const {
        count = ignoreCount;
        return ignoreList.get();
    }

private:
    SpellEngine() = default;

    void OpenMain(std::string& name);
    void OpenSupplemental(std::string& name);
    // Opens a dictionary read/write, or read-only when this user may not write it.
    void OpenDictionaryFile(LockedFile& file, const char* path, bool wantLocking, bool& readOnly);
    // Opens a supplemental dictionary and checks its header; capacity from the file. A check
    // that fails leaves its error pending and the file open for the caller to close.
    void OpenSupplementalFile(LockedFile& file, const char* path, std::uint16_t& capacity,
                              bool& readOnly);
    std::uint16_t UsePersonalDictionary();
    std::uint16_t WriteAddition(std::size_t at, std::size_t removed, const std::uint8_t* entries,
                                std::size_t n);
    // A failed add: the word is accepted for the run and the code answered.
    std::uint16_t RefuseWord(std::string_view word, std::uint16_t code, const char* file);
    // Takes an error that the file layer left pending back out of it.
    std::uint16_t TakeBackError();
    static void IndexResident(MainDictionary& d);
    bool Allocate(std::unique_ptr<std::uint8_t[]>& block, std::uint32_t size);
    void Release();
    void NoteErrorFile(const LockedFile& file);

    bool ScanResident(const MainDictionary& d, std::string_view word) const;
    bool ScanSupplemental(std::string_view word) const;
    bool ScanBucket(std::string_view word) const;

    void ScanCandidates(const std::uint8_t* block, std::size_t length);
    // Marks the prefixes of the checked word that the block holds as words. bucket is the
    // number of the bucket in the block, or anyBucket for a block of any words; a resident
    // section is searched through its dictionary's index. frequent notes where they came from.
    static constexpr std::uint16_t anyBucket = 0xFFFF;
    void ScanSplits(const std::uint8_t* block, std::size_t length, std::uint16_t bucket,
                    const MainDictionary* resident = nullptr, bool frequent = false);
    bool MissingFirstLetter();
    // Is the rest of a split word a word: found, not merely passed over by LookupWord.
    bool SplitTailKnown(std::string_view tail);
    void NumberBranch(const CaseNotes& notes);

    // The ranked order (ranked_suggest.cpp).
    enum class Tier {
        Frequent, // in the resident block of the first main dictionary
        Ordinary, // elsewhere in the first main dictionary, or the user's own word
        Later,    // only in a later main dictionary
    };
    bool RankedLetterBranch();
    void RankBlock(const std::uint8_t* block, std::size_t length, Tier tier, char letter = '\0',
                   std::uint16_t onlyBucket = 0xFFFF);
    bool RankBucket(std::uint16_t bucket, int dictionary);
    void RankResidentRun(const MainDictionary& dict, std::uint16_t bucket, Tier tier);
    void AddRanked(std::string_view word, std::uint16_t distance, Tier tier);
    std::uint16_t TierCost(Tier tier) const;
    // The largest distance a word of that tier may have to find a place now; -1 for none.
    int ScanLimit(Tier tier) const;
    void RankSplits();
    int ExtraBuckets(std::uint16_t* buckets) const;
    bool ResidentRun(const MainDictionary& d, std::string_view word, WordBlock& run,
                     std::size_t& shared) const;
    bool FindResident(const MainDictionary& d, std::string_view word) const;
    void MarkSplits(const std::uint8_t* block, std::size_t length, std::uint16_t bucket,
                    const MainDictionary* resident = nullptr, bool frequent = false);

    std::unique_ptr<MainDictionary> mains[maxMainDictionaries];
    int mainCount = 0;

    std::unique_ptr<std::uint8_t[]> bucketBuffer;
    std::uint32_t bucketBufferSize = 0;
    std::uint16_t bucketLength = 0;
    int loadedDictionary = 0;            // 1..4, 0 = none
    std::uint16_t loadedBucket = 0xFFFF; // 0xFFFF = none
    std::uint32_t bucketReads = 0;
    // Bucket answers of recent words, by a hash of the word; none when it could not be had.
    static constexpr std::size_t answerSlots = 4096;
    std::unique_ptr<BucketAnswer[]> answers;

    LockedFile supplementalFile;
    std::unique_ptr<std::uint8_t[]> supplementalBlock;
    std::uint16_t supplementalLength = 0;
    std::uint16_t supplementalCapacity = 0;
    std::uint16_t scanPosition = 0;
    bool supplementalReadOnly = false; // opened for reading only: this user may not write it
    std::string personalPath;          // see SetPersonalDictionary
    std::string addFailureFile;

    std::unique_ptr<IgnoreEntry[]> ignoreList;
    std::uint16_t ignoreCapacity = 0;
    std::uint16_t ignoreCount = 0;

    std::unique_ptr<Suggestion[]> suggestionEntries;
    SuggestionList suggestions;

    std::uint16_t options = CheckOrdinals | SuggestSplits;
    SuggestOrder order = SuggestOrder::Classic;
    ShortWord lastWord;
    RetryState retry;
    const char* errorFile = "";

    // Work values of one Suggest.
    ShortWord checked;
    bool splitMarks[maxWordLength + 1] = {};
    // Ranked: the prefix of that length was found in the first dictionary's resident block.
    bool splitFrequent[maxWordLength + 1] = {};
    SlipDistance slips;
    std::uint16_t distanceLimit = 0; // the largest distance admitted for this word's length
    std::uint16_t rankCutoff = 0;    // the largest rank that can still find a place in the list
};

} // namespace spelling
