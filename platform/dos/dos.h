#pragma once
// DOS services on POSIX: file handles that answer with DOS error codes, the extended error of the
// last failure, byte-range locks, directory search with DOS wildcards and attributes, paths, file
// dates and times, free space, country, environment, version and running a child program.
// Terminal hand-over around a child program belongs to the screen layer; nothing here touches it.
//
// Every operation returns a DOS code, 0 on success, and writes its outputs only on success.
// Nothing throws, and a bad handle, a bad path or a path that does not fit is answered with a
// code. Paths use "/" and keep their case; there are no drive letters. A path is never shortened:
// where it would not fit, the operation fails with errNameTooLong instead.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace dos {

// DOS error codes this layer returns (the same numbers DOS gave).
constexpr std::uint16_t errInvalidFunction = 1; // also: the file system offers no locks
constexpr std::uint16_t errFileNotFound = 2;
constexpr std::uint16_t errPathNotFound = 3;
constexpr std::uint16_t errTooManyOpenFiles = 4;
constexpr std::uint16_t errAccessDenied = 5;
constexpr std::uint16_t errInvalidHandle = 6;
constexpr std::uint16_t errNotEnoughMemory = 8;
constexpr std::uint16_t errBadEnvironment = 10; // the argument list and environment are too big
constexpr std::uint16_t errBadProgram = 11;     // not a program this system can run
constexpr std::uint16_t errInvalidAccess = 12;  // an open-mode byte with unknown access or sharing
constexpr std::uint16_t errInvalidDrive = 15;
constexpr std::uint16_t errNotSameDevice = 17; // rename across file systems
constexpr std::uint16_t errNoMoreFiles = 18;
constexpr std::uint16_t errNotReady = 21;
constexpr std::uint16_t errWriteFault = 29;
constexpr std::uint16_t errGeneralFailure = 31;
constexpr std::uint16_t errSharingViolation = 32;
constexpr std::uint16_t errLockViolation = 33;
constexpr std::uint16_t errSharingBufferExceeded = 36; // the system is out of lock records
constexpr std::uint16_t errDiskFull = 39; // from close, commit or copy; a write gives a short count
constexpr std::uint16_t errRemoteNotListening = 51;
constexpr std::uint16_t errNetworkDeviceGone = 55;
constexpr std::uint16_t errNetworkError = 59;
constexpr std::uint16_t errFileExists = 80;
constexpr std::uint16_t errInvalidParameter = 87;
// A name or path that does not fit its buffer or the 255-character limit. DOS has no code of its
// own for this; "path not found" is what an over-long path gave there.
constexpr std::uint16_t errNameTooLong = errPathNotFound;

// Longest path accepted or produced, in characters (without the terminating NUL).
constexpr std::size_t maxPath = 255;
// Longest path of a fixed 80-byte stored field (length byte or NUL plus 79 characters).
constexpr std::size_t maxStoredPath = 79;

// Extended error classes, actions and loci as DOS reported them.
constexpr std::uint8_t classOutOfResource = 1;
constexpr std::uint8_t classTemporary = 2;
constexpr std::uint8_t classAuthorization = 3;
constexpr std::uint8_t classHardwareFailure = 5;
constexpr std::uint8_t classApplicationError = 7;
constexpr std::uint8_t classNotFound = 8;
constexpr std::uint8_t classBadFormat = 9;
constexpr std::uint8_t classLocked = 10;
constexpr std::uint8_t classMedia = 11;
constexpr std::uint8_t classAlreadyExists = 12;
constexpr std::uint8_t classUnknown = 13;

constexpr std::uint8_t actionRetry = 1;
constexpr std::uint8_t actionDelayRetry = 2;
constexpr std::uint8_t actionUserInput = 3;
constexpr std::uint8_t actionAbort = 4;
constexpr std::uint8_t actionRetryAfterUser = 7;

constexpr std::uint8_t locusUnknown = 1;
constexpr std::uint8_t locusBlockDevice = 2;
constexpr std::uint8_t locusNetwork = 3;
constexpr std::uint8_t locusMemory = 5;

// The extended error of the last failed operation of this process. A successful operation
// leaves it as it was, as DOS did; code 0 means nothing has failed yet.
struct ExtendedError {
    std::uint16_t code;
    std::uint8_t errorClass;
    std::uint8_t action;
    std::uint8_t locus;
};

ExtendedError lastError();
// The DOS call's shape: returns the code and writes class, action and locus.
[[nodiscard]] std::uint16_t extendedError(std::uint8_t& errorClass, std::uint8_t& action,
                                          std::uint8_t& locus);
