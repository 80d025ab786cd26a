#pragma once
// A fresh directory for one test, removed with everything in it when the object goes, and the
// few file helpers the tests use on it and elsewhere. Removal makes every directory writable first,
// so a test that took write permission away leaves nothing behind.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include <ftw.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace test_support {

// The whole of the file at path, or "" when it cannot be read.
inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The names in the directory at path, sorted, without "." and "..".
inline std::vector<std::string> entryNames(const std::string& path) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(path, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Gives every directory from path down its owner's full rights back, so that a test that took
// them away can change or remove what is inside.
inline void makeTreeWritable(const std::string& path) {
    (void)::nftw(
        path.c_str(),
        [](const char* entry, const struct stat* info, int type, struct FTW*) {
            if (type == FTW_D || type == FTW_DNR)
                (void)::chmod(entry, (info->st_mode & 07777) | S_IRWXU);
            return 0;
        },
        16, FTW_PHYS);
}

// Gives path and everything below it (links themselves, not what they name) to uid and gid;
// false when any of it could not be changed.
inline bool changeTreeOwner(const std::string& path, uid_t uid, gid_t gid) {
    bool changed = ::lchown(path.c_str(), uid, gid) == 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path, error))
        changed = ::lchown(entry.path().c_str(), uid, gid) == 0 && changed;
    return changed && !error;
}

class TempDir {
public:
    TempDir() {
        std::string pattern = std::string(base()) + "/quibren-test-XXXXXX";
        if (const char* made = ::mkdtemp(pattern.data()); made != nullptr)
            path = made;
    }
    ~TempDir() {
        if (path.empty())
            return;
        makeTreeWritable(path);
        (void)::nftw(path.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    }
    // TMPDIR when it is short, else /tmp. The programs hold a file name to 79 characters, and
    // the tests build names close to that limit inside their folder, so a long TMPDIR would
    // make them test the limit instead of what they are about.
    static const char* base() {
        const char* dir = std::getenv("TMPDIR");
        return dir != nullptr && dir[0] != '\0' && std::strlen(dir) <= maxBaseLength ? dir : "/tmp";
    }
    static constexpr std::size_t maxBaseLength = 16;

    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string file(const std::string& name) const { return path + "/" + name; }

    // Writes bytes into name, replacing it.
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(file(name), std::ios::binary | std::ios::trunc) << bytes;
    }

    // The whole of name, or "" when it cannot be read.
    std::string read(const std::string& name) const { return readFile(file(name)); }

    // Empty when no directory could be made; the test's own checks then fail.
    std::string path;

private:
    static int removeEntry(const char* entry, const struct stat*, int, struct FTW*) {
        (void)::remove(entry); // whatever stays is only a leftover in the temporary directory
        return 0;
    }
};

} // namespace test_support
