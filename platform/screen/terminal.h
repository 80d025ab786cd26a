#pragma once
// The real device: an xterm-compatible terminal on fd 0 and 1. Opening it saves the terminal
// settings, enters raw mode and the alternate screen, turns on bracketed paste, SGR mouse
// reports and (where the terminal has it) the kitty keyboard protocol. Everything is put back
// on every way out: normal exit, an escaping exception, every signal of signals.h (the ending
// signals SIGTERM, SIGHUP, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGXCPU, SIGVTALRM, SIGPROF and
// the faults SIGINT, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT), and around a
// job-control stop (SIGTSTP; the screen is redrawn on SIGCONT). SIGWINCH resizes the virtual
// screen and gives a Resize event.
//
// Termination and last words. By default an ending signal ends the program at once after the
// terminal is restored, like the faults. A program with unsaved work has two choices, and may
// take both:
//  - TerminalOptions::terminateAsEvent: the ending signals become a Terminate event from
//    poll(), carrying the signal (SIGHUP for a lost terminal); the program saves in ordinary
//    code and ends (the atexit path restores the terminal). A second ending signal other than
//    SIGHUP ends the program at once, as without the option. A hangup (SIGHUP, or the
//    terminal's input ending) is told once, however many SIGHUPs it brings; after it flush()
//    and bell() write nothing and poll() only times out.
//  - screen::setLastWords(fn) (signals.h, whose handlers these are): fn runs on the
//    fatal-signal path after the terminal is restored and before the process dies. It runs in
//    a signal handler, so it must be async-signal-safe (open/write/close/fsync of prepared
//    buffers, no malloc, no stdio); it is not run on a normal exit.
// Only one Terminal exists at a time.

#include <memory>
#include <string>

#include "platform/screen/device.h"

namespace screen {

struct TerminalOptions {
    int escTimeoutMs = 50;         // lone Esc timeout
    bool mouse = true;             // ask for SGR mouse reports
    bool kittyKeyboard = true;     // query for the kitty keyboard protocol and use it if there
    bool terminateAsEvent = false; // ending signals as a Terminate event (see above)
};

class Terminal : public Device {
public:
    // Opens the terminal on fd 0 / fd 1, or returns nullptr with a message in error when they
    // are not a terminal or another Terminal is open.
    static std::unique_ptr<Terminal> open(const TerminalOptions& options, std::string& error);
    ~Terminal() override; // restores the terminal

    Screen& screen() override;
    Event poll(int timeoutMs) override;
    std::uint8_t shiftState() override;
    void setRowLimit(int rows) override;
    int terminalRows() const override;
    void flush() override;
    void invalidate() override;
    std::uint64_t nowMs() override;
    void delay(int ms) override;
    void bell() override;
    void suspend() override;
    void resume() override;
    bool showUserScreen() override;
    bool monochrome() const override;

    // Stops the process as Ctrl+Z does in a shell (raw mode turns Ctrl+Z into a key, so the
    // program decides): restores the terminal, stops, and on continuing redraws everything.
    void stopJob();

    // Whether the kitty keyboard protocol is on (modifier presses and releases tracked).
    bool kittyKeyboard() const;

    struct Impl;

private:
    explicit Terminal(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl;
};

} // namespace screen
