#include "spelling/personal_dictionary.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos/dos.h"

namespace spelling {

namespace {

constexpr const char* personalFolder = "/quibren";
constexpr const char* personalName = "AUXILARY.SPL";
constexpr const char* emptyHeaderText = "LEXIKOTE supplemental dictionary - the user's own words";
constexpr std::uint16_t largestCapacity = 65520;

bool IsAbsolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (IsAbsolute(home))
        return home;
    // A program started without HOME (from a service, say) still belongs to someone.
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && IsAbsolute(entry->pw_dir))
        return entry->pw_dir;
    return std::string();
}

bool IsRegularFile(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::uint16_t Failure() {
    return dos::codeFromErrno(errno);
}

// Makes each missing folder of the absolute path dir, readable by this user only, as folders
// for a user's data are made.
std::uint16_t MakeFolders(const std::string& dir) {
    for (std::size_t slash = dir.find('/', 1);; slash = dir.find('/', slash + 1)) {
        const std::string part = dir.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return Failure();
        if (slash == std::string::npos)
            return 0;
    }
}

bool WriteAll(int fd, const void* bytes, std::size_t count) {
    const char* at = static_cast<const char*>(bytes);
    while (count > 0) {
        ssize_t n = ::write(fd, at, count);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        at += n;
        count -= static_cast<std::size_t>(n);
    }
    return true;
}

// Creates a file of a name of its own beside the target ("." + name + "." + eight letters):
// exclusively, so that nothing planted under that name (a link above all) is written through.
int CreatePrivateFile(const std::string& dir, const std::string& name, std::string& temp) {
    static unsigned counter = 0;
    unsigned seed = static_cast<unsigned>(::getpid()) * 2654435761u ^
                    static_cast<unsigned>(std::time(nullptr)) ^ (++counter * 40503u);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = dir + "/." + name + ".";
        for (int k = 0; k < 8; ++k) {
            seed = seed * 1103515245u + 12345u;
            temp += "abcdefghijklmnopqrstuvwxyz0123456789"[(seed >> 16) % 36];
        }
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

void SyncFolder(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)::fsync(fd); // only makes the new name last sooner; the file itself is written
    ::close(fd);
}

} // namespace

std::string PersonalDictionaryPath() {
    std::string base;
    if (const char* data = std::getenv("XDG_DATA_HOME"); IsAbsolute(data)) {
        base = data;
    } else {
        base = HomeFolder();
        if (base.empty())
            return base;
        while (base.size() > 1 && base.back() == '/')
            base.pop_back();
        base += "/.local/share";
    }
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    if (base == "/")
        base.clear();
    return base + personalFolder + "/" + personalName;
}

UserDictionaryChoice ChooseUserDictionary(const std::string& found) {
    if (!found.empty() && dos::mayWrite(found.c_str()))
        return {found, std::string()};
    const std::string personal = PersonalDictionaryPath();
    if (personal.empty())
        return {found, std::string()};
    if (IsRegularFile(personal))
        return {personal, std::string()};
    return {found, personal};
}

void EmptySupplementalHeader(std::uint8_t header[supplementalHeaderSize]) {
    std::memset(header, 0, supplementalHeaderSize);
    const std::size_t n = std::strlen(emptyHeaderText);
    std::memcpy(header, emptyHeaderText, n);
    header[n] = 0x1A;
    header[80] = 1;
    header[82] = largestCapacity & 0xFF;
    header[83] = largestCapacity >> 8;
}

std::uint16_t PlaceNewDictionary(const std::string& path,
                                 const std::uint8_t header[supplementalHeaderSize],
                                 const std::uint8_t* block, std::size_t length) {
    struct stat info;
    if (::lstat(path.c_str(), &info) == 0)
        return 0;
    if (errno != ENOENT)
        return Failure();
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 == path.size())
        return dos::errPathNotFound;
    const std::string dir = path.substr(0, slash);
    const std::string name = path.substr(slash + 1);
    if (std::uint16_t code = MakeFolders(dir); code != 0)
        return code;

    std::string temp;
    int fd = CreatePrivateFile(dir, name, temp);
    if (fd < 0)
        return Failure();
    bool written = WriteAll(fd, header, supplementalHeaderSize) &&
                   (length == 0 || WriteAll(fd, block, length)) && ::fsync(fd) == 0;
    int error = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written) {
        ::unlink(temp.c_str());
        return dos::codeFromErrno(error);
    }
    // A link never replaces: when another program of this user got there first, its file
    // stands and this one goes.
    std::uint16_t code = 0;
    if (::link(temp.c_str(), path.c_str()) != 0 && errno != EEXIST) {
        if (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS) {
            // No hard links here (a FAT stick, say): a rename that refuses to replace.
            code = dos::renameFile(temp.c_str(), path.c_str());
            if (code == dos::errFileExists)
                code = 0;
        } else {
            code = Failure();
        }
    }
    ::unlink(temp.c_str()); // after a rename there is nothing left to remove
    if (code == 0)
        SyncFolder(dir);
    return code;
}

} // namespace spelling
