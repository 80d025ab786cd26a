/*
 * Runs two modal pickers, one for a file and one for the current directory, on top of a name line
 * and a list. Each list broadcasts its focused or double-clicked item with a pointer into its own
 * vector. The dialog's handleEvent turns that into text in the line, and valid later resolves the
 * text to an absolute path. Line text is code page 437 where possible while paths keep the file
 * system's bytes, so lineFormOf and pathOfLine convert between the two. Refilling a list frees the
 * items its broadcasts point to, so receivers must copy what they need before a directory is
 * shown.
 */
#include "platform/ui/file_dialog.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/dos/dos.h"
#include "platform/screen/keys.h"
#include "platform/ui/button.h"
#include "platform/ui/history_button.h"
#include "platform/ui/input_line.h"
#include "platform/ui/label.h"
#include "platform/ui/list_viewer.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/static_text.h"
#include "platform/unicode/cp437.h"
#include "platform/unicode/unicode.h"

namespace ui {

namespace {

// The absolute form of text, taken from base when relative; empty when it does not fit.
std::string resolvePath(const std::string& base, const std::string& text) {
    // Text that starts with a slash ignores base. Anything else is appended to it, so "a.txt" with
    // base "/tmp" is resolved as "/tmp/a.txt".
    std::string joined = !text.empty() && text[0] == '/' ? text : withSlash(base) + text;
    char full[dos::maxPath + 1];
    if (dos::fullPath(joined.c_str(), full, sizeof full) != 0)
        return {};
    return full;
}

// A path whose attributes cannot be read counts as no directory, so callers need no separate test
// for a missing one.
bool isDirectory(const std::string& path) {
    std::uint8_t attributes = 0;
    return dos::getAttributes(path.c_str(), attributes) == 0 &&
           (attributes & dos::attrDirectory) != 0;
}

// The empty string is what resolvePath gives for a path that does not fit. It counts as missing
// here and never reaches the dos layer.
bool exists(const std::string& path) {
    std::uint8_t attributes = 0;
    return !path.empty() && dos::getAttributes(path.c_str(), attributes) == 0;
}

// The name lines hold code page 437 bytes, as every input line does, while the names of a
// Linux system are UTF-8 nearly always. A name goes into a line in the code page's form when
// the code page has all its characters, so that it reads and edits as it should; else as its
// bytes.
std::string lineFormOf(const std::string& name) {
    // ASCII reads the same in both forms, and a name that is not valid UTF-8 has no characters to
    // convert, so both go in unchanged.
    if (unicode::isAscii(name) || !unicode::isValid(name))
        return name;
    // As an example, the two bytes C3 A9 of an e acute become the single byte 82. If one character
    // has no place in the code page, the whole name stays as its bytes, because a partly converted
    // name could not be turned back.
    std::string out;
    char32_t missing = 0;
    return unicode::utf8ToCp437(name, out, missing) ? out : name;
}

// The absolute path a name line's text stands for: a text of code page 437 letters names what
// they show, in UTF-8 (a typed e acute is the name's U+00E9), unless only the bytes as typed
// name a file, or a folder that is there. Empty when the path does not fit.
std::string pathOfLine(const std::string& base, const std::string& text) {
    const std::string typed = resolvePath(base, text);
    // Text that is already valid UTF-8 is what lineFormOf leaves for a name the code page lacks,
    // so its bytes are the name and must not be converted again.
    if (unicode::isAscii(text) || unicode::isValid(text))
        return typed;
    const std::string shown = resolvePath(base, unicode::cp437ToUtf8(text));
    // The UTF-8 form can be longer than the typed bytes, so it may fail to fit where they do.
    if (shown.empty())
        return typed;
    // The order matters when both forms name a file: the one that matches the letters on screen
    // wins over the one that matches the raw bytes.
    if (exists(shown))
        return shown;
    if (exists(typed))
        return typed;
    // A new file: where its folder is.
    const auto folderOf = [](const std::string& path) {
        // Keeps the trailing slash. With no slash at all, rfind gives npos, adding 1 wraps it to
        // 0, and the result is empty, which exists reports as missing.
        return path.substr(0, path.rfind('/') + 1);
    };
    // The typed bytes win only if their folder is there and the shown form's folder is not. In all
    // other cases a new name is created in UTF-8.
    return !exists(folderOf(shown)) && exists(folderOf(typed)) ? typed : shown;
}

// Strips spaces only, not tabs, and keeps inner ones: "  a b " has its first character at 2 and
// its last at 4, giving "a b". Text of nothing but spaces becomes empty.
std::string trimmed(std::string s) {
    std::size_t a = s.find_first_not_of(' ');
    std::size_t b = s.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// A path in the width columns from x, its front cut and marked when it does not fit; a UTF-8
// path is cut between characters.
void moveTail(DrawBuffer& b, int x, const std::string& path, std::uint8_t color, int width) {
    if (width <= 0)
        return;
    if (nameWidth(path) <= width) {
        b.moveName(x, path, color, width);
        return;
    }
    // One column goes to the mark, so the tail gets width - 1. The search starts that many bytes
    // from the end: a 30-byte ASCII path in 10 columns starts at byte 21 and shows its last 9
    // characters.
    std::size_t from = path.size() > static_cast<std::size_t>(width - 1)
                           ? path.size() - static_cast<std::size_t>(width - 1)
                           : 0;
    // Moves on past UTF-8 continuation bytes, whose top two bits are 10, so the tail does not
    // begin inside a character, and past more text while the tail is still too wide.
    while (from < path.size() && ((static_cast<unsigned char>(path[from]) & 0xC0) == 0x80 ||
                                  nameWidth(std::string_view(path).substr(from)) > width - 1))
        ++from;
    // Byte 11 hex is the left-pointing triangle of code page 437. putChar takes no attribute, so
    // the caller fills the row with its color first.
    b.putChar(x, '\x11');
    b.moveName(x + 1, std::string_view(path).substr(from), color, width - 1);
}

} // namespace

// The files and directories of the dialog's directory, two columns.
class FileList : public ListViewer {
public:
    FileList(const Rect& bounds, ScrollBar* bar)
        : ListViewer(bounds, 2, bar, nullptr) {}

