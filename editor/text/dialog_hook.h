#pragma once
// The one way the editor engine asks the user anything. The engine calls the installed
// function with a dialog code and the caller's data and acts on the answer; the shell
// installs its dialogs at start-up, tests install a script. Until then every question is
// answered Cancel and every message is silent.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace editor {

// Answers, in the framework's dialog command numbers.
constexpr std::uint16_t cmOK = 10;
constexpr std::uint16_t cmCancel = 11;
constexpr std::uint16_t cmYes = 12;
constexpr std::uint16_t cmNo = 13;

// Codes raised by the engine.
constexpr std::uint16_t dlgNoMemory = 0;
constexpr std::uint16_t dlgReadFailed = 1;
constexpr std::uint16_t dlgWriteFailed = 2;
constexpr std::uint16_t dlgCreateFailed = 3;
constexpr std::uint16_t dlgSaveModified = 4;
constexpr std::uint16_t dlgSaveUntitled = 5;
constexpr std::uint16_t dlgSaveAs = 6;
constexpr std::uint16_t dlgFind = 7;
constexpr std::uint16_t dlgNotFound = 8;
constexpr std::uint16_t dlgReplace = 9;
constexpr std::uint16_t dlgReplacePrompt = 10;
constexpr std::uint16_t dlgJumpToLine = 11;
constexpr std::uint16_t dlgPasteNoRoom = 12;
constexpr std::uint16_t dlgReformatScope = 13;
constexpr std::uint16_t dlgReformatNoRoom = 15;
constexpr std::uint16_t dlgReplaceNoRoom = 16;
constexpr std::uint16_t dlgRightMargin = 17;
constexpr std::uint16_t dlgTabRuler = 18;
constexpr std::uint16_t dlgWrapNoRoom = 19;
// Codes raised by the application through the same hook for its margin settings.
constexpr std::uint16_t dlgTopPrintMargin = 22;
constexpr std::uint16_t dlgLeftPrintMargin = 23;
constexpr std::uint16_t dlgDefaultRightMargin = 24;
// Questions a save asks on a system where other programs and users share the files. Both take
// the file name text; only Yes (12) writes, any other answer leaves the file alone and the text
// unsaved.
constexpr std::uint16_t dlgFileChanged = 30;   // the file changed on disk since it was read
constexpr std::uint16_t dlgOverwriteFile = 31; // save as onto a file that exists
// A paste from the terminal larger than the room the text has left; the argument is a
// PasteTooLarge. The text stays as it was.
constexpr std::uint16_t dlgPasteTooLarge = 32;

struct PasteTooLarge {
    std::size_t size = 0; // the pasted text's bytes, line ends as CR LF
    std::size_t room = 0; // the bytes the text could still take
};

// A length byte followed by room for N characters; this exact layout reaches dialog records
// and stored editors. A dialog that edits one in place may write any length byte, so readers
// go through size(), which never exceeds N.
template <std::size_t N> struct ShortString {
    std::uint8_t length = 0;
    char text[N] = {};

    static constexpr std::size_t capacity = N;
    std::size_t size() const { return length <= N ? length : N; }
    std::string_view view() const { return {text, size()}; }
    void assign(std::string_view s) {
        std::size_t n = s.size() < N ? s.size() : N;
        std::memcpy(text, s.data(), n);
        length = static_cast<std::uint8_t>(n);
    }
};
static_assert(sizeof(ShortString<4>) == 5 && sizeof(ShortString<80>) == 81);

// The argument of dlgReadFailed, and of dlgNoMemory when a file is too large for a window (the
// other causes of dlgNoMemory pass none): the file name first, laid out as the name the other
// file messages pass, so that a hook reading only the name reads it the same way; then why.
struct FileLoadProblem {
    ShortString<255> name;
    int error = 0;              // dlgReadFailed: the system's error number, EISDIR for a
                                // directory; 0 for a device, pipe or socket
    std::uint64_t fileSize = 0; // dlgNoMemory: the file's size in bytes
    std::uint64_t textSize = 0; // dlgNoMemory: the bytes its text needs in a window, a CR added
                                // to each LF; 0 when only the size was looked at
};
static_assert(std::is_standard_layout_v<FileLoadProblem> && offsetof(FileLoadProblem, name) == 0);

// The argument of dlgReplacePrompt is not a pointer but a screen point packed into the
// pointer's place: column in the low 16 bits, row in the high 16 bits.
inline void* packScreenPoint(std::int16_t column, std::int16_t row) {
    std::uintptr_t v = static_cast<std::uint16_t>(column) |
                       (static_cast<std::uintptr_t>(static_cast<std::uint16_t>(row)) << 16);
    return reinterpret_cast<void*>(v);
}
inline std::int16_t screenPointColumn(const void* argument) {
    return static_cast<std::int16_t>(reinterpret_cast<std::uintptr_t>(argument) & 0xFFFF);
}
inline std::int16_t screenPointRow(const void* argument) {
    return static_cast<std::int16_t>((reinterpret_cast<std::uintptr_t>(argument) >> 16) & 0xFFFF);
}

using DialogFunction = std::uint16_t (*)(std::uint16_t code, void* argument);

class EditorDialogHook {
public:
    // Asks the installed function; argument is null for codes that take none.
    static std::uint16_t call(std::uint16_t code, void* argument = nullptr);
    // Installs function (null puts the silent default back).
    static void install(DialogFunction function);
    // Answers Cancel to every code and shows nothing.
    static std::uint16_t defaultDialog(std::uint16_t code, void* argument);
};

} // namespace editor
