#pragma once
// Runs a program from an argument vector, with no shell in between, and waits for it: a path
// with blanks or quotes in it stays one argument and is never read as part of a command.

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace test_support {

struct ProgramRun {
    // The exit code; -1 when the program could not be started or a signal ended it.
    int exitCode = -1;
    std::string out; // what it wrote to its standard output
    std::string err; // what it wrote to its standard error, or why it could not be started
};

// Runs argv[0], a path, with the arguments argv and input as its whole standard input.
inline ProgramRun spawnAndWait(const std::vector<std::string>& argv,
                               const std::string& input = "") {
    ProgramRun run;
    if (argv.empty()) {
        run.err = "no program to run";
        return run;
    }
    int in[2], out[2], err[2];
    if (::pipe2(in, O_CLOEXEC) != 0)
        return run;
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        return run;
    }
    if (::pipe2(err, O_CLOEXEC) != 0) {
        for (int fd : {in[0], in[1], out[0], out[1]})
            ::close(fd);
        return run;
    }
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    ::posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    ::posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t child = -1;
    const int failed =
        ::posix_spawn(&child, argv[0].c_str(), &actions, nullptr, args.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    for (int fd : {in[0], out[1], err[1]})
        ::close(fd);
    if (failed != 0) {
        for (int fd : {in[1], out[0], err[0]})
            ::close(fd);
        run.err = argv[0] + ": " + std::strerror(failed);
        return run;
    }

    // A program that ends without reading all of its input must not end the test with SIGPIPE.
    struct sigaction ignore {
    }, saved{};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &saved);
    (void)::fcntl(in[1], F_SETFL, O_NONBLOCK);
    int toChild = in[1], fromOut = out[0], fromErr = err[0];
    if (input.empty()) {
        ::close(toChild);
        toChild = -1;
    }
    std::size_t written = 0;
    while (toChild >= 0 || fromOut >= 0 || fromErr >= 0) {
        pollfd fds[3] = {{toChild, POLLOUT, 0}, {fromOut, POLLIN, 0}, {fromErr, POLLIN, 0}};
        if (::poll(fds, 3, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (fds[0].revents != 0) {
            const ssize_t n = ::write(toChild, input.data() + written, input.size() - written);
            if (n > 0)
                written += static_cast<std::size_t>(n);
            if ((n < 0 && errno != EAGAIN && errno != EINTR) || written == input.size()) {
                ::close(toChild);
                toChild = -1;
            }
        }
        auto drain = [](int& fd, short events, std::string& into) {
            if (events == 0)
                return;
            char buffer[4096];
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0) {
                into.append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                ::close(fd);
                fd = -1;
            }
        };
        drain(fromOut, fds[1].revents, run.out);
        drain(fromErr, fds[2].revents, run.err);
    }
    for (int fd : {toChild, fromOut, fromErr})
        if (fd >= 0)
            ::close(fd);
    ::sigaction(SIGPIPE, &saved, nullptr);
    int status = 0;
    pid_t ended;
    do
        ended = ::waitpid(child, &status, 0);
    while (ended < 0 && errno == EINTR);
    run.exitCode = ended == child && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace test_support
