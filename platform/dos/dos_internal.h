#pragma once
// Helpers shared by the files of the DOS layer; never included from another folder.

#include <cstddef>
#include <cstdint>
#include <ctime>

struct stat;

namespace dos {

// Records code as the extended error of the last failure and returns it, so a failing call
// ends with `return fail(code);`.
std::uint16_t fail(std::uint16_t code);
// fail(codeFromErrno(errno)).
std::uint16_t failErrno();
// Checks a path argument: not null, not empty, at most maxPath characters.
std::uint16_t checkPath(const char* path);
// Copies length bytes of text and a NUL into out when they fit in size bytes and in maxPath,
// else fails with errNameTooLong and leaves out alone.
std::uint16_t copyOut(const char* text, std::size_t length, char* out, std::size_t size);

// Where the name part of path (length characters) starts: after its last "/".
std::size_t nameStart(const char* path, std::size_t length);
// The dot that starts the name part's extension, or length when there is none. A leading dot
// belongs to the name (".profile" is a hidden file without extension).
std::size_t extensionDot(const char* path, std::size_t length);

// The DOS attributes of an entry whose stat is info: path is looked up relative to dirFd for the
// write test, name (nameLength bytes) is its last component, for the hidden bit.
std::uint8_t attributesOf(int dirFd, const char* path, const char* name, std::size_t nameLength,
                          const struct stat& info);
// A modification time in the packed DOS form, clamped to 1980-2107.
void packTimestamp(std::time_t seconds, std::uint16_t& date, std::uint16_t& time);

} // namespace dos
