#pragma once
// How the document scan splits a long line for the 78-column window and which lines it leaves
// unchecked because they quote other text. Pure text rules, no screen.

#include <string>

namespace checker {

// The widest text the main window shows on one row.
constexpr std::size_t segmentWidth = 78;

struct LineCut {
    std::string first; // ends with a whole word where the text allows
    std::string rest;  // starts at the first non-blank after the cut
    bool hard = false; // cut inside a run of non-blanks, with no blank dropped
};

// Cuts a text so that its first part holds at most 78 characters and ends at a word end;
// the blanks at the cut are dropped. A word longer than the width is cut hard.
LineCut CutAtWidth(const std::string& text);

// The segments of one line: one for a short line, two or three for a longer one. The third
// holds everything that remains, however long.
struct LineSegments {
    std::string parts[3];
    bool hardCut[3] = {}; // the cut before this part was hard
    int count = 0;
};
LineSegments SplitLine(const std::string& line);

// The line as written back: the segments joined by one blank each where blanks were dropped
// at the cut (empty ones left out); a hard cut is closed again without one, so a long word or
// address is not split.
std::string JoinSegments(const LineSegments& segments);

// Whether the scan checks this segment. quotedSeen is the run's memory of a skipped segment:
// it is read by the rule for indented box lines and set whenever a segment is skipped.
bool SegmentIsChecked(const std::string& segment, bool skipQuotedLines, bool& quotedSeen);

// Word characters of the scan: apostrophe and ASCII letters, digits unless national text is
// on, and then the accented and Greek letters of the PC character set.
bool IsWordCharacter(unsigned char c, bool nationalText);

// Characters the edit-word field accepts.
bool IsEditCharacter(unsigned char c, bool nationalText);

} // namespace checker
