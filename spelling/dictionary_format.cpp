/*
 * Turns words into bucket numbers and block entries, and fills in header fields. An entry takes
 * two steps: PrefixCount compares the word with the one before it, then EncodeEntry stores that
 * count and the remaining letters.
 */
#include "spelling/dictionary_format.h"

#include <algorithm>
#include <cstring>

namespace spelling {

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

} // namespace

std::uint16_t BucketIndex(std::string_view word) {
    if (word.empty())
        return 0;
    int first = ClampLetter(word[0]);
    int second = word.size() >= 2 ? ClampLetter(word[1]) : 0;
    // "CAT" gives 2 * 26 + 0 = 52, and "Z" alone gives 25 * 26 + 0 = 650.
    return static_cast<std::uint16_t>(first * 26 + second);
}

std::size_t SharedPrefix(std::string_view a, std::string_view b) {
    std::size_t n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n])
        ++n;
    return n;
}

std::size_t PrefixCount(std::string_view previous, std::string_view word) {
    // "CAT" after "CAT" shares 3 letters but gets 2, so that "T" is still stored. The test for an
    // empty word keeps size - 1 from wrapping.
    return std::min(
        {SharedPrefix(previous, word), word.empty() ? 0 : word.size() - 1, maxPrefixCount});
}

std::size_t EncodeEntry(std::uint8_t* out, std::string_view word, std::size_t prefixCount) {
    out[0] = static_cast<std::uint8_t>(prefixCount);
    // prefixCount must not exceed the word's length, or the size wraps. "CATS" with count 3
    // becomes two bytes, 3 and "S".
    std::memcpy(out + 1, word.data() + prefixCount, word.size() - prefixCount);
    return 1 + word.size() - prefixCount;
}

void PutHeaderText(std::uint8_t* field, std::string_view text) {
    std::memset(field, 0, headerTextSize);
    const std::size_t n = std::min(text.size(), headerTextSize - 1);
    std::memcpy(field, text.data(), n);
    field[n] = headerTextEnd;
}

void PutSupplementalHeader(std::uint8_t* header, std::string_view text, std::uint16_t capacity) {
    PutHeaderText(header, text);
    Put16(header + versionOffset, formatVersion);
    Put16(header + capacityOffset, capacity);
}

} // namespace spelling