    // The slash after a directory is for display and is not part of the stored name.
    // FileDialog::handleEvent adds the same slash when it puts the entry in the name line.
    std::string getText(int item) const override {
        if (item < 0 || item >= static_cast<int>(entries.size()))
            return {};
        const DirectoryEntry& e = entries[static_cast<std::size_t>(item)];
        return e.directory ? e.name + "/" : e.name;
    }
    bool itemsAreNames() const override { return true; }

    // Broadcasts whether or not the list has the focus, because the information pane must follow
    // the list even while it is being filled. The dialog tests the focus itself before it touches
    // the name line. The pointer sent is good until setEntries runs.
    void focusItem(int item) override {
        ListViewer::focusItem(item);
        if (item >= 0 && item < static_cast<int>(entries.size()))
            message(owner, evBroadcast, cmFileFocused, &entries[static_cast<std::size_t>(item)]);
    }

    void selectItem(int item) override {
        if (item >= 0 && item < static_cast<int>(entries.size()))
            message(owner, evBroadcast, cmFileDoubleClicked,
                    &entries[static_cast<std::size_t>(item)]);
    }

    // Replaces the vector, so entry pointers from earlier broadcasts are dead afterwards. The old
    // position could lie past the end of a shorter list, so it goes back to 0 before the new range
    // is set.
    void setEntries(std::vector<DirectoryEntry> list) {
        entries = std::move(list);
        focused = 0;
        topItem = 0;
        setRange(static_cast<int>(entries.size()));
    }

    const DirectoryEntry* focusedEntry() const {
        return focused < static_cast<int>(entries.size())
                   ? &entries[static_cast<std::size_t>(focused)]
                   : nullptr;
    }

