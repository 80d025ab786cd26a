/*
 * Checks how failures become DOS error codes and how those codes are described. Two tables cover
 * the steps separately: errno to code, then code to class and locus. The last test goes through
 * real calls instead: a failed open, a successful directory query, then a request for the stored
 * error, which must still describe the open.
 */
#include <cerrno>

#include <gtest/gtest.h>

#include "platform/dos/dos.h"

namespace {

TEST(Errors, ErrnoTable) {
    struct Case {
        int error;
        std::uint16_t code;
    };
    const Case cases[] = {
        {ENOENT, 2},  {ENOTDIR, 3}, {ENAMETOOLONG, 3}, {EMFILE, 4},  {ENFILE, 4},  {EACCES, 5},
        {EPERM, 5},   {EROFS, 5},   {EISDIR, 5},       {EBADF, 6},   {ENOMEM, 8},  {ENOEXEC, 11},
        {EXDEV, 17},  {EAGAIN, 33}, {ENOLCK, 36},      {ENOSPC, 39}, {EEXIST, 80}, {EINVAL, 87},
        {ESTALE, 55}, {EDOM, 31}, // no DOS counterpart: a general
                                  // failure
    };
    for (const Case& c : cases) {
        // All rows share one expectation, so the trace names the errno value that failed.
        SCOPED_TRACE(c.error);
        EXPECT_EQ(dos::codeFromErrno(c.error), c.code);
    }
}

TEST(Errors, ClassActionAndLocus) {
    struct Case {
        std::uint16_t code;
        std::uint8_t errorClass;
        std::uint8_t locus;
    };
    const Case cases[] = {
        {2, dos::classNotFound, dos::locusBlockDevice},
        {5, dos::classAuthorization, dos::locusBlockDevice},
        {8, dos::classOutOfResource, dos::locusMemory},
        {32, dos::classLocked, dos::locusBlockDevice},
        {33, dos::classLocked, dos::locusBlockDevice},
        {51, dos::classTemporary, dos::locusNetwork},
        {80, dos::classAlreadyExists, dos::locusBlockDevice},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        dos::ExtendedError e = dos::describeCode(c.code);
        EXPECT_EQ(e.code, c.code);
        EXPECT_EQ(e.errorClass, c.errorClass);
        EXPECT_EQ(e.locus, c.locus);
    }
    // The table leaves the action out; a lock conflict is the code checked for it here.
    EXPECT_EQ(dos::describeCode(33).action, dos::actionDelayRetry);
}

TEST(Errors, LastFailureIsKeptAcrossSuccesses) {
    // Starts at 0 so that a write by the failing open would show below.
    std::uint16_t handle = 0;
    EXPECT_EQ(dos::openFile("/nonexistent-dir-for-dos-tests/file", dos::openRead, handle), 2);
    EXPECT_EQ(handle, 0) << "outputs are written only on success";
    char cwd[dos::maxPath + 1];
    // This success has to come between the failure and the query, or the test would not show that
    // code 2 outlives it.
    ASSERT_EQ(dos::getCurrentDirectory(cwd, sizeof cwd), 0);

    std::uint8_t errorClass = 0;
    std::uint8_t action = 0;
    std::uint8_t locus = 0;
    EXPECT_EQ(dos::extendedError(errorClass, action, locus), 2);
    EXPECT_EQ(errorClass, dos::classNotFound);
    EXPECT_EQ(action, dos::actionUserInput);
    EXPECT_EQ(locus, dos::locusBlockDevice);
}

} // namespace