// The DOS code for an errno value: the one table every operation of this layer goes through.
[[nodiscard]] std::uint16_t codeFromErrno(int error);
// Class, action and locus DOS gave with a code.
ExtendedError describeCode(std::uint16_t code);

// Reported as DOS 6.22 (major * 256 + minor), so every path for DOS 3 and later is taken.
constexpr std::uint16_t dosVersion = 0x0616;
[[nodiscard]] inline std::uint16_t version() {
    return dosVersion;
}

// ---- File handles. A handle is a file descriptor; it is never 0, 1 or 2 (those stay the
// standard streams) and is not inherited by child programs.

// Open-mode byte: access in bits 0-2, sharing in bits 4-6, bit 7 "not inherited" (every handle
// of this layer is kept from child programs anyway).
constexpr std::uint8_t openRead = 0x00;
constexpr std::uint8_t openWrite = 0x01;
constexpr std::uint8_t openReadWrite = 0x02;
constexpr std::uint8_t shareCompatible = 0x00;
constexpr std::uint8_t shareDenyAll = 0x10;
constexpr std::uint8_t shareDenyWrite = 0x20;
constexpr std::uint8_t shareDenyRead = 0x30;
constexpr std::uint8_t shareDenyNone = 0x40;
constexpr std::uint8_t openNoInherit = 0x80;

// Opens an existing file. Access follows the mode byte; sharing bits are checked for range and
// are otherwise advisory (nothing enforces them). A directory cannot be opened (5).
[[nodiscard]] std::uint16_t openFile(const char* path, std::uint8_t mode, std::uint16_t& handle);

// File permission bits for the create calls.
constexpr unsigned permPublic = 0666;  // reduced by the umask, as every new file is
constexpr unsigned permPrivate = 0600; // work, swap and backup files of one user

// Creates a file or truncates an existing one, opened read/write.
[[nodiscard]] std::uint16_t createFile(const char* path, unsigned permissions,
                                       std::uint16_t& handle);
// Creates a file that must not exist yet (80 when it does), opened read/write.
[[nodiscard]] std::uint16_t createNewFile(const char* path, unsigned permissions,
                                          std::uint16_t& handle);
// Creates a new file with a name of its own in directory ("" is the current directory): prefix
// followed by eight letters and digits. Mode 0600, created exclusively. path receives the
// directory, a "/" where needed, and the new name; it fails with errNameTooLong when that does
// not fit in pathSize bytes (NUL included) or in maxPath.
[[nodiscard]] std::uint16_t createUniqueFile(const char* directory, const char* prefix, char* path,
                                             std::size_t pathSize, std::uint16_t& handle);

// Reads up to count bytes; fewer than asked (0 at the end) is not an error.
[[nodiscard]] std::uint16_t readFile(std::uint16_t handle, void* buffer, std::size_t count,
                                     std::size_t& actual);
// Writes count bytes at the position. A count of 0 truncates the file at the position. When the
// disk fills, the call succeeds with written < count, as DOS did, and the extended error becomes
// errDiskFull; callers treat a short count as a full disk.
[[nodiscard]] std::uint16_t writeFile(std::uint16_t handle, const void* buffer, std::size_t count,
                                      std::size_t& written);

// Makes room for the file to grow to size bytes, so that writing up to there cannot fall short
// for want of space. Where the file system can, the room is reserved without changing the file's
// size; elsewhere the file is grown to size (the new bytes zero) and the caller writes them next.
// errDiskFull when there is no room, and the file is then as it was; 0 also where the file
// system can reserve nothing at all (a write may still fall short there) and when the file is
// already that large.
[[nodiscard]] std::uint16_t reserveSpace(std::uint16_t handle, std::uint32_t size);

enum class SeekFrom {
    Start,
    Current,
    End,
};
// Moves the position; position receives the new offset from the start (saturated at 4 GiB - 1).
[[nodiscard]] std::uint16_t seekFile(std::uint16_t handle, std::int64_t offset, SeekFrom from,
                                     std::uint32_t& position);
// The file's size (saturated at 4 GiB - 1); the position stays where it was.
[[nodiscard]] std::uint16_t fileSize(std::uint16_t handle, std::uint32_t& size);
[[nodiscard]] std::uint16_t closeFile(std::uint16_t handle);
// Writes the file's data through to the disk (fsync).
[[nodiscard]] std::uint16_t commitFile(std::uint16_t handle);
// A second handle on the same open file (same position, same locks).
[[nodiscard]] std::uint16_t duplicateHandle(std::uint16_t handle, std::uint16_t& copy);

