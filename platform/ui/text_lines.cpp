/*
 * Turns a text into rows of blank-padded bytes, or only counts them. Both public functions check
 * their sizes and hand over to layout, which cuts the text at lineEnd and passes each logical line
 * to wrapLine. Counting runs the same layout with an unbounded limit, so the count follows the
 * same wrapping as the rows.
 */
#include "platform/ui/text_lines.h"

#include <cstdint>

namespace ui {

namespace {

// Splits one logical line into rows no wider than width.
void wrapLine(std::string_view line, std::size_t width, bool centre,
              std::vector<std::string>& rows) {
    // Runs at least once, so an empty line still gives a blank row.
    do {
        std::string_view piece = line;
        if (line.size() > width) {
            // The search includes position width, so a word ending exactly at the edge fits:
            // "hello world" at width 5 cuts at 5 and gives "hello" and "world".
            std::size_t cut = line.rfind(' ', width);
            if (cut == std::string_view::npos || cut == 0)
                cut = width;
            piece = line.substr(0, cut);
            line.remove_prefix(cut);
            while (!line.empty() && line.front() == ' ')
                line.remove_prefix(1);
        } else {
            line = {};
        }
        while (!piece.empty() && piece.back() == ' ')
            piece.remove_suffix(1);
        std::string row(width, ' ');
        std::size_t at = centre ? (width - piece.size()) / 2 : 0;
        row.replace(at, piece.size(), piece);
        rows.push_back(std::move(row));
    } while (!line.empty());
}

std::vector<std::string> layout(std::string_view text, std::size_t width, std::size_t limit) {
    std::vector<std::string> rows;
    if (width == 0)
        return rows;
    while (!text.empty() && rows.size() < limit) {
        std::size_t end = text.find(lineEnd);
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        bool centre = !line.empty() && line.front() == centreMark;
        if (centre)
            line.remove_prefix(1);
        wrapLine(line, width, centre, rows);
    }
    // The limit is checked only between logical lines, so one long wrapped line can overshoot it.
    if (rows.size() > limit)
        rows.resize(limit);
    return rows;
}

} // namespace

std::vector<std::string> layoutStaticText(std::string_view text, int width, int height) {
    if (width <= 0 || height <= 0)
        return {};
    return layout(text, static_cast<std::size_t>(width), static_cast<std::size_t>(height));
}

int staticTextRows(std::string_view text, int width) {
    if (width <= 0)
        return 0;
    return static_cast<int>(layout(text, static_cast<std::size_t>(width), SIZE_MAX).size());
}

} // namespace ui
