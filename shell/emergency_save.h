#pragma once
// No text lost when the editor is ended from outside or dies: every modified text is written
// next to its file as "NAME.SAV" (an untitled text as "UNTITLED.SAV" in the start-up
// directory), and the next start names the files written.
//
// Two ways in, one writer:
//  - SIGTERM, SIGHUP and the other ending signals of platform/screen/signals.h (SIGUSR1,
//    SIGALRM, SIGXCPU, ...) arrive from the terminal as a Terminate event (the terminal layer's
//    handler only wakes the event loop). RescueDevice, put between the terminal and the
//    application, sees that event before the framework would turn it into the quit command
//    (whose save questions would wait on a terminal that may be gone), writes the rescue
//    files in ordinary code, restores the terminal and ends the process by the same signal.
//    The desktop file and the settings block are not written on this way out (their own
//    messages could wait on a gone terminal): the block stays as start-up wrote it, the
//    desktop as the last ordinary exit left it.
//    Only when some text could be written nowhere (a size limit, no room) and the terminal is
//    still there (any ending signal but SIGHUP) does the event go on as the quit command, so
//    that the user is asked; a second ending signal ends the program at once, through the
//    fatal path below.
//  - A fatal error (SIGSEGV, SIGBUS, an escaping exception, abort; SIGINT and SIGQUIT sent
//    from outside take the same path) cannot trust the editors:
//    it may have struck in the middle of a change to a buffer or to the window list. So the
//    text is never read from the editors there. Instead, each time the event loop asks for an
//    event, takeSnapshot copies the bytes of every modified text into rescue slots owned by
//    this module (plain memory, never freed or moved while a slot is marked ready). The
//    terminal layer's last-words hook then writes the ready slots with open/write/fsync/close
//    only. The text saved is therefore the text as it stood before the event that crashed,
//    which is also the last state known to be whole.
// Both ways write the same slots through the same async-signal-safe writer, and a slot once
// written is marked so; a second signal during the ordinary rescue writes only what is left.
//
// Names and safety: report.txt gives report.SAV (the extension replaced, as for ".BAK"). A
// rescue file is always created new, exclusively and with mode 0600, and never replaces
// anything: when report.SAV exists, report-1.SAV, report-2.SAV ... up to report-99.SAV are
// tried. When the file's directory takes no new file (read-only, full), the text goes to the
// start-up directory under the same base name, and failing that to the home directory. Each file
// written is appended to a list beside the settings file; the next start shows the names still
// present and removes the list.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen/device.h"

namespace ui {
class Group;
}

namespace shell {

// The rescue name for path: its extension replaced by ".SAV" (added when it has none), with
// "-n" before it when n > 0. Empty when it would not fit a path.
std::string rescueNameOf(const std::string& path, int n);

// Where the rescue files are listed for the next start: beside the settings file.
std::string rescueListPath(const std::string& settingsPath);

// Settles where the writer puts its list and its fallback files (from the shell's settings
// path and start-up directory, and HOME). Called once at start-up, before the first snapshot.
void prepareRescue(const std::string& settingsPath, const std::string& startupDirectory);

// Copies every modified text of the edit windows in desktop (the clipboard excluded) into the
// rescue slots, and forgets texts that are saved or gone. Ordinary code only.
void takeSnapshot(ui::Group& desktop);

// Forgets every copied text: after the quit questions have been answered, what the user chose
// to drop must not come back as a rescue file.
void forgetSnapshot();

// Writes every ready slot not yet written as a rescue file and lists it. Async-signal-safe.
// Returns the number of texts that could not be written anywhere.
int writeRescueFiles();

// The names written by the last writeRescueFiles, for tests and messages (ordinary code).
std::vector<std::string> lastRescuedNames();

// Makes the program's fatal-signal path write the rescue files, and lets a write past the
// file size limit fail with an error instead of killing the program (SIGXFSZ ignored).
void installLastWords();

// The rescue files listed at the last run that still exist; the list is removed.
std::vector<std::string> takeRescueNotice(const std::string& settingsPath);

// Shows the names (when there are any) in an information box on the running application.
void showRescueNotice(const std::vector<std::string>& names);

// The device the application runs on: the terminal, with a snapshot before every wait for an
// event and the rescue on Terminate. onTerminate runs after the rescue files are written; the
// program's default restores the terminal and ends the process by the signal. When a text
// could not be written and the signal is not a hangup, neither runs and the Terminate event
// is returned as usual (the framework makes it the quit command).
class RescueDevice : public screen::Device {
public:
    RescueDevice(screen::Device& inner, std::function<ui::Group*()> desktop,
                 std::function<void(int signal)> onTerminate = {});

    screen::Screen& screen() override { return inner.screen(); }
    screen::Event poll(int timeoutMs) override;
    std::uint8_t shiftState() override { return inner.shiftState(); }
    void setRowLimit(int rows) override { inner.setRowLimit(rows); }
    int terminalRows() const override { return inner.terminalRows(); }
    void flush() override { inner.flush(); }
    void invalidate() override { inner.invalidate(); }
    std::uint64_t nowMs() override { return inner.nowMs(); }
    void delay(int ms) override { inner.delay(ms); }
    void bell() override { inner.bell(); }
    void suspend() override { inner.suspend(); }
    void resume() override { inner.resume(); }
    bool showUserScreen() override;
    bool monochrome() const override { return inner.monochrome(); }

private:
    void rescue(int signal);

    screen::Device& inner;
    std::function<ui::Group*()> desktop;
    std::function<void(int)> onTerminate;
};

} // namespace shell
