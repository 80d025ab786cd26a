/*
 * Keeps the editor's settings as a fixed-layout block in a file, either at its start or right
 * behind a DOS program image. Reading finds the block's offset with imageSizeOfFile, checks
 * hasConfigMarker and then runs decodeConfigBlock; writing takes the same offset, encodes the
 * block and replaces the whole file. On a first start prepareSettingsFile has to run before
 * loadOrCreateConfig, because writeConfigBlock refuses a path with no file. Both directions share
 * the offset constants, so changing one makes files already written unreadable in that field.
 */
#include "shell/config_block.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos/descriptor.h"
#include "platform/dos/file_names.h"
#include "platform/dos/file_replace.h"

namespace shell {

namespace {

constexpr char markerText[] = "NE CONFIG FILE";
constexpr std::size_t markerSize = 24;
constexpr std::size_t textFieldSize = 80;
// A text field is a length byte and its characters, 80 bytes in all, so the fields start at 24, 24
// + 80 = 104 and 184, and the numbers at 264.
constexpr std::size_t offsetSpellChecker = 24;
constexpr std::size_t offsetHelpFile = 104;
constexpr std::size_t offsetDesktopFile = 184;
constexpr std::size_t offsetPrinterType = 264;
constexpr std::size_t offsetRightMargin = 266;
constexpr std::size_t offsetTopMargin = 268;
constexpr std::size_t offsetLeftMargin = 270;
constexpr std::size_t offsetDesktopEnabled = 272;

// Text that is too long is cut, not refused. Bytes behind the text are left alone; they are zero
// only because encodeConfigBlock clears the block first.
void putText(std::uint8_t* at, const std::string& text) {
    std::size_t n = text.size() < configTextCapacity ? text.size() : configTextCapacity;
    at[0] = static_cast<std::uint8_t>(n);
    std::memcpy(at + 1, text.data(), n);
}

// Low byte first whatever the host's order: 270 (0x010E) is stored as 0x0E, 0x01.
void putWord(std::uint8_t* at, std::uint16_t value) {
    at[0] = static_cast<std::uint8_t>(value & 0xFF);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

std::uint16_t getWord(const std::uint8_t* at) {
    return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}

// A damaged length byte cannot reach past the field.
std::string getText(const std::uint8_t* at) {
    std::size_t n = at[0] < configTextCapacity ? at[0] : configTextCapacity;
    return std::string(reinterpret_cast<const char*>(at + 1), n);
}

bool inRange(int value, int low, int high) {
    return value >= low && value <= high;
}

// Reads up to size bytes at offset; the count read, or -1 on an error.
long readAt(int fd, std::uint8_t* into, std::size_t size, off_t offset) {
    std::size_t done = 0;
    // pread may deliver less than asked, so each round continues at done. The end of the file
    // stops the loop with a short count, which is no error; callers have to look at the count.
    while (done < size) {
        ssize_t n = ::pread(fd, into + done, size - done, offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<long>(done);
}

std::uint32_t imageSizeOfFile(int fd) {
    std::uint8_t header[28];
    long n = readAt(fd, header, sizeof header, 0);
    // A failed read counts as no image, which puts the block at offset 0.
    return n < 0 ? 0 : imageSizeOf(header, static_cast<std::size_t>(n));
}

// Non-blocking, so that a pipe in the settings file's place does not hang the start-up.
int openForReading(const std::string& path) {
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
}

} // namespace

void encodeConfigBlock(const ConfigBlock& block, std::uint8_t (&bytes)[configBlockSize]) {
    std::memset(bytes, 0, configBlockSize);
    std::memcpy(bytes, markerText, sizeof markerText - 1);
    // sizeof counts the closing zero, so the marker is 14 characters and this byte lands at index
    // 14. The rest of the 24-byte marker area stays zero.
    bytes[sizeof markerText - 1] = 0x1A;
    putText(bytes + offsetSpellChecker, block.spellCheckerPath);
    putText(bytes + offsetHelpFile, block.helpFileName);
    putText(bytes + offsetDesktopFile, block.desktopFileName);
    putWord(bytes + offsetPrinterType, block.printerType);
    putWord(bytes + offsetRightMargin, static_cast<std::uint16_t>(block.defaultRightMargin));
    putWord(bytes + offsetTopMargin, static_cast<std::uint16_t>(block.printTopMargin));
    putWord(bytes + offsetLeftMargin, static_cast<std::uint16_t>(block.printLeftMargin));
    bytes[offsetDesktopEnabled] = block.desktopEnabled ? 1 : 0;
}

bool hasConfigMarker(const std::uint8_t* bytes, std::size_t size) {
    std::size_t n = size < markerSize ? size : markerSize;
    std::size_t m = sizeof markerText - 1;
    // The marker may start at any of the offsets 0 to 10 that fit it into the first 24 bytes.
    // Written as i + m <= n because n - m would wrap around for input shorter than the marker.
    for (std::size_t i = 0; i + m <= n; ++i)
        if (std::memcmp(bytes + i, markerText, m) == 0)
            return true;
    return false;
}

// Each field is taken only when size covers it whole, so a short block leaves the later fields of
// block as the caller set them. A value that is present but out of range becomes the built-in one
// instead.
void decodeConfigBlock(const std::uint8_t* bytes, std::size_t size, ConfigBlock& block) {
    if (size >= offsetSpellChecker + textFieldSize)
        block.spellCheckerPath = getText(bytes + offsetSpellChecker);
    if (size >= offsetHelpFile + textFieldSize)
        block.helpFileName = getText(bytes + offsetHelpFile);
    if (size >= offsetDesktopFile + textFieldSize)
        block.desktopFileName = getText(bytes + offsetDesktopFile);
    // The numbers feed the printer tables, new editors' margins and the margin limits. A value
    // outside what the program itself can store is damage, and gives way to the built-in value.
    ConfigBlock defaults;
    if (size >= offsetPrinterType + 2) {
        std::uint16_t v = getWord(bytes + offsetPrinterType);
        // 270 to 274 are the printer commands in shell/commands.h; a printer added there needs
        // this range widened.
        block.printerType = inRange(v, 270, 274) ? v : defaults.printerType;
    }
    if (size >= offsetRightMargin + 2) {
        // Read back as signed, so a stored 0xFFFF is -1 and fails the range check.
        auto v = static_cast<std::int16_t>(getWord(bytes + offsetRightMargin));
        block.defaultRightMargin = inRange(v, 10, 256) ? v : defaults.defaultRightMargin;
    }
    if (size >= offsetTopMargin + 2) {
        auto v = static_cast<std::int16_t>(getWord(bytes + offsetTopMargin));
        block.printTopMargin = inRange(v, 1, 20) ? v : defaults.printTopMargin;
    }
    if (size >= offsetLeftMargin + 2) {
        auto v = static_cast<std::int16_t>(getWord(bytes + offsetLeftMargin));
        // The limit depends on the right margin, so that one must be decoded first: with a right
        // margin of 70 the left may be 1 to 35.
        block.printLeftMargin =
            inRange(v, 1, block.defaultRightMargin / 2) ? v : defaults.printLeftMargin;
    }
    if (size >= offsetDesktopEnabled + 1)
        block.desktopEnabled = bytes[offsetDesktopEnabled] != 0;
}

// The size comes from the header's count of 512-byte pages and the bytes used in the last one,
// where 0 means a full page. With 3 pages and 100 bytes in the last, it is 2 * 512 + 100 = 1124;
// with 0 it is 1536. Without the MZ signature there is no image and the result is 0.
std::uint32_t imageSizeOf(const std::uint8_t* header, std::size_t size) {
    if (size < 6 || header[0] != 'M' || header[1] != 'Z')
        return 0;
    std::uint32_t lastPage = getWord(header + 2);
    std::uint32_t pages = getWord(header + 4);
    if (lastPage == 0)
        return pages * 512;
    // A header claiming no pages but a partial last one is damaged; it declares no image.
    return pages == 0 ? 0 : (pages - 1) * 512 + lastPage;
}

// A file just made by prepareSettingsFile has size 0 and image size 0, so it has nothing appended;
// a settings file holding only the block does, since its image size is 0 too.
bool hasAppendedData(const std::string& path) {
    const dos::Descriptor fd(openForReading(path));
    struct stat st;
    return fd && ::fstat(fd.get(), &st) == 0 &&
           static_cast<std::uint64_t>(st.st_size) != imageSizeOfFile(fd.get());
}

ReadResult readConfigBlock(const std::string& path, ConfigBlock& block) {
    const dos::Descriptor fd(openForReading(path));
    if (!fd)
        return ReadResult::CannotOpen;
    off_t offset = imageSizeOfFile(fd.get());
    std::uint8_t bytes[configBlockSize];
    long n = readAt(fd.get(), bytes, sizeof bytes, offset);
    if (n < 0)
        return ReadResult::CannotOpen;
    // Checked before decoding, so block is untouched unless the result is Read.
    if (!hasConfigMarker(bytes, static_cast<std::size_t>(n)))
        return ReadResult::MarkerMissing;
    decodeConfigBlock(bytes, static_cast<std::size_t>(n), block);
    return ReadResult::Read;
}

bool writeConfigBlock(const std::string& path, const ConfigBlock& block) {
    // An existing file only: the block is never written into a file made here by accident.
    struct stat before;
    std::string bytes;
    std::uint32_t offset = 0;
    {
        const dos::Descriptor fd(openForReading(path)); // read only
        if (!fd || ::fstat(fd.get(), &before) != 0 || !S_ISREG(before.st_mode))
            return false;
        // The whole file, so that a tail behind the block keeps its bytes.
        bytes.resize(static_cast<std::size_t>(before.st_size));
        const long n =
            readAt(fd.get(), reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size(), 0);
        if (n < 0)
            return false;
        // The file may have shrunk since fstat; only the bytes really read are kept.
        bytes.resize(static_cast<std::size_t>(n));
        offset = imageSizeOfFile(fd.get());
    }
    std::uint8_t block273[configBlockSize];
    encodeConfigBlock(block, block273);
    // A file that ends before or inside the block is filled with zeros up to the block's end, so
    // the copy below stays within bytes.
    if (bytes.size() < offset + configBlockSize)
        bytes.resize(offset + configBlockSize, '\0');
    else if (std::memcmp(bytes.data() + offset, block273, configBlockSize) == 0)
        // The same block again (every start writes it): the file's date is put back anyway, so
        // leaving it be only spares start-up the replace and its syncs. Whether it could be
        // written is still the answer the caller wants.
        return dos::checkReplaceable(path.c_str(), dos::BackupRule::None) == 0;
    std::memcpy(bytes.data() + offset, block273, configBlockSize);
    dos::NewContents contents;
    contents.first = bytes;
    if (dos::replaceFile(path.c_str(), contents, dos::BackupRule::None) != 0)
        return false;
    // The times come from the fstat made before the replacement, so saving settings does not make
    // the file look newly changed.
    struct timespec times[2] = {before.st_atim, before.st_mtim};
    (void)::utimensat(AT_FDCWD, path.c_str(), times,
                      0); // the block is written; a stamp is cosmetic
    return true;
}

// The first usable source wins: QUIBREN_CFG as it stands, then XDG_CONFIG_HOME, then HOME. An
// empty result means there is no place for settings, and prepareSettingsFile answers false to it.
std::string settingsFilePath() {
    if (const char* cfg = std::getenv("QUIBREN_CFG"); cfg && *cfg)
        return cfg;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') // a relative value is to be ignored
        return std::string(xdg) + "/quibren/QUIBREN.CFG";
    const char* home = std::getenv("HOME");
    if (home && *home)
        return std::string(home) + "/.config/quibren/QUIBREN.CFG";
    return std::string();
}

bool prepareSettingsFile(const std::string& path) {
    if (path.empty())
        return false;
    if (::access(path.c_str(), F_OK) == 0)
        return true;
    std::size_t slash = path.find_last_of('/');
    // A slash at index 0 is the root directory, which needs no making.
    if (slash != std::string::npos && slash > 0 && dos::makeFolders(path.substr(0, slash)) != 0)
        return false;
    dos::Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    // O_EXCL makes the open fail if the file has appeared since the access check; that is as good
    // as having made it, and its contents are not touched.
    if (!fd)
        return errno == EEXIST;
    return fd.close() == 0;
}

// A name too long for its field gives an empty string, since putText would cut it and store the
// path of some other file.
std::string defaultDesktopFileName(const std::string& settingsPath) {
    std::string name = dos::directoryOf(settingsPath) + "QUIBREN.DSK";
    return name.size() <= configTextCapacity ? name : std::string();
}

bool loadOrCreateConfig(const std::string& path, ConfigBlock& block) {
    if (hasAppendedData(path)) {
        ReadResult r = readConfigBlock(path, block);
        // Only a block that was read leaves the file alone. In the other cases the caller's
        // values, still unchanged in block, are written out, and the result tells whether that
        // worked.
        if (r != ReadResult::MarkerMissing)
            return r == ReadResult::Read || writeConfigBlock(path, block);
    }
    return writeConfigBlock(path, block);
}

} // namespace shell