// Byte-range locks on the open file (open-file-description locks): two handles from two opens
// conflict even in one process, and a duplicate shares its original's locks. A region held by
// another open gives errLockViolation (33, class 10). A length of 0 locks nothing and only tells
// whether locks are offered: errInvalidFunction (1) when the file system has none. Locks end
// when the last handle of the open is closed. On a handle open for reading only, the system
// allows only a shared lock: it keeps writers' locks out but not other readers' locks.
[[nodiscard]] std::uint16_t lockRegion(std::uint16_t handle, std::uint32_t offset,
                                       std::uint32_t length);
[[nodiscard]] std::uint16_t unlockRegion(std::uint16_t handle, std::uint32_t offset,
                                         std::uint32_t length);

// ---- Files by name.

[[nodiscard]] std::uint16_t deleteFile(const char* path);
// Renames or moves; fails with errFileExists when the new name exists (DOS never replaced one).
[[nodiscard]] std::uint16_t renameFile(const char* from, const char* to);
[[nodiscard]] std::uint16_t makeDirectory(const char* path);
[[nodiscard]] std::uint16_t removeDirectory(const char* path);

// Attribute bits as DOS had them, the same for every user. Read-only: no write permission for
// anyone, or a file system mounted read-only. Hidden: the name begins with ".". Directory: a
// directory. Archive: a regular file. System and volume label: never.
constexpr std::uint8_t attrReadOnly = 0x01;
constexpr std::uint8_t attrHidden = 0x02;
constexpr std::uint8_t attrSystem = 0x04;
constexpr std::uint8_t attrVolume = 0x08;
constexpr std::uint8_t attrDirectory = 0x10;
constexpr std::uint8_t attrArchive = 0x20;
constexpr std::uint8_t attrAll = 0x3F;

[[nodiscard]] std::uint16_t getAttributes(const char* path, std::uint8_t& attributes);
// Whether this user may write the file now. Unlike the read-only attribute this is an access
// right: root may write a read-only file, and another user's file may be closed to this one.
bool mayWrite(const char* path);
// Only the read-only bit has an effect: set, it removes every write permission; clear, it gives
// the owner write permission back. Hidden, system and archive are accepted and ignored, since
// they follow from the name and the type; directory or volume bits give errAccessDenied.
[[nodiscard]] std::uint16_t setAttributes(const char* path, std::uint8_t attributes);

// The permission bits (07777) of a file, so that a file written anew can keep those of the file
// it replaces; setPermissions gives them to an open file exactly, without the umask.
[[nodiscard]] std::uint16_t getPermissions(const char* path, unsigned& permissions);
[[nodiscard]] std::uint16_t setPermissions(std::uint16_t handle, unsigned permissions);

// Dates and times in the DOS packed form, local time:
// date = (year - 1980) << 9 | month << 5 | day; time = hour << 11 | minute << 5 | second / 2.
// Times before 1980 read as 1 January 1980 00:00:00, after 2107 as 31 December 2107 23:59:58.
struct DateTime {
    int year;
    int month; // 1-12
    int day;   // 1-31
    int hour;
    int minute;
    int second;
};
[[nodiscard]] std::uint16_t packDate(const DateTime& when);
[[nodiscard]] std::uint16_t packTime(const DateTime& when);
DateTime unpackDateTime(std::uint16_t date, std::uint16_t time);

// The modification date and time of the open file.
[[nodiscard]] std::uint16_t getFileTime(std::uint16_t handle, std::uint16_t& date,
                                        std::uint16_t& time);
// Sets the modification time; a later write changes it again, so set it after the last write.
// An impossible date or time (month 13, hour 25, ...) gives errInvalidParameter.
[[nodiscard]] std::uint16_t setFileTime(std::uint16_t handle, std::uint16_t date,
                                        std::uint16_t time);

// ---- Directory search.

// One entry found, and the state of the search it came from. A search ends by itself when it
// runs out; the destructor ends it early.
struct SearchState;
class FindData {
public:
    FindData();
    ~FindData();
    FindData(const FindData&) = delete;
    FindData& operator=(const FindData&) = delete;
    FindData(FindData&&) noexcept;
    FindData& operator=(FindData&&) noexcept;

    std::uint8_t attributes = 0;
    std::uint16_t time = 0; // packed, see DateTime
    std::uint16_t date = 0;
    std::uint32_t size = 0; // saturated at 4 GiB - 1
    char name[256] = {};    // the entry's name only, never a path

private:
    friend std::uint16_t findFirst(const char*, std::uint8_t, FindData&);
    friend std::uint16_t findNext(FindData&);
    std::unique_ptr<SearchState> state;
};

