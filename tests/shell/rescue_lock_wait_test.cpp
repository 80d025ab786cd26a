// A word added while another program holds the user dictionary's lock is not lost: tarnwick
// waits the lock out. The lock is a real open-file-description lock taken here, and tarnwick
// runs as its own process.

#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

class LockWait : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/quibren-lockwait-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        aux = dir + "/AUXILARY.SPL";
        ASSERT_EQ(
            std::system(
                ("cp '" + bin + "/AUXILARY.SPL' '" + aux + "' && chmod u+w '" + aux + "'").c_str()),
            0);
    }
    void TearDown() override { (void)std::system(("rm -rf '" + dir + "'").c_str()); }

    // Runs tarnwick with the words on its standard input; returns its output and exit status.
    int tarnwick(const std::string& args, const std::string& input, std::string& output) {
        const std::string command =
            "printf '" + input + "' | '" + bin + "/tarnwick' " + args + " 2>&1";
        FILE* p = ::popen(command.c_str(), "r");
        if (p == nullptr)
            return -1;
        char buf[256];
        output.clear();
        while (std::fgets(buf, sizeof buf, p) != nullptr)
            output += buf;
        const int status = ::pclose(p);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    const std::string bin = QUIBREN_BIN_DIR;
    std::string dir;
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
        ::_exit(tarnwick("-a -p '" + aux + "'", "*zqlockheld\\n", out));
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
    EXPECT_EQ(tarnwick("-l '/D:" + aux + "'", "zqlockheld zqnotadded\\n", unknown), 0);
    EXPECT_EQ(unknown, "zqnotadded\n");
}

} // namespace
