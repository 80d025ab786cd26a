#pragma once
// Lays a help topic out as screen lines for a given width: flowing paragraphs wrap at blanks,
// fixed ones stay one line each, and every cross reference becomes one or more spans on those
// lines (a reference that wraps covers two lines).

#include <cstddef>
#include <string>
#include <vector>

#include "platform/ui/help_file.h"

namespace ui {

struct HelpSpan {
    std::size_t crossRef; // index into the topic's crossRefs
    std::size_t line;
    std::size_t column;
    std::size_t length;
};

struct HelpLayout {
    std::vector<std::string> lines;
    std::vector<HelpSpan> spans; // in cross reference order, then by line
    std::size_t width = 0;       // the longest line

    // The first span of a cross reference, or none.
    const HelpSpan* firstSpan(std::size_t crossRef) const;
};

HelpLayout layoutHelpTopic(const HelpTopic& topic, std::size_t width);

} // namespace ui
