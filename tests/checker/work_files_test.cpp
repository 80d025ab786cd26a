#include "checker/work_files.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace checker {
namespace {

namespace fs = std::filesystem;

using test_support::readFile;

struct TempDirectory {
    test_support::TempDir temp;
    fs::path path = temp.path;
    std::size_t Entries() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(path), fs::directory_iterator()));
    }
};

TEST(WorkFiles, Names) {
    EXPECT_EQ(WorkFileName(7), "xxx    7.$$$");
    EXPECT_EQ(WorkFileName(63999), "xxx63999.$$$");
    EXPECT_EQ(BackupName("/home/a/letter.txt"), "/home/a/letter.BAK");
    EXPECT_EQ(BackupName("/home/a.b/notes"), "/home/a.b/notes.BAK");
    EXPECT_EQ(BackupName("/home/a/.profile"), "/home/a/.profile.BAK");
    EXPECT_EQ(BackupName("/x/archive.tar.gz"), "/x/archive.tar.BAK");
}

TEST(WorkFiles, WorkFileIsPrivateAndNew) {
    TempDirectory dir;
    fs::current_path(dir.path);
    std::mt19937 random(1);
    // The first name the generator gives is taken already: the next one is used.
    std::mt19937 peek(1);
    std::uniform_int_distribution<int> draw(1, 63999);
    const std::string taken = WorkFileName(draw(peek));
    std::ofstream(dir.path / taken) << "someone's";
    WorkFile work;
    ASSERT_EQ(work.Create(random), 0);
    EXPECT_NE(work.Name(), taken);
    work.Write("line\r\n");
    EXPECT_EQ(work.Close(), 0);
    struct stat info {};
    ASSERT_EQ(stat(work.Name().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(readFile(dir.path / work.Name()), "line\r\n");
    EXPECT_EQ(readFile(dir.path / taken), "someone's");
    work.Remove();
    EXPECT_FALSE(fs::exists(dir.path / work.Name()));
    fs::current_path("/");
}

TEST(WorkFiles, LinesKeepTheirEnds) {
    TempDirectory dir;
    std::ofstream(dir.path / "t.txt", std::ios::binary) << "a\r\nb\n\nc";
    LineReader reader;
    ASSERT_EQ(reader.Open((dir.path / "t.txt").string()), 0);
    EXPECT_EQ(reader.Size(), 7);
    std::string text, ending, all;
    while (reader.ReadLine(text, ending))
        all += "[" + text + "|" + (ending == "\r\n" ? "crlf" : ending == "\n" ? "lf" : "") + "]";
    EXPECT_EQ(all, "[a|crlf][b|lf][|lf][c|]");
    EXPECT_EQ(reader.Error(), 0);
    EXPECT_EQ(reader.Open((dir.path / "none.txt").string()), 2);
    EXPECT_EQ(reader.Open(dir.path.string()), 5) << "a directory is no text file";
}

TEST(WorkFiles, CopyOverKeepsTheDestinationsModeAndFollowsLinks) {
    TempDirectory dir;
    std::ofstream(dir.path / "new.txt") << "new text";
    std::ofstream(dir.path / "old.txt") << "old text";
    chmod((dir.path / "old.txt").c_str(), 0640);
    fs::create_symlink("old.txt", dir.path / "link.txt");
    EXPECT_EQ(CopyFileOver((dir.path / "new.txt").string(), (dir.path / "link.txt").string()), 0);
    EXPECT_TRUE(fs::is_symlink(dir.path / "link.txt"));
    EXPECT_EQ(readFile(dir.path / "old.txt"), "new text");
    struct stat info {};
    ASSERT_EQ(stat((dir.path / "old.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(dir.Entries(), 3u) << "no copy left beside it";
}

TEST(WorkFiles, FailedCopyLeavesTheDestinationAlone) {
    TempDirectory dir;
    std::ofstream(dir.path / "old.txt") << "old text";
    EXPECT_EQ(CopyFileOver((dir.path / "missing.txt").string(), (dir.path / "old.txt").string()),
              2);
    EXPECT_NE(CopyFileOver((dir.path / "old.txt").string(), (dir.path / "no/dir.txt").string()), 0);
    EXPECT_EQ(readFile(dir.path / "old.txt"), "old text");
    EXPECT_EQ(dir.Entries(), 1u);
}

TEST(WorkFiles, AFileWithoutWritePermissionIsNotReplaced) {
    TempDirectory dir;
    std::ofstream(dir.path / "new.txt") << "new text";
    std::ofstream(dir.path / "old.txt") << "old text";
    chmod((dir.path / "old.txt").c_str(), 0444);
    EXPECT_EQ(CopyFileOver((dir.path / "new.txt").string(), (dir.path / "old.txt").string()), 5);
    EXPECT_EQ(readFile(dir.path / "old.txt"), "old text");
    EXPECT_EQ(dir.Entries(), 2u) << "no copy left beside it";
    // A new copy of it can itself be replaced later.
    EXPECT_EQ(CopyFileOver((dir.path / "old.txt").string(), (dir.path / "old.BAK").string()), 0);
    EXPECT_EQ(CopyFileOver((dir.path / "new.txt").string(), (dir.path / "old.BAK").string()), 0);
    EXPECT_EQ(readFile(dir.path / "old.BAK"), "new text");
}

TEST(WorkFiles, TheReplacedFileKeepsItsOwner) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another owner";
    TempDirectory dir;
    std::ofstream(dir.path / "new.txt") << "new text";
    std::ofstream(dir.path / "old.txt") << "old text";
    ASSERT_EQ(chown((dir.path / "old.txt").c_str(), 65534, 65534), 0);
    EXPECT_EQ(CopyFileOver((dir.path / "new.txt").string(), (dir.path / "old.txt").string()), 0);
    struct stat info {};
    ASSERT_EQ(stat((dir.path / "old.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
    EXPECT_EQ(readFile(dir.path / "old.txt"), "new text");
}

TEST(WorkFiles, AFullDiskIsDiskFull) {
    EXPECT_EQ(DosErrorFromErrno(ENOSPC), 98);
    EXPECT_EQ(DosErrorFromErrno(ENOENT), 2);
    EXPECT_EQ(DosErrorFromErrno(0), 0);
}

} // namespace
} // namespace checker
