/*
 * Exercises the file handling behind a check on real files in a temporary directory: creating a
 * private work file, reading lines with their ends, and putting the work file's text in place of
 * the original. ReplaceText is tested for what it must preserve, such as links, mode and owner,
 * and for leaving the text and an older backup untouched when it fails. Failures are reported as
 * DOS-style numbers, 0 meaning success, 2 a missing file and 5 denied access.
 */
#include "checker/work_files.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/scoped_state.h"
#include "tests/support/temp_dir.h"

namespace checker {
namespace {

namespace fs = std::filesystem;

using test_support::readFile;

// temp must stay ahead of path, which is initialised from it. Entries counts hidden files too, so
// a temporary copy left behind by a replace shows up in the number.
struct TempDirectory {
    test_support::TempDir temp;
    fs::path path = temp.path;
    std::size_t Entries() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(path), fs::directory_iterator()));
    }
};

TEST(WorkFiles, Names) {
    // The number is padded with blanks to five places, so names in the range used here have the
    // same length, eight characters before the dot.
    EXPECT_EQ(WorkFileName(7), "xxx    7.$$$");
    EXPECT_EQ(WorkFileName(63999), "xxx63999.$$$");
}

TEST(WorkFiles, WorkFileIsPrivateAndNew) {
    TempDirectory dir;
    // Work files are created under a bare name in the current directory. This object comes after
    // dir so that it is destroyed first, before the directory it points to.
    test_support::ScopedCurrentDirectory here(dir.path.string());
    std::mt19937 random(1);
    // The first name the generator gives is taken already: the next one is used.
    std::mt19937 peek(1);
    // With equal seeds, peek gives the number that random will give first, as long as the range
    // here matches the one Create draws from. Change both together, or the collision is no longer
    // tested.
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
    // The mask drops the file type bits from st_mode. The rest must be read and write for the
    // owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(readFile(dir.path / work.Name()), "line\r\n");
    EXPECT_EQ(readFile(dir.path / taken), "someone's");
    work.Remove();
    EXPECT_FALSE(fs::exists(dir.path / work.Name()));
}

TEST(WorkFiles, LinesKeepTheirEnds) {
    TempDirectory dir;
    std::ofstream(dir.path / "t.txt", std::ios::binary) << "a\r\nb\n\nc";
    LineReader reader;
    ASSERT_EQ(reader.Open((dir.path / "t.txt").string()), 0);
    EXPECT_EQ(reader.Size(), 7);
    std::string text, ending, all;
    // An empty line still returns true, with an empty text and its own ending, so only the return
    // value tells the end of the file. The last line has no line end and is delivered with an
    // empty ending.
    while (reader.ReadLine(text, ending))
        all += "[" + text + "|" + (ending == "\r\n" ? "crlf" : ending == "\n" ? "lf" : "") + "]";
    EXPECT_EQ(all, "[a|crlf][b|lf][|lf][c|]");
    // ReadLine returning false could also mean a failed read; 0 here shows that it was the end.
    EXPECT_EQ(reader.Error(), 0);
    EXPECT_EQ(reader.Open((dir.path / "none.txt").string()), 2);
    EXPECT_EQ(reader.Open(dir.path.string()), 5) << "a directory is no text file";
}

