#pragma once
// The device a program talks to: its virtual screen, its events, the shift state, a clock,
// the bell, and leaving the screen for a while. Two implement it: the real terminal
// (terminal.h) and the headless screen for tests (headless.h). Programs are written against
// this interface only, so a whole program runs in a test unchanged.

#include <cstdint>

#include "platform/screen/screen.h"

namespace screen {

class Device {
public:
    virtual ~Device() = default;

    // The virtual screen. Draw into it, then flush(). After a Resize event it already has the
    // new size (its contents are kept where they fit; redraw everything anyway).
    virtual Screen& screen() = 0;

    // Waits up to timeoutMs for the next event (0: do not wait; negative: wait as long as it
    // takes) and returns it, or an event of kind Nothing on timeout. Timers inside the device
    // (the lone Esc, mouse auto-repeat, the lapse of held modifiers) run during the wait.
    // A change of the shift state without a key (a modifier pressed or released where the
    // terminal reports them, or held modifiers lapsing) ends the wait early with Nothing, so
    // a status line that follows Shift, Ctrl and Alt can be redrawn at once.
    virtual Event poll(int timeoutMs) = 0;

    // The BIOS shift-state byte of this moment (kbRightShift ... kbInsState bits). Where the
    // terminal reports modifier keys, it follows them; elsewhere the modifiers of the last
    // key or mouse event hold for about a second and then lapse. Insert state is not kept.
    virtual std::uint8_t shiftState() = 0;

    // Limits the virtual screen to at most rows rows of the terminal (0, the default: all of
    // them), as a 25-line screen mode on a taller terminal; the terminal's rows below stay
    // blank. The width always follows the terminal. The screen takes the new size at once.
    virtual void setRowLimit(int rows) = 0;
    // The terminal's own number of rows, whatever the limit (to offer a 43/50-line mode).
    virtual int terminalRows() const = 0;

    // Presents the virtual screen (only what changed since the last flush).
    virtual void flush() = 0;
    // Forgets what is believed shown, so the next flush redraws every cell.
    virtual void invalidate() = 0;

    // A monotonic clock in milliseconds; the headless device's is moved by the test.
    virtual std::uint64_t nowMs() = 0;
    // Waits ms milliseconds without reading input (a tone's length, a pause in a message).
    virtual void delay(int ms) = 0;
    // One tone of the PC speaker: the terminal's bell (frequency and length are not kept).
    virtual void bell() = 0;

    // Leaves the program's screen: the terminal is as it was before the program started (the
    // user screen shows, the shell's modes are back), for a child program or for showing the
    // user screen. resume() returns to raw mode and the program's screen and redraws it all
    // on the next flush. Calls pair up; suspend while suspended does nothing. While suspended,
    // poll() reads no input (it belongs to the child) and flush() draws nothing.
    virtual void suspend() = 0;
    virtual void resume() = 0;

    // Shows the user screen (what the terminal showed before the program started) until the
    // next key press, which is consumed; then the program's screen returns, redrawn in full on
    // the next flush. Mouse events meanwhile are dropped. Returns false when a Terminate
    // event came instead of a key; the program should then act on it.
    virtual bool showUserScreen() = 0;

    // True when colours should not be used: NO_COLOR is set, or the terminal has fewer than
    // eight colours. Programs then pick their monochrome palettes.
    virtual bool monochrome() const = 0;
};

} // namespace screen
