#include "editor/text_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "editor/file_names.h"
#include "platform/dos/dos.h"

namespace editor {

namespace {

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

mode_t newFileMode() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool writeAllAt(int fd, std::string_view bytes, off_t at) {
    while (!bytes.empty()) {
        ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
        at += n;
    }
    return true;
}

// For a directory where no second file can be made: the file is written over in place. It is
// not truncated first: the new text goes over the old bytes, whose blocks are already the
// file's, and when writing fails half way (a full disk, a size limit) the old bytes are put
// back over what was written, which needs no new room, so the old text survives.
SaveResult saveInPlace(const std::string& path, std::string_view first, std::string_view second) {
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT)
            return SaveResult::CreateFailed;
        // A new file has no old text to keep; a failed one is not left behind half written.
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0)
            return SaveResult::CreateFailed;
        bool ok = writeAll(fd, first) && writeAll(fd, second) && ::fsync(fd) == 0;
        ok = ::close(fd) == 0 && ok;
        if (!ok)
            ::unlink(path.c_str());
        return ok ? SaveResult::Saved : SaveResult::WriteFailed;
    }
    std::string old;
    char chunk[4096];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return SaveResult::CreateFailed; // the old text could not be kept: touch nothing
        }
        if (n == 0)
            break;
        old.append(chunk, static_cast<std::size_t>(n));
    }
    bool ok =
        writeAllAt(fd, first, 0) && writeAllAt(fd, second, static_cast<off_t>(first.size())) &&
        ::ftruncate(fd, static_cast<off_t>(first.size() + second.size())) == 0 && ::fsync(fd) == 0;
    if (!ok) {
        (void)writeAllAt(fd, old, 0); // best effort: the bytes overwritten go back
        (void)::ftruncate(fd, static_cast<off_t>(old.size()));
        (void)::fsync(fd);
    }
    ok = ::close(fd) == 0 && ok;
    return ok ? SaveResult::Saved : SaveResult::WriteFailed;
}

} // namespace

namespace {

LoadResult readWholeFile(const std::string& path, std::string& bytes, LoadProblem& problem) {
    bytes.clear();
    problem = LoadProblem{};
    // Non-blocking, so that a named pipe or a device does not hang the open; only regular
    // files are read.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // Only a file that is not there is a new text; an unreadable one opened empty would be
        // overwritten with nothing by the first save.
        if (errno == ENOENT || errno == ENOTDIR)
            return LoadResult::NewFile;
        problem.error = errno;
        return LoadResult::ReadFailed;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        problem.error = errno;
        ::close(fd);
        return LoadResult::ReadFailed;
    }
    if (!S_ISREG(st.st_mode)) {
        problem.error = S_ISDIR(st.st_mode) ? EISDIR : 0;
        ::close(fd);
        return LoadResult::ReadFailed;
    }
    (void)::fcntl(fd, F_SETFL, 0); // a regular file: ordinary reads from here on
    if (st.st_size > static_cast<off_t>(maxTextFileSize)) {
        ::close(fd);
        problem.fileSize = static_cast<std::uint64_t>(st.st_size);
        return LoadResult::TooLarge;
    }
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            problem.error = errno;
            ::close(fd);
            bytes.clear();
            return LoadResult::ReadFailed;
        }
        if (n == 0)
            break; // the file shrank while we read it; take what is there
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    ::close(fd);
    return LoadResult::Loaded;
}

} // namespace

LoadResult loadTextFile(const std::string& path, std::string& bytes) {
    LoadProblem problem;
    return readWholeFile(path, bytes, problem);
}

LoadResult loadTextFile(const std::string& path, std::string& bytes, LineEnds& ends) {
    LoadProblem problem;
    return loadTextFile(path, bytes, ends, problem);
}

LoadResult loadTextFile(const std::string& path, std::string& bytes, LineEnds& ends,
                        LoadProblem& problem) {
    ends = LineEnds::Lf;
    LoadResult r = readWholeFile(path, bytes, problem);
    if (r != LoadResult::Loaded || bytes.find('\r') != std::string::npos) {
        if (r == LoadResult::Loaded)
            ends = LineEnds::AsStored;
        return r;
    }
    std::size_t lfs = 0;
    for (char c : bytes)
        lfs += c == '\n';
    if (bytes.size() + lfs > maxTextFileSize) {
        problem.fileSize = bytes.size();
        problem.textSize = bytes.size() + lfs;
        bytes.clear();
        return LoadResult::TooLarge;
    }
    if (lfs == 0)
        return r;
    std::string text;
    text.reserve(bytes.size() + lfs);
    for (char c : bytes) {
        if (c == '\n')
            text += '\r';
        text += c;
    }
    bytes = std::move(text);
    return r;
}

std::string backupNameOf(const std::string& path) {
    char backup[dos::maxPath + 1];
    if (dos::replaceExtension(path.c_str(), "BAK", backup, sizeof backup) != 0 || path == backup)
        return std::string();
    return backup;
}

SaveResult saveTextFile(const std::string& path, std::string_view first, std::string_view second,
                        bool keepBackup) {
    struct stat old;
    bool exists = ::stat(path.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode))
        return SaveResult::CreateFailed;

    std::string temp = directoryOf(path) + ".quibren-save-XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        // No room for a second file in that directory. Without one the old file cannot be kept
        // whole through a failure, but neither could a backup be made there.
        if (exists && ::access(path.c_str(), W_OK) != 0)
            return SaveResult::CreateFailed;
        return saveInPlace(path, first, second);
    }
    (void)::fcntl(fd, F_SETFD, FD_CLOEXEC);
    if (exists) {
        (void)::fchown(fd, old.st_uid, old.st_gid); // only root can, and only root needs to
        (void)::fchmod(fd, old.st_mode & 07777);
    } else {
        (void)::fchmod(fd, newFileMode());
    }
    bool ok = writeAll(fd, first) && writeAll(fd, second) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        ::unlink(temp.c_str());
        return SaveResult::WriteFailed;
    }

    if (exists && keepBackup) {
        std::string backup = backupNameOf(path);
        if (!backup.empty()) {
            // Failures here leave the old file where it is; the save goes on.
            (void)::unlink(backup.c_str());
            (void)::rename(path.c_str(), backup.c_str());
        }
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return SaveResult::WriteFailed;
    }
    return SaveResult::Saved;
}

std::size_t crLfToLf(char* text, std::size_t length) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < length; ++i)
        if (!(text[i] == '\r' && i + 1 < length && text[i + 1] == '\n'))
            text[kept++] = text[i];
    return kept;
}

SaveResult saveTextFile(const std::string& path, std::string_view first, std::string_view second,
                        bool keepBackup, LineEnds ends) {
    if (ends == LineEnds::AsStored)
        return saveTextFile(path, first, second, keepBackup);
    // Both halves as one, since a CR LF pair may lie either side of the gap.
    std::string text;
    text.reserve(first.size() + second.size());
    text.append(first).append(second);
    text.resize(crLfToLf(text.data(), text.size()));
    return saveTextFile(path, text, std::string_view(), keepBackup);
}

} // namespace editor
