/*
 * Drives windows on a desktop through a headless screen and checks their bounds, focus and drawn
 * cells. Each test builds a device and then an application on top of it, so the device outlives
 * the application. Mouse and keyboard input is queued first and takes effect in pump(), so the
 * checks on it come after that call. Hiding, tiling, cascading and the next and previous commands
 * are called directly and checked without a pump. Bounds are in desktop coordinates, while clicks,
 * row() and attrAt() use screen rows.
 */
#include "platform/ui/window.h"

#include <gtest/gtest.h>

#include "platform/ui/frame.h"
#include "tests/platform/ui/core_harness.h"

namespace {

using coretest::TestApp;
using screen::HeadlessDevice;
using ui::Rect;

// The desktop starts on row 1, below the menu bar, so desktop row y is screen row y + 1.
TEST(Window, DraggedByItsTitleBarAndResizedByItsCorner) {
    HeadlessDevice dev;
    TestApp app(dev);
    ui::Window* w = app.addWindow(Rect(10, 5, 40, 15), "Notes");
    // The pointer moves by (5, 3), and the window must move by the same amount without changing
    // size: (10, 5, 40, 15) becomes (15, 8, 45, 18).
    app.drag(20, 6, 25, 9); // title row is desktop row 5 = screen row 6
    app.pump();
    EXPECT_EQ(w->getBounds(), Rect(15, 8, 45, 18));
    EXPECT_EQ(coretest::cut(app.row(9), 15, 1), "\xC9"); // the active frame is double
    // attrAt takes the row first. Right and bottom bounds are exclusive, so the window ends at
    // column 44 and screen row 18, and column 45 and row 19 are the first cells outside it.
    EXPECT_EQ(dev.attrAt(12, 45), ui::shadowAttr) << "the shadow right of the window";
    EXPECT_EQ(dev.attrAt(19, 20), ui::shadowAttr) << "and below it";
    EXPECT_EQ(dev.attrAt(9, 45), 0x71) << "the shadow starts a row down";

    // The corner cell is column 44, desktop row 17, which is screen row 18. Pulling it by (6, 2)
    // moves only the right and bottom edges, to 51 and 20.
    app.drag(44, 18, 50, 20); // bottom-right corner
    app.pump();
    EXPECT_EQ(w->getBounds(), Rect(15, 8, 51, 20));

    // Never smaller than the minimum window, however far it is pulled.
    app.drag(50, 20, 0, 0);
    app.pump();
    EXPECT_EQ(w->size, ui::Window::minWinSize);
}

TEST(Window, DraggingKeepsTheTitleBarReachable) {
    HeadlessDevice dev;
    TestApp app(dev);
    ui::Window* w = app.addWindow(Rect(10, 5, 40, 15));
    app.drag(20, 6, 20, 0); // up into the menu bar
    app.pump();
    EXPECT_EQ(w->origin.y, 0) << "the top edge stays inside the desktop";
    // The title bar is now on desktop row 0, so it has to be grabbed on screen row 1.
    app.drag(20, 1, 200, 1); // far to the right
    app.pump();
    EXPECT_LT(w->origin.x, app.desktop->size.x) << "some of it stays on screen";
}

TEST(Window, ZoomFillsTheDesktopAndGoesBack) {
    HeadlessDevice dev;
    TestApp app(dev);
    ui::Window* w = app.addWindow(Rect(10, 5, 40, 15));
    app.dev.pushKey(screen::kbF5); // the status line binds F5 to cmZoom
    app.pump();
    EXPECT_EQ(w->getBounds(), app.desktop->getExtent());
    // The zoom icon now shows the restore arrow; clicking it restores.
    const int iconX = app.desktop->size.x - 4;
    EXPECT_EQ(coretest::cut(app.row(1), iconX - 1, 3), "[\x12]");
    app.click(iconX, 1);
    app.pump();
    EXPECT_EQ(w->getBounds(), Rect(10, 5, 40, 15));
    // A double click on the title bar zooms as well.
    app.press(20, 6, true);
    app.release(20, 6);
    app.pump();
    EXPECT_EQ(w->getBounds(), app.desktop->getExtent());
}

TEST(Window, KeyboardResizeMovesWithArrowsAndSizesWithShiftArrows) {
    HeadlessDevice dev;
    TestApp app(dev);
    ui::Window* w = app.addWindow(Rect(10, 5, 40, 15));
    app.dev.pushKey(screen::kbCtrlF5); // cmResize
    app.dev.pushKey(screen::kbRight);
    app.dev.pushKey(screen::kbRight);
    app.dev.pushKey(screen::kbDown);
    app.dev.pushKey(screen::kbRight, screen::kbLeftShift);
    app.dev.pushKey(screen::kbDown, screen::kbLeftShift);
    // Runs once the queued keys are used up, while the window is still being dragged. The Enter
    // pushed at the end is what finishes the mode, so the checks after pump() see the final state.
    app.atInputEnd([&] {
        // Still in the mode: the dragged look, help context 1 and its status line.
        EXPECT_TRUE(w->getState(ui::sfDragging));
        EXPECT_EQ(app.currentHelpCtx(), ui::hcDragging);
        EXPECT_NE(app.row(24).find(" Enter:Done "), std::string::npos);
        EXPECT_NE(app.row(24).find("RESIZE VIEW"), std::string::npos);
        app.dev.pushKey(screen::kbEnter);
    });
    app.pump();
    EXPECT_FALSE(w->getState(ui::sfDragging));
    // Two Rights and a Down move the window to (12, 6, 42, 16); Shift+Right and Shift+Down then
    // push only the far corner, to (43, 17).
    EXPECT_EQ(w->getBounds(), Rect(12, 6, 43, 17));
    EXPECT_EQ(app.currentHelpCtx(), ui::hcNoContext);
}

TEST(Window, KeyboardResizeEscPutsTheWindowBack) {
    HeadlessDevice dev;
    TestApp app(dev);
    ui::Window* w = app.addWindow(Rect(10, 5, 40, 15));
    app.dev.pushKey(screen::kbCtrlF5);
    app.dev.pushKey(screen::kbLeft);
    // One move and one resize are pending when Esc arrives, so both the origin and the size have
    // to be restored. This also covers the right Shift key, where the test above uses the left
    // one.
    app.dev.pushKey(screen::kbUp, screen::kbRightShift);
    app.dev.pushKey(screen::kbEsc); // the status line must not turn this into cmMenu
    app.pump();
    EXPECT_EQ(w->getBounds(), Rect(10, 5, 40, 15));
    EXPECT_TRUE(app.seen.empty());
}

TEST(Window, CloseIconAsksValidFirst) {
    // Refuses cmClose until mayClose is set and accepts other commands, so the same click can be
    // tried with both answers.
    struct Stubborn : ui::Window {
        using ui::Window::Window;
        bool valid(std::uint16_t command) override { return command != ui::cmClose || mayClose; }
        bool mayClose = false;
    };
    HeadlessDevice dev;
    TestApp app(dev);
    // The desktop takes ownership and w is only borrowed, so w is not used again after the second
    // click closes the window.
    auto* w = app.desktop->insert(std::make_unique<Stubborn>(Rect(10, 5, 40, 15), "S", 0));
    app.click(13, 6); // "[■]" at frame columns 2-4
    app.pump();
    // Index 0 is the front of the desktop, so the refused window has also kept its place.
    ASSERT_EQ(app.desktop->indexOf(w), 0) << "refused to close";
    w->mayClose = true;
    app.click(13, 6);
    app.pump();
    EXPECT_EQ(app.desktop->count(), 1) << "only the background is left";
}

TEST(Window, AltAndItsNumberSelectsAWindow) {
    HeadlessDevice dev;
    TestApp app(dev);
    ui::Window* two = app.addWindow(Rect(0, 0, 30, 10), "Two", 2);
    ui::Window* three = app.addWindow(Rect(10, 5, 40, 15), "Three", 3);
    app.pump();
    // "Three" ends at column 40 and has its title on desktop row 5, so the number is looked for at
    // column 33 of screen row 6.
    EXPECT_EQ(coretest::cut(app.row(6), 40 - 7, 1), "3") << "the number on the frame";
    dev.pushKey(screen::kbAlt2);
    app.pump();
    EXPECT_EQ(app.desktop->current, two);
    EXPECT_EQ(app.desktop->first(), two) << "and brought to the front";
    dev.pushKey(screen::kbAlt7); // no such window: nothing changes
    app.pump();
    EXPECT_EQ(app.desktop->current, two);
    (void)three;
}

TEST(Window, HidingTheActiveWindowPassesTheFocusOn) {
    HeadlessDevice dev;
    TestApp app(dev);
    ui::Window* a = app.addWindow(Rect(0, 0, 20, 10), "A");
    ui::Window* b = app.addWindow(Rect(5, 5, 25, 15), "B");
    // b was added last and is the current window, so hiding it must hand the focus to a at once,
    // without a pump.
    b->hide();
    EXPECT_EQ(app.desktop->current, a);
    EXPECT_TRUE(a->getState(ui::sfActive));
    EXPECT_FALSE(b->getState(ui::sfSelected));
    a->hide();
    EXPECT_EQ(app.desktop->current, nullptr);
    // Command state is asked of ui::View itself, not of a window: cmClose goes off with the last
    // visible window and comes back when b is selected.
    EXPECT_FALSE(ui::View::commandEnabled(ui::cmClose)) << "no window to close";
    b->show();
    b->select();
    EXPECT_EQ(app.desktop->current, b);
    EXPECT_TRUE(ui::View::commandEnabled(ui::cmClose));
}

TEST(Desktop, TileAndCascadeArrangeTheTileableWindows) {
    HeadlessDevice dev;
    TestApp app(dev);
    ui::Window* a = app.addWindow(Rect(0, 0, 20, 10), "A");
    ui::Window* b = app.addWindow(Rect(5, 5, 25, 15), "B");
    ui::Window* c = app.addWindow(Rect(1, 1, 30, 12), "C");
    ui::Window* d = app.addWindow(Rect(2, 2, 30, 12), "D");
    // Inserted directly instead of through addWindow, and it stays out of both arrangements below.
    auto* fixed = app.desktop->insert(std::make_unique<ui::Window>(Rect(3, 3, 23, 9), "X", 0));
    const Rect all = app.desktop->getExtent(); // 80 x 23
    // Four windows make two columns of 40. The 23 rows do not halve evenly, so the upper windows
    // get 11 and the lower ones 12.
    app.desktop->tile(all);
    // Front-most tileable first: D, C in the left column, B, A in the right one.
    EXPECT_EQ(d->getBounds(), Rect(0, 0, 40, 11));
    EXPECT_EQ(c->getBounds(), Rect(0, 11, 40, 23));
    EXPECT_EQ(b->getBounds(), Rect(40, 0, 80, 11));
    EXPECT_EQ(a->getBounds(), Rect(40, 11, 80, 23));
    EXPECT_EQ(fixed->getBounds(), Rect(3, 3, 23, 9)) << "not tileable: left alone";

    // Works from back to front, the opposite of tile. Each window starts one cell further right
    // and down, while all keep the bottom-right corner at (80, 23).
    app.desktop->cascade(all);
    EXPECT_EQ(a->getBounds(), Rect(0, 0, 80, 23)) << "the back-most one at the corner";
    EXPECT_EQ(b->getBounds(), Rect(1, 1, 80, 23));
    EXPECT_EQ(c->getBounds(), Rect(2, 2, 80, 23));
    EXPECT_EQ(d->getBounds(), Rect(3, 3, 80, 23));
}

TEST(Desktop, TileWithThreeWindowsLeavesNoHole) {
    HeadlessDevice dev;
    TestApp app(dev);
    ui::Window* a = app.addWindow(Rect(0, 0, 20, 10), "A");
    ui::Window* b = app.addWindow(Rect(0, 0, 20, 10), "B");
    ui::Window* c = app.addWindow(Rect(0, 0, 20, 10), "C");
    // Three windows still make two columns: the front two share the left one and the back-most has
    // the right one to itself.
    app.desktop->tile(app.desktop->getExtent());
    EXPECT_EQ(c->getBounds(), Rect(0, 0, 40, 11));
    EXPECT_EQ(b->getBounds(), Rect(0, 11, 40, 23));
    EXPECT_EQ(a->getBounds(), Rect(40, 0, 80, 23)) << "the short column takes the full height";
}

TEST(Desktop, NextAndPrevVisitEveryWindow) {
    HeadlessDevice dev;
    TestApp app(dev);
    ui::Window* a = app.addWindow(Rect(0, 0, 20, 10), "A");
    ui::Window* b = app.addWindow(Rect(0, 0, 20, 10), "B");
    ui::Window* c = app.addWindow(Rect(0, 0, 20, 10), "C");
    ASSERT_EQ(app.desktop->current, c);
    std::vector<ui::View*> visited;
    for (int i = 0; i < 3; ++i) {
        ui::Event e = ui::Event::command(ui::cmNext);
        app.handleEvent(e);
        visited.push_back(app.desktop->current);
    }
    // Starting from c, three steps reach b, a and c again, a full round. One cmPrev from c must
    // then undo the last step and land on a.
    EXPECT_EQ(visited, (std::vector<ui::View*>{b, a, c}));
    ui::Event e = ui::Event::command(ui::cmPrev);
    app.handleEvent(e);
    EXPECT_EQ(app.desktop->current, a);
    EXPECT_TRUE(a->getState(ui::sfActive));
    EXPECT_FALSE(c->getState(ui::sfActive));
}

} // namespace
