#include "spelling/spell_engine.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace spelling {

namespace {

// The normalised form the engine searches for: at most 32 characters, a-z upper-cased.
ShortWord Normalise(std::string_view word) {
    ShortWord w;
    w.Assign(word);
    for (int k = 0; k < w.length; ++k)
        if (w.text[k] >= 'a' && w.text[k] <= 'z')
            w.text[k] = static_cast<char>(w.text[k] - 'a' + 'A');
    return w;
}

bool EndsInApostropheS(const ShortWord& w) {
    return w.length >= 2 && w.text[w.length - 2] == '\'' && w.text[w.length - 1] == 'S';
}

bool IsLetter(char c) {
    return c >= 'A' && c <= 'Z';
}

} // namespace

std::unique_ptr<SpellEngine> SpellEngine::Open(std::string_view mainNames,
                                               std::string_view supplementalName,
                                               std::uint16_t ignoreCapacity,
                                               std::uint16_t suggestionCapacity,
                                               std::uint16_t& errorCode, std::string& errorName) {
    errorCode = 0;
    errorName.clear();
    std::unique_ptr<SpellEngine> engine(new (std::nothrow) SpellEngine);
    if (!engine) {
        errorCode = ErrOutOfMemory;
        return nullptr;
    }
    SpellEngine& e = *engine;
    e.ignoreCapacity = ignoreCapacity;
    e.suggestions.capacity = suggestionCapacity;

    std::string names(mainNames);
    if (!names.empty() && names.back() != ';')
        names += ';';
    while (e.retry.pendingError == 0 && e.mainCount < maxMainDictionaries && !names.empty()) {
        std::size_t semi = names.find(';');
        std::string name = names.substr(0, semi);
        names.erase(0, semi + 1);
        e.OpenMain(name);
        if (e.retry.pendingError != 0)
            errorName = name;
    }
    if (e.retry.pendingError == 0 && !supplementalName.empty()) {
        std::string name(supplementalName);
        e.OpenSupplemental(name);
        if (e.retry.pendingError != 0)
            errorName = name;
    }
    if (e.retry.pendingError != 0) {
        errorCode = e.retry.pendingError;
        return nullptr; // the destructor releases what was opened
    }

    std::uint32_t largest = 0;
    for (int d = 1; d <= e.mainCount; ++d)
        for (std::uint16_t b = 0; b < bucketCount; ++b)
            largest = std::max<std::uint32_t>(largest, e.BucketSize(d, b));
    if (e.Allocate(e.bucketBuffer, largest))
        e.bucketBufferSize = largest;
    if (e.retry.pendingError == 0 && ignoreCapacity > 0) {
        e.ignoreList.reset(new (std::nothrow) IgnoreEntry[ignoreCapacity]);
        if (!e.ignoreList)
            e.retry.pendingError = ErrOutOfMemory;
    }
    if (e.retry.pendingError == 0 && suggestionCapacity > 0) {
        e.suggestionEntries.reset(new (std::nothrow) Suggestion[suggestionCapacity]);
        if (!e.suggestionEntries)
            e.retry.pendingError = ErrOutOfMemory;
        e.suggestions.entries = e.suggestionEntries.get();
    }
    if (e.retry.pendingError != 0) {
        errorCode = e.retry.pendingError;
        errorName.clear();
        return nullptr;
    }
    // Only a speed-up: without it every miss of the memory sources reads buckets.
    e.answers.reset(new (std::nothrow) BucketAnswer[answerSlots]);
    e.bucketLength = 0;
    e.loadedDictionary = 0;
    e.loadedBucket = 0xFFFF;
    e.options = CheckOrdinals | SuggestSplits;
    e.lastWord.length = 0;
    return engine;
}

SpellEngine::~SpellEngine() {
    Release();
}

void SpellEngine::Release() {
    suggestionEntries.reset();
    suggestions = SuggestionList{};
    answers.reset();
    lastWord.length = 0;
    ignoreList.reset();
    ignoreCount = 0;
    SharedClose(retry, supplementalFile);
    supplementalBlock.reset();
    supplementalLength = 0;
    bucketBuffer.reset();
    bucketLength = 0;
    loadedBucket = 0xFFFF;
    loadedDictionary = 0;
    for (int d = 0; d < mainCount; ++d) {
        SharedClose(retry, mains[d]->file);
        mains[d].reset();
    }
    mainCount = 0;
}

bool SpellEngine::Allocate(std::unique_ptr<std::uint8_t[]>& block, std::uint32_t size) {
    if (retry.pendingError != 0)
        return false;
    if (size == 0 || size > maxBlockSize) {
        retry.pendingError = ErrOutOfMemory;
        return false;
    }
    block.reset(new (std::nothrow) std::uint8_t[size]);
    if (!block) {
        retry.pendingError = ErrOutOfMemory;
        return false;
    }
    return true;
}

void SpellEngine::NoteErrorFile(const LockedFile& file) {
    if (retry.pendingError != 0 && errorFile[0] == '\0')
        errorFile = file.path;
}

