#include "platform/ui/draw_buffer.h"

#include <algorithm>

namespace ui {

DrawBuffer::DrawBuffer(int width)
    : cells(static_cast<std::size_t>(std::max(width, 0)), 0x0720) {}

void DrawBuffer::moveChar(int indent, char c, std::uint8_t attr, int count) {
    for (int i = 0; i < count && indent + i < width(); ++i) {
        if (indent + i < 0)
            continue;
        DrawCell& cell = cells[indent + i];
        cell = static_cast<DrawCell>((attr ? attr << 8 : cell & 0xFF00) |
                                     (c ? static_cast<std::uint8_t>(c) : cell & 0xFF));
    }
}

void DrawBuffer::moveStr(int indent, std::string_view text, std::uint8_t attr) {
    for (std::size_t i = 0; i < text.size() && indent + static_cast<int>(i) < width(); ++i) {
        int x = indent + static_cast<int>(i);
        if (x < 0)
            continue;
        DrawCell& cell = cells[x];
        cell = static_cast<DrawCell>((attr ? attr << 8 : cell & 0xFF00) |
                                     static_cast<std::uint8_t>(text[i]));
    }
}

int DrawBuffer::moveCStr(int indent, std::string_view text, std::uint16_t attrs) {
    bool high = false;
    int x = indent;
    for (char c : text) {
        if (c == '~') {
            high = !high;
            continue;
        }
        if (x >= 0 && x < width()) {
            std::uint8_t attr = high ? attrs >> 8 : attrs & 0xFF;
            cells[x] = static_cast<DrawCell>(attr << 8 | static_cast<std::uint8_t>(c));
        }
        ++x;
    }
    return x - indent;
}

void DrawBuffer::moveBuf(int indent, const DrawCell* source, int count) {
    for (int i = 0; i < count && indent + i < width(); ++i)
        if (indent + i >= 0)
            cells[indent + i] = source[i];
}

void DrawBuffer::putAttribute(int indent, std::uint8_t attr) {
    if (indent >= 0 && indent < width())
        cells[indent] = static_cast<DrawCell>(attr << 8 | (cells[indent] & 0xFF));
}

void DrawBuffer::putChar(int indent, char c) {
    if (indent >= 0 && indent < width())
        cells[indent] =
            static_cast<DrawCell>((cells[indent] & 0xFF00) | static_cast<std::uint8_t>(c));
}

int cstrLen(std::string_view text) {
    return static_cast<int>(text.size() - std::count(text.begin(), text.end(), '~'));
}

} // namespace ui
