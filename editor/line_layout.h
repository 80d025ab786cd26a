#pragma once
// One line of an editor's text laid out into screen cells, the selection in its colour: each
// byte a cell of code page 437 in a code page 437 text, each character one or two cells in a
// UTF-8 text, a TAB as blanks to the next multiple of 8.

#include <cstdint>
#include <span>

#include "platform/screen/screen.h"

namespace editor {

class EditorCore;

// Lays out the line that starts at linePos into cells [0, width) (cells holds at least width):
// colours has the normal attribute in its low byte and the selected one in its high byte. A
// CR ends the line and the rest is blank in the colour of the place it stands (so a selection
// that goes on past the line end is shown to the edge); past the text's end the rest is blank
// in the normal colour. A wide character that the width cuts leaves a blank.
void layoutLine(const EditorCore& text, std::span<screen::Cell> cells, std::uint16_t linePos,
                int width, std::uint16_t colours);

} // namespace editor
