#include "platform/screen/terminal.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "platform/screen/input_decoder.h"
#include "platform/screen/renderer.h"
#include "platform/screen/signals.h"
#include "platform/screen/terminal_colors.h"

namespace screen {
namespace {

// State the signal handlers reach. Only plain data, written before the handlers can run or
// with a signal-safe order (contents first, then the length).
struct termios savedTermios;
char leaveBytes[256];
volatile std::sig_atomic_t leaveLength = 0;
volatile std::sig_atomic_t rawActive = 0; // the terminal is in our modes and needs restoring
volatile std::sig_atomic_t termAsEvent = 0;
volatile std::sig_atomic_t termPending = 0;      // an ending signal has been told as an event
volatile std::sig_atomic_t termSignal = SIGTERM; // the ending signal that was told
volatile std::sig_atomic_t hangupSeen = 0;       // a SIGHUP has come
int wakeWrite = -1; // the self-pipe the handlers wake the event loop through
bool terminalOpen = false;

void writeAllRaw(int fd, const char* data, std::size_t len) {
    while (len > 0) {
        const ssize_t n = ::write(fd, data, len);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN) {
                pollfd p{fd, POLLOUT, 0};
                (void)::poll(&p, 1, 100);
                continue;
            }
            return; // the terminal is gone; nothing more to do
        }
        data += n;
        len -= static_cast<std::size_t>(n);
    }
}

// Sets the terminal's modes. Async-signal-safe.
void setModes(const termios& modes) {
    // A background process changing the terminal would get SIGTTOU and stop.
    sigset_t block, old;
    sigemptyset(&block);
    sigaddset(&block, SIGTTOU);
    sigprocmask(SIG_BLOCK, &block, &old);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &modes);
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

// Puts the terminal back as it was. Async-signal-safe and idempotent.
void restoreTerminal() {
    if (!rawActive)
        return;
    rawActive = 0;
    writeAllRaw(STDOUT_FILENO, leaveBytes, static_cast<std::size_t>(leaveLength));
    setModes(savedTermios);
}

void wake(char what) {
    if (wakeWrite >= 0) {
        const int saved = errno;
        (void)!::write(wakeWrite, &what, 1);
        errno = saved;
    }
}

// An ending signal as an event, when the program asked for that (see signals.h for the rest).
bool takeEnding(int sig) {
    if (!termAsEvent)
        return false;
    // A hangup may bring several SIGHUPs (and the read error): all are one event. A second
    // ending signal means the sender will not wait for the program to finish.
    if (sig == SIGHUP) {
        if (!hangupSeen) {
            hangupSeen = 1;
            wake('H');
        }
        return true;
    }
    if (termPending)
        return false;
    termPending = 1;
    termSignal = sig;
    wake('T');
    return true;
}

void onResize() {
    wake('W');
}
void onContinue() {
    wake('C');
}

void onStop() {
    const bool wasActive = rawActive;
    restoreTerminal();
    stopProcess();
    if (wasActive)
        wake('C');
}

void atExit() {
    restoreTerminal();
}

std::terminate_handler previousTerminate = nullptr;
void onTerminateCall() {
    restoreTerminal();
    if (previousTerminate)
        previousTerminate();
    std::abort();
}

std::uint64_t monotonicMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
           static_cast<std::uint64_t>(ts.tv_nsec / 1000000);
}

// The decimal number a variable starts with, or 0 when it is unset, not a number or too big
// for an int (atoi would be undefined there).
int environmentNumber(const char* name) {
    const char* text = std::getenv(name);
    if (text == nullptr)
        return 0;
    int value = 0;
    const char* end = text + std::strlen(text);
    const auto result = std::from_chars(text, end, value);
    return result.ec == std::errc() ? value : 0;
}

void terminalSize(int& cols, int& rows) {
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
        cols = std::min<int>(ws.ws_col, Screen::maxSize);
        rows = std::min<int>(ws.ws_row, Screen::maxSize);
        return;
    }
    cols = environmentNumber("COLUMNS");
    rows = environmentNumber("LINES");
    if (cols <= 0 || rows <= 0 || cols > Screen::maxSize || rows > Screen::maxSize) {
        cols = 80;
        rows = 25;
    }
}

} // namespace

