/*
 * Writes an editor's settings to a stream and reads them back. Both functions go through the
 * fields in the same order and widths, so a change to one needs the same change in the other. The
 * print margins and printer type are shared variables outside the editor object, so loading one
 * editor sets them for the others too. The stored buffer size is handed back to the caller, not
 * applied here.
 */
#include "editor/editor_streams.h"

#include "editor/text/editor_core.h"
#include "editor/text/editor_settings.h"
#include "platform/ui/stream.h"

namespace editor {

void storeEditorFields(ui::Stream& out, const editor::EditorCore& e) {
    out.write16(e.bufferSize);
    out.write8(e.autoIndent ? 1 : 0);
    out.writeShortString(e.jumpLineText.view(), 4);
    for (std::uint16_t m : e.markers)
        out.write16(m);
    out.writeInt16(e.rightMargin);
    out.writeInt16(editor::printLeftMargin);
    out.writeInt16(editor::printTopMargin);
    out.write16(editor::printerType);
    out.writeShortString(e.tabRuler.view(), 74);
    out.write8(e.wordWrap ? 1 : 0);
}

std::size_t loadEditorFields(ui::Stream& in, editor::EditorCore& e) {
    std::size_t bufferSize = in.read16();
    e.autoIndent = in.read8() != 0;
    e.jumpLineText.assign(in.readShortString(4));
    for (std::uint16_t& m : e.markers)
        m = in.read16();
    std::int16_t rightMargin = in.readInt16();
    std::int16_t left = in.readInt16();
    std::int16_t top = in.readInt16();
    std::uint16_t printer = in.read16();
    e.tabRuler.assign(in.readShortString(74));
    e.wordWrap = in.read8() != 0;
    // The fields read straight into the editor are already overwritten here; a failed stream
    // leaves only the margins and printer type untouched.
    if (!in.ok())
        return 0;
    // A margin outside what the margin commands accept would reach the wrap arithmetic and the
    // printer; such a stored value is damage and the editor keeps its own.
    if (rightMargin >= 10 && rightMargin <= 256)
        e.rightMargin = rightMargin;
    if (left >= 1 && left <= 128)
        editor::printLeftMargin = left;
    if (top >= 1 && top <= 20)
        editor::printTopMargin = top;
    if (printer >= 270 && printer <= 274)
        editor::printerType = printer;
    return bufferSize;
}

} // namespace editor
