/*
 * Pins down how paths are made absolute, split and given extensions, mostly through tables of
 * input and expected text. The relative cases need a known current directory, which InDirectory
 * sets for the length of a scope. The other concern is limits: a result that does not fit its
 * buffer or the path limit must come back as an error, so the tests try lengths on both sides of
 * the edge.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/dos/dos.h"
#include "tests/support/temp_dir.h"

namespace {

using test_support::TempDir;

// Runs a test body inside dir and goes back afterwards.
class InDirectory {
public:
    // The old directory is saved before the change, since the destructor returns to it. A failed
    // change is reported with EXPECT because gtest's ASSERT macros cannot be used in a
    // constructor.
    explicit InDirectory(const std::string& dir) {
        (void)dos::getCurrentDirectory(saved, sizeof saved);
        EXPECT_EQ(dos::setCurrentDirectory(dir.c_str()), 0);
    }
    ~InDirectory() { (void)dos::setCurrentDirectory(saved); }

private:
    char saved[dos::maxPath + 1] = {};
};

TEST(Paths, FullPath) {
    TempDir dir;
    ASSERT_EQ(dos::makeDirectory(dir.file("Sub").c_str()), 0);
    // Declared after dir and so destroyed first: the process has left Sub by the time the TempDir
    // goes away.
    InDirectory inside(dir.file("Sub"));
    const std::string here = dir.file("Sub");
    struct Case {
        std::string path;
        std::string full;
    };
    // A ".." at the root stays there: "/a/b/../../.." drops b, then a, and the third has nothing
    // left to drop. A trailing slash survives, doubled slashes merge and letter case is kept.
    const Case cases[] = {
        {"/a/b/../c", "/a/c"},
        {"/a/./b//c/", "/a/b/c/"},
        {"/Mixed/CASE.Txt", "/Mixed/CASE.Txt"},
        {"/..", "/"},
        {"/a/b/../../..", "/"},
        {"/", "/"},
        {"//", "/"},
        {"notes.txt", here + "/notes.txt"},
        {"./x/../y", here + "/y"},
        {".", here},
        {"..", dir.path},
        {"../Sub/../Sub/", here + "/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The filler text makes a call that returns 0 without writing anything fail the
        // comparison.
        char full[dos::maxPath + 1] = "unchanged";
        ASSERT_EQ(dos::fullPath(c.path.c_str(), full, sizeof full), 0);
        EXPECT_EQ(full, c.full);
    }
    char cwd[dos::maxPath + 1];
    ASSERT_EQ(dos::getCurrentDirectory(cwd, sizeof cwd), 0);
    EXPECT_EQ(cwd, here);
}

TEST(Paths, NeverCutSilently) {
    // Eight bytes hold seven characters and the terminator: "/abcdef" just fits, "/abcdefg" is one
    // too long. A refused call leaves "keep" in place.
    char small[8] = "keep";
    EXPECT_EQ(dos::fullPath("/abcdefgh", small, sizeof small), dos::errNameTooLong);
    EXPECT_STREQ(small, "keep");
    EXPECT_EQ(dos::fullPath("/abcdefg", small, sizeof small), dos::errNameTooLong);
    EXPECT_EQ(dos::fullPath("/abcdef", small, sizeof small), 0);
    EXPECT_EQ(dos::getCurrentDirectory(small, 1), dos::errNameTooLong);

    // The slash makes this maxPath + 1 characters, one over the limit.
    std::string tooLong = "/" + std::string(dos::maxPath, 'x');
    char full[1024];
    EXPECT_EQ(dos::fullPath(tooLong.c_str(), full, sizeof full), dos::errNameTooLong);
    // ".." could shorten it, but an input over the limit is refused before anything is done.
    EXPECT_EQ(dos::fullPath((tooLong + "/..").c_str(), full, sizeof full), dos::errNameTooLong);
    EXPECT_EQ(dos::fullPath("", full, sizeof full), dos::errPathNotFound);
    EXPECT_EQ(dos::fullPath(nullptr, full, sizeof full), dos::errPathNotFound);
    // 79 characters must fit and 80 must not, which ties maxStoredPath to exactly 79.
    char stored[dos::maxStoredPath + 1];
    std::string eighty = "/" + std::string(79, 'y');
    EXPECT_EQ(dos::fullPath(eighty.c_str(), stored, sizeof stored), dos::errNameTooLong);
    std::string seventyNine = "/" + std::string(78, 'y');
    EXPECT_EQ(dos::fullPath(seventyNine.c_str(), stored, sizeof stored), 0);
}

TEST(Paths, DirectoryPartAndExtensions) {
    struct Case {
        const char* path;
        const char* directory;
        const char* withDefault;
        const char* withBak;
    };
    // Only a dot in the last component counts, so "dict.d/MASTER" still gets the default. The last
    // dot is the one replaced: "/a.tar.gz" becomes "/a.tar.BAK". A path ending in a slash has no
    // name to change, and replaceExtension leaves it alone.
    const Case cases[] = {
        {"/home/nick/report.txt", "/home/nick/", "/home/nick/report.txt", "/home/nick/report.BAK"},
        {"MASTER", "", "MASTER.SPL", "MASTER.BAK"},
        {"dict.d/MASTER", "dict.d/", "dict.d/MASTER.SPL", "dict.d/MASTER.BAK"},
        {"/a.tar.gz", "/", "/a.tar.gz", "/a.tar.BAK"},
        // A leading dot: a dotted name for the default, a name without extension for the
        // replacement.
        {"/home/.bashrc", "/home/", "/home/.bashrc", "/home/.bashrc.BAK"},
        {"file.", "", "file.", "file.BAK"},
        {"dir/", "dir/", "dir/.SPL", "dir/"},
        {"/a.b/c", "/a.b/", "/a.b/c.SPL", "/a.b/c.BAK"},
        {"MASTER.DIC", "", "MASTER.DIC", "MASTER.BAK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        char out[dos::maxPath + 1];
        ASSERT_EQ(dos::directoryPart(c.path, out, sizeof out), 0);
        EXPECT_STREQ(out, c.directory);
        ASSERT_EQ(dos::defaultExtension(c.path, "SPL", out, sizeof out), 0);
        EXPECT_STREQ(out, c.withDefault);
        ASSERT_EQ(dos::replaceExtension(c.path, "BAK", out, sizeof out), 0);
        EXPECT_STREQ(out, c.withBak);
    }
    // "ABCDE.SPL" takes nine characters and the terminator, exactly ten bytes; "ABCDEF.SPL" needs
    // eleven.
    char small[10];
    EXPECT_EQ(dos::defaultExtension("", "SPL", small, sizeof small), dos::errPathNotFound);
    EXPECT_EQ(dos::defaultExtension("ABCDEF", "SPL", small, sizeof small), dos::errNameTooLong);
    EXPECT_EQ(dos::defaultExtension("ABCDE", "SPL", small, sizeof small), 0);
    // The input is within the limit, but ".SPL" adds four characters and brings it to maxPath + 1.
    std::string longest(dos::maxPath - 3, 'z');
    char big[1024];
    EXPECT_EQ(dos::defaultExtension(longest.c_str(), "SPL", big, sizeof big), dos::errNameTooLong);
}

} // namespace
