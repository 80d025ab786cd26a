#pragma once
// FileTextEditor, the editing view bound to a file; the edit window that holds it with its scroll
// bars and position indicator, and the memo editor for dialog forms. The file editor loads its
// whole file into a growable block of the buffer pool, saves it back with a ".BAK" copy, and asks
// before changes are lost.
//
// Stored forms (type numbers 70 to 74): an editor is the view's fields, three peer references
// (horizontal and vertical scroll bar, indicator), then the editor fields of editor_streams.h.
// A file editor adds its file name (length byte and characters) and selStart, selEnd, cursor;
// a memo editor adds its text length and text. A window is the framework window's fields and
// a sub-view reference to its editor.

#include <cstdint>
#include <memory>
#include <string>

#include "editor/text_editor.h"
#include "editor/text_file.h"
#include "platform/dos/file_replace.h"
#include "platform/ui/buffer_pool.h"
#include "platform/ui/window.h"

namespace ui {
class StreamRegistry;
}

namespace editor {

// The framework view fields of a stored editor, read before the editor is built.
struct StoredView {
    ui::Rect bounds;
    ui::Point cursor;
    std::uint8_t growMode = 0;
    std::uint8_t dragMode = 0;
    std::uint16_t helpCtx = 0;
    std::uint16_t state = 0;
    std::uint16_t options = 0;
    std::uint16_t eventMask = 0;
};
StoredView readStoredView(ui::Stream& in);

constexpr std::uint16_t streamTextEditor = 70;
constexpr std::uint16_t streamMemoEditor = 71;
constexpr std::uint16_t streamFileEditor = 72;
constexpr std::uint16_t streamIndicator = 73;
constexpr std::uint16_t streamEditWindow = 74;

// How a file editor prints its text. The program installs its print job at start-up; until then
// the print command does nothing.
using PrintFunction = void (*)(EditorCore& text);
void installPrintFunction(PrintFunction print);

class FileTextEditor : public editor::TextEditor {
public:
    // name empty: an untitled text. Otherwise the file is expanded to a full path and loaded;
    // a file that cannot be loaded leaves the editor invalid.
    FileTextEditor(const ui::Rect& bounds, ui::ScrollBar* hBar, ui::ScrollBar* vBar,
                   editor::PositionIndicator* ind, const std::string& name);
    explicit FileTextEditor(ui::Stream& in);
    ~FileTextEditor() override;

    bool loadFile();
    bool save();
    // Asks for a name; a name of another file that exists is written over only when the user
    // agrees (dlgOverwriteFile).
    bool saveAs();
    // A file that another program changed since it was read or last saved is written over only
    // when the user agrees (dlgFileChanged).
    bool saveFile();

    bool valid(std::uint16_t command) override;
    void handleEvent(ui::Event& event) override;
    void updateCommands() override;
    bool createBuffer() override;
    void releaseBuffer() override;
    bool resizeBuffer(std::uint32_t n) override;
    std::uint32_t textCapacity() const override { return maxTextSize; }
    std::uint16_t streamType() const override { return streamFileEditor; }
    void store(ui::Stream& out) const override;

    // The full path of the file, empty for an untitled text.
    std::string fileName;
    // How the file's lines end on disk, found again at every load; an untitled or new file is
    // saved with LF alone, as files are on this system.
    LineEnds lineEnds = LineEnds::Lf;

private:
    FileTextEditor(ui::Stream& in, const StoredView& view);
    bool growBlock(std::uint32_t newSize) override;
    void shrinkBlock(std::uint32_t newSize) override;
    ui::MovableBuffer block;
    // The file as this editor last read or wrote it, to see another program's change.
    dos::FileStamp diskStamp;
};

class TextEditWindow : public ui::Window {
public:
    // A window with no title of its own (it shows the file name), scroll bars, the position
    // indicator and a file editor for name over its interior.
    TextEditWindow(const ui::Rect& bounds, const std::string& name, std::int16_t windowNumber);
    explicit TextEditWindow(ui::Stream& in);

    std::string getTitle(int maxSize) const override;
    // The clipboard's window hides instead of closing.
    void close() override;
    void handleEvent(ui::Event& event) override;
    std::uint16_t streamType() const override { return streamEditWindow; }
    void store(ui::Stream& out) const override;

    FileTextEditor* editor = nullptr; // a subview of the window
};

// A plain text editor in its stored form (type 70): the editor fields and no text. The program
// builds none itself; the type is registered so that such a stored editor loads.
class StoredTextEditor : public editor::TextEditor {
public:
    StoredTextEditor(const ui::Rect& bounds, ui::ScrollBar* hBar, ui::ScrollBar* vBar,
                     editor::PositionIndicator* ind, std::uint16_t blockSize);
    explicit StoredTextEditor(ui::Stream& in);
    std::uint16_t streamType() const override { return streamTextEditor; }
    void store(ui::Stream& out) const override;

private:
    StoredTextEditor(ui::Stream& in, const StoredView& view);
};

// A text editor for dialog forms: its data record is a 16-bit length and bufferSize bytes, and
// Tab moves the focus instead of going into the text.
class MemoEditor : public editor::TextEditor {
public:
    MemoEditor(const ui::Rect& bounds, ui::ScrollBar* hBar, ui::ScrollBar* vBar,
               editor::PositionIndicator* ind, std::uint16_t blockSize);
    explicit MemoEditor(ui::Stream& in);

    ui::Palette getPalette() const override;
    void handleEvent(ui::Event& event) override;
    std::size_t dataSize() const override { return bufferSize + 2u; }
    void getData(void* record) override;
    void setData(const void* record) override;
    std::uint16_t streamType() const override { return streamMemoEditor; }
    void store(ui::Stream& out) const override;

private:
    MemoEditor(ui::Stream& in, const StoredView& view);
};

// Registers the editor classes under their type numbers.
void registerEditorStreamTypes(ui::StreamRegistry& registry);

} // namespace editor
