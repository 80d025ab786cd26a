/*
 * Runs the retrying file calls on a real 100-byte file, often while a LockHolder process keeps one
 * byte locked. The calls share a RetryState, whose pending error makes later reads and seeks do
 * nothing, so a test that wants to go on needs a fresh state or must clear the error. The hooks
 * are free functions that record into variables here, which SetUp resets before each fixture test.
 */
#include "spelling/locked_file.h"

#include <cstring>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/spelling/lock_holder.h"
#include "tests/spelling/spelling_fixture.h"

namespace spelling {
namespace {

using spelling_test::Bytes;
using spelling_test::LockHolder;
using spelling_test::ReadBytes;
using spelling_test::TempDir;
using spelling_test::WriteBytes;

int delayCalls = 0;
int retryQuestions = 0;
std::vector<std::uint16_t> delaysSeen;

void CountDelay(std::uint16_t delay) {
    ++delayCalls;
    delaysSeen.push_back(delay);
}

// Counts first and then compares, so the first question is answered yes and later ones no.
bool YesOnceThenNo(std::uint16_t handle, const char* path) {
    EXPECT_NE(handle, 0);
    EXPECT_NE(std::strstr(path, "dict.spl"), nullptr);
    return ++retryQuestions == 1;
}

class LockedFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        delayCalls = 0;
        retryQuestions = 0;
        delaysSeen.clear();
        path = dir.File("dict.spl");
        WriteBytes(path, std::vector<std::uint8_t>(100, 'x'));
    }
    // A failed check here ends only this helper, and the test that called it goes on.
    void Open(bool locking = true) {
        SharedOpen(state, file, path.c_str(), openShared, locking);
        ASSERT_EQ(state.pendingError, 0);
    }
    // Also runs after tests that closed the file themselves, which works because closing a closed
    // file does nothing.
    void TearDown() override { SharedClose(state, file); }

    TempDir dir;
    std::string path;
    RetryState state;
    LockedFile file;
};

TEST_F(LockedFileTest, LockHeldElsewhereFailsAfterFourAttemptsWithoutRetryHook) {
    Open();
    ASSERT_TRUE(file.locking);
    LockHolder holder(path, 84, 1);
    state.delayHook = CountDelay;
    EXPECT_FALSE(SharedLock(state, file, 84, 1));
    EXPECT_EQ(delayCalls + 1, 4); // each retry, not the first attempt, is preceded by a delay
    EXPECT_EQ(state.pendingError, 33);
    // The counter is back at 0, so a later operation starts with its full number of attempts.
    EXPECT_EQ(state.retryCounter, 0);
    // The wait is the same 500 before each of the three retries and does not grow.
    EXPECT_EQ(delaysSeen, (std::vector<std::uint16_t>{500, 500, 500}));
}

TEST_F(LockedFileTest, NoHooksAtAllStillGiveUpWith33) {
    Open();
    LockHolder holder(path, 84, 1);
    EXPECT_FALSE(SharedLock(state, file, 84, 1));
    EXPECT_EQ(state.pendingError, 33);
    // The pending error stops every later retrying operation.
    std::uint8_t buffer[4];
    // An arbitrary marker: finding it unchanged shows that the read never reached the point of
    // storing a count.
    std::uint16_t got = 77;
    SharedRead(state, file, buffer, sizeof buffer, got);
    EXPECT_EQ(got, 77);
    EXPECT_EQ(state.pendingError, 33);
}

TEST_F(LockedFileTest, RetryHookAnsweringYesOnceGivesThreeMoreAttempts) {
    Open();
    LockHolder holder(path, 84, 1);
    state.delayHook = CountDelay;
    state.retryHook = YesOnceThenNo;
    EXPECT_FALSE(SharedLock(state, file, 84, 1));
    // Four attempts fail and the first question gets yes; three more fail and the second gets no.
    // That makes seven attempts with six delays between them.
    EXPECT_EQ(retryQuestions, 2);
    EXPECT_EQ(delayCalls + 1, 4 + 3);
    EXPECT_EQ(state.pendingError, 33);
}

TEST_F(LockedFileTest, LockSucceedsOnceTheOtherProcessLetsGo) {
    Open();
    {
        // The inner scope ends the holder's process before the next attempt, since its destructor
        // releases the lock and waits.
        LockHolder holder(path, 84, 1);
        EXPECT_FALSE(SharedLock(state, file, 84, 1));
    }
    // The old state still carries the error of the failed lock, which would stop this attempt too.
    RetryState fresh;
    EXPECT_TRUE(SharedLock(fresh, file, 84, 1));
    SharedUnlock(fresh, file, 84, 1);
    EXPECT_EQ(fresh.pendingError, 0);
}

