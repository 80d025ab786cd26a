#pragma once
// The two dictionary file layouts as the engine reads them: the 2896-byte main header image with
// its bucket and resident-section tables, and the header text check.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "spelling/dictionary_format.h"

namespace spelling {

constexpr std::string_view mainKind = "ORBEN WORDCRAFT CO";
constexpr std::string_view supplementalKind = "SUPPLEMENTAL DICTIONARY";

// Copy of the first 2896 bytes of a main dictionary, read through the layout's offsets.
struct DictionaryHeader {
    std::uint8_t bytes[dictionaryHeaderSize] = {};

    std::uint16_t Version() const { return Get16(bytes + versionOffset); }
    std::uint16_t ResidentLength() const { return Get16(bytes + residentLengthOffset); }
    std::uint32_t ResidentOffset() const { return Get32(bytes + residentOffsetOffset); }
    std::uint32_t BucketOffset(std::uint16_t b) const {
        return Get32(bytes + bucketTableOffset + 4 * b);
    }
    // Section of first letter 0..25 within the resident block.
    std::uint16_t SectionOffset(int letter) const {
        return Get16(bytes + sectionTableOffset + 4 * letter);
    }
    std::uint16_t SectionLength(int letter) const {
        return Get16(bytes + sectionTableOffset + 4 * letter + 2);
    }
};

// Does the 80-byte header text name a dictionary of this kind? The text ends at its first
// Ctrl-Z; upper-cased, it must begin with LEXIKOTE and contain the kind string.
bool HeaderText(const std::uint8_t* text, std::string_view kind);

// The size in bytes of bucket b: up to the next non-empty bucket, or for the last one to the
// end of the file. 0 for an empty bucket.
std::uint32_t BucketSize(const DictionaryHeader& header, std::uint32_t fileSize, std::uint16_t b);

// Are the tables of a main dictionary consistent with a file of this size: buckets in ascending
// order inside the file, none over maxBlockSize, the resident block inside the file and every
// section inside the resident block? An image that fails this cannot be read safely.
bool LayoutIsSound(const DictionaryHeader& header, std::uint32_t fileSize);

} // namespace spelling
