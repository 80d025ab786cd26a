#pragma once
// UTF-8 text as screen cells: the cell a character fills, how many cells a text takes, and a
// text laid out into a row of cells with clipping. The screen, the framework's draw buffers
// and the editor's views all go through these, so they agree on every column.
//
// A character is one code point with the marks that join it (unicode::joins). It takes the
// cells unicode::cellWidth gives its first code point, except for three stand-ins that keep
// the columns where they are, one cell each:
//  - a byte that starts no valid UTF-8 sequence shows as U+FFFD (the replacement character);
//  - a code point that is not printable (unicode::isPrintable) shows as U+FFFD, its marks with it;
//  - a mark with nothing before it to join (the start of a text, or after a control) is drawn
//    on a dotted circle, U+25CC, as character charts show marks; a lone mark that is itself
//    two cells wide (an emoji skin tone) is drawn as it is.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/screen/screen.h"

namespace screen {

constexpr char32_t replacementStandIn = 0xFFFD;
constexpr char32_t markBase = 0x25CC;

// A blank cell: a space in attr.
constexpr Cell blankCell(std::uint8_t attr) {
    return Cell{' ', attr};
}

// The right half that follows a wide cell.
Cell rightHalfOf(const Cell& wide);

// The code page 437 byte that shows exactly the code point cp (no look-alikes), or -1. Code
// points below U+0080 are their own byte, controls included (the screen shows them as the
// code page's glyphs).
int exactCp437(char32_t cp);

// One character at the start of a UTF-8 text, as the screen shows it.
struct TextChar {
    Cell cell;     // in the attribute asked for; for a wide character its first cell
    int bytes = 0; // bytes of the text it takes, at least 1 (the whole character, even where
                   // the cell keeps only the code points that fit)
};

// The character that starts utf8, which must not be empty.
TextChar nextChar(std::string_view utf8, std::uint8_t attr = 0x07);

// Code points as UTF-8; a value that is no code point (a surrogate, past U+10FFFF) becomes
// U+FFFD.
std::string codePointsToUtf8(std::u32string_view text);

// The cells utf8 takes on the screen.
int textWidth(std::string_view utf8);

// Lays utf8 out into row from column col (which may lie left of 0), in attr, writing only the
// cells of columns [clipLeft, clipRight) (clamped to the row). A wide character cut by either
// edge leaves a blank in its one cell inside, and a wide character of the row whose other half
// the text overwrote is blanked. Returns the column after the text, or a column at or past
// clipRight when the text runs beyond it (the rest is not read).
int layoutUtf8(std::span<Cell> row, int col, std::string_view utf8, std::uint8_t attr, int clipLeft,
               int clipRight);

// Blanks the halves of wide characters that have lost their other half among the cells of
// [from - 1, to] of row: a wide cell not followed by its right half, a right half not after a
// wide cell; a right half that stays takes the attribute of its wide cell. Call it after
// writing the cells [from, to) in any other way.
void mendWide(std::span<Cell> row, int from, int to);

// The same after writing only one-cell characters into [from, to): only the wide characters
// at its two ends can have lost a half.
void mendEdges(std::span<Cell> row, int from, int to);

// Copies source into row from column col (the part that fits), as cells cut out of another
// row: a right half first or a wide cell last among them, whose other half stayed behind, is
// blanked, and so is a wide character of the row whose other half they overwrote.
void copyCells(std::span<Cell> row, int col, std::span<const Cell> source);

} // namespace screen