    std::vector<DirectoryEntry> entries;
};

// Two lines: the directory and wildcard shown, and the focused entry or an error.
class FileInfoPane : public View {
public:
    explicit FileInfoPane(const Rect& bounds)
        : View(bounds) {
        // The focused entry arrives as a broadcast, and a view is handed only the kinds of event
        // its mask names.
        eventMask |= evBroadcast;
    }

    void draw() override {
        const std::uint8_t color = mapColor(dpInfoPane);
        DrawBuffer b(size.x);
        b.moveChar(0, ' ', color, size.x);
        // The width of size.x - 2 leaves a blank column at each side of the path.
        moveTail(b, 1, location, color, size.x - 2);
        writeLine(0, 0, size.x, 1, b);
        b.moveChar(0, ' ', color, size.x);
        // An error takes the whole second line, and the entry stays hidden until the error is
        // cleared.
        if (!error.empty()) {
            b.moveStr(1, error, color);
        } else if (hasEntry) {
            char when[40] = "";
            // The parent entry shows no date. Its empty text then has length 0, and the size
            // column moves to the right edge by the same arithmetic.
            if (entry.name != "..") {
                static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
                dos::DateTime t = dos::unpackDateTime(entry.date, entry.time);
                // The packed date is not checked by the file system layer here, so a month outside
                // 1 to 12, such as the 0 of an all-zero date, must not index the table.
                const char* month = t.month >= 1 && t.month <= 12 ? months[t.month - 1] : "???";
                std::snprintf(when, sizeof when, "%s %2d, %d  %02d:%02d", month, t.day, t.year,
                              t.hour, t.minute);
            }
            char sizeText[16];
            if (entry.directory)
                std::snprintf(sizeText, sizeof sizeText, "Directory");
            else
                std::snprintf(sizeText, sizeof sizeText, "%u", static_cast<unsigned>(entry.size));
            // The columns are laid out from the right. In a pane 47 wide, right is 46; a
            // 19-character date starts at 27 and "Directory" at 27 - 2 - 9 = 16. The name then has
            // 14 columns, 1 to 14, with a blank before the size.
            const int right = size.x - 1;
            const int whenX = right - static_cast<int>(std::strlen(when));
            const int sizeX = whenX - 2 - static_cast<int>(std::strlen(sizeText));
            b.moveName(1, entry.name, color, sizeX - 2);
            b.moveStr(sizeX, sizeText, color);
            b.moveStr(whenX, when, color);
        }
        writeLine(0, 1, size.x, 1, b);
        for (int y = 2; y < size.y; ++y) {
            b.moveChar(0, ' ', color, size.x);
            writeLine(0, y, size.x, 1, b);
        }
    }

    void handleEvent(Event& event) override {
        View::handleEvent(event);
        if (event.what == evBroadcast && event.message.command == cmFileFocused &&
            event.message.infoPtr != nullptr) {
            // Takes a copy because the pointer leads into the list's vector, while draw may run
            // long after that vector has been replaced. The event is left uncleared so that the
            // dialog can act on it too.
            entry = *static_cast<const DirectoryEntry*>(event.message.infoPtr);
            hasEntry = true;
            error.clear();
            drawView();
        }
    }

