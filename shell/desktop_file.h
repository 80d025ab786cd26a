#pragma once
// The desktop file: the screen mode word, then every desktop window in its stored form from
// the front one back (the background never), then the 2-byte end mark. The texts are not in
// it; each editor reads its file again as it is loaded. Saving takes the clipboard window away
// first and builds a new, empty one afterwards, so the clipboard is never stored.
//
// A damaged or hostile file stops reading where the damage is, with "Error reading desktop
// file"; the windows read before it stay. A save is made in memory and then replaces the file
// through the DOS layer's replaceFile, so a failed one leaves the previous desktop file as it
// was, and a link, the owner and the mode of the file are kept.

#include <cstdint>
#include <functional>
#include <string>

namespace ui {
class Application;
class Stream;
class Window;
} // namespace ui

namespace editor {
class EditorCore;
}

namespace shell {

constexpr const char* desktopOpenErrorText = "\x03"
                                             "Could not open desktop file \r\r\x03%s";
constexpr const char* desktopReadErrorText = "\x03"
                                             "Error reading desktop file";
constexpr const char* desktopCreateErrorText = "\x03"
                                               "Could not create %s";

constexpr std::uint16_t hcClipboardWindow = 2205;

// The error box with an OK button the desktop file's messages use; tests put their own in.
using DesktopMessageBox = void (*)(const std::string& text);
void setDesktopMessageBox(DesktopMessageBox box); // nullptr: the framework's message box

// Builds the clipboard's window: a hidden, non-tileable edit window with an empty file name,
// and gives its editor. Set by the application (it knows how to open an edit window); while
// unset there is no clipboard.
using ClipboardWindowMaker = std::function<ui::Window*(editor::EditorCore*& editor)>;
void setClipboardWindowMaker(ClipboardWindowMaker maker);

// An application that keeps its clipboard window itself hands its own two operations over here;
// a save then takes that window away and rebuilds it. Empty functions put the ones below back.
void setClipboardOperations(std::function<void()> dispose, std::function<void()> create);

// The clipboard window while it exists.
ui::Window* clipboardWindow();
// Builds the clipboard window and makes its editor the program's clipboard, without undo.
void createClipboard();
// Destroys the clipboard window; what the clipboard held is gone.
void disposeClipboard();

// The desktop file of the settings, when desktop saving is on and a name is set.
void loadDesktop(ui::Application& app);
void saveDesktop(ui::Application& app);

// The screen mode and the windows from an open stream (after every window agreed to close).
// False when the windows refused to close and nothing was read; a read error is in the
// stream's status.
bool readDesktop(ui::Application& app, ui::Stream& in);
void writeDesktop(ui::Application& app, ui::Stream& out);

} // namespace shell
