#pragma once
// The engine's own error codes and their texts. A pending error is one of these, 8 (no memory),
// 101 (short write) or a DOS code from the file layer.

#include <cstdint>

namespace spelling {

constexpr std::uint16_t ErrOutOfMemory = 8;
constexpr std::uint16_t ErrNotStandardDictionary = 800;
constexpr std::uint16_t ErrNotAuxiliaryDictionary = 801;
constexpr std::uint16_t ErrSpellFileVersion = 802;
constexpr std::uint16_t ErrUserListVersion = 803;
constexpr std::uint16_t ErrNoUserDictionary = 804;
constexpr std::uint16_t ErrUserListFull = 805;
constexpr std::uint16_t ErrInvalidDictionaryNumber = 806;
constexpr std::uint16_t ErrWordNotAlphabetic = 807;
constexpr std::uint16_t ErrTooManyDictionaries = 808;
constexpr std::uint16_t ErrSupplementalCorrupt = 809;

// The text of an engine code 800..809, or nullptr for any other code.
const char* EngineErrorText(std::uint16_t code);

// The reason behind the code of a failed addition, so that a host tells each reason once: a
// short write is a full disk (39), a lock violation a sharing conflict (32); other codes stand
// for themselves.
std::uint16_t AddFailureReason(std::uint16_t code);

} // namespace spelling
