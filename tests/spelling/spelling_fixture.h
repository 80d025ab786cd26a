#pragma once
// Dictionaries made for a test in a fresh temporary directory, from word lists in data/.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"
#include "tools/dictbuild/dict_writer.h"

namespace spelling_test {

inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::uint8_t> Bytes(std::string_view s) {
    return {s.begin(), s.end()};
}

// Lines of a fixture file under tests/spelling/data/, without blank lines and # comments.
inline std::vector<std::string> FixtureLines(const std::string& name) {
    std::ifstream in(std::string(QUIBREN_SOURCE_DIR) + "/tests/spelling/data/" + name);
    EXPECT_TRUE(in.good()) << name;
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#')
            lines.push_back(line);
    return lines;
}

// The shared temporary directory under the spelling tests' naming.
class TempDir : public test_support::TempDir {
public:
    TempDir() { EXPECT_FALSE(path.empty()); }
    std::string File(const std::string& name) const { return file(name); }
};

// Writes a main dictionary of the words (raw, any case) with the resident words in memory.
inline std::string MakeMain(const TempDir& dir, const std::string& name,
                            const std::vector<std::string>& words,
                            const std::vector<std::string>& resident = {}) {
    dictbuild::MainInput input;
    input.header = "LEXIKOTE test dictionary, ORBEN WORDCRAFT CO";
    input.resident = dictbuild::NormaliseList(resident);
    std::vector<std::string> all = words;
    all.insert(all.end(), resident.begin(), resident.end());
    input.words = dictbuild::NormaliseList(all);
    std::vector<std::uint8_t> image;
    std::string error;
    EXPECT_TRUE(dictbuild::BuildMain(input, image, error)) << error;
    std::string path = dir.File(name);
    WriteBytes(path, image);
    return path;
}

inline std::string MakeSupplemental(const TempDir& dir, const std::string& name,
                                    std::uint32_t capacity,
                                    const std::vector<std::string>& words = {}) {
    std::vector<std::uint8_t> image;
    std::string error;
    EXPECT_TRUE(dictbuild::BuildSupplemental("LEXIKOTE Supplemental Dictionary", capacity,
                                             dictbuild::NormaliseList(words), image, error))
        << error;
    std::string path = dir.File(name);
    WriteBytes(path, image);
    return path;
}

// Makes every later read of the open file fail, by putting a directory under its handle.
inline void BreakReadsOf(const std::string& path) {
    DIR* fds = ::opendir("/proc/self/fd");
    ASSERT_NE(fds, nullptr);
    int broken = 0;
    while (dirent* e = ::readdir(fds)) {
        char target[4096];
        std::string link = std::string("/proc/self/fd/") + e->d_name;
        ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
        if (n <= 0 || std::string(target, static_cast<std::size_t>(n)) != path)
            continue;
        int directory = ::open("/tmp", O_RDONLY | O_DIRECTORY);
        ASSERT_GE(directory, 0);
        ASSERT_GE(::dup2(directory, std::atoi(e->d_name)), 0);
        ::close(directory);
        ++broken;
    }
    ::closedir(fds);
    ASSERT_EQ(broken, 1);
}

// Runs work in a child process as an ordinary user (nobody, when the tests run as root) and
// answers its exit code, or cannotBecomeOrdinary when no such user can be had here.
constexpr int cannotBecomeOrdinary = 120;
inline int AsOrdinaryUser(const std::function<int()>& work) {
    pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(cannotBecomeOrdinary);
        ::_exit(work());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace spelling_test
