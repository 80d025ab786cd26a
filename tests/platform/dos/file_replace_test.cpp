/*
 * Saves text through dos::replaceFile and its companions on real files, then looks at what stands
 * on disk. Most of the work is a table of cases: each builds a folder through Place, a forked
 * child performs the save with its own user and size limit, and the parent compares the child's
 * exit code and the folder with what the case expects. The fork keeps dropped privileges and
 * lowered limits out of the test process. Cases that the machine cannot host are skipped and
 * listed instead of failing. The later tests call the same functions directly for new files,
 * refusals, planted links and file stamps.
 */
#include "platform/dos/file_replace.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/dos/dos.h"
#include "tests/support/temp_dir.h"

namespace {

using test_support::readFile;
using test_support::TempDir;

// The ordinary user a case may save as, a second user whose files those are, and a group both
// belong to. None needs a passwd entry.
constexpr uid_t userId = 65534;
constexpr gid_t userGroup = 65534;
constexpr uid_t otherId = 65533;
constexpr gid_t sharedGroup = 65532;

// 13 bytes, against 10000 for the new text. With 4096-byte pages the old file holds one page and
// the new text needs three, so even a save in place must find more room.
const std::string oldText = "the old text\n";
const std::string olderBackup = "an older backup\n";
// Longer than a page, so that saving it needs room the old file does not have.
const std::string newText(10000, 'n');
// Lies between the two texts: the old one fits under it, so a backup copy of it could still be
// written, but the new one does not.
constexpr rlim_t sizeLimit = 4096;

// One case's folder and what its set-up saw before the save.
struct Place {
    // Holds no trailing slash, because at() puts one in.
    std::string dir;
    // Filled by remember() before the save. The checks read it with at(), which throws for a name
    // that was not remembered.
    std::map<std::string, struct stat> before;

