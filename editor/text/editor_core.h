#pragma once
// EditorCore, the text core under every editor: a gap buffer whose gap always sits at the cursor,
// the position arithmetic over it (characters with CR LF as one step, lines, words, display
// columns), and every editing, formatting and search operation built on its two primitives
// insertBytes and setSelection. Nothing here knows a screen: the view derives from this class and
// supplies its size, the hardware cursor's place and the real redraw through the virtual hooks.

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "editor/text/dialog_hook.h"

namespace editor {

class EditHistory;
class HistoryMemory;
struct HistorySelection;
struct TextPieces;
enum class StepRun : std::uint8_t;

constexpr std::uint16_t maxTextSize = 65520;
constexpr std::int16_t maxLineCols = 256;
// Line numbers and counts. A text of lone CRs has up to 65521 lines, more than a 16-bit
// signed count holds, so lines are counted in 32 bits; columns stay 16-bit (a line is never
// shown past column 255).
using LineNumber = std::int32_t;

// Update flags gathered in pendingUpdate.
constexpr std::uint8_t updCursor = 1; // cursor, scroll bars, indicator, command states
constexpr std::uint8_t updLine = 2;   // redraw the cursor line
constexpr std::uint8_t updView = 4;   // redraw every line

// Selection modes for moveCursor.
constexpr std::uint8_t selExtend = 1;
constexpr std::uint8_t selWholeLines = 2;

constexpr std::uint8_t CR = 13;
constexpr std::uint8_t LF = 10;
constexpr std::uint8_t TAB = 9;

// Space and the control characters separate words; punctuation is part of a word.
inline bool isWordChar(std::uint8_t c) {
    return c >= 33;
}

class EditorCore {
public:
    // bufferSize is the block the creator asks for; a block that cannot be had leaves the
    // editor with valid false and every insertion refused. An editor with its own
    // createBuffer passes BufferInit::Later and calls initBuffer from its constructor,
    // since a virtual call here would not reach it yet.
    enum class BufferInit {
        Now,
        Later
    };
    explicit EditorCore(std::uint16_t bufferSize, BufferInit init = BufferInit::Now);
    virtual ~EditorCore();
    EditorCore(const EditorCore&) = delete;
    EditorCore& operator=(const EditorCore&) = delete;

    // Fields, in the order the editor has always laid them out (the view adds its scroll bars
    // and position indicator).
    std::uint8_t* buffer = nullptr;
    std::uint16_t bufferSize = 0;
    std::uint16_t textLength = 0;
    std::uint16_t gapLength = 0; // always bufferSize - textLength
    std::uint16_t selStart = 0;
    std::uint16_t selEnd = 0; // selStart <= selEnd
    std::uint16_t cursor = 0; // the gap starts here; equals selStart or selEnd
    std::int16_t cursorCol = 0;
    LineNumber cursorLine = 0; // 0-based
    std::int16_t scrollCol = 0;
    LineNumber scrollLine = 0;
    std::int16_t maxCols = maxLineCols;
    LineNumber lineCount = 1;
    LineNumber drawLine = 0; // a line whose start drawPos caches
    std::uint16_t drawPos = 0;
    std::uint16_t undoDeleted = 0;  // saved at the end of the gap, in text order
    std::uint16_t undoInserted = 0; // just before the cursor
    bool valid = false;
    bool undoEnabled = true;
    bool modified = false;
    bool selecting = false; // sticky selection: moves extend it
    bool overwrite = false;
    bool autoIndent = false;
    std::uint16_t paragraphEnd = 0; // meaningful only while a paragraph is being reformatted
    bool wordWrap = false;
    ShortString<4> jumpLineText;
    std::int16_t rightMargin = 76; // 10 to 256
    ShortString<74> tabRuler;      // a non-space at character n marks a stop at column n
    std::uint16_t keyPrefix = 0;   // key map for the next key, 0 when none
    std::uint8_t lockCount = 0;
    std::uint8_t pendingUpdate = 0;
    std::uint16_t markers[10] = {}; // bookmarks 1 to 10; 0 is unset
    bool noMarkerAdjust = false;
    // Undo and redo through the whole session, beside the one-level record above; none until
    // keepHistory. Changes made while undoEnabled is false are not kept and end it.
    std::unique_ptr<EditHistory> history;

    // The program-wide clipboard editor, none until the application makes one. Its
    // selection is the clipboard's content.
    static EditorCore* clipboard;

