#pragma once
// Searches of a word block that step over whole runs of entries at once: after an entry that
// sorts below the word at its letter k, every following entry that keeps more than k letters
// of it sorts below too, and the next entry that matters is the next one whose prefix count is
// k or less, which eight bytes at a time are searched for. For a sound block they answer as
// ScanBlock does; for a damaged one they stay within the block and return some answer.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "spelling/word_block.h"

namespace spelling {

// Position of the first prefix count below `below` (1..20h) at or after pos, or length.
inline std::size_t SkipCountsFrom(const std::uint8_t* block, std::size_t pos, std::size_t length,
                                  std::uint8_t below) {
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    constexpr std::uint64_t highs = 0x8080808080808080ull;
    while (pos + 8 <= length) {
        std::uint64_t x;
        std::memcpy(&x, block + pos, 8);
        // The high bit of each byte below `below`, the lowest one exactly; bytes of 80h or
        // more are never marked.
        std::uint64_t marks = (x - ones * below) & ~x & highs;
        if (marks != 0) {
            pos += static_cast<std::size_t>(__builtin_ctzll(marks)) / 8;
            break;
        }
        pos += 8;
    }
    while (pos < length && block[pos] >= below)
        ++pos;
    return pos;
}

// Is the word (upper case) in the block? `matched` letters of it are shared with the entry
// before the block's first one, as for a run that starts inside a section.
bool FindWord(const std::uint8_t* block, std::size_t length, std::string_view word,
              std::size_t matched = 0);

// Sets marks[k] for every k in from..to such that the first k letters of the word are an entry
// of the block, in one pass. `matched` as for FindWord; marks has room for word.size() + 1.
void MarkPrefixes(const std::uint8_t* block, std::size_t length, std::string_view word,
                  std::size_t matched, int from, int to, bool* marks);

} // namespace spelling
