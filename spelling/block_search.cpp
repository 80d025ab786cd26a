#include "spelling/block_search.h"

#include <cstring>

#include "spelling/word_block.h"

namespace spelling {

namespace {

// Walks the entries that can still be the word or one of its prefixes, calling onPrefix(k)
// for each entry that is the word's first k letters; true when the whole word is one. m is
// the number of the word's letters that the entry before the walk shares.
template <typename OnPrefix>
bool Walk(const std::uint8_t* block, std::size_t length, std::string_view word, std::size_t m,
          OnPrefix onPrefix) {
    const std::size_t n = word.size();
    std::size_t pos = 0;
    while (pos < length) {
        std::size_t p = block[pos];
        if (p >= firstWordChar)
            return false; // letters where a count belongs: nothing sound follows
        if (p > m) {
            // It keeps a letter of the entry before that sorted below the word.
            pos = SkipCountsFrom(block, pos, length, static_cast<std::uint8_t>(m + 1));
            continue;
        }
        if (p < m)
            return false; // its letter p sorts above the word's, as does every later entry
        ++pos;
        std::size_t k = m;
        std::size_t start = pos;
        bool below = false;
        while (pos < length && block[pos] >= firstWordChar) {
            if (k == n)
                return false; // longer than the word, so after it
            // Compared as unsigned bytes, as ScanBlock does.
            const std::uint8_t have = block[pos];
            const auto want = static_cast<std::uint8_t>(word[k]);
            if (have > want)
                return false;
            if (have < want) {
                below = true;
                break;
            }
            ++k;
            ++pos;
        }
        m = k;
        if (below) {
            pos = SkipLetters(block, pos, length);
            continue;
        }
        if (pos == start)
            continue; // an entry without letters repeats a word; it adds nothing
        if (k == n)
            return true;
        onPrefix(k);
    }
    return false;
}

} // namespace

bool FindWord(const std::uint8_t* block, std::size_t length, std::string_view word,
              std::size_t matched) {
    if (word.empty())
        return false;
    return Walk(block, length, word, matched, [](std::size_t) {});
}

void MarkPrefixes(const std::uint8_t* block, std::size_t length, std::string_view word,
                  std::size_t matched, int from, int to, bool* marks) {
    auto mark = [&](std::size_t k) {
        if (static_cast<int>(k) >= from && static_cast<int>(k) <= to)
            marks[k] = true;
    };
    if (!word.empty() && Walk(block, length, word, matched, mark))
        mark(word.size());
}

} // namespace spelling
