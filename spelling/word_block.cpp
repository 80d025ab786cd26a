#include "spelling/word_block.h"

#include <algorithm>
#include <cstring>

namespace spelling {

void ShortWord::Assign(std::string_view s) {
    length = static_cast<std::uint8_t>(std::min<std::size_t>(s.size(), maxWordLength));
    std::copy_n(s.data(), length, text);
}

void ShortWord::AssignUpper(std::string_view s) {
    Assign(s);
    for (int k = 0; k < length; ++k)
        if (text[k] >= 'a' && text[k] <= 'z')
            text[k] = static_cast<char>(text[k] - 'a' + 'A');
}

bool ShortWord::Append(char c) {
    if (length >= maxWordLength)
        return false;
    text[length++] = c;
    return true;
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
            pos = SkipLetters(block, pos, length);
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

} // namespace spelling
