// Directory search with DOS wildcards and the DOS attribute filter.
#include <cerrno>
#include <cstring>
#include <new>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos/dos.h"
#include "platform/dos/dos_internal.h"

namespace dos {

// What a wildcard search keeps between findFirst and findNext. FindData owns it, and destroying it
// closes the directory. The pattern is the name part alone, without its directory.
struct SearchState {
    DIR* dir = nullptr;
    char pattern[maxPath + 1] = {};
    std::uint8_t mask = 0;
    bool atRoot = false; // "/" has no "." and ".." entries on DOS

    // A state whose opendir failed is destroyed too, with dir still null.
    ~SearchState() {
        if (dir != nullptr)
            closedir(dir);
    }
};

// The unique_ptr inside can delete a SearchState only where that type is complete, so these
// members are defined here. A FindData that was moved from holds no search, and findNext on it
// reports no more files.
FindData::FindData() = default;
FindData::~FindData() = default;
FindData::FindData(FindData&&) noexcept = default;
FindData& FindData::operator=(FindData&&) noexcept = default;

namespace {

// Entry kinds a search only returns when its mask names them.
constexpr std::uint8_t filteredKinds = attrHidden | attrSystem | attrDirectory;

// Only ASCII letters are folded, whatever the locale; bytes of other characters must match
// exactly.
char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// "*" any run, "?" exactly one character; letters compare without regard to case.
bool globMatch(const char* pattern, std::size_t patternLength, const char* name) {
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t starAt = patternLength; // no star seen yet
    std::size_t resumeAt = 0;
    while (name[n] != '\0') {
        // The star is tested before the literal comparison, because a file name may itself contain
        // "*" and would otherwise use it up as one plain character.
        if (p < patternLength && pattern[p] == '*') {
            starAt = p++;
            resumeAt = n;
        } else if (p < patternLength &&
                   (pattern[p] == '?' || lowerAscii(pattern[p]) == lowerAscii(name[n]))) {
            ++p;
            ++n;
        } else if (starAt != patternLength) {
            // On a mismatch the latest star takes one more character and matching resumes behind
            // it; earlier stars need no second try. With "*.txt" and "a.b.txt" the first dot fails
            // at "b", and the star grows until it covers "a.b".
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    // Stars left over at the end match nothing and are skipped.
    while (p < patternLength && pattern[p] == '*')
        ++p;
    return p == patternLength;
}

bool hasWildcards(const char* text) {
    return std::strpbrk(text, "*?") != nullptr;
}

// An inode number is unique only within its device, so both are compared.
bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool isDotName(const char* name) {
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

// Directories report size 0, and files too large for 32 bits report the largest value. A name
// longer than the field is cut to fit.
void fill(FindData& data, const char* name, std::uint8_t attributes, const struct stat& info) {
    data.attributes = attributes;
    packTimestamp(info.st_mtime, data.date, data.time);
    data.size = 0;
    if ((attributes & attrDirectory) == 0 && info.st_size > 0)
        data.size = static_cast<std::uint64_t>(info.st_size) > 0xFFFFFFFFu
                        ? 0xFFFFFFFFu
                        : static_cast<std::uint32_t>(info.st_size);
    std::size_t length = strnlen(name, sizeof data.name - 1);
    std::memcpy(data.name, name, length);
    data.name[length] = '\0';
}

} // namespace

bool matchesPattern(const char* pattern, const char* name) {
    std::size_t length = std::strlen(pattern);
    if (globMatch(pattern, length, name))
        return true;
    // DOS splits names at the dot: "NAME.*" also finds "NAME" with no extension at all, and
    // "*." asks for the names without one.
    if (std::strchr(name, '.') != nullptr)
        return false;
    // Leaving off the last two characters compares "NAME" itself. The line below drops only the
    // dot, so "*." becomes "*" and finds "makefile" but not "a.txt".
    if (length >= 2 && pattern[length - 2] == '.' && pattern[length - 1] == '*')
        return globMatch(pattern, length - 2, name);
    return length >= 2 && pattern[length - 1] == '.' && pattern[length - 2] != '.' &&
           globMatch(pattern, length - 1, name);
}

// The end of the directory or a read error drops the state, so further calls keep reporting no
// more files. A plain-name search leaves no state, and its first findNext ends the same way.
std::uint16_t findNext(FindData& data) {
    SearchState* state = data.state.get();
    if (state == nullptr)
        return fail(errNoMoreFiles);
    int dirFd = dirfd(state->dir);
    for (;;) {
        // readdir returns null both at the end and on failure, and only errno tells them apart. It
        // is cleared on each turn because the calls below may have set it.
        errno = 0;
        struct dirent* entry = readdir(state->dir);
        if (entry == nullptr) {
            // Saved first, since closing the directory in reset can change errno. The state
            // pointer is invalid after that.
            int error = errno;
            data.state.reset();
            return error != 0 ? fail(codeFromErrno(error)) : fail(errNoMoreFiles);
        }
        const char* name = entry->d_name;
        if (isDotName(name) && state->atRoot)
            continue;
        if (!matchesPattern(state->pattern, name))
            continue;
        // An entry deleted since readdir fails both calls and is passed over.
        struct stat info;
        // A dangling symbolic link is still an entry; show it as the link itself.
        if (fstatat(dirFd, name, &info, 0) != 0 &&
            fstatat(dirFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        std::uint8_t attributes = attributesOf(dirFd, name, name, std::strlen(name), info);
        // The mask adds kinds, it does not select them: with attrDirectory alone, ordinary files
        // are still returned beside directories. A hidden directory needs both bits. Read-only and
        // archive never exclude an entry.
        if ((attributes & filteredKinds & ~state->mask) != 0)
            continue;
        fill(data, name, attributes, info);
        return 0;
    }
}

std::uint16_t findFirst(const char* pattern, std::uint8_t attributes, FindData& data) {
    // Any earlier search in data ends here, even if this one then fails.
    data.state.reset();
    if (std::uint16_t code = checkPath(pattern); code != 0)
        return code;
    const char* slash = std::strrchr(pattern, '/');
    char directory[maxPath + 1];
    const char* name = pattern;
    if (slash == nullptr) {
        std::strcpy(directory, ".");
    } else {
        std::size_t length = slash == pattern ? 1 : static_cast<std::size_t>(slash - pattern);
        std::memcpy(directory, pattern, length);
        directory[length] = '\0';
        name = slash + 1;
    }
    struct stat dirInfo;
    if (stat(directory, &dirInfo) != 0 || !S_ISDIR(dirInfo.st_mode))
        return fail(errPathNotFound);
    if (name[0] == '\0')
        return fail(errNoMoreFiles);

    if (!hasWildcards(name)) {
        // A plain name is one entry, and only with its own case: a case-blind match would
        // report a file that opening it by this name then cannot find.
        struct stat info;
        // lstat is the second try, so a dangling symbolic link is found here as it is in findNext.
        if (stat(pattern, &info) != 0 && lstat(pattern, &info) != 0)
            return errno == ENOENT ? fail(errNoMoreFiles) : failErrno();
        std::uint8_t found = attributesOf(AT_FDCWD, pattern, name, std::strlen(name), info);
        if ((found & filteredKinds & ~attributes) != 0)
            return fail(errNoMoreFiles);
        fill(data, name, found, info);
        return 0;
    }

    std::unique_ptr<SearchState> state(new (std::nothrow) SearchState);
    if (state == nullptr)
        return fail(errNotEnoughMemory);
    std::strcpy(state->pattern, name);
    state->mask = attributes;
    struct stat parentInfo;
    // Room for the directory, the three characters of "/.." and the terminator.
    char parent[maxPath + 4];
    std::strcpy(parent, directory);
    std::strcat(parent, "/..");
    // The root is its own parent, which identifies it however it was spelled, even as "." when
    // that is the current directory.
    state->atRoot = stat(parent, &parentInfo) == 0 && sameFile(parentInfo, dirInfo);
    state->dir = opendir(directory);
    if (state->dir == nullptr)
        return failErrno();
    // Handed over only once the directory is open, so findNext never meets a state without one.
    data.state = std::move(state);
    return findNext(data);
}

} // namespace dos
