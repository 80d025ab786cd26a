/*
 * Drives the menu bar, its boxes and submenus through a headless device and compares the commands
 * that reach the application. Input is pushed first and pump consumes it; a callback given to
 * atInputEnd runs once the pushed input is used up, while the menu is still open, and pushes the
 * input that lets the test go on. Several callbacks run in the order they were given, one at each
 * such point. The commands gather in app.seen, which is compared whole, so an extra or repeated
 * command fails a test too.
 */
#include <gtest/gtest.h>

#include "platform/ui/menu_view.h"
#include "tests/platform/ui/core_harness.h"

namespace {

using coretest::TestApp;
using screen::HeadlessDevice;

bool has(const std::string& row, const char* text) {
    return row.find(text) != std::string::npos;
}

// F10 only activates the bar; Down is what drops the box. The first callback therefore sees the
// bar as the top modal view, and the second sees the box.
TEST(Menu, F10OpensTheBarAndArrowsDropAndChoose) {
    HeadlessDevice dev;
    TestApp app(dev);
    app.dev.pushKey(screen::kbF10);
    app.atInputEnd([&] {
        EXPECT_EQ(app.topModal(), app.menuBar);
        EXPECT_EQ(app.currentHelpCtx(), 2100) << "the bar's File title";
        // The highlighted title has the selected colour (entry 5 of the application).
        EXPECT_EQ(dev.attrAt(0, 3), 0x20);
        // attrAt takes the row before the column, the reverse of click. Column 9 lies in the next
        // title, which is not highlighted and keeps the normal colour.
        EXPECT_EQ(dev.attrAt(0, 2), 0x24) << "its hot key";
        EXPECT_EQ(dev.attrAt(0, 9), 0x70);
        app.dev.pushKey(screen::kbDown);
    });
    app.atInputEnd([&] {
        EXPECT_EQ(coretest::cut(app.row(1), 1, 1), "\xDA") << "the box drops below File";
        EXPECT_TRUE(has(app.row(2), " Open ")) << app.row(2);
        EXPECT_TRUE(has(app.row(2), "F3"));
        EXPECT_TRUE(has(app.row(24), "Open a file for editing.")) << "the item's hint";
        // The box opened on Open, as its hint shows, so one Down reaches New and Enter sends
        // cmNew.
        app.dev.pushKey(screen::kbDown);
        app.dev.pushKey(screen::kbEnter);
    });
    app.pump();
    EXPECT_EQ(app.seen, std::vector<std::uint16_t>{coretest::cmNew});
    EXPECT_EQ(app.topModal(), nullptr);
    EXPECT_FALSE(has(app.row(2), "Open")) << "the box is gone";
}

TEST(Menu, AltHotKeyDropsTheBoxAndALetterChooses) {
    HeadlessDevice dev;
    TestApp app(dev);
    app.dev.pushKey(screen::kbAltF);
    // With the box open a plain letter is enough; Alt is needed only to reach the title from
    // outside the menu.
    app.dev.pushKey(screen::charKeyWord('n'));
    app.pump();
    EXPECT_EQ(app.seen, std::vector<std::uint16_t>{coretest::cmNew});
}

TEST(Menu, DisabledItemsAreDimmedAndSkipped) {
    HeadlessDevice dev;
    TestApp app(dev);
    ui::View::disableCommand(coretest::cmNew);
    app.dev.pushKey(screen::kbAltF);
    app.dev.pushKey(screen::kbDown); // from Open, past the disabled New
    // The box has Open on row 2, New on row 3 and Save on row 4. One Down from Open must therefore
    // land on row 4, passing over the dimmed row 3.
    app.atInputEnd([&] {
        EXPECT_TRUE(has(app.row(4), " Save ")) << app.row(4);
        EXPECT_EQ(dev.attrAt(3, 4), 0x78) << "New in the disabled colour";
        EXPECT_EQ(dev.attrAt(4, 4), 0x20) << "Save highlighted";
        // Had the letter been taken, the menu would have closed with cmNew or the highlight would
        // have moved; the Enter after it still gives cmSave.
        app.dev.pushKey(screen::charKeyWord('n')); // the disabled item's hot key does nothing
        app.dev.pushKey(screen::kbEnter);
    });
    app.pump();
    EXPECT_EQ(app.seen, std::vector<std::uint16_t>{coretest::cmSave});
}

TEST(Menu, MouseOpensATitleAndChoosesAnItem) {
    HeadlessDevice dev;
    TestApp app(dev);
    app.click(2, 0); // "File"
    app.atInputEnd([&] {
        EXPECT_TRUE(has(app.row(2), " Open ")) << "a click on the title drops its box";
        // The second click is pushed from the callback, so the dropped box can be checked before
        // an item is chosen.
        app.click(4, 3); // "New"
    });
    app.pump();
    EXPECT_EQ(app.seen, std::vector<std::uint16_t>{coretest::cmNew});

    // A press outside every menu closes it without a command.
    app.seen.clear();
    app.click(9, 0); // "Windows"
    app.atInputEnd([&] { app.click(60, 15); });
    app.pump();
    EXPECT_TRUE(app.seen.empty());
    EXPECT_EQ(app.topModal(), nullptr);
}

TEST(Menu, ADisabledItemIgnoresTheMouse) {
    HeadlessDevice dev;
    TestApp app(dev);
    ui::View::disableCommand(coretest::cmNew);
    app.click(2, 0);
    app.click(4, 3); // the disabled New
    // Both clicks have been handled here. The one on the disabled item neither closed the box nor
    // moved the highlight, so the help context is still that of Open.
    app.atInputEnd([&] {
        EXPECT_EQ(app.topModal()->getHelpCtx(), 2101) << "still open, Open highlighted";
        app.click(4, 4); // Save
    });
    app.pump();
    EXPECT_EQ(app.seen, std::vector<std::uint16_t>{coretest::cmSave});
}

TEST(Menu, SubmenusNestAndRightMovesAlongTheBar) {
    HeadlessDevice dev;
    TestApp app(dev);
    app.dev.pushKey(screen::kbAltF);
    // The letter opens the submenu on its first printer type; Down moves to the second, whose
    // command is cmPrintB.
    app.dev.pushKey(screen::charKeyWord('p')); // Printer submenu
    app.dev.pushKey(screen::kbDown);
    app.atInputEnd([&] {
        EXPECT_EQ(app.currentHelpCtx(), 2104) << "printer types have no context: the parent's";
        app.dev.pushKey(screen::kbEnter);
    });
    app.pump();
    EXPECT_EQ(app.seen, std::vector<std::uint16_t>{coretest::cmPrintB});

    app.seen.clear();
    app.dev.pushKey(screen::kbAltF);
    // Right in a box opened from the bar goes to the next title and drops that title's box at
    // once, so row 2 now shows an item of Windows.
    app.dev.pushKey(screen::kbRight);
    app.atInputEnd([&] {
        EXPECT_TRUE(has(app.row(2), "Resize/Move")) << app.row(2);
        app.dev.pushKey(screen::kbEsc);
        app.dev.pushKey(screen::kbEsc);
    });
    app.pump();
    EXPECT_TRUE(app.seen.empty());
    EXPECT_EQ(app.topModal(), nullptr);
}

// The key code of an item is a shortcut for its command: F2 sends cmSave without a menu being
// opened. Disabling the command switches off the shortcut as well as the item.
TEST(Menu, ItemKeyCodesWorkWhileTheMenuIsClosed) {
    HeadlessDevice dev;
    TestApp app(dev);
    app.dev.pushKey(screen::kbF2);
    app.pump();
    EXPECT_EQ(app.seen, std::vector<std::uint16_t>{coretest::cmSave});
    // ... but not for a disabled command.
    app.seen.clear();
    ui::View::disableCommand(coretest::cmSave);
    app.dev.pushKey(screen::kbF2);
    app.pump();
    EXPECT_TRUE(app.seen.empty());
}

TEST(Menu, AStatusLineKeyClosesTheMenuAndIsCarriedOut) {
    // F1 is the status line's Help under every menu title; the menu itself has no use for it.
    struct Case {
        const char* name;
        std::uint16_t opener;
    };
    // The two openers leave the menu at different depths, the bar alone or a box below it. A key
    // that belongs to the status line has to close all of it, and its command must arrive exactly
    // once.
    const Case cases[] = {{"on the bar", screen::kbF10}, {"in a dropped box", screen::kbAltF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessDevice dev;
        TestApp app(dev);
        app.dev.pushKey(c.opener);
        app.dev.pushKey(screen::kbF1);
        app.pump();
        EXPECT_EQ(app.seen, std::vector<std::uint16_t>{ui::cmHelp});
        EXPECT_EQ(app.topModal(), nullptr) << "the menu is closed";
    }
}

TEST(Menu, DefaultItemIsHighlightedWhenTheBoxOpens) {
    HeadlessDevice dev;
    TestApp app(dev);
    // A reference into the live menu, not a copy: the bar drops this very object, so the new
    // default takes effect. It is set before Alt+F because the highlight is chosen when the box
    // opens. Items 0, 1 and 2 are Open, New and Save; with no default, Enter would have chosen
    // Open.
    ui::Menu& file = *app.menuBar->rootMenu().at(0)->subMenu;
    file.defaultItem = file.at(2); // Save
    app.dev.pushKey(screen::kbAltF);
    app.dev.pushKey(screen::kbEnter);
    app.pump();
    EXPECT_EQ(app.seen, std::vector<std::uint16_t>{coretest::cmSave});
}

} // namespace
