// The checker's dictionary calls on the real spelling engine.

#include "checker/dictionary_search.h"
#include "checker/interactive_main.h"
#include "spelling/spell_engine.h"

namespace checker {

namespace {

class SpellEngineDictionary : public Dictionary {
public:
    explicit SpellEngineDictionary(std::unique_ptr<spelling::SpellEngine> opened)
        : engine(std::move(opened)) {
        // The checker accepts ordinals without testing them and offers two-word splits.
        engine->SetOptions(spelling::SuggestSplits);
        engine->ClearOptions(spelling::CheckOrdinals);
        // The popup keeps the classic order unless ZEPSPELL_ORDER=ranked asks for the other.
        engine->SetSuggestOrder(
            spelling::SuggestOrderFromEnvironment(spelling::SuggestOrder::Classic));
        WaitOutLockConflicts(*engine);
    }

    bool LookupWord(const std::string& word) override { return engine->LookupWord(word); }

    std::vector<std::string> Suggest(const std::string& word) override {
        std::uint16_t count = 0;
        const spelling::Suggestion* list = engine->Suggest(word, count);
        std::vector<std::string> words;
        for (std::uint16_t i = 0; list != nullptr && i < count; ++i)
            words.emplace_back(list[i].View());
        return words;
    }

    void IgnoreWord(const std::string& word) override { engine->IgnoreWord(word); }
    std::uint16_t AddWord(const std::string& word) override { return engine->AddWord(word); }

private:
    std::unique_ptr<spelling::SpellEngine> engine; // closed when the dictionary goes
};

} // namespace

OpenedDictionaries OpenSpellEngine(const std::string& mainNames,
                                   const std::string& supplementalName,
                                   const std::string& personalName) {
    OpenedDictionaries opened;
    std::unique_ptr<spelling::SpellEngine> engine = spelling::SpellEngine::Open(
        mainNames, supplementalName, 100, 25, opened.errorCode, opened.errorName);
    if (engine) {
        engine->SetPersonalDictionary(personalName);
        opened.dictionary = std::make_unique<SpellEngineDictionary>(std::move(engine));
    }
    return opened;
}

} // namespace checker