// The text is written through its link and every other name of it sees the corrections; the
// backup stands beside the file the link ends at.
TEST(WorkFiles, ReplaceTextKeepsLinksHardLinksAndMode) {
    TempDirectory dir;
    std::ofstream(dir.path / "work") << "new text";
    std::ofstream(dir.path / "old.txt") << "old text";
    chmod((dir.path / "old.txt").c_str(), 0640);
    fs::create_hard_link(dir.path / "old.txt", dir.path / "other.txt");
    fs::create_symlink("old.txt", dir.path / "link.txt");
    EXPECT_EQ(ReplaceText((dir.path / "work").string(), (dir.path / "link.txt").string(), true), 0);
    EXPECT_TRUE(fs::is_symlink(dir.path / "link.txt"));
    EXPECT_EQ(readFile(dir.path / "old.txt"), "new text");
    // Both hard links show the new text only if the existing file is written in place. Renaming a
    // new file over old.txt would leave other.txt with the old text.
    EXPECT_EQ(readFile(dir.path / "other.txt"), "new text");
    EXPECT_EQ(readFile(dir.path / "old.BAK"), "old text");
    struct stat info {};
    ASSERT_EQ(stat((dir.path / "old.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    // The five are work, old.txt, other.txt, link.txt and old.BAK; the work file is not removed by
    // the replace.
    EXPECT_EQ(dir.Entries(), 5u) << "no copy left beside it";
}

// In a shared folder another user plants report.BAK as a link to a file of the victim's.
TEST(WorkFiles, APlantedBackupLinkIsReplacedNotFollowed) {
    TempDirectory dir;
    std::ofstream(dir.path / "work") << "corrected";
    std::ofstream(dir.path / "report.txt") << "report";
    std::ofstream(dir.path / "important.txt") << "the victim's";
    fs::create_symlink("important.txt", dir.path / "report.BAK");
    // A backup written through the link would leave "report" in important.txt. The link itself has
    // to give way to a regular file.
    EXPECT_EQ(ReplaceText((dir.path / "work").string(), (dir.path / "report.txt").string(), true),
              0);
    EXPECT_EQ(readFile(dir.path / "important.txt"), "the victim's");
    EXPECT_FALSE(fs::is_symlink(dir.path / "report.BAK"));
    EXPECT_EQ(readFile(dir.path / "report.BAK"), "report");
    EXPECT_EQ(readFile(dir.path / "report.txt"), "corrected");
}

TEST(WorkFiles, AFailedReplaceLeavesTheTextAndItsBackupAlone) {
    TempDirectory dir;
    std::ofstream(dir.path / "work") << "new text";
    std::ofstream(dir.path / "old.txt") << "old text";
    std::ofstream(dir.path / "old.BAK") << "older";
    EXPECT_EQ(ReplaceText((dir.path / "missing").string(), (dir.path / "old.txt").string(), true),
              2);
    EXPECT_NE(ReplaceText((dir.path / "work").string(), (dir.path / "no/dir.txt").string(), true),
              0);
    chmod((dir.path / "old.txt").c_str(), 0444);
    EXPECT_EQ(ReplaceText((dir.path / "work").string(), (dir.path / "old.txt").string(), true), 5);
    EXPECT_EQ(readFile(dir.path / "old.txt"), "old text");
    // The older backup may be overwritten only once the replace can go ahead, or a failure would
    // cost the user the previous version.
    EXPECT_EQ(readFile(dir.path / "old.BAK"), "older");
    EXPECT_EQ(dir.Entries(), 3u) << "no copy left beside it";
}

TEST(WorkFiles, TheReplacedFileKeepsItsOwner) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another owner";
    TempDirectory dir;
    std::ofstream(dir.path / "work") << "new text";
    std::ofstream(dir.path / "old.txt") << "old text";
    // The owner is changed to one that differs from the user running the test; otherwise a newly
    // created file would pass too.
    ASSERT_EQ(chown((dir.path / "old.txt").c_str(), 65534, 65534), 0);
    EXPECT_EQ(ReplaceText((dir.path / "work").string(), (dir.path / "old.txt").string(), false), 0);
    struct stat info {};
    ASSERT_EQ(stat((dir.path / "old.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
    EXPECT_EQ(readFile(dir.path / "old.txt"), "new text");
}

TEST(WorkFiles, CheckRewriteNamesWhatStandsInTheWay) {
    TempDirectory dir;
    std::ofstream(dir.path / "text.txt") << "text";
    // The string starts filled to show that success empties it and does not just leave it alone.
    std::string problem = "stale";
    EXPECT_EQ(CheckRewrite((dir.path / "text.txt").string(), true, problem), 0);
    EXPECT_EQ(problem, "");
    chmod((dir.path / "text.txt").c_str(), 0444);
    EXPECT_EQ(CheckRewrite((dir.path / "text.txt").string(), false, problem), 5);
    EXPECT_EQ(problem, "Can NOT write file - ");
}

TEST(WorkFiles, AFullDiskIsDiskFull) {
    // A full disk gets a number of its own, while an errno of 0 stays 0, so success passes through
    // the conversion unchanged.
    EXPECT_EQ(DosErrorFromErrno(ENOSPC), 98);
    EXPECT_EQ(DosErrorFromErrno(ENOENT), 2);
    EXPECT_EQ(DosErrorFromErrno(0), 0);
}

} // namespace
} // namespace checker
