// Running a child program and waiting for its result word.
#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/dos/descriptor.h"
#include "platform/dos/dos.h"
#include "platform/dos/dos_internal.h"

namespace dos {

namespace {

// Dispositions a child starts with, whatever this program chose for itself: a handled signal
// is reset by exec anyway, but an ignored one would stay ignored in the child.
const int childDefaults[] = {SIGINT, SIGQUIT, SIGPIPE, SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD, SIGXFSZ};

[[noreturn]] void startChild(const char* program, const char* const argv[], int reportFd,
                             const sigset_t& mask) {
    struct sigaction standard;
    std::memset(&standard, 0, sizeof standard);
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    for (int signal : childDefaults)
        sigaction(signal, &standard, nullptr);
    sigprocmask(SIG_SETMASK, &mask, nullptr);
    execvp(program, const_cast<char* const*>(argv));
    int error = errno;
    ssize_t ignored = write(reportFd, &error, sizeof error);
    (void)ignored; // the parent then sees no report and a child that exited with 127
    _exit(127);
}

} // namespace

std::uint16_t runProgram(const char* program, const char* const argv[], std::uint16_t& result) {
    if (std::uint16_t code = checkPath(program); code != 0)
        return code;
    const char* const ownName[] = {program, nullptr};
    if (argv == nullptr || argv[0] == nullptr)
        argv = ownName;

    // The child reports a failed exec through this pipe; a successful exec closes it.
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return failErrno();
    Descriptor reportRead(ends[0]);
    Descriptor reportWrite(ends[1]);

    // As system() does: Ctrl+C and Ctrl+\ belong to the child while it runs, and its end is
    // not taken by a SIGCHLD handler of this program.
    struct sigaction ignore;
    std::memset(&ignore, 0, sizeof ignore);
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction savedInt;
    struct sigaction savedQuit;
    sigaction(SIGINT, &ignore, &savedInt);
    sigaction(SIGQUIT, &ignore, &savedQuit);
    sigset_t childMask;
    sigset_t savedMask;
    sigemptyset(&childMask);
    sigaddset(&childMask, SIGCHLD);
    sigprocmask(SIG_BLOCK, &childMask, &savedMask);

    auto restore = [&] {
        sigaction(SIGINT, &savedInt, nullptr);
        sigaction(SIGQUIT, &savedQuit, nullptr);
        sigprocmask(SIG_SETMASK, &savedMask, nullptr);
    };

    pid_t child = fork();
    if (child < 0) {
        int error = errno;
        restore();
        return fail(codeFromErrno(error));
    }
    if (child == 0)
        startChild(program, argv, reportWrite.get(), savedMask);

    reportWrite.reset(); // else the read below would wait for this copy too
    int execError = 0;
    ssize_t got;
    do
        got = read(reportRead.get(), &execError, sizeof execError);
    while (got < 0 && errno == EINTR);
    reportRead.reset();

    int status = 0;
    pid_t waited;
    do
        waited = waitpid(child, &status, 0);
    while (waited < 0 && errno == EINTR);
    int waitError = errno;
    restore();

    if (got == static_cast<ssize_t>(sizeof execError))
        return fail(codeFromErrno(execError));
    if (waited < 0)
        return fail(codeFromErrno(waitError));
    if (WIFEXITED(status))
        result = static_cast<std::uint16_t>(endedNormally | (WEXITSTATUS(status) & 0xFF));
    else if (WIFSIGNALED(status) && WTERMSIG(status) == SIGINT)
        result = endedByCtrlC;
    else
        result = endedBySignal;
    return 0;
}

} // namespace dos
