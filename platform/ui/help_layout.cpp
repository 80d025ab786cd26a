/*
 * Works in two passes: paragraphs become screen lines, then cross references are projected onto
 * those lines. A record kept per paragraph says which bytes of its text went to which line, so a
 * reference can be found again after wrapping. Spans come out in reference order, which the lookup
 * of a first span relies on.
 */
#include "platform/ui/help_layout.h"

#include <algorithm>

namespace ui {

namespace {

struct Piece {
    std::size_t start; // offset in the paragraph text
    std::size_t length;
};

// Greedy wrap at blanks; a word longer than the width is cut where it reaches the edge.
std::vector<Piece> wrapParagraph(const std::string& text, std::size_t width) {
    std::vector<Piece> pieces;
    std::size_t pos = 0;
    const std::size_t n = text.size();
    // An empty paragraph still yields one blank line; with width 0 the loop below would never
    // advance.
    if (n == 0 || width == 0)
        return {{0, n}};
    while (pos < n) {
        if (n - pos <= width) {
            pieces.push_back({pos, n - pos});
            break;
        }
        // The search includes the blank just past the edge, so a word ending on the edge stays
        // whole: "ab cd ef" at width 5 gives "ab cd" and "ef".
        std::size_t space = text.rfind(' ', pos + width);
        if (space != std::string::npos && space > pos) {
            std::size_t end = space;
            while (end > pos && text[end - 1] == ' ')
                --end;
            pieces.push_back({pos, end - pos});
            pos = space;
            while (pos < n && text[pos] == ' ')
                ++pos;
        } else {
            pieces.push_back({pos, width});
            pos += width;
        }
    }
    return pieces;
}

} // namespace

const HelpSpan* HelpLayout::firstSpan(std::size_t crossRef) const {
    for (const HelpSpan& s : spans)
        if (s.crossRef == crossRef)
            return &s;
    return nullptr;
}

HelpLayout layoutHelpTopic(const HelpTopic& topic, std::size_t width) {
    HelpLayout layout;
    std::vector<std::vector<std::pair<std::size_t, Piece>>> linesOfParagraph(
        topic.paragraphs.size());
    for (std::size_t p = 0; p < topic.paragraphs.size(); ++p) {
        const HelpParagraph& para = topic.paragraphs[p];
        std::vector<Piece> pieces =
            para.wrap ? wrapParagraph(para.text, width) : std::vector<Piece>{{0, para.text.size()}};
        for (const Piece& piece : pieces) {
            linesOfParagraph[p].push_back({layout.lines.size(), piece});
            layout.lines.push_back(para.text.substr(piece.start, piece.length));
            layout.width = std::max(layout.width, piece.length);
        }
    }
    for (std::size_t r = 0; r < topic.crossRefs.size(); ++r) {
        const HelpCrossRef& ref = topic.crossRefs[r];
        if (ref.paragraph >= linesOfParagraph.size())
            continue;
        // Clip the reference to each piece. Offset 3, length 5 in "ab cd ef" at width 5 becomes
        // column 3, length 2 on the first line and column 0, length 2 on the second; the blank
        // dropped at the break gets no span.
        const std::size_t from = ref.offset, to = std::size_t(ref.offset) + ref.length;
        for (const auto& [line, piece] : linesOfParagraph[ref.paragraph]) {
            std::size_t a = std::max(from, piece.start);
            std::size_t b = std::min(to, piece.start + piece.length);
            if (a < b)
                layout.spans.push_back({r, line, a - piece.start, b - a});
        }
    }
    return layout;
}

} // namespace ui
