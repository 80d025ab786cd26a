/*
 * Checks how HeaderText recognises a dictionary's kind from its fixed-size header text. Text
 * builds a padded header from a short string, and the table pairs such headers with the kind asked
 * for.
 */
#include "spelling/dictionary_file.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace spelling {
namespace {

// Pads with blanks to the full header size and cuts anything longer, so HeaderText can read the
// whole field.
std::vector<std::uint8_t> Text(std::string_view s) {
    std::vector<std::uint8_t> t(headerTextSize, ' ');
    std::copy_n(s.begin(), std::min(s.size(), t.size()), t.begin());
    return t;
}

TEST(HeaderText, NamesTheKindBeforeTheCtrlZ) {
    struct Case {
        std::string text;
        std::string_view kind;
        bool ok;
    };
    // Letter case is ignored, but the first word must start at byte 0, and a phrase after the
    // Ctrl-Z does not count.
    const Case cases[] = {
        {"LEXIKOTE main, ORBEN WORDCRAFT CO\x1a", mainKind, true},
        {"lexikote main, orben wordcraft co\x1a", mainKind, true},
        {"LEXIKOTE main\x1a ORBEN WORDCRAFT CO", mainKind, false},
        {" LEXIKOTE ORBEN WORDCRAFT CO", mainKind, false},
        {"LEXIKOTE Supplemental Dictionary\x1a", supplementalKind, true},
        {"LEXIKOTE Supplemental Dictionary\x1a", mainKind, false},
        {"LEXIKOTE ORBEN WORDCRAFT CO", supplementalKind, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HeaderText(Text(c.text).data(), c.kind), c.ok);
    }
    // Without a Ctrl-Z the whole 80 bytes count, and nothing beyond them.
    std::string full = "LEXIKOTE" + std::string(72 - 18, '.') + "ORBEN WORDCRAFT CO";
    // 8 + 54 + 18 = 80, so the closing phrase ends on the last byte and a search stopping one byte
    // early would miss it.
    ASSERT_EQ(full.size(), 80u);
    EXPECT_TRUE(HeaderText(Text(full).data(), mainKind));
}

} // namespace
} // namespace spelling