    std::string at(const std::string& name) const { return dir + "/" + name; }
    // The mode is set by chmod after the file is written, since fopen creates files under the
    // umask. A failed ASSERT leaves only this helper, and the set-up that called it runs on.
    void write(const std::string& name, const std::string& bytes, mode_t mode = 0644) const {
        FILE* f = std::fopen(at(name).c_str(), "wb");
        ASSERT_NE(f, nullptr) << name;
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        ASSERT_EQ(::chmod(at(name).c_str(), mode), 0);
    }
    void link(const std::string& to, const std::string& name) const {
        ASSERT_EQ(::symlink(to.c_str(), at(name).c_str()), 0) << name;
    }
    void own(const std::string& name, uid_t uid, gid_t gid) const {
        // lchown changes the name itself, so a link would get the new owner and its target would
        // not.
        ASSERT_EQ(::lchown(at(name).c_str(), uid, gid), 0) << name;
    }
    void remember(const std::string& name) {
        ASSERT_EQ(::lstat(at(name).c_str(), &before[name]), 0) << name;
    }
    std::string read(const std::string& name) const {
        struct stat st;
        return ::lstat(at(name).c_str(), &st) == 0 ? readFile(at(name)) : "<none>";
    }
    // What name holds, told short: "old", "new", "older" (the backup before the save), or the
    // bytes themselves.
    std::string holds(const std::string& name) const {
        const std::string bytes = read(name);
        return bytes == oldText       ? "old"
               : bytes == newText     ? "new"
               : bytes == olderBackup ? "older"
                                      : bytes;
    }
    // Looks at a link itself, not at its target. The value is zeroed first so that a failed lstat
    // gives defined fields. EXPECT is used because ASSERT works only in functions that return
    // void.
    struct stat info(const std::string& name) const {
        struct stat st {};
        EXPECT_EQ(::lstat(at(name).c_str(), &st), 0) << name;
        return st;
    }
    // Gives the raw text of the link. If a save had put a regular file where the link was,
    // readlink would fail and the answer would be "<no link>".
    std::string linkText(const std::string& name) const {
        char text[256];
        const ssize_t n = ::readlink(at(name).c_str(), text, sizeof text);
        return n < 0 ? "<no link>" : std::string(text, static_cast<std::size_t>(n));
    }
    // Every name in the folder: a failed save leaves no work file behind.
    std::vector<std::string> names(const std::string& sub = "") const {
        std::vector<std::string> found;
        if (DIR* d = ::opendir((sub.empty() ? dir : at(sub)).c_str())) {
            while (dirent* e = ::readdir(d))
                if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                    found.push_back(e->d_name);
            ::closedir(d);
        }
        // readdir promises no order, so the names are sorted by byte value. Expected lists must be
        // written the same way: "notes.BAK" comes before "notes.txt" because 'B' (66) is below 't'
        // (116).
        std::sort(found.begin(), found.end());
        return found;
    }
};

using Names = std::vector<std::string>;

// Self leaves the child's identity as it is. User makes the child drop to userId, which works only
// when the tests run as root, so the cases that use it also set needsRoot.
enum class Saver {
    Self, // whoever runs the tests
    User, // the ordinary user, in the shared group
};

// SizeLimit is applied inside the child and ends with it. FullDisk is mounted by the parent over
// the case's folder, so the parent must unmount it again.
enum class Room {
    Plenty,
    SizeLimit, // files may not grow past sizeLimit bytes
    FullDisk,  // the folder is a small file system filled to the last byte
};

// One row of the table. The two functions are lambdas without captures, as a plain function
// pointer requires, so whatever check needs to know from before the save has to travel in Place.
struct Case {
    const char* name;
    Saver saver;
    Room room;
    bool needsRoot; // to give files to other users
    void (*setUp)(Place&);
    const char* saved; // the name replaceFile is given
    // The exit code expected of the child: 0 for a finished save, otherwise the DOS error code.
    std::uint16_t code;
    void (*check)(const Place&);
};

const Case cases[] = {
    {"mode 0600 kept, previous text as the backup", Saver::Self, Room::Plenty, false,
     [](Place& p) {
         p.write("notes.txt", oldText, 0600);
         p.write("notes.BAK", olderBackup);
     },
     "notes.txt", 0,
     [](const Place& p) {
         EXPECT_EQ(p.holds("notes.txt"), "new");
         // 07777 keeps the permission, set-id and sticky bits and drops the file type. A file
         // created afresh with the usual 0644 would fail here.
         EXPECT_EQ(p.info("notes.txt").st_mode & 07777, 0600u);
         EXPECT_EQ(p.holds("notes.BAK"), "old");
         EXPECT_EQ(p.names(), (Names{"notes.BAK", "notes.txt"}));
     }},
    {"a link is written through; the backup stands beside its target", Saver::Self, Room::Plenty,
     false,
     [](Place& p) {
         ASSERT_EQ(::mkdir(p.at("real").c_str(), 0755), 0);
         p.write("real/notes.txt", oldText, 0640);
         // The link text is relative, and the system reads it from the folder in which the link
         // lies.
         p.link("real/notes.txt", "notes.txt");
     },
     "notes.txt", 0,
     [](const Place& p) {
         // Had the save renamed a new file over the link, the link would be gone and
         // real/notes.txt would still hold the old text.
         EXPECT_EQ(p.linkText("notes.txt"), "real/notes.txt");
         EXPECT_EQ(p.holds("real/notes.txt"), "new");
         EXPECT_EQ(p.info("real/notes.txt").st_mode & 07777, 0640u);
         EXPECT_EQ(p.holds("real/notes.BAK"), "old");
         EXPECT_EQ(p.names(), (Names{"notes.txt", "real"}));
         EXPECT_EQ(p.names("real"), (Names{"notes.BAK", "notes.txt"}));
     }},
    {"a chain of links across folders", Saver::Self, Room::Plenty, false,
     [](Place& p) {
         ASSERT_EQ(::mkdir(p.at("a").c_str(), 0755), 0);
         ASSERT_EQ(::mkdir(p.at("b").c_str(), 0755), 0);
         p.write("b/text.txt", oldText);
         // This text counts from folder a, where step lies: first.txt leads to a/step, then to
         // a/../b/text.txt, which is b/text.txt. Read from the case's own folder it would lead
         // outside that folder.
         p.link("../b/text.txt", "a/step");
         p.link("a/step", "first.txt");
     },
     "first.txt", 0,
     [](const Place& p) {
         EXPECT_EQ(p.linkText("first.txt"), "a/step");
         EXPECT_EQ(p.linkText("a/step"), "../b/text.txt");
         EXPECT_EQ(p.holds("b/text.txt"), "new");
         EXPECT_EQ(p.holds("b/text.BAK"), "old");
         // Neither a backup nor a work file may be left beside the link in the middle of the
         // chain.
         EXPECT_EQ(p.names("a"), (Names{"step"}));
     }},
    {"a link to a name not there yet creates the file behind it", Saver::Self, Room::Plenty, false,
     [](Place& p) {
         ASSERT_EQ(::mkdir(p.at("real").c_str(), 0755), 0);
         p.link("real/new.txt", "new.txt");
     },
     "new.txt", 0,
     [](const Place& p) {
         EXPECT_EQ(p.linkText("new.txt"), "real/new.txt");
         EXPECT_EQ(p.holds("real/new.txt"), "new");
         // No backup appears, as there was no earlier text to keep.
         EXPECT_EQ(p.names("real"), (Names{"new.txt"}));
     }},
    {"every name of a hard-linked file sees the new text", Saver::Self, Room::Plenty, false,
     [](Place& p) {
         p.write("a.txt", oldText);
         ASSERT_EQ(::link(p.at("a.txt").c_str(), p.at("b.txt").c_str()), 0);
         p.remember("a.txt");
     },
     "a.txt", 0,
     [](const Place& p) {
         EXPECT_EQ(p.holds("a.txt"), "new");
         EXPECT_EQ(p.holds("b.txt"), "new");
         // The same inode shows that the file was written in place. Renaming a new file over a.txt
         // would give that name a new inode and leave b.txt with the old text.
         EXPECT_EQ(p.info("a.txt").st_ino, p.before.at("a.txt").st_ino);
         EXPECT_EQ(p.holds("a.BAK"), "old");
         EXPECT_EQ(p.names(), (Names{"a.BAK", "a.txt", "b.txt"}));
     }},
    {"another user's group-shared file keeps its owner, group and mode", Saver::User, Room::Plenty,
     true,
     [](Place& p) {
         p.write("shared.txt", oldText, 0660);
         // The saver is neither root nor the owner and may write only through the group's bits in
         // 0660. It could not give a new file to otherId, so a replacement by rename would lose
         // the owner.
         p.own("shared.txt", otherId, sharedGroup);
         p.remember("shared.txt");
     },
     "shared.txt", 0,
     [](const Place& p) {
         const struct stat st = p.info("shared.txt");
         EXPECT_EQ(st.st_uid, otherId);
         EXPECT_EQ(st.st_gid, sharedGroup);
         EXPECT_EQ(st.st_mode & 07777, 0660u);
         EXPECT_EQ(st.st_ino, p.before.at("shared.txt").st_ino);
         EXPECT_EQ(p.holds("shared.txt"), "new");
         EXPECT_EQ(p.holds("shared.BAK"), "old");
         // A file the saver creates here would normally take userGroup. Keeping sharedGroup is
         // possible for an ordinary user because the saver is a member of that group.
         EXPECT_EQ(p.info("shared.BAK").st_gid, sharedGroup) << "the group may read the backup";
         EXPECT_EQ(p.info("shared.BAK").st_mode & 07777, 0660u);
     }},
    {"an own read-only file is refused", Saver::Self, Room::Plenty, false,
     [](Place& p) {
         // When the tests run as root the system would let this write through, so the refusal has
         // to come from the file's mode and not from a failed open.
         p.write("ro.txt", oldText, 0444);
         p.write("ro.BAK", olderBackup);
     },
     "ro.txt", dos::errAccessDenied,
     [](const Place& p) {
         EXPECT_EQ(p.holds("ro.txt"), "old");
         EXPECT_EQ(p.holds("ro.BAK"), "older");
         EXPECT_EQ(p.names(), (Names{"ro.BAK", "ro.txt"}));
     }},
    {"another user's 0644 file in a folder the saver may write is refused", Saver::User,
     Room::Plenty, true,
     [](Place& p) {
         // The folder's mode is 0777, so the saver could rename a new file over this one although
         // it may not write to it. The case demands that the file's own permissions decide.
         p.write("theirs.txt", oldText, 0644);
         p.own("theirs.txt", otherId, otherId);
         p.write("theirs.BAK", olderBackup);
         p.own("theirs.BAK", otherId, otherId);
     },
     "theirs.txt", dos::errAccessDenied,
     [](const Place& p) {
         EXPECT_EQ(p.holds("theirs.txt"), "old");
         EXPECT_EQ(p.info("theirs.txt").st_uid, otherId);
         EXPECT_EQ(p.holds("theirs.BAK"), "older");
         EXPECT_EQ(p.names(), (Names{"theirs.BAK", "theirs.txt"}));
     }},
    {"a folder that takes no new file: written in place, without a backup", Saver::User,
     Room::Plenty, true,
     [](Place& p) {
         p.write("own.txt", oldText, 0644);
         p.own("own.txt", userId, userGroup);
         p.remember("own.txt");
         // With 0755 the saver can enter the folder but can create neither a work file nor a
         // backup in it. What remains writable is the existing file, which the saver owns.
         ASSERT_EQ(::chmod(p.dir.c_str(), 0755), 0); // the folder stays root's
     },
     "own.txt", 0,
     [](const Place& p) {
         EXPECT_EQ(p.holds("own.txt"), "new");
         EXPECT_EQ(p.info("own.txt").st_ino, p.before.at("own.txt").st_ino);
         // BestEffort turns the missing backup into a success. With BackupRule::Required,
         // checkReplaceable answers errAccessDenied for such a folder, as a later test shows.
         EXPECT_EQ(p.names(), (Names{"own.txt"}));
     }},
    {"a backup name someone planted as a link is replaced, not followed", Saver::Self, Room::Plenty,
     false,
     [](Place& p) {
         p.write("victim.txt", "someone's own\n");
         p.write("report.txt", oldText);
         p.link("victim.txt", "report.BAK");
     },
     "report.txt", 0,
     [](const Place& p) {
         EXPECT_EQ(p.read("victim.txt"), "someone's own\n");
         // info() does not follow links, so this holds only if the link itself gave way to a
         // regular file.
         EXPECT_TRUE(S_ISREG(p.info("report.BAK").st_mode));
         EXPECT_EQ(p.holds("report.BAK"), "old");
         EXPECT_EQ(p.holds("report.txt"), "new");
     }},
    {"a size limit leaves the file and its backup as they were", Saver::Self, Room::SizeLimit,
     false,
     [](Place& p) {
         p.write("big.txt", oldText, 0640);
         p.write("big.BAK", olderBackup);
     },
     "big.txt", dos::errDiskFull,
     [](const Place& p) {
         EXPECT_EQ(p.holds("big.txt"), "old");
         EXPECT_EQ(p.info("big.txt").st_mode & 07777, 0640u);
         // A save that moved the old text over the backup before it failed would show "old" here.
         EXPECT_EQ(p.holds("big.BAK"), "older");
         EXPECT_EQ(p.names(), (Names{"big.BAK", "big.txt"}));
     }},
    {"a size limit in place (hard links) changes nothing either", Saver::Self, Room::SizeLimit,
     false,
     [](Place& p) {
         p.write("a.txt", oldText);
         // The second name calls for a write in place, where no untouched original is left to fall
         // back on once writing has begun.
         ASSERT_EQ(::link(p.at("a.txt").c_str(), p.at("b.txt").c_str()), 0);
         p.write("a.BAK", olderBackup);
     },
     "a.txt", dos::errDiskFull,
     [](const Place& p) {
         // A write in place that stopped halfway would leave part of the new text, and holds()
         // would then return those bytes instead of "old".
         EXPECT_EQ(p.holds("a.txt"), "old");
         EXPECT_EQ(p.holds("b.txt"), "old");
         EXPECT_EQ(p.holds("a.BAK"), "older");
         EXPECT_EQ(p.names(), (Names{"a.BAK", "a.txt", "b.txt"}));
     }},
    {"a full disk leaves the file and its backup as they were", Saver::Self, Room::FullDisk, false,
     [](Place& p) {
         p.write("full.txt", oldText);
         p.write("full.BAK", olderBackup);
     },
     "full.txt", dos::errDiskFull,
     [](const Place& p) {
         EXPECT_EQ(p.holds("full.txt"), "old");
         EXPECT_EQ(p.holds("full.BAK"), "older");
         // "filler" is the file with which fill() used up the disk. A forgotten work file would
         // show as a fourth name.
         EXPECT_EQ(p.names(), (Names{"filler", "full.BAK", "full.txt"}));
     }},
    {"a full disk in place (hard links) changes nothing either", Saver::Self, Room::FullDisk, false,
     [](Place& p) {
         p.write("a.txt", oldText);
         ASSERT_EQ(::link(p.at("a.txt").c_str(), p.at("b.txt").c_str()), 0);
         p.write("a.BAK", olderBackup);
     },
     "a.txt", dos::errDiskFull,
     [](const Place& p) {
         EXPECT_EQ(p.holds("a.txt"), "old");
         EXPECT_EQ(p.holds("b.txt"), "old");
         EXPECT_EQ(p.holds("a.BAK"), "older");
         EXPECT_EQ(p.names(), (Names{"a.BAK", "a.txt", "b.txt", "filler"}));
     }},
};

// Exit codes of the saving child that are not DOS codes.
constexpr int childCannotBecomeUser = 250;
// Both values must stay apart from the DOS codes that replaceFile can return, because all of them
// share the child's one exit status.
constexpr int childCannotReachFolder = 251;

// Runs the save in a child: with its size limit, as its user. Returns the child's exit code.
int saveInChild(const Case& c, const Place& p) {
    // The child leaves through _exit, so it does not flush output buffers copied from the parent
    // or run the parent's exit handlers.
    const pid_t child = ::fork();
    if (child == 0) {
        // By default this signal kills a process that writes past its limit. Ignored, it lets the
        // write fail with an error that replaceFile can report. A killed child would make this
        // function return -1.
        std::signal(SIGXFSZ, SIG_IGN); // as both programs do
        if (c.room == Room::SizeLimit) {
            const struct rlimit limit = {sizeLimit, sizeLimit};
            (void)::setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (c.saver == Saver::User) {
            const gid_t groups[] = {sharedGroup};
            // The order matters: once setuid has given up root, the process may no longer change
            // its groups.
            if (::setgroups(1, groups) != 0 || ::setgid(userGroup) != 0 || ::setuid(userId) != 0)
                ::_exit(childCannotBecomeUser);
            // A temporary folder below a closed parent would make the save fail for reasons
            // outside the case, so it gets a code of its own and leads to a skip.
            if (::access(p.dir.c_str(), X_OK) != 0)
                ::_exit(childCannotReachFolder);
        }
        dos::NewContents contents;
        // The text goes in as two pieces of 100 and 9900 bytes, so a finished save must have
        // written both in the right order. The views point into newText, which outlives the call.
        contents.first = std::string_view(newText).substr(0, 100);
        contents.second = std::string_view(newText).substr(100);
        ::_exit(dos::replaceFile(p.at(c.saved).c_str(), contents, dos::BackupRule::BestEffort));
    }
    int status = 0;
    // Covers a failed fork, a failed wait and a child ended by a signal. The -1 equals no expected
    // code, since those are unsigned.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    // An exit status carries only 8 bits, so codes up to 255 come through unchanged.
    return WEXITSTATUS(status);
}

// A small file system of its own on dir, seen by this test process only, filled to the last
// byte once the set-up has written its files. False when this machine allows no such mount.
bool mountSmallDisk(const std::string& dir) {
    // -1 means not tried yet, 0 refused, 1 done. The process moves to its own mount namespace
    // once, and later calls only mount. The move must come before the remount as private, which
    // would otherwise act on the mounts of the whole machine. Without the private step, the new
    // mounts could spread back to it.
    static int separate = -1;
    if (separate < 0)
        separate = ::unshare(CLONE_NEWNS) == 0 &&
                   ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return separate == 1 && ::mount("quibren-test", dir.c_str(), "tmpfs", 0, "size=64k") == 0;
}

// Runs after the set-up, whose files need room themselves, and before the save.
void fill(const Place& p) {
    FILE* f = std::fopen(p.at("filler").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // Without a buffer each block goes to the disk at once, so the short count appears as soon as
    // the space runs out.
    std::setvbuf(f, nullptr, _IONBF, 0);
    const std::string block(512, 'f');
    while (std::fwrite(block.data(), 1, block.size(), f) == block.size()) {
    }
    std::fclose(f);
    // What a block could not take, single bytes may still.
    const int fd = ::open(p.at("filler").c_str(), O_WRONLY | O_APPEND);
    while (::write(fd, "f", 1) == 1) {
    }
    ::close(fd);
}

TEST(FileReplace, WhatStandsOnDiskAfterASave) {
    TempDir top;
    ASSERT_FALSE(top.path.empty());
    // The ordinary user must be able to pass through this folder to reach the cases below it.
    ASSERT_EQ(::chmod(top.path.c_str(), 0755), 0);
    const bool root = ::geteuid() == 0;
    std::vector<std::string> skipped;
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Place p;
        p.dir = top.path + "/case" + std::to_string(index++);
        ASSERT_EQ(::mkdir(p.dir.c_str(), 0777), 0);
        // mkdir's mode is cut by the umask: 0777 under 022 becomes 0755, and then the ordinary
        // user could create no file here.
        ASSERT_EQ(::chmod(p.dir.c_str(), 0777), 0);
        // Decided before the set-up, whose lchown would fail without root and count as a test
        // failure.
        if (c.needsRoot && !root) {
            skipped.push_back(std::string(c.name) + ": only root can give files to other users");
            continue;
        }
        if (c.room == Room::FullDisk && !mountSmallDisk(p.dir)) {
            skipped.push_back(std::string(c.name) + ": no small file system can be mounted here");
            continue;
        }
        c.setUp(p);
        if (c.room == Room::FullDisk)
            fill(p);
        const int code = saveInChild(c, p);
        if (code == childCannotBecomeUser || code == childCannotReachFolder) {
            skipped.push_back(std::string(c.name) +
                              (code == childCannotBecomeUser
                                   ? ": cannot become an ordinary user"
                                   : ": the temporary folder is closed to an ordinary user"));
            continue;
        }
        EXPECT_EQ(code, c.code);
        c.check(p);
        // Comes after the check, because unmounting discards the files on it. It also has to
        // happen before the folder is removed, since a mount point in use cannot be deleted.
        if (c.room == Room::FullDisk)
            (void)::umount(p.dir.c_str());
    }
    for (const std::string& s : skipped)
        std::printf("skipped: %s\n", s.c_str());
    // The test counts as skipped only if no case ran at all. With some cases skipped it can still
    // pass, and the printed list tells which.
    if (skipped.size() == std::size(cases))
        GTEST_SKIP() << "no case could run on this machine";
}

TEST(FileReplace, NewContentsFromAFileAndANewFilesMode) {
    TempDir dir;
    dir.write("work", "corrected\n");
    // Fixes the umask so that the mode of a new file is known: 0666 without the bits of 022 is
    // 0644, the value expected below.
    const mode_t mask = ::umask(022);
    // The third member names a file to take the text from. Here that file does not exist, so the
    // save must fail.
    EXPECT_NE(dos::replaceFile(dir.file("text.txt").c_str(),
                               dos::NewContents{"", "", dir.file("none").c_str()},
                               dos::BackupRule::Required),
              0);
    EXPECT_EQ(dir.read("text.txt"), "");
    dos::ReplaceReport report;
    ASSERT_EQ(dos::replaceFile(dir.file("text.txt").c_str(),
                               dos::NewContents{"", "", dir.file("work").c_str()},
                               dos::BackupRule::Required, &report),
              0);
    ::umask(mask);
    EXPECT_EQ(dir.read("text.txt"), "corrected\n");
    // Also shows that the failed call above left no text.txt behind.
    EXPECT_FALSE(report.existed);
    EXPECT_TRUE(report.backup.empty()) << "a new file has nothing to back up";
    struct stat st;
    ASSERT_EQ(::stat(dir.file("text.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    // A file that already carries the backup's name has none of its own.
    ASSERT_EQ(dos::replaceFile(dir.file("old.BAK").c_str(), dos::NewContents{"x", ""},
                               dos::BackupRule::Required, &report),
              0);
    // This time the file exists and has text to lose. Its backup name would be its own name, so
    // even Required succeeds without a backup.
    ASSERT_EQ(dos::replaceFile(dir.file("old.BAK").c_str(), dos::NewContents{"y", ""},
                               dos::BackupRule::Required, &report),
              0);
    EXPECT_TRUE(report.backup.empty());
    EXPECT_EQ(dir.read("old.BAK"), "y");
}

TEST(FileReplace, WhatCannotBeReplaced) {
    TempDir dir;
    ASSERT_EQ(::mkdir(dir.file("folder").c_str(), 0755), 0);
    // The two links point at each other, so following them never reaches a file.
    ASSERT_EQ(::symlink("loop2", dir.file("loop1").c_str()), 0);
    ASSERT_EQ(::symlink("loop1", dir.file("loop2").c_str()), 0);
    dir.write("ro.txt", "kept");
    ASSERT_EQ(::chmod(dir.file("ro.txt").c_str(), 0444), 0);
    struct Refusal {
        std::string path;
        std::uint16_t code;
    };
    // In the last path a whole folder is missing, yet the expected answer is errFileNotFound.
    // errPathNotFound is what the looping links give.
    const Refusal refusals[] = {
        {dir.file("folder"), dos::errAccessDenied},
        {dir.file("loop1"), dos::errPathNotFound},
        {dir.file("ro.txt"), dos::errAccessDenied},
        {dir.file("no/such/folder.txt"), dos::errFileNotFound},
    };
    for (const Refusal& c : refusals) {
        SCOPED_TRACE(c.path);
        // The check and the save must give the same code, or a caller that checks first would be
        // misled. BackupRule::None leaves the target itself as the only ground for refusal.
        EXPECT_EQ(dos::checkReplaceable(c.path.c_str(), dos::BackupRule::None), c.code);
        EXPECT_EQ(
            dos::replaceFile(c.path.c_str(), dos::NewContents{"x", ""}, dos::BackupRule::None),
            c.code);
    }
    EXPECT_EQ(dir.read("ro.txt"), "kept");
}

// The check before a long job: a writable file in a folder that takes no new file can be
// written, but not given a backup there.
TEST(FileReplace, CheckAsksForTheBackupsFolderOnlyWhenTheBackupIsRequired) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as an ordinary user";
    TempDir dir;
    // The folder still belongs to root, so the ordinary user may enter it but not create a file in
    // it.
    ASSERT_EQ(::chmod(dir.path.c_str(), 0755), 0);
    dir.write("own.txt", "text");
    ASSERT_EQ(::chown(dir.file("own.txt").c_str(), userId, userGroup), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(userGroup) != 0 || ::setuid(userId) != 0)
            ::_exit(childCannotBecomeUser);
        // Assertions made in the child would not reach the parent's test result, so the five
        // answers are folded into one exit code: 0 if all are as expected, 1 if not.
        const std::string own = dir.file("own.txt");
        const char* path = own.c_str();
        ::_exit(dos::checkReplaceable(path, dos::BackupRule::None) == 0 &&
                        dos::checkReplaceable(path, dos::BackupRule::BestEffort) == 0 &&
                        dos::checkReplaceable(path, dos::BackupRule::Required) ==
                            dos::errAccessDenied &&
                        dos::checkReplaceable(dir.file("new.txt").c_str(), dos::BackupRule::None) ==
                            dos::errAccessDenied
                    ? 0
                    : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == childCannotBecomeUser)
        GTEST_SKIP() << "cannot become an ordinary user";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(FileReplace, ANewFileIsNeverWrittenThroughAPlantedLink) {
    TempDir dir;
    dir.write("victim.txt", "someone's own");
    // One link leads to an existing file and the other to nothing. Both names count as taken, and
    // the dangling one is the harder case, because an ordinary create would follow it and make
    // nowhere.txt.
    ASSERT_EQ(::symlink("victim.txt", dir.file("work.$$$").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere.txt", dir.file("dangling.SAV").c_str()), 0);
    EXPECT_EQ(dos::writeNewFile(dir.file("work.$$$").c_str(), "x", 1, 0600), dos::errFileExists);
    EXPECT_EQ(dos::writeNewFile(dir.file("dangling.SAV").c_str(), "x", 1, 0600),
              dos::errFileExists);
    EXPECT_EQ(dir.read("victim.txt"), "someone's own");
    EXPECT_EQ(::access(dir.file("nowhere.txt").c_str(), F_OK), -1);

    ASSERT_EQ(dos::writeNewFile(dir.file("fresh.SAV").c_str(), "text", 4, 0600), 0);
    EXPECT_EQ(dir.read("fresh.SAV"), "text");
    struct stat st;
    ASSERT_EQ(::stat(dir.file("fresh.SAV").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    // /dev/full takes no byte: the half-made file does not stay.
    EXPECT_NE(dos::writeNewFile("/dev/full", "x", 1, 0600), 0);
}

TEST(FileReplace, StampsTellAChangeOfTheSameSize) {
    TempDir dir;
    dir.write("a.txt", "one");
    const dos::FileStamp loaded = dos::fileStampOf(dir.file("a.txt").c_str());
    EXPECT_TRUE(loaded.exists && loaded.regular);
    EXPECT_TRUE(dos::sameFileState(loaded, dos::fileStampOf(dir.file("a.txt").c_str())));
    // Same size, and within the same second: only the nanoseconds tell.
    struct timespec times[2] = {{0, UTIME_OMIT},
                                {loaded.modifiedSeconds, loaded.modifiedNanoseconds + 1}};
    // Nanoseconds may not reach a full second: 999999999 + 1 is carried over as the next second
    // with 0 nanoseconds.
    if (times[1].tv_nsec >= 1000000000)
        times[1] = {loaded.modifiedSeconds + 1, 0};
    ASSERT_EQ(::utimensat(AT_FDCWD, dir.file("a.txt").c_str(), times, 0), 0);
    EXPECT_FALSE(dos::sameFileState(loaded, dos::fileStampOf(dir.file("a.txt").c_str())));
    // Another file under the name, with the old one's size and time.
    const dos::FileStamp second = dos::fileStampOf(dir.file("a.txt").c_str());
    // "two" is as long as "one" and gets the same modification time below, so after the rename the
    // stamp must tell the files apart by something else.
    dir.write("b.txt", "two");
    struct timespec same[2] = {{0, UTIME_OMIT},
                               {second.modifiedSeconds, second.modifiedNanoseconds}};
    ASSERT_EQ(::utimensat(AT_FDCWD, dir.file("b.txt").c_str(), same, 0), 0);
    ASSERT_EQ(::rename(dir.file("b.txt").c_str(), dir.file("a.txt").c_str()), 0);
    EXPECT_FALSE(dos::sameFileState(second, dos::fileStampOf(dir.file("a.txt").c_str())));
    EXPECT_FALSE(dos::sameFileState(second, dos::fileStampOf(dir.file("gone").c_str())));
    // A missing file gives the same state as a default FileStamp, so a default one can stand for a
    // name that is not there yet.
    EXPECT_TRUE(dos::sameFileState(dos::fileStampOf(dir.file("x").c_str()), dos::FileStamp()));
}

} // namespace