TEST_F(LockedFileTest, WithoutLockingTheLockIsNotIssued) {
    Open(false);
    EXPECT_FALSE(file.locking);
    LockHolder holder(path, 84, 1);
    // Succeeds although the other process holds the byte, because a file opened without locking
    // skips the request.
    EXPECT_TRUE(SharedLock(state, file, 84, 1));
    EXPECT_EQ(state.pendingError, 0);
}

TEST_F(LockedFileTest, FailedReadLeavesItsErrorAndTheSeekDoesNothing) {
    Open();
    std::uint16_t handle = file.handle;
    file.handle = 999; // not an open handle
    std::uint8_t buffer[4];
    std::uint16_t got = 0;
    SharedRead(state, file, buffer, sizeof buffer, got);
    EXPECT_EQ(state.pendingError, dos::errInvalidHandle);
    // The real handle is put back so that the seek could work, leaving the pending error as the
    // only thing to stop it. TearDown needs it as well, to close the file.
    file.handle = handle;
    SharedSeek(state, file, 50);
    EXPECT_EQ(state.pendingError, dos::errInvalidHandle);
    std::uint32_t position = 1;
    // Moving by 0 from the current place only reports the position. It must be 0, not 50, and
    // starting the variable at 1 shows that the call filled it in.
    ASSERT_EQ(dos::seekFile(file.handle, 0, dos::SeekFrom::Current, position), 0);
    EXPECT_EQ(position, 0u);
}

TEST_F(LockedFileTest, CloseRunsWithAnErrorPendingAndKeepsTheFirstError) {
    Open();
    // Stands in for an earlier failure: the close must still free the handle, yet leave this code
    // in place.
    state.pendingError = 33;
    SharedClose(state, file);
    EXPECT_EQ(file.handle, 0);
    EXPECT_EQ(state.pendingError, 33);
    // A second close of a closed file does nothing at all.
    state.pendingError = 0;
    // The handle is 0 by now, so the call has nothing to close and must not report an invalid
    // handle.
    SharedClose(state, file);
    EXPECT_EQ(state.pendingError, 0);
}

TEST_F(LockedFileTest, TruncateAtThePositionLeavesExactlyThatManyBytes) {
    Open();
    SharedSeek(state, file, 42);
    SharedTruncate(state, file);
    SharedCommit(state, file);
    EXPECT_EQ(state.pendingError, 0);
    // The size is read through the open handle and then again by path, so the cut is seen from
    // both sides.
    EXPECT_EQ(DosFileSize(file.handle), 42u);
    EXPECT_EQ(ReadBytes(path).size(), 42u);
}

TEST(DosPrimitives, FileSizeOfABadHandleIs65535) {
    EXPECT_EQ(DosFileSize(999), 65535u);
}

TEST(DosPrimitives, CommitFallsBackToDuplicateAndClose) {
    // A pipe cannot be synced, but its handle can be duplicated and closed.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    EXPECT_EQ(DosCommit(static_cast<std::uint16_t>(fds[1])), 0);
    // Here the fallback fails too, because a handle that is not open cannot be duplicated.
    EXPECT_NE(DosCommit(999), 0);
    ::close(fds[0]);
    ::close(fds[1]);
}

TEST(DosPrimitives, OpenOfAMissingFileGivesItsDosCode) {
    RetryState state;
    LockedFile file;
    SharedOpen(state, file, "/nonexistent-dir/x.spl", openShared, true);
    EXPECT_EQ(state.pendingError, dos::errFileNotFound);
    // A handle of 0 marks the file as not open, so a later close would leave it alone.
    EXPECT_EQ(file.handle, 0);
}

TEST(DosPrimitives, OverlongPathFailsTheOpenInsteadOfBeingCut) {
    RetryState state;
    LockedFile file;
    // Longer than the open accepts. A shortened name could refer to some other file, so an error
    // is expected instead.
    std::string path(300, 'a');
    SharedOpen(state, file, path.c_str(), openShared, false);
    EXPECT_EQ(state.pendingError, dos::errNameTooLong);
}

} // namespace
} // namespace spelling
