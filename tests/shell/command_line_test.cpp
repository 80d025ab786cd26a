/*
 * Runs command-line arguments through the shell against a host that only records what it is asked
 * to do, then compares the calls and the running file count. Arguments are handled in order, and
 * the host is asked to cascade after an argument even when it opened nothing. The fixture works in
 * a temporary directory made current for the test, so relative names and patterns meet only the
 * files a test creates. The last tests cover which directory entries a pattern may open, and where
 * dictionaries and the help file are found.
 */
#include "shell/command_line.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/dos/dos.h"
#include "platform/dos/file_names.h"
#include "shell/startup_paths.h"
#include "tests/support/scoped_state.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_dir.h"

namespace {

// Keeps each callback as one string in a single list, so a test can check the order between
// different kinds of call as well as their arguments.
struct RecordingHost : shell::CommandLineHost {
    std::vector<std::string> calls;
    void openFile(const std::string& name) override { calls.push_back("open " + name); }
    void openSystemFiles() override { calls.push_back("system"); }
    void cascade() override { calls.push_back("cascade"); }
    void tooManyFiles() override { calls.push_back("too many"); }
    // Counts calls that start with prefix; each comparison adds 0 or 1. The space in "open " keeps
    // the match to whole call names.
    int count(const std::string& prefix) const {
        int n = 0;
        for (const std::string& c : calls)
            n += c.compare(0, prefix.size(), prefix) == 0;
        return n;
    }
};

class CommandLine : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(dir.empty()); }
    void touch(const std::string& name) { std::ofstream(dir + "/" + name) << "x"; }

    // The order of these three members matters: dir is copied from temp, and here is built from
    // dir. Destruction runs in reverse, so here is gone before temp is.
    test_support::TempDir temp;
    std::string dir = temp.path;
    test_support::ScopedCurrentDirectory here{dir};
};

TEST_F(CommandLine, NamesOpenWhetherOrNotTheyExist) {
    touch("a.txt");
    RecordingHost host;
    int count = 0;
    // new.txt is never created, yet it is opened and counted: a plain name need not exist. It is
    // also passed on as typed, without a directory.
    shell::processCommandLine({"a.txt", "new.txt"}, count, host);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"open a.txt", "cascade", "open new.txt", "cascade"}));
}

TEST_F(CommandLine, PatternsStopAtSixteenFilesWithOneMessage) {
    touch("a.txt");
    for (int i = 0; i < 20; ++i)
        touch("f" + std::to_string(i) + ".txt");
    RecordingHost host;
    int count = 0;
    // The plain name takes one of the 16 places, leaving 15 for a pattern that matches 21 files.
    shell::processCommandLine({"a.txt", "*.txt"}, count, host);
    EXPECT_EQ(count, 16);
    EXPECT_EQ(host.count("open "), 16);
    EXPECT_EQ(host.count("too many"), 1);
    EXPECT_EQ(host.calls.front(), "open a.txt");
    // Calls 0 and 1 are the plain name and its cascade, so call 2 is the pattern's first match.
    // Matches carry the full directory; the compared length is 5 for "open ", then dir and the
    // slash.
    EXPECT_EQ(host.calls[2].compare(0, 5 + dir.size() + 1, "open " + dir + "/"), 0);
}

TEST_F(CommandLine, PatternsOpenTheirMatchesInNameOrder) {
    // Byte order of the names, as a shell's glob with LC_ALL=C sorts them: capitals first.
    for (const char* name : {"delta.txt", "bravo.txt", "Zulu.txt", "charlie.txt", "alpha.txt"})
        touch(name);
    RecordingHost host;
    int count = 0;
    // All matches of one pattern share a single cascade, after the last of them.
    shell::processCommandLine({"*.txt"}, count, host);
    const std::string at = "open " + dir + "/";
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{at + "Zulu.txt", at + "alpha.txt", at + "bravo.txt",
                                        at + "charlie.txt", at + "delta.txt", "cascade"}));
}

TEST_F(CommandLine, PastSixteenMatchesTheFirstSixteenByNameOpen) {
    // Files are created from 19 down to 0, so creation order cannot pass for name order. The
    // leading zero makes byte order agree with the numbers: f00 to f15 open and f16 to f19 do not.
    for (int i = 19; i >= 0; --i)
        touch("f" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".txt");
    RecordingHost host;
    int count = 0;
    shell::processCommandLine({"*.txt"}, count, host);
    std::vector<std::string> want;
    for (int i = 0; i < 16; ++i)
        want.push_back("open " + dir + "/f" + (i < 10 ? "0" : "") + std::to_string(i) + ".txt");
    want.push_back("too many");
    want.push_back("cascade");
    EXPECT_EQ(host.calls, want);
}

