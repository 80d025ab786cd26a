#pragma once
// The dialogue for one word of the document scan: a known word passes silently; an unknown one
// gets the seven-choice correction menu, with the look-up list of close words and the edit box.

#include <cstdint>
#include <string>
#include <vector>

#include "checker/run_settings.h"
#include "spelling/text_speller.h"

namespace checker {

class Dictionary;
class Toolkit;

enum WordAction : int {
    WordReplaced = 0, // by a word from the look-up list
    WordLeft = 1,     // known, skipped once, or the menu left with Esc
    WordIgnored = 2,  // "Do Not Check Again"
    WordEdited = 3,   // replaced by a typed word
    WordMarked = 4,   // a "~" put in front of it
    WordAdded = 5,    // added to the user dictionary
    WordQuit = 6,     // "Quit Spell Check"
    NoWordYet = 7,
};

struct CorrectionContext {
    Toolkit& toolkit;
    Dictionary& dictionary;
    ColourSettings colours;
    bool nationalText = false;
    std::int32_t badWords = 0;
    std::vector<std::uint16_t> toldAddFailures;          // reasons a failed addition was shown for
    spelling::TextKind kind = spelling::TextKind::Cp437; // of the text being checked
};

// Where the popups of one word's dialogue go, from the word's row and column on a screen of
// the given size.
struct PopupAnchor {
    int row = 0;
    int column = 0;
};
PopupAnchor ComputePopupAnchor(int row, int column, int screenColumns, int screenRows);

// Checks one word shown at row and column; word comes back as the text that is to stand in the
// file.
WordAction CorrectWord(CorrectionContext& context, int row, int column, std::string& word);

// The edit box on its own: edits word in place and returns the key that ended the editing.
std::uint8_t EditWord(CorrectionContext& context, int anchorRow, std::string& word);

// The look-up list on its own: returns true with word set to the chosen suggestion.
bool LookUpWord(CorrectionContext& context, PopupAnchor anchor, const std::string& taken,
                std::string& word);

} // namespace checker
