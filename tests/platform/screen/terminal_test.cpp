#include "platform/screen/terminal.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/screen/keys.h"

namespace screen {
namespace {

// The terminal device on a real pseudo-terminal: a child process opens it, the test plays
// the terminal on the other side, answering the start-up query as a kitty-capable or a
// plain terminal would, and reads everything the device writes.
class PtyTerminal {
public:
    // Runs body in a child whose standard input and output are the pty; the child reports
    // one line through a pipe.
    template <typename Body> explicit PtyTerminal(Body body) {
        int fds[2];
        EXPECT_EQ(::pipe(fds), 0);
        winsize ws{};
        ws.ws_col = 90;
        ws.ws_row = 30;
        child = forkpty(&master, nullptr, nullptr, &ws);
        if (child == 0) {
            ::close(fds[0]);
            const std::string result = body();
            (void)!::write(fds[1], result.data(), result.size());
            ::close(fds[1]);
            _exit(0);
        }
        ::close(fds[1]);
        reportFd = fds[0];
    }
    // The same with the terminal opened in the child with options; body gets it, and the
    // report says so when it could not be opened.
    template <typename Body>
    PtyTerminal(TerminalOptions options, Body body)
        : PtyTerminal([options, body] {
            std::string error;
            std::unique_ptr<Terminal> term = Terminal::open(options, error);
            return term ? body(term.get()) : "open failed: " + error;
        }) {}

    ~PtyTerminal() {
        if (child > 0) {
            int status = 0;
            ::waitpid(child, &status, 0);
        }
        if (master >= 0)
            ::close(master);
        ::close(reportFd);
    }

    // Reads the device's output until it contains what, or a few seconds pass.
    bool waitFor(const std::string& what) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (output.find(what, seen) == std::string::npos) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            pollfd p{master, POLLIN, 0};
            if (::poll(&p, 1, 50) > 0) {
                char buf[4096];
                const ssize_t n = ::read(master, buf, sizeof buf);
                if (n <= 0)
                    return false;
                output.append(buf, static_cast<std::size_t>(n));
            }
        }
        seen = output.find(what, seen) + what.size();
        return true;
    }

    // Closes the terminal side, as a terminal window closing does.
    void hangUp() {
        ::close(master);
        master = -1;
    }

    void send(const std::string& bytes) { (void)!::write(master, bytes.data(), bytes.size()); }

    // The child's report, once it has ended; all output is read meanwhile.
    std::string report() {
        std::string r;
        char buf[256];
        for (;;) {
            pollfd p[2] = {{reportFd, POLLIN, 0}, {master, POLLIN, 0}};
            if (::poll(p, master >= 0 ? 2 : 1, 5000) <= 0)
                break;
            if (p[1].revents & POLLIN) {
                const ssize_t n = ::read(master, buf, sizeof buf);
                if (n > 0)
                    output.append(buf, static_cast<std::size_t>(n));
            }
            if (p[0].revents & (POLLIN | POLLHUP)) {
                const ssize_t n = ::read(reportFd, buf, sizeof buf);
                if (n <= 0)
                    break;
                r.append(buf, static_cast<std::size_t>(n));
            }
        }
        return r;
    }

    std::string output;

private:
    pid_t child = -1;
    int master = -1;
    int reportFd = -1;
    std::size_t seen = 0;
};

// Options for a child's terminal: the kitty query or not, ending signals as events or not.
TerminalOptions optionsWith(bool kitty, bool terminateAsEvent = false) {
    TerminalOptions o;
    o.kittyKeyboard = kitty;
    o.terminateAsEvent = terminateAsEvent;
    return o;
}

std::string describe(const Event& e) {
    char buf[64];
    if (e.kind == EventKind::KeyDown)
        std::snprintf(buf, sizeof buf, "key %04X %02X", e.key.keyWord, e.key.shiftState);
    else
        std::snprintf(buf, sizeof buf, "kind %d", static_cast<int>(e.kind));
    return buf;
}

TEST(Terminal, KittyTerminalGetsTheProtocolAndModifierTracking) {
    PtyTerminal pty(optionsWith(true), [](Terminal* term) {
        std::string r = term->kittyKeyboard() ? "kitty" : "legacy";
        r += " " + std::to_string(term->screen().cols()) + "x" +
             std::to_string(term->screen().rows());
        // A modifier press alone wakes the program; then Shift+A arrives.
        Event e = term->poll(3000);
        r += " | " + describe(e) + " shift " + std::to_string(term->shiftState());
        term->bell(); // tells the other side the first event is in
        e = term->poll(3000);
        r += " | " + describe(e);
        return r;
    });
    ASSERT_TRUE(pty.waitFor("\x1b[?1049h"));
    ASSERT_TRUE(pty.waitFor("\x1b[?u\x1b[?2026$p\x1b[c"));
    pty.send("\x1b[?0u\x1b[?62;22c");
    ASSERT_TRUE(pty.waitFor("\x1b[>31u"));
    pty.send("\x1b[?31u\x1b[57441;2u");
    ASSERT_TRUE(pty.waitFor("\x07"));
    pty.send("\x1b[97:65;2;65u");
    EXPECT_EQ(pty.report(), "kitty 90x30 | kind 0 shift 2 | key 1E41 02");
    // On the way out the flags are popped before the normal screen returns.
    const std::size_t pop = pty.output.rfind("\x1b[<u");
    const std::size_t normal = pty.output.rfind("\x1b[?1049l");
    ASSERT_NE(pop, std::string::npos);
    ASSERT_NE(normal, std::string::npos);
    EXPECT_LT(pop, normal);
}

