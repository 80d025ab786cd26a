#include "platform/ui/dialog.h"

#include <cstring>
#include <memory>

#include <gtest/gtest.h>

#include "platform/screen/keys.h"
#include "platform/ui/button.h"
#include "platform/ui/cluster.h"
#include "platform/ui/history_button.h"
#include "platform/ui/history_lists.h"
#include "platform/ui/input_line.h"
#include "platform/ui/label.h"
#include "platform/ui/static_text.h"
#include "tests/platform/ui/control_harness.h"

namespace {

using namespace screen;

// The data record of the dialog below: the controls that carry data, in insertion order.
#pragma pack(push, 1)
struct ReplaceRecord {
    std::uint8_t findLength;
    char find[80];
    std::uint8_t replaceLength;
    char replace[80];
    std::uint16_t options;
    std::uint16_t scope;
};
#pragma pack(pop)
static_assert(sizeof(ReplaceRecord) == 166);

struct ReplaceDialog {
    std::unique_ptr<ui::Dialog> dialog =
        std::make_unique<ui::Dialog>(ui::Rect(20, 3, 60, 21), "Replace");
    ui::InputLine* find = nullptr;
    ui::InputLine* replace = nullptr;
    ui::CheckBoxes* checks = nullptr;
    ui::RadioButtons* radios = nullptr;
    ui::Button* ok = nullptr;
    ui::Button* cancel = nullptr;

