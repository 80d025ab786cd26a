#pragma once
// A small stand-in for the application under the controls' tests: a root group the size of a
// screen with the application palette (and the help window's entries), a scripted event queue,
// and a draw pass into a cell image that the tests read back as text and attributes.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/screen/keys.h"
#include "platform/ui/group.h"
#include "platform/ui/help_window.h"
#include "platform/ui/palette.h"
#include "platform/ui/view_internal.h"

namespace uitest {

class Root : public ui::Group {
public:
    Root()
        : ui::Group(ui::Rect(0, 0, 80, 25)) {
        std::string p(ui::applicationPalette(ui::PaletteChoice::Colour));
        p += std::string(ui::helpWindowColours(ui::PaletteChoice::Colour));
        palette = p;
    }
    ui::Palette getPalette() const override { return palette; }

private:
    std::string palette;
};

class Harness : public ui::detail::AppHooks {
public:
    Harness() {
        ui::detail::setAppHooks(this);
        root.setState(ui::sfExposed, true);
        root.setState(ui::sfSelected, true);
        root.setState(ui::sfActive, true);
        root.setState(ui::sfFocused, true);
    }
    ~Harness() override { ui::detail::setAppHooks(nullptr); }

    // Script.
    void key(std::uint16_t keyCode, std::uint8_t shift = 0) {
        script.push_back(ui::Event::key(keyCode, shift));
    }
    void text(const std::string& s) {
        for (char c : s)
            key(screen::charKeyWord(static_cast<std::uint8_t>(c)));
    }
    // Press at (x, y), move with the button held to (toX, y), release there.
    void drag(int x, int y, int toX) {
        ui::Event e;
        e.what = ui::evMouseDown;
        e.mouse.where = {x, y};
        e.mouse.buttons = ui::mbLeftButton;
        script.push_back(e);
        e.what = ui::evMouseMove;
        e.mouse.where = {toX, y};
        script.push_back(e);
        e.what = ui::evMouseUp;
        e.mouse.buttons = 0;
        script.push_back(e);
    }
    void command(std::uint16_t cmd) { script.push_back(ui::Event::command(cmd)); }
    // One step of the wheel at (x, y): lines positive towards the end.
    void wheel(int x, int y, int lines) {
        ui::Event e;
        e.what = ui::evMouseWheel;
        e.mouse.where = {x, y};
        e.mouse.wheel = lines;
        script.push_back(e);
    }
    // A paste from the terminal (code page 437, CR LF line ends).
    void paste(const std::string& text) { script.push_back(ui::Event::paste(text, text.size())); }
    void click(int x, int y, bool twice = false) {
        ui::Event down;
        down.what = ui::evMouseDown;
        down.mouse.where = {x, y};
        down.mouse.buttons = ui::mbLeftButton;
        down.mouse.doubleClick = twice;
        script.push_back(down);
        ui::Event up = down;
        up.what = ui::evMouseUp;
        up.mouse.buttons = 0;
        up.mouse.doubleClick = false;
        script.push_back(up);
    }
    // Runs a check in the middle of a modal loop, when the script reaches it. Events the check
    // adds come straight after it.
    void check(std::function<void()> action) {
        ui::Event e;
        e.what = checkEvent;
        checks.push_back(std::move(action));
        script.push_back(e);
    }

    // Runs view modally in the root, as a dialog would be run.
    std::uint16_t exec(ui::View& view) { return root.execView(view); }

    // The draw pass: the whole tree into the image.
    void draw() {
        image.assign(80 * 25, ui::DrawCell{' ', 0x07});
        ui::detail::DrawTarget target{image.data(), 80, 25};
        ui::detail::setDrawTarget(&target);
        root.draw();
        ui::detail::setDrawTarget(nullptr);
    }
    std::string row(int y) {
        draw();
        std::string s;
        for (int x = 0; x < 80; ++x)
            s.push_back(static_cast<char>(image[y * 80 + x].ch));
        return s;
    }
    // The same row as UTF-8, each cell's character as it is (a wide one once).
    std::string rowUtf8(int y) {
        draw();
        std::string s;
        for (int x = 0; x < 80; ++x)
            s += image[y * 80 + x].utf8();
        return s;
    }
    std::uint8_t attr(int x, int y) {
        draw();
        return image[y * 80 + x].attr;
    }
    // The part of row y from column x, width w.
    std::string text(int x, int y, int w) { return row(y).substr(x, w); }

    bool scriptDone() const { return script.empty(); }

    // AppHooks.
    void getEvent(ui::Event& event) override {
        while (!pending.empty() || !script.empty()) {
            std::deque<ui::Event>& from = !pending.empty() ? pending : script;
            event = from.front();
            from.pop_front();
            if (event.what != checkEvent)
                return;
            auto action = std::move(checks.front());
            checks.pop_front();
            // Events a check scripts come next, before the rest of the script.
            std::deque<ui::Event> rest;
            rest.swap(script);
            action();
            script.insert(script.end(), rest.begin(), rest.end());
        }
        // The script ran out inside a modal loop: cancel it so the test can finish and fail.
        ADD_FAILURE() << "the script ran out while a modal view was still running";
        event = ui::Event::command(ui::cmCancel);
    }
    void putEvent(const ui::Event& event) override { pending.push_back(event); }
    bool eventAvail() override { return !pending.empty() || !script.empty(); }
    bool inputClosed() override { return pending.empty() && script.empty(); }
    void requestRedraw() override {}
    ui::CommandSet& commands() override { return commandSet; }
    void commandsChanged() override {}
    void modalBegin(ui::View&) {}
    void modalEnd(ui::View&) {}

    Root root;

private:
    static constexpr std::uint16_t checkEvent = 0x8000;
    std::deque<ui::Event> script;
    std::deque<ui::Event> pending;
    std::deque<std::function<void()>> checks;
    std::vector<ui::DrawCell> image;
    ui::CommandSet commandSet = ui::CommandSet::all();
};

} // namespace uitest