TEST(Terminal, PlainTerminalKeepsTheLegacyKeysAndLoneEsc) {
    PtyTerminal pty(optionsWith(true), [](Terminal* term) {
        std::string r = term->kittyKeyboard() ? "kitty" : "legacy";
        term->screen().writeText(0, 0, "\xC9\xCD\xBB", 0x1F);
        term->flush();
        term->screen().clear(0x1E);
        term->screen().writeText(0, 0, "\xC9\xCD\xBB", 0x1F);
        term->flush();
        for (int i = 0; i < 2; ++i)
            r += " | " + describe(term->poll(3000));
        return r;
    });
    ASSERT_TRUE(pty.waitFor("\x1b[?u\x1b[?2026$p\x1b[c"));
    pty.send("\x1b[?2026;0$y\x1b[?1;2c"); // tmux 3.3: no kitty reply, no mode 2026
    ASSERT_TRUE(pty.waitFor("╔═╗"));
    // The second, full frame hides the cursor while it is drawn, without the synchronized
    // output wrapper the terminal said it lacks.
    ASSERT_TRUE(pty.waitFor("\x1b[?25h\x1b[?25l\x1b[4G"));
    ASSERT_TRUE(pty.waitFor("\x1b[?25h"));
    pty.send("\x1b[1;5D");
    pty.send("\x1b");
    EXPECT_EQ(pty.report(), "legacy | key 7300 04 | key 011B 00");
    EXPECT_EQ(pty.output.find("\x1b[>31u"), std::string::npos);
    EXPECT_EQ(pty.output.find("\x1b[?2026h"), std::string::npos);
    EXPECT_NE(pty.output.find("\x1b[?1049l"), std::string::npos);
}

TEST(Terminal, KeysTypedWhileTheStartUpQueriesWaitAreKept) {
    // F4, a letter and Esc come before the replies (or in place of them, from a terminal
    // that answers nothing); the program gets all three, in order, as typed.
    const char* replies[] = {"\x1b[?2026;0$y\x1b[?1;2c", ""};
    for (const char* reply : replies) {
        SCOPED_TRACE(*reply ? "answered" : "no answer");
        PtyTerminal pty(optionsWith(true), [](Terminal* term) {
            std::string r;
            for (int i = 0; i < 3; ++i)
                r += describe(term->poll(3000)) + " | ";
            return r;
        });
        ASSERT_TRUE(pty.waitFor("\x1b[?u\x1b[?2026$p\x1b[c"));
        pty.send("\x1bOS");
        pty.send("a");
        pty.send("\x1b");
        ::usleep(100 * 1000); // longer than the Esc timeout
        pty.send(reply);
        EXPECT_EQ(pty.report(), "key 3E00 00 | key 1E61 00 | key 011B 00 | ");
    }
}

// A program that works and only looks for a key now and then polls without waiting; a key
// typed alone meanwhile, and the lone Esc whose timeout runs out between two looks, must come
// from those looks, not wait for the next blocking poll.
TEST(Terminal, ZeroTimeoutPollsReadTheTerminal) {
    PtyTerminal pty(optionsWith(false), [](Terminal* term) {
        std::string r;
        for (int i = 0; i < 2; ++i) {
            term->bell(); // ready for the next key
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
            Event e;
            while ((e = term->poll(0)).kind != EventKind::KeyDown &&
                   std::chrono::steady_clock::now() < until)
                ::usleep(1000); // the work between two looks
            r += " | " + describe(e);
        }
        return r;
    });
    ASSERT_TRUE(pty.waitFor("\x07"));
    pty.send("\x1b");
    ASSERT_TRUE(pty.waitFor("\x07"));
    pty.send("x");
    EXPECT_EQ(pty.report(), " | key 011B 00 | key 2D78 00");
}

TEST(Terminal, TerminationAsAnEvent) {
    PtyTerminal pty(optionsWith(false, true), [](Terminal* term) {
        std::raise(SIGTERM);
        const Event e = term->poll(3000);
        return describe(e) + " signal " + std::to_string(e.signal);
    });
    EXPECT_EQ(pty.report(), "kind 4 signal 15");
}

TEST(Terminal, HangupIsToldOnceAndNothingWaitsForever) {
    PtyTerminal pty(optionsWith(false, true), [](Terminal* term) {
        term->bell(); // ready
        std::string r = describe(term->poll(5000));
        r += " | " + describe(term->poll(-1)); // must come back although no key can come
        term->screen().writeText(0, 0, "after", 0x07);
        term->flush(); // harmless with the terminal gone
        return r;
    });
    ASSERT_TRUE(pty.waitFor("\x07"));
    pty.hangUp();
    EXPECT_EQ(pty.report(), "kind 4 | kind 0");
}

TEST(Terminal, RefusesWhenNotATerminal) {
    // The test runner's standard input is not a terminal under ctest; make sure of it.
    const pid_t child = fork();
    if (child == 0) {
        int fds[2];
        if (::pipe(fds) != 0)
            _exit(2);
        ::dup2(fds[0], STDIN_FILENO);
        std::string error;
        auto term = Terminal::open(TerminalOptions{}, error);
        _exit(term == nullptr && !error.empty() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

} // namespace
} // namespace screen
