/*
 * Shows a block of read-only text, laid out afresh by layoutStaticText at every draw from whatever
 * getText returns. Storing and loading use the same form: the view's part, a 16-bit length, then
 * the bytes.
 */
#include "platform/ui/static_text.h"

#include "platform/ui/control_types.h"
#include "platform/ui/stream.h"
#include "platform/ui/text_lines.h"

namespace ui {

StaticText::StaticText(const Rect& bounds, std::string content)
    : View(bounds)
    , text(std::move(content)) {
    growMode |= gfGrowHiX;
}

// The text may pass the 255 characters of a stream string, so it has a 16-bit length.
StaticText::StaticText(Stream& in)
    : View(in) {
    std::uint16_t length = in.read16();
    // The length is checked before the text is sized, so one that exceeds the data leaves the text
    // empty and the stream failed.
    if (length > in.remaining()) {
        in.error(stReadError, 0);
        return;
    }
    text.resize(length);
    in.readBytes(text.data(), length);
}

std::uint16_t StaticText::streamType() const {
    return streamStaticText;
}

void StaticText::store(Stream& out) const {
    View::store(out);
    // Text beyond 65535 bytes is cut to what the length field can express.
    const std::size_t length = std::min<std::size_t>(text.size(), 0xFFFF);
    out.write16(static_cast<std::uint16_t>(length));
    out.writeBytes(text.data(), length);
}

void StaticText::setText(std::string newText) {
    text = std::move(newText);
    drawView();
}

void StaticText::draw() {
    const std::uint8_t color = mapColor(dpStaticText);
    std::vector<std::string> rows = layoutStaticText(getText(), size.x, size.y);
    DrawBuffer b(size.x);
    for (int y = 0; y < size.y; ++y) {
        // Blanking each row first clears leftovers beside short lines and below the last one.
        b.moveChar(0, ' ', color, size.x);
        if (y < static_cast<int>(rows.size()))
            b.moveStr(0, rows[y], color);
        writeLine(0, y, size.x, 1, b);
    }
}

} // namespace ui
