#pragma once
// Helpers shared by the files of the DOS layer; never included from another folder.

#include <cstddef>
#include <cstdint>

namespace dos {

// Records code as the extended error of the last failure and returns it, so a failing call
// ends with `return fail(code);`.
std::uint16_t fail(std::uint16_t code);
// fail(codeFromErrno(errno)).
std::uint16_t failErrno();
// Checks a path argument: not null, not empty, at most maxPath characters.
std::uint16_t checkPath(const char* path);
// Copies text into out when it fits in size bytes with its NUL, else fails with errNameTooLong.
std::uint16_t copyOut(const char* text, std::size_t length, char* out, std::size_t size);

} // namespace dos
