/*
 * Turns word lists into complete dictionary images in memory. Words are normalised, sorted and
 * made unique first, because both the prefix compression and the binary search for resident words
 * rely on that order. The main image starts as a zeroed header; the resident sections and then the
 * buckets are appended, and their positions are written back into the header tables as they become
 * known. When a build returns false, the image may be partly filled and must not be used.
 */
#include "tools/dictbuild/dict_writer.h"

#include <algorithm>
#include <cstdio>

#include "spelling/dictionary_format.h"

namespace dictbuild {

using spelling::BucketIndex;
using spelling::Put16;
using spelling::Put32;

std::string NormaliseWord(std::string_view raw) {
    // Only trailing blanks and line ends are trimmed, before the length is measured; a leading
    // blank makes the word fail the character check below.
    while (!raw.empty() && (raw.back() == '\r' || raw.back() == '\n' || raw.back() == ' '))
        raw.remove_suffix(1);
    if (raw.empty() || raw.size() > spelling::maxWordLength)
        return {};
    std::string w;
    for (char c : raw) {
        // Converts ASCII letters only, so the result does not depend on the locale; a word with
        // any other letter is rejected whole.
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (!((c >= 'A' && c <= 'Z') || c == '\''))
            return {};
        w.push_back(c);
    }
    if (w[0] < 'A' || w[0] > 'Z')
        return {};
    // Drops CAT'S but keeps DOGS' and a plain S.
    if (w.size() >= 2 && w[w.size() - 2] == '\'' && w.back() == 'S')
        return {};
    return w;
}

void SortUnique(std::vector<std::string>& words) {
    // Sorting must come first, since std::unique removes only equal neighbours.
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
}

std::vector<std::string> NormaliseList(const std::vector<std::string>& raw) {
    std::vector<std::string> words;
    for (const std::string& r : raw)
        if (std::string w = NormaliseWord(r); !w.empty())
            words.push_back(std::move(w));
    // Comes after normalising because different raw words can meet in one form, as cat and Cat
    // both become CAT.
    SortUnique(words);
    return words;
}

// CAT, CATS, COT become 0 CAT, 3 S, 1 OT: nine bytes for ten letters. The first word is compared
// with an empty one, so its count is 0 and a block can be decoded without anything before it.
std::vector<std::uint8_t> EncodeBlock(const std::vector<std::string>& words) {
    std::vector<std::uint8_t> out;
    std::string_view previous;
    std::uint8_t entry[1 + spelling::maxWordLength];
    for (const std::string& w : words) {
        const std::size_t n = spelling::EncodeEntry(entry, w, spelling::PrefixCount(previous, w));
        out.insert(out.end(), entry, entry + n);
        // A view, not a copy; it stays valid because it refers to the caller's vector, not to a
        // loop temporary.
        previous = w;
    }
    return out;
}

std::vector<std::uint8_t> HeaderBytes(std::string_view text) {
    std::vector<std::uint8_t> out(spelling::headerTextSize);
    spelling::PutHeaderText(out.data(), text);
    return out;
}

bool BuildMain(const MainInput& input, std::vector<std::uint8_t>& image, std::string& error) {
    // The zero fill matters later: a bucket without words is skipped below and keeps offset 0.
    image.assign(spelling::dictionaryHeaderSize, 0);
    spelling::PutHeaderText(image.data(), input.header);
    Put16(image.data() + spelling::versionOffset, spelling::formatVersion);

    // Resident block: one section per first letter, each a word block of its own.
    std::vector<std::uint8_t> resident;
    for (int letter = 0; letter < spelling::sectionCount; ++letter) {
        std::vector<std::string> section;
        // Reads w[0] unchecked, so resident words must be non-empty, as normalised ones are.
        for (const std::string& w : input.resident)
            if (w[0] - 'A' == letter)
                section.push_back(w);
        std::vector<std::uint8_t> bytes = EncodeBlock(section);
        // Checked before appending, so every offset and length written below fits its 16-bit
        // field.
        if (resident.size() + bytes.size() > spelling::maxBlockSize) {
            error = "the resident words need more than 65520 bytes; give fewer frequent words";
            return false;
        }
        std::uint8_t* entry = image.data() + spelling::sectionTableOffset + 4 * letter;
        // Each table entry is a 16-bit offset from the start of the resident block, then a 16-bit
        // length. The first section with words also has offset 0, so only the length tells it from
        // an empty one.
        Put16(entry, bytes.empty() ? 0 : resident.size());
        Put16(entry + 2, bytes.size());
        resident.insert(resident.end(), bytes.begin(), bytes.end());
    }
    Put16(image.data() + spelling::residentLengthOffset, resident.size());
    Put32(image.data() + spelling::residentOffsetOffset,
          resident.empty() ? 0 : spelling::dictionaryHeaderSize);
    image.insert(image.end(), resident.begin(), resident.end());

    std::vector<std::vector<std::string>> buckets(spelling::bucketCount);
    for (const std::string& w : input.words)
        if (!std::binary_search(input.resident.begin(), input.resident.end(), w))
            buckets[BucketIndex(w)].push_back(w);
    // An engine sizes its bucket buffer by the largest bucket and cannot open a dictionary
    // whose buckets are all empty; when every word is resident, one stays in a bucket too.
    if (std::all_of(buckets.begin(), buckets.end(), [](const auto& b) { return b.empty(); }) &&
        !input.resident.empty())
        buckets[BucketIndex(input.resident.back())].push_back(input.resident.back());
    // Buckets are appended in index order without gaps, and only their start is recorded. A bucket
    // therefore ends where the next non-empty one starts, or at the end of the image.
    for (int b = 0; b < spelling::bucketCount; ++b) {
        if (buckets[b].empty())
            continue;
        std::vector<std::uint8_t> bytes = EncodeBlock(buckets[b]);
        if (bytes.size() > spelling::maxBlockSize) {
            char msg[160];
            // Turns the index back into its two letters: 53 is 2 * 26 + 1, shown as CB.
            std::snprintf(msg, sizeof msg,
                          "bucket %c%c needs %zu bytes, more than the 65520 a bucket may hold",
                          'A' + b / 26, 'A' + b % 26, bytes.size());
            error = msg;
            return false;
        }
        // Subtracting on the right avoids a sum that could wrap where size_t has 32 bits;
        // bytes.size() is already at most 65520, so the difference cannot go below zero.
        if (image.size() > 0xFFFFFFFFu - bytes.size()) {
            error = "the dictionary would pass 4 GB";
            return false;
        }
        Put32(image.data() + spelling::bucketTableOffset + 4 * b,
              static_cast<std::uint32_t>(image.size()));
        image.insert(image.end(), bytes.begin(), bytes.end());
    }
    return true;
}

bool BuildSupplemental(std::string_view header, std::uint32_t capacity,
                       const std::vector<std::string>& words, std::vector<std::uint8_t>& image,
                       std::string& error) {
    // Also guarantees that the cast to 16 bits below loses nothing.
    if (capacity < 1 || capacity > spelling::maxBlockSize) {
        error = "the capacity must be 1 to 65520 bytes";
        return false;
    }
    image.assign(spelling::supplementalHeaderSize, 0);
    spelling::PutSupplementalHeader(image.data(), header, static_cast<std::uint16_t>(capacity));
    std::vector<std::uint8_t> block = EncodeBlock(words);
    // The limit applies to the encoded bytes, not to the letters or the number of words.
    if (block.size() > capacity) {
        error = "the words do not fit within the capacity";
        return false;
    }
    // Only the bytes in use are appended; the image is not padded to the capacity.
    image.insert(image.end(), block.begin(), block.end());
    return true;
}

} // namespace dictbuild
