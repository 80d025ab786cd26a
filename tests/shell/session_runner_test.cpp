// Finding programs, the swap directory, the swap file and whole runs of a real child program.

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/ui/message_box.h"
#include "shell/program_runner.h"
#include "tests/support/scoped_state.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_dir.h"

namespace {

// The stream is a temporary, so the text is flushed and the file closed before chmod runs. Setting
// the mode by chmod gives exactly the bits asked for, whatever the umask of the test process; the
// executable cases depend on that.
void writeFile(const std::string& path, const std::string& text, mode_t mode = 0644) {
    std::ofstream(path, std::ios::binary) << text;
    chmod(path.c_str(), mode);
}

using test_support::readFile;

// Hidden names are included, which the swap file checks need. A directory that cannot be opened
// gives an empty list, just as an empty one does, and the order is whatever readdir yields.
std::vector<std::string> entries(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.push_back(e->d_name);
        closedir(d);
    }
    return names;
}

// Member order matters here: dir is initialised from temp.path and so must follow temp.
// Destruction runs backwards, so the temp directory object ends first, then the current directory
// is restored, and the variables come last.
class RunnerTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running. With an empty dir, names such as dir
    // + "/bin1" would point at the root of the file system.
    void SetUp() override { ASSERT_FALSE(dir.empty()); }
    // The tests change these freely; each is back as it was when the test ends, and so is the
    // current directory.
    test_support::ScopedVariable keptTmp{"TMP"}, keptTemp{"TEMP"}, keptComspec{"COMSPEC"},
        keptPath{"PATH"}, keptShell{"SHELL"};
    test_support::ScopedCurrentDirectory here;
    test_support::TempDir temp;
    std::string dir = temp.path;
};