    // Forgets the entry, which belonged to the previous directory, but leaves an error standing.
    // The next cmFileFocused brings a new entry and clears the error.
    void setLocation(std::string text) {
        location = std::move(text);
        hasEntry = false;
        drawView();
    }
    void setError(std::string text) {
        error = std::move(text);
        drawView();
    }

private:
    std::string location;
    std::string error;
    DirectoryEntry entry;
    bool hasEntry = false;
};

FileDialog::FileDialog(std::string_view wildcardText, std::string_view titleText,
                       std::string_view inputName, std::uint16_t dialogOptions,
                       std::uint16_t historyId)
    : Dialog(Rect(15, 1, 64, 21), titleText) {
    options |= ofCentered;

    // The insert calls hand ownership to the dialog, and the raw pointers kept in members are
    // valid as long as the views stay in it. The line's limit is the same fileNameMax that sizes
    // the record in getData.
    nameLine = insert(std::make_unique<InputLine>(Rect(3, 3, 31, 4), fileNameMax));
    insert(std::make_unique<Label>(Rect(2, 2, 3 + cstrLen(inputName), 3), std::string(inputName),
                                   nameLine));
    insert(std::make_unique<HistoryButton>(Rect(31, 3, 34, 4), nameLine, historyId));

    auto bar = std::make_unique<ScrollBar>(Rect(3, 15, 34, 16));
    // The list needs the bar's address in its constructor, but the bar is inserted after the list.
    // The pointer is taken first because the unique_ptr is empty once moved.
    ScrollBar* barView = bar.get();
    files = insert(std::make_unique<FileList>(Rect(3, 6, 34, 15), barView));
    insert(std::move(bar));
    insert(std::make_unique<Label>(Rect(2, 5, 8, 6), "~F~iles", files));

    int y = 3;
    // Each button is two rows high and the next starts three rows down, at 3, 6, 9 and so on.
    // Buttons not asked for leave no gap.
    auto addButton = [&](const char* text, std::uint16_t command, std::uint8_t flagBits) {
        insert(std::make_unique<Button>(Rect(35, y, 46, y + 2), text, command, flagBits));
        y += 3;
    };
    if (dialogOptions & fdOpenButton)
        addButton("~O~pen", cmFileOpen, bfDefault);
    // Open is the default button when both are present; OK takes that part when Open is absent.
    if (dialogOptions & fdOKButton)
        addButton("O~K~", cmOK, (dialogOptions & fdOpenButton) ? bfNormal : bfDefault);
    if (dialogOptions & fdReplaceButton)
        addButton("~R~eplace", cmFileReplace, bfNormal);
    if (dialogOptions & fdClearButton)
        addButton("~C~lear", cmFileClear, bfNormal);
    addButton("Cancel", cmCancel, bfNormal);

    info = insert(std::make_unique<FileInfoPane>(Rect(1, 17, 48, 19)));

    char cwd[dos::maxPath + 1] = "/";
    if (dos::getCurrentDirectory(cwd, sizeof cwd) != 0)
        std::strcpy(cwd, "/");
    std::string start =
        std::string(wildcardText).empty() ? std::string("*.*") : std::string(wildcardText);
    std::string full = resolvePath(cwd, start);
    std::size_t slash = full.rfind('/');
    if (full.empty() || slash == std::string::npos) {
        dir = withSlash(cwd);
        wild = "*.*";
    } else {
        dir = full.substr(0, slash + 1);
        wild = full.substr(slash + 1);
    }
    // If the wildcard's directory cannot be read, the current directory is listed with the same
    // wildcard.
    if (!showDirectory(dir))
        (void)showDirectory(withSlash(cwd)); // the error is on the pane already
    // showDirectory fills the line only when it succeeds, so this also covers the case where
    // neither directory could be read.
    nameLine->setText(wild);
    nameLine->select();
}

// Reads into a local vector with the wildcard already in wild. A failed read returns before dir,
// the list or the location change, so the old listing stays usable.
bool FileDialog::showDirectory(const std::string& directoryPath) {
    std::vector<DirectoryEntry> entries;
    if (readDirectory(directoryPath, wild, entries) != 0) {
        showError("Invalid drive or directory");
        return false;
    }
    dir = withSlash(directoryPath);
    files->setEntries(std::move(entries));
    // Must come before focusItem: setLocation drops the pane's entry, and the broadcast from
    // focusItem then supplies the new first one.
    info->setLocation(dir + wild);
    if (files->range > 0)
        files->focusItem(0);
    // Focusing the first entry put its name in the line; the wildcard is what was asked for.
    nameLine->setText(wild);
    return true;
}

void FileDialog::showError(const char* text) {
    info->setError(text);
}

// Tests the text in a fixed order: wildcard, then directory, then file. The first two change the
// listing and return false, which keeps the dialog open; only a file name sets chosen.
bool FileDialog::acceptName() {
    std::string text = trimmed(nameLine->text());
    if (text.empty())
        return false;
    // While the line still reads as the list left it, the entry's own bytes are used. Going
    // through pathOfLine could pick another file whose name shows the same letters.
    std::string full = !listedLine.empty() && text == listedLine ? resolvePath(dir, listedName)
                                                                 : pathOfLine(dir, text);
    if (full.empty()) {
        showError("Path too long");
        return false;
    }
    std::size_t slash = full.rfind('/');
    std::string namePart = full.substr(slash + 1);
    std::string dirPart = full.substr(0, slash + 1);
    if (hasWildcard(namePart)) {
        // showDirectory reads wild, so the new pattern has to be set before the call and put back
        // if the directory cannot be read.
        std::string oldWild = wild;
        wild = namePart;
        if (!showDirectory(dirPart))
            wild = oldWild;
        return false;
    }
    if (isDirectory(full)) {
        (void)showDirectory(full);
        return false;
    }
    // Only the folder has to exist. The file itself is not looked for, so a new name can be given
    // for saving.
    if (!isDirectory(dirPart)) {
        showError("Invalid drive or directory");
        return false;
    }
    // The limit counts bytes of the full path, not the characters typed: an e acute that took one
    // byte in the line takes two here.
    if (full.size() > fileNameMax) {
        showError("Path too long");
        return false;
    }
    chosen = full;
    return true;
}

// Cancel and cmValid skip the name line, so a bad name cannot hold the dialog open against Cancel.
// Any other command first has to resolve to a file through acceptName.
bool FileDialog::valid(std::uint16_t command) {
    if (command == cmCancel || command == cmValid)
        return Dialog::valid(command);
    if (!acceptName())
        return false;
    return Dialog::valid(command);
}

// Writes fileNameMax + 1 = 80 bytes, so record must have that room. For "/tmp/a.txt", byte 0 is
// 10, bytes 1 to 10 are the path and the rest are zero. Until a file has been chosen, the line's
// own text is stored.
void FileDialog::getData(void* record) {
    auto* bytes = static_cast<std::uint8_t*>(record);
    std::memset(bytes, 0, fileNameMax + 1);
    const std::string& text = chosen.empty() ? nameLine->text() : chosen;
    std::size_t n = std::min(text.size(), fileNameMax);
    bytes[0] = static_cast<std::uint8_t>(n);
    std::memcpy(bytes + 1, text.data(), n);
}

void FileDialog::setData(const void* record) {
    Dialog::setData(record);
    // getData stores a chosen path in the file system's bytes, so a record given back has to be
    // put into the line's form again.
    nameLine->setText(lineFormOf(nameLine->text()));
    std::string text = trimmed(nameLine->text());
    // A wildcard in the record lists its directory at once. The result is not needed, since
    // failures are shown on the pane.
    if (hasWildcard(text))
        (void)acceptName();
    nameLine->selectAll();
}

void FileDialog::handleEvent(Event& event) {
    Dialog::handleEvent(event);
    if (event.what == evCommand) {
        switch (event.message.command) {
        case cmFileOpen:
        case cmFileReplace:
        case cmFileClear:
            // Outside a modal run there is nothing to end, and the command is left uncleared for
            // whoever else handles it.
            if (getState(sfModal)) {
                endModal(event.message.command);
                clearEvent(event);
            }
            break;
        default:
            break;
        }
    } else if (event.what == evBroadcast) {
        if (event.message.command == cmFileFocused && event.message.infoPtr != nullptr &&
            files->getState(sfFocused)) {
            // Only the user's moves in the list name a file; the list filling itself does not.
            const auto* e = static_cast<const DirectoryEntry*>(event.message.infoPtr);
            listedName = e->directory ? e->name + "/" : e->name;
            // Both forms are kept together because acceptName compares the line with listedLine
            // and then resolves listedName.
            listedLine = lineFormOf(listedName);
            nameLine->setText(listedLine);
        } else if (event.message.command == cmFileDoubleClicked && event.message.infoPtr) {
            const auto* e = static_cast<const DirectoryEntry*>(event.message.infoPtr);
            listedName = e->directory ? e->name + "/" : e->name;
            listedLine = lineFormOf(listedName);
            nameLine->setText(listedLine);
            // The line must hold the name before this broadcast for the default button, because
            // accepting reads the line. If the entry is a directory, the list may be refilled
            // during the call, so e must not be used after it.
            message(this, evBroadcast, cmDefault, nullptr);
            clearEvent(event);
        }
    }
}

// ---- The change-directory dialog.

struct DirectoryNode {
    std::string text; // indented name
    std::string path; // full path with a trailing "/"
};

// Sends the same two broadcasts as FileList, but infoPtr is a DirectoryNode here. A receiver has
// to know which list it is paired with before it casts.
class DirectoryList : public ListViewer {
public:
    DirectoryList(const Rect& bounds, ScrollBar* bar)
        : ListViewer(bounds, 1, nullptr, bar) {}

