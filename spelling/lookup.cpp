// Word lookup: the memory sources first (last word, ignore list, resident sections, the
// supplemental block, what the buckets said before), a bucket read from disk last.

#include <algorithm>

#include "spelling/spell_engine.h"

namespace spelling {

namespace {

bool EndsInApostropheS(const ShortWord& w) {
    return w.length >= 2 && w.text[w.length - 2] == '\'' && w.text[w.length - 1] == 'S';
}

bool IsLetter(char c) {
    return c >= 'A' && c <= 'Z';
}

} // namespace

std::uint16_t SpellEngine::BucketSize(int dictionary, std::uint16_t bucket) const {
    if (dictionary < 1 || dictionary > mainCount || bucket >= bucketCount)
        return 0;
    const MainDictionary& d = *mains[dictionary - 1];
    // Open refused any layout with a bucket over maxBlockSize, so this fits 16 bits.
    return static_cast<std::uint16_t>(spelling::BucketSize(d.header, d.fileSize, bucket));
}

bool SpellEngine::LoadBucket(std::uint16_t bucket, int dictionary) {
    if (retry.pendingError != 0 || dictionary < 1 || dictionary > mainCount)
        return false;
    loadedDictionary = dictionary;
    loadedBucket = bucket;
    MainDictionary& d = *mains[dictionary - 1];
    if (bucket >= bucketCount || d.header.BucketOffset(bucket) == 0) {
        bucketLength = 0;
        return true;
    }
    std::uint16_t size = std::min<std::uint32_t>(BucketSize(dictionary, bucket), bucketBufferSize);
    bucketLength = 0;
    ++bucketReads;
    SharedSeek(retry, d.file, d.header.BucketOffset(bucket));
    std::uint16_t read = 0;
    SharedRead(retry, d.file, bucketBuffer.get(), size, read);
    if (retry.pendingError != 0) {
        NoteErrorFile(d.file);
        // The buffer no longer holds what its tags say.
        loadedBucket = 0xFFFF;
        return false;
    }
    bucketLength = read;
    return true;
}

bool SpellEngine::ScanResident(const MainDictionary& d, std::string_view word) const {
    if (!d.resident || word.empty() || !IsLetter(word[0]))
        return false;
    WordBlock section = d.Section(word[0] - 'A');
    std::uint32_t run = d.residentRun[BucketIndex(word)];
    if (section.length == 0 || run == 0)
        return false;
    // The run's first entry shares at most the first letter with the entry before it.
    std::size_t start = run - 1;
    std::size_t offset = static_cast<std::size_t>(section.bytes - d.resident.get());
    std::uint8_t shared = d.resident[start];
    if (start < offset || start >= offset + section.length || shared > 1)
        return ScanBlock(section.bytes, section.length, word);
    return ScanBlockFrom(d.resident.get() + start, offset + section.length - start, word, shared);
}

bool SpellEngine::ScanSupplemental(std::string_view word) const {
    return supplementalBlock && ScanBlock(supplementalBlock.get(), supplementalLength, word);
}

bool SpellEngine::ScanBucket(std::string_view word) const {
    return bucketBuffer && ScanBlock(bucketBuffer.get(), bucketLength, word);
}

bool SpellEngine::LookupWord(std::string_view given) {
    ShortWord w;
    w.AssignUpper(given);
    if (w.length == 0)
        return true;
    if (w.text[0] >= '0' && w.text[0] <= '9')
        return HasOptions(CheckOrdinals) ? OrdinalCheck(w.View()) : true;
    if (!IsLetter(w.text[0]))
        return true;
    if (EndsInApostropheS(w))
        w.length = static_cast<std::uint8_t>(w.length - 2);
    std::string_view word = w.View();
    if (lastWord == word)
        return true;
    if (ignoreCount > 0) {
        IgnoreEntry* first = ignoreList.get();
        IgnoreEntry* end = first + ignoreCount;
        IgnoreEntry* hit =
            std::lower_bound(first, end, word, [](const IgnoreEntry& e, std::string_view k) {
                return e.word.View() < k;
            });
        if (hit != end && hit->word == word) {
            ++hit->hits;
            return true;
        }
    }
    auto found = [&] {
        lastWord = w;
        return true;
    };
    // What the main dictionaries said of a word seen before. They never change while the
    // engine is open, so only the supplemental block, which may have grown, is asked again.
    // With an error pending the buckets answer nothing, and neither does this memory.
    BucketAnswer* answer = nullptr;
    if (answers && retry.pendingError == 0) {
        std::uint32_t hash = 2166136261u;
        for (char c : word)
            hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
        answer = &answers[hash % answerSlots];
        if (answer->used && answer->word == word) {
            if (answer->known || ScanSupplemental(word))
                return found();
            lastWord.length = 0;
            return false;
        }
    }
    auto remember = [&](bool known) {
        if (answer != nullptr && retry.pendingError == 0) {
            answer->word = w;
            answer->used = true;
            answer->known = known;
        }
        return known;
    };
    for (int d = 0; d < mainCount; ++d)
        if (ScanResident(*mains[d], word))
            return remember(found());
    if (ScanSupplemental(word))
        return found();
    std::uint16_t b = BucketIndex(word);
    int alreadyLoaded = 0;
    if (loadedBucket == b && loadedDictionary != 0) {
        alreadyLoaded = loadedDictionary;
        if (ScanBucket(word))
            return remember(found());
    }
    for (int d = 1; d <= mainCount; ++d) {
        if (d == alreadyLoaded)
            continue;
        if (LoadBucket(b, d) && bucketLength > 0 && ScanBucket(word))
            return remember(found());
    }
    lastWord.length = 0;
    return remember(false);
}

} // namespace spelling
