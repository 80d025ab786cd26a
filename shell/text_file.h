#pragma once
// Whole-file reading and writing for the file editor. A save writes the new text to a fresh file
// beside the old one and only then moves it into place, so that a failure half way (a full disk,
// a size limit, a lost permission) leaves the old file, or its ".BAK" copy, as it was.

#include <cstdint>
#include <string>
#include <string_view>

namespace shell {

constexpr std::uint32_t maxTextFileSize = 65520;

enum class LoadResult {
    Loaded,
    NewFile,    // no such file: an empty text under that name
    TooLarge,   // more than maxTextFileSize bytes; nothing read
    ReadFailed, // it exists but cannot be read (a directory, no permission, an I/O error)
};

LoadResult loadTextFile(const std::string& path, std::string& bytes);

enum class SaveResult {
    Saved,
    CreateFailed, // no file could be made for the new text; nothing changed on disk
    WriteFailed,  // the new text could not be written or put in place; the old file or its
                  // ".BAK" copy is intact
};

// The ".BAK" name of path: its extension replaced, or added when it has none. Empty when the
// result would be path itself or would not fit a path.
std::string backupNameOf(const std::string& path);

// Writes first then second (the text before and after the editor's gap) as path. With
// keepBackup, the previous file is left under backupNameOf(path) (an older backup is replaced).
// A file saved over keeps its permission bits.
SaveResult saveTextFile(const std::string& path, std::string_view first, std::string_view second,
                        bool keepBackup);

} // namespace shell
