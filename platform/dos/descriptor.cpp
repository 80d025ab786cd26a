/*
 * Releases owned descriptors and writes whole buffers; both ways of closing update the owner's
 * field before calling ::close, and both write functions share one loop.
 */
#include "platform/dos/descriptor.h"

#include <cerrno>

#include <unistd.h>

namespace dos {

int Descriptor::close() noexcept {
    const int held = release();
    // Holding nothing counts as success, so a second close gives 0.
    return held < 0 ? 0 : ::close(held);
}

void Descriptor::reset(int descriptor) noexcept {
    const int held = fd;
    fd = descriptor;
    // Given the number it already holds, it must not close it, or the owner would keep a dead
    // descriptor.
    if (held >= 0 && held != descriptor) {
        const int saved = errno;
        (void)::close(held);
        errno = saved;
    }
}

namespace {

// At offset at, or at the file position when at is negative.
bool writeLoop(int fd, const char* data, std::size_t size, off_t at) {
    while (size > 0) {
        const ssize_t n = at < 0 ? ::write(fd, data, size) : ::pwrite(fd, data, size, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
        // A negative at must stay negative: -1 plus 5 written bytes would make 4 and switch the
        // next pass to pwrite.
        if (at >= 0)
            at += n;
    }
    return true;
}

} // namespace

bool writeAll(int fd, const void* data, std::size_t size) {
    return writeLoop(fd, static_cast<const char*>(data), size, -1);
}

bool writeAllAt(int fd, const void* data, std::size_t size, off_t at) {
    return writeLoop(fd, static_cast<const char*>(data), size, at);
}

} // namespace dos
