/*
 * Checks the answers, layout and text formatting of message boxes on a headless 80-column screen.
 * A message box call returns only after the box is closed, so the input that closes it is queued
 * beforehand, or pushed by an atInputEnd callback that runs inside the call and can look at the
 * open box. The box finds the running application by itself, which is why a TestApp is made first
 * in each test that opens one. The formatting function alone needs no application.
 */
#include "platform/ui/message_box.h"

#include <gtest/gtest.h>

#include "tests/platform/ui/core_harness.h"

namespace {

using coretest::TestApp;
using screen::HeadlessDevice;

// The standard box is 40 x 9, centred on the 80 x 23 desktop: columns 20-59, desktop rows
// 7-15, so screen rows 8-16. Its buttons sit on the box's row 6 (screen row 14).
constexpr int boxLeft = 20;
constexpr int buttonRow = 14;

TEST(MessageBox, EachButtonAndEscapeGiveTheirAnswer) {
    struct Case {
        const char* name;
        std::uint16_t options;
        std::uint16_t key; // 0: click the button at column x
        // Buttons start 12 columns apart, 10 for the button and 2 for the gap. The third starts at
        // 20 + 3 + 24 = 47, and the click lands 4 cells further in, at column 51; the second is
        // clicked at 39 in the same way.
        int x;
        // Escape answers cmCancel even when the box has no Cancel button, so a caller that offers
        // OK alone can still get something other than cmOK.
        std::uint16_t answer;
    };
    const std::uint16_t ync = ui::mfConfirmation | ui::mfYesNoCancel;
    // Three buttons of 10 with gaps of 2 span 34 columns: from box column 3.
    const Case cases[] = {
        {"Enter presses the first", ync, screen::kbEnter, 0, ui::cmYes},
        {"Alt+N", ync, screen::kbAltN, 0, ui::cmNo},
        {"bare hot key", ync, screen::charKeyWord('y'), 0, ui::cmYes},
        {"click Cancel", ync, 0, boxLeft + 3 + 24 + 4, ui::cmCancel},
        {"click No", ync, 0, boxLeft + 3 + 12 + 4, ui::cmNo},
        {"Escape", ync, screen::kbEsc, 0, ui::cmCancel},
        {"OK alone", ui::mfError | ui::mfOKButton, screen::kbEnter, 0, ui::cmOK},
        {"Escape with OK alone", ui::mfError | ui::mfOKButton, screen::kbEsc, 0, ui::cmCancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessDevice dev;
        TestApp app(dev);
        if (c.key)
            dev.pushKey(c.key);
        else
            app.click(c.x, buttonRow);
        EXPECT_EQ(ui::MessageBox("Save changes?", c.options), c.answer);
        EXPECT_EQ(app.desktop->count(), 1) << "the box is gone again";
    }
}

TEST(MessageBox, TextIsFormattedCentredAndTitledByKind) {
    HeadlessDevice dev;
    TestApp app(dev);
    // Given before the call below, because the box exists only while that call runs. The first
    // line has 17 characters, which leaves 35 - 17 = 18 blanks, 9 on each side.
    app.atInputEnd([&] {
        EXPECT_NE(app.row(8).find(" Warning "), std::string::npos) << app.row(8);
        // "\x03" centres within the text area (box columns 3 to 37, 35 wide).
        EXPECT_EQ(coretest::cut(app.row(10), boxLeft + 3, 35),
                  "         Cannot open a.txt         ");
        // The carriage return starts a new row, and the centring mark holds for its own row only:
        // this one begins at the left edge of the text area.
        EXPECT_EQ(coretest::cut(app.row(11), boxLeft + 3, 9), "Next line");
        dev.pushKey(screen::kbEnter);
    });
    // The literal is split after the mark because a hex escape takes every hex digit that follows,
    // and the C and a of "Cannot" are hex digits.
    EXPECT_EQ(ui::MessageBox("\x03"
                             "Cannot open %s\rNext line",
                             "a.txt", ui::mfWarning | ui::mfOKButton),
              ui::cmOK);
}

TEST(MessageBox, RectVersionRunsWhereItIsToldOnTheApplication) {
    HeadlessDevice dev;
    TestApp app(dev);
    app.atInputEnd([&] {
        ASSERT_NE(app.topModal(), nullptr);
        // mfInsertInApp makes the application the owner instead of the desktop, so the rectangle
        // counts from the top left of the whole screen.
        EXPECT_EQ(app.topModal()->owner, &app);
        EXPECT_EQ(app.topModal()->getBounds(), ui::Rect(10, 7, 70, 17));
        dev.pushKey(screen::kbAltY);
    });
    EXPECT_EQ(ui::MessageBoxRect(ui::Rect(10, 7, 70, 17), "Try again?",
                                 ui::mfInformation | ui::mfInsertInApp | ui::mfYesButton |
                                     ui::mfNoButton),
              ui::cmYes);
}

TEST(MessageBox, ALongPathKeepsItsEndAndTheWordsAfterIt) {
    // The path has 132 characters and the text area 4 x 35 = 140 cells. Alone it would fit, but
    // with " has been modified. Save?" it comes to 157, and with "Error reading file " and the
    // full stop to 152. In the third case the heading and the blank row leave only two rows, 70
    // cells. Each case therefore has to shorten the path.
    const std::string path = "/home/someone/a_very_long_directory_name/"
                             "another_quite_long_subdirectory/and_one_more_level/"
                             "with_yet_another_folder_inside/notes.txt"; // 4 rows of the box
    struct Case {
        const char* text;
        const char* lastWords;
    };
    const Case cases[] = {
        {"%s has been modified. Save?", "has been modified. Save?"},
        {"Error reading file %s.", "notes.txt."},
        {"\x03"
         "Could not open desktop file \r\r\x03%s",
         "notes.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        HeadlessDevice dev;
        TestApp app(dev);
        app.atInputEnd([&] {
            // The text area: box columns 3 to 37, box rows 2 to 5 (screen rows 10 to 13).
            std::string shown;
            // The mark between rows keeps a search from matching across a row break, so finding
            // "/notes.txt" proves that the name was not split.
            for (int row = 10; row <= 13; ++row)
                shown += coretest::cut(app.row(row), boxLeft + 3, 35) + "|";
            EXPECT_NE(shown.find("..."), std::string::npos) << shown;
            EXPECT_NE(shown.find(c.lastWords), std::string::npos) << shown;
            EXPECT_NE(shown.find("/notes.txt"), std::string::npos) << "the name on one row";
            dev.pushKey(screen::kbEnter);
        });
        ui::MessageBox(c.text, path, ui::mfInformation | ui::mfYesNoCancel);
    }
}

// The argument is a file's name, mostly: a UTF-8 name is shown through the code page
// character by character, "?" for a character it lacks, never as its bytes.
TEST(MessageBox, AUtf8NameIsShownByItsCharacters) {
    HeadlessDevice dev;
    TestApp app(dev);
    app.atInputEnd([&] {
        // The prefix takes 19 cells, the name up to its last letter 6, and "?.txt" 5: 30 in all.
        // Each accented letter is two bytes in the argument but one cell here, and the three-byte
        // character becomes a single "?".
        EXPECT_EQ(coretest::cut(app.row(10), boxLeft + 3, 30),
                  "Error writing file r\x82sum\x82?.txt");
        // The same row turned back into UTF-8: the accented letters survive the round trip, while
        // the character the code page lacks stays a "?".
        EXPECT_NE(dev.rowUtf8(10).find("r\xC3\xA9sum\xC3\xA9?.txt"), std::string::npos);
        dev.pushKey(screen::kbEnter);
    });
    ui::MessageBox("Error writing file %s", "r\xC3\xA9sum\xC3\xA9\xE6\xBC\xA2.txt",
                   ui::mfError | ui::mfOKButton);
}

TEST(MessageBox, FormatReplacesOnlyTheFirstPlaceholder) {
    // %S is accepted as a placeholder just like %s.
    EXPECT_EQ(ui::formatMessage("Someone else is using %S.", "C:\\A"),
              "Someone else is using C:\\A.");
    // There is one argument, so a second %s stays as it is. A doubled percent sign becomes a
    // single one, and a lone one at the end of the text is kept.
    EXPECT_EQ(ui::formatMessage("%s and %s, 100%%", "x"), "x and %s, 100%");
    EXPECT_EQ(ui::formatMessage("no argument", "x"), "no argument");
    EXPECT_EQ(ui::formatMessage("ends in %", "x"), "ends in %");
}

} // namespace
