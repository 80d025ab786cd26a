#pragma once
// Where a user's own words go when the user dictionary the programs found is not theirs to
// write, such as the one installed for everybody: a per-user AUXILARY.SPL under the XDG data
// folder, made on the first add as a copy of the found one. Which dictionary a run opens is
// chosen here once for both programs; the engine makes and takes the per-user file
// (SpellEngine::SetPersonalDictionary).

#include <cstddef>
#include <cstdint>
#include <string>

#include "spelling/dictionary_format.h"

namespace spelling {

// $XDG_DATA_HOME/quibren/AUXILARY.SPL, or ~/.local/share/quibren/AUXILARY.SPL when that
// variable is unset or not an absolute path; "" when no home folder is known either.
std::string PersonalDictionaryPath();

struct UserDictionaryChoice {
    std::string open;     // the supplemental dictionary to open; "" for none
    std::string personal; // where the first add makes the per-user one; "" when it is not made
};

// For a user dictionary that was found rather than named by the user (found is "" when there is
// none): one this user may write is shared and used as it is; otherwise the per-user one when
// it exists already, else the found one (or none) with the per-user one to be made on the
// first add.
UserDictionaryChoice ChooseUserDictionary(const std::string& found);

// The 84 bytes a new, empty supplemental dictionary begins with: its header text, version 1 and
// the largest capacity.
void EmptySupplementalHeader(std::uint8_t header[supplementalHeaderSize]);

// Puts a new file at path holding header followed by block, unless a file is there already;
// missing folders are made for this user only. Two programs doing this at once both end with one
// whole file: each writes a private file of its own and links it into place without replacing
// anything. Returns 0 when path names a file afterwards, else a DOS code.
std::uint16_t PlaceNewDictionary(const std::string& path,
                                 const std::uint8_t header[supplementalHeaderSize],
                                 const std::uint8_t* block, std::size_t length);

} // namespace spelling
