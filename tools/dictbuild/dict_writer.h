#pragma once
// Writes the two dictionary file formats from word lists: the main dictionary with its 676
// buckets and 26 resident sections, and the supplemental dictionary. Used by the dictbuild
// program and by tests that need dictionaries of their own.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dictbuild {

// The form a word takes in a dictionary: upper case, 1 to 32 characters of A-Z and the
// apostrophe, starting with a letter. Returns an empty string for a word that has no such form,
// and for a possessive ('S at the end), which the lookup strips before it searches.
std::string NormaliseWord(std::string_view raw);

// Sorts in byte order and removes duplicates.
void SortUnique(std::vector<std::string>& words);

// The dictionary forms of raw words (those that have one), sorted and unique.
std::vector<std::string> NormaliseList(const std::vector<std::string>& raw);

// Prefix-compressed word block of words already sorted and unique.
std::vector<std::uint8_t> EncodeBlock(const std::vector<std::string>& words);

// The 80-byte header text: the text, a Ctrl-Z, then zeros. The text is cut to leave room for
// the Ctrl-Z.
std::vector<std::uint8_t> HeaderBytes(std::string_view text);

struct MainInput {
    std::string header;
    std::vector<std::string> words;    // sorted, unique, normalised
    std::vector<std::string> resident; // sorted, unique, normalised; kept out of the buckets
};

// Builds a main dictionary image. On input that cannot fit the format, returns false and
// says why in error.
bool BuildMain(const MainInput& input, std::vector<std::uint8_t>& image, std::string& error);

// Builds a supplemental dictionary image with the given capacity (1..65520) and words.
bool BuildSupplemental(std::string_view header, std::uint32_t capacity,
                       const std::vector<std::string>& words, std::vector<std::uint8_t>& image,
                       std::string& error);

} // namespace dictbuild
