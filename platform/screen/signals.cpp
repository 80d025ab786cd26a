#include "platform/screen/signals.h"

#include <atomic>
#include <cerrno>

#include <unistd.h>

namespace screen {

namespace {

constexpr int terminalOwnSignals[] = {SIGWINCH, SIGTSTP, SIGCONT};

// Written before the handlers can see them: the steps first, then the flag, with a signal
// fence between.
TerminalSignalSteps terminalSteps;
volatile std::sig_atomic_t terminalOpen = 0;
std::atomic<void (*)(int)> lastWords{nullptr};
std::atomic<void (*)(const void*)> divisionTrap{nullptr};

// What stood before the handler, for each signal it holds.
struct sigaction previous[NSIG];
bool held[NSIG] = {};

void handler(int sig, siginfo_t* info, void*);

// A resize or a continue must interrupt a wait, so that the screen follows at once; every
// other call goes on where the signal found it.
bool restarts(int sig) {
    return sig != SIGWINCH && sig != SIGCONT;
}

void setHandler(int sig, struct sigaction* before) {
    struct sigaction action {};
    action.sa_sigaction = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | (restarts(sig) ? SA_RESTART : 0);
    sigaction(sig, &action, before);
}

void hold(int sig) {
    if (held[sig])
        return;
    setHandler(sig, &previous[sig]);
    held[sig] = true;
}

void letGo(int sig) {
    if (!held[sig])
        return;
    sigaction(sig, &previous[sig], nullptr);
    held[sig] = false;
}

// Sets the default action and raises sig: from a handler it ends the process once the handler
// returns, from ordinary code at once.
void raiseDefault(int sig) {
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(sig, &standard, nullptr);
    held[sig] = false;
    raise(sig);
}

void fatal(int sig) {
    if (terminalOpen) {
        if (terminalSteps.restore != nullptr)
            terminalSteps.restore();
        if (void (*fn)(int) = lastWords.load(); fn != nullptr)
            fn(sig);
    }
    raiseDefault(sig);
}

// Calls step and tells whether there was one.
bool run(void (*step)()) {
    if (step == nullptr)
        return false;
    step();
    return true;
}

bool terminalTakes(int sig) {
    switch (sig) {
    case SIGWINCH:
        return run(terminalSteps.resized);
    case SIGTSTP:
        return run(terminalSteps.stop);
    case SIGCONT:
        return run(terminalSteps.continued);
    default:
        return !isFaultSignal(sig) && terminalSteps.takeEnding != nullptr &&
               terminalSteps.takeEnding(sig);
    }
}

void handler(int sig, siginfo_t* info, void*) {
    const int savedErrno = errno;
    if (sig == SIGFPE && info != nullptr && info->si_code == FPE_INTDIV)
        if (void (*trap)(const void*) = divisionTrap.load(); trap != nullptr)
            trap(info->si_addr);
    if (!(terminalOpen && terminalTakes(sig)))
        fatal(sig);
    errno = savedErrno;
}

} // namespace

void claimTerminalSignals(const TerminalSignalSteps& steps) {
    terminalSteps = steps;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    terminalOpen = 1;
    for (int sig : faultSignals)
        hold(sig);
    for (int sig : endingSignals)
        hold(sig);
    for (int sig : terminalOwnSignals)
        hold(sig);
}

void releaseTerminalSignals() {
    terminalOpen = 0;
    for (int sig : faultSignals)
        if (sig != SIGFPE || divisionTrap.load() == nullptr)
            letGo(sig);
    for (int sig : endingSignals)
        letGo(sig);
    for (int sig : terminalOwnSignals)
        letGo(sig);
}

void setLastWords(void (*fn)(int signal)) {
    lastWords.store(fn);
}

void setDivisionTrap(void (*trap)(const void* address)) {
    divisionTrap.store(trap);
    if (trap != nullptr)
        hold(SIGFPE);
    else if (!terminalOpen)
        letGo(SIGFPE);
}

void stopProcess() {
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(SIGTSTP, &standard, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(SIGTSTP); // stops here until SIGCONT
    setHandler(SIGTSTP, nullptr);
}

void endBySignal(int sig) {
    raiseDefault(sig);
    ::_exit(128 + sig);
}

void ignoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

SignalIgnored::SignalIgnored(int sig)
    : signal(sig) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(signal, &ignore, &previous);
}

SignalIgnored::~SignalIgnored() {
    sigaction(signal, &previous, nullptr);
}

} // namespace screen
