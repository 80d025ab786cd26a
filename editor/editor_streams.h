#pragma once
// The stored form of an editor's own fields, shared by every stored editor class: buffer size,
// modes, jump text, bookmarks, margins, the program-wide printing values and the tab ruler. The
// text itself is never stored with an editor.
//
// Layout, little-endian:
//   u16 bufferSize, u8 autoIndent, jumpLineText (length byte + 4), 10 x u16 markers,
//   i16 rightMargin, i16 printLeftMargin, i16 printTopMargin, u16 printerType,
//   tabRuler (length byte + 74), u8 wordWrap           -- 112 bytes in all

#include <cstddef>

namespace ui {
class Stream;
}
namespace editor {

class EditorCore;

constexpr std::size_t storedEditorFieldsSize = 112;

void storeEditorFields(ui::Stream& out, const editor::EditorCore& editor);

// Reads the fields back. The printing values overwrite the program-wide ones, as the last
// editor loaded decides them; values no editor could have stored (damage) are not taken.
// Returns the stored buffer size.
std::size_t loadEditorFields(ui::Stream& in, editor::EditorCore& editor);

} // namespace editor
