#include "platform/ui/status_line.h"

#include <gtest/gtest.h>

#include "tests/platform/ui/core_harness.h"

namespace {

using coretest::TestApp;
using screen::HeadlessDevice;

TEST(StatusLine, DefinitionFollowsTheHelpContextAndShowsTheHint) {
    HeadlessDevice dev;
    TestApp app(dev);
    app.pump();
    EXPECT_EQ(app.row(24).substr(0, 32), " F1:Help  F3:Open  ESC:Menu     ");
    // Highlighted parts in the shortcut colour, the rest normal.
    EXPECT_EQ(dev.attrAt(24, 1), 0x74);
    EXPECT_EQ(dev.attrAt(24, 3), 0x70);

    // A window with its own context switches definitions; the first match wins, so 2700
    // falls in the last one.
    ui::Window* w = app.addWindow(ui::Rect(0, 0, 30, 10));
    w->helpCtx = 2700;
    app.pump();
    EXPECT_EQ(app.row(24).substr(0, 23), " F2:Save  ESC:Menu     ");

    w->helpCtx = 2102;
    app.pump();
    EXPECT_EQ(app.row(24).substr(0, 12), " F1:Help \xB3 C");
    EXPECT_NE(app.row(24).find("Create a new file for editing."), std::string::npos);
}

TEST(StatusLine, KeysAndClicksSendEnabledCommandsOnly) {
    HeadlessDevice dev;
    TestApp app(dev);
    app.dev.pushKey(screen::kbF3); // a shown item
    app.click(12, 24);             // " F3:Open " spans columns 10-18
    app.pump();
    EXPECT_EQ(app.seen, (std::vector<std::uint16_t>{coretest::cmOpen, coretest::cmOpen}));

    app.seen.clear();
    ui::View::disableCommand(coretest::cmOpen);
    app.dev.pushKey(screen::kbF3);
    app.click(12, 24);
    app.pump();
    EXPECT_TRUE(app.seen.empty());
    EXPECT_EQ(dev.attrAt(24, 11), 0x78) << "a disabled item is dimmed";
}

TEST(StatusLine, InvisibleBindingsWork) {
    HeadlessDevice dev;
    TestApp app(dev);
    app.dev.pushKey(screen::kbAltX); // bound to cmQuit with an empty text
    app.run();                       // ends by that quit, not by running out of input
    EXPECT_TRUE(app.seen.empty());
    EXPECT_EQ(app.endState, ui::cmQuit);
}

} // namespace
