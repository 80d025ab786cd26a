/*
 * Brings a spelling engine to life and takes it down again. Open reads the main dictionaries and
 * then the supplemental one, keeping their resident blocks and the user's words in memory, and
 * allocates one bucket buffer big enough for the largest bucket found. The steps report through
 * retry.pendingError instead of return values: once it is set, later steps skip their work, and
 * Open turns it into errorCode and a null result. Release undoes whatever was reached, so a
 * half-opened engine needs no cleanup of its own.
 */
#include "spelling/spell_engine.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace spelling {

namespace {

// Completes a dictionary name as both kinds are opened: the extension "SPL" when the name has
// none, then the full path, which replaces the caller's name. 0 or the DOS code that stopped it.
std::uint16_t CompleteName(std::string& name, char (&full)[dos::maxPath + 1]) {
    char withExtension[dos::maxPath + 1];
    if (std::uint16_t code =
            dos::defaultExtension(name.c_str(), "SPL", withExtension, sizeof withExtension);
        code != 0)
        return code;
    if (std::uint16_t code = dos::fullPath(withExtension, full, sizeof full); code != 0)
        return code;
    // Changed only on success, so after a failure here Open reports the name as the caller gave
    // it, and after a later failure the full path.
    name = full;
    return 0;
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

    // The closing ";" guarantees that find succeeds on each pass, so semi + 1 never wraps round.
    // "MAIN;TECH" becomes "MAIN;TECH;": the first pass takes "MAIN" and leaves "TECH;", the second
    // takes "TECH" and leaves nothing. Names after the fourth are ignored without an error.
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

    // One buffer serves the buckets of all main dictionaries, so it must hold the largest.
    // BucketSize counts dictionaries from 1, unlike the mains array.
    std::uint32_t largest = 0;
    for (int d = 1; d <= e.mainCount; ++d)
        for (std::uint16_t b = 0; b < bucketCount; ++b)
            largest = std::max<std::uint32_t>(largest, e.BucketSize(d, b));
    if (e.Allocate(e.bucketBuffer, largest))
        e.bucketBufferSize = largest;
    // A capacity of 0 is allowed and leaves the list null; the same goes for the suggestions
    // below.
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
        // A failure this late is one of memory and concerns no file, so no name goes with it.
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

// Runs for Close and again from the destructor, so it has to leave a state that a second pass can
// go through: pointers null, lengths and counts 0.
void SpellEngine::Release() {
    suggestionEntries.reset();
    // The list holds a raw pointer into the entries just freed, so it is emptied along with them.
    suggestions = SuggestionList{};
    answers.reset();
    lastWord.length = 0;
    ignoreList.reset();
    ignoreCount = 0;
    SharedClose(retry, supplementalFile);
    supplementalBlock.reset();
    supplementalLength = 0;
    supplementalReadOnly = false;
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

// Replaces the block only when no error is pending, and otherwise returns false without touching
// it. Callers rely on this to skip the read that would follow a failed check. A size of 0 is
// refused with the same code as one that is too large.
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
    // The first file noted is kept; later calls change nothing.
    if (retry.pendingError != 0 && errorFile[0] == '\0')
        errorFile = file.path;
}

// Read/write with deny-none sharing, as every dictionary is opened; read-only for a file this
// user may not write, such as dictionaries installed for all users. A main dictionary is only
// ever read; a read-only supplemental one still answers lookups, and AddWord refuses it. Trying
// the open itself, rather than asking first, also covers a file system mounted read-only.
void SpellEngine::OpenDictionaryFile(LockedFile& file, const char* path, bool wantLocking,
                                     bool& readOnly) {
    readOnly = false;
    SharedOpen(retry, file, path, openShared, wantLocking);
    // Only a denied access leads to the second try, and its code must be cleared first, since a
    // pending error stops file work. Callers must come here with no error pending, or an earlier
    // denial would be wiped out too.
    if (retry.pendingError == dos::errAccessDenied) {
        retry.pendingError = 0;
        SharedOpen(retry, file, path, dos::openRead | dos::shareDenyNone, wantLocking);
        readOnly = true;
    }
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
    // Stored and counted before the file is opened, so that Release finds and closes it whichever
    // step below fails.
    mains[mainCount++] = std::move(d);

    char full[dos::maxPath + 1];
    if (std::uint16_t code = CompleteName(name, full); code != 0) {
        retry.pendingError = code;
        return;
    }
    bool readOnly = false;
    OpenDictionaryFile(dict.file, full, false, readOnly);
    std::uint16_t got = 0;
    SharedRead(retry, dict.file, dict.header.bytes, dictionaryHeaderSize, got);
    if (retry.pendingError == 0 && !HeaderText(dict.header.bytes, mainKind))
        retry.pendingError = ErrNotStandardDictionary;
    // Must come before the layout check, which measures the header's tables against this size.
    if (retry.pendingError == 0)
        dict.fileSize = DosFileSize(dict.file.handle);
    if (retry.pendingError == 0 && dict.header.Version() != 1)
        retry.pendingError = ErrSpellFileVersion;
    // Offsets and lengths come from the file; tables that point outside it or out of order
    // would have the lookups read past their buffers, so such a file is refused here.
    if (retry.pendingError == 0 && !LayoutIsSound(dict.header, dict.fileSize))
        retry.pendingError = ErrNotStandardDictionary;
    // After a failed check the header may hold anything, but Allocate then refuses, so nothing is
    // read by these values.
    if (std::uint16_t length = dict.header.ResidentLength(); length > 0) {
        if (Allocate(dict.resident, length)) {
            SharedSeek(retry, dict.file, dict.header.ResidentOffset());
            std::uint16_t read = 0;
            SharedRead(retry, dict.file, dict.resident.get(), length, read);
            if (retry.pendingError == 0) {
                // Has to be set before IndexResident, because Section cuts each letter's words to
                // this length.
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
    // With 1000 bytes read, a section at 900 of length 200 is cut to 100 bytes, and one starting
    // at 1000 is empty.
    return {resident.get() + offset, std::min<std::size_t>(length, residentLength - offset)};
}

void SpellEngine::IndexResident(MainDictionary& d) {
    for (int letter = 0; letter < sectionCount; ++letter) {
        WordBlock block = d.Section(letter);
        const std::uint8_t* section = block.bytes;
        std::size_t length = block.length;
        std::size_t offset = static_cast<std::size_t>(section - d.resident.get());
        std::size_t position = 0;
        BlockWord w;
        while (position < length) {
            // Kept because NextBlockWord moves position on past the entry, while the index needs
            // where it begins.
            std::size_t start = position;
            NextBlockWord(section, position, length, w);
            if (w.bad || w.word.length == 0 || w.word.text[0] != 'A' + letter)
                continue;
            std::uint16_t b = BucketIndex(w.word.View());
            // Only the first entry of a bucket number is recorded. A section at offset 300 with
            // the entry at 12 stores 313, the extra 1 keeping 0 free for "none". The sum fits 16
            // bits, as an entry begins below residentLength, which is at most 65535.
            if (d.residentRun[b] == 0)
                d.residentRun[b] = static_cast<std::uint16_t>(offset + start + 1);
        }
    }
}

void SpellEngine::OpenSupplementalFile(LockedFile& file, const char* path, std::uint16_t& capacity,
                                       bool& readOnly) {
    // The reads below follow one another from the start of the file: header text, version,
    // capacity. Their order is the file's layout, and the position they leave is where
    // OpenSupplemental reads the words.
    OpenDictionaryFile(file, path, true, readOnly);
    std::uint8_t text[headerTextSize] = {};
    std::uint16_t got = 0;
    SharedRead(retry, file, text, headerTextSize, got);
    if (retry.pendingError == 0 && !HeaderText(text, supplementalKind))
        retry.pendingError = ErrNotAuxiliaryDictionary;
    std::uint8_t field[2] = {};
    got = 0;
    SharedRead(retry, file, field, 2, got);
    if (retry.pendingError == 0 && (got != 2 || (field[0] | field[1] << 8) != 1))
        retry.pendingError = ErrUserListVersion;
    got = 0;
    SharedRead(retry, file, field, 2, got);
    if (retry.pendingError == 0 && got < 2)
        retry.pendingError = ErrSupplementalCorrupt;
    // Low byte first: the bytes 0x00 0x20 give 8192. It is set even when a check failed, so it
    // means something only while no error is pending.
    capacity = static_cast<std::uint16_t>(field[0] | field[1] << 8);
}

void SpellEngine::OpenSupplemental(std::string& name) {
    if (retry.pendingError != 0 || name.empty())
        return;
    char full[dos::maxPath + 1];
    if (std::uint16_t code = CompleteName(name, full); code != 0) {
        retry.pendingError = code;
        return;
    }
    std::uint16_t capacity = 0;
    OpenSupplementalFile(supplementalFile, full, capacity, supplementalReadOnly);
    // Also the test of the header checks: with their error pending it returns false and the
    // capacity stays as it was.
    if (Allocate(supplementalBlock, capacity)) {
        supplementalCapacity = capacity;
        std::uint16_t read = 0;
        SharedRead(retry, supplementalFile, supplementalBlock.get(), capacity, read);
        // The read may bring fewer bytes than the capacity; the length counts what came, while the
        // block keeps its full size.
        if (retry.pendingError == 0)
            supplementalLength = read;
    }
}

} // namespace spelling
