/*
 * The constructor forks a child that opens the file, takes the lock and reports through one pipe,
 * so the lock is already held when the constructor returns. The child then waits on a second pipe.
 * Release wakes it and waits for its exit, after which the lock is gone.
 */
#pragma once
// A second process that holds a byte-range lock on a file until the test lets it go.

#include <cstdint>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/dos/dos.h"

namespace spelling_test {

class LockHolder {
public:
    LockHolder(const std::string& path, std::uint32_t offset, std::uint32_t length) {
        int ready[2], release[2];
        EXPECT_EQ(::pipe(ready), 0);
        EXPECT_EQ(::pipe(release), 0);
        child = ::fork();
        // The child closes its copy of the release pipe's writing end; otherwise its read would
        // never see the end of the pipe if the parent died.
        if (child == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            std::uint16_t handle = 0;
            // Becomes y only when both the open and the lock succeed.
            char answer = 'n';
            if (dos::openFile(path.c_str(), 0x42, handle) == 0 &&
                dos::lockRegion(handle, offset, length) == 0)
                answer = 'y';
            (void)!::write(ready[1], &answer, 1);
            char c;
            (void)!::read(release[0], &c, 1); // returns when the parent writes or exits
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        releaseFd = release[1];
        char answer = 'n';
        // Blocks until the child has tried the lock. If the child dies first, the read returns 0
        // and the check fails instead of hanging.
        EXPECT_EQ(::read(ready[0], &answer, 1), 1);
        ::close(ready[0]);
        EXPECT_EQ(answer, 'y') << "the second process could not take the lock";
    }
    ~LockHolder() { Release(); }

    void Release() {
        // Makes a second call do nothing, so the destructor may follow an explicit Release.
        if (child <= 0)
            return;
        (void)!::write(releaseFd, "x", 1);
        ::close(releaseFd);
        int status = 0;
        ::waitpid(child, &status, 0);
        child = -1;
    }

private:
    pid_t child = -1;
    int releaseFd = -1;
};

} // namespace spelling_test
