/*
 * Runs small shell scripts through runProgram and checks two separate answers: the return code
 * says whether a program could be started, and the result word says how it ended. The result is
 * preset to 0xDEAD, so the tests can tell whether it was written.
 */
#include <csignal>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/dos/dos.h"
#include "tests/support/scoped_variable.h"

namespace {

TEST(RunProgram, ResultWord) {
    struct Case {
        const char* script;
        std::uint16_t result;
    };
    // An exit status arrives unchanged in the low byte, up to 0x00FF. In the scripts $$ is the
    // shell itself and $PPID is this test process.
    const Case cases[] = {
        {"exit 0", 0x0000},
        {"exit 3", 0x0003},
        {"exit 255", 0x00FF},
        {"kill -INT $$", dos::endedByCtrlC},
        {"kill -TERM $$", dos::endedBySignal},
        {"kill -KILL $$", dos::endedBySignal},
        // Ctrl+C while the child runs is for the child alone: this process must outlive it.
        {"kill -INT $PPID; exit 7", 0x0007},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const char* argv[] = {"sh", "-c", c.script, nullptr};
        std::uint16_t result = 0xDEAD;
        ASSERT_EQ(dos::runProgram("/bin/sh", argv, result), 0);
        EXPECT_EQ(result, c.result);
    }
}

TEST(RunProgram, ProgramsThatCannotStart) {
    std::uint16_t result = 0xDEAD;
    const char* argv[] = {"nope", nullptr};
    EXPECT_EQ(dos::runProgram("/nonexistent-dir/nope", argv, result), dos::errFileNotFound);
    // An unreadable directory on PATH would make the search end in 5 instead.
    {
        test_support::ScopedVariable path("PATH", "/usr/bin:/bin");
        EXPECT_EQ(dos::runProgram("no-such-program-on-path-for-dos", argv, result),
                  dos::errFileNotFound);
    }
    // A directory exists but cannot be executed, hence access denied and not file not found.
    EXPECT_EQ(dos::runProgram("/", argv, result), dos::errAccessDenied);
    EXPECT_EQ(result, 0xDEAD) << "no result without a child";
}

TEST(RunProgram, FoundOnPathAndGivenItsArguments) {
    // After -c and the script, sh takes the next argument as $0 and the one after as $1. The test
    // succeeds only if "two words" arrives as one argument.
    const char* argv[] = {"sh", "-c", "test \"$1\" = 'two words'", "sh", "two words", nullptr};
    std::uint16_t result = 0xDEAD;
    ASSERT_EQ(dos::runProgram("sh", argv, result), 0);
    EXPECT_EQ(result, 0);
}

} // namespace
