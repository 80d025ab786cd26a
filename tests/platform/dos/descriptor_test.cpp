// The descriptor owner closes exactly once, wherever it ends up, and leaves errno alone.
#include "platform/dos/descriptor.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// F_GETFD only reads the descriptor's flags, so probing changes nothing; it gives -1 when the
// number is not open.
bool isOpen(int fd) {
    return ::fcntl(fd, F_GETFD) != -1;
}

TEST(Descriptor, ClosesOnceWhereverItGoes) {
    int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    {
        dos::Descriptor first(fd);
        dos::Descriptor second(std::move(first));
        EXPECT_FALSE(first);
        EXPECT_EQ(second.get(), fd);
        dos::Descriptor third;
        third = std::move(second);
        // Ownership has passed from first through second to third, so this must run before the
        // block ends and third's destructor closes the number.
        EXPECT_TRUE(isOpen(fd));
    }
    EXPECT_FALSE(isOpen(fd));

    fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    {
        dos::Descriptor kept(fd);
        EXPECT_EQ(kept.release(), fd);
    }
    EXPECT_TRUE(isOpen(fd));
    // The number released above is still open without an owner; closing takes it over so that it
    // does not leak.
    dos::Descriptor closing(fd);
    EXPECT_EQ(closing.close(), 0);
    EXPECT_FALSE(closing);
    EXPECT_FALSE(isOpen(fd));
    EXPECT_EQ(closing.close(), 0); // nothing held, nothing to report
}

TEST(Descriptor, ClosingOnTheWayOutKeepsTheErrorBeingReturned) {
    {
        dos::Descriptor fd(::open("/dev/null", O_RDONLY | O_CLOEXEC));
        ASSERT_TRUE(fd);
        // Set after the open and just before the block ends, so the destructor runs with this
        // value in place.
        errno = ENOSPC;
    }
    EXPECT_EQ(errno, ENOSPC);
    dos::Descriptor fd(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    errno = EACCES;
    fd.reset();
    EXPECT_EQ(errno, EACCES);
}

TEST(Descriptor, WriteAllReportsAFullDisk) {
    dos::Descriptor full(::open("/dev/full", O_WRONLY | O_CLOEXEC));
    ASSERT_TRUE(full);
    errno = 0;
    EXPECT_FALSE(dos::writeAll(full.get(), "abc", 3));
    EXPECT_EQ(errno, ENOSPC);
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    dos::Descriptor in(ends[0]), out(ends[1]);
    // Three bytes fit in the pipe's buffer, so one thread can write first and read afterwards.
    EXPECT_TRUE(dos::writeAll(out.get(), "abc", 3));
    char got[4] = {};
    EXPECT_EQ(::read(in.get(), got, 3), 3);
    EXPECT_STREQ(got, "abc");
}

} // namespace
