// A word added while another program holds the user dictionary's lock is not lost: tarnwick
// waits the lock out. The lock is a real open-file-description lock taken here, and tarnwick
// runs as its own process.

#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/spawn.h"
#include "tests/support/temp_dir.h"

namespace {

class LockWait : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        ASSERT_FALSE(dir.empty());
        aux = dir + "/AUXILARY.SPL";
        ASSERT_TRUE(fs::copy_file(bin + "/AUXILARY.SPL", aux));
        fs::permissions(aux, fs::perms::owner_write, fs::perm_options::add);
    }

    // Runs tarnwick with the words on its standard input; returns its exit status, and in
    // output what it wrote to its standard output and then to its standard error.
    int tarnwick(const std::vector<std::string>& args, const std::string& input,
                 std::string& output) {
        std::vector<std::string> argv{bin + "/tarnwick"};
        argv.insert(argv.end(), args.begin(), args.end());
        const test_support::ProgramRun run = test_support::spawnAndWait(argv, input);
        output = run.out + run.err;
        return run.exitCode;
    }

    const std::string bin = QUIBREN_BIN_DIR;
    test_support::TempDir temp;
    std::string dir = temp.path;
    std::string aux;
};

TEST_F(LockWait, WordAddedWhileTheLockIsHeldIsKept) {
    // The lock the engine takes before it rewrites the word list: one byte at offset 84.
    const int fd = ::open(aux.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    struct flock region {};
    region.l_type = F_WRLCK;
    region.l_whence = SEEK_SET;
    region.l_start = 84;
    region.l_len = 1;
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &region), 0);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string out;
        ::_exit(tarnwick({"-a", "-p", aux}, "*zqlockheld\n", out));
    }
    // Held for longer than a few immediate retries take, then given back.
    ::usleep(400 * 1000);
    region.l_type = F_UNLCK;
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &region), 0);
    ::close(fd);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    std::string unknown;
    EXPECT_EQ(tarnwick({"-l", "/D:" + aux}, "zqlockheld zqnotadded\n", unknown), 0);
    EXPECT_EQ(unknown, "zqnotadded\n");
}

} // namespace
