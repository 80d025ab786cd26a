#pragma once
// How the document scan splits a long line for the 78-column window and which lines it leaves
// unchecked because they quote other text. Pure text rules, no screen. A code page 437 text
// counts bytes; a UTF-8 text counts characters, and its widths in screen cells.

#include <string>
#include <vector>

#include "spelling/text_speller.h"

namespace checker {

// The widest text the main window shows on one row, in cells.
constexpr std::size_t segmentWidth = 78;

struct LineCut {
    std::string first; // ends with a whole word where the text allows
    std::string rest;  // starts at the first non-blank after the cut
    bool hard = false; // cut inside a run of non-blanks, with no blank dropped
};

// Cuts a text so that its first part takes at most 78 cells and ends at a word end; the
// blanks at the cut are dropped. A word longer than the width is cut hard, between two
// characters.
LineCut CutAtWidth(const std::string& text, spelling::TextKind kind = spelling::TextKind::Cp437);

// The segments of one line: one for a short line, two or three for a longer one, and as many
// more as a line wider than that needs, each cut by CutAtWidth from what remains.
struct LineSegments {
    std::vector<std::string> parts;
    std::vector<char> hardCut; // the cut before this part was hard
    int count = 0;
};
LineSegments SplitLine(const std::string& line,
                       spelling::TextKind kind = spelling::TextKind::Cp437);

// The line as written back: the segments joined by one blank each where blanks were dropped
// at the cut (empty ones left out); a hard cut is closed again without one, so a long word or
// address is not split.
std::string JoinSegments(const LineSegments& segments);

// Whether the scan checks this segment. quotedSeen is the run's memory of a skipped segment:
// it is read by the rule for indented box lines and set whenever a segment is skipped. The
// rules look at the segment's first characters; in a UTF-8 text a letter of any script counts
// as a letter there, never as a box character.
bool SegmentIsChecked(const std::string& segment, bool skipQuotedLines, bool& quotedSeen,
                      spelling::TextKind kind = spelling::TextKind::Cp437);

// What makes words in the scan besides the letters: digits unless national text is on, and
// then, in a code page 437 text, its accented and Greek letters.
spelling::WordCharacters ScanWordCharacters(bool nationalText);

// Word characters of the scan in a code page 437 text: apostrophe and ASCII letters, digits
// unless national text is on, and then the accented and Greek letters of the PC character set.
bool IsWordCharacter(unsigned char c, bool nationalText);

// Characters the edit-word field accepts in a code page 437 text.
bool IsEditCharacter(unsigned char c, bool nationalText);

// A character typed into the edit-word field of a UTF-8 text: any printable one.
bool IsUnicodeEditCharacter(char32_t cp);

} // namespace checker
