#pragma once
// The edit window of the editor program: a TextEditWindow that also runs the built-in spell
// check on cmSpellCheck. It walks its text word by word, selects each word that the engine
// does not know and lets the user decide about it in the "Spell Checker" dialog.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "editor/file_text_editor.h"
#include "editor/text/editor_core.h"

namespace ui {
class StreamRegistry;
}

namespace editor_spell {

class SpellCheckDialog;

constexpr std::uint16_t streamSpellEditWindow = 80;

// The next word of the text from scanPosition on: false at the text's end. Otherwise
// wordStart is its first position, scanPosition the position after it and word its text (at
// most 255 bytes; a longer run is still passed over whole). In a code page 437 text a word is
// a run of the apostrophe, 0 to 9, A to Z and a to z; in a UTF-8 text a run of whole
// characters: letters of any script with their marks, digits and apostrophes (the
// typographic one between letters), and a long word is cut where a character ends.
bool nextWord(std::string_view text, editor::TextKind kind, std::uint16_t& scanPosition,
              std::uint16_t& wordStart, std::string& word);
// The same over an editor's text, which it copies: for one word, not for a walk.
bool nextWord(const editor::EditorCore& text, std::uint16_t& scanPosition, std::uint16_t& wordStart,
              std::string& word);

class SpellEditWindow : public editor::TextEditWindow {
public:
    SpellEditWindow(const ui::Rect& bounds, const std::string& name, std::int16_t windowNumber);
    // Loaded and stored exactly as a TextEditWindow; the scan fields are not kept.
    explicit SpellEditWindow(ui::Stream& in);

    void handleEvent(ui::Event& event) override;
    std::uint16_t streamType() const override { return streamSpellEditWindow; }
    // The error box for an engine that could not be opened.
    virtual void ShowSpellError(std::uint16_t code, const std::string& text);

    // The whole spell check of the window's text.
    void runSpellCheck();
    // Builds the run's dialog; tests replace it to reach the dialog before it is shown.
    virtual std::unique_ptr<SpellCheckDialog> createDialog(std::uint16_t& errorCode,
                                                           std::string& errorName);

    std::uint16_t wordStart = 0;
    std::uint16_t scanPosition = 0;
};

// "Error " with the code in four places, ": " and the text.
std::string spellErrorText(std::uint16_t code, const std::string& text);

// Registers the window's stored form under its type number.
void registerSpellStreamTypes(ui::StreamRegistry& registry);

} // namespace editor_spell
