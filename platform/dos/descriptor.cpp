#include "platform/dos/descriptor.h"

#include <cerrno>

#include <unistd.h>

namespace dos {

int Descriptor::close() noexcept {
    const int held = release();
    return held < 0 ? 0 : ::close(held);
}

void Descriptor::reset(int descriptor) noexcept {
    const int held = fd;
    fd = descriptor;
    if (held >= 0 && held != descriptor) {
        const int saved = errno;
        (void)::close(held);
        errno = saved;
    }
}

bool writeAll(int fd, const void* data, std::size_t size) {
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, at, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        at += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool writeAllAt(int fd, const void* data, std::size_t size, off_t at) {
    const char* from = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, from, size, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        from += n;
        size -= static_cast<std::size_t>(n);
        at += n;
    }
    return true;
}

} // namespace dos
