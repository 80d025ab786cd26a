// Files by name: delete, rename, directories, attributes, and file dates and times.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos/dos.h"
#include "platform/dos/dos_internal.h"

namespace dos {

namespace {

// "." and ".." begin with a dot but are not hidden files. The length is explicit because the name
// may be a slice of a longer path: "dir/../" hands over ".." with slashes still behind it.
bool isDotName(const char* name, std::size_t length) {
    return (length == 1 && name[0] == '.') || (length == 2 && name[0] == '.' && name[1] == '.');
}

} // namespace

std::uint16_t deleteFile(const char* path) {
    if (std::uint16_t code = checkPath(path); code != 0)
        return code;
    // Only the name goes. A handle still open on the file keeps working, and a symbolic link is
    // removed itself, not its target.
    return unlink(path) == 0 ? 0 : failErrno();
}

std::uint16_t renameFile(const char* from, const char* to) {
    if (std::uint16_t code = checkPath(from); code != 0)
        return code;
    if (std::uint16_t code = checkPath(to); code != 0)
        return code;
    // The flag makes the check and the rename one step, so a file already called "to" is never
    // overwritten here.
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return 0;
    // These two codes can mean that the flag is unsupported. EINVAL also comes from moving a
    // directory into itself, which the plain rename below refuses again.
    if (errno != EINVAL && errno != ENOSYS)
        return failErrno();
    // The file system cannot refuse to replace by itself; ask first. Another program could
    // create the name in between, a race DOS programs on a shared drive had as well.
    struct stat info;
    // lstat rather than stat: a dangling symbolic link also occupies the name, and rename would
    // replace it.
    if (lstat(to, &info) == 0)
        return fail(errFileExists);
    return rename(from, to) == 0 ? 0 : failErrno();
}

std::uint16_t makeDirectory(const char* path) {
    if (std::uint16_t code = checkPath(path); code != 0)
        return code;
    // The process's umask takes its bits away from 0777.
    return mkdir(path, 0777) == 0 ? 0 : failErrno();
}

std::uint16_t removeDirectory(const char* path) {
    if (std::uint16_t code = checkPath(path); code != 0)
        return code;
    return rmdir(path) == 0 ? 0 : failErrno();
}

// The path is resolved against dirFd for the access test, while name is only its last component
// and decides the hidden bit. The caller has already filled info. A regular file ".profile" with
// mode 0444 comes out as archive, hidden and read-only; a device or socket gets neither archive
// nor directory.
std::uint8_t attributesOf(int dirFd, const char* path, const char* name, std::size_t nameLength,
                          const struct stat& info) {
    std::uint8_t attributes = 0;
    if (S_ISDIR(info.st_mode))
        attributes |= attrDirectory;
    else if (S_ISREG(info.st_mode))
        attributes |= attrArchive;
    if (nameLength > 0 && name[0] == '.' && !isDotName(name, nameLength))
        attributes |= attrHidden;
    // Read-only belongs to the file, whoever asks: no one has write permission, as no DOS
    // program could write a read-only file; or its file system is mounted read-only, which the
    // access test reports before, and whatever, this user's rights.
    if ((info.st_mode & 0222) == 0 ||
        (faccessat(dirFd, path, W_OK, AT_EACCESS) != 0 && errno == EROFS))
        attributes |= attrReadOnly;
    return attributes;
}

// Unlike the read-only attribute, this depends on who asks: it tests the effective user's rights
// at this moment, so a later open can still fail.
bool mayWrite(const char* path) {
    return path != nullptr && path[0] != '\0' && faccessat(AT_FDCWD, path, W_OK, AT_EACCESS) == 0;
}

std::uint16_t getAttributes(const char* path, std::uint8_t& attributes) {
    if (std::uint16_t code = checkPath(path); code != 0)
        return code;
    struct stat info;
    // stat follows a symbolic link, so type and permissions are the target's, while the hidden bit
    // below comes from the name in the path.
    if (stat(path, &info) != 0)
        return failErrno();
    // Trailing slashes are dropped so that "/tmp/.cfg//" is judged by ".cfg". For "/" the loop
    // stops at one character and the name comes out empty, which is never hidden.
    std::size_t end = std::strlen(path);
    while (end > 1 && path[end - 1] == '/')
        --end;
    std::size_t start = end;
    while (start > 0 && path[start - 1] != '/')
        --start;
    attributes = attributesOf(AT_FDCWD, path, path + start, end - start, info);
    return 0;
}

// Of the bits that pass the check, only read-only has an effect, through the write permissions;
// the others are accepted and stored nowhere.
std::uint16_t setAttributes(const char* path, std::uint8_t attributes) {
    if (std::uint16_t code = checkPath(path); code != 0)
        return code;
    if ((attributes & (attrDirectory | attrVolume)) != 0 || (attributes & ~attrAll) != 0)
        return fail(errAccessDenied);
    struct stat info;
    if (stat(path, &info) != 0)
        return failErrno();
    mode_t mode = info.st_mode & 07777;
    // Setting read-only takes write permission from everyone, clearing it gives it back to the
    // owner alone: 0664 becomes 0444, then 0644.
    mode_t wanted = (attributes & attrReadOnly) != 0 ? mode & ~mode_t(0222) : mode | S_IWUSR;
    // An unchanged mode skips chmod, which would fail for a user who does not own the file.
    if (wanted != mode && chmod(path, wanted) != 0)
        return failErrno();
    return 0;
}

std::uint16_t getPermissions(const char* path, unsigned& permissions) {
    if (std::uint16_t code = checkPath(path); code != 0)
        return code;
    struct stat info;
    if (stat(path, &info) != 0)
        return failErrno();
    permissions = info.st_mode & 07777;
    return 0;
}

std::uint16_t setPermissions(std::uint16_t handle, unsigned permissions) {
    return fchmod(handle, static_cast<mode_t>(permissions & 07777)) == 0 ? 0 : failErrno();
}

// The year since 1980 sits above bit 9, the month in bits 5 to 8, the day in the low five: 15
// March 2024 is 44, 3, 15 and packs to 0x586F. Nothing is range-checked, so an oversized field
// would spill into its neighbour.
std::uint16_t packDate(const DateTime& when) {
    return static_cast<std::uint16_t>((when.year - 1980) << 9 | when.month << 5 | when.day);
}

// Seconds are stored in pairs to fit five bits: 13:45:31 packs to 0x6DAF and unpacks as 13:45:30.
std::uint16_t packTime(const DateTime& when) {
    return static_cast<std::uint16_t>(when.hour << 11 | when.minute << 5 | when.second / 2);
}

// The fields come out unchecked, so month 15 or second 62 is possible; setFileTime does its own
// checking.
DateTime unpackDateTime(std::uint16_t date, std::uint16_t time) {
    return {1980 + (date >> 9), (date >> 5) & 0x0F, date & 0x1F,
            time >> 11,         (time >> 5) & 0x3F, (time & 0x1F) * 2};
}

void packTimestamp(std::time_t seconds, std::uint16_t& date, std::uint16_t& time) {
    struct tm local;
    DateTime when;
    // Seven bits of year reach from 1980 to 2107. Times outside are clamped to the nearest end
    // instead of wrapping, and a failed conversion counts as the earliest date.
    if (localtime_r(&seconds, &local) == nullptr || local.tm_year + 1900 < 1980) {
        when = {1980, 1, 1, 0, 0, 0};
    } else if (local.tm_year + 1900 > 2107) {
        when = {2107, 12, 31, 23, 59, 58};
    } else {
        when = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                local.tm_hour,        local.tm_min,     local.tm_sec};
    }
    date = packDate(when);
    time = packTime(when);
}

