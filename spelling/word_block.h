#pragma once
// Word blocks: the prefix-compressed, sorted word lists that buckets, resident sections and the
// supplemental dictionary share, with the few primitives that search and decode them. Nothing
// here touches files; a block is bytes whose length the caller knows.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "spelling/dictionary_format.h"

namespace spelling {

// A word of at most maxWordLength characters in a fixed buffer, so that no work on words
// allocates. Appending past the capacity is refused, never written.
struct ShortWord {
    std::uint8_t length = 0;
    char text[maxWordLength];

    std::string_view View() const { return {text, length}; }
    void Assign(std::string_view s);
    // Assign, with a-z made upper case: the form the engine searches for.
    void AssignUpper(std::string_view s);
    bool Append(char c);
    bool operator==(std::string_view s) const { return View() == s; }
};

// A word block in memory: a sequence of entries, each a prefix count below 20h and the
// characters after the shared prefix, with no terminator.
struct WordBlock {
    const std::uint8_t* bytes = nullptr;
    std::size_t length = 0;
};

// The word a block entry decodes to. A malformed entry (a prefix count longer than the word
// before it, more than maxWordLength characters, or an entry built on such a word) still
// advances the decoder but is marked bad, and callers let bad words match nothing.
struct BlockWord {
    ShortWord word;
    bool bad = false;
};

// Position of the next prefix count at or after pos, or length. Eight bytes at a time: scans
// spend most of their time stepping over the letters of entries that already sorted below the
// word.
inline std::size_t SkipLetters(const std::uint8_t* block, std::size_t pos, std::size_t length) {
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    constexpr std::uint64_t highs = 0x8080808080808080ull;
    while (pos + 8 <= length) {
        std::uint64_t x;
        std::memcpy(&x, block + pos, 8);
        // A set high bit marks a byte below 20h (the lowest one exactly) or one of 80h or
        // more, which the byte loop below sorts out.
        std::uint64_t marks = ((x - ones * firstWordChar) | x) & highs;
        if (marks != 0) {
            pos += static_cast<std::size_t>(__builtin_ctzll(marks)) / 8;
            break;
        }
        pos += 8;
    }
    while (pos < length && block[pos] >= firstWordChar)
        ++pos;
    return pos;
}

// Is the word (upper case) in the block? One pass that stops as soon as the order shows that
// the word cannot come; bounded by the length whatever the bytes are.
bool ScanBlock(const std::uint8_t* block, std::size_t length, std::string_view word);

// ScanBlock from an entry inside a block whose previous word shares its first `matched`
// characters with the word: the same answer as a scan of the whole block, started later.
bool ScanBlockFrom(const std::uint8_t* block, std::size_t length, std::string_view word,
                   std::size_t matched);

// Decodes the entry at position into word, which must hold the previous word of the block, and
// leaves position on the next entry (or on length). Always advances by at least one byte.
void NextBlockWord(const std::uint8_t* block, std::size_t& position, std::size_t length,
                   BlockWord& word);

} // namespace spelling
