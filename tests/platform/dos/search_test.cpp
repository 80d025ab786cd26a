/*
 * Exercises directory searches against a small set of files with known names, modes and sizes. A
 * search is one FindData filled by findFirst and passed again to findNext until that returns
 * nonzero; the helpers run this loop and join the names into one string, so a whole result can be
 * compared at once. Further tests check the entry fields, the root directory, read-only marks
 * under a second user and the pattern matcher by itself.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/dos/dos.h"
#include "tests/support/temp_dir.h"

namespace {

using test_support::TempDir;

// Every name a search finds, sorted, or the code it ended with when it found none.
std::string search(const std::string& pattern, std::uint8_t attributes) {
    // Carries the search from one call to the next, so the same object must go to findFirst and
    // findNext.
    dos::FindData data;
    std::uint16_t code = dos::findFirst(pattern.c_str(), attributes, data);
    if (code != 0)
        return "error " + std::to_string(code);
    std::vector<std::string> names;
    // findFirst has already delivered a name, so the body runs before the first findNext.
    do
        names.push_back(data.name);
    while (dos::findNext(data) == 0);
    // Directory order is not fixed. Sorting goes by byte value, which puts dots before capitals
    // and capitals before small letters: ".hidden README notes.txt".
    std::sort(names.begin(), names.end());
    std::string joined;
    for (const std::string& name : names)
        joined += (joined.empty() ? "" : " ") + name;
    return joined;
}

class Search : public testing::Test {
protected:
    // One entry for each rule: an ordinary file of 12 bytes, a name without extension, a read-only
    // file, a hidden one and a directory.
    void SetUp() override {
        dir.write("notes.txt", "twelve bytes");
        dir.write("README", "x");
        dir.write("ro.dat", "x");
        dir.write(".hidden", "x");
        ASSERT_EQ(mkdir(dir.file("sub").c_str(), 0755), 0);
        ASSERT_EQ(chmod(dir.file("ro.dat").c_str(), 0444), 0);
    }
    std::string in(const char* pattern) const { return dir.path + "/" + pattern; }
    TempDir dir;
};

TEST_F(Search, WildcardsAndAttributeMask) {
    constexpr std::uint8_t none = 0;
    struct Case {
        const char* pattern;
        std::uint8_t attributes;
        const char* found;
    };
    // Hidden entries and directories appear only when the mask asks for them; the read-only and
    // archive bits neither add nor remove anything. Patterns with wildcards ignore case, plain
    // names do not. Error 18 means that nothing matched, error 3 that the part before the last
    // slash is not a directory.
    const Case cases[] = {
        {"*.*", none, "README notes.txt ro.dat"},
        {"*", none, "README notes.txt ro.dat"},
        {"*.*", dos::attrReadOnly | dos::attrArchive, "README notes.txt ro.dat"},
        {"*.*", dos::attrDirectory, ". .. README notes.txt ro.dat sub"},
        {"*.*", dos::attrHidden, ".hidden README notes.txt ro.dat"},
        {"*.*", dos::attrAll, ". .. .hidden README notes.txt ro.dat sub"},
        {"*.TXT", none, "notes.txt"},
        {"NOTES.*", none, "notes.txt"},
        {"README.*", none, "README"},
        {"read?e", none, "README"},
        {"?.txt", none, "error 18"},
        {"s*", none, "error 18"},
        {"s*", dos::attrDirectory, "sub"},
        {"notes.txt", none, "notes.txt"},
        {"NOTES.TXT", none, "error 18"}, // a plain name keeps its case
        {"sub", none, "error 18"},
        {"sub", dos::attrDirectory, "sub"},
        {".hidden", none, "error 18"},
        {".hidden", dos::attrHidden, ".hidden"},
        {"missing/*.*", dos::attrAll, "error 3"},
        {"notes.txt/*.*", dos::attrAll, "error 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " mask " + std::to_string(c.attributes));
        EXPECT_EQ(search(in(c.pattern), c.attributes), c.found);
    }
}

TEST_F(Search, EntryDetails) {
    dos::FindData data;
    ASSERT_EQ(dos::findFirst(in("*.txt").c_str(), 0, data), 0);
    EXPECT_STREQ(data.name, "notes.txt");
    EXPECT_EQ(data.size, 12u);
    EXPECT_EQ(data.attributes, dos::attrArchive);
    // A DOS date keeps the years since 1980 in its top seven bits: 45 stands for 2025.
    EXPECT_GE(data.date >> 9, 45) << "a file made now is dated 2025 or later";
    EXPECT_EQ(dos::findNext(data), 18);
    EXPECT_EQ(dos::findNext(data), 18) << "an ended search stays ended";

    // The same FindData starts a new search here, although its last one has ended.
    ASSERT_EQ(dos::findFirst(in("s?b").c_str(), dos::attrDirectory, data), 0);
    EXPECT_EQ(data.attributes, dos::attrDirectory);
    EXPECT_EQ(data.size, 0u);
    ASSERT_EQ(dos::findFirst(in(".h*").c_str(), dos::attrHidden, data), 0);
    EXPECT_EQ(data.attributes, dos::attrHidden | dos::attrArchive);
}

TEST_F(Search, RootHasNoDotEntries) {
    // The added spaces let each check look for a whole name, including the first and last. A
    // failed search would give "error" text, which the check for tmp catches.
    std::string found = " " + search("/*.*", dos::attrDirectory | dos::attrHidden) + " ";
    EXPECT_EQ(found.find(" . "), std::string::npos) << found;
    EXPECT_EQ(found.find(" .. "), std::string::npos) << found;
    EXPECT_NE(found.find(" tmp "), std::string::npos) << found;
}

// The names in the directory a search reports read-only, sorted; getAttributes must agree.
std::string readOnlyNames(const std::string& directory) {
    std::vector<std::string> names;
    dos::FindData data;
    // The pattern takes in the m files of the test below and leaves out the fixture's own. Mask 0
    // is enough, because read-only files need no bit.
    for (std::uint16_t code = dos::findFirst((directory + "/m*").c_str(), 0, data); code == 0;
         code = dos::findNext(data)) {
        std::uint8_t attributes = 0;
        // Returning a sentence in place of the list makes the caller's comparison fail and names
        // the file in the message.
        if (dos::getAttributes((directory + "/" + data.name).c_str(), attributes) != 0 ||
            attributes != data.attributes)
            return "getAttributes disagrees on " + std::string(data.name);
        if ((data.attributes & dos::attrReadOnly) != 0)
            names.push_back(data.name);
    }
    std::sort(names.begin(), names.end());
    std::string joined;
    for (const std::string& name : names)
        joined += (joined.empty() ? "" : " ") + name;
    return joined;
}

// Read-only is the file's own mark, from its mode: no write permission for anyone. It does not
// depend on who asks, so root and an ordinary user (a child drops to "nobody" under root) see
// the same; read-only files are found with any mask, as DOS never filtered them out.
TEST_F(Search, ReadOnlyComesFromTheModeForEveryUser) {
    // The other user needs read and search permission on the directory to list it and look up its
    // files.
    ASSERT_EQ(chmod(dir.path.c_str(), 0755), 0);
    struct File {
        const char* name;
        mode_t mode;
    };
    // Any single write bit is enough to make a file writable: 0464 gives it to the group alone and
    // is not read-only. 0600 shuts the other user out completely and must still report the same
    // attributes.
    const File files[] = {
        {"m0444", 0444}, {"m0555", 0555}, {"m0644", 0644}, {"m0600", 0600}, {"m0464", 0464}};
    for (const File& f : files) {
        dir.write(f.name, "x");
        ASSERT_EQ(chmod(dir.file(f.name).c_str(), f.mode), 0);
    }
    const std::string wanted = "m0444 m0555";
    EXPECT_EQ(readOnlyNames(dir.path), wanted) << "as uid " << geteuid();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child can answer only through its exit status: 0 for the same list, 11 for a different
    // one, 10 when it could not change user.
    if (child == 0) {
        if (geteuid() == 0) {
            const struct passwd* nobody = getpwnam("nobody");
            uid_t uid = nobody != nullptr ? nobody->pw_uid : 65534;
            gid_t gid = nobody != nullptr ? nobody->pw_gid : 65534;
            // The group goes first, because after setuid the process no longer has the right to
            // change it.
            if (setgid(gid) != 0 || setuid(uid) != 0)
                _exit(10);
        }
        _exit(readOnlyNames(dir.path) == wanted ? 0 : 11);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // An exit status exists only if the child was not ended by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 10)
        GTEST_SKIP() << "cannot become an ordinary user here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the other user sees other read-only files";
}

TEST(MatchesPattern, DosRules) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    // "*.*" also takes names without a dot, and "*." takes those with no extension, be it "README"
    // or "odd.". A "?" needs a character to stand for, so "a?c" refuses "ac" and "*.d?" refuses
    // "x.d". Letter case does not matter.
    const Case cases[] = {
        {"*.*", "name", true},          {"*.*", "a.b.c", true},     {"*.TXT", "Notes.txt", true},
        {"*.txt", "notes.txt~", false}, {"a?c", "abc", true},       {"a?c", "ac", false},
        {"*x*", "box", true},           {"*x*", "boy", false},      {"**", "", true},
        {"ab*.*", "ab", true},          {"ab.*", "abc", false},     {"*.d?", "x.d", false},
        {"*.", "README", true},         {"*.", "notes.txt", false}, {"*.", "odd.", true},
        {"\xC4*", "\xC4rger", true}, // bytes above 127 compare as they are
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.name);
        EXPECT_EQ(dos::matchesPattern(c.pattern, c.name), c.matches);
    }
}

} // namespace