    ReplaceDialog() {
        ui::Dialog& d = *dialog;
        d.insert(std::make_unique<ui::StaticText>(ui::Rect(3, 1, 37, 2), "\x03Replace text"));
        // The label comes first in insertion order, bound to the line inserted after it.
        auto findLine = std::make_unique<ui::InputLine>(ui::Rect(3, 3, 34, 4), 80);
        find = findLine.get();
        d.insert(std::make_unique<ui::Label>(ui::Rect(2, 2, 15, 3), "~T~ext to find", find));
        d.insert(std::move(findLine));
        d.insert(std::make_unique<ui::HistoryButton>(ui::Rect(34, 3, 37, 4), find, 10));
        replace = d.insert(std::make_unique<ui::InputLine>(ui::Rect(3, 6, 34, 7), 80));
        d.insert(std::make_unique<ui::Label>(ui::Rect(2, 5, 12, 6), "~N~ew text", replace));
        d.insert(std::make_unique<ui::HistoryButton>(ui::Rect(34, 6, 37, 7), replace, 11));
        checks = d.insert(std::make_unique<ui::CheckBoxes>(
            ui::Rect(3, 8, 37, 10),
            std::vector<std::string>{"~C~ase sensitive", "~W~hole words only"}));
        radios = d.insert(std::make_unique<ui::RadioButtons>(
            ui::Rect(3, 10, 37, 12), std::vector<std::string>{"~F~rom cursor", "~E~ntire text"}));
        ok = d.insert(
            std::make_unique<ui::Button>(ui::Rect(8, 13, 18, 15), "O~K~", ui::cmOK, ui::bfDefault));
        cancel = d.insert(std::make_unique<ui::Button>(ui::Rect(22, 13, 32, 15), "Cancel",
                                                       ui::cmCancel, ui::bfNormal));
        find->select();
    }
};

ReplaceRecord makeRecord(const char* findText, const char* replaceText, std::uint16_t options,
                         std::uint16_t scope) {
    ReplaceRecord r;
    std::memset(&r, 0, sizeof r);
    r.findLength = static_cast<std::uint8_t>(std::strlen(findText));
    std::memcpy(r.find, findText, r.findLength);
    r.replaceLength = static_cast<std::uint8_t>(std::strlen(replaceText));
    std::memcpy(r.replace, replaceText, r.replaceLength);
    r.options = options;
    r.scope = scope;
    return r;
}

TEST(Dialog, ControlsAreFilledFromTheRecordAndReadBackByteForByte) {
    uitest::Harness h;
    ReplaceDialog r;
    ASSERT_EQ(r.dialog->dataSize(), sizeof(ReplaceRecord));
    // The check boxes show two bits; the others of the word must come back untouched.
    ReplaceRecord in = makeRecord("needle", "thread", 0xA502, 1);
    r.dialog->setData(&in);
    EXPECT_EQ(r.find->text(), "needle");
    EXPECT_EQ(r.replace->text(), "thread");
    ReplaceRecord out;
    std::memset(&out, 0xEE, sizeof out);
    r.dialog->getData(&out);
    EXPECT_EQ(std::memcmp(&in, &out, sizeof in), 0);

    // Edited through the keyboard, the record changes exactly where the user acted.
    h.text("pin"); // replaces the selected find text
    h.key(kbAltC); // toggles bit 0 of the options
    h.key(kbAltE); // radio: the second item
    h.key(kbAltF); // radio: back to the first
    h.key(kbAltN); // to the replacement line
    h.key(kbEnd);
    h.text("s");
    h.key(kbEnter); // the default button
    EXPECT_EQ(h.exec(*r.dialog), ui::cmOK);
    r.dialog->getData(&out);
    ReplaceRecord expected = makeRecord("pin", "threads", 0xA503, 0);
    EXPECT_EQ(std::memcmp(&expected, &out, sizeof out), 0);
}

TEST(Dialog, TabOrderFollowsInsertionAndHotKeysFocusTheirControls) {
    uitest::Harness h;
    ReplaceDialog r;
    auto focusedIs = [&](ui::View* v, const char* what) {
        h.check([=] { EXPECT_TRUE(v->getState(ui::sfFocused)) << what; });
    };
    focusedIs(r.find, "start");
    h.key(kbTab);
    focusedIs(r.replace, "tab 1");
    h.key(kbTab);
    focusedIs(r.checks, "tab 2");
    h.key(kbTab);
    focusedIs(r.radios, "tab 3");
    h.key(kbTab);
    focusedIs(r.ok, "tab 4");
    h.key(kbTab);
    focusedIs(r.cancel, "tab 5");
    h.key(kbTab);
    focusedIs(r.find, "tab wraps");
    h.key(kbShiftTab);
    focusedIs(r.cancel, "shift+tab wraps back");
    h.key(kbAltN);
    focusedIs(r.replace, "Alt+N");
    h.key(kbAltT);
    focusedIs(r.find, "Alt+T");
    // A bare letter goes into the focused input line, not to a label.
    h.text("n");
    h.check([&] {
        EXPECT_TRUE(r.find->getState(ui::sfFocused));
        EXPECT_EQ(r.find->text(), "n");
    });
    // Where no input line has the focus, the bare hot key acts.
    h.key(kbAltW); // focus the check boxes, toggling "Whole words"
    h.text("n");
    focusedIs(r.replace, "bare N");
    h.key(kbEsc);
    EXPECT_EQ(h.exec(*r.dialog), ui::cmCancel);
    EXPECT_TRUE(h.scriptDone());
}

TEST(Dialog, EscCancelsAndEnterPressesTheDefaultOrTheFocusedButton) {
    struct Case {
        const char* name;
        std::vector<std::uint16_t> keys;
        std::uint16_t result;
    };
    const Case cases[] = {
        {"Esc", {kbEsc}, ui::cmCancel},
        {"Enter in a line", {kbEnter}, ui::cmOK},
        {"Enter on Cancel", {kbShiftTab, kbEnter}, ui::cmCancel},
        {"Space on Cancel", {kbShiftTab, kbSpace}, ui::cmCancel},
        {"Alt+K", {kbAltK}, ui::cmOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uitest::Harness h;
        ReplaceDialog r;
        for (std::uint16_t k : c.keys)
            h.key(k);
        EXPECT_EQ(h.exec(*r.dialog), c.result);
    }
}

TEST(Dialog, AMouseClickPressesAButtonAndTogglesACheckBox) {
    uitest::Harness h;
    ReplaceDialog r;
    r.dialog->setState(ui::sfVisible, true);
    h.click(20 + 3 + 2, 3 + 8);   // "Case sensitive"
    h.click(20 + 22 + 3, 3 + 13); // Cancel
    EXPECT_EQ(h.exec(*r.dialog), ui::cmCancel);
    EXPECT_EQ(r.checks->value, 1);
}

TEST(Dialog, DrawsItsControls) {
    uitest::Harness h;
    ReplaceDialog r;
    ReplaceRecord in = makeRecord("needle", "", 0x0001, 1);
    r.dialog->setData(&in);
    h.check([&] {
        EXPECT_EQ(h.text(20 + 3, 3 + 1, 34), "           Replace text           ");
        EXPECT_EQ(h.text(20 + 2, 3 + 2, 13), " Text to find");
        EXPECT_EQ(h.text(20 + 3, 3 + 3, 9), " needle  ");
        EXPECT_EQ(h.text(20 + 34, 3 + 3, 3), "\xDE\x19\xDD");
        EXPECT_EQ(h.text(20 + 3, 3 + 8, 22), " [X] Case sensitive   ");
        EXPECT_EQ(h.text(20 + 3, 3 + 11, 18), " (\x07) Entire text  ");
        EXPECT_EQ(h.text(20 + 8, 3 + 13, 10), "   OK    \xDC");
        // The hot key letter has its own colour, and the label of the focused line lights up.
        EXPECT_NE(h.attr(20 + 3, 3 + 2), h.attr(20 + 4, 3 + 2));
        EXPECT_NE(h.attr(20 + 4, 3 + 2), h.attr(20 + 4, 3 + 5));
    });
    h.key(kbEsc);
    h.exec(*r.dialog);
}

TEST(History, EachNumberKeepsItsListAndTheDropDownFillsTheLine) {
    ui::historyLists().clear();
    {
        uitest::Harness h;
        ReplaceDialog r;
        h.text("first");
        h.key(kbTab);
        h.text("other");
        h.key(kbEnter); // OK records both lines in their own lists
        ASSERT_EQ(h.exec(*r.dialog), ui::cmOK);
    }
    {
        uitest::Harness h;
        ReplaceDialog r;
        h.text("second");
        h.key(kbEsc); // Cancel records nothing
        ASSERT_EQ(h.exec(*r.dialog), ui::cmCancel);
    }
    EXPECT_EQ(ui::historyLists().count(10), 1u);
    EXPECT_EQ(ui::historyLists().entry(11, 0), "other");
    {
        uitest::Harness h;
        ReplaceDialog r;
        h.text("third");
        h.key(kbDown); // the drop-down: "third" (recorded on opening), then "first"
        h.check([&] {
            EXPECT_EQ(h.text(20 + 3, 3 + 3, 7), " third ");
            EXPECT_EQ(h.text(20 + 3, 3 + 4, 7), " first "); // focused: the entry before
        });
        h.key(kbEnter);
        h.check([&] { EXPECT_EQ(r.find->text(), "first"); });
        // A click on the button opens the list too; Esc leaves the line as it was.
        h.click(20 + 35, 3 + 3);
        h.check([&] { EXPECT_EQ(h.text(20 + 3, 3 + 3, 7), " first "); });
        h.key(kbDown);
        h.key(kbEsc);
        h.check([&] { EXPECT_EQ(r.find->text(), "first"); });
        h.key(kbEsc);
        h.exec(*r.dialog);
    }
    EXPECT_EQ(ui::historyLists().count(10), 2u);
    // Opening the list the second time recorded "first" again, which moved it to the front.
    EXPECT_EQ(ui::historyLists().entry(10, 0), "first");
    EXPECT_EQ(ui::historyLists().entry(10, 1), "third");
    EXPECT_EQ(ui::historyLists().count(11), 1u);
}

} // namespace
