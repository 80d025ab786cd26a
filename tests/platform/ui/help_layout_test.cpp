/*
 * Lays out topics built by hand at a given width and compares the resulting lines, and the spans
 * that say where each cross reference lands on them.
 */
#include "platform/ui/help_layout.h"

#include <gtest/gtest.h>

namespace {

TEST(HelpLayout, FlowingTextWrapsAtBlanksAndFixedTextStays) {
    struct Case {
        const char* text;
        std::size_t width;
        std::vector<std::string> lines;
    };
    // "one two" just fits in 7 columns. A word longer than the width is cut into full pieces, and
    // its rest, "kl", shares a line with what follows. Blanks at a break are dropped, and an empty
    // paragraph still takes one line.
    const Case cases[] = {
        {"one two three four", 9, {"one two", "three", "four"}},
        {"one two three four", 7, {"one two", "three", "four"}},
        {"abcdefghijkl mn", 5, {"abcde", "fghij", "kl mn"}},
        {"spaced   out  words", 8, {"spaced", "out", "words"}},
        {"", 10, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ui::HelpTopic topic;
        topic.paragraphs.push_back({true, c.text});
        EXPECT_EQ(ui::layoutHelpTopic(topic, c.width).lines, c.lines);
    }
    ui::HelpTopic fixed;
    fixed.paragraphs.push_back({false, " a fixed line longer than the width"});
    ui::HelpLayout layout = ui::layoutHelpTopic(fixed, 10);
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_EQ(layout.width, 35u);
}

TEST(HelpLayout, ACrossReferenceThatWrapsCoversBothLines) {
    ui::HelpTopic topic;
    topic.paragraphs.push_back({false, "first"});
    topic.paragraphs.push_back({true, "see the saving files topic"});
    topic.crossRefs.push_back({1, 8, 12, 0}); // "saving files"
    topic.crossRefs.push_back({0, 0, 5, 0});  // "first"
    ui::HelpLayout layout = ui::layoutHelpTopic(topic, 14);
    ASSERT_EQ(layout.lines, (std::vector<std::string>{"first", "see the saving", "files topic"}));
    ASSERT_EQ(layout.spans.size(), 3u);
    EXPECT_EQ(layout.spans[0].line, 1u);
    EXPECT_EQ(layout.spans[0].column, 8u);
    EXPECT_EQ(layout.spans[0].length, 6u);
    EXPECT_EQ(layout.spans[1].line, 2u);
    EXPECT_EQ(layout.spans[1].column, 0u);
    EXPECT_EQ(layout.spans[1].length, 5u);
    EXPECT_EQ(layout.firstSpan(1)->line, 0u);
}

} // namespace
