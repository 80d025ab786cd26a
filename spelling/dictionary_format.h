#pragma once
// The layout of the two dictionary files, for the engine that reads them and the builder that
// writes them (tools/dictbuild). All numbers are little-endian and unsigned.
//
// A main dictionary begins with a 2896-byte header: an 80-byte header text, the version (16
// bits) at 80, the resident block's length (16 bits) at 82 and its offset (32 bits) at 84, the
// offsets of the 676 buckets (32 bits each, 0 for an empty bucket) from 88, and from 2792 the
// offset and length (16 bits each) of the 26 resident sections, one per first letter, inside the
// resident block. The resident block and the buckets follow; a bucket runs to the next non-empty
// one or to the end of the file.
//
// A supplemental (user) dictionary is the header text, the version (16 bits) at 80, its
// capacity in bytes (16 bits) at 82 and its word block from 84 to the end of the file.
//
// Buckets, sections and the supplemental block are word blocks: the words in byte order, each
// an entry of one prefix count (below 20h: how many leading characters it shares with the word
// before it) and the characters after the shared prefix, with no terminator.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace spelling {

// The header text: up to 80 bytes, ended by a Ctrl-Z where it is shorter.
constexpr std::size_t headerTextSize = 80;
constexpr std::uint8_t headerTextEnd = 0x1A;
constexpr std::size_t versionOffset = 80;
constexpr std::uint16_t formatVersion = 1;

// Main dictionaries.
constexpr std::size_t residentLengthOffset = 82;
constexpr std::size_t residentOffsetOffset = 84;
constexpr std::size_t bucketTableOffset = 88;
constexpr std::size_t sectionTableOffset = 2792;
constexpr std::size_t dictionaryHeaderSize = 2896;
constexpr std::uint16_t bucketCount = 676;
constexpr int sectionCount = 26;

// Supplemental dictionaries. The first byte of the word block is also the lock that guards
// additions.
constexpr std::size_t capacityOffset = 82;
constexpr std::uint32_t supplementalBlockOffset = 84;
constexpr std::size_t supplementalHeaderSize = supplementalBlockOffset;

// Largest block the engine allocates, and so the largest bucket, resident block or
// supplemental capacity.
constexpr std::uint32_t maxBlockSize = 65520;

// Longest word the engine stores or looks up.
constexpr int maxWordLength = 32;
// A byte below this value starts a new entry and is its prefix count.
constexpr std::uint8_t firstWordChar = 0x20;
constexpr std::size_t maxPrefixCount = firstWordChar - 1;

inline std::uint16_t Get16(const std::uint8_t* at) {
    return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}
inline std::uint32_t Get32(const std::uint8_t* at) {
    return Get16(at) | static_cast<std::uint32_t>(Get16(at + 2)) << 16;
}
inline void Put16(std::uint8_t* at, std::uint32_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}
inline void Put32(std::uint8_t* at, std::uint32_t value) {
    Put16(at, value & 0xFFFF);
    Put16(at + 2, value >> 16);
}

// Bucket number 0..675 of a word, from its first two letters clamped into A..Z (lower case
// taken as upper); a word of one letter has A as its second.
std::uint16_t BucketIndex(std::string_view word);

// Number of leading characters two words share.
std::size_t SharedPrefix(std::string_view a, std::string_view b);

// The prefix count of word's entry after previous: the characters they share, at most
// maxPrefixCount and never the whole word (an entry keeps at least one character).
std::size_t PrefixCount(std::string_view previous, std::string_view word);

// Writes word's entry with the given prefix count at out, which holds 1 + maxWordLength bytes;
// returns its length.
std::size_t EncodeEntry(std::uint8_t* out, std::string_view word, std::size_t prefixCount);

// The header text field: text cut to leave room for the Ctrl-Z that ends it, then zeros.
void PutHeaderText(std::uint8_t* field, std::string_view text);

// The header of a supplemental dictionary with no words yet: text, version 1 and capacity.
void PutSupplementalHeader(std::uint8_t* header, std::string_view text, std::uint16_t capacity);

} // namespace spelling
