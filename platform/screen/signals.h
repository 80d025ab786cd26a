#pragma once
// The signals that end the programs, listed once for every handler they install: the terminal
// layer's (which restores the terminal and runs the program's last words), the editor's rescue
// and the spell checker's run-time error trap. A signal missing here would end a program with
// the terminal raw, its texts unsaved and its work file left behind.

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

// Past a file size limit a write then fails with EFBIG, reported like a full disk, instead of
// SIGXFSZ ending the program with nothing saved. Programs it starts get the default back.
inline void ignoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace screen
