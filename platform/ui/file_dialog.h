#pragma once
// FileDialog: chooses a file by name. A name line with its history, a two-column list of the
// files that match the wildcard with the parent directory and the subdirectories, an Open or
// OK button, and an information pane for the focused entry. Typing a wildcard shows the files
// that match it; typing or choosing a directory goes into it; a file name ends the dialog, and
// its data record then holds the file's full path. Directories are read through the dos layer.
//
// ChangeDirDialog: chooses the current directory. A directory line with its history, the
// directory tree from "/" down to the directory shown and its subdirectories, OK (which makes
// the directory current), Chdir (which shows the typed or focused directory) and Revert.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/dialog.h"
#include "platform/ui/directory_entries.h"

namespace ui {

class InputLine;
class FileList;
class FileInfoPane;
class DirectoryList;

// Commands of the dialogs' buttons and their broadcasts.
constexpr std::uint16_t cmFileOpen = 800;
constexpr std::uint16_t cmFileReplace = 801;
constexpr std::uint16_t cmFileClear = 802;
constexpr std::uint16_t cmDirChange = 803; // the change-directory dialog's Chdir button
constexpr std::uint16_t cmDirRevert = 804;
constexpr std::uint16_t cmFileFocused = 805;       // broadcast; infoPtr: the DirectoryEntry
constexpr std::uint16_t cmFileDoubleClicked = 806; // broadcast; infoPtr: the DirectoryEntry

// File dialog options.
constexpr std::uint16_t fdOKButton = 0x0001;
constexpr std::uint16_t fdOpenButton = 0x0002;
constexpr std::uint16_t fdReplaceButton = 0x0004;
constexpr std::uint16_t fdClearButton = 0x0008;

// The longest name the dialogs give back: the 79 characters of a stored path field.
constexpr std::size_t fileNameMax = 79;

class FileDialog : public Dialog {
public:
    // wildcard may carry a directory ("src/*.cpp"); a relative one starts at the current
    // directory. inputName labels the name line, e.g. "~N~ame".
    FileDialog(std::string_view wildcard, std::string_view title, std::string_view inputName,
               std::uint16_t options, std::uint16_t historyId);

    void handleEvent(Event& event) override;
    bool valid(std::uint16_t command) override;
    // The record is the name line's: a length byte and 79 characters. After the dialog ends
    // with a file, it holds that file's full path.
    void getData(void* record) override;
    void setData(const void* record) override;

    // The full path of the chosen file, empty until one is chosen.
    const std::string& fileName() const { return chosen; }
    const std::string& directory() const { return dir; }
    const std::string& wildcard() const { return wild; }
    // Shows directory (a full path) with the current wildcard; false when it cannot be read.
    bool showDirectory(const std::string& directory);

private:
    // Acts on the name line's text: wildcard, directory or file. True when a file was chosen.
    bool acceptName();
    void showError(const char* text);

    InputLine* nameLine = nullptr;
    FileList* files = nullptr;
    FileInfoPane* info = nullptr;
    std::string dir;  // full path with a trailing "/"
    std::string wild; // the last component only
    std::string chosen;
    // The listed name last put in the name line, and the line's form of it: that text stands
    // for exactly that name, whatever else its letters could name.
    std::string listedName, listedLine;
};

class ChangeDirDialog : public Dialog {
public:
    explicit ChangeDirDialog(std::uint16_t historyId);

    void handleEvent(Event& event) override;
    // OK makes the typed directory current; one that does not exist keeps the dialog open.
    bool valid(std::uint16_t command) override;
    std::size_t dataSize() const override { return 0; }
    void getData(void*) override {}
    void setData(const void*) override {}

    const std::string& directory() const { return dir; }
    bool showDirectory(const std::string& directory);

private:
    // The typed text as a full directory path; empty when it is no directory.
    std::string typedDirectory() const;

    InputLine* dirLine = nullptr;
    DirectoryList* tree = nullptr;
    View* errorText = nullptr;
    std::string dir;      // shown in the tree, full path with a trailing "/"
    std::string original; // the current directory when the dialog was built
};

} // namespace ui
