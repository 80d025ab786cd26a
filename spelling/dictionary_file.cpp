/*
 * Judges whether a header text names the wanted kind of dictionary and whether a main header's
 * tables fit a file of the given size. The file stores no bucket sizes, so they are derived from
 * the offsets of later buckets, and the layout check applies its size limit to the same derived
 * values.
 */
#include "spelling/dictionary_file.h"

#include <algorithm>

namespace spelling {

bool HeaderText(const std::uint8_t* text, std::string_view kind) {
    char upper[headerTextSize];
    std::size_t n = 0;
    while (n < headerTextSize && text[n] != headerTextEnd) {
        char c = static_cast<char>(text[n]);
        upper[n++] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    std::string_view s(upper, n);
    return s.starts_with("LEXIKOTE") && s.find(kind) != std::string_view::npos;
}

std::uint32_t BucketSize(const DictionaryHeader& header, std::uint32_t fileSize, std::uint16_t b) {
    std::uint32_t offset = header.BucketOffset(b);
    if (offset == 0)
        return 0;
    // With offsets 3000, 0 and 3500, the first bucket skips the empty one and gets 500 bytes. A
    // next offset that lies lower gives 0 instead of a wrapped difference.
    for (std::uint16_t next = b + 1; next < bucketCount; ++next)
        if (std::uint32_t o = header.BucketOffset(next); o != 0)
            return o > offset ? o - offset : 0;
    return fileSize > offset ? fileSize - offset : 0;
}

bool LayoutIsSound(const DictionaryHeader& header, std::uint32_t fileSize) {
    std::uint32_t residentEnd = dictionaryHeaderSize;
    if (std::uint16_t length = header.ResidentLength(); length > 0) {
        std::uint32_t offset = header.ResidentOffset();
        // The offset is compared with fileSize before the subtraction, which would otherwise wrap
        // to a huge number and let a bad length pass.
        if (offset < dictionaryHeaderSize || offset > fileSize || fileSize - offset < length)
            return false;
        residentEnd = offset + length;
    }
    for (int letter = 0; letter < sectionCount; ++letter) {
        // Added in 32 bits: offset 65000 and length 1000 make 66000, where 16 bits would wrap to
        // 464 and seem to fit.
        std::uint32_t end =
            std::uint32_t{header.SectionOffset(letter)} + header.SectionLength(letter);
        if (header.SectionLength(letter) > 0 && end > header.ResidentLength())
            return false;
    }
    // Buckets follow the header and the resident block, each after the one before, and the
    // last one ends the file.
    std::uint32_t previous = 0;
    for (std::uint16_t b = 0; b < bucketCount; ++b) {
        std::uint32_t offset = header.BucketOffset(b);
        if (offset == 0)
            continue;
        // Two equal offsets make an empty bucket, which harms nothing.
        if (offset < residentEnd || offset > fileSize || offset < previous)
            return false;
        previous = offset;
    }
    for (std::uint16_t b = 0; b < bucketCount; ++b)
        if (BucketSize(header, fileSize, b) > maxBlockSize)
            return false;
    return true;
}

} // namespace spelling
