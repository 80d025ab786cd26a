/*
 * Lets a test run a whole ui::Application without a terminal. The mouse helpers build events and
 * push them to the HeadlessDevice; the application takes them up when the test pumps it, and the
 * result is read back from the device's rows or from the list of commands. Commands reach
 * TestApp::handleEvent, which gives the base class first refusal, arranges the windows for tile
 * and cascade, and records the rest. The device belongs to the test and must outlive the
 * application, which keeps a reference to it.
 */
#pragma once
// A small application on the headless screen for the framework core's tests: a menu bar, a
// status line with hints and a desktop, the commands it saw, and helpers that script the
// mouse.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/screen/headless.h"
#include "platform/screen/keys.h"
#include "platform/ui/application.h"
#include "platform/ui/desktop.h"
#include "platform/ui/menu_view.h"
#include "platform/ui/status_line.h"
#include "platform/ui/window.h"

namespace coretest {

// Application commands of the test menus.
constexpr std::uint16_t cmOpen = 110;
constexpr std::uint16_t cmNew = 111;
constexpr std::uint16_t cmSave = 80;
constexpr std::uint16_t cmPrintA = 270;
constexpr std::uint16_t cmPrintB = 271;

class HintedStatusLine : public ui::StatusLine {
public:
    using ui::StatusLine::StatusLine;
    // Contexts without a text of their own, such as 2103 for Save, yield an empty string.
    std::string hint(std::uint16_t context) const override {
        switch (context) {
        case 1:
            return "RESIZE VIEW";
        case 2101:
            return "Open a file for editing.";
        case 2102:
            return "Create a new file for editing.";
        case 2700:
            return "";
        default:
            return "";
        }
    }
};

class TestApp : public ui::Application {
public:
    explicit TestApp(screen::HeadlessDevice& d)
        : ui::Application(d)
        , dev(d) {
        // Runs in this constructor's body because virtual calls made while the base is being
        // constructed would not reach the overrides below.
        initViews();
    }

    std::unique_ptr<ui::MenuBar> createMenuBar(const ui::Rect& r) override {
        // Menus are built from the inside out: each submenu is moved into its parent, so it must
        // be complete by then and not be used afterwards.
        ui::Menu printers;
        printers.item("~E~pson", "", 0, cmPrintA, 0).item("~A~lps", "", 0, cmPrintB, 0);
        ui::Menu file;
        file.item("~O~pen", "F3", screen::kbF3, cmOpen, 2101)
            .item("~N~ew", "", 0, cmNew, 2102)
            .item("~S~ave", "F2", screen::kbF2, cmSave, 2103)
            .separator()
            .submenu("~P~rinter", 2104, std::move(printers))
            .item("E~x~it", "Alt-X", screen::kbAltX, ui::cmQuit, 2199);
        ui::Menu windows;
        windows.item("~R~esize/Move", "Ctrl-F5", screen::kbCtrlF5, ui::cmResize, 2401)
            .item("~Z~oom", "F5", screen::kbF5, ui::cmZoom, 2402)
            .item("~T~ile", "", 0, ui::cmTile, 2406)
            .item("C~a~scade", "", 0, ui::cmCascade, 2407);
        ui::Menu bar;
        bar.submenu("~F~ile", 2100, std::move(file)).submenu("~W~indows", 2400, std::move(windows));
        return std::make_unique<ui::MenuBar>(r, std::move(bar));
    }

    std::unique_ptr<ui::StatusLine> createStatusLine(const ui::Rect& r) override {
        std::vector<ui::StatusDef> defs;
        // Context 1 also lies within the next range, 0 to 2000, so this narrower definition stands
        // first for a search from the front.
        defs.push_back({1, 1, {{"", screen::kbF1, ui::cmHelp}, {"~Enter~:Done", 0, 0}}});
        defs.push_back({0,
                        2000,
                        {{"~F1~:Help", screen::kbF1, ui::cmHelp},
                         {"~F3~:Open", screen::kbF3, cmOpen},
                         {"~ESC~:Menu", screen::kbEsc, ui::cmMenu},
                         {"", screen::kbAltX, ui::cmQuit},
                         {"", screen::kbCtrlF5, ui::cmResize},
                         {"", screen::kbF5, ui::cmZoom}}});
        // Covers the contexts of the menus above, 2100 to 2407.
        defs.push_back({2001, 2600, {{"~F1~:Help", screen::kbF1, ui::cmHelp}}});
        defs.push_back({2601,
                        0xFFFF,
                        {{"~F2~:Save", screen::kbF2, cmSave},
                         {"~ESC~:Menu", screen::kbEsc, ui::cmMenu},
                         {"", screen::kbCtrlF5, ui::cmResize},
                         {"", screen::kbF5, ui::cmZoom}}});
        return std::make_unique<HintedStatusLine>(r, std::move(defs));
    }

    void handleEvent(ui::Event& event) override {
        // The base goes first, so a command it consumes no longer arrives as evCommand and is
        // missing from the record.
        ui::Application::handleEvent(event);
        if (event.what != ui::evCommand)
            return;
        switch (event.message.command) {
        case ui::cmTile:
            desktop->tile(desktop->getExtent());
            break;
        case ui::cmCascade:
            desktop->cascade(desktop->getExtent());
            break;
        default:
            seen.push_back(event.message.command);
            break;
        }
        // Reached for each command left over, known or not, so none travels on as unhandled.
        clearEvent(event);
    }

    // A framed window on the desktop, tileable, made current.
    ui::Window* addWindow(ui::Rect r, const char* title = "Test", std::int16_t number = 0) {
        // The bounds are relative to the desktop, whose row 2 is screen row 3. The option is set
        // before the move, which leaves w null; the returned pointer does not own the window.
        auto w = std::make_unique<ui::Window>(r, title, number);
        w->options |= ui::ofTileable;
        return desktop->insert(std::move(w));
    }

    std::string row(int y) { return dev.rowText(y); }

    // The mouse, as the terminal reports it.
    void press(int x, int y, bool doubleClick = false) {
        mouse(screen::MouseAction::Down, x, y, screen::mbLeft, doubleClick);
    }
    // The left button counts as held, so this is a dragging move, not a hover.
    void moveTo(int x, int y) { mouse(screen::MouseAction::Move, x, y, screen::mbLeft); }
    void release(int x, int y) { mouse(screen::MouseAction::Up, x, y, 0); }
    void click(int x, int y) {
        press(x, y);
        release(x, y);
    }
    void drag(int x, int y, int toX, int toY) {
        press(x, y);
        // One jump to the target, with no positions reported in between.
        moveTo(toX, toY);
        release(toX, toY);
    }
    void mouse(screen::MouseAction action, int x, int y, std::uint8_t buttons,
               bool doubleClick = false) {
        screen::MouseEvent m;
        m.action = action;
        m.col = x;
        m.row = y;
        m.buttons = buttons;
        // Names the button concerned even on release, when the held buttons are 0.
        m.button = screen::mbLeft;
        m.doubleClick = doubleClick;
        dev.pushMouse(m);
    }

    screen::HeadlessDevice& dev;
    // In order of arrival, without tile and cascade; nothing here empties it between steps.
    std::vector<std::uint16_t> seen;
};

// A row's text from column x, w cells.
inline std::string cut(const std::string& row, int x, int w) {
    // A w past the end is shortened, but an x beyond the row's length throws std::out_of_range:
    // from "abcdef", x 2 and w 3 give "cde".
    return row.substr(static_cast<std::size_t>(x), static_cast<std::size_t>(w));
}

} // namespace coretest
