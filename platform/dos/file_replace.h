#pragma once
// Replacing the whole contents of a file so that nothing is lost or given away, for every
// program part that saves: the editor's texts, the spell checker's rewrite, the settings and
// desktop files. And the one way new files that must never follow a planted link (work, backup
// and rescue files) are made.
//
// The rules replaceFile keeps, whoever calls it:
//  - A link, or a chain of links, is written through: the link stays, the file it ends at gets
//    the new contents, and the backup stands beside that file.
//  - A file this user may not write, or one without any write permission (read-only), is
//    refused with errAccessDenied and nothing on disk changes. Renaming over it would need only
//    the folder's permission, so the file's own is checked.
//  - Normally the new contents go to a fresh file beside the old one, which is given the old
//    one's owner, group and permission bits and only then renamed over it. A full disk, a size
//    limit or an I/O error then leaves the old file and its backup as they were, and never a
//    partial file under the user's name.
//  - When a fresh file cannot keep everything (the file has other hard links, its owner or
//    group cannot be given to a new file, or the folder takes no new file), the file is written
//    in place instead, so that every name of it, its owner and its group stay: see
//    replaceFile.
//  - The backup is made under a fresh name and renamed over NAME.BAK, so whatever stood there
//    (a link someone planted included) is replaced, never followed.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos/descriptor.h"

namespace dos {

// What stands at a path, to tell later whether another program has changed it.
struct FileStamp {
    bool exists = false; // something stands at the name (links followed)
    bool regular = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
};

// The stamp of the file path ends at, links followed; exists is false when nothing is there.
FileStamp fileStampOf(const char* path);

// The same file (device and inode) with the same size and modification time to the
// nanosecond, or nothing at either.
bool sameFileState(const FileStamp& a, const FileStamp& b);

// The file path ends at after every link of a chain is followed; a link to a name that does
// not exist yet gives that name, so a save through it creates the file. errPathNotFound for a
// loop of links.
[[nodiscard]] std::uint16_t resolveLinks(const char* path, std::string& target);

// The new contents: up to two pieces in memory (the text before and after an editor's gap),
// or, when fromFile is set, the whole of that file.
struct NewContents {
    std::string_view first;
    std::string_view second;
    const char* fromFile = nullptr;
};

enum class BackupRule {
    None,
    BestEffort, // NAME.BAK when it can be made; the contents are replaced either way
    Required,   // no backup, no replacement: its error is returned and nothing changes
};

// How far a replaceFile call got, for the caller's messages.
struct ReplaceReport {
    std::string target;      // the file written, links followed
    std::string backup;      // the backup's name, empty when none was asked for or possible
    bool existed = false;    // a regular file stood at target before
    bool backupMade = false; // the backup holds the previous contents
    bool inPlace = false;    // written over the old bytes rather than by a rename
};

// The backup name of a file: its extension replaced by "BAK", or added when it has none (a
// name's leading dot starts no extension). Empty when that would be the name itself or would
// not fit a path.
std::string backupNameFor(const std::string& target);

// Replaces the contents of path (which may not exist yet: a new file gets the permission bits
// 0666 less the umask). The backup, with BackupRule BestEffort or Required, is the target's
// name with the extension "BAK" (a file already named so gets none).
//
// In place, which cannot be atomic, the text is still never lost: the old bytes are kept in
// memory; a size limit is looked at and the room a longer text needs is reserved before
// anything changes, so a full disk is found while the file and its old backup are as they were;
// then the backup copy is written and synced; a write that fails after all puts the old bytes
// back. The text is in the file, in the backup, or put back from memory.
//
// Returns 0 or a DOS code: errAccessDenied for a read-only file or one that is not a regular
// file, errDiskFull for a full disk or a size limit, the code of any other failure.
[[nodiscard]] std::uint16_t replaceFile(const char* path, const NewContents& contents,
                                        BackupRule backup, ReplaceReport* report = nullptr);

// Whether replaceFile(path, ..., backup) is allowed now, without writing anything: the file is
// writable (or its folder takes a new one) and, with BackupRule Required, its folder takes the
// backup. 0 or the DOS code replaceFile would fail with.
[[nodiscard]] std::uint16_t checkReplaceable(const char* path, BackupRule backup);

// Writes a file that must be new (a work, backup or rescue file): created exclusively and never
// through a link (one standing at the name, even pointing nowhere, counts as taken: errFileExists),
// written, synced and closed; a file that could not be written whole is removed again.
// Async-signal-safe.
[[nodiscard]] std::uint16_t writeNewFile(const char* path, const void* data, std::size_t size,
                                         unsigned permissions);

// A new, private (0600) file in folder ("" for the current one, else ending in "/") for
// whatever is put in place of base there: named "." + "~" + base + "-" and six letters, so that a
// leftover can be told, and created exclusively, which never follows a link standing at the
// name. Open for reading and writing; name receives its path. Not open, with errno set, when
// none could be made.
[[nodiscard]] Descriptor createFreshFile(const std::string& folder, const std::string& base,
                                         std::string& name);

// Writes the folder's entries through to the disk, so that a file just renamed or linked there
// keeps its name after a power cut. Best effort: a folder that cannot be synced is no error.
void syncFolder(const std::string& folder);

} // namespace dos
