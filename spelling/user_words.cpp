// The two ways a host makes a word acceptable: the ignore list, in memory for as long as the
// engine is open, and the supplemental dictionary, rewritten on disk under the lock on its
// byte 84 so that several users can add to one file.

#include <algorithm>
#include <cstring>

#include "spelling/spell_engine.h"

namespace spelling {

namespace {

constexpr std::uint32_t lockOffset = supplementalBlockOffset;
constexpr std::uint32_t lockLength = 1;
// A prefix count must stay below the first character byte.
constexpr std::size_t maxPrefixCount = firstWordChar - 1;

ShortWord Normalise(std::string_view given) {
    ShortWord w;
    w.Assign(given);
    for (int k = 0; k < w.length; ++k)
        if (w.text[k] >= 'a' && w.text[k] <= 'z')
            w.text[k] = static_cast<char>(w.text[k] - 'a' + 'A');
    if (w.length >= 2 && w.text[w.length - 2] == '\'' && w.text[w.length - 1] == 'S')
        w.length = static_cast<std::uint8_t>(w.length - 2);
    return w;
}

// Appends an entry for word sharing k characters with the word before it.
std::size_t EncodeEntry(std::uint8_t* out, std::string_view word, std::size_t k) {
    out[0] = static_cast<std::uint8_t>(k);
    std::memcpy(out + 1, word.data() + k, word.size() - k);
    return 1 + word.size() - k;
}

} // namespace

void SpellEngine::AddWord(std::string_view given) {
    if (retry.pendingError != 0)
        return;
    if (!supplementalBlock) {
        retry.pendingError = ErrNoUserDictionary;
        return;
    }
    if (LookupWord(given))
        return;
    ShortWord w = Normalise(given);
    if (w.length == 0 || w.text[0] < 'A' || w.text[0] > 'Z') {
        retry.pendingError = ErrWordNotAlphabetic;
        return;
    }
    std::string_view word = w.View();
    auto unlock = [&] {
        SharedUnlock(retry, supplementalFile, lockOffset, lockLength);
        NoteErrorFile(supplementalFile);
    };
    if (!SharedLock(retry, supplementalFile, lockOffset, lockLength)) {
        NoteErrorFile(supplementalFile);
        return;
    }
    SharedSeek(retry, supplementalFile, supplementalBlockOffset);
    std::uint16_t read = supplementalLength;
    SharedRead(retry, supplementalFile, supplementalBlock.get(), supplementalCapacity, read);
    if (retry.pendingError == 0)
        supplementalLength = read;
    if (retry.pendingError != 0 || ScanSupplemental(word)) {
        unlock();
        return;
    }
    if (std::size_t{supplementalLength} + word.size() > supplementalCapacity) {
        retry.pendingError = ErrUserListFull;
        unlock();
        return;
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
        return;
    }
    std::uint8_t entries[2 * (maxWordLength + 1)];
    std::size_t k =
        std::min({SharedPrefix(prev.word.View(), word), word.size() - 1, maxPrefixCount});
    std::size_t n = EncodeEntry(entries, word, k);
    if (haveNext) {
        std::string_view next = current.word.View();
        std::size_t j = std::min({SharedPrefix(next, word), next.size() - 1, maxPrefixCount});
        n += EncodeEntry(entries + n, next, j);
    }
    std::size_t removed = haveNext ? nextEnd - at : 0;
    std::size_t newLength = length - removed + n;
    if (newLength > supplementalCapacity) {
        retry.pendingError = ErrUserListFull;
        unlock();
        return;
    }
    scanPosition = static_cast<std::uint16_t>(at);
    std::memmove(block + at + n, block + at + removed, length - at - removed);
    std::memcpy(block + at, entries, n);
    supplementalLength = static_cast<std::uint16_t>(newLength);

    SharedSeek(retry, supplementalFile, supplementalBlockOffset);
    SharedWrite(retry, supplementalFile, block, supplementalLength);
    SharedCommit(retry, supplementalFile);
    SharedTruncate(retry, supplementalFile);
    unlock();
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
