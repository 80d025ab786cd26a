#pragma once
// The texts and titles of the fatal error box: what each error number means to the user and
// which title its locus earns. Kept apart from the box so they can be checked without a screen.

#include <cstdint>
#include <string>

namespace checker {

// Turns an error number that the fixed table does not know into a text; may be empty (none).
using DescriptionHook = std::string (*)(std::uint16_t number);

// "Unknown error #" with the number in at least three places and a closing blank.
std::string UnknownErrorText(std::uint16_t number);

// The description of a DOS, network, program or run-time error number; nullptr when the
// table has no entry for it.
const char* KnownErrorText(std::uint16_t number);

// The description shown in the box: the table's text, else the hook's, else the unknown text.
std::string ErrorDescription(std::uint16_t number, DescriptionHook hook);

// The description hook for the spelling engine's own codes (800 to 809).
std::string EngineCodeText(std::uint16_t number);

// The locus a number implies when DOS supplied none; 0 when it implies nothing.
std::uint8_t LocusFromNumber(std::uint16_t number);

// The box title for an error locus, with its blanks.
const char* LocusTitle(std::uint8_t locus);

} // namespace checker
