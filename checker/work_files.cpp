#include "checker/work_files.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos/dos.h"

namespace checker {

std::uint16_t DosErrorFromErrno(int errnoValue) {
    // A full disk is the program's own "Disk Full", as a short write is.
    if (errnoValue == ENOSPC || errnoValue == EDQUOT)
        return 98;
    return errnoValue == 0 ? 0 : dos::codeFromErrno(errnoValue);
}

namespace {

// The name of the work file being written, for the fatal-signal path; empty when none.
char workFileForSignal[32] = "";

void RememberWorkFile(const std::string& name) {
    workFileForSignal[0] = '\0';
    if (name.size() < sizeof workFileForSignal)
        std::memcpy(workFileForSignal, name.c_str(), name.size() + 1);
}

} // namespace

void RemoveWorkFileAfterSignal() {
    if (workFileForSignal[0] != '\0')
        (void)unlink(workFileForSignal); // the text file itself is only ever replaced whole
}

LineReader::~LineReader() {
    Close();
}

std::uint16_t LineReader::Open(const std::string& path) {
    Close();
    error = 0;
    file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return error = DosErrorFromErrno(errno);
    struct stat info {};
    if (fstat(fileno(file), &info) != 0 || S_ISDIR(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? 5 : DosErrorFromErrno(errno);
        Close();
        return error;
    }
    size = info.st_size;
    return 0;
}

bool LineReader::ReadLine(std::string& text, std::string& ending) {
    text.clear();
    ending.clear();
    if (file == nullptr)
        return false;
    errno = 0;
    const ssize_t length = getline(&buffer, &capacity, file);
    if (length < 0) {
        if (std::ferror(file))
            error = DosErrorFromErrno(errno != 0 ? errno : EIO);
        return false;
    }
    text.assign(buffer, static_cast<std::size_t>(length));
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
        ending = "\n";
        if (!text.empty() && text.back() == '\r') {
            text.pop_back();
            ending = "\r\n";
        }
    }
    return true;
}

void LineReader::Close() {
    if (file != nullptr)
        (void)std::fclose(file); // read-only: nothing to lose
    file = nullptr;
    std::free(buffer);
    buffer = nullptr;
    capacity = 0;
}

std::string WorkFileName(int number) {
    char name[16];
    std::snprintf(name, sizeof name, "xxx%5d.$$$", number);
    return name;
}

WorkFile::~WorkFile() {
    if (file != nullptr)
        (void)std::fclose(file); // only after an earlier failure ended the run
}

std::uint16_t WorkFile::Create(std::mt19937& random) {
    std::uniform_int_distribution<int> draw(1, 63999);
    for (;;) {
        name = WorkFileName(draw(random));
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return error = DosErrorFromErrno(errno);
        }
        RememberWorkFile(name);
        file = fdopen(fd, "wb");
        if (file == nullptr) {
            error = DosErrorFromErrno(errno);
            (void)close(fd);
            return error;
        }
        return 0;
    }
}

void WorkFile::Write(const std::string& text) {
    if (file == nullptr || error != 0 || text.empty())
        return;
    if (std::fwrite(text.data(), 1, text.size(), file) != text.size())
        error = DosErrorFromErrno(errno != 0 ? errno : ENOSPC);
}

std::uint16_t WorkFile::Close() {
    if (file == nullptr)
        return error;
    errno = 0;
    if (std::fclose(file) != 0 && error == 0)
        error = DosErrorFromErrno(errno != 0 ? errno : EIO);
    file = nullptr;
    return error;
}

void WorkFile::Keep() {
    RememberWorkFile("");
}

void WorkFile::Remove() {
    (void)Close(); // its contents are given up
    if (!name.empty())
        (void)unlink(name.c_str()); // a leftover work file harms nothing but clutter
    RememberWorkFile("");
}

std::string BackupName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::size_t dot = path.rfind('.');
    // A leading dot names a hidden file; it is not an extension.
    if (dot == std::string::npos || dot <= nameStart)
        dot = path.size();
    return path.substr(0, dot) + ".BAK";
}

std::uint16_t CopyFileOver(const std::string& source, const std::string& destination) {
    // Writing through a link must reach the file it names, not replace the link.
    std::string target = destination;
    if (char* resolved = realpath(destination.c_str(), nullptr)) {
        target = resolved;
        std::free(resolved);
    }
    const int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return DosErrorFromErrno(errno);
    struct stat info {};
    mode_t mode = 0644;
    const bool replacing = stat(target.c_str(), &info) == 0;
    if (replacing) {
        // The copy goes in by a rename, which a file without write permission would not stop;
        // such a file is refused as a read-only file is, whoever runs the check.
        if ((info.st_mode & 0222) == 0 || access(target.c_str(), W_OK) != 0) {
            (void)close(in); // read-only
            return DosErrorFromErrno(EACCES);
        }
        mode = info.st_mode & 07777;
    } else if (fstat(in, &info) == 0) {
        // A backup of a read-only file must not be refused when the next backup replaces it.
        mode = (info.st_mode & 07777) | S_IWUSR;
    }

    std::string temporary;
    int out = -1;
    for (int attempt = 0; attempt < 100 && out < 0; ++attempt) {
        temporary = target + ".$" + std::to_string(getpid()) + "_" + std::to_string(attempt);
        out = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (out < 0 && errno != EEXIST)
            break;
    }
    if (out < 0) {
        const std::uint16_t code = DosErrorFromErrno(errno);
        (void)close(in);
        return code;
    }
    std::uint16_t code = 0;
    static char buffer[65521];
    for (;;) {
        const ssize_t got = read(in, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            code = DosErrorFromErrno(errno);
            break;
        }
        if (got == 0)
            break;
        ssize_t done = 0;
        while (done < got) {
            const ssize_t put = write(out, buffer + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0) {
                code =
                    put < 0 && errno != ENOSPC && errno != EDQUOT ? DosErrorFromErrno(errno) : 98;
                break;
            }
            done += put;
        }
        if (code != 0)
            break;
    }
    // The new file keeps the old one's owner and group; only root can give them, and only a
    // check run by root on someone else's file needs it, so a refusal is no error.
    if (code == 0 && replacing)
        (void)fchown(out, info.st_uid, info.st_gid);
    if (code == 0 && fchmod(out, mode) != 0)
        code = DosErrorFromErrno(errno);
    if (code == 0 && fsync(out) != 0)
        code = DosErrorFromErrno(errno);
    if (close(out) != 0 && code == 0)
        code = DosErrorFromErrno(errno);
    (void)close(in); // read-only
    if (code == 0 && rename(temporary.c_str(), target.c_str()) != 0)
        code = DosErrorFromErrno(errno);
    if (code != 0)
        (void)unlink(temporary.c_str()); // the half-written copy is of no use
    return code;
}

} // namespace checker