struct Terminal::Impl {
    TerminalOptions options;
    Screen virt;
    Renderer renderer;
    InputDecoder decoder;
    termios raw{};
    int wakeRead = -1;
    bool suspended = false;
    bool gone = false;      // the terminal has hung up: no more reads or writes
    bool kittyOn = false;   // pushed the kitty flags
    bool otherKeys = false; // asked for modifyOtherKeys
    bool monochrome = false;
    int termCols = 80;
    int termRows = 25;
    int rowLimit = 0;             // 0: all rows
    bool resizePending = false;   // SIGWINCH or SIGCONT not yet told as Resize
    bool continuePending = false; // continued after a stop: raw mode and modes again
    char terminatePending = 0;    // 'T' an ending signal or 'H' SIGHUP not yet told
    bool hangupTold = false;      // a Terminate for the hangup has been returned
    std::string frame;

    Impl(const TerminalOptions& o, int cols, int rows)
        : options(o)
        , virt(cols, rows)
        , decoder(DecoderOptions{o.escTimeoutMs}) {}

    void buildLeave() {
        std::string leave;
        if (kittyOn)
            leave += "\x1b[<u";
        if (otherKeys)
            leave += "\x1b[>4m";
        if (options.mouse)
            leave += "\x1b[?1006l\x1b[?1002l";
        leave += "\x1b[?2004l\x1b[?1004l\x1b[?1036l\x1b[0m\x1b[0 q\x1b[?25h\x1b[?7h\x1b[?1049l"
                 "\x1b[23;0t";
        leaveLength = 0;
        std::memcpy(leaveBytes, leave.data(), std::min(leave.size(), sizeof leaveBytes));
        leaveLength = static_cast<std::sig_atomic_t>(std::min(leave.size(), sizeof leaveBytes));
    }

    std::string startBytes(bool query) const {
        std::string s = "\x1b[?1049h\x1b[22;0t\x1b[?7l\x1b[?25l\x1b[?2004h";
        if (options.mouse)
            s += "\x1b[?1002h\x1b[?1006h";
        s += "\x1b[?1004h\x1b[?1036h";
        if (query)
            s += "\x1b[?u\x1b[?2026$p\x1b[c"; // kitty flags, synchronized output, then DA
        if (kittyOn)
            s += "\x1b[>31u";
        if (otherKeys)
            s += "\x1b[>4;1m";
        s += "\x1b[0m\x1b[2J";
        return s;
    }

    void write(const std::string& s) {
        if (!gone)
            writeAllRaw(STDOUT_FILENO, s.data(), s.size());
    }

    void enter(bool query) {
        setModes(raw);
        rawActive = 1;
        write(startBytes(query));
        renderer.invalidate();
    }

    // Reads whatever input is there within waitMs; false when the terminal is gone.
    bool readInput(int waitMs) {
        if (gone || suspended) {
            // While suspended the input belongs to whoever has the terminal (a child). Once
            // the terminal is gone there is only a signal to wait for, and not for long.
            pollfd w{wakeRead, POLLIN, 0};
            (void)::poll(&w, 1, gone && (waitMs < 0 || waitMs > 100) ? 100 : waitMs);
            return !gone;
        }
        pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wakeRead, POLLIN, 0}};
        if (::poll(fds, 2, waitMs) <= 0)
            return true;
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            char buf[4096];
            const ssize_t got = ::read(STDIN_FILENO, buf, sizeof buf);
            if (got > 0) {
                decoder.feed(std::string_view(buf, static_cast<std::size_t>(got)), monotonicMs());
            } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
                gone = true;
                return false;
            }
        }
        return true;
    }

    void refreshSize() {
        terminalSize(termCols, termRows);
        applySize();
    }

    void applySize() {
        virt.resize(termCols, rowLimit > 0 && rowLimit < termRows ? rowLimit : termRows);
        renderer.setTerminalRows(termRows);
        renderer.invalidate();
    }
};

