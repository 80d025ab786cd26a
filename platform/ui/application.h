#pragma once
// Application: the outermost group, over the whole screen. It owns the menu bar, the desktop
// and the status line, the event queue in front of the screen device, the command set, the
// stream registry and the palette choice. Each pass of the event loop composes the view tree
// into the device's screen once, so many changes make one frame.
//
// One application exists at a time; views reach it through their owners, and commands and
// redraw requests through it.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/command_set.h"
#include "platform/ui/group.h"
#include "platform/ui/history_lists.h"
#include "platform/ui/stream.h"
#include "platform/ui/view_internal.h"

namespace screen {
class Device;
struct Event;
} // namespace screen

namespace ui {

class Desktop;
class MenuBar;
class StatusLine;

// Screen mode words: the PC video modes, with smFont8x8 for 43/50 lines. Here the bit asks
// for the terminal's full height; without it the device shows 25 rows (or fewer on a
// smaller terminal). At start and after every resize the bit is set when the terminal has
// more than 25 rows, so the whole window is used.
constexpr std::uint16_t smBW80 = 0x0002;
constexpr std::uint16_t smCO80 = 0x0003;
constexpr std::uint16_t smMono = 0x0007;
constexpr std::uint16_t smFont8x8 = 0x0100;

class Application : public Group, private detail::AppHooks {
public:
    explicit Application(screen::Device& device);
    ~Application() override;

    // The running application, or nullptr.
    static Application* current();

    // Builds the menu bar, desktop and status line through the create functions below. A
    // derived application calls it from its own constructor so that its overrides are used;
    // run calls it when nobody did.
    void initViews();
    virtual std::unique_ptr<MenuBar> createMenuBar(const Rect& r);
    virtual std::unique_ptr<StatusLine> createStatusLine(const Rect& r);
    virtual std::unique_ptr<Desktop> createDesktop(const Rect& r);

    // The modal loop until cmQuit (after valid(cmQuit) of every view).
    void run();

    // The event queue: put-back events first, then the device. When nothing comes within the
    // idle timeout, idle runs and the event is evNothing. A key bound in the status line
    // comes out as its command (so F1 works inside dialogs too); cmMenu is off while a modal
    // view runs, so there Esc stays a key. Disabled commands never come out.
    void getEvent(Event& event) override;
    void putEvent(const Event& event) override;
    // Idle work: the status line follows the help context, command set changes are
    // broadcast once.
    virtual void idle();
    void handleEvent(Event& event) override;
    Palette getPalette() const override;
    PaletteChoice paletteChoice = PaletteChoice::Colour;

    // Memory: the buffer pool is low, and the message that says so.
    virtual bool lowMemory() const;
    virtual void outOfMemory();
    // A view that is built with memory low, or that refuses valid(cmValid), is destroyed and
    // nullptr comes back (the first also calls outOfMemory).
    std::unique_ptr<View> validView(std::unique_ptr<View> view);
    template <class T> std::unique_ptr<T> validView(std::unique_ptr<T> view) {
        std::unique_ptr<View> v = validView(std::unique_ptr<View>(std::move(view)));
        return std::unique_ptr<T>(static_cast<T*>(v.release()));
    }
    // Runs a view modally on the desktop (or on the application without one) and returns
    // the command that ended it.
    std::uint16_t executeOnDesktop(View& view);

    // The screen.
    std::uint16_t screenMode() const { return mode; }
    // Switches between 25 rows and the terminal's full height (smFont8x8); the menu bar,
    // desktop and status line follow through their grow modes.
    void setScreenMode(std::uint16_t newMode);
    // True when the terminal has more than 25 rows, so smFont8x8 changes something.
    bool canShowManyLines() const;
    // Draws everything again and sends every cell, whatever the device believes it shows.
    void redrawAll();
    // Composes and presents the screen when something asked for a redraw.
    void flushScreen();
    // Hands the terminal back to what ran before (a child program, the user screen) and
    // takes it again; resume redraws everything.
    void suspend();
    void resume();

    // The help context of the innermost modal view's focus chain.
    std::uint16_t currentHelpCtx();
    View* topModal() const { return modalStack.empty() ? nullptr : modalStack.back(); }

    // The terminal changed size: the screen mode follows it (the full height when it has more
    // than 25 rows) and the views are laid out again. Derived applications add what depends
    // on the size.
    virtual void terminalResized();

    // Idle work waits this long for input at most, so that a clock can tick.
    int idleTimeoutMs = 250;

    // Handles events until nothing is queued and one idle pass ran: for tests and for
    // callers that script input.
    void pump();
    // For scripted runs on the headless device: each time its input runs out, the next of
    // these steps runs (after the screen is drawn) and may check it and queue more input.
    // Once input and steps are both used up, waiting loops give up (menus close, modal
    // views end with cmCancel) instead of waiting for ever.
    void atInputEnd(std::function<void()> step);

    screen::Device& device() { return dev; }
    StreamRegistry& streamRegistry() { return registry; }
    // The earlier entries of the input lines, kept for this run of the application.
    HistoryLists& histories() { return historyStore; }
    int frameCount() const { return frames; }

    MenuBar* menuBar = nullptr;
    StatusLine* statusLine = nullptr;
    Desktop* desktop = nullptr;

private:
    // detail::AppHooks.
    bool eventAvail() override;
    bool inputClosed() override;
    bool scriptEmpty();
    void requestRedraw() override { dirty = true; }
    CommandSet& commands() override { return commandSet; }
    void commandsChanged() override { commandSetChanged = true; }
    void modalBegin(View& view) override;
    void modalEnd(View& view) override;

    // The status line and command-set broadcast catch up with what changed.
    void settle();
    bool translate(const screen::Event& in, Event& out);
    void screenResized();
    Rect appBounds() const;
    // The device shows 25 rows, or all of the terminal's with smFont8x8.
    void applyRowLimit();
    void placeCursor();

    screen::Device& dev;
    StreamRegistry registry;
    HistoryLists historyStore;
    CommandSet commandSet;
    bool commandSetChanged = false;
    std::deque<Event> pending;
    std::deque<std::function<void()>> checkpoints;
    std::vector<View*> modalStack;
    std::uint16_t mode = smCO80;
    bool dirty = true;
    bool viewsBuilt = false;
    int frames = 0;
    detail::AppHooks* previousHooks = nullptr;
};

} // namespace ui
