#include "editor/file_text_editor.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>
#include <vector>

#include "editor/editor_streams.h"
#include "editor/load_save.h"
#include "editor/position_indicator.h"
#include "editor/text/commands.h"
#include "editor/text/dialog_hook.h"
#include "editor/text/edit_history.h"
#include "editor/text/editor_settings.h"
#include "platform/dos/file_names.h"
#include "platform/screen/keys.h"
#include "platform/ui/commands.h"
#include "platform/ui/frame.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/stream.h"

namespace editor {

namespace {

constexpr std::uint32_t firstBlock = 4096;

PrintFunction printFunction = nullptr;

void storeEditorView(ui::Stream& out, const editor::TextEditor& e) {
    e.ui::View::store(out);
    out.putPeerRef(e.hScrollBar);
    out.putPeerRef(e.vScrollBar);
    out.putPeerRef(e.indicator);
    storeEditorFields(out, e);
}

} // namespace

// The stored view fields of an editor, read ahead of building it: the text editor is built
// from its bounds and then takes the rest.
StoredView readStoredView(ui::Stream& in) {
    ui::View probe(in);
    StoredView f;
    f.bounds = probe.getBounds();
    f.cursor = probe.cursor;
    f.growMode = probe.growMode;
    f.dragMode = probe.dragMode;
    f.helpCtx = probe.helpCtx;
    f.state = probe.state;
    f.options = probe.options;
    f.eventMask = probe.eventMask;
    return f;
}

namespace {

void applyStoredView(ui::View& v, const StoredView& f) {
    v.cursor = f.cursor;
    v.growMode = f.growMode;
    v.dragMode = f.dragMode;
    v.helpCtx = f.helpCtx;
    v.state = f.state;
    v.options = f.options;
    v.eventMask = f.eventMask;
}

// Building the block clears the bookmarks; stored ones come back.
void initBufferKeepingMarkers(editor::EditorCore& e) {
    std::uint16_t kept[10];
    std::copy(std::begin(e.markers), std::end(e.markers), kept);
    e.initBuffer();
    std::copy(std::begin(kept), std::end(kept), e.markers);
}

// The editor's part of a stored editor after the view fields the constructor read.
std::size_t loadEditorView(ui::Stream& in, editor::TextEditor& e) {
    in.getPeerRef(e.hScrollBar);
    in.getPeerRef(e.vScrollBar);
    in.getPeerRef(e.indicator);
    std::size_t stored = loadEditorFields(in, e);
    e.undoEnabled = true;
    // The scroll bars and the indicator are only linked once the whole window is read, so the
    // updates of the load wait for the first exposure, which unlocks.
    e.lock();
    return stored;
}

} // namespace

void installPrintFunction(PrintFunction print) {
    printFunction = print;
}

// ---- FileTextEditor.

FileTextEditor::FileTextEditor(const ui::Rect& bounds, ui::ScrollBar* hBar, ui::ScrollBar* vBar,
                               editor::PositionIndicator* ind, const std::string& name)
    : editor::TextEditor(bounds, hBar, vBar, ind, 0, BufferInit::Later) {
    initBuffer();
    if (!name.empty()) {
        fileName = dos::expandPath(name);
        if (EditorCore::valid)
            EditorCore::valid = loadFile();
    }
}

FileTextEditor::FileTextEditor(ui::Stream& in)
    : FileTextEditor(in, readStoredView(in)) {}

FileTextEditor::FileTextEditor(ui::Stream& in, const StoredView& view)
    : editor::TextEditor(view.bounds, nullptr, nullptr, nullptr, 0, BufferInit::Later) {
    applyStoredView(*this, view);
    loadEditorView(in, *this);
    initBufferKeepingMarkers(*this);
    fileName = in.readString(255);
    if (EditorCore::valid && !fileName.empty())
        EditorCore::valid = loadFile();
    std::uint16_t storedStart = in.read16();
    std::uint16_t storedEnd = in.read16();
    std::uint16_t storedCursor = in.read16();
    // Bookmarks from an older version of the file may lie beyond its present end.
    for (std::uint16_t& m : markers)
        if (m > textLength)
            m = 0;
    if (EditorCore::valid && in.ok() && storedStart <= storedEnd && storedEnd <= textLength) {
        setSelection(storedStart, storedEnd, storedCursor == storedStart);
        trackCursor(true);
    }
}

FileTextEditor::~FileTextEditor() {
    releaseBuffer();
}

bool FileTextEditor::createBuffer() {
    if (!block.resize(firstBlock))
        return false;
    buffer = block.data();
    bufferSize = static_cast<std::uint16_t>(firstBlock);
    return true;
}

// The block lives in the buffer pool and may move as it changes size.
bool FileTextEditor::growBlock(std::uint32_t newSize) {
    if (!block.resize(newSize))
        return false;
    buffer = block.data();
    return true;
}

void FileTextEditor::shrinkBlock(std::uint32_t newSize) {
    if (block.resize(newSize))
        buffer = block.data();
}

void FileTextEditor::releaseBuffer() {
    block.release();
    buffer = nullptr;
}

bool FileTextEditor::resizeBuffer(std::uint32_t n) {
    if (n > editor::maxTextSize)
        return false;
    // The block never shrinks below its first step, so an empty text still has one.
    return resizeInSteps(n < firstBlock ? firstBlock : n);
}

bool FileTextEditor::loadFile() {
    // Taken before the text is read: a change made while it is read then shows at the save.
    diskStamp = dos::fileStampOf(fileName.c_str());
    return loadFileInto(*this, fileName, lineEnds);
}

bool FileTextEditor::saveFile() {
    const dos::FileStamp now = dos::fileStampOf(fileName.c_str());
    if (now.exists && !dos::sameFileState(now, diskStamp)) {
        editor::ShortString<255> name;
        name.assign(fileName);
        if (editor::EditorDialogHook::call(editor::dlgFileChanged, &name) != cmYes)
            return false;
    }
    if (!saveFileFrom(*this, fileName, lineEnds))
        return false;
    diskStamp = dos::fileStampOf(fileName.c_str());
    return true;
}

bool FileTextEditor::saveAs() {
    editor::ShortString<255> name;
    name.assign(fileName);
    if (editor::EditorDialogHook::call(editor::dlgSaveAs, &name) == cmCancel)
        return false;
    const std::string chosen = dos::expandPath(std::string(name.view()));
    const dos::FileStamp there = dos::fileStampOf(chosen.c_str());
    // The file being edited, under its own name or another, is no other file to ask about.
    const bool sameFile =
        chosen == fileName || (there.exists && diskStamp.exists &&
                               there.device == diskStamp.device && there.inode == diskStamp.inode);
    if (!sameFile) {
        if (there.regular) {
            name.assign(chosen);
            if (editor::EditorDialogHook::call(editor::dlgOverwriteFile, &name) != cmYes)
                return false;
        }
        diskStamp = there; // what the user agreed to write over, or nothing
    }
    fileName = chosen;
    if (owner)
        ui::message(owner, ui::evBroadcast, cmUpdateTitle, nullptr);
    bool saved = saveFile();
    if (this == editor::EditorCore::clipboard) {
        fileName.clear(); // the clipboard can be written to a file but stays the clipboard
        diskStamp = dos::FileStamp();
    }
    return saved;
}

bool FileTextEditor::reopenAsOtherKind() {
    const editor::TextKind other =
        kind == editor::TextKind::Utf8 ? editor::TextKind::Cp437 : editor::TextKind::Utf8;
    const bool fromFile = !fileName.empty() && this != editor::EditorCore::clipboard;
    if (modified) {
        editor::ShortString<255> name;
        name.assign(fromFile ? fileName : std::string());
        if (editor::EditorDialogHook::call(editor::dlgReopenModified, &name) != cmYes)
            return false;
    }
    if (fromFile) {
        if (!reloadFileInto(*this, fileName, lineEnds, other))
            return false;
        diskStamp = dos::fileStampOf(fileName.c_str());
    } else {
        // The same bytes read the other way: the positions the undo steps hold may fall inside
        // a character now.
        kind = other;
        undoDeleted = undoInserted = 0;
        if (history)
            history->clear();
        const std::uint16_t start = charStart(selStart);
        const std::uint16_t end = charStart(selEnd);
        setSelection(start, end, cursor == selStart && selStart != selEnd);
        update(editor::updCursor | editor::updView);
    }
    if (owner)
        ui::message(owner, ui::evBroadcast, cmUpdateTitle, nullptr);
    return true;
}

bool FileTextEditor::save() {
    return fileName.empty() ? saveAs() : saveFile();
}

bool FileTextEditor::valid(std::uint16_t command) {
    if (command == ui::cmValid)
        return EditorCore::valid;
    // Moving the focus to another window (F6, Shift-F6) is no reason to ask about saving.
    if (command == ui::cmReleasedFocus)
        return true;
    if (!modified)
        return true;
    if (editor::saveAllOnExit)
        return save();
    editor::ShortString<255> name;
    name.assign(fileName);
    std::uint16_t answer = editor::EditorDialogHook::call(
        fileName.empty() ? editor::dlgSaveUntitled : editor::dlgSaveModified, &name);
    switch (answer) {
    case cmYes:
        return save();
    case cmNo:
        modified = false;
        return true;
    case cmCancel:
        return false;
    default:
        return true;
    }
}

void FileTextEditor::handleEvent(ui::Event& event) {
    editor::TextEditor::handleEvent(event);
    editor::saveAllOnExit = false;
    if (event.what != ui::evCommand)
        return;
    switch (event.message.command) {
    case cmSave:
        save();
        break;
    case cmSaveAs:
        saveAs();
        break;
    case cmReopenOtherKind:
        reopenAsOtherKind();
        break;
    case cmPrint:
        if (printFunction)
            printFunction(*this);
        break;
    case cmSaveExit:
        if (save()) {
            editor::saveAllOnExit = true;
            if (ui::View* top = topView())
                top->endModal(ui::cmQuit);
        }
        break;
    case cmSaveClose:
        // The close is queued: the window must not be destroyed while it is still handling
        // this event. The focused editor's window is the one that gets it.
        if (save())
            putEvent(ui::Event::command(ui::cmClose));
        break;
    default:
        return;
    }
    clearEvent(event);
}

void FileTextEditor::updateCommands() {
    editor::TextEditor::updateCommands();
    setCommandState(cmSave, true);
    setCommandState(cmSaveAs, true);
    setCommandState(cmSaveClose, true);
    setCommandState(cmSaveExit, true);
    setCommandState(cmReopenOtherKind, true);
}

void FileTextEditor::store(ui::Stream& out) const {
    storeEditorView(out, *this);
    out.writeString(fileName);
    out.write16(selStart);
    out.write16(selEnd);
    out.write16(cursor);
}

// ---- TextEditWindow.

TextEditWindow::TextEditWindow(const ui::Rect& bounds, const std::string& name,
                               std::int16_t windowNumber)
    : ui::Window(bounds, "", windowNumber) {
    options |= ui::ofTileable;
    ui::Rect r = getExtent();
    auto h = std::make_unique<ui::ScrollBar>(ui::Rect(18, r.b.y - 1, r.b.x - 2, r.b.y));
    h->hide();
    ui::ScrollBar* hBar = insert(std::move(h));
    auto v = std::make_unique<ui::ScrollBar>(ui::Rect(r.b.x - 1, 1, r.b.x, r.b.y - 1));
    v->hide();
    ui::ScrollBar* vBar = insert(std::move(v));
    auto ind = std::make_unique<editor::PositionIndicator>(ui::Rect(2, r.b.y - 1, 16, r.b.y));
    ind->hide();
    editor::PositionIndicator* indicator = insert(std::move(ind));
    r.grow(-1, -1);
    editor = insert(std::make_unique<FileTextEditor>(r, hBar, vBar, indicator, name));
}

TextEditWindow::TextEditWindow(ui::Stream& in)
    : ui::Window(in) {
    editor = dynamic_cast<FileTextEditor*>(in.getSubViewRef(*this));
    if (!editor) {
        if (in.ok())
            in.error(ui::stReadError);
        return;
    }
    // An indicator that came back as a plain view is replaced by a working one.
    if (!editor->indicator) {
        for (ui::View* v : views())
            if (typeid(*v) == typeid(ui::View))
                destroy(v);
        ui::Rect r = getExtent();
        auto ind = std::make_unique<editor::PositionIndicator>(ui::Rect(2, r.b.y - 1, 16, r.b.y));
        ind->hide();
        editor->indicator = insert(std::move(ind));
    }
}

std::string TextEditWindow::getTitle(int maxSize) const {
    std::string t;
    if (editor && editor == editor::EditorCore::clipboard)
        t = "Clipboard";
    else if (editor && !editor->fileName.empty())
        t = editor->fileName;
    else
        t = "Untitled";
    // A path too long keeps its end, which names the file, behind "...", never cut inside a
    // UTF-8 character.
    const int limit = std::clamp(maxSize, 0, 80);
    if (static_cast<int>(t.size()) > limit)
        t = limit > 3 ? dos::shownPath(t, static_cast<std::size_t>(limit))
                      : t.substr(t.size() - static_cast<std::size_t>(limit));
    return t;
}

std::string TextEditWindow::frameNote() const {
    if (!editor)
        return {};
    return editor->kind == editor::TextKind::Utf8 ? "UTF-8" : "CP437";
}

void TextEditWindow::close() {
    if (editor && editor == editor::EditorCore::clipboard)
        hide();
    else
        ui::Window::close();
}

void TextEditWindow::handleEvent(ui::Event& event) {
    ui::Window::handleEvent(event);
    if (event.what != ui::evBroadcast)
        return;
    if (event.message.command == cmUpdateTitle) {
        if (frame)
            frame->drawView();
        clearEvent(event);
    } else if (event.message.command == cmRefreshEditor) {
        if (editor)
            editor->update(editor::updCursor | editor::updView);
        clearEvent(event);
    }
}

void TextEditWindow::store(ui::Stream& out) const {
    ui::Window::store(out);
    out.putSubViewRef(*this, editor);
}

// ---- StoredTextEditor.

StoredTextEditor::StoredTextEditor(const ui::Rect& bounds, ui::ScrollBar* hBar, ui::ScrollBar* vBar,
                                   editor::PositionIndicator* ind, std::uint16_t blockSize)
    : editor::TextEditor(bounds, hBar, vBar, ind, blockSize) {}

StoredTextEditor::StoredTextEditor(ui::Stream& in)
    : StoredTextEditor(in, readStoredView(in)) {}

StoredTextEditor::StoredTextEditor(ui::Stream& in, const StoredView& view)
    : editor::TextEditor(view.bounds, nullptr, nullptr, nullptr, 0, BufferInit::Later) {
    applyStoredView(*this, view);
    std::size_t stored = loadEditorView(in, *this);
    bufferSize =
        static_cast<std::uint16_t>(stored < editor::maxTextSize ? stored : editor::maxTextSize);
    initBuffer(); // an empty text: the stored form carries none, and so no bookmarks hold
}

void StoredTextEditor::store(ui::Stream& out) const {
    storeEditorView(out, *this);
}

// ---- MemoEditor.

MemoEditor::MemoEditor(const ui::Rect& bounds, ui::ScrollBar* hBar, ui::ScrollBar* vBar,
                       editor::PositionIndicator* ind, std::uint16_t blockSize)
    : editor::TextEditor(bounds, hBar, vBar, ind, blockSize) {}

MemoEditor::MemoEditor(ui::Stream& in)
    : MemoEditor(in, readStoredView(in)) {}

MemoEditor::MemoEditor(ui::Stream& in, const StoredView& view)
    : editor::TextEditor(view.bounds, nullptr, nullptr, nullptr, 0, BufferInit::Later) {
    applyStoredView(*this, view);
    std::size_t stored = loadEditorView(in, *this);
    bufferSize =
        static_cast<std::uint16_t>(stored < editor::maxTextSize ? stored : editor::maxTextSize);
    initBufferKeepingMarkers(*this);
    std::uint16_t length = in.read16();
    if (EditorCore::valid && length <= bufferSize && length <= in.remaining()) {
        in.readBytes(buffer + bufferSize - length, length);
        resetText(length);
    } else {
        // Skipped: the stored text does not fit this editor's block.
        std::size_t skip = length <= in.remaining() ? length : in.remaining();
        std::vector<std::uint8_t> sink(skip);
        in.readBytes(sink.data(), skip);
        if (length > skip)
            in.error(ui::stReadError);
    }
    for (std::uint16_t& m : markers)
        if (m > textLength)
            m = 0;
}

ui::Palette MemoEditor::getPalette() const {
    return ui::Palette("\x1a\x1b", 2); // entries 26 and 27 of the dialog
}

void MemoEditor::handleEvent(ui::Event& event) {
    if (event.what == ui::evKeyDown && event.keyDown.keyCode == screen::kbTab)
        return;
    editor::TextEditor::handleEvent(event);
}

void MemoEditor::getData(void* record) {
    auto* bytes = static_cast<std::uint8_t*>(record);
    bytes[0] = static_cast<std::uint8_t>(textLength & 0xFF);
    bytes[1] = static_cast<std::uint8_t>(textLength >> 8);
    std::memcpy(bytes + 2, buffer, cursor);
    std::memcpy(bytes + 2 + cursor, buffer + cursor + gapLength, textLength - cursor);
    std::memset(bytes + 2 + textLength, 0, bufferSize - textLength);
}

void MemoEditor::setData(const void* record) {
    const auto* bytes = static_cast<const std::uint8_t*>(record);
    std::uint16_t length = static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
    if (length > bufferSize)
        length = bufferSize; // a record never holds more than the editor's block
    std::memcpy(buffer + bufferSize - length, bytes + 2, length);
    resetText(length);
}

void MemoEditor::store(ui::Stream& out) const {
    storeEditorView(out, *this);
    out.write16(textLength);
    out.writeBytes(buffer, cursor);
    out.writeBytes(buffer + cursor + gapLength, textLength - cursor);
}

void registerEditorStreamTypes(ui::StreamRegistry& registry) {
    registry.add<StoredTextEditor>(streamTextEditor);
    registry.add<MemoEditor>(streamMemoEditor);
    registry.add<editor::PositionIndicator>(streamIndicator);
    registry.add<FileTextEditor>(streamFileEditor);
    registry.add<TextEditWindow>(streamEditWindow);
}

} // namespace editor