// The layout makes each rule visible by itself: tool exists only in bin1, plain is in both but
// executable only in bin2, and local lies outside both PATH directories.
TEST_F(RunnerTest, LocateProgramFollowsNamesExtensionsAndPath) {
    mkdir((dir + "/bin1").c_str(), 0755);
    mkdir((dir + "/bin2").c_str(), 0755);
    writeFile(dir + "/bin1/tool", "#!/bin/sh\n", 0755);
    writeFile(dir + "/bin1/plain", "data", 0644);
    writeFile(dir + "/bin2/plain", "#!/bin/sh\n", 0755);
    writeFile(dir + "/bin1/notes.txt", "data", 0644);
    writeFile(dir + "/local", "#!/bin/sh\n", 0755);
    // Two empty entries come first and the last one ends in a slash. The empty ones must not be
    // read as the current directory, or "local" would be found; the slash must not be doubled in
    // the expected "/bin2/plain".
    setenv("PATH", ("::" + dir + "/bin1:" + dir + "/bin2/").c_str(), 1);
    setenv("COMSPEC", (dir + "/bin1/tool").c_str(), 1);
    // Makes "local" and "./local" name a real executable, so that the first fails because of the
    // search rule and not because the file is absent.
    ASSERT_EQ(chdir(dir.c_str()), 0);
    // For a row with found false the result is not looked at; the check then compares with the
    // name that went in.
    struct Case {
        std::string name;
        bool found;
        std::string result;
    };
    const Case cases[] = {
        {"tool", true, dir + "/bin1/tool"},
        {"tool.", true, dir + "/bin1/tool"},            // a trailing dot asks for the name itself
        {"plain", true, dir + "/bin2/plain"},           // not executable in bin1: PATH goes on
        {"notes.txt", true, dir + "/bin1/notes.txt"},   // with an extension it need only exist
        {"", true, dir + "/bin1/tool"},                 // the command interpreter
        {dir + "/bin1/tool", true, dir + "/bin1/tool"}, // a path is taken as it stands
        {dir + "/bin2/tool", false, ""},                // ... and never looked for on PATH
        {"local", false, ""},                           // the current directory is not searched
        {"./local", true, "./local"},
        {"missing", false, ""},
        {std::string(300, 'x'), false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // locateProgram writes its answer into its argument, so it gets a copy and the table row
        // stays available for the comparison.
        std::string name = c.name;
        EXPECT_EQ(shell::locateProgram(name), c.found);
        EXPECT_EQ(name, c.found ? c.result : c.name); // untouched when not found
    }
}

// Each step removes the variable that answered the step before, so the next source in line shows.
// The values are compared as plain text and nothing is run.
TEST_F(RunnerTest, CommandInterpreterFallsBackFromComspecToShell) {
    setenv("COMSPEC", "/bin/one", 1);
    setenv("SHELL", "/bin/two", 1);
    EXPECT_EQ(shell::commandInterpreter(), "/bin/one");
    unsetenv("COMSPEC");
    EXPECT_EQ(shell::commandInterpreter(), "/bin/two");
    unsetenv("SHELL");
    EXPECT_EQ(shell::commandInterpreter(), "/bin/sh");
}

// The table covers both the choice of source and the form of the answer: a usable directory comes
// back with exactly one slash at its end, and an unusable one as an empty string.
TEST_F(RunnerTest, SwapDirectoryFromTmpTempOrTheCurrentDirectory) {
    mkdir((dir + "/tmp").c_str(), 0700);
    mkdir((dir + "/temp").c_str(), 0700);
    writeFile(dir + "/file", "x");
    // The relative "tmp" row and the row with both variables unset depend on this directory.
    ASSERT_EQ(chdir(dir.c_str()), 0);
    struct Case {
        const char* tmp; // nullptr: unset
        const char* temp;
        std::string result;
    };
    const Case cases[] = {
        {"TMPDIR", nullptr, dir + "/tmp/"},
        {"TMPDIR/", nullptr, dir + "/tmp/"}, // one trailing slash goes
        {"TMPDIR//", nullptr, ""},           // a second one leaves a part without a name
        {"", "TEMPDIR", dir + "/temp/"},     // an empty TMP counts as none
        {nullptr, "TEMPDIR", dir + "/temp/"},
        {"TMPDIR/missing", "TEMPDIR", ""}, // TMP decides, even when it is no good
        {"FILE", nullptr, ""},             // not a directory
        {"/", nullptr, "/"},
        {nullptr, nullptr, dir + "/"},
        {"tmp", nullptr, "tmp/"}, // relative, as given
    };
    // Replaces a leading placeholder by the real path, which is known only at run time:
    // "TMPDIR/missing" becomes dir + "/tmp/missing". Text without a placeholder, such as "/",
    // "tmp" or an empty string, passes unchanged. It must not be given nullptr, so the callers
    // test for that first.
    auto expand = [&](const char* v) {
        std::string s = v;
        for (auto [key, value] : {std::pair<std::string, std::string>{"TMPDIR", dir + "/tmp"},
                                  {"TEMPDIR", dir + "/temp"},
                                  {"FILE", dir + "/file"}})
            if (s.compare(0, key.size(), key) == 0)
                s = value + s.substr(key.size());
        return s;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tmp ? c.tmp : "(unset)") + " " + (c.temp ? c.temp : "(unset)"));
        // Set to an empty string and not set at all are separate cases, so nullptr removes the
        // variable instead of storing "". It also clears what the previous row left behind.
        if (c.tmp)
            setenv("TMP", expand(c.tmp).c_str(), 1);
        else
            unsetenv("TMP");
        if (c.temp)
            setenv("TEMP", expand(c.temp).c_str(), 1);
        else
            unsetenv("TEMP");
        EXPECT_EQ(shell::swapDirectory(), c.result);
    }
}