    std::string getText(int item) const override {
        return item >= 0 && item < static_cast<int>(nodes.size())
                   ? nodes[static_cast<std::size_t>(item)].text
                   : std::string();
    }
    bool itemsAreNames() const override { return true; }

    // Broadcasts only while the list has the focus, so moves made by the program do not overwrite
    // what is typed in the directory line.
    void focusItem(int item) override {
        ListViewer::focusItem(item);
        if (item >= 0 && item < static_cast<int>(nodes.size()) && getState(sfFocused))
            message(owner, evBroadcast, cmFileFocused, &nodes[static_cast<std::size_t>(item)]);
    }

    void selectItem(int item) override {
        if (item >= 0 && item < static_cast<int>(nodes.size()))
            message(owner, evBroadcast, cmFileDoubleClicked,
                    &nodes[static_cast<std::size_t>(item)]);
    }

    // The path from "/" down to directory, then its subdirectories one step further in.
    std::uint16_t show(const std::string& directory) {
        // The subdirectories are read before the tree is cleared, so a directory that cannot be
        // read leaves the old nodes in place.
        std::vector<DirectoryEntry> subs;
        if (std::uint16_t code = readSubdirectories(directory, subs); code != 0)
            return code;
        nodes.clear();
        nodes.push_back({"/", "/"});
        std::string path = "/";
        std::size_t depth = 1;
        // Starts after the leading slash. "/usr/lib/" gives "/", then "usr" indented by 2 with
        // path "/usr/", then "lib" indented by 4 with path "/usr/lib/". depth ends at 3, so
        // subdirectories are indented by 6. For "/" alone the loop does not run.
        std::size_t pos = 1;
        while (pos < directory.size()) {
            std::size_t next = directory.find('/', pos);
            std::string name = directory.substr(pos, next - pos);
            path += name + "/";
            nodes.push_back({std::string(depth * 2, ' ') + name, path});
            ++depth;
            pos = next == std::string::npos ? directory.size() : next + 1;
        }
        // Taken before the subdirectories are added, while the last node is still the directory
        // itself: index 2 for "/usr/lib/".
        current = static_cast<int>(nodes.size()) - 1;
        for (const DirectoryEntry& e : subs)
            nodes.push_back({std::string(depth * 2, ' ') + e.name, path + e.name + "/"});
        focused = 0;
        topItem = 0;
        setRange(static_cast<int>(nodes.size()));
        // The qualified call bypasses the override above, so nothing is broadcast even when the
        // list has the focus. It follows setRange so that the index is already in range.
        ListViewer::focusItem(current);
        return 0;
    }

