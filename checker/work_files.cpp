#include "checker/work_files.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos/descriptor.h"
#include "platform/dos/dos.h"
#include "platform/dos/file_replace.h"
#include "platform/unicode/unicode.h"

namespace checker {

std::uint16_t DosErrorFromErrno(int errnoValue) {
    // A full disk is the program's own "Disk Full", as a short write is.
    if (errnoValue == ENOSPC || errnoValue == EDQUOT)
        return 98;
    return errnoValue == 0 ? 0 : dos::codeFromErrno(errnoValue);
}

namespace {

// The name of the work file being written, for the fatal-signal path; empty when none. A
// handler may look at it at any moment, so its first byte is written last.
char workFileForSignal[PATH_MAX] = "";

void RememberWorkFile(const std::string& name) {
    workFileForSignal[0] = '\0';
    if (name.empty() || name.size() >= sizeof workFileForSignal)
        return;
    std::memcpy(workFileForSignal + 1, name.c_str() + 1, name.size());
    std::atomic_signal_fence(std::memory_order_seq_cst);
    workFileForSignal[0] = name[0];
}

} // namespace

void RemoveWorkFileAfterSignal() {
    if (workFileForSignal[0] != '\0')
        (void)unlink(workFileForSignal); // the text file itself is only ever replaced whole
}

namespace {

// Reads the file from its start to its end and back to its start. A file that cannot be read
// through counts as code page 437, and the reading of its lines then reports the error.
spelling::TextKind FileKind(std::FILE* file) {
    constexpr std::size_t chunk = 1 << 16;
    std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[chunk + 4]);
    std::size_t kept = 0; // the start of a sequence the last chunk cut short
    bool valid = true;
    for (;;) {
        const std::size_t n = std::fread(buffer.get() + kept, 1, chunk, file);
        const std::size_t total = kept + n;
        if (n == 0) {
            valid = kept == 0 && !std::ferror(file);
            break;
        }
        const std::size_t whole = total - unicode::cutTail(buffer.get(), total);
        if (!unicode::isValid(buffer.get(), whole)) {
            valid = false;
            break;
        }
        kept = total - whole;
        std::memmove(buffer.get(), buffer.get() + whole, kept);
    }
    std::rewind(file);
    return valid ? spelling::TextKind::Utf8 : spelling::TextKind::Cp437;
}

} // namespace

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
    kind = FileKind(file);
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

std::uint16_t WorkFile::Create(std::mt19937& random, const std::string& fallbackFolder) {
    std::uniform_int_distribution<int> draw(1, 63999);
    std::string folder; // the current directory first
    std::uint16_t firstError = 0;
    for (;;) {
        name = folder + WorkFileName(draw(random));
        // Never through a link someone planted under the name: that counts as taken.
        dos::Descriptor fd(
            open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!fd) {
            if (errno == EEXIST)
                continue;
            const std::uint16_t code = DosErrorFromErrno(errno);
            // A current directory this user may not write (or one that is gone) would leave
            // nowhere for the corrections; the text's own folder takes them then.
            if (firstError == 0 && !fallbackFolder.empty()) {
                firstError = code;
                folder = fallbackFolder;
                continue;
            }
            name.clear();
            return error = firstError != 0 ? firstError : code;
        }
        RememberWorkFile(name);
        file = fdopen(fd.get(), "wb");
        if (file == nullptr)
            return error = DosErrorFromErrno(errno);
        (void)fd.release(); // the stream has it now, and closes it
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

std::uint16_t ReplaceText(const std::string& workName, const std::string& path, bool makeBackup) {
    dos::NewContents contents;
    contents.fromFile = workName.c_str();
    const std::uint16_t code = dos::replaceFile(
        path.c_str(), contents, makeBackup ? dos::BackupRule::Required : dos::BackupRule::None);
    return code == dos::errDiskFull ? 98 : code;
}

std::uint16_t CheckRewrite(const std::string& path, bool makeBackup, std::string& problem) {
    if (std::uint16_t code = dos::checkReplaceable(path.c_str(), dos::BackupRule::None);
        code != 0) {
        problem = "Can NOT write file - ";
        return code;
    }
    if (makeBackup)
        if (std::uint16_t code = dos::checkReplaceable(path.c_str(), dos::BackupRule::Required);
            code != 0) {
            problem = "Can NOT write backup of - ";
            return code;
        }
    problem.clear();
    return 0;
}

} // namespace checker
