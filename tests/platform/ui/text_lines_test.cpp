/*
 * Lays out static text in a box of a given width and height and compares the finished rows,
 * padding included.
 */
#include "platform/ui/text_lines.h"

#include <gtest/gtest.h>

namespace {

TEST(TextLines, CentreMarksLineEndsAndWrapping) {
    struct Case {
        const char* text;
        int width;
        // At most this many rows come back: height 2 drops "three", but a shorter text is not
        // filled up with blank rows.
        int height;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"\x03Hello", 9, 3, {"  Hello  "}},
        {"one\rtwo", 5, 3, {"one  ", "two  "}},
        {"\x03Someone else is using X.\r\r\x03Try again?\r",
         30,
         5,
         {"   Someone else is using X.   ", std::string(30, ' '),
          "          Try again?          "}},
        {"a few words here", 7, 5, {"a few  ", "words  ", "here   "}},
        {"abcdefghij", 4, 5, {"abcd", "efgh", "ij  "}},
        {"one\rtwo\rthree", 5, 2, {"one  ", "two  "}},
        {"", 5, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ui::layoutStaticText(c.text, c.width, c.height), c.rows);
    }
    // No height limits this count: "a few", "words", "here" and "x" make 4.
    EXPECT_EQ(ui::staticTextRows("a few words here\rx", 7), 4);
}

} // namespace
