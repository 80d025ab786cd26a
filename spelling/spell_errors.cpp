/*
 * Both functions are stateless: one indexes a fixed table of texts, the other folds two codes into
 * their underlying reasons.
 */
#include "spelling/spell_errors.h"

namespace spelling {

const char* EngineErrorText(std::uint16_t code) {
    // The spellings are the ones users have always seen.
    static const char* const texts[] = {
        "file is not a standard dictionary", "file is not an auxilary dictionary",
        "wrong spell file version",          "Wrong user list file version",
        "no user dictionary was specified",  "user list full",
        "invalid dictionary number",         "word must begin with A-Z",
        "Maximum number of dictionaries",    "Supplemental dictionary is corrupt",
    };
    // Keeps the index below within 0 to 9, so the texts must stay in code order: 805 gives
    // texts[5], "user list full".
    if (code < ErrNotStandardDictionary || code > ErrSupplementalCorrupt)
        return nullptr;
    return texts[code - ErrNotStandardDictionary];
}

std::uint16_t AddFailureReason(std::uint16_t code) {
    switch (code) {
    case 101:
        return 39;
    case 33:
        return 32;
    default:
        // Zero passes through too, so success stays 0.
        return code;
    }
}

} // namespace spelling
