#include "editor/printer_device.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/screen/signals.h"

extern char** environ;

namespace editor {

namespace {

bool underDev(const std::string& path) {
    return path.compare(0, 5, "/dev/") == 0;
}

// Starts command with the read end of a new pipe as its standard input; its output goes to
// /dev/null. Returns the write end, not open when the command could not start.
dos::Descriptor startCommand(const std::string& command, int& pid) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return dos::Descriptor();
    const dos::Descriptor readEnd(ends[0]); // the command's own copy is all it needs
    dos::Descriptor writeEnd(ends[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, readEnd.get(), 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // The editor may be ignoring or blocking signals of its own; the command starts clean.
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int s : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGTTOU, SIGTTIN, SIGXFSZ})
        sigaddset(&defaults, s);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    // One shell, given the configured text as its one command argument.
    const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
    pid_t started = -1;
    int rc =
        posix_spawn(&started, "/bin/sh", &actions, &attr, const_cast<char* const*>(argv), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return dos::Descriptor();
    pid = started;
    return writeEnd;
}

} // namespace

PrinterDevice::PrinterDevice(std::string destination)
    : target(std::move(destination)) {}

PrinterDevice::~PrinterDevice() {
    endJob();
}

std::string PrinterDevice::destinationFromEnvironment() {
    const char* value = std::getenv("QUIBREN_PRINTER");
    if (value == nullptr || *value == 0)
        return defaultPrinterDestination;
    return value;
}

int PrinterDevice::status() {
    if (fd)
        return printerReady;
    if (!target.empty() && target[0] == '|') {
        int pid = -1;
        fd = startCommand(target.substr(1), pid);
        if (!fd)
            return printerNotSelected;
        child = pid;
        return printerReady;
    }
    if (target.empty())
        return printerNotSelected;
    // Non-blocking, so that a pipe without a reader or a device that would wait answers at
    // once instead of hanging the editor; writes block again afterwards.
    int flags = O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC | O_NONBLOCK;
    if (!underDev(target))
        flags |= O_CREAT;
    dos::Descriptor opened(::open(target.c_str(), flags, 0666));
    if (!opened)
        return printerNotSelected;
    struct stat st {};
    if (fstat(opened.get(), &st) != 0 || S_ISDIR(st.st_mode))
        return printerNotSelected;
    int now = fcntl(opened.get(), F_GETFL);
    if (now >= 0)
        (void)fcntl(opened.get(), F_SETFL, now & ~O_NONBLOCK); // blocking writes only cost time
    fd = std::move(opened);
    return printerReady;
}

void PrinterDevice::write(std::string_view bytes) {
    while (!bytes.empty() && failure == 0) {
        std::size_t n = std::min(bytes.size(), bufferSize - buffered);
        std::memcpy(buffer + buffered, bytes.data(), n);
        buffered += n;
        bytes.remove_prefix(n);
        flush();
    }
}

void PrinterDevice::flush() {
    if (buffered == 0)
        return;
    if (!fd || failure != 0) {
        failure = printerIoError;
        buffered = 0;
        return;
    }
    // A reader that went away must fail the write, not end the editor with SIGPIPE.
    const screen::SignalIgnored guard(SIGPIPE);
    if (!dos::writeAll(fd.get(), buffer, buffered))
        failure = printerIoError; // the rest of the job stays unsent
    buffered = 0;
}

void PrinterDevice::endJob() {
    buffered = 0;
    fd.reset(); // nothing is buffered here, so a late error has nothing left to lose
    if (child > 0) {
        int st = 0;
        while (waitpid(child, &st, 0) < 0 && errno == EINTR) {
        }
        child = -1;
    }
}

} // namespace editor
