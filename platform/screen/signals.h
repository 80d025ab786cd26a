#pragma once
// The signals that end the programs, and the one owner of their handlers. Every handler for
// them is installed here, so that whoever asks first, the steps run in one fixed order:
//  1. An integer division by zero goes to the division trap, when a program has set one (the
//     spell checker's run-time error box); when the trap returns, on to 3.
//  2. While the terminal is open: SIGWINCH, SIGTSTP and SIGCONT go to the terminal's steps, and
//     an ending signal that the terminal takes as an event (see TerminalOptions) only wakes
//     its event loop. The program goes on.
//  3. Anything else is fatal: the terminal's restore step (while it is open), then the
//     program's last words (while the terminal is open), then the signal's default action
//     ends the process. A signal missing from the lists would end a program with the
//     terminal raw, its texts unsaved and its work file left behind.
// Every step runs inside the handler, so it must be async-signal-safe (open, write, fsync and
// close of prepared buffers; no malloc, no stdio).

#include <csignal>

namespace screen {

// Sent from outside to end the program: it may save and clean up first, as for SIGTERM (a
// timer, a CPU limit or a profiler going off, a closed pipe, a user signal nobody handles).
// SIGHUP also means that the terminal is gone.
inline constexpr int endingSignals[] = {SIGTERM, SIGHUP,  SIGUSR1,   SIGUSR2, SIGALRM,
                                        SIGPIPE, SIGXCPU, SIGVTALRM, SIGPROF};

// Interrupts and faults: the program's state cannot be trusted, only the last words run.
inline constexpr int faultSignals[] = {SIGINT, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

constexpr bool isFaultSignal(int sig) {
    for (int s : faultSignals)
        if (s == sig)
            return true;
    return false;
}

// What the terminal lends the handlers while it is open. Each step is async-signal-safe.
struct TerminalSignalSteps {
    void (*restore)() = nullptr;              // puts the terminal back; idempotent
    bool (*takeEnding)(int signal) = nullptr; // true: told as an event, nothing more now
    void (*resized)() = nullptr;              // SIGWINCH
    void (*stop)() = nullptr;                 // SIGTSTP: restore, stopProcess, say so
    void (*continued)() = nullptr;            // SIGCONT
};

// The handlers for every signal of the two lists and the terminal's three, with the
// terminal's steps; whatever stood before comes back at releaseTerminalSignals (a division
// trap keeps SIGFPE).
void claimTerminalSignals(const TerminalSignalSteps& steps);
void releaseTerminalSignals();

// The program's last words: run on the fatal path after the terminal is restored, while the
// terminal is open; never on a normal exit. nullptr removes them.
void setLastWords(void (*fn)(int signal));

// Catches integer division by zero (SIGFPE with FPE_INTDIV) for as long as the process runs:
// trap gets the faulting instruction's address. nullptr removes it.
void setDivisionTrap(void (*trap)(const void* address));

// From the terminal's stop step: stops the process as SIGTSTP's default does, and the
// handler is back when it continues.
void stopProcess();

// Ends the process by sig, as its default action does, from ordinary code (the program has
// done its own rescue): with status 128 + sig should the signal not end it.
[[noreturn]] void endBySignal(int sig);

// Past a file size limit a write then fails with EFBIG, reported like a full disk, instead of
// SIGXFSZ ending the program with nothing saved. Programs it starts get the default back.
void ignoreFileSizeSignal();

// For as long as it lives sig is ignored (a write to a printer whose reader went away then
// fails with EPIPE instead of ending the editor); what stood before comes back.
class SignalIgnored {
public:
    explicit SignalIgnored(int sig);
    ~SignalIgnored();
    SignalIgnored(const SignalIgnored&) = delete;
    SignalIgnored& operator=(const SignalIgnored&) = delete;

private:
    int signal;
    struct sigaction previous {};
};

} // namespace screen
