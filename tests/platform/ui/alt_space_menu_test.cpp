/*
 * Runs a menu bar on a headless screen and checks which box Alt+Space opens. Keys are queued on
 * the device, and pump() lets the application consume them. Callbacks given to atInputEnd look at
 * the screen once the queued keys are used up and push the keys for the next stage. Commands that
 * come out of the menu collect in seen, so each test ends by comparing that list and checking that
 * no modal view is left where that matters.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/screen/headless.h"
#include "platform/screen/keys.h"
#include "platform/ui/application.h"
#include "platform/ui/menu_view.h"
#include "tests/platform/ui/core_harness.h"

namespace {

constexpr std::uint16_t cmAbout = 100;
constexpr std::uint16_t cmRefresh = 109;
constexpr std::uint16_t cmOpen = 110;

// A bar led by the system menu, whose title is the sign 240 as its hot key.
class SystemMenuApp : public ui::Application {
public:
    explicit SystemMenuApp(screen::HeadlessDevice& d)
        : ui::Application(d)
        , dev(d) {
        initViews();
    }

    std::unique_ptr<ui::MenuBar> createMenuBar(const ui::Rect& r) override {
        ui::Menu system;
        system.item("~A~bout", "", 0, cmAbout, 2002)
            .item("~R~efresh display", "", 0, cmRefresh, 2008);
        ui::Menu file;
        file.item("~O~pen", "F3", screen::kbF3, cmOpen, 2101);
        ui::Menu bar;
        // The closing tilde also ends the hex escape, since it is not a hex digit; a letter from a
        // to f there would be read as part of the number.
        bar.submenu("~\xF0~", 1000, std::move(system)).submenu("~F~ile", 2100, std::move(file));
        return std::make_unique<ui::MenuBar>(r, std::move(bar));
    }

    void handleEvent(ui::Event& event) override {
        // The base class goes first, so seen holds only the commands it left unhandled.
        ui::Application::handleEvent(event);
        if (event.what == ui::evCommand) {
            seen.push_back(event.message.command);
            clearEvent(event);
        }
    }

    bool rowHas(int y, const char* text) { return dev.rowText(y).find(text) != std::string::npos; }

    screen::HeadlessDevice& dev;
    std::vector<std::uint16_t> seen;
};

TEST(AltSpaceMenu, OpensTheSystemMenuFromAnywhere) {
    screen::HeadlessDevice dev;
    SystemMenuApp app(dev);
    app.dev.pushKey(screen::kbAltSpace, screen::kbAltShift);
    app.atInputEnd([&] {
        EXPECT_NE(app.topModal(), nullptr) << "the menu runs";
        EXPECT_TRUE(app.rowHas(2, "About")) << app.dev.rowText(2);
        // The box opens with About current, so one Down reaches Refresh display and Enter must
        // deliver cmRefresh alone.
        app.dev.pushKey(screen::kbDown);
        app.dev.pushKey(screen::kbEnter);
    });
    app.pump();
    EXPECT_EQ(app.seen, std::vector<std::uint16_t>{cmRefresh});
    EXPECT_EQ(app.topModal(), nullptr);
}

TEST(AltSpaceMenu, MovesToTheSystemMenuFromAnOpenBox) {
    screen::HeadlessDevice dev;
    SystemMenuApp app(dev);
    app.dev.pushKey(screen::kbAltF);
    app.atInputEnd([&] {
        EXPECT_TRUE(app.rowHas(2, "Open"));
        app.dev.pushKey(screen::kbAltSpace, screen::kbAltShift);
    });
    // This second callback waits for the Alt+Space pushed by the first one, so it sees the screen
    // after the move between boxes.
    app.atInputEnd([&] {
        EXPECT_FALSE(app.rowHas(2, "Open")) << "the File box is closed";
        EXPECT_TRUE(app.rowHas(2, "About")) << app.dev.rowText(2);
        app.dev.pushKey(screen::charKeyWord('a'));
    });
    app.pump();
    EXPECT_EQ(app.seen, std::vector<std::uint16_t>{cmAbout});
}

TEST(AltSpaceMenu, ABarWithoutTheSignOpensItsFirstBox) {
    screen::HeadlessDevice dev;
    coretest::TestApp app(dev); // File and Windows only
    app.dev.pushKey(screen::kbAltSpace, screen::kbAltShift);
    app.atInputEnd([&] {
        EXPECT_NE(app.row(2).find(" Open "), std::string::npos) << app.row(2);
        app.dev.pushKey(screen::kbEsc);
        app.dev.pushKey(screen::kbEsc);
    });
    app.pump();
    EXPECT_EQ(app.topModal(), nullptr);
    EXPECT_TRUE(app.seen.empty());
}

TEST(AltSpaceMenu, APlainSpaceOpensNothing) {
    screen::HeadlessDevice dev;
    SystemMenuApp app(dev);
    // Row 2 is where the first item of an open box shows, so its text there would betray a menu
    // that opened.
    app.dev.pushKey(screen::kbSpace);
    app.pump();
    EXPECT_EQ(app.topModal(), nullptr);
    EXPECT_FALSE(app.rowHas(2, "About"));
    EXPECT_TRUE(app.seen.empty());
}

} // namespace
