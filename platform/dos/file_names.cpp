/*
 * Takes path strings apart, expands and tests file names, makes folders and searches PATH. The
 * functions that cut up or shorten a path work on its bytes alone, while the others ask the
 * system. Where a string is returned, failure shows as an empty string or the unchanged name;
 * makeFolders instead returns a DOS code, recorded through fail().
 */
#include "platform/dos/file_names.h"

#include <cerrno>
#include <cstdlib>

#include <sys/stat.h>

#include "platform/dos/dos.h"
#include "platform/dos/dos_internal.h"

namespace dos {

// The slash stays with the directory, so directoryOf and namePart joined give the path back:
// "a/b.txt" splits into "a/" and "b.txt".
std::string directoryOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string namePart(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string shownPath(const std::string& path, std::size_t width) {
    if (path.size() <= width)
        return path;
    if (width <= 3)
        return path.substr(0, width);
    // Three bytes go to the mark: 14 bytes shown in a width of 10 start at byte 7 and keep the
    // last 7.
    std::size_t from = path.size() - (width - 3);
    // UTF-8 continuation bytes have the form 10xxxxxx. Skipping them can leave the result shorter
    // than width.
    while (from < path.size() && (static_cast<unsigned char>(path[from]) & 0xC0) == 0x80)
        ++from; // the rest of a character whose lead byte is cut off
    return "..." + path.substr(from);
}

std::string stemOf(const std::string& path) {
    return path.substr(0, extensionDot(path.c_str(), path.size()));
}

std::string expandPath(const std::string& name) {
    char full[maxPath + 1];
    if (fullPath(name.c_str(), full, sizeof full) != 0)
        return name;
    return full;
}

std::string programDirectory() {
    char directory[maxPath + 1];
    return programDirectory(directory, sizeof directory) == 0 ? directory : std::string();
}

// Any stat failure counts as no, including a folder on the way that may not be searched.
bool isRegularFile(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool fileExists(const std::string& name) {
    // Tested first because findFirst would take these characters as a pattern and could find some
    // other file.
    if (name.empty() || name.find_first_of("?*") != std::string::npos)
        return false;
    FindData data;
    return findFirst(name.c_str(), attrAll, data) == 0;
}

std::uint16_t makeFolders(const std::string& folder) {
    std::size_t end = 0;
    while (end < folder.size()) {
        // Searching from end + 1 steps over a leading slash: "/a/b" gives "/a", then "/a/b".
        end = folder.find('/', end + 1);
        if (end == std::string::npos)
            end = folder.size();
        const std::string part = folder.substr(0, end);
        if (::mkdir(part.c_str(), 0700) == 0)
            continue;
        if (errno != EEXIST)
            return fail(codeFromErrno(errno));
        // stat follows links, so a link to a folder is accepted as one. Folders already made stay
        // when a later part fails.
        struct stat info {};
        if (::stat(part.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
            return fail(errPathNotFound);
    }
    return 0;
}

std::string searchPath(const std::string& name,
                       const std::function<bool(const std::string&)>& accept) {
    const char* variable = std::getenv("PATH");
    if (variable == nullptr)
        return std::string();
    const std::string list = variable;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(':', start);
        if (end == std::string::npos)
            end = list.size();
        if (end > start) {
            std::string candidate = list.substr(start, end - start);
            if (candidate.back() != '/')
                candidate += '/';
            candidate += name;
            if (accept(candidate))
                return candidate;
        }
        // After the last entry this passes list.size() and ends the loop: for "/bin:/usr/bin", 13
        // bytes, start goes 0, 5, 14.
        start = end + 1;
    }
    return std::string();
}

} // namespace dos
