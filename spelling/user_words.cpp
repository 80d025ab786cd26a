// The two ways a host makes a word acceptable: the ignore list, in memory for as long as the
// engine is open, and the supplemental dictionary, rewritten on disk under the lock on its
// byte 84 so that several users can add to one file.

#include <algorithm>
#include <cstring>

#include "spelling/personal_dictionary.h"
#include "spelling/spell_engine.h"

namespace spelling {

namespace {

constexpr std::uint32_t lockOffset = supplementalBlockOffset;
constexpr std::uint32_t lockLength = 1;

// As the lookup searches for it, without a possessive's 's.
ShortWord Normalise(std::string_view given) {
    ShortWord w;
    w.AssignUpper(given);
    if (w.length >= 2 && w.text[w.length - 2] == '\'' && w.text[w.length - 1] == 'S')
        w.length = static_cast<std::uint8_t>(w.length - 2);
    return w;
}

} // namespace

std::uint16_t SpellEngine::TakeBackError() {
    const std::uint16_t code = retry.pendingError;
    retry.pendingError = 0;
    retry.retryCounter = 0;
    // Set by this very failure: nothing was pending when the add began.
    errorFile = "";
    return code;
}

std::uint16_t SpellEngine::RefuseWord(std::string_view word, std::uint16_t code, const char* file) {
    // Silence would have the same word flagged again and again; it stands until the engine
    // closes, like an ignored one.
    IgnoreWord(word);
    addFailureFile = file != nullptr ? file : "";
    return code;
}

std::uint16_t SpellEngine::AddWord(std::string_view given) {
    if (retry.pendingError != 0)
        return retry.pendingError;
    addFailureFile.clear();
    if (!supplementalBlock && personalPath.empty())
        return RefuseWord(given, ErrNoUserDictionary, "");
    if (LookupWord(given))
        return 0;
    // A main dictionary that failed to read stays the engine's error, as every such one does.
    if (retry.pendingError != 0)
        return RefuseWord(given, retry.pendingError, ErrorFile());
    ShortWord w = Normalise(given);
    if (w.length == 0 || w.text[0] < 'A' || w.text[0] > 'Z')
        return RefuseWord(given, ErrWordNotAlphabetic, supplementalFile.path);
    if ((!supplementalBlock || supplementalReadOnly) && !personalPath.empty()) {
        if (std::uint16_t code = UsePersonalDictionary(); code != 0)
            return RefuseWord(given, code, personalPath.c_str());
    }
    if (supplementalReadOnly)
        return RefuseWord(given, dos::errAccessDenied, supplementalFile.path);
    std::string_view word = w.View();
    auto unlock = [&] {
        SharedUnlock(retry, supplementalFile, lockOffset, lockLength);
        NoteErrorFile(supplementalFile);
    };
    if (!SharedLock(retry, supplementalFile, lockOffset, lockLength))
        return RefuseWord(given, TakeBackError(), supplementalFile.path);
    SharedSeek(retry, supplementalFile, supplementalBlockOffset);
    std::uint16_t read = supplementalLength;
    SharedRead(retry, supplementalFile, supplementalBlock.get(), supplementalCapacity, read);
    if (retry.pendingError != 0) {
        // Part of the file may have reached the block before the read failed; with the block in
        // doubt the error stays pending.
        const std::uint16_t code = retry.pendingError;
        unlock();
        return RefuseWord(given, code, supplementalFile.path);
    }
    supplementalLength = read;
    if (ScanSupplemental(word)) {
        unlock();
        return 0;
    }
    if (std::size_t{supplementalLength} + word.size() > supplementalCapacity) {
        unlock();
        return RefuseWord(given, ErrUserListFull, supplementalFile.path);
    }

    // Find the first entry that sorts after the new word; it is re-encoded against it.
    std::uint8_t* block = supplementalBlock.get();
    std::size_t length = supplementalLength;
    std::size_t position = 0, at = length, nextEnd = length;
    BlockWord prev, current;
    bool haveNext = false;
    while (position < length) {
        std::size_t start = position;
        BlockWord before = current;
        NextBlockWord(block, position, length, current);
        if (current.word.View() > word) {
            at = start;
            nextEnd = position;
            prev = before;
            haveNext = true;
            break;
        }
    }
    if (!haveNext)
        prev = current;
    // A block out of order can hide a word from the scan above; never store it twice.
    if (prev.word == word || (haveNext && current.word == word)) {
        unlock();
        return 0;
    }
    std::uint8_t entries[2 * (maxWordLength + 1)];
    std::size_t n = EncodeEntry(entries, word, PrefixCount(prev.word.View(), word));
    if (haveNext) {
        std::string_view next = current.word.View();
        n += EncodeEntry(entries + n, next, PrefixCount(word, next));
    }
    std::size_t removed = haveNext ? nextEnd - at : 0;
    std::size_t newLength = length - removed + n;
    if (newLength > supplementalCapacity) {
        unlock();
        return RefuseWord(given, ErrUserListFull, supplementalFile.path);
    }
    const std::uint16_t code = WriteAddition(at, removed, entries, n);
    if (code == 0) {
        // The block in memory follows the file only once the file holds the word.
        scanPosition = static_cast<std::uint16_t>(at);
        std::memmove(block + at + n, block + at + removed, length - at - removed);
        std::memcpy(block + at, entries, n);
        supplementalLength = static_cast<std::uint16_t>(newLength);
    }
    unlock();
    return code == 0 ? 0 : RefuseWord(given, code, supplementalFile.path);
}

// Writes the new entries in place of the removed bytes at block position at, and the rest of
// the block after them. The part of the file before them already holds what the block holds
// (it was just read under the lock), so it is left alone. Nothing may be lost on the way: the
// room for the longer file is taken first, and a write that still fails is undone from the
// block in memory, which is not touched until the file holds the word.
std::uint16_t SpellEngine::WriteAddition(std::size_t at, std::size_t removed,
                                         const std::uint8_t* entries, std::size_t n) {
    const std::uint8_t* block = supplementalBlock.get();
    const std::size_t length = supplementalLength;
    const std::uint32_t blockEnd = static_cast<std::uint32_t>(supplementalBlockOffset + length);
    const std::uint32_t newEnd =
        static_cast<std::uint32_t>(supplementalBlockOffset + length - removed + n);
    std::uint32_t oldSize = 0;
    if (std::uint16_t code = dos::fileSize(supplementalFile.handle, oldSize); code != 0)
        return code;
    // A file longer than its block (cut at the capacity when it was read) has bytes there that
    // the longer block covers; they are kept for the undo.
    std::uint8_t beyond[2 * (maxWordLength + 1)];
    std::uint16_t beyondLength = 0;
    if (oldSize > blockEnd && newEnd > blockEnd) {
        SharedSeek(retry, supplementalFile, blockEnd);
        SharedRead(retry, supplementalFile, beyond,
                   static_cast<std::uint16_t>(std::min(newEnd, oldSize) - blockEnd), beyondLength);
        if (retry.pendingError != 0)
            return TakeBackError();
    }
    SharedReserve(retry, supplementalFile, newEnd);
    if (retry.pendingError != 0)
        return TakeBackError();

    const std::uint32_t from = static_cast<std::uint32_t>(supplementalBlockOffset + at);
    const std::size_t rest = length - at - removed;
    SharedSeek(retry, supplementalFile, from);
    SharedWrite(retry, supplementalFile, entries, static_cast<std::uint16_t>(n));
    // A write of no bytes would cut the file here; the truncate below does that.
    if (rest > 0)
        SharedWrite(retry, supplementalFile, block + at + removed,
                    static_cast<std::uint16_t>(rest));
    SharedCommit(retry, supplementalFile);
    SharedTruncate(retry, supplementalFile);
    if (retry.pendingError == 0)
        return 0;

    const std::uint16_t code = TakeBackError();
    SharedSeek(retry, supplementalFile, from);
    if (length > at)
        SharedWrite(retry, supplementalFile, block + at, static_cast<std::uint16_t>(length - at));
    if (beyondLength > 0)
        SharedWrite(retry, supplementalFile, beyond, beyondLength);
    SharedSeek(retry, supplementalFile, oldSize);
    SharedTruncate(retry, supplementalFile);
    SharedCommit(retry, supplementalFile);
    if (retry.pendingError != 0) {
        // The file could not be put back; it is in doubt, and nothing more is written to it.
        retry.pendingError = code;
        NoteErrorFile(supplementalFile);
    }
    return code;
}

// The first add that the supplemental dictionary in use cannot take: the per-user file is made
// as a copy of it (its header, and its words as this engine holds them) unless it exists, and
// it becomes the engine's supplemental dictionary. Any failure leaves the engine as it was.
std::uint16_t SpellEngine::UsePersonalDictionary() {
    std::uint8_t header[supplementalHeaderSize];
    const std::uint8_t* words = nullptr;
    std::size_t wordsLength = 0;
    if (supplementalBlock) {
        std::uint16_t got = 0;
        SharedSeek(retry, supplementalFile, 0);
        SharedRead(retry, supplementalFile, header, supplementalHeaderSize, got);
        if (retry.pendingError != 0)
            return TakeBackError();
        if (got != supplementalHeaderSize)
            return ErrSupplementalCorrupt;
        words = supplementalBlock.get();
        wordsLength = supplementalLength;
    } else {
        EmptySupplementalHeader(header);
    }
    if (std::uint16_t code = PlaceNewDictionary(personalPath, header, words, wordsLength);
        code != 0)
        return code;

    LockedFile file;
    std::uint16_t capacity = 0;
    bool readOnly = false;
    std::unique_ptr<std::uint8_t[]> block;
    std::uint16_t read = 0;
    OpenSupplementalFile(file, personalPath.c_str(), capacity, readOnly);
    if (Allocate(block, capacity))
        SharedRead(retry, file, block.get(), capacity, read);
    if (retry.pendingError != 0) {
        const std::uint16_t code = TakeBackError();
        SharedClose(retry, file);
        if (retry.pendingError != 0)
            (void)TakeBackError(); // the first error is the one reported
        return code;
    }
    SharedClose(retry, supplementalFile);
    if (retry.pendingError != 0)
        (void)TakeBackError(); // a file that was only read loses nothing when its close fails
    supplementalFile = file;
    supplementalBlock = std::move(block);
    supplementalLength = read;
    supplementalCapacity = capacity;
    supplementalReadOnly = readOnly;
    personalPath.clear();
    return 0;
}

void SpellEngine::IgnoreWord(std::string_view given) {
    if (ignoreCapacity == 0 || !ignoreList)
        return;
    IgnoreEntry* list = ignoreList.get();
    if (ignoreCount >= ignoreCapacity) {
        // The least used entry gives way; among equals the first in word order.
        std::uint16_t victim = 0;
        for (std::uint16_t k = 1; k < ignoreCount; ++k)
            if (list[k].hits < list[victim].hits)
                victim = k;
        std::move(list + victim + 1, list + ignoreCount, list + victim);
        --ignoreCount;
    }
    ShortWord w = Normalise(given);
    IgnoreEntry* end = list + ignoreCount;
    IgnoreEntry* place =
        std::lower_bound(list, end, w.View(), [](const IgnoreEntry& e, std::string_view k) {
            return e.word.View() < k;
        });
    if (place != end && place->word == w.View())
        return;
    std::move_backward(place, end, end + 1);
    place->word = w;
    place->hits = 0;
    ++ignoreCount;
}

} // namespace spelling
