/*
 * Checks that a byte-range lock belongs to an open of the file, not to a process or a handle
 * number. The fixture writes one file, and open() gives each caller a separate open of it, so
 * handles can compete for the same bytes. One test puts the rival in a forked child, stepped
 * through two pipes; the others stay in this process or start a shell.
 */
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/dos/dos.h"
#include "tests/support/temp_dir.h"

namespace {

using test_support::TempDir;

class Locks : public testing::Test {
protected:
    // With 100 bytes, the regions locked here lie inside the file: the furthest, 80 with length
    // 10, ends at byte 89.
    void SetUp() override {
        dir.write("AUXILARY.SPL", std::string(100, 'x'));
        path = dir.file("AUXILARY.SPL");
    }
    std::uint16_t open() const {
        std::uint16_t handle = 0;
        EXPECT_EQ(dos::openFile(path.c_str(), dos::openReadWrite | dos::shareDenyNone, handle), 0);
        return handle;
    }
    void expectConflict(std::uint16_t handle, std::uint32_t offset, std::uint32_t length) const {
        EXPECT_EQ(dos::lockRegion(handle, offset, length), dos::errLockViolation);
        EXPECT_EQ(dos::lastError().code, dos::errLockViolation);
        EXPECT_EQ(dos::lastError().errorClass, dos::classLocked);
    }

    TempDir dir;
    std::string path;
};

// A separate process holds the byte at 84, as another user adding a word would.
TEST_F(Locks, RegionLockedByAnotherProcess) {
    // locked carries the child's reports, release the parent's go-aheads. Both must exist before
    // fork so that the two processes share them.
    int locked[2];
    int release[2];
    ASSERT_EQ(pipe(locked), 0);
    ASSERT_EQ(pipe(release), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::uint16_t handle = 0;
        // A failed open skips the lock. Either failure sends F, which stops the parent at its
        // ASSERT.
        char status =
            dos::openFile(path.c_str(), dos::openReadWrite | dos::shareDenyNone, handle) == 0 &&
                    dos::lockRegion(handle, 84, 1) == 0
                ? 'L'
                : 'F';
        (void)!write(locked[1], &status, 1);
        // The first byte allows the unlock, the second the exit. Staying alive in between keeps
        // the handle open, so the parent's later success comes from unlockRegion and not from the
        // process ending.
        char go;
        (void)!read(release[0], &go, 1);
        (void)dos::unlockRegion(handle, 84, 1);
        (void)!write(locked[1], "U", 1);
        (void)!read(release[0], &go, 1);
        // Returning would carry on the test run in a second process and tear down the child's copy
        // of the fixture.
        _exit(0);
    }
    char status = 0;
    ASSERT_EQ(read(locked[0], &status, 1), 1);
    ASSERT_EQ(status, 'L');

    std::uint16_t handle = open();
    expectConflict(handle, 84, 1);
    expectConflict(handle, 80, 10); // overlapping
    EXPECT_EQ(dos::lockRegion(handle, 85, 4), 0) << "the bytes beside are free";
    EXPECT_EQ(dos::unlockRegion(handle, 85, 4), 0);

    ASSERT_EQ(write(release[1], "1", 1), 1);
    // Waiting for U puts the child's unlock before the parent's next attempt.
    ASSERT_EQ(read(locked[0], &status, 1), 1);
    EXPECT_EQ(dos::lockRegion(handle, 84, 1), 0) << "the child has unlocked";
    ASSERT_EQ(write(release[1], "2", 1), 1);
    int exitStatus = 0;
    ASSERT_EQ(waitpid(child, &exitStatus, 0), child);
    (void)dos::closeFile(handle);
}

TEST_F(Locks, TwoOpensInOneProcessConflict) {
    std::uint16_t first = open();
    std::uint16_t second = open();
    ASSERT_EQ(dos::lockRegion(first, 84, 1), 0);
    expectConflict(second, 84, 1);

    // A duplicate is the same open and shares its locks.
    std::uint16_t copy = 0;
    ASSERT_EQ(dos::duplicateHandle(first, copy), 0);
    EXPECT_EQ(dos::lockRegion(copy, 84, 1), 0);
    (void)dos::closeFile(copy);
    expectConflict(second, 84, 1); // closing the duplicate keeps the lock

    // One unlock is enough, although the byte was requested through both first and copy.
    ASSERT_EQ(dos::unlockRegion(first, 84, 1), 0);
    EXPECT_EQ(dos::lockRegion(second, 84, 1), 0);
    expectConflict(first, 84, 1);
    (void)dos::closeFile(second); // closing the last handle of an open ends its locks
    EXPECT_EQ(dos::lockRegion(first, 84, 1), 0);
    (void)dos::closeFile(first);
}

// POSIX record locks read length 0 as "to the end of the file". Passed on like that, the first
// request would make the second handle's lock on byte 0 fail.
TEST_F(Locks, ZeroLengthOnlyAsksWhetherLocksAreOffered) {
    std::uint16_t first = open();
    std::uint16_t second = open();
    EXPECT_EQ(dos::lockRegion(first, 0, 0), 0);
    EXPECT_EQ(dos::lockRegion(second, 0, 1), 0) << "the zero-length request locked nothing";
    EXPECT_EQ(dos::lockRegion(first, 0, 0), 0);
    (void)dos::closeFile(first);
    (void)dos::closeFile(second);
}

// Handles are not inherited: a child program must not keep this process's locks alive.
TEST_F(Locks, ChildProgramDoesNotHoldTheOpen) {
    std::uint16_t handle = open();
    // Uses the handle's value as a descriptor number. test exits with 1 when the entry is missing,
    // so result 1 means the child did not inherit it.
    std::string test = "test -e /proc/self/fd/" + std::to_string(handle);
    const char* argv[] = {"sh", "-c", test.c_str(), nullptr};
    std::uint16_t result = 0;
    ASSERT_EQ(dos::runProgram("sh", argv, result), 0);
    EXPECT_EQ(result, 1) << "the child saw handle " << handle;
    (void)dos::closeFile(handle);
}

} // namespace
