#pragma once
// Word blocks: the prefix-compressed, sorted word lists that buckets, resident sections and the
// supplemental dictionary share, with the few primitives that search and decode them. Nothing
// here touches files; a block is bytes whose length the caller knows.

#include <cstddef>
#include <cstdint>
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
