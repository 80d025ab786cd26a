#pragma once
// The files of one check: the text file read line by line with each line's own ending, the
// work file created exclusively in the current directory (or beside the text), and putting the
// result in place. Every failure is a DOS error number.

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "spelling/text_speller.h"

namespace checker {

// Reads a text file line by line. A line keeps its ending apart ("\n", "\r\n" or none for a
// last line without one), so the rewritten file has the ends the original had.
class LineReader {
public:
    LineReader() = default;
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;
    ~LineReader();
    // Opens the file and reads it through once to tell its kind: UTF-8 when the whole file
    // is valid UTF-8, else code page 437.
    std::uint16_t Open(const std::string& path);
    spelling::TextKind Kind() const { return kind; }
    // False at the end of the file or on an error (see Error).
    bool ReadLine(std::string& text, std::string& ending);
    std::uint16_t Error() const { return error; }
    std::int64_t Size() const { return size; }
    void Close();

private:
    std::FILE* file = nullptr;
    char* buffer = nullptr;
    std::size_t capacity = 0;
    std::int64_t size = 0;
    std::uint16_t error = 0;
    spelling::TextKind kind = spelling::TextKind::Cp437;
};

// The work file: written line by line, its first error kept.
class WorkFile {
public:
    WorkFile() = default;
    WorkFile(const WorkFile&) = delete;
    WorkFile& operator=(const WorkFile&) = delete;
    ~WorkFile();
    // Creates "xxx" + a number from 1 to 63999 in five places + ".$$$" in the current directory,
    // exclusively and readable by the owner only; numbers are drawn until a name is free. When
    // the current directory takes no new file, the same name is made in fallbackFolder (ending
    // in "/") instead, and Name() is then that path; when neither does, the current
    // directory's error is returned.
    std::uint16_t Create(std::mt19937& random, const std::string& fallbackFolder = "");
    void Write(const std::string& text);
    std::uint16_t Close(); // the first error of writing or closing
    void Remove();         // deletes the (closed) work file
    // From now on the work file holds the only whole copy of the corrected text: no way out
    // of the program removes it.
    void Keep();
    const std::string& Name() const { return name; }

private:
    std::FILE* file = nullptr;
    std::string name;
    std::uint16_t error = 0;
};

// Removes the work file of a check that a fatal signal or an exit cut short (one that is kept
// stays). Safe in a signal handler.
void RemoveWorkFileAfterSignal();

// The work file name for a number.
std::string WorkFileName(int number);

// Puts the corrected text of the work file in place of the text at path, through the DOS
// layer's replaceFile: a link is written through, owner, group, mode and every hard link are
// kept, a read-only text is refused, and a failure leaves the text as it was. With makeBackup
// the previous text is first kept as the ".BAK" beside the file; when that cannot be made the
// text is not replaced either. Returns 0 or a DOS error number, 98 when the disk is full.
std::uint16_t ReplaceText(const std::string& workName, const std::string& path, bool makeBackup);

// Before a check starts: whether its corrections could be written back to path (and the
// ".BAK" made beside it, with makeBackup). 0, or the DOS error number with the start of the
// message in problem, to be followed by the file's name.
std::uint16_t CheckRewrite(const std::string& path, bool makeBackup, std::string& problem);

// A DOS error number for an errno value.
std::uint16_t DosErrorFromErrno(int errnoValue);

} // namespace checker
