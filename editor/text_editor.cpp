#include "editor/text_editor.h"

#include <algorithm>
#include <vector>

#include "editor/line_layout.h"
#include "editor/position_indicator.h"
#include "editor/text/commands.h"
#include "editor/text/edit_history.h"
#include "editor/text/key_maps.h"
#include "platform/screen/device.h"
#include "platform/screen/keys.h"
#include "platform/ui/application.h"
#include "platform/ui/buffer_pool.h"
#include "platform/ui/scroll_bar.h"

namespace editor {

namespace {

// The shift state that came with an event (keys and the commands made from them, mouse).
std::uint8_t eventShift(const ui::Event& event) {
    return (event.what & ui::evMouse) ? event.mouse.shiftState : event.keyDown.shiftState;
}

bool ctrlHeldNow() {
    ui::Application* app = ui::Application::current();
    return app != nullptr && (app->device().shiftState() & screen::kbCtrlShift) != 0;
}

// An editor on the screen counts its history in the program's buffer pool, where the free
// memory figure sees it, and gives it up, oldest steps first, when a text needs the room. The
// pool is charged in steps of 4096 bytes, as text blocks grow: charged byte by byte, the free
// memory figure changed with nearly every key typed and was drawn again each time.
class PooledHistoryMemory final : public HistoryMemory, public ui::PoolReclaimer {
public:
    static constexpr std::size_t chunk = 4096;