    // ---- Position arithmetic.
    std::uint16_t physicalIndex(std::uint16_t p) const {
        return p < cursor ? p : static_cast<std::uint16_t>(p + gapLength);
    }
    // The byte at p; 0 for positions at or past the text end.
    std::uint8_t charAt(std::uint16_t p) const {
        return p < textLength ? buffer[physicalIndex(p)] : 0;
    }
    static std::uint16_t countLineBreaks(const std::uint8_t* bytes, std::size_t n);
    std::uint16_t lineStartOf(std::uint16_t p) const;
    std::uint16_t lineEndOf(std::uint16_t p) const;
    std::uint16_t nextCharPos(std::uint16_t p) const;
    std::uint16_t prevCharPos(std::uint16_t p) const;
    std::uint16_t nextLinePos(std::uint16_t p) const { return nextCharPos(lineEndOf(p)); }
    std::uint16_t prevLinePos(std::uint16_t p) const { return lineStartOf(prevCharPos(p)); }
    std::uint16_t nextWordPos(std::uint16_t p) const;
    std::uint16_t prevWordPos(std::uint16_t p) const;
    std::int16_t columnOf(std::uint16_t lineStart, std::uint16_t p) const;
    std::uint16_t posAtColumn(std::uint16_t lineStart, int column) const;
    std::uint16_t moveLines(std::uint16_t p, int n) const;
    // The whole text as one string (for tests and streams; the gap is skipped).
    std::string text() const;

    // ---- The block.
    void resetText(std::uint16_t n);
    virtual bool resizeBuffer(std::uint32_t n);
    // The most text the block can ever hold: its own size, or 65520 for a growing block.
    virtual std::uint32_t textCapacity() const { return bufferSize; }
    virtual bool createBuffer();
    // Derived editors with their own block release it in their destructor and leave
    // buffer null, so the base destructor has nothing left to free.
    virtual void releaseBuffer();
    // createBuffer, then the empty text and cleared bookmarks.
    void initBuffer();

    // ---- The two primitives every change passes through. source is the address of a
    // pointer that is read only after resizeBuffer ran, so it may name a block that moves.
    bool insertBytes(std::uint8_t* const* source, std::uint16_t offset, std::uint16_t length,
                     bool recordUndo, bool keepSelection);
    bool insertText(const void* bytes, std::uint16_t length, bool keepSelection);
    bool insertText(std::string_view s, bool keepSelection = false) {
        return insertText(s.data(), static_cast<std::uint16_t>(s.size()), keepSelection);
    }
    void setSelection(std::uint16_t newStart, std::uint16_t newEnd, bool cursorAtStart);
    void adjustMarkers(std::uint16_t inserted, std::uint16_t deleted, std::uint16_t from,
                       std::uint16_t to);

    // ---- Scrolling and batching of redraws.
    void moveCursor(std::uint16_t p, std::uint8_t mode);
    void scrollTo(int col, int line);
    void trackCursor(bool center);
    bool cursorVisible() const {
        return scrollLine <= cursorLine && cursorLine < scrollLine + viewHeight();
    }
    void lock() { ++lockCount; }
    void unlock();
    void update(std::uint8_t flags);
    // Lays one line out into cells (character low byte, attribute high byte); colours has
    // the normal attribute in its low byte and the selected one in its high byte.
    void formatLine(std::uint16_t* cells, std::uint16_t linePos, int width,
                    std::uint16_t colours) const;
    // The text position shown at a cell given in view coordinates.
    std::uint16_t posAtViewPoint(int x, int y);

    // ---- Editing.
    // A typed byte: inserted, or over the character under the cursor in overwrite mode.
    void typeChar(std::uint8_t ch, bool centerCursor, bool takeLock = true);
    void trimLineEnd(std::uint8_t selMode);
    void breakLine(std::uint8_t selMode);
    void splitLine(std::uint8_t selMode);
    void deleteRange(std::uint16_t start, std::uint16_t end, bool preferSelection);
    void deleteSelection() { insertText(nullptr, 0, false); }
    void tab(std::uint8_t selMode);
    void editTabRuler();
    // The one-level record first, exactly as it has always worked; when it is empty, the last
    // step of the history. Says which of them it took back.
    enum class UndoKind {
        Nothing,
        Record,
        History,
    };
    UndoKind undo();
    // The next step undone, done again; false when there is none.
    bool redo();
    bool canUndo() const;
    bool canRedo() const;
    virtual bool insertFrom(EditorCore& source);
    bool copyToClipboard();
    void cutToClipboard();
    void pasteFromClipboard();
    // Text pasted from the terminal (code page 437, CR LF line ends; size is its whole length,
    // more than text holds when it was cut on the way): inserted as it was copied, in place of
    // the selection, as one change: no auto-indent, no word wrap, no trimming. A paste larger
    // than the room left is refused with dlgPasteTooLarge and the text stays as it was.
    bool insertPasted(std::string_view text, std::size_t size, bool centerCursor);
    void copyWord();
    void replaceSelection(std::string_view found, std::string_view replacement);
    static std::string dateText(const std::tm& t);
    static std::string timeText(const std::tm& t);
    void insertStamp(std::string_view stamp, std::uint8_t selMode);
    void toggleOverwrite();

