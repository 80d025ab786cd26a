/*
 * Exercises the DOS-style file calls on real files, pipes and /dev/full. The calls return a DOS
 * code, 0 for success, and hand their results back through reference parameters, so the tests
 * check both. Handles pass from an open or create call through reads, writes and seeks to
 * closeFile. Where permissions matter, the tests ask the system itself through stat instead of
 * trusting the layer under test.
 */
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/dos/dos.h"
#include "tests/support/temp_dir.h"

namespace {

using test_support::TempDir;

// Reads once into 256 bytes, so it suits only short files. A failed open comes back as a text that
// matches no expected content and thus shows up in the comparison.
std::string readBack(const std::string& path) {
    std::uint16_t handle = 0;
    if (dos::openFile(path.c_str(), dos::openRead, handle) != 0)
        return "<cannot open>";
    char buffer[256];
    std::size_t actual = 0;
    (void)dos::readFile(handle, buffer, sizeof buffer, actual);
    (void)dos::closeFile(handle);
    return std::string(buffer, actual);
}

TEST(Files, WriteReadSeekAndZeroCountTruncates) {
    TempDir dir;
    std::uint16_t handle = 0;
    ASSERT_EQ(dos::createFile(dir.file("data").c_str(), dos::permPublic, handle), 0);
    // 0 to 2 belong to the standard streams.
    EXPECT_GE(handle, 3);
    std::size_t written = 0;
    ASSERT_EQ(dos::writeFile(handle, "0123456789", 10, written), 0);
    EXPECT_EQ(written, 10u);

    std::uint32_t position = 0;
    ASSERT_EQ(dos::seekFile(handle, 4, dos::SeekFrom::Start, position), 0);
    EXPECT_EQ(position, 4u);
    std::uint32_t size = 0;
    ASSERT_EQ(dos::fileSize(handle, size), 0);
    EXPECT_EQ(size, 10u);
    char buffer[8];
    std::size_t actual = 0;
    // Reads the bytes at 4 and 5 and leaves the position at 6.
    ASSERT_EQ(dos::readFile(handle, buffer, 2, actual), 0);
    ASSERT_EQ(actual, 2u) << "the size query must leave the position at 4";
    EXPECT_EQ(std::string(buffer, 2), "45");

    // Steps back from 6 to 4, the place where the file is to be cut.
    ASSERT_EQ(dos::seekFile(handle, -2, dos::SeekFrom::Current, position), 0);
    // A write of no bytes cuts the file at the current position, as in DOS: the size falls from 10
    // to 4 and "0123" remains. Callers must not pass a count of 0 when they mean to do nothing.
    ASSERT_EQ(dos::writeFile(handle, nullptr, 0, written), 0);
    ASSERT_EQ(dos::fileSize(handle, size), 0);
    EXPECT_EQ(size, 4u);
    // Seeking by 0 from the current place only reports the position, which the cut must not have
    // moved.
    ASSERT_EQ(dos::seekFile(handle, 0, dos::SeekFrom::Current, position), 0);
    EXPECT_EQ(position, 4u);
    ASSERT_EQ(dos::readFile(handle, buffer, sizeof buffer, actual), 0);
    EXPECT_EQ(actual, 0u) << "reading at the end is not an error";
    EXPECT_EQ(dos::commitFile(handle), 0);
    EXPECT_EQ(dos::closeFile(handle), 0);
    EXPECT_EQ(readBack(dir.file("data")), "0123");
}

TEST(Files, BadHandlesAreAnsweredWithCode6) {
    constexpr std::uint16_t bad = 4000; // beyond any descriptor a test process holds
    // A value no call here would produce, so that the check below can tell that a failed call left
    // it alone.
    std::uint32_t size = 12345;
    EXPECT_EQ(dos::fileSize(bad, size), 6);
    EXPECT_EQ(size, 12345u);
    EXPECT_EQ(dos::lastError().code, 6);
    char buffer[4];
    std::size_t count = 0;
    std::uint32_t position = 0;
    std::uint16_t date = 0;
    std::uint16_t time = 0;
    std::uint16_t copy = 0;
    EXPECT_EQ(dos::readFile(bad, buffer, sizeof buffer, count), 6);
    // A count of 0 must not skip the handle check, neither here nor in the empty write below.
    EXPECT_EQ(dos::readFile(bad, buffer, 0, count), 6);
    EXPECT_EQ(dos::writeFile(bad, "x", 1, count), 6);
    EXPECT_EQ(dos::writeFile(bad, nullptr, 0, count), 6);
    EXPECT_EQ(dos::seekFile(bad, 0, dos::SeekFrom::End, position), 6);
    EXPECT_EQ(dos::commitFile(bad), 6);
    EXPECT_EQ(dos::closeFile(bad), 6);
    EXPECT_EQ(dos::getFileTime(bad, date, time), 6);
    EXPECT_EQ(dos::duplicateHandle(bad, copy), 6);
    EXPECT_EQ(dos::lockRegion(bad, 0, 1), 6);
    // 0 is what callers keep for "not open": closing it must not close standard input.
    bool stdinOpen = fcntl(0, F_GETFD) != -1;
    EXPECT_EQ(dos::closeFile(0), 6);
    // Compared with the state before, not with "open", because the tests may be started with
    // standard input closed.
    EXPECT_EQ(fcntl(0, F_GETFD) != -1, stdinOpen);
}

TEST(Files, OpenModesAndCreateErrors) {
    TempDir dir;
    dir.write("present", "abc");
    std::uint16_t handle = 0;
    // The low digit is the kind of access, 0 to 2, and the high one the sharing mode, 0 to 4. So 3
    // and 7 are refused with 12 before the file matters, while 0x42 is valid and the absent file
    // gives 2.
    EXPECT_EQ(dos::openFile(dir.file("present").c_str(), 0x03, handle), 12);
    EXPECT_EQ(dos::openFile(dir.file("present").c_str(), 0x72, handle), 12);
    EXPECT_EQ(dos::openFile(dir.file("absent").c_str(), 0x42, handle), 2);
    EXPECT_EQ(dos::openFile(dir.path.c_str(), dos::openRead, handle), 5) << "a directory";
    // createNewFile must find the name free. The text read back next shows that the refused call
    // did not empty the file.
    EXPECT_EQ(dos::createNewFile(dir.file("present").c_str(), dos::permPrivate, handle), 80);
    EXPECT_EQ(readBack(dir.file("present")), "abc");

    // Read-only access refuses writes.
    ASSERT_EQ(
        dos::openFile(dir.file("present").c_str(), dos::openRead | dos::shareDenyWrite, handle), 0);
    std::size_t written = 0;
    // POSIX answers a write on a read-only descriptor with EBADF, the same error as for a handle
    // that is not open, hence 6 and not 5.
    EXPECT_EQ(dos::writeFile(handle, "x", 1, written), 6);
    EXPECT_EQ(dos::closeFile(handle), 0);
    EXPECT_EQ(dos::closeFile(handle), 6) << "closed twice";

    ASSERT_EQ(dos::createNewFile(dir.file("work").c_str(), dos::permPrivate, handle), 0);
    (void)dos::closeFile(handle);
    struct stat info;
    ASSERT_EQ(stat(dir.file("work").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(Files, OverlongPathsFailWithoutActing) {
    TempDir dir;
    // Each name is short enough for the system; the whole path is not for us.
    std::string longName = dir.file(std::string(dos::maxPath + 1 - dir.path.size(), 'n'));
    // A folder path of 20 characters gets a name of maxPath - 19, and with the slash the sum is 20
    // + 1 + maxPath - 19 = maxPath + 2.
    ASSERT_EQ(longName.size(), dos::maxPath + 2);
    std::uint16_t handle = 0;
    EXPECT_EQ(dos::createFile(longName.c_str(), dos::permPublic, handle), dos::errNameTooLong);
    EXPECT_EQ(dos::createNewFile(longName.c_str(), dos::permPublic, handle), dos::errNameTooLong);
    EXPECT_EQ(dos::makeDirectory(longName.c_str()), dos::errNameTooLong);
    dos::FindData found;
    // 18 is the DOS code for no more files. A call that cut the path short and went on would have
    // left an entry for this search to find.
    EXPECT_EQ(dos::findFirst((dir.path + "/*").c_str(), dos::attrHidden, found), 18)
        << "nothing was created under a shorter name";
}

TEST(Files, CreateUniqueFile) {
    TempDir dir;
    char first[dos::maxPath + 1];
    char second[dos::maxPath + 1];
    std::uint16_t a = 0;
    std::uint16_t b = 0;
    ASSERT_EQ(dos::createUniqueFile(dir.path.c_str(), ".swap", first, sizeof first, a), 0);
    // The same folder with a trailing slash must not lead to a doubled one in the name.
    ASSERT_EQ(dos::createUniqueFile((dir.path + "/").c_str(), ".swap", second, sizeof second, b),
              0);
    (void)dos::closeFile(a);
    (void)dos::closeFile(b);
    EXPECT_STRNE(first, second);
    std::string prefix = dir.path + "/.swap";
    // rfind with position 0 tests whether the name starts with the prefix.
    EXPECT_EQ(std::string(first).rfind(prefix, 0), 0u);
    // The part that makes the name unique is 8 characters long.
    EXPECT_EQ(std::strlen(first), prefix.size() + 8);
    struct stat info;
    ASSERT_EQ(stat(first, &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // Too small for the folder and name together, so the call must fail and not hand back a
    // shortened name.
    char small[8];
    EXPECT_EQ(dos::createUniqueFile(dir.path.c_str(), "w", small, sizeof small, a),
              dos::errNameTooLong);
}

TEST(Files, RenameNeverReplaces) {
    TempDir dir;
    dir.write("report.txt", "new");
    dir.write("report.BAK", "old");
    // The plain POSIX rename would silently replace the target. This layer answers 80, file
    // exists, so a caller must delete the old backup first, as the next steps do.
    EXPECT_EQ(dos::renameFile(dir.file("report.txt").c_str(), dir.file("report.BAK").c_str()), 80);
    EXPECT_EQ(readBack(dir.file("report.BAK")), "old");
    ASSERT_EQ(dos::deleteFile(dir.file("report.BAK").c_str()), 0);
    EXPECT_EQ(dos::deleteFile(dir.file("report.BAK").c_str()), 2);
    ASSERT_EQ(dos::renameFile(dir.file("report.txt").c_str(), dir.file("report.BAK").c_str()), 0);
    EXPECT_EQ(readBack(dir.file("report.BAK")), "new");
    EXPECT_EQ(dos::renameFile(dir.file("gone").c_str(), dir.file("other").c_str()), 2);
}

TEST(Files, SavedFileKeepsThePermissionsOfTheOneItReplaces) {
    TempDir dir;
    dir.write("notes.txt", "old");
    ASSERT_EQ(chmod(dir.file("notes.txt").c_str(), 0666), 0); // wider than any usual umask allows
    unsigned permissions = 0;
    ASSERT_EQ(dos::getPermissions(dir.file("notes.txt").c_str(), permissions), 0);
    EXPECT_EQ(permissions, 0666u);
    // Moving the old file aside means that the create below makes a new file, which inherits
    // nothing from the old one.
    ASSERT_EQ(dos::renameFile(dir.file("notes.txt").c_str(), dir.file("notes.BAK").c_str()), 0);
    std::uint16_t handle = 0;
    ASSERT_EQ(dos::createFile(dir.file("notes.txt").c_str(), permissions, handle), 0);
    // Needed because creation is subject to the umask: under 022 a request for 0666 gives 0644.
    // Setting the permissions on the open handle restores the full value.
    ASSERT_EQ(dos::setPermissions(handle, permissions), 0);
    (void)dos::closeFile(handle);
    struct stat info;
    ASSERT_EQ(stat(dir.file("notes.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0666u);
    EXPECT_EQ(dos::getPermissions(dir.file("gone").c_str(), permissions), 2);
}

// A named pipe with nobody at the other end must not hang the program.
TEST(Files, NamedPipeWithoutPartner) {
    TempDir dir;
    ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0600), 0);
    std::uint16_t handle = 0;
    // A blocking open for writing would wait for a reader. The call must return at once with
    // errNotReady instead.
    EXPECT_EQ(dos::openFile(dir.file("pipe").c_str(), dos::openWrite, handle), dos::errNotReady);
    ASSERT_EQ(dos::openFile(dir.file("pipe").c_str(), dos::openRead, handle), 0);
    char buffer[4];
    // Starts at 99 so that the 0 below must come from the call. A pipe without a writer reads as
    // end of file, not as an error.
    std::size_t actual = 99;
    EXPECT_EQ(dos::readFile(handle, buffer, sizeof buffer, actual), 0);
    EXPECT_EQ(actual, 0u);
    (void)dos::closeFile(handle);
}

// /dev/full takes nothing: every write fails with ENOSPC.
TEST(Files, FullDisk) {
    std::uint16_t handle = 0;
    ASSERT_EQ(dos::openFile("/dev/full", dos::openWrite, handle), 0);
    std::size_t written = 99;
    // The return code is 0 even though nothing was stored. Callers have to compare written with
    // the count they asked for, and lastError then tells why it fell short.
    ASSERT_EQ(dos::writeFile(handle, "abc", 3, written), 0);
    EXPECT_EQ(written, 0u) << "a full disk is a short count";
    EXPECT_EQ(dos::lastError().code, dos::errDiskFull);
    EXPECT_EQ(dos::lastError().errorClass, dos::classOutOfResource);
    (void)dos::closeFile(handle);
}

TEST(Files, DateAndTimeRoundTrip) {
    TempDir dir;
    dir.write("settings", "x");
    std::uint16_t handle = 0;
    ASSERT_EQ(dos::openFile(dir.file("settings").c_str(), dos::openReadWrite, handle), 0);
    const dos::DateTime when = {2001, 2, 3, 4, 5, 6};
    ASSERT_EQ(dos::setFileTime(handle, dos::packDate(when), dos::packTime(when)), 0);
    std::uint16_t date = 0;
    std::uint16_t time = 0;
    ASSERT_EQ(dos::getFileTime(handle, date, time), 0);
    // The year counts from 1980, so 2001 is stored as 21, above 4 bits of month and 5 bits of day.
    EXPECT_EQ(date, (21 << 9) | (2 << 5) | 3);
    // Seconds are stored in steps of two: 6 becomes 3 and unpacks to 6 again. An odd second would
    // not survive the round trip.
    EXPECT_EQ(time, (4 << 11) | (5 << 5) | 3);
    dos::DateTime back = dos::unpackDateTime(date, time);
    EXPECT_EQ(back.year, 2001);
    EXPECT_EQ(back.second, 6);

    // Month 13, day 30, hour 24 and minute 60 all fit their bit fields, so packing does not stop
    // them. setFileTime has to recognise them and answer 87.
    const dos::DateTime impossible[] = {{2001, 13, 1, 0, 0, 0},
                                        {2001, 2, 30, 0, 0, 0},
                                        {2001, 1, 0, 0, 0, 0},
                                        {2001, 1, 1, 24, 0, 0},
                                        {2001, 1, 1, 0, 60, 0}};
    for (const dos::DateTime& bad : impossible) {
        SCOPED_TRACE(bad.month * 100 + bad.day);
        EXPECT_EQ(dos::setFileTime(handle, dos::packDate(bad), dos::packTime(bad)), 87);
    }
    ASSERT_EQ(dos::getFileTime(handle, date, time), 0);
    EXPECT_EQ(date, (21 << 9) | (2 << 5) | 3) << "a refused time changes nothing";
    (void)dos::closeFile(handle);
}

TEST(Files, Attributes) {
    TempDir dir;
    dir.write("plain.txt", "x");
    dir.write(".hidden", "x");
    ASSERT_EQ(dos::makeDirectory(dir.file("sub").c_str()), 0);
    std::uint8_t attributes = 0;
    ASSERT_EQ(dos::getAttributes(dir.file("plain.txt").c_str(), attributes), 0);
    EXPECT_EQ(attributes, dos::attrArchive);
    ASSERT_EQ(dos::getAttributes(dir.file(".hidden").c_str(), attributes), 0);
    // A leading dot in the name is what makes a file hidden here.
    EXPECT_EQ(attributes, dos::attrArchive | dos::attrHidden);
    // The trailing slash must be accepted for a directory.
    ASSERT_EQ(dos::getAttributes((dir.file("sub") + "/").c_str(), attributes), 0);
    EXPECT_EQ(attributes, dos::attrDirectory);
    EXPECT_EQ(dos::getAttributes(dir.file("none").c_str(), attributes), 2);

    // Read-only takes every write permission away; clearing it gives the owner's back.
    struct stat info;
    ASSERT_EQ(dos::setAttributes(dir.file("plain.txt").c_str(), dos::attrReadOnly), 0);
    ASSERT_EQ(stat(dir.file("plain.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0222, 0u);
    ASSERT_EQ(dos::setAttributes(dir.file("plain.txt").c_str(), dos::attrArchive), 0);
    ASSERT_EQ(stat(dir.file("plain.txt").c_str(), &info), 0);
    // Only the owner's write bit comes back. Write access that group or others had before the file
    // became read-only is not restored.
    EXPECT_EQ(info.st_mode & 0222, 0200u);
    // A file cannot be turned into a directory through its attributes, so the request is refused.
    EXPECT_EQ(dos::setAttributes(dir.file("plain.txt").c_str(), dos::attrDirectory), 5);

    ASSERT_EQ(dos::removeDirectory(dir.file("sub").c_str()), 0);
    EXPECT_EQ(dos::removeDirectory(dir.file("sub").c_str()), 2);
}

} // namespace
