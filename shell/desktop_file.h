#pragma once
// The desktop file: the screen mode word, then every desktop window in its stored form from
// the front one back (the background never), then the 2-byte end mark. The texts are not in
// it; each editor reads its file again as it is loaded. Saving has the host take the clipboard
// window away first and build a new, empty one afterwards, so the clipboard is never stored.
//
// A damaged or hostile file stops reading where the damage is, with "Error reading desktop
// file"; the windows read before it stay. A save is made in memory and then replaces the file
// through the DOS layer's replaceFile, so a failed one leaves the previous desktop file as it
// was, and a link, the owner and the mode of the file are kept.

#include <string>

namespace ui {
class Application;
class Stream;
} // namespace ui

namespace shell {

constexpr const char* desktopOpenErrorText = "\x03"
                                             "Could not open desktop file \r\r\x03%s";
constexpr const char* desktopReadErrorText = "\x03"
                                             "Error reading desktop file";
constexpr const char* desktopCreateErrorText = "\x03"
                                               "Could not create %s";

// What the desktop file asks of the program around it.
class DesktopHost {
public:
    virtual ~DesktopHost() = default;
    // The clipboard's window goes before a save and a new, empty one comes after it. Without a
    // clipboard there is nothing to do.
    virtual void disposeClipboard() {}
    virtual void createClipboard() {}
    // The desktop file's messages: text with name put in for its "%s", in the framework's
    // error box with an OK button.
    virtual void desktopError(const char* text, const std::string& name);
};

// The desktop file of the settings, when desktop saving is on and a name is set.
void loadDesktop(ui::Application& app, DesktopHost& host);
void saveDesktop(ui::Application& app, DesktopHost& host);

// The screen mode and the windows from an open stream (after every window agreed to close).
// False when the windows refused to close and nothing was read; a read error is in the
// stream's status.
bool readDesktop(ui::Application& app, ui::Stream& in);
void writeDesktop(ui::Application& app, ui::Stream& out);

} // namespace shell
