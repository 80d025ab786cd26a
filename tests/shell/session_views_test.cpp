// The clock and free-memory views, the line switch and the user screen, on the headless
// screen.

#include "shell/session_views.h"

#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/screen/headless.h"
#include "platform/screen/keys.h"
#include "platform/ui/application.h"
#include "platform/ui/buffer_pool.h"
#include "platform/ui/palette.h"
#include "shell/screen_modes.h"
#include "shell/shell_state.h"

namespace {

// Replaces the system time by a field the test sets, and counts the draws, so that a redraw which
// changes nothing on screen can still be noticed.
class TestClock : public shell::ClockView {
public:
    using shell::ClockView::ClockView;
    shell::TimeOfDay now() const override { return time; }
    void draw() override {
        ++draws;
        shell::ClockView::draw();
    }
    shell::TimeOfDay time;
    int draws = 0;
};

// Supplies a chosen number in place of the real one, so that the text on screen can be predicted.
class TestMemory : public shell::FreeMemoryView {
public:
    using shell::FreeMemoryView::FreeMemoryView;
    std::size_t freeMemory() const override { return free; }
    std::size_t free = 0;
};

// The device is declared first because the application is constructed from it. initViews runs in
// the constructor body, once both exist.
struct App {
    explicit App(int cols = 80, int rows = 25)
        : dev(cols, rows)
        , app(dev) {
        app.initViews();
    }
    // Flushes first, since the device shows only what has been sent to it. Some tests call this
    // for the flush alone and drop the text.
    std::string row(int y) {
        app.flushScreen();
        return dev.rowText(y);
    }
    screen::HeadlessDevice dev;
    ui::Application app;
};

// Taken from the palette rather than written as a number, so the tests check that the views share
// the colour, not which colour it is.
std::uint8_t menuTextAttr() {
    return static_cast<std::uint8_t>(ui::applicationPalette(ui::PaletteChoice::Colour)[1]);
}

TEST(ClockView, TimeTextHasTwoDigitsForEachPart) {
    EXPECT_EQ(shell::ClockView::timeText(9, 5, 0), "09:05:00");
    EXPECT_EQ(shell::ClockView::timeText(23, 59, 59), "23:59:59");
    EXPECT_EQ(shell::ClockView::timeText(0, 0, 7), "00:00:07");
}

TEST(ClockView, ShowsTheTimeInTheMenuBarAndChangesOnceASecond) {
    App a;
    auto* clock = a.app.insert(std::make_unique<TestClock>(shell::clockBounds(80, 25)));
    clock->time = {9, 5, 0, 10};
    clock->update();
    // The clock covers columns 71 to 79: eight characters of time and one blank.
    EXPECT_EQ(a.row(0).substr(71), "09:05:00 ");
    EXPECT_EQ(a.dev.attrAt(0, 71), menuTextAttr());
    EXPECT_EQ(a.dev.attrAt(0, 79), menuTextAttr());

    // From 10 to 90 in the last field the shown text stays the same, so update must not draw
    // again. The screen alone could not prove that; the count does.
    int draws = clock->draws;
    clock->time = {9, 5, 0, 90}; // the same second
    clock->update();
    a.app.flushScreen();
    EXPECT_EQ(clock->draws, draws);

    struct Step {
        shell::TimeOfDay time;
        const char* shown;
    };
    // Each step differs from the one before in the shown second, so every update has to reach the
    // screen. The last goes backwards, from 23:59:59 to zero, which a test for a later time would
    // miss.
    const Step steps[] = {
        {{9, 5, 1, 0}, "09:05:01 "},    {{9, 5, 59, 0}, "09:05:59 "},
        {{9, 6, 0, 0}, "09:06:00 "},                                 // across a minute
        {{23, 59, 59, 0}, "23:59:59 "}, {{0, 0, 0, 0}, "00:00:00 "}, // and midnight
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.shown);
        clock->time = s.time;
        clock->update();
        EXPECT_EQ(a.row(0).substr(71), s.shown);
    }
}

TEST(FreeMemoryView, ShowsTheFreeBytesRightAlignedBesideTheLastColumn) {
    App a;
    auto* memory = a.app.insert(std::make_unique<TestMemory>(shell::freeMemoryBounds(80, 25)));
    memory->free = 16777216;
    memory->drawView();
    // The field is nine columns wide, 70 to 78, leaving the last column free. The eight digits of
    // 16777216 get one blank in front, and 512 gets six.
    EXPECT_EQ(a.row(24).substr(70, 9), " 16777216");
    EXPECT_EQ(a.dev.attrAt(24, 70), menuTextAttr());
    EXPECT_EQ(memory->lastShown, 16777216u);

    // A shorter number must also wipe the digits of the longer one before it.
    memory->free = 512;
    memory->update();
    EXPECT_EQ(a.row(24).substr(70, 9), "      512");
}

TEST(FreeMemoryView, FollowsTheBufferPool) {
    App a;
    shell::createSessionViews(a.app);
    // Called for its flush, so that the view has been drawn and lastShown is filled in.
    a.row(24);
    std::size_t before = ui::bufferPool().freeBytes();
    ASSERT_EQ(shell::sessionViews().freeMemory->lastShown, before);
    ui::MovableBuffer b;
    // Taking 40000 bytes from the pool changes the free amount, which gives the update something
    // to notice.
    ASSERT_TRUE(b.resize(40000));
    shell::updateSessionViews();
    a.row(24);
    EXPECT_EQ(shell::sessionViews().freeMemory->lastShown, ui::bufferPool().freeBytes());
    EXPECT_NE(shell::sessionViews().freeMemory->lastShown, before);
    shell::destroySessionViews(a.app);
}

