// What counts as a file, and the search along PATH, that every program part asks.
#include "platform/dos/file_names.h"

#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/dos/dos.h"
#include "platform/dos/file_replace.h"
#include "tests/support/scoped_state.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_dir.h"

namespace {

using test_support::ScopedVariable;
using test_support::TempDir;

// The two questions differ on purpose at a folder only: the editor's start-up counts one as
// found (and fails later to open it), every search for a file to read does not.
TEST(FileNames, WhatStandsAtANameTable) {
    TempDir dir;
    dir.write("text", "x");
    dir.write("star*", "x");
    ASSERT_EQ(::mkdir(dir.file("folder").c_str(), 0700), 0);
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("text", dir.file("link").c_str()), 0);
    ASSERT_EQ(::symlink("nothing", dir.file("dangling").c_str()), 0);
    struct Case {
        std::string name;
        bool regular;
        bool exists;
    };
    const Case cases[] = {
        {dir.file("text"), true, true},      {dir.file("link"), true, true},
        {dir.file("folder"), false, true},   {dir.file("pipe"), false, true},
        {dir.file("missing"), false, false}, {dir.file("dangling"), false, true}, // an entry
        {dir.file("star*"), true, false},    {dir.file("t?xt"), false, false},
        {"/dev/null", false, true},          {"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dos::isRegularFile(c.name), c.regular);
        EXPECT_EQ(dos::fileExists(c.name), c.exists);
    }
}

TEST(FileNames, SearchPathTakesEntriesInOrderAndSkipsEmptyOnes) {
    TempDir dir;
    for (const char* d : {"a", "b", "c"})
        ASSERT_EQ(::mkdir(dir.file(d).c_str(), 0700), 0);
    dir.write("b/tool", "x");
    dir.write("c/tool", "x");
    dir.write("tool", "x"); // in the current directory, which no entry names
    ASSERT_EQ(::mkdir(dir.file("a/tool").c_str(), 0700), 0); // a folder: not a file
    test_support::ScopedCurrentDirectory here(dir.path);
    struct Case {
        std::string path;
        std::string found;
    };
    const Case cases[] = {
        {dir.file("a") + ":" + dir.file("b") + ":" + dir.file("c"), dir.file("b/tool")},
        {dir.file("c/") + ":" + dir.file("b"), dir.file("c/tool")},
        {":" + dir.file("a") + "::", ""}, // empty entries are not the current directory
        {"b", "b/tool"},                  // a relative entry stays relative
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ScopedVariable path("PATH", c.path.c_str());
        EXPECT_EQ(dos::searchPath("tool", dos::isRegularFile), c.found);
    }
    {
        ScopedVariable path("PATH", nullptr);
        EXPECT_EQ(dos::searchPath("tool", dos::isRegularFile), "");
    }
    // The caller's test decides: here a folder is enough.
    ScopedVariable path("PATH", dir.file("a").c_str());
    EXPECT_EQ(dos::searchPath("tool", dos::fileExists), dir.file("a/tool"));
}

TEST(FileNames, MakeFoldersMakesWhatIsMissingForThisUserOnly) {
    TempDir dir;
    dir.write("file", "x");
    ASSERT_EQ(dos::makeFolders(dir.file("a/b//c/")), 0);
    struct stat info {};
    ASSERT_EQ(::stat(dir.file("a/b/c").c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(dos::makeFolders(dir.file("a/b")), 0); // there already
    EXPECT_EQ(dos::makeFolders(""), 0);
    EXPECT_EQ(dos::makeFolders(dir.file("file")), dos::errPathNotFound);
    EXPECT_EQ(dos::makeFolders(dir.file("file/below")), dos::errPathNotFound);
}

// A save's backup and a rescue file are named from the same stem.
TEST(FileNames, StemsAndBackupNames) {
    struct Case {
        const char* path;
        const char* stem;
        const char* backup;
    };
    const Case cases[] = {
        {"/d/report.txt", "/d/report", "/d/report.BAK"},
        {"/d/README", "/d/README", "/d/README.BAK"},
        {"/d.x/notes", "/d.x/notes", "/d.x/notes.BAK"},
        {"/d/.profile", "/d/.profile", "/d/.profile.BAK"},
        {"a.b.c", "a.b", "a.b.BAK"},
        {"file.", "file", "file.BAK"},
        {"/d/old.BAK", "/d/old", ""}, // a backup of itself would be no backup
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(dos::stemOf(c.path), c.stem);
        EXPECT_EQ(dos::backupNameFor(c.path), c.backup);
    }
}

TEST(FileNames, PathPieces) {
    struct Case {
        const char* path;
        const char* directory;
        const char* name;
    };
    const Case cases[] = {
        {"/a/b/c.txt", "/a/b/", "c.txt"},
        {"/a/b/", "/a/b/", ""},
        {"c.txt", "", "c.txt"},
        {"/", "/", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(dos::directoryOf(c.path), c.directory);
        EXPECT_EQ(dos::namePart(c.path), c.name);
    }
    EXPECT_EQ(dos::expandPath("/a/./b/../c"), "/a/c");
    EXPECT_EQ(dos::expandPath(""), ""); // what cannot be expanded stays as it is
    const std::string tooLong = "/" + std::string(300, 'x');
    EXPECT_EQ(dos::expandPath(tooLong), tooLong);
}

TEST(FileNames, AShownPathKeepsItsEnd) {
    struct Case {
        const char* path;
        std::size_t width;
        const char* shown;
    };
    const Case cases[] = {
        {"/home/ann/notes.txt", 19, "/home/ann/notes.txt"}, // fits exactly
        {"/home/ann/notes.txt", 18, "...e/ann/notes.txt"},  // one too long: the mark costs 3
        {"/home/ann/notes.txt", 12, "...notes.txt"},
        {"/home/ann/notes.txt", 4, "...t"},
        {"/home/ann/notes.txt", 3, "/ho"}, // no room for the mark
        {"/home/ann/notes.txt", 0, ""},
        {"/d/\xc3\xa9t\xc3\xa9.txt", 11, "...t\xc3\xa9.txt"}, // an é is not cut in half
        {"/d/\xc3\xa9t\xc3\xa9.txt", 9, "...\xc3\xa9.txt"},
        {"/d/\xc3\xa9t\xc3\xa9.txt", 8, "....txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " in " + std::to_string(c.width));
        EXPECT_EQ(dos::shownPath(c.path, c.width), c.shown);
        EXPECT_LE(dos::shownPath(c.path, c.width).size(), c.width);
    }
}

} // namespace
