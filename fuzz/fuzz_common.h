#pragma once
// Helpers the fuzz targets share: a temporary directory for the process, removed at exit, and
// files written into it.

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <unistd.h>

namespace fuzz {

// A broken promise of the code under test: says which, then crashes so the fuzzer keeps the input.
[[noreturn]] inline void fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    __builtin_trap();
}

// A fresh directory of this process, made on first use and removed when the process exits.
inline const std::string& tempDir() {
    static std::string dir = [] {
        // In memory where there is such a place: additions to a dictionary are synced to disk,
        // which on a real disk would take most of each run.
        char shm[] = "/dev/shm/quibren-fuzz-XXXXXX";
        char tmp[] = "/tmp/quibren-fuzz-XXXXXX";
        const char* made = ::mkdtemp(shm);
        if (made == nullptr)
            made = ::mkdtemp(tmp);
        if (made == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        std::string d = made;
        static std::string removeCommand = "rm -rf '" + d + "'";
        std::atexit([] { (void)std::system(removeCommand.c_str()); });
        return d;
    }();
    return dir;
}

inline std::string tempFile(std::string_view name) {
    return tempDir() + "/" + std::string(name);
}

// Writes the bytes as the whole file; aborts when that fails, since the run would prove nothing.
inline void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr || (size != 0 && std::fwrite(data, 1, size, f) != size) ||
        std::fclose(f) != 0) {
        std::perror(path.c_str());
        std::abort();
    }
}

// Up to `limit` words of the input: runs of letters and apostrophes, 1 to 40 bytes, so that
// some are longer than any dictionary word.
template <class Visit>
void eachWord(const std::uint8_t* data, std::size_t size, int limit, Visit visit) {
    std::size_t i = 0;
    while (i < size && limit > 0) {
        while (i < size && !(std::isalpha(data[i]) || data[i] == '\''))
            ++i;
        std::size_t start = i;
        while (i < size && i - start < 40 && (std::isalpha(data[i]) || data[i] == '\''))
            ++i;
        if (i > start) {
            visit(std::string_view(reinterpret_cast<const char*>(data) + start, i - start));
            --limit;
        }
    }
}

} // namespace fuzz
