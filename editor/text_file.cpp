#include "editor/text_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos/descriptor.h"
#include "platform/dos/dos.h"
#include "platform/dos/file_replace.h"

namespace editor {

namespace {

LoadResult readWholeFile(const std::string& path, std::string& bytes, LoadProblem& problem) {
    bytes.clear();
    problem = LoadProblem{};
    // Non-blocking, so that a named pipe or a device does not hang the open; only regular
    // files are read.
    const dos::Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    const int fd = file.get();
    if (!file) {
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
        return LoadResult::ReadFailed;
    }
    if (!S_ISREG(st.st_mode)) {
        problem.error = S_ISDIR(st.st_mode) ? EISDIR : 0;
        return LoadResult::ReadFailed;
    }
    (void)::fcntl(fd, F_SETFL, 0); // a regular file: ordinary reads from here on
    if (st.st_size > static_cast<off_t>(maxTextFileSize)) {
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
            bytes.clear();
            return LoadResult::ReadFailed;
        }
        if (n == 0)
            break; // the file shrank while we read it; take what is there
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    return LoadResult::Loaded; // read only: its close has nothing left to lose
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

SaveResult saveTextFile(const std::string& path, std::string_view first, std::string_view second,
                        bool keepBackup) {
    dos::ReplaceReport report;
    const dos::BackupRule backup = keepBackup ? dos::BackupRule::BestEffort : dos::BackupRule::None;
    if (dos::replaceFile(path.c_str(), dos::NewContents{first, second}, backup, &report) == 0)
        return SaveResult::Saved;
    // A file that stood there and was not replaced (read-only, a full disk) is a failed write;
    // where none stood, none could be made.
    return report.existed ? SaveResult::WriteFailed : SaveResult::CreateFailed;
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