void SpellEngine::SetRetryPolicy(std::uint16_t maxRetries, std::uint16_t delayValue) {
    retry.maxRetries = maxRetries;
    retry.delayValue = delayValue;
}

void SpellEngine::OpenMain(std::string& name) {
    if (retry.pendingError != 0)
        return;
    if (mainCount >= maxMainDictionaries) {
        retry.pendingError = ErrTooManyDictionaries;
        return;
    }
    std::unique_ptr<MainDictionary> d(new (std::nothrow) MainDictionary);
    if (!d) {
        retry.pendingError = ErrOutOfMemory;
        return;
    }
    MainDictionary& dict = *d;
    mains[mainCount++] = std::move(d);

    std::string withExtension = DefaultExtension(name, "SPL");
    char full[dos::maxPath + 1];
    if (std::uint16_t code = dos::fullPath(withExtension.c_str(), full, sizeof full); code != 0) {
        retry.pendingError = code;
        return;
    }
    name = full;
    SharedOpen(retry, dict.file, full, openShared, false);
    std::uint16_t got = 0;
    SharedRead(retry, dict.file, dict.header.bytes, dictionaryHeaderSize, got);
    if (retry.pendingError == 0 && !HeaderText(dict.header.bytes, mainKind))
        retry.pendingError = ErrNotStandardDictionary;
    if (retry.pendingError == 0)
        dict.fileSize = DosFileSize(dict.file.handle);
    if (retry.pendingError == 0 && dict.header.Version() != 1)
        retry.pendingError = ErrSpellFileVersion;
    // Offsets and lengths come from the file; tables that point outside it or out of order
    // would have the lookups read past their buffers, so such a file is refused here.
    if (retry.pendingError == 0 && !LayoutIsSound(dict.header, dict.fileSize))
        retry.pendingError = ErrNotStandardDictionary;
    if (std::uint16_t length = dict.header.ResidentLength(); length > 0) {
        if (Allocate(dict.resident, length)) {
            SharedSeek(retry, dict.file, dict.header.ResidentOffset());
            std::uint16_t read = 0;
            SharedRead(retry, dict.file, dict.resident.get(), length, read);
            if (retry.pendingError == 0) {
                dict.residentLength = read;
                IndexResident(dict);
            }
        }
    }
}

WordBlock MainDictionary::Section(int letter) const {
    std::size_t offset = header.SectionOffset(letter);
    std::size_t length = header.SectionLength(letter);
    // The resident read may have come back short; never reach past what was read.
    if (!resident || length == 0 || offset >= residentLength)
        return {};
    return {resident.get() + offset, std::min<std::size_t>(length, residentLength - offset)};
}

void SpellEngine::IndexResident(MainDictionary& d) {
    for (int letter = 0; letter < 26; ++letter) {
        WordBlock block = d.Section(letter);
        const std::uint8_t* section = block.bytes;
        std::size_t length = block.length;
        std::size_t offset = static_cast<std::size_t>(section - d.resident.get());
        std::size_t position = 0;
        BlockWord w;
        while (position < length) {
            std::size_t start = position;
            NextBlockWord(section, position, length, w);
            if (w.bad || w.word.length == 0 || w.word.text[0] != 'A' + letter)
                continue;
            std::uint16_t b = BucketIndex(w.word.View());
            if (d.residentRun[b] == 0)
                d.residentRun[b] = static_cast<std::uint16_t>(offset + start + 1);
        }
    }
}

void SpellEngine::OpenSupplemental(std::string& name) {
    if (retry.pendingError != 0 || name.empty())
        return;
    std::string withExtension = DefaultExtension(name, "SPL");
    char full[dos::maxPath + 1];
    if (std::uint16_t code = dos::fullPath(withExtension.c_str(), full, sizeof full); code != 0) {
        retry.pendingError = code;
        return;
    }
    name = full;
    SharedOpen(retry, supplementalFile, full, openShared, true);
    std::uint8_t text[headerTextSize] = {};
    std::uint16_t got = 0;
    SharedRead(retry, supplementalFile, text, headerTextSize, got);
    if (retry.pendingError == 0 && !HeaderText(text, supplementalKind))
        retry.pendingError = ErrNotAuxiliaryDictionary;
    std::uint8_t field[2] = {};
    got = 0;
    SharedRead(retry, supplementalFile, field, 2, got);
    if (retry.pendingError == 0 && (got != 2 || (field[0] | field[1] << 8) != 1))
        retry.pendingError = ErrUserListVersion;
    got = 0;
    SharedRead(retry, supplementalFile, field, 2, got);
    if (retry.pendingError == 0 && got < 2)
        retry.pendingError = ErrSupplementalCorrupt;
    std::uint16_t capacity = static_cast<std::uint16_t>(field[0] | field[1] << 8);
    if (Allocate(supplementalBlock, capacity)) {
        supplementalCapacity = capacity;
        std::uint16_t read = 0;
        SharedRead(retry, supplementalFile, supplementalBlock.get(), capacity, read);
        if (retry.pendingError == 0)
            supplementalLength = read;
    }
}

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
    ShortWord w = Normalise(given);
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
