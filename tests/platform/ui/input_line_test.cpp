#include "platform/ui/input_line.h"

#include <memory>

#include <gtest/gtest.h>

#include "platform/screen/keys.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "tests/platform/ui/control_harness.h"

namespace {

using namespace screen;

// A dialog at the screen's top left with one ten-cell input line at (2, 2) and an OK button.
struct LineDialog {
    std::unique_ptr<ui::Dialog> dialog =
        std::make_unique<ui::Dialog>(ui::Rect(0, 0, 30, 8), "Line");
    ui::InputLine* line = nullptr;

    explicit LineDialog(std::size_t maxLength) {
        line = dialog->insert(std::make_unique<ui::InputLine>(ui::Rect(2, 2, 12, 3), maxLength));
        dialog->insert(
            std::make_unique<ui::Button>(ui::Rect(2, 4, 12, 6), "O~K~", ui::cmOK, ui::bfDefault));
        line->select();
    }
};

TEST(InputLine, ScrollsSidewaysWithArrowsAtTheEdgesThatHideText) {
    uitest::Harness h;
    LineDialog d(30);
    d.line->setText("0123456789abcdef");
    h.check([&] {
        // The cursor is at the end: the start is hidden behind the left arrow.
        EXPECT_EQ(h.text(2, 2, 10), "\x11"
                                    "9abcdef  ");
    });
    h.key(kbHome);
    h.check([&] { EXPECT_EQ(h.text(2, 2, 10), " 01234567\x10"); });
    h.key(kbEsc);
    h.exec(*d.dialog);
}

TEST(InputLine, EditingKeysWithinTheMaximumLength) {
    struct Case {
        const char* name;
        const char* start;
        std::vector<std::pair<std::uint16_t, std::uint8_t>> keys; // key, shift state
        const char* typed;
        const char* result;
    };
    const Case cases[] = {
        {"typing replaces the selected text", "old", {}, "new", "new"},
        {"stops at the maximum", "", {}, "abcdefghijk", "abcdefgh"},
        {"Home then insert", "world", {{kbHome, 0}}, "hi ", "hi world"},
        {"Del at the cursor", "abc", {{kbHome, 0}, {kbDel, 0}}, "", "bc"},
        {"Backspace before it", "abc", {{kbEnd, 0}, {kbBack, 0}}, "", "ab"},
        {"Shift+Left selects",
         "abcd",
         {{kbEnd, 0}, {kbLeft, kbLeftShift}, {kbLeft, kbLeftShift}},
         "X",
         "abX"},
        {"Shift+Home selects to the start",
         "abcd",
         {{kbEnd, 0}, {kbLeft, 0}, {kbHome, kbRightShift}},
         "",
         "abcd"},
        {"Ctrl+Y clears", "abcd", {{kbEnd, 0}, {kbCtrlY, 0}}, "z", "z"},
        {"Ins overwrites", "abcd", {{kbHome, 0}, {kbIns, 0}}, "XY", "XYcd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uitest::Harness h;
        LineDialog d(8);
        d.line->setText(c.start);
        for (auto [k, shift] : c.keys)
            h.key(k, shift);
        h.text(c.typed);
        h.key(kbEnter);
        EXPECT_EQ(h.exec(*d.dialog), ui::cmOK);
        EXPECT_EQ(d.line->text(), c.result);
    }
}

TEST(InputLine, APasteTypesItsFirstLineAsFarAsItFits) {
    struct Case {
        const char* start;
        const char* pasted;
        const char* result;
    };
    const Case cases[] = {
        {"old", "new\r\nlines\r\n", "new"}, // replaces the selected text, one line
        {"old", "\r\n\tx y", " x y"},       // blank lines skipped, a TAB as a blank
        {"", "abcdefghijkl", "abcdefgh"},   // cut at the maximum
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pasted);
        uitest::Harness h;
        LineDialog d(8);
        d.line->setText(c.start);
        h.paste(c.pasted);
        h.key(kbEnter);
        EXPECT_EQ(h.exec(*d.dialog), ui::cmOK);
        EXPECT_EQ(d.line->text(), c.result);
    }
}

TEST(InputLine, TheMouseSetsTheCursorAndDragsASelection) {
    uitest::Harness h;
    LineDialog d(30);
    d.line->setText("abcdefg");
    h.key(kbTab); // away and back: arriving selects everything
    h.key(kbTab);
    h.check([&] {
        EXPECT_EQ(d.line->editor().selectionStart(), 0u);
        EXPECT_EQ(d.line->editor().selectionEnd(), 7u);
    });
    // Column 0 of the field is the arrow cell, so text position p sits at column p + 1.
    h.drag(2 + 3, 2, 2 + 6);
    h.check([&] {
        EXPECT_EQ(d.line->editor().selectionStart(), 2u);
        EXPECT_EQ(d.line->editor().selectionEnd(), 5u);
    });
    h.text("_");
    h.click(2 + 8, 2); // a click past the end puts the cursor at the end
    h.text("!");
    h.key(kbEnter);
    h.exec(*d.dialog);
    EXPECT_EQ(d.line->text(), "ab_fg!");
}

TEST(InputLine, DataIsALengthByteAndTheMaximumOfCharacters) {
    LineDialog d(5);
    EXPECT_EQ(d.line->dataSize(), 6u);
    const std::uint8_t in[6] = {9, 'a', 'b', 'c', 'd', 'e'}; // a length beyond the maximum
    d.line->setData(in);
    EXPECT_EQ(d.line->text(), "abcde");
    std::uint8_t out[6];
    d.line->getData(out);
    EXPECT_EQ(out[0], 5);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out + 1), 5), "abcde");
}

} // namespace
