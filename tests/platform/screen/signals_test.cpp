// The one owner of the signal handlers: the steps in their order, the division trap beside the
// terminal's steps, and what stood before coming back. Each case runs in a child process,
// since most of them end it.
#include "platform/screen/signals.h"

#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

int marks = -1; // the write end of the pipe the steps leave their marks in

void mark(char c) {
    (void)!::write(marks, &c, 1);
}

struct Outcome {
    int status = 0;
    std::string marks;
};

// Runs body in a child with the steps' pipe; what it left there and how it ended.
template <class Body> Outcome inChild(Body body) {
    int ends[2];
    EXPECT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        marks = ends[1];
        body();
        ::_exit(0);
    }
    ::close(ends[1]);
    Outcome out;
    char buffer[64];
    ssize_t n;
    while ((n = ::read(ends[0], buffer, sizeof buffer)) > 0)
        out.marks.append(buffer, static_cast<std::size_t>(n));
    ::close(ends[0]);
    EXPECT_EQ(::waitpid(child, &out.status, 0), child);
    return out;
}

screen::TerminalSignalSteps markingSteps() {
    screen::TerminalSignalSteps steps;
    steps.restore = [] { mark('R'); };
    steps.takeEnding = [](int sig) {
        mark('E');
        return sig == SIGUSR2;
    };
    steps.resized = [] { mark('W'); };
    steps.continued = [] { mark('C'); };
    return steps;
}

// A real division at run time, past the compiler and the undefined-behaviour checks.
__attribute__((noinline, no_sanitize("undefined"))) int divide(int a, int b) {
    return a / b;
}
volatile int seven = 7;
volatile int zero = 0;

TEST(Signals, FatalPathRestoresThenRunsTheLastWordsThenDiesBySignal) {
    struct Case {
        int sig;
        std::string marks;
    };
    // A fault never asks the terminal; an ending signal does, and dies when it is not taken.
    const Case cases[] = {{SIGTERM, "ERL"}, {SIGSEGV, "RL"}, {SIGINT, "RL"}, {SIGHUP, "ERL"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sig);
        Outcome out = inChild([&] {
            screen::claimTerminalSignals(markingSteps());
            screen::setLastWords([](int) { mark('L'); });
            ::raise(c.sig);
            mark('!'); // a fatal signal never comes back here
        });
        EXPECT_EQ(out.marks, c.marks);
        ASSERT_TRUE(WIFSIGNALED(out.status));
        EXPECT_EQ(WTERMSIG(out.status), c.sig);
    }
}

TEST(Signals, TheTerminalsOwnSignalsAndATakenEndingGoOn) {
    Outcome out = inChild([] {
        screen::claimTerminalSignals(markingSteps());
        screen::setLastWords([](int) { mark('L'); });
        ::raise(SIGWINCH);
        ::raise(SIGCONT);
        ::raise(SIGUSR2); // taken as an event
        mark('.');
    });
    EXPECT_EQ(out.marks, "WCE.");
    ASSERT_TRUE(WIFEXITED(out.status));
}

TEST(Signals, WithoutTheTerminalNoStepRunsAndWhatStoodBeforeComesBack) {
    Outcome out = inChild([] {
        signal(SIGUSR1, [](int) { mark('u'); });
        screen::claimTerminalSignals(markingSteps());
        screen::setLastWords([](int) { mark('L'); });
        screen::releaseTerminalSignals();
        ::raise(SIGUSR1);
        ::raise(SIGTERM); // the default again: no restore, no last words
    });
    EXPECT_EQ(out.marks, "u");
    ASSERT_TRUE(WIFSIGNALED(out.status));
    EXPECT_EQ(WTERMSIG(out.status), SIGTERM);
}

TEST(Signals, DivisionTrapComesFirstAndFallsThroughToTheFatalPath) {
    for (bool terminal : {false, true}) {
        SCOPED_TRACE(terminal);
        Outcome out = inChild([&] {
            if (terminal)
                screen::claimTerminalSignals(markingSteps());
            screen::setLastWords([](int) { mark('L'); });
            screen::setDivisionTrap([](const void*) { mark('D'); });
            mark(static_cast<char>('0' + divide(seven, zero)));
        });
        EXPECT_EQ(out.marks, terminal ? "DRL" : "D");
        ASSERT_TRUE(WIFSIGNALED(out.status));
        EXPECT_EQ(WTERMSIG(out.status), SIGFPE);
    }
    // A trap that ends the program itself, as the error box does; it stays after the terminal.
    Outcome out = inChild([] {
        screen::setDivisionTrap([](const void*) { ::_exit(7); });
        screen::claimTerminalSignals(markingSteps());
        screen::releaseTerminalSignals();
        mark(static_cast<char>('0' + divide(seven, zero)));
    });
    ASSERT_TRUE(WIFEXITED(out.status));
    EXPECT_EQ(WEXITSTATUS(out.status), 7);
}

TEST(Signals, EndBySignalAndAnIgnoredSignal) {
    Outcome out = inChild([] {
        screen::claimTerminalSignals(markingSteps());
        {
            const screen::SignalIgnored pipeIgnored(SIGPIPE);
            ::raise(SIGPIPE); // nothing at all
        }
        mark('.');
        screen::endBySignal(SIGTERM); // no step: the program did its own rescue
    });
    EXPECT_EQ(out.marks, ".");
    ASSERT_TRUE(WIFSIGNALED(out.status));
    EXPECT_EQ(WTERMSIG(out.status), SIGTERM);
}

} // namespace