    PooledHistoryMemory() { ui::bufferPool().addReclaimer(*this); }
    ~PooledHistoryMemory() override {
        ui::bufferPool().removeReclaimer(*this);
        ui::bufferPool().refund(held);
    }
    bool take(std::size_t bytes) override {
        const std::size_t need = used + bytes;
        if (need > held) {
            // A whole step when the pool has it, else just what is needed.
            const std::size_t rounded = (need + chunk - 1) / chunk * chunk;
            if (ui::bufferPool().charge(rounded - held))
                held = rounded;
            else if (ui::bufferPool().charge(need - held))
                held = need;
            else
                return false;
        }
        used = need;
        return true;
    }
    void giveBack(std::size_t bytes) override {
        used -= std::min(used, bytes);
        // Steps are given back once two lie unused, so that a history swinging around a step's
        // edge does not move the figure each time.
        const std::size_t keep = (used + chunk - 1) / chunk * chunk;
        if (held > keep + chunk) {
            ui::bufferPool().refund(held - keep);
            held = keep;
        }
    }
    void reclaim(std::size_t wanted) override {
        if (owner != nullptr)
            owner->shed(wanted);
        // What is asked back goes back whole.
        ui::bufferPool().refund(held - used);
        held = used;
    }

private:
    std::size_t used = 0; // bytes the history counts
    std::size_t held = 0; // bytes charged to the pool, used rounded up to a step
};

} // namespace

TextEditor::TextEditor(const ui::Rect& bounds, ui::ScrollBar* h, ui::ScrollBar* v,
                       PositionIndicator* ind, std::uint16_t blockSize)
    : TextEditor(bounds, h, v, ind, blockSize, BufferInit::Now) {}

TextEditor::TextEditor(const ui::Rect& bounds, ui::ScrollBar* h, ui::ScrollBar* v,
                       PositionIndicator* ind, std::uint16_t blockSize, BufferInit init)
    : ui::View(bounds)
    , EditorCore(blockSize, BufferInit::Later) {
    growMode = ui::gfGrowHiX | ui::gfGrowHiY;
    options |= ui::ofSelectable;
    eventMask = ui::evMouseDown | ui::evKeyDown | ui::evCommand | ui::evBroadcast; // 0x0311
    showCursor();
    hScrollBar = h;
    vScrollBar = v;
    indicator = ind;
    keepHistory(std::make_unique<PooledHistoryMemory>());
    if (init == BufferInit::Now)
        initBuffer();
}

TextEditor::~TextEditor() = default;

ui::Palette TextEditor::getPalette() const {
    return ui::Palette("\x06\x07", 2);
}

void TextEditor::draw() {
    if (drawLine != scrollLine) {
        drawPos = moveLines(drawPos, scrollLine - drawLine);
        drawLine = scrollLine;
    }
    drawLines(0, size.y, drawPos);
}

void TextEditor::drawLines(int row, int count, std::uint16_t linePos) {
    std::uint16_t colours = getColor(0x0201);
    int width = scrollCol + size.x;
    std::vector<screen::Cell>& cells = lineCells;
    if (cells.size() < static_cast<std::size_t>(std::max(width, 256)))
        cells.resize(static_cast<std::size_t>(std::max(width, 256)));
    for (int i = 0; i < count; ++i) {
        layoutLine(*this, cells, linePos, width, colours);
        writeBuf(0, row, size.x, 1, cells.data() + scrollCol);
        linePos = nextLinePos(linePos);
        ++row;
    }
}

void TextEditor::changeBounds(const ui::Rect& bounds) {
    ui::View::changeBounds(bounds);
    scrollCol = static_cast<std::int16_t>(std::max(0, std::min<int>(scrollCol, maxCols - size.x)));
    scrollLine =
        static_cast<LineNumber>(std::max(0, std::min<int>(scrollLine, lineCount - size.y)));
    update(updView);
}

std::uint16_t TextEditor::mousePos(ui::Point global) {
    ui::Point p = makeLocal(global);
    return posAtViewPoint(p.x, p.y);
}

void* TextEditor::cursorScreenPoint() const {
    ui::Point p = makeGlobal(ui::Point{cursorCol - scrollCol, cursorLine - scrollLine});
    return packScreenPoint(static_cast<std::int16_t>(p.x), static_cast<std::int16_t>(p.y));
}

void TextEditor::doUpdate() {
    if (pendingUpdate == 0)
        return;
    setCursor(cursorCol - scrollCol, cursorLine - scrollLine);
    // Redraws are composed once per pass of the event loop, so the cursor line alone costs
    // the same as the whole view here.
    if (pendingUpdate & (updView | updLine))
        drawView();
    if (hScrollBar != nullptr)
        hScrollBar->setParams(scrollCol, 0, maxCols - size.x, size.x / 2, 1);
    if (vScrollBar != nullptr)
        vScrollBar->setParams(scrollLine, 0, lineCount - size.y, size.y - 1, 1);
    if (indicator != nullptr)
        indicator->setValue(ui::Point{cursorCol, cursorLine}, autoIndent, modified, wordWrap);
    if (getState(ui::sfActive))
        updateCommands();
    pendingUpdate = 0;
}

void TextEditor::overwriteChanged() {
    if (overwrite)
        blockCursor();
    else
        normalCursor();
}

void TextEditor::setCommandState(std::uint16_t command, bool enable) {
    if (enable && getState(ui::sfActive))
        enableCommand(command);
    else
        disableCommand(command);
}

void TextEditor::updateCommands() {
    setCommandState(cmUndo, canUndo());
    setCommandState(cmRedo, canRedo());
    if (this != clipboard) {
        bool selected = selStart != selEnd;
        setCommandState(cmCut, selected);
        setCommandState(cmCopy, selected);
        setCommandState(cmPaste, clipboard != nullptr && clipboard->selStart != clipboard->selEnd);
    }
    setCommandState(cmClear, selStart != selEnd);
    setCommandState(cmFind, true);
    setCommandState(cmReplace, true);
    setCommandState(cmSearchAgain, true);
}

void TextEditor::setState(std::uint16_t flag, bool enable) {
    ui::View::setState(flag, enable);
    if (flag == ui::sfActive) {
        for (ui::View* v : {static_cast<ui::View*>(hScrollBar), static_cast<ui::View*>(vScrollBar),
                            static_cast<ui::View*>(indicator)}) {
            if (v == nullptr)
                continue;
            if (enable)
                v->show();
            else
                v->hide();
        }
        updateCommands();
    } else if (flag == ui::sfExposed && enable) {
        // An editor loaded from a stream starts locked; its first exposure releases it.
        unlock();
    }
}

bool TextEditor::valid(std::uint16_t) {
    return EditorCore::valid;
}

void TextEditor::convertKey(ui::Event& event) {
    if (event.what != ui::evKeyDown)
        return;
    KeyResult r = convertKeyWord(event.keyDown.keyCode, event.keyDown.shiftState, keyPrefix);
    switch (r.kind) {
    case KeyResult::Kind::Unmapped:
        event.keyDown.keyCode = r.keyWord;
        break;
    case KeyResult::Kind::Prefix:
    case KeyResult::Kind::Dropped:
        clearEvent(event);
        break;
    case KeyResult::Kind::Command:
        event.what = ui::evCommand;
        event.message.command = r.command;
        event.message.infoPtr = nullptr;
        break;
    }
}

void TextEditor::trackMouse(ui::Event& event, std::uint8_t selMode) {
    if (event.mouse.doubleClick)
        selMode |= selWholeLines;
    do {
        lock();
        if (event.what == ui::evMouseAuto) {
            ui::Point p = makeLocal(event.mouse.where);
            int dx = p.x < 0 ? -1 : (p.x >= size.x ? 1 : 0);
            int dy = p.y < 0 ? -1 : (p.y >= size.y ? 1 : 0);
            if (dx != 0 || dy != 0)
                scrollTo(scrollCol + dx, scrollLine + dy);
        }
        moveCursor(mousePos(event.mouse.where), selMode);
        selMode |= selExtend;
        unlock();
    } while (mouseEvent(event, ui::evMouseMove | ui::evMouseAuto));
}

void TextEditor::insertLiteral(ui::Event& event, bool centerCursor) {
    // Ctrl+P and the other unmapped control keys: while Ctrl is still held, the next
    // control key is taken as a byte of text. The wait goes through the event queue, whose
    // wait ends when the shift state changes; where the terminal cannot report releasing
    // Ctrl, held modifiers lapse after about a second, and so does this wait.
    bool ctrl = (event.keyDown.shiftState & screen::kbCtrlShift) != 0 || ctrlHeldNow();
    clearEvent(event);
    // Without Ctrl (a function key nobody took) a queued key keeps its own meaning.
    ui::Application* app = ui::Application::current();
    if (!ctrl || app == nullptr)
        return;
    constexpr std::uint64_t waitLimitMs = 1000;
    std::uint64_t start = app->device().nowMs();
    ui::Event next;
    while (!eventAvail() && ctrlHeldNow() && app->device().nowMs() - start < waitLimitMs) {
        getEvent(next);
        if (next.what != ui::evNothing) {
            putEvent(next);
            break;
        }
    }
    if (!eventAvail())
        return;
    getEvent(next);
    if (next.what == ui::evKeyDown && next.keyDown.charCode() < 32)
        typeChar(next.keyDown.charCode(), centerCursor, false);
    else if (next.what != ui::evNothing)
        putEvent(next); // not a control key: it keeps its own meaning
}

void TextEditor::handleEvent(ui::Event& event) {
    ui::View::handleEvent(event);
    convertKey(event);
    bool centerCursor = !cursorVisible();
    std::uint8_t selMode =
        (selecting || (eventShift(event) & (screen::kbShift))) ? selExtend : std::uint8_t(0);

    switch (event.what) {
    case ui::evMouseDown:
        trackMouse(event, selMode);
        clearEvent(event);
        break;
    case ui::evMouseWheel:
        // As the scroll bar does: the view moves, the cursor stays where it is in the text.
        scrollTo(scrollCol, scrollLine + event.mouse.wheel);
        clearEvent(event);
        break;
    case ui::evKeyDown: {
        const std::uint8_t ch = event.keyDown.charCode();
        const char32_t cp = event.keyDown.codePoint;
        if (event.keyDown.keyCode == 0 && cp == 0)
            break;
        // A character code page 437 lacks comes with its code point alone: a UTF-8 text
        // takes it, a code page 437 text refuses it and says so.
        if (ch < 32 && cp == 0) {
            insertLiteral(event, centerCursor);
        } else {
            typeCodePoint(cp, ch, centerCursor);
            clearEvent(event);
        }
        break;
    }
    case ui::evCommand:
        if (event.message.command == ui::cmPasteText) {
            if (event.utf8)
                insertPasted(*event.utf8, event.utf8Size, centerCursor);
            clearEvent(event);
        } else if (runCommand(event.message.command, selMode, centerCursor)) {
            clearEvent(event);
        }
        break;
    case ui::evBroadcast:
        if (event.message.command == ui::cmScrollBarChanged &&
            (event.message.infoPtr == hScrollBar || event.message.infoPtr == vScrollBar)) {
            if (event.message.infoPtr == hScrollBar && hScrollBar->value != scrollCol) {
                scrollCol = static_cast<std::int16_t>(hScrollBar->value);
                update(updView);
            } else if (event.message.infoPtr == vScrollBar && vScrollBar->value != scrollLine) {
                scrollLine = static_cast<LineNumber>(vScrollBar->value);
                update(updView);
            }
            clearEvent(event);
        }
        break;
    case ui::evNothing:
        break;
    default:
        clearEvent(event);
        break;
    }
}

} // namespace editor
