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
    dos::FindData data;
    std::uint16_t code = dos::findFirst(pattern.c_str(), attributes, data);
    if (code != 0)
        return "error " + std::to_string(code);
    std::vector<std::string> names;
    do
        names.push_back(data.name);
    while (dos::findNext(data) == 0);
    std::sort(names.begin(), names.end());
    std::string joined;
    for (const std::string& name : names)
        joined += (joined.empty() ? "" : " ") + name;
    return joined;
}

class Search : public testing::Test {
protected:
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
    EXPECT_GE(data.date >> 9, 45) << "a file made now is dated 2025 or later";
    EXPECT_EQ(dos::findNext(data), 18);
    EXPECT_EQ(dos::findNext(data), 18) << "an ended search stays ended";

    ASSERT_EQ(dos::findFirst(in("s?b").c_str(), dos::attrDirectory, data), 0);
    EXPECT_EQ(data.attributes, dos::attrDirectory);
    EXPECT_EQ(data.size, 0u);
    ASSERT_EQ(dos::findFirst(in(".h*").c_str(), dos::attrHidden, data), 0);
    EXPECT_EQ(data.attributes, dos::attrHidden | dos::attrArchive);
}

TEST_F(Search, RootHasNoDotEntries) {
    std::string found = " " + search("/*.*", dos::attrDirectory | dos::attrHidden) + " ";
    EXPECT_EQ(found.find(" . "), std::string::npos) << found;
    EXPECT_EQ(found.find(" .. "), std::string::npos) << found;
    EXPECT_NE(found.find(" tmp "), std::string::npos) << found;
}

// Read-only means not writable by this user, so the check runs as an ordinary user: root may
// write to any file. Under root a child drops to "nobody" first.
TEST_F(Search, ReadOnlyIsNotWritableByThisUser) {
    ASSERT_EQ(chmod(dir.path.c_str(), 0755), 0);
    ASSERT_EQ(chmod(dir.file("README").c_str(), 0666), 0); // writable by whoever runs the check
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0) {
            const struct passwd* nobody = getpwnam("nobody");
            uid_t uid = nobody != nullptr ? nobody->pw_uid : 65534;
            gid_t gid = nobody != nullptr ? nobody->pw_gid : 65534;
            if (setgid(gid) != 0 || setuid(uid) != 0)
                _exit(10);
        }
        std::uint8_t attributes = 0;
        if (dos::getAttributes(in("ro.dat").c_str(), attributes) != 0 ||
            attributes != (dos::attrReadOnly | dos::attrArchive))
            _exit(11);
        dos::FindData data;
        // Read-only files are found with any mask; DOS never filtered them out.
        if (dos::findFirst(in("ro.*").c_str(), 0, data) != 0 ||
            data.attributes != (dos::attrReadOnly | dos::attrArchive))
            _exit(12);
        if (dos::findFirst(in("README").c_str(), 0, data) != 0 ||
            data.attributes != dos::attrArchive)
            _exit(13);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10 no user switch, 11 attributes, 12 find, 13 writable";
}

TEST(MatchesPattern, DosRules) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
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
