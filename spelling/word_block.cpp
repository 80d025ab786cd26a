#include "spelling/word_block.h"

#include <algorithm>
#include <cstring>

namespace spelling {

void ShortWord::Assign(std::string_view s) {
    length = static_cast<std::uint8_t>(std::min<std::size_t>(s.size(), maxWordLength));
    std::copy_n(s.data(), length, text);
}

bool ShortWord::Append(char c) {
    if (length >= maxWordLength)
        return false;
    text[length++] = c;
    return true;
}

namespace {

int ClampLetter(char c) {
    if (c >= 'a' && c <= 'z')
        c = static_cast<char>(c - 'a' + 'A');
    if (c < 'A')
        return 0;
    if (c > 'Z')
        return 25;
    return c - 'A';
}

// Position of the next byte below firstWordChar at or after pos, or length. Eight bytes at a
// time: scans spend most of their time stepping over the characters of entries that
// already sorted below the word.
std::size_t SkipCharacters(const std::uint8_t* block, std::size_t pos, std::size_t length) {
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    constexpr std::uint64_t highs = 0x8080808080808080ull;
    while (pos + 8 <= length) {
        std::uint64_t x;
        std::memcpy(&x, block + pos, 8);
        // A set high bit marks a byte below 0x20 (the lowest one is exact), or a byte of 0x80
        // or more, which the byte loop below then sorts out.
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

} // namespace

std::uint16_t BucketIndex(std::string_view word) {
    if (word.empty())
        return 0;
    int first = ClampLetter(word[0]);
    int second = word.size() >= 2 ? ClampLetter(word[1]) : 0;
    return static_cast<std::uint16_t>(first * 26 + second);
}

bool ScanBlock(const std::uint8_t* block, std::size_t length, std::string_view word) {
    return ScanBlockFrom(block, length, word, 0);
}

bool ScanBlockFrom(const std::uint8_t* block, std::size_t length, std::string_view word,
                   std::size_t matched) {
    bool live = true;
    std::size_t pos = 0;
    // Characters are compared as unsigned bytes, the order in which AddWord places a word with
    // a national letter (0x80 and up) among the others; compared as signed they would sort
    // first, and such a word, once added, would never be found again.
    while (matched < word.size() && pos < length) {
        std::uint8_t b = block[pos++];
        if (b < firstWordChar) {
            if (b == matched)
                live = true;
            else if (b < matched)
                return false;
            continue;
        }
        if (!live) {
            // The rest of an entry that already sorted below the word: on to the next count.
            pos = SkipCharacters(block, pos, length);
            continue;
        }
        const std::uint8_t have = b;
        const auto want = static_cast<std::uint8_t>(word[matched]);
        if (have == want)
            ++matched;
        else if (have < want)
            live = false;
        else
            return false;
    }
    if (pos < length && block[pos] >= firstWordChar)
        return false;
    return matched == word.size() && live;
}

void NextBlockWord(const std::uint8_t* block, std::size_t& position, std::size_t length,
                   BlockWord& word) {
    if (position >= length)
        return;
    std::uint8_t p = block[position];
    bool bad = false;
    if (p >= firstWordChar) {
        // Characters where a prefix count belongs: only the first entry of a broken block
        // can start so; treat them as a word of their own that shares nothing.
        p = 0;
        bad = true;
    } else {
        ++position;
    }
    if (p > word.word.length)
        bad = true;
    else if (p > 0 && word.bad)
        bad = true;
    word.word.length = std::min<std::uint8_t>(p, word.word.length);
    bool any = false;
    while (position < length && block[position] >= firstWordChar) {
        if (!word.word.Append(static_cast<char>(block[position])))
            bad = true;
        any = true;
        ++position;
    }
    if (!any)
        bad = true;
    word.bad = bad;
}

std::size_t SharedPrefix(std::string_view a, std::string_view b) {
    std::size_t n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n])
        ++n;
    return n;
}

} // namespace spelling