TEST_F(RunnerTest, SwapFileIsHiddenPrivateAndGoneOnceReadBack) {
    // The first block is longer than 65535 bytes, so a length cut to 16 bits would show up in the
    // file size. The blocks point into a and b, which must therefore not be resized while blocks
    // is in use.
    std::vector<std::uint8_t> a(70000, 0x41), b(3, 0x42);
    // One odd byte keeps the large block from being uniform.
    a[12345] = 7;
    std::vector<shell::SwapBlock> blocks = {{a.data(), a.size()}, {b.data(), b.size()}};
    shell::SwapFile swap;
    ASSERT_EQ(swap.write(dir + "/", blocks), 0);
    std::vector<std::string> names = entries(dir);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0][0], '.');
    // The file has to be examined before readBack, which removes it on success.
    struct stat st {};
    ASSERT_EQ(stat(swap.path().c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for anyone else.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    // 16 bytes come on top of the contents, here 16 + 70000 + 3 = 70019.
    EXPECT_EQ(st.st_size, static_cast<off_t>(8 + 8 + a.size() + b.size()));
    EXPECT_TRUE(swap.readBack(blocks));
    EXPECT_TRUE(entries(dir).empty());
}

// Every kind of damage must make readBack return false, while the path stays known and the bytes
// in memory stay as they were.
TEST_F(RunnerTest, SwapFileThatChangedIsKeptAndTheTextsAreUntouched) {
    std::vector<std::uint8_t> a(5000, 'a');
    std::vector<shell::SwapBlock> blocks = {{a.data(), a.size()}};
    struct Damage {
        const char* name;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        void (*apply)(const std::string& path);
    };
    const Damage damages[] = {
        {"byte changed",
         [](const std::string& p) {
             // Opening for both input and output keeps the existing contents; output alone would
             // truncate the file and test another kind of damage.
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(100);
             f.put('Z');
         }},
        {"cut short", [](const std::string& p) { (void)truncate(p.c_str(), 1000); }},
        {"grown", [](const std::string& p) { std::ofstream(p, std::ios::app) << "more"; }},
        {"removed", [](const std::string& p) { (void)unlink(p.c_str()); }},
        {"header",
         [](const std::string& p) {
             // Without a seek the put lands on the very first byte of the file.
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             f.put('X');
         }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        shell::SwapFile swap;
        ASSERT_EQ(swap.write(dir, blocks), 0);
        // Copied before the damage, so that the path held after the failed readBack can be
        // compared with the one from before it.
        std::string path = swap.path();
        d.apply(path);
        EXPECT_FALSE(swap.readBack(blocks));
        EXPECT_EQ(swap.path(), path);
        EXPECT_EQ(a, std::vector<std::uint8_t>(5000, 'a'));
        // The test deletes the file itself through the saved path. After the "removed" row there
        // is nothing left to delete, so the result of unlink is ignored.
        swap.keep();
        (void)unlink(path.c_str());
    }
}

TEST_F(RunnerTest, SwapFileInAMissingDirectoryFailsWithACode) {
    std::vector<std::uint8_t> a(10, 1);
    shell::SwapFile swap;
    // Just a non-zero code is required, not a particular one, and no path may be remembered for a
    // file that was never made.
    EXPECT_NE(swap.write(dir + "/missing/", {{a.data(), a.size()}}), 0);
    EXPECT_TRUE(swap.path().empty());
}

// Stands in for the screen side of a run. Each call is stored as one string, its kind before the
// text, so a test can compare the whole sequence, order included, with one vector.
class RecordingHost : public shell::RunHost {
public:
    std::vector<std::uint8_t> text = std::vector<std::uint8_t>(4096, 'T');
    std::vector<std::string> events;
    // The block points straight into text, so the vector must keep its storage for the whole run.
    std::vector<shell::SwapBlock> textBlocks() override { return {{text.data(), text.size()}}; }
    void leaveScreen() override { events.push_back("leave"); }
    void returnScreen() override { events.push_back("return"); }
    void writeUserScreen(const std::string& t) override { events.push_back("user:" + t); }
    void information(const std::string& t) override { events.push_back("info:" + t); }
    void error(const std::string& t, const std::string& name) override {
        events.push_back("error:" + ui::formatMessage(t, name));
    }
};

// Empty program and parameter strings ask for the interpreter. The return value tells whether the
// run took place; the child's own exit code, 3 here, arrives separately in report.result.
TEST_F(RunnerTest, DosShellRunsTheInterpreterWithTheTextsSwappedOut) {
    mkdir((dir + "/swap").c_str(), 0700);
    // The runner and the child script both read this variable. The listing goes to the parent
    // directory, so the output file does not appear among the names it lists.
    setenv("TMP", (dir + "/swap").c_str(), 1);
    // The child lists the swap directory while it runs, then ends with a code of its own.
    writeFile(dir + "/shell", "#!/bin/sh\nls -A \"$TMP\" > \"$TMP/../during\"\nexit 3\n", 0755);
    setenv("COMSPEC", (dir + "/shell").c_str(), 1);
    RecordingHost host;
    shell::RunReport report;
    EXPECT_EQ(shell::runProgram(host, "", "", report), 0);
    EXPECT_EQ(report.result, 0x0003);
    EXPECT_EQ(report.dosError, 0);
    EXPECT_TRUE(report.keptSwapFile.empty());
    EXPECT_EQ(host.events,
              (std::vector<std::string>{"leave", "user:Type 'exit' to return...\r\n", "return"}));
    std::string during = readFile(dir + "/during");
    // The hidden file was there while the child ran; the next check shows that it went afterwards.
    EXPECT_EQ(during.compare(0, 4, ".qsw"), 0) << during;
    EXPECT_TRUE(entries(dir + "/swap").empty());

    // Events pile up over runs, so the list is emptied to count those of dosShell alone: leave,
    // the user line and return.
    host.events.clear();
    shell::dosShell(host); // a non-zero exit code is the child's business: no message
    EXPECT_EQ(host.events.size(), 3u);
}

// A shell would have run the $(two) part and ended the command at the semicolon. Here the text is
// only split at blanks, runs of them counting as one, and each piece arrives literally; the
// brackets make the borders visible.
TEST_F(RunnerTest, ParametersBecomeArgumentsWithoutAShell) {
    setenv("TMP", dir.c_str(), 1);
    writeFile(dir + "/show", "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > \"$TMP/args\"\n",
              0755);
    RecordingHost host;
    shell::RunReport report;
    shell::runProgram(host, dir + "/show", "  one  $(two) ;three ", report);
    EXPECT_EQ(readFile(dir + "/args"), "[one]\n[$(two)]\n[;three]\n");
    // No "user:" line: the hint about typing exit belongs to the interpreter run, not to a named
    // program.
    EXPECT_EQ(host.events, (std::vector<std::string>{"leave", "return"}));
}

// The single event shows that the screen was never left, and the empty directory that no swap file
// stayed behind.
TEST_F(RunnerTest, AMissingInterpreterRunsNothingAndDosReportsAnError) {
    setenv("COMSPEC", (dir + "/no-shell").c_str(), 1);
    setenv("TMP", dir.c_str(), 1);
    RecordingHost host;
    shell::dosShell(host);
    EXPECT_EQ(host.events, (std::vector<std::string>{std::string("info:") + shell::dosErrorText}));
    EXPECT_TRUE(entries(dir).empty());
}

TEST_F(RunnerTest, ASwapFileThatCannotBeMadeRunsNothing) {
    // The script leaves a file beside itself when it runs, which is how the last check can tell
    // that it did not.
    writeFile(dir + "/shell", "#!/bin/sh\ntouch \"$0.ran\"\n", 0755);
    setenv("COMSPEC", (dir + "/shell").c_str(), 1);
    // With both variables gone, the current directory is the one left to choose for the swap file.
    unsetenv("TMP");
    unsetenv("TEMP");
    mkdir((dir + "/gone").c_str(), 0700);
    ASSERT_EQ(chdir((dir + "/gone").c_str()), 0);
    // The process stays in a directory that no longer has a name, so no file can be created there.
    rmdir((dir + "/gone").c_str()); // the current directory itself is gone
    RecordingHost host;
    shell::RunReport report;
    EXPECT_EQ(shell::runProgram(host, "", "", report), 1);
    EXPECT_NE(report.dosError, 0);
    EXPECT_TRUE(host.events.empty());
    EXPECT_NE(access((dir + "/shell.ran").c_str(), F_OK), 0);
}

// The child appends one byte to the swap file, so reading back fails after an otherwise normal
// run.
TEST_F(RunnerTest, AChildThatSpoilsTheSwapFileLeavesItForTheUser) {
    setenv("TMP", dir.c_str(), 1);
    writeFile(dir + "/shell", "#!/bin/sh\nfor f in \"$TMP\"/.qsw*; do printf X >> \"$f\"; done\n",
              0755);
    setenv("COMSPEC", (dir + "/shell").c_str(), 1);
    RecordingHost host;
    shell::dosShell(host);
    // Leave, the user line and return come first, and the fourth entry is the message. The check
    // is fatal because events[3] is read below.
    ASSERT_EQ(host.events.size(), 4u);
    std::vector<std::string> left = entries(dir);
    std::string kept;
    // The directory also holds the script itself, so the file is picked out by its prefix.
    for (const std::string& n : left)
        if (n.compare(0, 4, ".qsw") == 0)
            kept = dir + "/" + n;
    ASSERT_FALSE(kept.empty());
    // The message has to carry the full path, or the user could not find the file that was kept.
    EXPECT_NE(host.events[3].find(kept), std::string::npos) << host.events[3];
    EXPECT_EQ(host.text, std::vector<std::uint8_t>(4096, 'T'));
}

} // namespace
