/*
 * Checks loading and saving of text files against real files in the fixture's directory, comparing
 * result codes, contents, permission bits and directory entries. Tests place files with put, call
 * the editor functions on paths from at, then read the outcome back with get, exists or entries.
 * The entry count matters because it exposes a stray work file whose name a test could not
 * predict. The failing-write case runs its save in a child process and receives the result through
 * the exit status.
 */
#include "editor/text_file.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/file_fixture.h"

namespace {

class TextFile : public test_support::FileFixture {
protected:
    // Counts names in the test directory, skipping "." and "..". A hidden name such as ".tmp"
    // still counts, so a dot-prefixed work file would show up.
    int entries() {
        int n = 0;
        DIR* d = ::opendir(dir.c_str());
        while (dirent* e = ::readdir(d))
            n += e->d_name[0] != '.' || (e->d_name[1] != 0 && e->d_name[1] != '.');
        ::closedir(d);
        return n;
    }
};

TEST_F(TextFile, LoadSizesAndKinds) {
    put("full", std::string(65520, 'a'));
    // One byte past the largest size accepted: 65520 bytes load, 65521 do not.
    put("over", std::string(65521, 'a'));
    put("empty", "");
    std::string bytes;
    EXPECT_EQ(editor::loadTextFile(at("full"), bytes), editor::LoadResult::Loaded);
    EXPECT_EQ(bytes.size(), 65520u);
    EXPECT_EQ(editor::loadTextFile(at("over"), bytes), editor::LoadResult::TooLarge);
    // The buffer still held 65520 bytes from the previous load, so this shows that a refused load
    // clears it.
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(editor::loadTextFile(at("empty"), bytes), editor::LoadResult::Loaded);
    EXPECT_EQ(editor::loadTextFile(at("missing"), bytes), editor::LoadResult::NewFile);
    EXPECT_EQ(editor::loadTextFile(at("nodir/missing"), bytes), editor::LoadResult::NewFile);
    EXPECT_EQ(editor::loadTextFile(dir, bytes), editor::LoadResult::ReadFailed);
    ASSERT_EQ(::mkfifo(at("pipe").c_str(), 0600), 0); // no writer: an open must not wait
    EXPECT_EQ(editor::loadTextFile(at("pipe"), bytes), editor::LoadResult::ReadFailed);
}

TEST_F(TextFile, SaveKeepsThePreviousVersionAsBak) {
    for (const char* name : {"report.txt", "README"}) {
        SCOPED_TRACE(name);
        put(name, "one\r\n");
        // The text arrives in two pieces that are written back to back: "tw" and "o\r\n" give
        // "two\r\n".
        ASSERT_EQ(editor::saveTextFile(at(name), "tw", "o\r\n", true), editor::SaveResult::Saved);
        EXPECT_EQ(get(name), "two\r\n");
        // The backup name replaces an existing extension, and gains .BAK where there is none.
        std::string backup = std::string(name) == "README" ? "README.BAK" : "report.BAK";
        EXPECT_EQ(get(backup), "one\r\n");
        ASSERT_EQ(editor::saveTextFile(at(name), "three", "", true), editor::SaveResult::Saved);
        // A second save overwrites the earlier backup, so only the latest previous version is
        // kept.
        EXPECT_EQ(get(backup), "two\r\n");
    }
    // Two saved files plus their two backups.
    EXPECT_EQ(entries(), 4); // no work file left behind
}

TEST_F(TextFile, SaveWithoutBackupAndNewFile) {
    put("a.txt", "old");
    ASSERT_EQ(editor::saveTextFile(at("a.txt"), "new", "", false), editor::SaveResult::Saved);
    EXPECT_EQ(get("a.txt"), "new");
    EXPECT_FALSE(exists("a.BAK"));
    ASSERT_EQ(editor::saveTextFile(at("b.txt"), "", "fresh", true), editor::SaveResult::Saved);
    EXPECT_EQ(get("b.txt"), "fresh");
    EXPECT_FALSE(exists("b.BAK"));
    // A missing folder is an error here, although loading from one reports NewFile.
    EXPECT_EQ(editor::saveTextFile(at("nodir/c.txt"), "x", "", true),
              editor::SaveResult::CreateFailed);
    EXPECT_EQ(editor::saveTextFile(dir, "x", "", true), editor::SaveResult::CreateFailed);
}

TEST_F(TextFile, SavedOverFileKeepsItsPermissionBits) {
    put("script.sh", "echo one\n");
    ASSERT_EQ(::chmod(at("script.sh").c_str(), 0751), 0);
    ASSERT_EQ(editor::saveTextFile(at("script.sh"), "echo two\n", "", true),
              editor::SaveResult::Saved);
    struct stat st;
    ASSERT_EQ(::stat(at("script.sh").c_str(), &st), 0);
    // The mask drops the file type bits from st_mode, leaving only the permission bits to compare.
    EXPECT_EQ(st.st_mode & 07777, 0751u);
}

// A write that fails half way (here a file size limit, as a full disk would) must leave the
// old file as it was and report the failure.
TEST_F(TextFile, FailedWriteLeavesTheOldFile) {
    for (bool backup : {true, false}) {
        SCOPED_TRACE(backup);
        put("big.txt", "the old text\r\n");
        // The size limit applies to a whole process, so a child takes it and the test runner can
        // still write its own files.
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // By default this signal ends the process; ignored, the oversized write returns an
            // error that the save can report.
            std::signal(SIGXFSZ, SIG_IGN);
            struct rlimit limit = {100, 100};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            editor::SaveResult r =
                editor::saveTextFile(at("big.txt"), std::string(4000, 'x'), "", backup);
            ::_exit(static_cast<int>(r));
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(editor::SaveResult::WriteFailed));
        EXPECT_EQ(get("big.txt"), "the old text\r\n");
        EXPECT_FALSE(exists("big.BAK"));
        // Only big.txt remains, so the partly written work file was removed too.
        EXPECT_EQ(entries(), 1);
    }
}

// A read-only file is refused as a failed write (the save error message), with the file and its
// backup as they were; renaming over it would have needed only the folder's permission.
TEST_F(TextFile, ReadOnlyFileIsRefused) {
    put("ro.txt", "kept\r\n");
    put("ro.BAK", "older\r\n");
    ASSERT_EQ(::chmod(at("ro.txt").c_str(), 0444), 0);
    EXPECT_EQ(editor::saveTextFile(at("ro.txt"), "new", "", true), editor::SaveResult::WriteFailed);
    EXPECT_EQ(get("ro.txt"), "kept\r\n");
    EXPECT_EQ(get("ro.BAK"), "older\r\n");
    EXPECT_EQ(entries(), 2);
}

} // namespace