    std::vector<DirectoryNode> nodes;
    int current = 0; // the node of the directory shown
};

ChangeDirDialog::ChangeDirDialog(std::uint16_t historyId)
    : Dialog(Rect(14, 2, 64, 20), "Change Directory") {
    options |= ofCentered;
    // This dialog has no data record, so the line may hold as long a path as the dos layer allows.
    dirLine = insert(std::make_unique<InputLine>(Rect(3, 3, 42, 4), dos::maxPath));
    insert(std::make_unique<Label>(Rect(2, 2, 17, 3), "Directory ~n~ame", dirLine));
    insert(std::make_unique<HistoryButton>(Rect(42, 3, 45, 4), dirLine, historyId));

    auto bar = std::make_unique<ScrollBar>(Rect(32, 6, 33, 15));
    ScrollBar* barView = bar.get();
    tree = insert(std::make_unique<DirectoryList>(Rect(3, 6, 32, 15), barView));
    insert(std::move(bar));
    insert(std::make_unique<Label>(Rect(2, 5, 17, 6), "Directory ~t~ree", tree));

    insert(std::make_unique<Button>(Rect(35, 6, 45, 8), "O~K~", cmOK, bfDefault));
    insert(std::make_unique<Button>(Rect(35, 9, 45, 11), "~C~hdir", cmDirChange, bfNormal));
    insert(std::make_unique<Button>(Rect(35, 12, 45, 14), "~R~evert", cmDirRevert, bfNormal));
    errorText = insert(std::make_unique<StaticText>(Rect(3, 16, 47, 17), ""));

    char cwd[dos::maxPath + 1] = "/";
    if (dos::getCurrentDirectory(cwd, sizeof cwd) != 0)
        std::strcpy(cwd, "/");
    original = withSlash(cwd);
    // The root stands in when the current directory cannot be read.
    if (!showDirectory(original))
        (void)showDirectory("/");
    dirLine->select();
}

bool ChangeDirDialog::showDirectory(const std::string& directoryPath) {
    // This copy is needed: after a double click, directoryPath refers to a string inside the
    // tree's nodes, which show clears.
    std::string path = withSlash(directoryPath);
    if (tree->show(path) != 0) {
        static_cast<StaticText*>(errorText)->setText("Invalid directory");
        return false;
    }
    dir = path;
    static_cast<StaticText*>(errorText)->setText("");
    dirLine->setText(lineFormOf(dir));
    return true;
}

std::string ChangeDirDialog::typedDirectory() const {
    std::string text = trimmed(dirLine->text());
    if (text.empty())
        return {};
    // Relative text starts at the directory shown in the tree, not at the process's current
    // directory, which changes only on OK.
    std::string full = pathOfLine(dir, text);
    return !full.empty() && isDirectory(full) ? withSlash(full) : std::string();
}

bool ChangeDirDialog::valid(std::uint16_t command) {
    if (command != cmOK)
        return Dialog::valid(command);
    std::string target = typedDirectory();
    // The directory is changed here, inside the check for OK. Chdir and Revert move only the tree,
    // so leaving with Cancel keeps the current directory as it was. A directory that exists but
    // cannot be entered also keeps the dialog open.
    if (target.empty() || dos::setCurrentDirectory(target.c_str()) != 0) {
        static_cast<StaticText*>(errorText)->setText("Invalid directory");
        return false;
    }
    return Dialog::valid(command);
}

void ChangeDirDialog::handleEvent(Event& event) {
    Dialog::handleEvent(event);
    if (event.what == evCommand) {
        if (event.message.command == cmDirChange) {
            std::string target = typedDirectory();
            if (target.empty())
                static_cast<StaticText*>(errorText)->setText("Invalid directory");
            else
                (void)showDirectory(target);
            clearEvent(event);
        } else if (event.message.command == cmDirRevert) {
            (void)showDirectory(original);
            clearEvent(event);
        }
    } else if (event.what == evBroadcast && event.message.infoPtr != nullptr) {
        if (event.message.command == cmFileFocused) {
            // Moving through the tree changes only the line; the tree is rebuilt on a double click
            // or Chdir.
            dirLine->setText(
                lineFormOf(static_cast<const DirectoryNode*>(event.message.infoPtr)->path));
        } else if (event.message.command == cmFileDoubleClicked) {
            (void)showDirectory(static_cast<const DirectoryNode*>(event.message.infoPtr)->path);
            // The node behind infoPtr is gone once the tree has been rebuilt, so the event must
            // not travel further.
            clearEvent(event);
        }
    }
}

} // namespace ui