// A round trip from 50 lines to 25 and back. The clock keeps its place at the top, while the
// memory view follows the bottom row from 49 to 24 and returns.
TEST(ScreenLines, TheSwitchMovesTheViewsToTheNewEdges) {
    App a(80, 50); // room for 43/50 lines: the program starts with all of them
    ASSERT_TRUE(a.app.screenMode() & ui::smFont8x8);
    shell::createSessionViews(a.app);
    EXPECT_EQ(shell::sessionViews().clock->getBounds(), ui::Rect(71, 0, 80, 1));
    EXPECT_EQ(shell::sessionViews().freeMemory->getBounds(), ui::Rect(70, 49, 79, 50));

    shell::toggleScreenLines(a.app);
    EXPECT_FALSE(a.app.screenMode() & ui::smFont8x8);
    // The saved mode has to follow each switch, not just the first.
    EXPECT_EQ(shell::shellState().savedScreenMode, a.app.screenMode());
    EXPECT_EQ(a.app.size.y, 25);
    EXPECT_EQ(shell::sessionViews().clock->getBounds(), ui::Rect(71, 0, 80, 1));
    EXPECT_EQ(shell::sessionViews().freeMemory->getBounds(), ui::Rect(70, 24, 79, 25));
    // Index 0 is the front of the view list; further back, the menu bar could cover the clock.
    EXPECT_EQ(a.app.indexOf(shell::sessionViews().clock), 0); // in front of the bars

    shell::toggleScreenLines(a.app);
    EXPECT_TRUE(a.app.screenMode() & ui::smFont8x8);
    EXPECT_EQ(shell::shellState().savedScreenMode, a.app.screenMode());
    EXPECT_EQ(shell::sessionViews().freeMemory->getBounds(), ui::Rect(70, 49, 79, 50));
    // Only one pair of views at any time.
    int clocks = 0;
    // Each match adds one. A switch that made new views without removing the old pair would leave
    // more than one clock.
    for (ui::View* v : a.app.views())
        clocks += dynamic_cast<shell::ClockView*>(v) != nullptr;
    EXPECT_EQ(clocks, 1);
    // The views are reached through a function that takes no application, so they are taken down
    // while this one still exists.
    shell::destroySessionViews(a.app);
}

// Sizes go down and up again, with the starting size first as a resize that changes nothing. At 90
// by 30 the clock must be at (81, 0, 90, 1) and the memory view at (80, 29, 89, 30).
TEST(ScreenLines, TheViewsFollowTheTerminalBothWays) {
    App a(120, 40);
    ASSERT_TRUE(a.app.screenMode() & ui::smFont8x8);
    shell::createSessionViews(a.app);
    const std::pair<int, int> sizes[] = {{120, 40}, {90, 30}, {80, 25}, {132, 43}};
    for (auto [cols, rows] : sizes) {
        SCOPED_TRACE(testing::Message() << cols << "x" << rows);
        a.dev.pushResize(cols, rows);
        // The resize is only queued by the device; pumping the application makes it take effect.
        a.app.pump();
        EXPECT_EQ(shell::sessionViews().clock->getBounds(), ui::Rect(cols - 9, 0, cols, 1));
        EXPECT_EQ(shell::sessionViews().freeMemory->getBounds(),
                  ui::Rect(cols - 10, rows - 1, cols - 1, rows));
    }
    shell::destroySessionViews(a.app);
}

// With 25 lines there is no second mode to go to, so the request must leave the mode alone.
TEST(ScreenLines, ASmallTerminalCannotSwitch) {
    App a(80, 25);
    std::uint16_t mode = a.app.screenMode();
    shell::createSessionViews(a.app);
    shell::ClockView* clock = shell::sessionViews().clock;
    shell::toggleScreenLines(a.app);
    EXPECT_EQ(a.app.screenMode(), mode);
    // The same pointer shows that the views were not even rebuilt.
    EXPECT_EQ(shell::sessionViews().clock, clock);
    shell::destroySessionViews(a.app);
}

TEST(UserScreen, AnyKeyReturnsAndIsNotPassedOn) {
    App a;
    // Queued beforehand, because showUserScreen waits for input and nobody is there to press a
    // key.
    a.dev.pushKey(screen::charKeyWord('x'));
    shell::showUserScreen(a.app);
    EXPECT_EQ(a.dev.userScreenCount(), 1);
    // The key is gone from the device, and the next event shows that the application did not keep
    // it either.
    EXPECT_EQ(a.dev.queued(), 0u);
    ui::Event e;
    a.app.getEvent(e);
    EXPECT_NE(e.what, ui::evKeyDown);
}

// The request ends the wait just as a key would, but unlike the key it must not be lost: the next
// event the application hands out is the quit command.
TEST(UserScreen, AnEndRequestMeanwhileBecomesTheQuitCommand) {
    App a;
    a.dev.pushTerminate(15);
    shell::showUserScreen(a.app);
    ui::Event e;
    a.app.getEvent(e);
    EXPECT_EQ(e.what, ui::evCommand);
    EXPECT_EQ(e.message.command, ui::cmQuit);
}

} // namespace
