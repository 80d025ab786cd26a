#pragma once
// A text file on disk, read and written whole as bytes; no editor here. A save goes through the DOS
// layer's replaceFile: through links, keeping owner, group, mode and every hard link, refusing
// read-only files, and leaving the old file and its ".BAK" copy as they were when it fails half way
// (a full disk, a size limit, an I/O error).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace editor {

constexpr std::uint32_t maxTextFileSize = 65520;

enum class LoadResult {
    Loaded,
    NewFile,    // no such file: an empty text under that name
    TooLarge,   // more than maxTextFileSize bytes; nothing read
    ReadFailed, // it exists but cannot be read (a directory, no permission, an I/O error)
};

LoadResult loadTextFile(const std::string& path, std::string& bytes);

// Why a load gave no text, for the message that tells the user.
struct LoadProblem {
    int error = 0;              // ReadFailed: the errno of the step that failed, EISDIR for a
                                // directory; 0 for a device, pipe or socket, which is never read
    std::uint64_t fileSize = 0; // TooLarge: the file's size in bytes
    std::uint64_t textSize = 0; // TooLarge: the bytes its text needs (a CR added to each LF when
                                // the file has no CR); 0 when the file was too large to count
};

// How a file's lines end on disk. The editor's text ends each line with CR LF; most files on
// this system end them with LF alone, and those are given CR LF on the way in and have them
// taken back on the way out, so that a file keeps its line ends byte for byte.
enum class LineEnds : std::uint8_t {
    Lf,       // no CR anywhere in the file, each LF is CR LF in the text; new files get this
    AsStored, // the file has a CR somewhere: the text is its bytes unchanged (CR LF, or mixed)
};

// As above, and a file with no CR gets each LF turned into CR LF; ends says which was done. A
// file whose text would then be over maxTextFileSize is TooLarge. A new file is Lf.
LoadResult loadTextFile(const std::string& path, std::string& bytes, LineEnds& ends);

// As above, and problem says why when the result is TooLarge or ReadFailed.
LoadResult loadTextFile(const std::string& path, std::string& bytes, LineEnds& ends,
                        LoadProblem& problem);

enum class SaveResult {
    Saved,
    CreateFailed, // no file could be made for the new text; nothing changed on disk
    WriteFailed,  // the file is read-only, or the new text could not be written or put in
                  // place; the old file and its ".BAK" copy are as they were
};

// Writes first then second (the text before and after the editor's gap) as path. With
// keepBackup, the previous file is left under the ".BAK" name of the file path ends at (an older
// backup is replaced; one that cannot be made does not stop the save).
SaveResult saveTextFile(const std::string& path, std::string_view first, std::string_view second,
                        bool keepBackup);

// Turns each CR LF of text[0, length) into LF alone, in place (a CR on its own stays); returns
// the new length.
std::size_t crLfToLf(char* text, std::size_t length);

// As above, and with Lf each CR LF of the text is written as LF alone (a CR on its own stays).
SaveResult saveTextFile(const std::string& path, std::string_view first, std::string_view second,
                        bool keepBackup, LineEnds ends);

} // namespace editor
