/*
 * Closes the desktop's windows, opens the start-up files that exist through a callback, and tiles
 * the result. The command depends on that order: tiling last lays out the new windows together
 * with any that declined to close. HOME is read from the environment on each call, and an unset
 * HOME is treated like an empty one.
 */
#include "shell/system_files.h"

#include <cstdlib>

#include "platform/dos/dos.h"
#include "platform/dos/file_names.h"
#include "platform/ui/commands.h"
#include "platform/ui/desktop.h"
#include "platform/ui/event.h"

namespace shell {

namespace {

std::string homeDirectory() {
    const char* home = std::getenv("HOME");
    return home != nullptr ? std::string(home) : std::string();
}

} // namespace

std::vector<std::string> systemFileNames() {
    std::vector<std::string> names;
    std::string home = homeDirectory();
    if (!home.empty() && home.back() == '/')
        home.pop_back();
    for (const char* entry : systemFileTable) {
        std::string name = entry;
        if (name.compare(0, 2, "~/") == 0) {
            if (home.empty())
                continue;
            // Only the "~" is dropped and the entry's own slash stays, which is why a trailing
            // slash was cut from home: "/home/u/" and "~/.profile" give "/home/u/.profile".
            name = home + name.substr(1);
        }
        names.push_back(name);
    }
    return names;
}

bool isRemoteDrive(const std::string& path) {
    bool remote = false;
    return dos::isRemote(path.c_str(), remote) == 0 && remote;
}

void closeAllWindows(ui::Group& desktop) {
    desktop.forEach([](ui::View* v) { (void)ui::message(v, ui::evCommand, ui::cmClose, nullptr); });
}

void openSystemFiles(const std::function<void(const std::string&)>& open) {
    std::string home = homeDirectory();
    // A remote home also stops the /etc entries, not just those under it.
    if (!home.empty() && isRemoteDrive(home))
        return;
    for (const std::string& name : systemFileNames())
        if (dos::isRegularFile(name))
            open(name);
}

void systemFilesCommand(ui::Desktop& desktop, const std::function<void(const std::string&)>& open) {
    closeAllWindows(desktop);
    openSystemFiles(open);
    desktop.tile(desktop.getExtent());
}

} // namespace shell