    // ---- Word wrap and paragraphs.
    std::uint16_t firstBreakPoint(std::uint16_t lineStart) const;
    // Who wraps: typing keeps every key where it was typed when the line cannot be broken
    // within the margin; a reformat stops there with its message.
    enum class WrapFor {
        Typing,
        Reformat
    };
    bool wrapLine(bool center, WrapFor purpose);
    // Where typing breaks a line whose break points within the margin are all at or before
    // the first one (first); none when the line had better stay as it is.
    std::optional<std::uint16_t> typingBreakPoint(std::uint16_t lineStart,
                                                  std::uint16_t first) const;
    bool reformatParagraph(std::uint8_t selMode, bool center);
    void reformatDocument(std::uint8_t selMode, bool center);
    void justifyParagraph(std::uint8_t selMode);
    void centerLine(std::uint8_t selMode);
    void setRightMarginDialog();

    // ---- Search and replace.
    bool search(std::string_view what, std::uint16_t options);
    void searchLoop();
    void findCommand();
    void replaceCommand();
    static std::uint16_t scanExact(const std::uint8_t* block, std::uint16_t size,
                                   std::string_view text);
    static std::uint16_t scanFolded(const std::uint8_t* block, std::uint16_t size,
                                    std::string_view text);

    // ---- Markers, jump, scrolling by a line.
    void setMarker(int n);
    void goMarker(int n, std::uint8_t selMode);
    void jumpToLine(std::uint8_t selMode);
    void scrollLineDown();
    void scrollLineUp();

    // ---- The history. memory counts its bytes (none: counted nowhere).
    void keepHistory(std::unique_ptr<HistoryMemory> memory);
    // A step of the history: every change between the outermost begin and its end is one
    // undo. run names the runs (typing, deleting) that merge with the step before them.
    void beginHistoryStep(StepRun run);
    void endHistoryStep();
    HistorySelection selectionNow() const;
    TextPieces textPieces() const;

    // Runs one editor command in the command frame (lock, operation, track the cursor, trim
    // trailing blanks, unlock). Find, replace and search again run without the frame.
    // Returns false for a command this editor does not handle.
    bool runCommand(std::uint16_t command, std::uint8_t selMode, bool centerCursor);

    // ---- Hooks for the view. Detached from a screen, the text has the size set here.
    virtual int viewWidth() const { return detachedWidth; }
    virtual int viewHeight() const { return detachedHeight; }
    void setDetachedSize(int width, int height) {
        detachedWidth = width;
        detachedHeight = height;
    }
    // Where the hardware cursor is on the whole screen, packed as dlgReplacePrompt wants it.
    virtual void* cursorScreenPoint() const;
    // Applies pendingUpdate; the view redraws and refreshes its bars and indicator here.
    virtual void doUpdate() { pendingUpdate = 0; }
    // The view flips the hardware cursor's shape here.
    virtual void overwriteChanged() {}
    // The clock that seeds justify's random gaps and stamps dates; tests may replace it.
    virtual std::time_t now() const { return std::time(nullptr); }

protected:
    // Growable-block resizing for editors whose block follows the text in 4096-byte steps
    // (up to 65520 bytes); their resizeBuffer calls it. It keeps the gap layout: the saved
    // undo bytes and the text after the cursor stay at the block's end.
    bool resizeInSteps(std::uint32_t n);
    // Make the block newSize bytes, keeping its first bufferSize bytes and updating buffer
    // if it moved; false, with nothing changed, when the memory cannot be had.
    virtual bool growBlock(std::uint32_t newSize) {
        (void)newSize;
        return false;
    }
    // Give back the block's bytes past newSize (buffer may move).
    virtual void shrinkBlock(std::uint32_t newSize) { (void)newSize; }

private:
    bool replayHistory(bool back);
    bool replaceForHistory(std::uint16_t pos, std::uint16_t removeLength, const std::uint8_t* bytes,
                           std::uint16_t addLength);
    void collapseDoubleSpaces();
    bool justifyLine();
    int detachedWidth = 80;
    int detachedHeight = 24;
};

} // namespace editor
