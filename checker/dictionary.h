#pragma once
// What the correction screens ask of the spelling engine. The program gives them the real
// engine through SpellEngineDictionary; the interface keeps the screens to the four calls
// they make, in the encoding of the text being checked.

#include <cstdint>
#include <string>
#include <vector>

#include "spelling/text_speller.h"

namespace checker {

class Dictionary {
public:
    virtual ~Dictionary() = default;
    // The kind of the text whose words come from now on: words are given, and suggestions
    // returned, in its encoding.
    virtual void SetTextKind(spelling::TextKind kind) = 0;
    // word is upper-cased (a to z) and at most 32 characters.
    virtual bool LookupWord(const std::string& word) = 0;
    // The close words of a word of at most 32 characters, in the order to show.
    virtual std::vector<std::string> Suggest(const std::string& word) = 0;
    virtual void IgnoreWord(const std::string& word) = 0;
    // 0 when the word is in the user dictionary now, else why it could not be put there (an
    // engine or DOS code); the word is then accepted for the rest of the run all the same.
    virtual std::uint16_t AddWord(const std::string& word) = 0;
};

} // namespace checker
