// The checker's dictionary calls on the real spelling engine.

#include "checker/dictionary_search.h"
#include "checker/interactive_main.h"
#include "spelling/spell_engine.h"
#include "spelling/text_speller.h"

namespace checker {

namespace {

class SpellEngineDictionary : public Dictionary {
public:
    explicit SpellEngineDictionary(std::unique_ptr<spelling::SpellEngine> opened)
        : engine(std::move(opened))
        , speller(*engine, spelling::TextKind::Cp437) {
        // The checker accepts ordinals without testing them and offers two-word splits.
        engine->SetOptions(spelling::SuggestSplits);
        engine->ClearOptions(spelling::CheckOrdinals);
        // The popup keeps the classic order unless ZEPSPELL_ORDER=ranked asks for the other.
        engine->SetSuggestOrder(
            spelling::SuggestOrderFromEnvironment(spelling::SuggestOrder::Classic));
        WaitOutLockConflicts(*engine);
    }

    void SetTextKind(spelling::TextKind kind) override { speller.SetKind(kind); }
    bool LookupWord(const std::string& word) override { return speller.Lookup(word); }
    std::vector<std::string> Suggest(const std::string& word) override {
        return speller.Suggest(word);
    }
    void IgnoreWord(const std::string& word) override { speller.Ignore(word); }
    std::uint16_t AddWord(const std::string& word) override { return speller.Add(word); }

private:
    std::unique_ptr<spelling::SpellEngine> engine; // closed when the dictionary goes
    spelling::TextSpeller speller;                 // the engine's calls in the text's encoding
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
