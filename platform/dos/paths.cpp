// Paths: current directory, full-path expansion, directory part and extensions.
#include <cerrno>
#include <climits>
#include <cstring>

#include <unistd.h>

#include "platform/dos/dos.h"
#include "platform/dos/dos_internal.h"

namespace dos {

// Gives the index just after the last slash: 4 for "dir/a.txt", 0 without a slash, and the length
// itself when the path ends in one.
std::size_t nameStart(const char* path, std::size_t length) {
    std::size_t start = length;
    while (start > 0 && path[start - 1] != '/')
        --start;
    return start;
}

// The scan stops short of the name's first character, so the leading dot of ".profile" starts no
// extension, and dots in directory names are not seen. "a.tar.gz" gives 5; a name without an
// extension gives length, which lets replaceExtension append.
std::size_t extensionDot(const char* path, std::size_t length) {
    std::size_t start = nameStart(path, length);
    for (std::size_t i = length; i > start + 1; --i)
        if (path[i - 1] == '.')
            return i - 1;
    return length;
}

namespace {

// Joins the first keep characters, a dot and the extension, which is given without its own dot:
// "a.tar.gz" with keep 5 and "bak" gives "a.tar.bak". The size must leave room for the terminator.
std::uint16_t withExtension(const char* path, std::size_t keep, const char* extension, char* result,
                            std::size_t size) {
    std::size_t extLength = strnlen(extension, maxPath + 1);
    std::size_t length = keep + 1 + extLength;
    if (length > maxPath || length >= size || result == nullptr)
        return fail(errNameTooLong);
    // memmove lets the caller pass the same buffer as path and result. The extension is copied
    // afterwards and must lie elsewhere.
    std::memmove(result, path, keep);
    result[keep] = '.';
    std::memcpy(result + keep + 1, extension, extLength);
    result[length] = '\0';
    return 0;
}

// The arguments both extension calls check; length receives the path's length.
std::uint16_t checkExtensionCall(const char* path, const char* extension, std::size_t& length) {
    if (std::uint16_t code = checkPath(path); code != 0)
        return code;
    if (extension == nullptr)
        return fail(errInvalidParameter);
    length = std::strlen(path);
    return 0;
}

} // namespace

std::uint16_t getCurrentDirectory(char* path, std::size_t size) {
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd) == nullptr)
        return errno == ERANGE ? fail(errNameTooLong) : failErrno();
    return copyOut(cwd, std::strlen(cwd), path, size);
}

std::uint16_t setCurrentDirectory(const char* path) {
    if (std::uint16_t code = checkPath(path); code != 0)
        return code;
    // This moves the whole process, so relative paths used later resolve from the new place.
    return chdir(path) == 0 ? 0 : failErrno();
}

// Works on the text alone: nothing needs to exist, and symbolic links are not resolved, so
// "link/.." simply drops "link". From /home/u, "../x//y/." becomes "/home/x/y".
std::uint16_t fullPath(const char* path, char* full, std::size_t size) {
    if (std::uint16_t code = checkPath(path); code != 0)
        return code;
    // The current directory may be longer than any result, since ".." can shorten it.
    char work[PATH_MAX + maxPath + 2];
    std::size_t length = 0;
    if (path[0] != '/') {
        // getcwd is held to PATH_MAX so that the slash added below still fits.
        if (getcwd(work, PATH_MAX) == nullptr)
            return errno == ERANGE ? fail(errNameTooLong) : failErrno();
        length = std::strlen(work);
        work[length++] = '/';
    }
    std::size_t pathLength = std::strlen(path);
    std::memcpy(work + length, path, pathLength);
    length += pathLength;
    bool trailingSlash = path[pathLength - 1] == '/';

    // Components are copied down over the work text itself; out never passes in.
    std::size_t out = 0;
    std::size_t in = 0;
    while (in < length) {
        while (in < length && work[in] == '/')
            ++in;
        std::size_t begin = in;
        while (in < length && work[in] != '/')
            ++in;
        std::size_t partLength = in - begin;
        // Doubled slashes, a trailing slash and "." add nothing to the result.
        if (partLength == 0 || (partLength == 1 && work[begin] == '.'))
            continue;
        if (partLength == 2 && work[begin] == '.' && work[begin + 1] == '.') {
            // Steps back over the last component kept: "/home/u" becomes "/home". At the root
            // nothing is left to remove, so "/.." stays "/".
            while (out > 0 && work[out - 1] != '/')
                --out;
            if (out > 0)
                --out; // the "/" before the removed component
            continue;
        }
        work[out++] = '/';
        // Source and target can overlap, since both lie in work.
        std::memmove(work + out, work + begin, partLength);
        out += partLength;
    }
    // An empty result is the root. Otherwise a slash the caller ended with is kept, but several
    // are reduced to one.
    if (out == 0 || trailingSlash)
        work[out++] = '/';
    return copyOut(work, out, full, size);
}

// The slash stays on, so a file name can be appended directly: "a/b.txt" gives "a/", and "b.txt"
// gives an empty string.
std::uint16_t directoryPart(const char* path, char* directory, std::size_t size) {
    if (path == nullptr)
        return fail(errPathNotFound);
    std::size_t length = strnlen(path, maxPath + 1);
    if (length > maxPath)
        return fail(errNameTooLong);
    return copyOut(path, nameStart(path, length), directory, size);
}

std::uint16_t defaultExtension(const char* path, const char* extension, char* result,
                               std::size_t size) {
    std::size_t length = 0;
    if (std::uint16_t code = checkExtensionCall(path, extension, length); code != 0)
        return code;
    std::size_t start = nameStart(path, length);
    // A dot anywhere in the name counts, even a leading or final one, so ".profile" and "name."
    // are copied unchanged. One in a directory does not: "v1.2/readme" still gets the extension.
    if (start < length && std::memchr(path + start, '.', length - start) != nullptr)
        return copyOut(path, length, result, size);
    return withExtension(path, length, extension, result, size);
}

std::uint16_t replaceExtension(const char* path, const char* extension, char* result,
                               std::size_t size) {
    std::size_t length = 0;
    if (std::uint16_t code = checkExtensionCall(path, extension, length); code != 0)
        return code;
    // A path ending in a slash has no file name to change and is copied as it is.
    if (nameStart(path, length) == length)
        return copyOut(path, length, result, size);
    // Only the last extension is exchanged, and one is added where there was none: "readme"
    // becomes "readme.bak".
    return withExtension(path, extensionDot(path, length), extension, result, size);
}

} // namespace dos
