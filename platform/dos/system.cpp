// The system: free space, country, remote file systems, the environment and the program's own
// directory.
#include <cstdlib>
#include <cstring>

#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "platform/dos/dos.h"
#include "platform/dos/dos_internal.h"

namespace dos {

namespace {

// One row of the table that countryCode searches; the territory is stored in capitals with its
// NUL, so strcmp can compare it.
struct Country {
    char territory[3]; // ISO 3166 two-letter code
    std::uint16_t dialling;
};

// The search takes the first match and order matters only for duplicates, of which there are none.
// US and CA are separate rows with the same number 1, which is also the answer for a territory not
// listed here.
const Country countries[] = {
    {"US", 1},   {"CA", 1},   {"GB", 44},  {"DE", 49},  {"DK", 45},  {"NO", 47},  {"SE", 46},
    {"FR", 33},  {"NL", 31},  {"BE", 32},  {"ES", 34},  {"IT", 39},  {"CH", 41},  {"AT", 43},
    {"FI", 358}, {"IS", 354}, {"IE", 353}, {"PT", 351}, {"LU", 352}, {"PL", 48},  {"CZ", 420},
    {"SK", 421}, {"HU", 36},  {"GR", 30},  {"TR", 90},  {"RU", 7},   {"UA", 380}, {"RO", 40},
    {"BG", 359}, {"HR", 385}, {"SI", 386}, {"RS", 381}, {"EE", 372}, {"LV", 371}, {"LT", 370},
    {"BR", 55},  {"MX", 52},  {"AR", 54},  {"CL", 56},  {"CO", 57},  {"AU", 61},  {"NZ", 64},
    {"JP", 81},  {"KR", 82},  {"CN", 86},  {"TW", 886}, {"HK", 852}, {"SG", 65},  {"IN", 91},
    {"IL", 972}, {"ZA", 27},  {"EG", 20},  {"SA", 966}, {"AE", 971}, {"TH", 66},  {"MY", 60},
    {"ID", 62},  {"PH", 63},  {"VN", 84},
};

// File system types of network file systems, as statfs reports them.
const unsigned long remoteTypes[] = {
    0x6969,     // NFS
    0x517B,     // SMB
    0xFF534D42, // CIFS
    0xFE534D42, // SMB2
    0x564C,     // NCP (NetWare)
    0x73757245, // Coda
    0x5346414F, // AFS
    0x6B414653, // kAFS
    0x01021997, // 9P
    0x00C36400, // Ceph
    0x0BD00BD0, // Lustre
    0x47504653, // GPFS
};

// The first locale variable that is set and not empty, as the C library chooses.
const char* localeName() {
    // An empty variable counts as unset and the search goes on, so an empty LC_ALL does not hide
    // LANG.
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && value[0] != '\0')
            return value;
    }
    return nullptr;
}

} // namespace

// Bytes available on the file system that holds path, or -1 when the path is refused or the system
// call fails.
std::int64_t freeSpace(const char* path) {
    if (checkPath(path) != 0)
        return -1;
    struct statvfs info;
    if (statvfs(path, &info) != 0) {
        (void)failErrno(); // the caller sees -1; the extended error keeps the reason
        return -1;
    }
    // f_bavail counts blocks open to ordinary users, in units of f_frsize. The product is formed
    // in 128 bits so that it cannot wrap before the next line caps it at INT64_MAX.
    unsigned __int128 bytes = static_cast<unsigned __int128>(info.f_bavail) * info.f_frsize;
    return bytes > INT64_MAX ? INT64_MAX : static_cast<std::int64_t>(bytes);
}

// Takes the dialling code from the territory part of the locale name: "de_CH.UTF-8" gives CH and
// so 41. A name without a territory, such as "C", gives 1.
std::uint16_t countryCode() {
    const char* name = localeName();
    if (name == nullptr)
        return 1;
    // language[_territory][.codeset][@modifier]
    const char* underscore = std::strchr(name, '_');
    if (underscore == nullptr)
        return 1;
    // Each character is read only if the one before it is not the NUL, so a name ending in "de_"
    // is not read past its end.
    char territory[3] = {underscore[1], underscore[1] != '\0' ? underscore[2] : '\0', '\0'};
    for (char& c : territory)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    // The territory must be exactly two characters: in "es_419" the character after them is '9',
    // so the answer is 1.
    char after = underscore[1] != '\0' && underscore[2] != '\0' ? underscore[3] : '\0';
    if (after != '\0' && after != '.' && after != '@')
        return 1;
    for (const Country& c : countries)
        if (std::strcmp(c.territory, territory) == 0)
            return c.dialling;
    return 1;
}

// remote is written only on success; after an error code it keeps the caller's value.
std::uint16_t isRemote(const char* path, bool& remote) {
    if (std::uint16_t code = checkPath(path); code != 0)
        return code;
    struct statfs info;
    if (statfs(path, &info) != 0)
        return failErrno();
    remote = false;
    // The cast to unsigned lets a type with its top bit set, such as 0xFF534D42, match even where
    // f_type is a signed 32-bit field.
    for (unsigned long type : remoteTypes)
        if (static_cast<unsigned long>(info.f_type) == type)
            remote = true;
    return 0;
}

// Copies the variable with its NUL. An unset variable leaves an empty string in the buffer, while
// one that is too long leaves the buffer untouched.
std::uint16_t getEnvironment(const char* name, char* value, std::size_t size) {
    if (name == nullptr || name[0] == '\0')
        return fail(errInvalidParameter);
    const char* found = std::getenv(name);
    if (found == nullptr) {
        if (value != nullptr && size > 0)
            value[0] = '\0';
        return fail(errFileNotFound);
    }
    std::size_t length = std::strlen(found);
    // size counts the NUL as well: a value of 7 characters needs a size of at least 8.
    if (value == nullptr || length >= size)
        return fail(errNameTooLong);
    std::memcpy(value, found, length + 1);
    return 0;
}

std::uint16_t programDirectory(char* directory, std::size_t size) {
    char path[maxPath + 1];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0)
        return fail(errFileNotFound);
    // readlink writes no NUL, and a full buffer may mean a cut name. Requiring one spare byte
    // rules that out and leaves room for the terminator.
    if (static_cast<std::size_t>(length) >= sizeof path)
        return fail(errNameTooLong); // readlink cut the name short
    path[length] = '\0';
    return directoryPart(path, directory, size);
}

} // namespace dos
