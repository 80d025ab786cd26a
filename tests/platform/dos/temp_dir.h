/*
 * Creates the directory with mkdtemp under TMPDIR, or /tmp without it, and deletes the tree with
 * nftw. An empty path means creation failed, and the destructor then removes nothing.
 */
#pragma once
// A fresh directory for one test, removed with everything in it afterwards.

#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

class TempDir {
public:
    TempDir() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern =
            std::string(base != nullptr && base[0] != '\0' ? base : "/tmp") + "/dos_test_XXXXXX";
        // mkdtemp replaces the X's in place, so it needs a writable buffer.
        char* made = mkdtemp(pattern.data());
        if (made != nullptr)
            path = made;
    }
    // FTW_DEPTH visits contents before their directory, which must be empty to be removed;
    // FTW_PHYS keeps links from being followed.
    ~TempDir() {
        if (!path.empty())
            nftw(path.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    }
    // A copy would delete the directory a second time, perhaps while still in use.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string file(const std::string& name) const { return path + "/" + name; }

    // Writes text into name, replacing it.
    void write(const std::string& name, const std::string& text) const {
        int fd = open(file(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            ssize_t written = ::write(fd, text.data(), text.size());
            (void)written; // the test reads the file back
            close(fd);
        }
    }

    std::string path;

private:
    static int removeEntry(const char* entry, const struct stat*, int, struct FTW*) {
        // Returning 0 lets the walk continue past an entry that could not be removed.
        remove(entry);
        return 0;
    }
};