std::uint16_t getFileTime(std::uint16_t handle, std::uint16_t& date, std::uint16_t& time) {
    struct stat info;
    if (fstat(handle, &info) != 0)
        return failErrno();
    packTimestamp(info.st_mtime, date, time);
    return 0;
}

std::uint16_t setFileTime(std::uint16_t handle, std::uint16_t date, std::uint16_t time) {
    DateTime when = unpackDateTime(date, time);
    struct tm local;
    std::memset(&local, 0, sizeof local);
    local.tm_year = when.year - 1900;
    local.tm_mon = when.month - 1;
    local.tm_mday = when.day;
    local.tm_hour = when.hour;
    local.tm_min = when.minute;
    local.tm_sec = when.second;
    // With -1 mktime works out daylight saving for that date itself; the 0 left by memset would
    // shift summer times by an hour.
    local.tm_isdst = -1;
    // mktime rewrites its argument, so the requested fields are kept for the comparison below.
    struct tm asked = local;
    std::time_t seconds = mktime(&local);
    // mktime carries an impossible field into the next one (31 April becomes 1 May); such a
    // date is refused rather than stored as another day.
    if (seconds == static_cast<std::time_t>(-1) || local.tm_mday != asked.tm_mday ||
        local.tm_mon != asked.tm_mon || local.tm_year != asked.tm_year || when.hour > 23 ||
        when.minute > 59 || when.second > 59)
        return fail(errInvalidParameter);
    // The access time is left as it is; only the modification time is set.
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = seconds;
    times[1].tv_nsec = 0;
    return futimens(handle, times) == 0 ? 0 : failErrno();
}

} // namespace dos
