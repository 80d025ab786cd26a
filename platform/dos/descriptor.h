#pragma once
// File descriptors owned: a Descriptor closes its descriptor when it goes, so that no way out of
// a function leaks one, and writes that go on until everything is written. Where the result of
// the close matters (a file just written, whose last blocks a full disk or a network may refuse
// only then), the owner is closed explicitly and its result read. All of it is
// async-signal-safe.

#include <cstddef>

#include <sys/types.h>

namespace dos {

class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int descriptor) noexcept
        : fd(descriptor) {}
    // Closes what it still holds; errno stays as it was, so that a failure being returned
    // keeps its reason.
    ~Descriptor() { reset(); }
    Descriptor(Descriptor&& other) noexcept
        : fd(other.release()) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const noexcept { return fd; }
    explicit operator bool() const noexcept { return fd >= 0; }

    // Gives the descriptor up without closing it.
    [[nodiscard]] int release() noexcept {
        const int held = fd;
        fd = -1;
        return held;
    }
    // Closes it now: 0, or -1 with errno set. The descriptor is gone either way (an
    // interrupted close is not retried, since the number may already be reused).
    [[nodiscard]] int close() noexcept;
    // Closes what it holds, ignoring the result and keeping errno, and takes descriptor.
    void reset(int descriptor = -1) noexcept;

private:
    int fd = -1;
};

// Writes all size bytes, going on after interrupted and partial writes. False when a write
// fails, with errno set; a write that stores nothing is a full disk (ENOSPC).
[[nodiscard]] bool writeAll(int fd, const void* data, std::size_t size);
// The same at offset at (0 or more), leaving the file position alone.
[[nodiscard]] bool writeAllAt(int fd, const void* data, std::size_t size, off_t at);

} // namespace dos