std::unique_ptr<Terminal> Terminal::open(const TerminalOptions& options, std::string& error) {
    if (terminalOpen) {
        error = "the terminal is already open";
        return nullptr;
    }
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        error = "standard input and output must be a terminal";
        return nullptr;
    }
    if (tcgetattr(STDIN_FILENO, &savedTermios) != 0) {
        error = std::string("cannot read the terminal settings: ") + std::strerror(errno);
        return nullptr;
    }
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
        error = std::string("cannot create a pipe: ") + std::strerror(errno);
        return nullptr;
    }
    int cols = 0, rows = 0;
    terminalSize(cols, rows);
    auto impl = std::make_unique<Impl>(options, cols, rows);
    impl->wakeRead = pipeFds[0];
    impl->termCols = cols;
    impl->termRows = rows;
    impl->renderer.setTerminalRows(rows);
    wakeWrite = pipeFds[1];
    impl->raw = savedTermios;
    cfmakeraw(&impl->raw);
    impl->raw.c_cc[VMIN] = 1;
    impl->raw.c_cc[VTIME] = 0;
    const std::uint8_t erase = savedTermios.c_cc[VERASE];
    impl->decoder.setEraseByte(erase == 0x08 ? 0x08 : 0x7F);

    impl->monochrome = monochromeDisplay(std::getenv("NO_COLOR"), std::getenv("TERM"));
    impl->renderer.setMonochrome(impl->monochrome);

    termAsEvent = options.terminateAsEvent ? 1 : 0;
    termPending = 0;
    hangupSeen = 0;
    static bool processHooks = false;
    if (!processHooks) {
        std::atexit(atExit);
        previousTerminate = std::set_terminate(onTerminateCall);
        processHooks = true;
    }
    TerminalSignalSteps steps;
    steps.restore = restoreTerminal;
    steps.takeEnding = takeEnding;
    steps.resized = onResize;
    steps.stop = onStop;
    steps.continued = onContinue;
    claimTerminalSignals(steps);

    impl->buildLeave();
    const bool query = options.kittyKeyboard;
    impl->enter(query);
    if (query) {
        // Wait for the device attributes reply; a kitty flags reply before it means support.
        const std::uint64_t until = monotonicMs() + 500;
        while (!impl->decoder.deviceAttributesSeen()) {
            const std::uint64_t now = monotonicMs();
            if (now >= until || !impl->readInput(static_cast<int>(until - now)))
                break;
        }
        // Without synchronized output, big frames hide the cursor while they are drawn.
        const int sync = impl->decoder.syncOutputMode();
        impl->renderer.setHideCursorWhileDrawing(!(sync == 1 || sync == 2 || sync == 3));
        // 0 (not recognised) and 4 (permanently off) are a plain no; no answer at all is not.
        impl->renderer.setSynchronizedOutput(sync != 0 && sync != 4);
        if (impl->decoder.kittySupported()) {
            impl->kittyOn = true;
            impl->buildLeave();
            impl->write("\x1b[>31u\x1b[?u"); // push, then ask which flags took
        }
    }
    if (!impl->kittyOn) {
        impl->otherKeys = true;
        impl->buildLeave();
        impl->write("\x1b[>4;1m");
    }
    terminalOpen = true;
    return std::unique_ptr<Terminal>(new Terminal(std::move(impl)));
}

Terminal::Terminal(std::unique_ptr<Impl> p)
    : impl(std::move(p)) {}

Terminal::~Terminal() {
    restoreTerminal();
    releaseTerminalSignals();
    termAsEvent = 0;
    const int w = wakeWrite;
    wakeWrite = -1;
    ::close(w);
    ::close(impl->wakeRead);
    terminalOpen = false;
}

Screen& Terminal::screen() {
    return impl->virt;
}

