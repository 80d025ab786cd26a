#pragma once
// Program-wide editor values that hold for the whole run and are shared by every editor.

#include <cstdint>

#include "editor/text/dialog_hook.h"

namespace editor {

// rightMargin of new editors; the settings block may change it.
inline std::int16_t defaultRightMargin = 76;
// Printing values; every stored editor carries a copy of them.
inline std::int16_t printLeftMargin = 5;
inline std::int16_t printTopMargin = 5;
inline std::uint16_t printerType = 270; // cmPrinterEpson .. cmPrinterLaserJet
// Set by save-and-exit: modified editors then save without asking as the program ends.
inline bool saveAllOnExit = false;

// Search option bits.
constexpr std::uint16_t findCaseSensitive = 0x0001;
constexpr std::uint16_t findWholeWords = 0x0002;
constexpr std::uint16_t findPromptReplace = 0x0004;
constexpr std::uint16_t findReplaceAll = 0x0008;
constexpr std::uint16_t findDoReplace = 0x0010;
// Not a search option: keep a ".BAK" copy when saving.
constexpr std::uint16_t saveBackups = 0x0100;

struct SearchSettings {
    std::uint16_t options = findPromptReplace | saveBackups; // 0x0104
    ShortString<80> findText;
    ShortString<80> replaceText;
};

// The records the find and replace dialogs edit in place.
#pragma pack(push, 1)
struct FindRecord {
    ShortString<80> findText;
    std::uint16_t options = 0;
};
struct ReplaceRecord {
    ShortString<80> findText;
    ShortString<80> replaceText;
    std::uint16_t options = 0;
};
#pragma pack(pop)
static_assert(sizeof(FindRecord) == 83 && sizeof(ReplaceRecord) == 164);

// The one instance, shared by all editors and never saved.
inline SearchSettings searchSettings;

} // namespace editor
