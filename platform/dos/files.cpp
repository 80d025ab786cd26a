// File handles: open, create, read, write, seek, size, close, commit and byte-range locks.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos/descriptor.h"
#include "platform/dos/dos.h"
#include "platform/dos/dos_internal.h"

namespace dos {

namespace {

// Handles 0 to 2 are the standard streams, and callers keep 0 to mean "not open"; a descriptor
// that lands there (because a stream was closed) is moved above them.
std::uint16_t takeDescriptor(Descriptor fd, std::uint16_t& handle) {
    if (fd.get() < 3) {
        Descriptor moved(fcntl(fd.get(), F_DUPFD_CLOEXEC, 3));
        if (!moved)
            return failErrno();
        fd = std::move(moved);
    }
    if (fd.get() > 0xFFFF)
        return fail(errTooManyOpenFiles);
    handle = static_cast<std::uint16_t>(fd.release());
    return 0;
}

// Every descriptor of this layer is close-on-exec: a child program holding a copy would keep
// the open's byte-range locks alive after we close it.
std::uint16_t openPath(const char* path, int flags, unsigned permissions, std::uint16_t& handle) {
    if (std::uint16_t code = checkPath(path); code != 0)
        return code;
    // Non-blocking only for the open itself: a named pipe without a partner would otherwise
    // hang the program here (a pipe nobody reads gives "not ready" instead).
    Descriptor fd;
    do
        fd.reset(open(path, flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK,
                      static_cast<mode_t>(permissions & 07777)));
    while (!fd && errno == EINTR);
    if (!fd)
        return failErrno();
    struct stat info;
    if (fstat(fd.get(), &info) == 0 && S_ISDIR(info.st_mode))
        return fail(errAccessDenied);
    int status = fcntl(fd.get(), F_GETFL);
    if (status < 0 || fcntl(fd.get(), F_SETFL, status & ~O_NONBLOCK) != 0)
        return failErrno();
    return takeDescriptor(std::move(fd), handle);
}

std::uint32_t saturate(off_t value) {
    if (value < 0)
        return 0;
    if (static_cast<std::uint64_t>(value) > 0xFFFFFFFFu)
        return 0xFFFFFFFFu;
    return static_cast<std::uint32_t>(value);
}

char uniqueLetter(std::uint32_t& seed) {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    seed = seed * 1103515245u + 12345u;
    return letters[(seed >> 16) % 36];
}

} // namespace

std::uint16_t openFile(const char* path, std::uint8_t mode, std::uint16_t& handle) {
    int flags;
    switch (mode & 0x07) {
    case openRead:
        flags = O_RDONLY;
        break;
    case openWrite:
        flags = O_WRONLY;
        break;
    case openReadWrite:
        flags = O_RDWR;
        break;
    default:
        return fail(errInvalidAccess);
    }
    if (((mode >> 4) & 0x07) > 4)
        return fail(errInvalidAccess);
    return openPath(path, flags, 0, handle);
}

std::uint16_t createFile(const char* path, unsigned permissions, std::uint16_t& handle) {
    return openPath(path, O_RDWR | O_CREAT | O_TRUNC, permissions, handle);
}

std::uint16_t createNewFile(const char* path, unsigned permissions, std::uint16_t& handle) {
    return openPath(path, O_RDWR | O_CREAT | O_EXCL, permissions, handle);
}

std::uint16_t createUniqueFile(const char* directory, const char* prefix, char* path,
                               std::size_t pathSize, std::uint16_t& handle) {
    if (directory == nullptr || prefix == nullptr || path == nullptr)
        return fail(errPathNotFound);
    std::size_t dirLength = strnlen(directory, maxPath + 1);
    std::size_t prefixLength = strnlen(prefix, maxPath + 1);
    bool slash = dirLength > 0 && directory[dirLength - 1] != '/';
    std::size_t length = dirLength + (slash ? 1 : 0) + prefixLength + 8;
    if (length > maxPath || length >= pathSize)
        return fail(errNameTooLong);
    char name[maxPath + 1];
    std::memcpy(name, directory, dirLength);
    std::size_t at = dirLength;
    if (slash)
        name[at++] = '/';
    std::memcpy(name + at, prefix, prefixLength);
    at += prefixLength;
    name[at + 8] = '\0';
    std::uint32_t seed = static_cast<std::uint32_t>(getpid()) * 2654435761u;
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    seed ^= static_cast<std::uint32_t>(now.tv_nsec) ^ static_cast<std::uint32_t>(now.tv_sec);
    for (int attempt = 0; attempt < 100; ++attempt) {
        for (std::size_t i = 0; i < 8; ++i)
            name[at + i] = uniqueLetter(seed);
        std::uint16_t code = openPath(name, O_RDWR | O_CREAT | O_EXCL, permPrivate, handle);
        if (code == 0) {
            std::memcpy(path, name, length + 1);
            return 0;
        }
        if (code != errFileExists)
            return code;
    }
    return fail(errFileExists);
}

std::uint16_t readFile(std::uint16_t handle, void* buffer, std::size_t count, std::size_t& actual) {
    if (buffer == nullptr && count > 0)
        return fail(errInvalidParameter);
    ssize_t n;
    do
        n = read(handle, buffer, count);
    while (n < 0 && errno == EINTR);
    if (n < 0)
        return failErrno();
    if (count == 0 && fcntl(handle, F_GETFL) < 0)
        return failErrno();
    actual = static_cast<std::size_t>(n);
    return 0;
}

std::uint16_t writeFile(std::uint16_t handle, const void* buffer, std::size_t count,
                        std::size_t& written) {
    if (count == 0) {
        off_t at = lseek(handle, 0, SEEK_CUR);
        if (at < 0 || ftruncate(handle, at) != 0)
            return failErrno();
        written = 0;
        return 0;
    }
    if (buffer == nullptr)
        return fail(errInvalidParameter);
    std::size_t done = 0;
    while (done < count) {
        ssize_t n = write(handle, static_cast<const char*>(buffer) + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // A full disk is a short count, not an error, as DOS reported it.
            if (errno == ENOSPC || errno == EDQUOT || errno == EFBIG)
                break;
            return failErrno();
        }
        done += static_cast<std::size_t>(n);
    }
    // The call succeeds, as DOS's did, but the extended error must not keep describing some
    // older failure (a lock conflict, say) for a caller that asks why the write fell short.
    if (done < count)
        (void)fail(errDiskFull);
    written = done;
    return 0;
}

std::uint16_t reserveSpace(std::uint16_t handle, std::uint32_t size) {
    struct stat info;
    if (fstat(handle, &info) != 0)
        return failErrno();
    if (!S_ISREG(info.st_mode) || static_cast<std::uint64_t>(info.st_size) >= size)
        return 0;
    const off_t from = info.st_size;
    const off_t length = static_cast<off_t>(size) - from;
    int result;
    do
        result = fallocate(handle, FALLOC_FL_KEEP_SIZE, from, length);
    while (result != 0 && errno == EINTR);
    if (result == 0)
        return 0;
    if (errno != EOPNOTSUPP && errno != ENOSYS)
        return failErrno();
    // Without a way to reserve past the end, the file grows; the C library writes the new
    // blocks itself where the file system cannot allocate them.
    int error;
    do
        error = posix_fallocate(handle, from, length);
    while (error == EINTR);
    if (error == 0)
        return 0;
    (void)!ftruncate(handle, from); // what could be had goes again; the file is as it was
    if (error == EOPNOTSUPP || error == ENOSYS || error == EINVAL)
        return 0;
    return fail(codeFromErrno(error));
}

std::uint16_t seekFile(std::uint16_t handle, std::int64_t offset, SeekFrom from,
                       std::uint32_t& position) {
    int whence = SEEK_SET;
    switch (from) {
    case SeekFrom::Start:
        whence = SEEK_SET;
        break;
    case SeekFrom::Current:
        whence = SEEK_CUR;
        break;
    case SeekFrom::End:
        whence = SEEK_END;
        break;
    }
    off_t at = lseek(handle, static_cast<off_t>(offset), whence);
    if (at < 0)
        return failErrno();
    position = saturate(at);
    return 0;
}

std::uint16_t fileSize(std::uint16_t handle, std::uint32_t& size) {
    struct stat info;
    if (fstat(handle, &info) != 0)
        return failErrno();
    size = saturate(info.st_size);
    return 0;
}

std::uint16_t closeFile(std::uint16_t handle) {
    // Callers keep 0 for "not open"; closing a standard stream by mistake would cut the
    // program off from its terminal.
    if (handle < 3)
        return fail(errInvalidHandle);
    // The descriptor is gone even when close reports an error, so EINTR is not retried.
    if (close(handle) != 0 && errno != EINTR)
        return failErrno();
    return 0;
}

std::uint16_t commitFile(std::uint16_t handle) {
    if (fsync(handle) != 0) {
        // Pipes, terminals and the like have nothing to write through.
        if (errno == EINVAL || errno == EROFS)
            return fcntl(handle, F_GETFL) < 0 ? failErrno() : 0;
        return failErrno();
    }
    return 0;
}

std::uint16_t duplicateHandle(std::uint16_t handle, std::uint16_t& copy) {
    Descriptor fd(fcntl(handle, F_DUPFD_CLOEXEC, 3));
    if (!fd)
        return failErrno();
    return takeDescriptor(std::move(fd), copy);
}

namespace {

std::uint16_t setLock(std::uint16_t handle, std::uint32_t offset, std::uint32_t length, bool lock) {
    int flags = fcntl(handle, F_GETFL);
    if (flags < 0)
        return failErrno();
    struct flock region;
    std::memset(&region, 0, sizeof region);
    region.l_whence = SEEK_SET;
    region.l_start = offset;
    region.l_len = length;
    // A write lock needs a handle open for writing; on a read-only handle a read lock still
    // keeps every writer out, which is what a reader locks for.
    region.l_type = lock ? ((flags & O_ACCMODE) == O_RDONLY ? F_RDLCK : F_WRLCK) : F_UNLCK;
    int command = F_OFD_SETLK;
    if (length == 0) {
        // A length of 0 would mean "to the end of the file" here; DOS locked nothing, so only
        // ask whether locks are offered.
        command = F_OFD_GETLK;
        region.l_type = F_RDLCK;
    }
    if (fcntl(handle, command, &region) != 0) {
        int error = errno;
        // A conflict comes back as EAGAIN or EACCES; a file system without locks as EINVAL,
        // ENOLCK on some network mounts being a shortage instead.
        if (error == EACCES)
            error = EAGAIN;
        if (error == EINVAL)
            error = ENOSYS;
        return fail(codeFromErrno(error));
    }
    return 0;
}

} // namespace

std::uint16_t lockRegion(std::uint16_t handle, std::uint32_t offset, std::uint32_t length) {
    return setLock(handle, offset, length, true);
}

std::uint16_t unlockRegion(std::uint16_t handle, std::uint32_t offset, std::uint32_t length) {
    return setLock(handle, offset, length, false);
}

} // namespace dos
