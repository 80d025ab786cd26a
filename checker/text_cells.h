#pragma once
// Text of either kind in the checker's cells. A code page 437 text takes one cell per byte, as
// it always did; a UTF-8 text one per character (a code point with the marks that join it),
// two for a wide one. The scan's cuts, its word columns, the screen and the popups all measure
// here, so that they agree on every column and no character is ever cut in two.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "checker/video_port.h"
#include "platform/screen/screen.h"
#include "spelling/text_speller.h"

namespace checker {

using spelling::TextKind;

// One character of a text, as a cell shows it.
struct TextCell {
    Cell cell;        // a wide character's first cell; its right half follows it
    std::size_t size; // bytes of the text the character takes, at least 1
    int width;        // cells: 1, or 2 for a wide character
};

// The character at byte at (the start of a character, before the text's end) in attr.
TextCell CellAt(std::string_view text, std::size_t at, TextKind kind, std::uint8_t attr);

// The right half that follows a wide cell.
Cell RightHalfOf(const Cell& wide);

// The checker's cell and the screen layer's, which hold the same character.
Cell FromScreenCell(const screen::Cell& cell);
screen::Cell ToScreenCell(const Cell& cell);

// The cells text takes.
int TextWidth(std::string_view text, TextKind kind);

// The bytes of the longest start of text that takes at most cells cells; a character that
// does not fit whole is left out.
std::size_t FitWidth(std::string_view text, TextKind kind, int cells);

// text cut to at most cells cells and padded with blanks to exactly that many.
std::string PadToWidth(std::string_view text, TextKind kind, int cells);

// The bytes of the first count characters of text (all of it when it has fewer).
std::size_t CharactersPrefix(std::string_view text, TextKind kind, std::size_t count);

// The number of characters in text.
std::size_t CountCharacters(std::string_view text, TextKind kind);

// Where the character before byte at begins (0 at the start).
std::size_t PreviousCharacter(std::string_view text, TextKind kind, std::size_t at);

// A typed or pasted character as the text's kind writes it: the code page 437 byte of a code
// page 437 text (empty when the code page lacks it), UTF-8 for a UTF-8 text.
std::string CharacterText(char32_t cp, TextKind kind);

// The cells shown as the terminal shows them, in UTF-8 (a right half adds nothing); for tests.
std::string CellsAsUtf8(const Cell* cells, std::size_t count);

} // namespace checker
