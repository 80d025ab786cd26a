/*
 * Works out the path of the per-user dictionary, picks which dictionary a run opens, and creates
 * the per-user file on disk. The path comes from the environment first and the password database
 * last, and an empty path means there is nowhere to put one. Creation writes a temporary file in
 * full, syncs it, and only then gives it the final name, so a half-written dictionary never
 * appears under that name. Failures come back as DOS codes made from errno.
 */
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
#include "platform/dos/file_names.h"
#include "platform/dos/file_replace.h"

namespace spelling {

namespace {

constexpr const char* personalFolder = "/quibren";
constexpr const char* personalName = "AUXILARY.SPL";
constexpr const char* emptyHeaderText = "LEXIKOTE supplemental dictionary - the user's own words";

bool IsAbsolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

// A HOME that is empty or relative is treated like an unset one.
std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (IsAbsolute(home))
        return home;
    // A program started without HOME (from a service, say) still belongs to someone.
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && IsAbsolute(entry->pw_dir))
        return entry->pw_dir;
    return std::string();
}

// Call this straight after the failing call, since a later library call may change errno.
std::uint16_t Failure() {
    return dos::codeFromErrno(errno);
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
    // A base of "/" becomes empty, so the result is "/quibren/AUXILARY.SPL" and not
    // "//quibren/AUXILARY.SPL".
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
    if (dos::isRegularFile(personal))
        return {personal, std::string()};
    return {found, personal};
}

void EmptySupplementalHeader(std::uint8_t header[supplementalHeaderSize]) {
    PutSupplementalHeader(header, emptyHeaderText, maxBlockSize);
}

std::uint16_t PlaceNewDictionary(const std::string& path,
                                 const std::uint8_t header[supplementalHeaderSize],
                                 const std::uint8_t* block, std::size_t length) {
    struct stat info;
    if (::lstat(path.c_str(), &info) == 0)
        return 0;
    // ENOENT also covers a missing folder, which is made below; any other error ends the attempt.
    if (errno != ENOENT)
        return Failure();
    const std::size_t slash = path.rfind('/');
    // Refuses a path without a folder, one directly under the root ("/A.SPL" has its slash at 0)
    // and one ending in a slash.
    if (slash == std::string::npos || slash == 0 || slash + 1 == path.size())
        return dos::errPathNotFound;
    const std::string dir = path.substr(0, slash);
    const std::string name = path.substr(slash + 1);
    if (std::uint16_t code = dos::makeFolders(dir); code != 0)
        return code;

    std::string temp;
    // The temporary file shares the target's folder because neither a hard link nor a rename can
    // cross file systems.
    dos::Descriptor file = dos::createFreshFile(dir + "/", name, temp);
    if (!file)
        return Failure();
    bool written = dos::writeAll(file.get(), header, supplementalHeaderSize) &&
                   (length == 0 || dos::writeAll(file.get(), block, length)) &&
                   ::fsync(file.get()) == 0;
    // Saved now because close and unlink may overwrite errno; a close error counts only if the
    // writes succeeded, so the first failure is reported.
    int error = errno;
    if (file.close() != 0 && written) {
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
        dos::syncFolder(dir + "/");
    return code;
}

} // namespace spelling
