/*
 * Tests the settings block from three sides: the exact bytes it takes on disk, what decoding makes
 * of damaged or short input, and how writing treats a file that holds other data, is a link, or
 * cannot be written. The fixture gives a test its own directory and raw byte access, so a test can
 * write chosen bytes, call the shell functions on the path and compare the file or the decoded
 * fields. Byte offsets appear here as plain numbers, so a changed field size or order has to be
 * carried over to them by hand.
 */
#include "shell/config_block.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/scoped_variable.h"
#include "tests/support/temp_dir.h"

namespace {

using shell::ConfigBlock;

class ConfigFile : public ::testing::Test {
protected:
    // An empty directory name would turn the path into /QUIBREN.CFG at the root of the file
    // system, so the assertion stops the test before its body runs.
    void SetUp() override {
        ASSERT_FALSE(dir.empty());
        path = dir + "/QUIBREN.CFG";
    }
    void writeBytes(const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<std::uint8_t> readBytes() {
        std::ifstream in(path, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    // Sets access and modification time to a whole second, with zero nanoseconds, so that
    // modified() can be compared for equality.
    void setTime(time_t when) {
        struct timespec times[2] = {{when, 0}, {when, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }
    time_t modified() {
        struct stat st;
        EXPECT_EQ(::stat(path.c_str(), &st), 0);
        return st.st_mtime;
    }
    std::vector<std::uint8_t> encoded(const ConfigBlock& block) {
        std::uint8_t bytes[shell::configBlockSize];
        shell::encodeConfigBlock(block, bytes);
        return std::vector<std::uint8_t>(bytes, bytes + sizeof bytes);
    }

    // temp must be declared before dir: members are initialized in the order of declaration, and
    // dir copies temp.path.
    test_support::TempDir temp;
    std::string dir = temp.path;
    std::string path;
};

TEST_F(ConfigFile, FreshFileGrowsByOneBlockAndKeepsItsDate) {
    ASSERT_TRUE(shell::prepareSettingsFile(path));
    // The old date goes in between preparing and loading. The load then adds the block to the
    // empty file, and without the date being put back the time checked below would be that of the
    // write.
    setTime(981201600); // 2001-02-03
    ConfigBlock block;
    ASSERT_TRUE(shell::loadOrCreateConfig(path, block));
    std::vector<std::uint8_t> bytes = readBytes();
    ASSERT_EQ(bytes.size(), 273u);
    EXPECT_EQ(modified(), 981201600);
    // The marker field takes 24 bytes: 14 characters, the byte 0x1A at offset 14, then zeros in 15
    // to 23.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 15), "NE CONFIG FILE\x1a");
    for (int i = 15; i < 24; ++i)
        EXPECT_EQ(bytes[i], 0) << i;
    // A text starts with its length byte: 9 at offset 24, then the nine characters at 25 to 33.
    EXPECT_EQ(bytes[24], 9);
    EXPECT_EQ(std::string(bytes.begin() + 25, bytes.begin() + 34), "SPELL.EXE");
    // Numbers are stored low byte first. 270 is 0x010E, so offset 264 holds 14 and 265 holds 1; <<
    // binds tighter than |, which makes this 14 | 256.
    EXPECT_EQ(bytes[264] | bytes[265] << 8, 270);
    EXPECT_EQ(bytes[266] | bytes[267] << 8, 76);
    EXPECT_EQ(bytes[268] | bytes[269] << 8, 5);
    EXPECT_EQ(bytes[270] | bytes[271] << 8, 5);
    EXPECT_EQ(bytes[272], 0);
}

TEST_F(ConfigFile, PreparingCreatesTheDirectoryAndAnEmptyFile) {
    std::string nested = dir + "/a/b/QUIBREN.CFG";
    ASSERT_TRUE(shell::prepareSettingsFile(nested));
    struct stat st;
    ASSERT_EQ(::stat(nested.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 0);
    EXPECT_EQ(shell::defaultDesktopFileName(nested), dir + "/a/b/QUIBREN.DSK");
}

TEST_F(ConfigFile, StoredValuesComeBack) {
    ASSERT_TRUE(shell::prepareSettingsFile(path));
    ConfigBlock block;
    block.helpFileName = "/usr/lib/quibren/QUIBREN.HLP";
    block.desktopFileName = "/home/nick/.config/quibren/QUIBREN.DSK";
    block.printerType = 273;
    block.defaultRightMargin = 200;
    block.printTopMargin = 20;
    block.printLeftMargin = 100;
    block.desktopEnabled = true;
    ASSERT_TRUE(shell::writeConfigBlock(path, block));
    ConfigBlock back;
    ASSERT_EQ(shell::readConfigBlock(path, back), shell::ReadResult::Read);
    EXPECT_EQ(back.spellCheckerPath, "SPELL.EXE");
    EXPECT_EQ(back.helpFileName, block.helpFileName);
    EXPECT_EQ(back.desktopFileName, block.desktopFileName);
    EXPECT_EQ(back.printerType, 273);
    EXPECT_EQ(back.defaultRightMargin, 200);
    EXPECT_EQ(back.printTopMargin, 20);
    EXPECT_EQ(back.printLeftMargin, 100);
    EXPECT_TRUE(back.desktopEnabled);
}

TEST_F(ConfigFile, DamagedMarkerIsReplacedByTheBuiltInValues) {
    ConfigBlock stored;
    stored.printerType = 272;
    stored.desktopEnabled = true;
    std::vector<std::uint8_t> bytes = encoded(stored);
    bytes[3] = 'X'; // "NE XONFIG FILE"
    writeBytes(bytes);
    ConfigBlock block;
    ASSERT_TRUE(shell::loadOrCreateConfig(path, block));
    EXPECT_EQ(block.printerType, 270);
    EXPECT_EQ(readBytes(), encoded(ConfigBlock()));
}

TEST_F(ConfigFile, MarkerAnywhereInTheFirst24BytesCounts) {
    std::vector<std::uint8_t> bytes = encoded(ConfigBlock());
    // Nine filler characters and the 14 of the marker put it at offsets 9 to 22, still inside the
    // field. The 23 copied bytes leave out the literal's closing zero.
    std::memcpy(bytes.data(), "xxxxxxxxxNE CONFIG FILE", 23);
    bytes[264] = 272 & 0xFF;
    bytes[265] = 272 >> 8;
    writeBytes(bytes);
    ConfigBlock block;
    EXPECT_EQ(shell::readConfigBlock(path, block), shell::ReadResult::Read);
    EXPECT_EQ(block.printerType, 272);
}

// Numbers the program never stores would reach the printer tables and margin arithmetic.
TEST_F(ConfigFile, DamagedNumbersGiveWayToTheBuiltInValues) {
    // A row changes one number in an otherwise built-in block and lists what the four fields must
    // then hold, so an effect on a neighbour shows too. The rows sit at the edges: the printer
    // type 269 falls back to 270 while 274 is kept, and the top margin 21 falls back to 5 while 20
    // is kept. Read as signed 16-bit numbers, 0x8000 and 0xFFFB are -32768 and -5.
    struct Case {
        std::size_t offset;
        std::uint16_t value;
        int printerType, rightMargin, topMargin, leftMargin;
    };
    const Case cases[] = {
        {264, 269, 270, 76, 5, 5}, {264, 0xFFFF, 270, 76, 5, 5}, {264, 274, 274, 76, 5, 5},
        {266, 9, 270, 76, 5, 5},   {266, 0x8000, 270, 76, 5, 5}, {266, 256, 270, 256, 5, 5},
        {268, 0, 270, 76, 5, 5},   {268, 21, 270, 76, 5, 5},     {268, 20, 270, 76, 20, 5},
        {270, 39, 270, 76, 5, 5},  {270, 38, 270, 76, 5, 38},    {270, 0xFFFB, 270, 76, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset * 100000 + c.value);
        std::vector<std::uint8_t> bytes = encoded(ConfigBlock());
        bytes[c.offset] = static_cast<std::uint8_t>(c.value & 0xFF);
        bytes[c.offset + 1] = static_cast<std::uint8_t>(c.value >> 8);
        ConfigBlock block;
        shell::decodeConfigBlock(bytes.data(), bytes.size(), block);
        EXPECT_EQ(block.printerType, c.printerType);
        EXPECT_EQ(block.defaultRightMargin, c.rightMargin);
        EXPECT_EQ(block.printTopMargin, c.topMargin);
        EXPECT_EQ(block.printLeftMargin, c.leftMargin);
    }
}

TEST_F(ConfigFile, OverlongTextLengthsAreCutToTheField) {
    std::vector<std::uint8_t> bytes = encoded(ConfigBlock());
    // The length byte claims 255 characters, but the field has room for 79, offsets 185 to 263.
    // Going by the claim would read on into the numbers from 264.
    bytes[184] = 255;
    std::memset(bytes.data() + 185, 'd', 79);
    ConfigBlock block;
    shell::decodeConfigBlock(bytes.data(), bytes.size(), block);
    EXPECT_EQ(block.desktopFileName, std::string(79, 'd'));
}

TEST_F(ConfigFile, ShortBlockKeepsTheValuesBeyondItsEnd) {
    std::vector<std::uint8_t> bytes = encoded(ConfigBlock());
    // 265 bytes leave the low byte of the printer type at offset 264 without its high byte at 265.
    // Such a half number is not used, and the caller's values for it and for the fields behind it
    // stay, which is why block is filled before the read.
    bytes.resize(265); // cut inside the printer type
    writeBytes(bytes);
    ConfigBlock block;
    block.printerType = 273;
    block.desktopEnabled = true;
    EXPECT_EQ(shell::readConfigBlock(path, block), shell::ReadResult::Read);
    EXPECT_EQ(block.printerType, 273);
    EXPECT_TRUE(block.desktopEnabled);
}

TEST_F(ConfigFile, BlockGoesBehindAnImageAndKeepsALongerTail) {
    // An "MZ" header declaring 2 pages with 100 bytes in the last: the image is 612 bytes.
    std::vector<std::uint8_t> bytes(612 + 300, 0xEE);
    bytes[0] = 'M';
    bytes[1] = 'Z';
    bytes[2] = 100;
    bytes[3] = 0;
    bytes[4] = 2;
    bytes[5] = 0;
    writeBytes(bytes);
    // The file has 912 bytes against an image of (2 - 1) * 512 + 100 = 612, so 300 bytes lie
    // behind the image.
    EXPECT_TRUE(shell::hasAppendedData(path));
    ConfigBlock block;
    ASSERT_TRUE(shell::loadOrCreateConfig(path, block)); // marker missing: written anew
    std::vector<std::uint8_t> after = readBytes();
    ASSERT_EQ(after.size(), bytes.size());
    EXPECT_EQ(std::string(after.begin() + 612, after.begin() + 626), "NE CONFIG FILE");
    EXPECT_EQ(after[611], 0xEE);
    EXPECT_EQ(after[612 + 273], 0xEE);
}

TEST(ConfigBlockImage, SizeFromTheHeader) {
    struct Case {
        std::uint8_t header[6];
        std::uint32_t size;
    };
    // The header counts 512-byte pages, the last one partly used: 3 pages with 16 bytes give 2 *
    // 512 + 16 = 1040, while 0 bytes in the last means a full page, 1536 in all. No pages or
    // another signature give 0. The last row needs 32-bit arithmetic.
    const Case cases[] = {
        {{'M', 'Z', 0, 0, 3, 0}, 1536},
        {{'M', 'Z', 16, 0, 3, 0}, 1040},
        {{'M', 'Z', 16, 0, 0, 0}, 0},
        {{'Z', 'M', 16, 0, 3, 0}, 0},
        {{'M', 'Z', 0xFF, 0xFF, 0xFF, 0xFF}, 65534u * 512 + 65535},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shell::imageSizeOf(c.header, sizeof c.header), c.size);
}

// A settings file kept elsewhere and linked in stays linked, and a write that cannot complete
// (here a file size limit, as a full disk) leaves no partial block.
TEST_F(ConfigFile, ALinkedFileStaysLinkedAndAFailedWriteLeavesNoPartialBlock) {
    const std::string real = dir + "/kept/QUIBREN.CFG";
    ASSERT_EQ(::mkdir((dir + "/kept").c_str(), 0755), 0);
    // The target is relative, so it is resolved from the directory that holds the link.
    ASSERT_EQ(::symlink("kept/QUIBREN.CFG", path.c_str()), 0);
    std::vector<std::uint8_t> old = encoded(ConfigBlock());
    old.resize(old.size() + 8000, 0xEE); // a tail the block must not cut
    {
        std::ofstream out(real, std::ios::binary);
        out.write(reinterpret_cast<const char*>(old.data()),
                  static_cast<std::streamsize>(old.size()));
    }
    ConfigBlock block;
    block.printerType = 272;
    ASSERT_TRUE(shell::writeConfigBlock(path, block));
    struct stat st;
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    std::vector<std::uint8_t> after = readBytes();
    ASSERT_EQ(after.size(), old.size());
    EXPECT_EQ(after[264], 16) << "272 is 0x110";
    EXPECT_EQ(after.back(), 0xEE);

    // A first start's empty settings file under a size limit smaller than the block gets no
    // cut-off block.
    const std::string fresh = dir + "/fresh.CFG";
    ASSERT_TRUE(shell::prepareSettingsFile(fresh));
    // The limit is set in a child process so that it does not bind the test run itself. SIGXFSZ
    // has to be ignored, because its default action ends the process before the write can return
    // an error. With 100 bytes allowed, a direct write of the 273 would stop partway. _exit skips
    // the exit handlers and buffers copied from the parent.
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const struct rlimit limit = {100, 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(shell::writeConfigBlock(fresh, block) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed write was not reported";
    ASSERT_EQ(::stat(fresh.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 0);
}

TEST_F(ConfigFile, TheSameBlockAgainLeavesTheFileAloneButStillTellsWhetherItCouldBeWritten) {
    ConfigBlock block;
    block.printerType = 272;
    writeBytes(encoded(block));
    // A file replaced by a new one gets another inode number, so equal numbers before and after
    // show that no replacement took place.
    struct stat before;
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    EXPECT_TRUE(shell::writeConfigBlock(path, block));
    struct stat after;
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "an unchanged block was written anew";

    // A read-only file is refused for every user, root too, whether the block changed or not.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    EXPECT_FALSE(shell::writeConfigBlock(path, block));
    block.printerType = 271;
    EXPECT_FALSE(shell::writeConfigBlock(path, block));
}

TEST_F(ConfigFile, UnwritableFileIsReported) {
    // A path below a regular file cannot be made, not even by root.
    writeBytes({});
    std::string below = path + "/QUIBREN.CFG";
    EXPECT_FALSE(shell::prepareSettingsFile(below));
    ConfigBlock block;
    EXPECT_FALSE(shell::writeConfigBlock(below, block));
    EXPECT_FALSE(shell::loadOrCreateConfig(below, block));
}

TEST(SettingsPath, FromTheEnvironment) {
    struct Case {
        const char* cfg;
        const char* xdg;
        const char* home;
        const char* path;
    };
    // The rows follow the order of precedence: QUIBREN_CFG is taken as the full path, then
    // XDG_CONFIG_HOME and HOME supply a directory to which the rest is added. A relative
    // XDG_CONFIG_HOME is passed over in favour of HOME.
    const Case cases[] = {
        {"/x/my.cfg", "/c", "/h", "/x/my.cfg"},
        {nullptr, "/c", "/h", "/c/quibren/QUIBREN.CFG"},
        {"", "relative", "/h", "/h/.config/quibren/QUIBREN.CFG"},
        {nullptr, nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        test_support::ScopedVariable cfg("QUIBREN_CFG", c.cfg);
        test_support::ScopedVariable xdg("XDG_CONFIG_HOME", c.xdg);
        test_support::ScopedVariable home("HOME", c.home);
        EXPECT_EQ(shell::settingsFilePath(), c.path);
    }
}

} // namespace
