#include "platform/ui/static_text.h"

#include "platform/ui/text_lines.h"

namespace ui {

StaticText::StaticText(const Rect& bounds, std::string content)
    : View(bounds)
    , text(std::move(content)) {
    growMode |= gfGrowHiX;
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
        b.moveChar(0, ' ', color, size.x);
        if (y < static_cast<int>(rows.size()))
            b.moveStr(0, rows[y], color);
        writeLine(0, y, size.x, 1, b);
    }
}

} // namespace ui
