#include "shell/emergency_save.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "editor/file_text_editor.h"
#include "editor/text/editor_core.h"
#include "editor/text_file.h"
#include "platform/dos/descriptor.h"
#include "platform/dos/dos.h"
#include "platform/dos/file_names.h"
#include "platform/dos/file_replace.h"
#include "platform/screen/signals.h"
#include "platform/screen/terminal.h"
#include "platform/ui/application.h"
#include "platform/ui/group.h"
#include "platform/ui/message_box.h"
#include "shell/commands.h"
#include "shell/shell_state.h"

namespace shell {

namespace {

// Room for a path with its rescue ending; longer paths are not rescued under their own name
// (the start-up directory is tried instead).
constexpr std::size_t pathRoom = 512;
// Texts beyond this many modified windows are saved by the ordinary rescue but not by the
// fatal-error path, whose memory must be set aside beforehand.
constexpr int maxSlots = 64;
constexpr int maxNumbered = 99;

enum SlotState : int {
    SlotEmpty = 0,
    SlotReady = 1,   // bytes and stems are whole and may be written
    SlotWritten = 2, // already in a rescue file
};

// The fields a signal handler reads are written before state turns ready, with a signal fence
// between, so a handler that sees SlotReady sees the rest complete.
struct Slot {
    const void* owner = nullptr;      // the editor copied here; ordinary code only
    char stem[pathRoom] = {};         // the file's path without its extension
    char fallbackStem[pathRoom] = {}; // the start-up directory and the file's base name
    char homeStem[pathRoom] = {};     // the home directory and the file's base name
    char* data = nullptr;             // malloc'd, grown only while the slot is not ready
    std::size_t capacity = 0;
    std::size_t length = 0;
    volatile std::sig_atomic_t state = SlotEmpty;
};

Slot slots[maxSlots];
char listFile[pathRoom] = "";
char startupDir[pathRoom] = ""; // ends in "/" when set
char homeDir[pathRoom] = "";    // ends in "/" when set
char writtenNames[maxSlots][pathRoom];
volatile std::sig_atomic_t writtenCount = 0;

// --- async-signal-safe helpers: no allocation, no stdio, no locale ---

std::size_t textLength(const char* s) {
    std::size_t n = 0;
    while (s[n] != '\0')
        ++n;
    return n;
}

// Appends s to dst (of room bytes, holding len); false when it does not fit.
bool append(char* dst, std::size_t room, std::size_t& len, const char* s, std::size_t n) {
    if (len + n + 1 > room)
        return false;
    std::memcpy(dst + len, s, n); // memcpy is async-signal-safe in practice and by POSIX 2016
    len += n;
    dst[len] = '\0';
    return true;
}

bool appendNumber(char* dst, std::size_t room, std::size_t& len, int n) {
    char digits[12];
    int k = 0;
    do {
        digits[k++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0 && k < 11);
    char forward[12];
    for (int i = 0; i < k; ++i)
        forward[i] = digits[k - 1 - i];
    return append(dst, room, len, forward, static_cast<std::size_t>(k));
}

// stem + ("-n" when n > 0) + ".SAV" into name; false when it does not fit.
bool buildName(const char* stem, int n, char* name) {
    std::size_t len = 0;
    name[0] = '\0';
    if (!append(name, pathRoom, len, stem, textLength(stem)))
        return false;
    if (n > 0 && !(append(name, pathRoom, len, "-", 1) && appendNumber(name, pathRoom, len, n)))
        return false;
    return append(name, pathRoom, len, ".SAV", 4);
}

void listWritten(const char* name) {
    if (writtenCount < maxSlots) {
        std::size_t len = 0;
        char* dst = writtenNames[writtenCount];
        dst[0] = '\0';
        if (append(dst, pathRoom, len, name, textLength(name)))
            writtenCount = writtenCount + 1;
    }
    if (listFile[0] == '\0')
        return;
    char line[pathRoom + 1];
    std::size_t len = 0;
    line[0] = '\0';
    if (!append(line, sizeof line, len, name, textLength(name)) ||
        !append(line, sizeof line, len, "\n", 1))
        return;
    const dos::Descriptor fd(
        ::open(listFile, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!fd)
        return; // the file itself is written; only the reminder at the next start is lost
    // One write, so lines of two writers never interleave; a lost line costs only the reminder.
    (void)dos::writeAll(fd.get(), line, len);
}

// Writes the slot's bytes under a fresh name made from stem. False when no file could be
// made or written there (the caller tries elsewhere).
bool writeUnder(const char* stem, const Slot& slot) {
    if (stem[0] == '\0')
        return false;
    char name[pathRoom];
    for (int n = 0; n <= maxNumbered; ++n) {
        if (!buildName(stem, n, name))
            return false;
        // Exclusive and never through a link: a name that is taken, by a file or by a link
        // someone planted, is passed over; a cut-off copy is removed again.
        const std::uint16_t code =
            dos::writeNewFile(name, slot.data, slot.length, S_IRUSR | S_IWUSR);
        if (code == dos::errFileExists)
            continue; // never replace a file, whatever it holds
        if (code != 0)
            return false;
        listWritten(name);
        return true;
    }
    return false;
}

// --- ordinary code ---

void copyText(char* dst, const std::string& s) {
    dst[0] = '\0';
    if (s.size() < pathRoom)
        std::memcpy(dst, s.c_str(), s.size() + 1);
}

void fillSlot(Slot& slot, editor::FileTextEditor& ed) {
    slot.state = SlotEmpty;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    slot.owner = &ed;
    const std::size_t need = ed.textLength;
    if (need > slot.capacity || slot.data == nullptr) {
        char* grown = static_cast<char*>(std::realloc(slot.data, std::max<std::size_t>(need, 1)));
        if (grown == nullptr)
            return; // left empty: this text has no fatal-path copy until memory comes back
        slot.data = grown;
        slot.capacity = std::max<std::size_t>(need, 1);
    }
    const std::uint16_t before = std::min(ed.cursor, ed.textLength);
    const std::size_t after = ed.textLength - before;
    std::memcpy(slot.data, ed.buffer, before);
    std::memcpy(slot.data + before, ed.buffer + before + ed.gapLength, after);
    // A text whose file ends its lines with LF alone is rescued as its save would write it.
    slot.length = ed.lineEnds == editor::LineEnds::Lf ? editor::crLfToLf(slot.data, need) : need;
    const std::string stem =
        ed.fileName.empty() ? std::string(startupDir) + "UNTITLED" : dos::stemOf(ed.fileName);
    copyText(slot.stem, stem);
    copyText(slot.fallbackStem, std::string(startupDir) + dos::namePart(stem));
    copyText(slot.homeStem, homeDir[0] != '\0' ? std::string(homeDir) + dos::namePart(stem) : "");
    std::atomic_signal_fence(std::memory_order_seq_cst);
    slot.state = SlotReady;
}

bool editorWhole(const editor::FileTextEditor& ed) {
    return ed.buffer != nullptr && ed.textLength <= ed.bufferSize &&
           ed.gapLength == ed.bufferSize - ed.textLength && ed.cursor <= ed.textLength;
}

} // namespace

std::string rescueNameOf(const std::string& path, int n) {
    char name[pathRoom];
    const std::string stem = dos::stemOf(path);
    if (stem.size() >= pathRoom || !buildName(stem.c_str(), n, name))
        return std::string();
    return name;
}

std::string rescueListPath(const std::string& settingsPath) {
    return dos::directoryOf(settingsPath) + "RESCUE.LST";
}

void prepareRescue(const std::string& settingsPath, const std::string& startupDirectory) {
    copyText(listFile, settingsPath.empty() ? std::string() : rescueListPath(settingsPath));
    std::string dir = startupDirectory;
    if (!dir.empty() && dir.back() != '/')
        dir += '/';
    copyText(startupDir, dir);
    const char* home = std::getenv("HOME");
    std::string h = home != nullptr && home[0] == '/' ? home : "";
    if (!h.empty() && h.back() != '/')
        h += '/';
    copyText(homeDir, h);
}

void forgetSnapshot() {
    for (Slot& slot : slots) {
        slot.state = SlotEmpty;
        slot.owner = nullptr;
    }
}

void takeSnapshot(ui::Group& desktop) {
    bool seen[maxSlots] = {};
    desktop.forEach([&](ui::View* view) {
        auto* window = dynamic_cast<editor::TextEditWindow*>(view);
        if (window == nullptr || window->editor == nullptr)
            return;
        editor::FileTextEditor& ed = *window->editor;
        if (!ed.modified || &ed == editor::EditorCore::clipboard || !editorWhole(ed))
            return;
        int found = -1;
        int free = -1;
        for (int i = 0; i < maxSlots; ++i) {
            if (slots[i].owner == &ed)
                found = i;
            else if (free < 0 && slots[i].owner == nullptr)
                free = i;
        }
        const int i = found >= 0 ? found : free;
        if (i < 0)
            return;
        fillSlot(slots[i], ed);
        seen[i] = true;
    });
    for (int i = 0; i < maxSlots; ++i) {
        if (!seen[i]) {
            slots[i].state = SlotEmpty;
            slots[i].owner = nullptr;
        }
    }
}

int writeRescueFiles() {
    const int savedErrno = errno;
    writtenCount = 0;
    int failed = 0;
    for (Slot& slot : slots) {
        if (slot.state != SlotReady)
            continue;
        if (writeUnder(slot.stem, slot) || writeUnder(slot.fallbackStem, slot) ||
            writeUnder(slot.homeStem, slot))
            slot.state = SlotWritten;
        else
            ++failed;
    }
    errno = savedErrno;
    return failed;
}

std::vector<std::string> lastRescuedNames() {
    std::vector<std::string> names;
    for (int i = 0; i < writtenCount; ++i)
        names.emplace_back(writtenNames[i]);
    return names;
}

void installLastWords() {
    screen::ignoreFileSizeSignal();
    screen::setLastWords([](int) { (void)writeRescueFiles(); });
}

std::vector<std::string> takeRescueNotice(const std::string& settingsPath) {
    std::vector<std::string> names;
    const std::string list = rescueListPath(settingsPath);
    std::string bytes;
    {
        const dos::Descriptor fd(
            ::open(list.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
        if (!fd)
            return names;
        struct stat st;
        if (::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode)) {
            char buf[4096];
            // A list is a few lines; a huge one is read no further than a screenful needs.
            while (bytes.size() < 65536) {
                const ssize_t n = ::read(fd.get(), buf, sizeof buf);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    break;
                bytes.append(buf, static_cast<std::size_t>(n));
            }
        }
    }
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        std::string name = bytes.substr(start, end - start);
        start = end + 1;
        struct stat file;
        if (name.empty() || ::lstat(name.c_str(), &file) != 0)
            continue; // the user has dealt with it already
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(std::move(name));
    }
    (void)::unlink(list.c_str());
    return names;
}

void showRescueNotice(const std::vector<std::string>& names) {
    ui::Application* app = ui::Application::current();
    if (names.empty() || app == nullptr)
        return;
    const int cols = app->device().screen().cols();
    const int rows = app->device().screen().rows();
    const int width = std::max(40, std::min(cols - 2, 76));
    const int textWidth = width - 6;
    const int maxLines = std::max(1, rows - 10);
    std::string text = "\x03Unsaved texts of the last run were kept in:\r";
    int shown = 0;
    for (const std::string& name : names) {
        if (shown == maxLines - 1 && static_cast<int>(names.size()) > maxLines) {
            text +=
                "and " + std::to_string(names.size() - static_cast<std::size_t>(shown)) + " more\r";
            ++shown;
            break;
        }
        // A long path keeps its end, which names the file.
        text += dos::shownPath(name, static_cast<std::size_t>(textWidth)) + "\r";
        ++shown;
    }
    const int height = std::min(rows - 2, shown + 7);
    const int left = (cols - width) / 2;
    const int top = std::max(0, (rows - height) / 2 - 1);
    (void)ui::MessageBoxRect(ui::Rect(left, top, left + width, top + height), text, "",
                             ui::mfInformation | ui::mfOKButton);
    // The box's own loop took the About command that start-up queued when nothing was opened;
    // it still comes, after the notice.
    if (shellState().autoLoadCount == 0)
        app->putEvent(ui::Event::command(cmAbout));
}

RescueDevice::RescueDevice(screen::Device& device, std::function<ui::Group*()> desktopOf,
                           std::function<void(int)> terminate)
    : inner(device)
    , desktop(std::move(desktopOf))
    , onTerminate(std::move(terminate)) {}

screen::Event RescueDevice::poll(int timeoutMs) {
    // Between events the editors are whole: this is the state the fatal path may write.
    if (ui::Group* d = desktop ? desktop() : nullptr)
        takeSnapshot(*d);
    else
        forgetSnapshot();
    screen::Event e = inner.poll(timeoutMs);
    if (e.kind == screen::EventKind::Terminate)
        rescue(e.signal);
    return e;
}

bool RescueDevice::showUserScreen() {
    if (inner.showUserScreen())
        return true;
    rescue(SIGTERM); // the terminal took the signal's event while it waited for a key
    return false;
}

void RescueDevice::rescue(int signal) {
    // A text that could be written nowhere is not given up while someone may still answer:
    // the event goes on as the ordinary quit, whose questions let the user save it elsewhere.
    if (writeRescueFiles() > 0 && signal != SIGHUP)
        return;
    if (onTerminate) {
        onTerminate(signal);
        return;
    }
    // The questions of an ordinary quit would wait on a terminal that may be gone; the texts
    // are safe, so the program ends as the signal asked.
    inner.suspend();
    screen::endBySignal(signal);
}

} // namespace shell