// Starts a search. pattern is a directory part (taken literally) and a last component that may
// hold DOS wildcards: "*" any run of characters, "?" one character, a trailing ".*" also
// matches names without a dot ("*.*" matches every name) and a trailing "." matches only names
// without one ("*." finds "README" but not "notes.txt"); letters compare without regard to
// case. A last component without wildcards names exactly one entry, case and all. Entries are
// filtered as DOS did: normal files always; hidden, system and directory entries only when the
// mask asks for them; "." and ".." are directories (outside "/") and not hidden. Returns
// errPathNotFound for a missing directory, errNoMoreFiles when nothing matches.
[[nodiscard]] std::uint16_t findFirst(const char* pattern, std::uint8_t attributes, FindData& data);
// The next matching entry; errNoMoreFiles at the end (and the search is over).
[[nodiscard]] std::uint16_t findNext(FindData& data);

// Whether name matches a last-component pattern, by the rules of findFirst.
bool matchesPattern(const char* pattern, const char* name);

// ---- Paths. Outputs are NUL-terminated and must fit in size bytes, else errNameTooLong.

[[nodiscard]] std::uint16_t getCurrentDirectory(char* path, std::size_t size);
[[nodiscard]] std::uint16_t setCurrentDirectory(const char* path);
// The absolute, lexically normalised path: relative paths are taken from the current directory,
// "." and empty components go, ".." removes the component before it (and stays at "/"). A
// trailing "/" is kept. Nothing is looked up, so the file need not exist.
[[nodiscard]] std::uint16_t fullPath(const char* path, char* full, std::size_t size);
// The directory part: everything up to and including the last "/", or "" when there is none.
[[nodiscard]] std::uint16_t directoryPart(const char* path, char* directory, std::size_t size);
// Adds "." and extension when the name part holds no dot at all; one that has a dot keeps it,
// even a leading one (".profile") or a bare trailing one ("file."), and a path ending in "/"
// gets the extension as its name. The dictionary names are completed so. extension is given
// without its dot.
[[nodiscard]] std::uint16_t defaultExtension(const char* path, const char* extension, char* result,
                                             std::size_t size);
// Replaces the name part's extension, or adds one when there is none ("report.txt" ->
// "report.BAK"). Unlike defaultExtension, a name's leading dot starts no extension:
// ".profile" gives ".profile.BAK", never ".BAK".
[[nodiscard]] std::uint16_t replaceExtension(const char* path, const char* extension, char* result,
                                             std::size_t size);

// ---- The system.

// Free bytes for this user on the file system holding path; -1 when that cannot be read.
std::int64_t freeSpace(const char* path);
// The international dialling code of the locale's territory (LC_ALL, then LC_CTYPE, then LANG);
// 1 for C, POSIX, no locale or a territory not known here.
[[nodiscard]] std::uint16_t countryCode();
// remote := the file system holding path is a network file system (NFS, SMB/CIFS and the like).
[[nodiscard]] std::uint16_t isRemote(const char* path, bool& remote);
// Copies the environment variable's value. errFileNotFound (value "") when it is not set;
// errNameTooLong when it does not fit.
[[nodiscard]] std::uint16_t getEnvironment(const char* name, char* value, std::size_t size);
// The directory of the running program's file, ending in "/", where a program looks for the data
// files it ships with. errFileNotFound when it cannot be read, errNameTooLong when it does not
// fit.
[[nodiscard]] std::uint16_t programDirectory(char* directory, std::size_t size);

// ---- Child programs.

// Runner result word: termination type in the high byte, exit code in the low byte.
constexpr std::uint16_t endedNormally = 0x0000;
constexpr std::uint16_t endedByCtrlC = 0x0100;  // SIGINT
constexpr std::uint16_t endedBySignal = 0x0200; // any other signal; the low byte is 0

// Runs program (searched on PATH when it holds no "/") with argv (argv[0] first, nullptr
// last) and waits for it. The child inherits the environment and the standard streams and none
// of this layer's handles. While it runs, SIGINT and SIGQUIT are ignored here so that Ctrl+C
// reaches only the child. A program that cannot be started gives its DOS code (2, 5, 8, ...)
// and no result.
[[nodiscard]] std::uint16_t runProgram(const char* program, const char* const argv[],
                                       std::uint16_t& result);

} // namespace dos