TEST_F(CommandLine, PatternsSkipProgramsHiddenReadOnlyFilesAndDirectories) {
    touch("PROG.EXE");
    touch("README");
    touch(".hidden");
    touch("old.zip");
    touch("NOTES.TXT");
    ASSERT_EQ(::chmod((dir + "/NOTES.TXT").c_str(), 0444), 0); // skipped even by root
    ASSERT_EQ(::mkdir((dir + "/sub").c_str(), 0755), 0);
    RecordingHost host;
    int count = 0;
    shell::processCommandLine({"*"}, count, host);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"open " + dir + "/README", "cascade"}));
    EXPECT_EQ(count, 1);
}

TEST_F(CommandLine, SpellInTheFileNameIsIgnoredButNotInADirectory) {
    touch("star*name");
    ASSERT_EQ(::mkdir((dir + "/spelling").c_str(), 0755), 0);
    RecordingHost host;
    int count = 0;
    // The first two arguments open nothing, whatever the case of "spell", but still cascade. In
    // the third the word is only in the directory, so it opens. The last names an existing file,
    // so its star is taken literally and the name stays as typed.
    shell::processCommandLine({"myspell.doc", "*SPELL*.TXT", "spelling/notes.txt", "star*name"},
                              count, host);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"cascade", "cascade", "open spelling/notes.txt",
                                                    "cascade", "open star*name", "cascade"}));
    EXPECT_EQ(count, 2);
}

TEST_F(CommandLine, PlusOpensTheSystemFilesAndNothingElse) {
    RecordingHost host;
    int count = 0;
    shell::processCommandLine({"+", "a.txt"}, count, host);
    // One "+" sets the count to 4 with a single call to the host, and the a.txt after it is not
    // processed at all.
    EXPECT_EQ(count, 4);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"system", "cascade"}));
}

TEST(AutoLoad, EntriesAFilePatternOpens) {
    struct Case {
        const char* name;
        unsigned attributes;
        bool opens;
    };
    // Extensions are refused in mixed case too, and not only at the end of a name: a.exe.txt and
    // help.hlpx both fail. An entry with no attributes at all is accepted.
    const Case cases[] = {
        {"README", dos::attrArchive, true},     {"NOTES.TXT", dos::attrReadOnly, false},
        {"x.Dll", dos::attrArchive, false},     {"a.exe.txt", dos::attrArchive, false},
        {"sub", dos::attrDirectory, false},     {"..", dos::attrDirectory, false},
        {"help.hlpx", dos::attrArchive, false}, {"plain.txt", 0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shell::isAutoLoadable(c.name, c.attributes), c.opens) << c.name;
}

TEST(StartupPaths, DirectoryOfAndDictionaryDirectory) {
    EXPECT_EQ(dos::directoryOf("/a/b/c.txt"), "/a/b/");
    EXPECT_EQ(dos::directoryOf("/a/b/"), "/a/b/");
    EXPECT_EQ(dos::directoryOf("c.txt"), "");
    struct Case {
        const char* zepspell;
        const char* dir;
    };
    // What follows the last slash counts as a file name, so "/dict" gives "/" and only "/dict/"
    // names the directory itself. ".." is resolved as well.
    const Case cases[] = {
        {"/dict", "/"}, {"/dict/", "/dict/"}, {"/dict/MASTER.SPL", "/dict/"}, {"/a/../b/", "/b/"}};
    for (const Case& c : cases) {
        test_support::ScopedVariable zepspell("ZEPSPELL", c.zepspell);
        EXPECT_EQ(shell::dictionaryDirectory("/prog/"), c.dir) << c.zepspell;
    }
}

TEST_F(CommandLine, DictionariesAndHelpAreFoundOnPathAndInTheProgramDirectory) {
    // With ZEPSPELL out of the way, only PATH and the program directory can decide.
    test_support::ScopedVariable zepspell("ZEPSPELL", nullptr);
    ASSERT_EQ(::mkdir((dir + "/bin").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((dir + "/prog").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((dir + "/cwd").c_str(), 0755), 0);
    // The new current directory stays empty, so no result below can come from a file found there.
    ASSERT_EQ(::chdir((dir + "/cwd").c_str()), 0);
    touch("prog/MASTER.SPL");
    test_support::ScopedVariable path("PATH", (dir + "/nothing:" + dir + "/bin").c_str());
    // PATH lists a directory that does not exist and an empty one, so the search falls back to the
    // program directory.
    EXPECT_EQ(shell::dictionaryDirectory(dir + "/prog/"), dir + "/prog/");
    touch("bin/MASTER.SPL");
    touch("bin/QUIBREN.HLP");
    // Both directories now hold the dictionary, and the one on PATH wins.
    EXPECT_EQ(shell::dictionaryDirectory(dir + "/prog/"), dir + "/bin/");
    EXPECT_EQ(shell::locateHelpFile(dir + "/prog/QUIBREN.HLP"), dir + "/bin/QUIBREN.HLP");
    touch("prog/QUIBREN.HLP");
    // The help file goes the other way round: the copy at the given path is preferred, and PATH
    // serves only while that copy is absent, as in the check before.
    EXPECT_EQ(shell::locateHelpFile(dir + "/prog/QUIBREN.HLP"), dir + "/prog/QUIBREN.HLP");
}

} // namespace
