#pragma once
// A word list standing in for the spelling engine where a test needs exact suggestions.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "checker/dictionary.h"

namespace checker {

class FakeDictionary : public Dictionary {
public:
    std::set<std::string> known; // upper case
    std::map<std::string, std::vector<std::string>> suggestions;
    std::vector<std::string> ignored, added;
    std::uint16_t addFailure = 0; // what AddWord answers; a refused word is accepted all the same
    spelling::TextKind kind = spelling::TextKind::Cp437; // as the scan set it

    void SetTextKind(spelling::TextKind k) override { kind = k; }
    bool LookupWord(const std::string& word) override { return known.count(word) != 0; }
    std::vector<std::string> Suggest(const std::string& word) override {
        auto it = suggestions.find(word);
        return it == suggestions.end() ? std::vector<std::string>{} : it->second;
    }
    void IgnoreWord(const std::string& word) override { Accept(word, ignored); }
    std::uint16_t AddWord(const std::string& word) override {
        Accept(word, added);
        return addFailure;
    }

private:
    void Accept(const std::string& word, std::vector<std::string>& list) {
        list.push_back(word);
        std::string upper = word;
        for (char& c : upper)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        known.insert(upper);
    }
};

} // namespace checker
