#pragma once
// The "Spell Checker" dialog of the editor's built-in spell check: a word line, a list of
// suggestions and the buttons that decide about one unknown word. The dialog opens its own
// spelling engine and keeps it (with its ignore list) for one whole run through a document; it
// is shown once for each unknown word and closes the engine when it is destroyed.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/dialog.h"
#include "platform/ui/list_viewer.h"
#include "spelling/spell_engine.h"

namespace ui {
class InputLine;
}

namespace editor_spell {

// The dialog's commands, and the broadcast the list sends when a suggestion gets the focus.
constexpr std::uint16_t cmSpellReplace = 70;
constexpr std::uint16_t cmSpellSkip = 71;
constexpr std::uint16_t cmSpellIgnore = 72;
constexpr std::uint16_t cmSpellAdd = 73;
constexpr std::uint16_t cmSpellGuessAll = 74;
constexpr std::uint16_t cmSpellOriginal = 75;
constexpr std::uint16_t cmSuggestionFocused = 76; // infoPtr: the focused spelling::Suggestion

// How the editor sets up each engine it opens.
constexpr std::uint16_t ignoreCapacity = 100;
constexpr std::uint16_t suggestionCapacity = 25;
constexpr std::uint16_t engineOptions = spelling::SuggestSplits;
constexpr std::uint16_t lockRetries = 3;
constexpr std::uint16_t retryDelayMs = 500;
constexpr std::size_t wordLineLength = 32;
constexpr std::size_t maxOriginalLength = 255;

// The dictionaries each run opens: the main ones as one ";"-separated list, the supplemental
// one (empty when there is none), and where the first addition that the supplemental one cannot
// take makes the user's own (empty: nowhere). The program sets them once it has found them.
struct SpellDictionaries {
    std::string main;
    std::string supplemental;
    std::string personal;
};
void setSpellDictionaries(SpellDictionaries dictionaries);
const SpellDictionaries& spellDictionaries();

// The engine's retry hook: asks whether to try a locked file again; true for OK.
bool RetryPrompt(std::uint16_t handle, const char* path);
// The engine's delay hook: waits the given number of milliseconds.
void IdleDelay(std::uint16_t milliseconds);

// The record the list exchanges with its dialog.
struct SuggestionListData {
    const spelling::Suggestion* entries = nullptr;
    std::uint16_t count = 0;
    std::uint16_t focused = 0;
};

// The suggestions of the engine's last Suggest. Focusing an item broadcasts it to the dialog,
// which copies it into the word line; a press on the item that a previous press had already
// focused asks for Replace.
class SuggestionList : public ui::ListViewer {
public:
    static constexpr std::uint16_t noClick = 0x7FFF;

    SuggestionList(const ui::Rect& bounds, ui::ScrollBar* bar);

    std::size_t dataSize() const override { return sizeof(SuggestionListData); }
    void getData(void* record) override;
    void handleEvent(ui::Event& event) override;
    void setData(const void* record) override;
    void focusItem(int item) override;
    std::string getText(int item) const override;

    // Shows a new list (nullptr for none) from its first item, without announcing that item.
    void showEntries(const spelling::Suggestion* list, std::uint16_t n);
    // Moves the focus to item 0 without announcing it, so the word line keeps its text.
    void resetFocus();

    const spelling::Suggestion* entries = nullptr;
    std::uint16_t count = 0;
    std::uint16_t lastClicked = noClick;
};

class SpellCheckDialog : public ui::Dialog {
public:
    // The dialog in its place in the lower right corner of a desktop of that size.
    explicit SpellCheckDialog(ui::Point desktopSize);
    ~SpellCheckDialog() override;

    // Builds a dialog and opens its engine; nullptr on failure, with the error code and the
    // name of the file concerned (empty for a memory failure).
    static std::unique_ptr<SpellCheckDialog> create(ui::Point desktopSize, std::uint16_t& errorCode,
                                                    std::string& errorName);
    // The second half of building: opens the engine, enables Replace and focuses the word
    // line. False when the engine could not be opened.
    bool start(std::uint16_t& errorCode, std::string& errorName);

    void handleEvent(ui::Event& event) override;
    // Opens the engine with the dictionaries last given to setSpellDictionaries.
    virtual bool OpenEngine(std::uint16_t& errorCode, std::string& errorName);
    // Adds the word line's text. An addition that fails is told once a run for each reason;
    // the engine accepts the word for the rest of the run.
    void addWord();

    // Looks the word up (its first 32 characters). An unknown word goes into the word line
    // and its suggestions are computed at the next event.
    bool checkWord(std::string_view word);
    // Suggest for the word line's text; the list shows the result.
    void computeSuggestions();
    void setOriginalWord(std::string_view word);

    std::unique_ptr<spelling::SpellEngine> engine;
    ui::InputLine* wordLine = nullptr;
    SuggestionList* list = nullptr;
    bool suggestionsDue = false;
    std::string originalWord;
    std::vector<std::uint16_t> toldAddFailures; // reasons a failed addition was told for
};

// The dialog's bounds on a desktop of that size, and the same columns moved to the top rows.
ui::Rect dialogHomeBounds(ui::Point desktopSize);
ui::Rect dialogTopBounds(ui::Point desktopSize);

} // namespace editor_spell
