#include "tools/dictbuild/dict_writer.h"

#include <algorithm>
#include <cstdio>

namespace dictbuild {

namespace {

constexpr std::size_t headerSize = 2896;
constexpr std::size_t bucketTable = 88;
constexpr std::size_t sectionTable = 2792;
constexpr std::size_t maxBlock = 65520;

void Put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    out[at] = static_cast<std::uint8_t>(v);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    Put16(out, at, v & 0xFFFF);
    Put16(out, at + 2, v >> 16);
}

int Bucket(const std::string& w) {
    auto clamp = [](char c) { return c < 'A' ? 0 : c > 'Z' ? 25 : c - 'A'; };
    return clamp(w[0]) * 26 + (w.size() > 1 ? clamp(w[1]) : 0);
}

} // namespace

std::string NormaliseWord(std::string_view raw) {
    while (!raw.empty() && (raw.back() == '\r' || raw.back() == '\n' || raw.back() == ' '))
        raw.remove_suffix(1);
    if (raw.empty() || raw.size() > 32)
        return {};
    std::string w;
    for (char c : raw) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (!((c >= 'A' && c <= 'Z') || c == '\''))
            return {};
        w.push_back(c);
    }
    if (w[0] < 'A' || w[0] > 'Z')
        return {};
    if (w.size() >= 2 && w[w.size() - 2] == '\'' && w.back() == 'S')
        return {};
    return w;
}

void SortUnique(std::vector<std::string>& words) {
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
}

std::vector<std::uint8_t> EncodeBlock(const std::vector<std::string>& words) {
    std::vector<std::uint8_t> out;
    const std::string* prev = nullptr;
    for (const std::string& w : words) {
        std::size_t k = 0;
        if (prev != nullptr)
            while (k < w.size() && k < prev->size() && k < 31 && w[k] == (*prev)[k])
                ++k;
        // A word that begins its predecessor shares all of itself, which would leave no
        // suffix; sorting makes that impossible, but keep one character just in case.
        if (k == w.size())
            --k;
        out.push_back(static_cast<std::uint8_t>(k));
        out.insert(out.end(), w.begin() + static_cast<std::ptrdiff_t>(k), w.end());
        prev = &w;
    }
    return out;
}

std::vector<std::uint8_t> HeaderBytes(std::string_view text) {
    std::vector<std::uint8_t> out(80, 0);
    std::size_t n = std::min<std::size_t>(text.size(), 79);
    std::copy_n(text.begin(), n, out.begin());
    out[n] = 0x1A;
    return out;
}

bool BuildMain(const MainInput& input, std::vector<std::uint8_t>& image, std::string& error) {
    image.assign(headerSize, 0);
    std::vector<std::uint8_t> header = HeaderBytes(input.header);
    std::copy(header.begin(), header.end(), image.begin());
    Put16(image, 80, 1);

    // Resident block: one section per first letter, each a word block of its own.
    std::vector<std::uint8_t> resident;
    for (int letter = 0; letter < 26; ++letter) {
        std::vector<std::string> section;
        for (const std::string& w : input.resident)
            if (w[0] - 'A' == letter)
                section.push_back(w);
        std::vector<std::uint8_t> bytes = EncodeBlock(section);
        if (resident.size() + bytes.size() > maxBlock) {
            error = "the resident words need more than 65520 bytes; give fewer frequent words";
            return false;
        }
        Put16(image, sectionTable + 4 * letter, bytes.empty() ? 0 : resident.size());
        Put16(image, sectionTable + 4 * letter + 2, bytes.size());
        resident.insert(resident.end(), bytes.begin(), bytes.end());
    }
    Put16(image, 82, resident.size());
    Put32(image, 84, resident.empty() ? 0 : headerSize);
    image.insert(image.end(), resident.begin(), resident.end());

    std::vector<std::vector<std::string>> buckets(676);
    for (const std::string& w : input.words)
        if (!std::binary_search(input.resident.begin(), input.resident.end(), w))
            buckets[Bucket(w)].push_back(w);
    // An engine sizes its bucket buffer by the largest bucket and cannot open a dictionary
    // whose buckets are all empty; when every word is resident, one stays in a bucket too.
    if (std::all_of(buckets.begin(), buckets.end(), [](const auto& b) { return b.empty(); }) &&
        !input.resident.empty())
        buckets[Bucket(input.resident.back())].push_back(input.resident.back());
    for (int b = 0; b < 676; ++b) {
        if (buckets[b].empty())
            continue;
        std::vector<std::uint8_t> bytes = EncodeBlock(buckets[b]);
        if (bytes.size() > maxBlock) {
            char msg[160];
            std::snprintf(msg, sizeof msg,
                          "bucket %c%c needs %zu bytes, more than the 65520 a bucket may hold",
                          'A' + b / 26, 'A' + b % 26, bytes.size());
            error = msg;
            return false;
        }
        if (image.size() > 0xFFFFFFFFu - bytes.size()) {
            error = "the dictionary would pass 4 GB";
            return false;
        }
        Put32(image, bucketTable + 4 * b, static_cast<std::uint32_t>(image.size()));
        image.insert(image.end(), bytes.begin(), bytes.end());
    }
    return true;
}

bool BuildSupplemental(std::string_view header, std::uint32_t capacity,
                       const std::vector<std::string>& words, std::vector<std::uint8_t>& image,
                       std::string& error) {
    if (capacity < 1 || capacity > maxBlock) {
        error = "the capacity must be 1 to 65520 bytes";
        return false;
    }
    image = HeaderBytes(header);
    image.resize(84, 0);
    Put16(image, 80, 1);
    Put16(image, 82, capacity);
    std::vector<std::uint8_t> block = EncodeBlock(words);
    if (block.size() > capacity) {
        error = "the words do not fit within the capacity";
        return false;
    }
    image.insert(image.end(), block.begin(), block.end());
    return true;
}

} // namespace dictbuild