Event Terminal::poll(int timeoutMs) {
    const std::uint64_t start = monotonicMs();
    const std::uint8_t shiftBefore = impl->decoder.shiftState(start);
    bool lookedAtTimeUp = false;
    for (;;) {
        // Signals first: they change what everything else means. Each is kept until it has
        // been told, so two arriving together are both heard.
        char what[16];
        const ssize_t n = ::read(impl->wakeRead, what, sizeof what);
        for (ssize_t i = 0; i < n; ++i) {
            if (what[i] == 'W')
                impl->resizePending = true;
            else if (what[i] == 'C')
                impl->continuePending = true; // the stop handler and SIGCONT may both say so
            else if (what[i] == 'T' || what[i] == 'H')
                impl->terminatePending = what[i];
        }
        if (impl->terminatePending != 0) {
            Event e;
            e.kind = EventKind::Terminate;
            e.signal = impl->terminatePending == 'H' ? SIGHUP : static_cast<int>(termSignal);
            if (impl->terminatePending == 'H')
                impl->gone = impl->hangupTold = true;
            impl->terminatePending = 0;
            return e;
        }
        if (impl->gone) {
            // A hangup also sends SIGCONT; there is no terminal to come back to or measure.
            impl->continuePending = impl->resizePending = false;
        }
        if (impl->continuePending) {
            impl->continuePending = false;
            if (!impl->suspended)
                impl->enter(false);
            impl->resizePending = true;
        }
        if (impl->resizePending && !impl->suspended) {
            impl->resizePending = false;
            impl->refreshSize();
            Event e;
            e.kind = EventKind::Resize;
            return e;
        }

        const std::uint64_t now = monotonicMs();
        if (Event e = impl->decoder.next(now); e.kind != EventKind::Nothing)
            return e;
        // A modifier pressed, released or lapsed: wake the program to show the new state.
        if (impl->decoder.shiftState(now) != shiftBefore)
            return Event{};

        int wait = -1;
        if (timeoutMs >= 0) {
            const std::uint64_t elapsed = now - start;
            if (elapsed >= static_cast<std::uint64_t>(timeoutMs)) {
                // Time is up, but the terminal is still read once without waiting: a
                // zero-timeout poll (a program looking for a key while it works) must see
                // what has been typed, not only what an earlier read happened to bring.
                if (lookedAtTimeUp)
                    return Event{};
                lookedAtTimeUp = true;
                wait = 0;
            } else {
                wait = static_cast<int>(static_cast<std::uint64_t>(timeoutMs) - elapsed);
            }
        }
        if (const int timer = impl->decoder.msUntilDeadline(now); timer >= 0)
            wait = wait < 0 ? timer : std::min(wait, timer);
        if (!impl->readInput(wait)) {
            // The terminal hung up: a program that handles termination hears of it once.
            if (!impl->options.terminateAsEvent)
                std::exit(1);
            if (!impl->hangupTold) {
                hangupSeen = 1; // the SIGHUP that may still come is this same event
                impl->terminatePending = 'H';
                continue;
            }
            // Told already: no key can come any more, so every wait ends as a timeout.
            return Event{};
        }
    }
}

std::uint8_t Terminal::shiftState() {
    return impl->decoder.shiftState(monotonicMs());
}

void Terminal::flush() {
    if (impl->suspended || impl->gone)
        return;
    impl->frame.clear();
    impl->renderer.render(impl->virt, impl->frame);
    impl->write(impl->frame);
}

void Terminal::setRowLimit(int rows) {
    impl->rowLimit = rows > 0 ? rows : 0;
    impl->applySize();
}

int Terminal::terminalRows() const {
    return impl->termRows;
}

void Terminal::invalidate() {
    impl->renderer.invalidate();
}

std::uint64_t Terminal::nowMs() {
    return monotonicMs();
}

void Terminal::delay(int ms) {
    if (ms <= 0)
        return;
    timespec ts{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

void Terminal::bell() {
    impl->write("\x07");
}

void Terminal::suspend() {
    if (impl->suspended)
        return;
    impl->suspended = true;
    restoreTerminal();
    impl->decoder.releaseAll();
}

void Terminal::resume() {
    if (!impl->suspended)
        return;
    impl->suspended = false;
    impl->enter(false);
    const int cols = impl->termCols;
    const int rows = impl->termRows;
    impl->refreshSize();
    // A size changed while away is told as if SIGWINCH had come.
    if (cols != impl->termCols || rows != impl->termRows)
        impl->resizePending = true;
}

bool Terminal::showUserScreen() {
    if (impl->suspended || impl->gone)
        return true;
    // Leave the program's screen and modes but stay in raw mode, to catch one key.
    impl->write(std::string(leaveBytes, static_cast<std::size_t>(leaveLength)));
    impl->decoder.releaseAll();
    bool gotKey = true;
    for (;;) {
        const Event e = poll(-1);
        if (e.kind == EventKind::KeyDown)
            break;
        if (e.kind == EventKind::Terminate) {
            gotKey = false;
            break;
        }
        if (impl->gone)
            break;
    }
    impl->write(impl->startBytes(false));
    impl->renderer.invalidate();
    return gotKey;
}

bool Terminal::monochrome() const {
    return impl->monochrome;
}

void Terminal::stopJob() {
    // The SIGTSTP handler restores the terminal and stops; SIGCONT brings a full redraw.
    raise(SIGTSTP);
}

bool Terminal::kittyKeyboard() const {
    return impl->kittyOn;
}

} // namespace screen
