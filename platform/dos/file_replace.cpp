#include "platform/dos/file_replace.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos/descriptor.h"
#include "platform/dos/dos.h"
#include "platform/dos/dos_internal.h"
#include "platform/dos/file_names.h"

namespace dos {

namespace {

constexpr int maxLinkHops = 40; // as many as the kernel follows in one lookup
constexpr std::size_t copyChunk = 65536;

// The new contents, piece by piece, wherever they come from.
class Source {
public:
    explicit Source(const NewContents& c)
        : contents(c) {}
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;

    std::uint16_t open() {
        if (contents.fromFile == nullptr) {
            size = static_cast<off_t>(contents.first.size() + contents.second.size());
            return 0;
        }
        fd.reset(::open(contents.fromFile, O_RDONLY | O_CLOEXEC | O_NOCTTY));
        struct stat st;
        if (!fd || ::fstat(fd.get(), &st) != 0)
            return failErrno();
        if (!S_ISREG(st.st_mode))
            return fail(errAccessDenied);
        size = st.st_size;
        buffer.reset(new (std::nothrow) char[copyChunk]);
        return buffer == nullptr ? fail(errNotEnoughMemory) : 0;
    }

    off_t bytes() const { return size; }

    // Calls put(data, size) for each piece in order; false as soon as put or a read fails
    // (errno tells why).
    template <class Put> bool feed(Put put) {
        if (!fd) {
            for (std::string_view piece : {contents.first, contents.second})
                if (!piece.empty() && !put(piece.data(), piece.size()))
                    return false;
            return true;
        }
        if (::lseek(fd.get(), 0, SEEK_SET) != 0)
            return false;
        for (;;) {
            const ssize_t n = ::read(fd.get(), buffer.get(), copyChunk);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return false;
            if (n == 0)
                return true;
            if (!put(buffer.get(), static_cast<std::size_t>(n)))
                return false;
        }
    }

private:
    const NewContents& contents;
    Descriptor fd; // read only
    std::unique_ptr<char[]> buffer;
    off_t size = 0;
};

// Names for fresh files beside a target: hidden, holding the base name so that a leftover
// (after a power cut) can be told, and made new at each call.
class FreshNames {
public:
    FreshNames(const std::string& dir, const std::string& base)
        : stem(dir + ".~" + base.substr(0, 64) + "-") {
        struct timespec now;
        ::clock_gettime(CLOCK_REALTIME, &now);
        seed = static_cast<std::uint32_t>(::getpid()) * 2654435761u ^
               static_cast<std::uint32_t>(now.tv_nsec) ^ static_cast<std::uint32_t>(now.tv_sec);
    }
    std::string next() {
        static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
        std::string name = stem;
        for (int i = 0; i < 6; ++i) {
            seed = seed * 1103515245u + 12345u;
            name += letters[(seed >> 16) % 36];
        }
        return name;
    }
    static constexpr int attempts = 100;

private:
    std::string stem;
    std::uint32_t seed;
};

mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Writable means: some write permission bit at all (a read-only file stays so, even for
// root), and this user may write it.
bool writable(const std::string& path, const struct stat& st) {
    return (st.st_mode & 0222) != 0 && ::access(path.c_str(), W_OK) == 0;
}

bool folderTakesFiles(const std::string& dir) {
    return ::access(dir.empty() ? "." : dir.c_str(), W_OK | X_OK) == 0;
}

// Copies the file at fromFd into toFd, from the start.
bool copyBytes(int fromFd, int toFd) {
    const std::unique_ptr<char[]> buffer(new (std::nothrow) char[copyChunk]);
    if (buffer == nullptr) {
        errno = ENOMEM;
        return false;
    }
    if (::lseek(fromFd, 0, SEEK_SET) != 0)
        return false;
    for (;;) {
        const ssize_t n = ::read(fromFd, buffer.get(), copyChunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n == 0;
        if (!writeAll(toFd, buffer.get(), static_cast<std::size_t>(n)))
            return false;
    }
}

// Puts the previous contents of target under the backup name. A second hard link costs no room
// and keeps the owner, group and mode; where that cannot be (no hard links on this file
// system, or the file is about to be written in place, where a link would change with it), a
// copy is made, with the original's group (and owner, where this user may give it) and mode.
std::uint16_t makeBackup(const std::string& target, const struct stat& old,
                         const std::string& backup, bool mayLink) {
    const std::string dir = directoryOf(target);
    std::string fresh;
    if (mayLink) {
        // link() makes a new name only, whatever stands there already, and never follows it.
        FreshNames names(dir, namePart(backup));
        int linked = -1;
        for (int attempt = 0; attempt < FreshNames::attempts && linked != 0; ++attempt) {
            fresh = names.next();
            linked = ::link(target.c_str(), fresh.c_str());
            if (linked != 0 && errno != EEXIST)
                break;
        }
        if (linked == 0) {
            if (::rename(fresh.c_str(), backup.c_str()) == 0)
                return 0;
            const std::uint16_t code = failErrno();
            (void)::unlink(fresh.c_str());
            return code;
        }
    }
    const Descriptor from(::open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY));
    if (!from)
        return failErrno();
    Descriptor to = createFreshFile(dir, namePart(backup), fresh);
    if (!to)
        return failErrno();
    bool ok = copyBytes(from.get(), to.get());
    int error = errno;
    if (ok && ::fchown(to.get(), old.st_uid, old.st_gid) != 0)
        (void)::fchown(to.get(), static_cast<uid_t>(-1), old.st_gid); // the group, if allowed
    if (ok && (::fchmod(to.get(), old.st_mode & 0777) != 0 || ::fsync(to.get()) != 0)) {
        ok = false;
        error = errno;
    }
    if (to.close() != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(fresh.c_str(), backup.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        (void)::unlink(fresh.c_str());
        return fail(codeFromErrno(error));
    }
    return 0;
}

enum class Step {
    Done,
    Failed,
    InPlace, // a fresh file cannot keep what the old one has: write over the old one instead
};

Step replaceByRename(const std::string& target, const struct stat* old, Source& source,
                     const std::string& backup, BackupRule rule, ReplaceReport& report,
                     std::uint16_t& code) {
    const std::string dir = directoryOf(target);
    std::string fresh;
    Descriptor file = createFreshFile(dir, namePart(target), fresh);
    const int fd = file.get();
    if (!file) {
        if (old != nullptr)
            return Step::InPlace; // the folder takes no new file, but the file may be written
        code = failErrno();
        return Step::Failed;
    }
    if (old != nullptr) {
        // Only root may give a file away, and a group only to its members; the kernel may also
        // drop the set-group-ID bit without a word. A new file that did not keep all of them is
        // no replacement.
        bool kept =
            ::fchown(fd, old->st_uid, old->st_gid) == 0 && ::fchmod(fd, old->st_mode & 07777) == 0;
        struct stat now;
        kept = kept && ::fstat(fd, &now) == 0 && now.st_uid == old->st_uid &&
               now.st_gid == old->st_gid && (now.st_mode & 07777) == (old->st_mode & 07777);
        if (!kept) {
            (void)::unlink(fresh.c_str());
            return Step::InPlace;
        }
    } else if (::fchmod(fd, newFileMode()) != 0) {
        code = failErrno();
        (void)::unlink(fresh.c_str());
        return Step::Failed;
    }
    bool ok = source.feed([fd](const char* data, std::size_t size) {
        return writeAll(fd, data, size);
    }) && ::fsync(fd) == 0;
    int error = errno;
    if (file.close() != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        (void)::unlink(fresh.c_str()); // a cut-off copy must never pass for the text
        code = fail(codeFromErrno(error));
        return Step::Failed;
    }
    if (old != nullptr && !backup.empty()) {
        const std::uint16_t backupCode = makeBackup(target, *old, backup, true);
        report.backupMade = backupCode == 0;
        if (backupCode != 0 && rule == BackupRule::Required) {
            (void)::unlink(fresh.c_str());
            code = backupCode;
            return Step::Failed;
        }
    }
    if (::rename(fresh.c_str(), target.c_str()) != 0) {
        code = failErrno();
        (void)::unlink(fresh.c_str());
        return Step::Failed;
    }
    syncFolder(dir);
    code = 0;
    return Step::Done;
}

std::uint16_t replaceInPlace(const std::string& target, const struct stat& old, Source& source,
                             const std::string& backup, BackupRule rule, ReplaceReport& report) {
    Descriptor file(::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY));
    const int fd = file.get();
    if (!file)
        return failErrno();
    struct stat now;
    if (::fstat(fd, &now) != 0 || now.st_dev != old.st_dev || now.st_ino != old.st_ino)
        return fail(errAccessDenied); // another file took its name meanwhile: touch nothing
    std::string before;
    try {
        before.resize(static_cast<std::size_t>(now.st_size));
    } catch (const std::bad_alloc&) {
        return fail(errNotEnoughMemory);
    }
    std::size_t got = 0;
    while (got < before.size()) {
        const ssize_t n =
            ::pread(fd, before.data() + got, before.size() - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return failErrno();
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    before.resize(got);

    // Room for a longer text is found before anything changes, the old backup included: the
    // size limit is looked at, and the blocks past the end are reserved without changing the
    // file's size. A file system that cannot reserve still has the put-back below.
    const off_t oldSize = static_cast<off_t>(before.size());
    const off_t newSize = source.bytes();
    if (newSize > oldSize) {
        struct rlimit limit;
        if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
            static_cast<rlim_t>(newSize) > limit.rlim_cur)
            return fail(errDiskFull);
        int reserved;
        do
            reserved = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, oldSize, newSize - oldSize);
        while (reserved != 0 && errno == EINTR);
        if (reserved != 0 && errno != EOPNOTSUPP && errno != ENOSYS) {
            const std::uint16_t code = failErrno();
            (void)::ftruncate(fd, oldSize); // gives back what a reservation cut short took
            return code;
        }
    }
    if (!backup.empty()) {
        const std::uint16_t code = makeBackup(target, old, backup, false);
        report.backupMade = code == 0;
        if (code != 0 && rule == BackupRule::Required) {
            (void)::ftruncate(fd, oldSize); // gives back the reservation
            return code;
        }
    }
    report.inPlace = true;

    off_t at = 0;
    bool ok = source.feed([fd, &at](const char* data, std::size_t size) {
        if (!writeAllAt(fd, data, size, at))
            return false;
        at += static_cast<off_t>(size);
        return true;
    });
    ok = ok && ::ftruncate(fd, at) == 0 && ::fsync(fd) == 0;
    int error = errno;
    if (!ok) {
        // The bytes overwritten so far go back; they need no more room than they had.
        (void)writeAllAt(fd, before.data(), before.size(), 0);
        (void)::ftruncate(fd, oldSize);
        (void)::fsync(fd); // best effort: the backup holds the same text
    }
    if (file.close() != 0 && ok) {
        ok = false;
        error = errno;
    }
    return ok ? 0 : fail(codeFromErrno(error));
}

} // namespace

std::string backupNameFor(const std::string& target) {
    char backup[PATH_MAX];
    if (replaceExtension(target.c_str(), "BAK", backup, sizeof backup) != 0 || target == backup)
        return std::string();
    return backup;
}

Descriptor createFreshFile(const std::string& folder, const std::string& base, std::string& name) {
    FreshNames names(folder, base);
    for (int attempt = 0; attempt < FreshNames::attempts; ++attempt) {
        name = names.next();
        Descriptor fd(
            ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (fd || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return Descriptor();
}

void syncFolder(const std::string& folder) {
    const Descriptor fd(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd)
        (void)::fsync(fd.get()); // the file itself is synced; a folder that cannot be is no error
}

FileStamp fileStampOf(const char* path) {
    FileStamp stamp;
    struct stat st;
    if (path == nullptr || ::stat(path, &st) != 0)
        return stamp;
    stamp.exists = true;
    stamp.regular = S_ISREG(st.st_mode);
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.modifiedSeconds = st.st_mtim.tv_sec;
    stamp.modifiedNanoseconds = st.st_mtim.tv_nsec;
    return stamp;
}

bool sameFileState(const FileStamp& a, const FileStamp& b) {
    if (!a.exists || !b.exists)
        return a.exists == b.exists;
    return a.device == b.device && a.inode == b.inode && a.size == b.size &&
           a.modifiedSeconds == b.modifiedSeconds && a.modifiedNanoseconds == b.modifiedNanoseconds;
}

std::uint16_t resolveLinks(const char* path, std::string& target) {
    if (std::uint16_t code = checkPath(path); code != 0)
        return code;
    std::string at = path;
    for (int hop = 0; hop <= maxLinkHops; ++hop) {
        struct stat st;
        if (::lstat(at.c_str(), &st) != 0) {
            if (errno != ENOENT)
                return failErrno();
            target = at; // nothing there yet: the name to create
            return 0;
        }
        if (!S_ISLNK(st.st_mode)) {
            target = at;
            return 0;
        }
        char link[PATH_MAX];
        const ssize_t n = ::readlink(at.c_str(), link, sizeof link);
        if (n < 0)
            return failErrno();
        if (n == 0 || static_cast<std::size_t>(n) >= sizeof link)
            return fail(errPathNotFound);
        const std::string next(link, static_cast<std::size_t>(n));
        at = next[0] == '/' ? next : directoryOf(at) + next;
        if (at.size() >= PATH_MAX)
            return fail(errNameTooLong);
    }
    return fail(errPathNotFound); // a loop of links
}

std::uint16_t replaceFile(const char* path, const NewContents& contents, BackupRule backup,
                          ReplaceReport* report) {
    ReplaceReport local;
    ReplaceReport& r = report != nullptr ? *report : local;
    r = ReplaceReport();
    std::string target;
    if (std::uint16_t code = resolveLinks(path, target); code != 0)
        return code;
    r.target = target;
    struct stat old;
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT)
        return failErrno();
    if (exists && !S_ISREG(old.st_mode))
        return fail(errAccessDenied); // a folder, a device or a pipe is no text to replace
    r.existed = exists;
    if (exists && !writable(target, old))
        return fail(errAccessDenied);
    if (exists && backup != BackupRule::None)
        r.backup = backupNameFor(target);

    Source source(contents);
    if (std::uint16_t code = source.open(); code != 0)
        return code;
    // Another name of the file must see the new contents as well: only writing in place
    // keeps them one file.
    if (!exists || old.st_nlink == 1) {
        std::uint16_t code = 0;
        switch (
            replaceByRename(target, exists ? &old : nullptr, source, r.backup, backup, r, code)) {
        case Step::Done:
        case Step::Failed:
            return code;
        case Step::InPlace:
            break;
        }
    }
    return replaceInPlace(target, old, source, r.backup, backup, r);
}

std::uint16_t checkReplaceable(const char* path, BackupRule backup) {
    std::string target;
    if (std::uint16_t code = resolveLinks(path, target); code != 0)
        return code;
    const std::string dir = directoryOf(target);
    struct stat st;
    if (::stat(target.c_str(), &st) != 0) {
        if (errno != ENOENT)
            return failErrno();
        return folderTakesFiles(dir) ? 0 : failErrno();
    }
    if (!S_ISREG(st.st_mode) || !writable(target, st))
        return fail(errAccessDenied);
    if (backup == BackupRule::Required && !backupNameFor(target).empty() && !folderTakesFiles(dir))
        return fail(errAccessDenied);
    return 0;
}

std::uint16_t writeNewFile(const char* path, const void* data, std::size_t size,
                           unsigned permissions) {
    Descriptor file;
    do
        file.reset(::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                          static_cast<mode_t>(permissions & 07777)));
    while (!file && errno == EINTR);
    if (!file)
        return fail(codeFromErrno(errno));
    bool ok = writeAll(file.get(), data, size) && ::fsync(file.get()) == 0;
    int error = errno;
    if (file.close() != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        (void)::unlink(path); // a cut-off copy would pass for the whole
        return fail(codeFromErrno(error));
    }
    return 0;
}

} // namespace dos
