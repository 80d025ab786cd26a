#pragma once
// Closing every window, and opening the shell start-up files for editing: the user's and the
// system's, from one table. None is opened when the home directory lies on a network file
// system, which is never searched.

#include <functional>
#include <string>
#include <vector>

namespace ui {
class Desktop;
class Group;
} // namespace ui

namespace shell {

// The start-up files in the order they open: entries starting with "~/" are in $HOME.
inline constexpr const char* systemFileTable[] = {"~/.profile", "~/.bashrc", "/etc/profile",
                                                  "/etc/environment"};

// The table with $HOME put in; the entries under it are left out when HOME is not set.
std::vector<std::string> systemFileNames();

// The file system holding path is a network one; a path that cannot be asked about is not.
bool isRemoteDrive(const std::string& path);

// Sends the close command to every view of the desktop, front to back. Each window decides:
// a modified text may ask to be saved and stay, the clipboard window only hides.
void closeAllWindows(ui::Group& desktop);

// Opens each start-up file that exists through open (the application's openEditWindow).
void openSystemFiles(const std::function<void(const std::string&)>& open);

// The System files command: every window closed, the start-up files opened, and the windows
// tiled over the whole desktop.
void systemFilesCommand(ui::Desktop& desktop, const std::function<void(const std::string&)>& open);

} // namespace shell
