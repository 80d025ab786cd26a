#pragma once
// The edit history of one editor, beside the one-level undo record of the gap buffer: every
// change of the text as a record (where, the bytes that went, the bytes that came), grouped into
// the steps a user undoes and redoes one at a time, each with the selection before and after
// it. It lives outside the text block, is bounded in steps and bytes (the oldest go first) and
// counts its bytes where its owner says. It only keeps the steps; the editor replays them.
//
// A step is what one command, one run of typing or one run of deletions in one direction did.
// A step that grows past a few dozen records (a reformat of the document, a replace-all) is
// collapsed into one record of the range it changed, so that undoing it is one replacement.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace editor {

class EditHistory;

// Where a history's bytes are counted. The history asks before it grows and tells when it
// shrinks; a refusal makes it drop its oldest steps, or give up the whole history.
class HistoryMemory {
public:
    virtual ~HistoryMemory() = default;
    virtual bool take(std::size_t bytes) = 0;
    virtual void giveBack(std::size_t bytes) = 0;
    // The history that owns this, to be asked for memory back when others need it.
    EditHistory* owner = nullptr;
};

// A selection as the editor has it: the cursor sits at one of its ends.
struct HistorySelection {
    std::uint16_t start = 0;
    std::uint16_t end = 0;
    bool cursorAtStart = false;
};

// The text as the gap buffer holds it: the bytes before the gap, then those after it.
struct TextPieces {
    const std::uint8_t* before = nullptr;
    std::uint16_t beforeLength = 0;
    const std::uint8_t* after = nullptr;
    std::uint16_t afterLength = 0;
    std::uint32_t length() const { return std::uint32_t(beforeLength) + afterLength; }
};

// One change: the removedLength bytes at pos became the addedLength bytes.
struct HistoryRecord {
    // The order of recording. A collapsed record stands for the changes serial to serialEnd - 1.
    std::uint32_t serial = 0;
    std::uint32_t serialEnd = 0;
    std::uint16_t pos = 0;
    std::uint16_t removedLength = 0;
    std::uint16_t addedLength = 0;
    std::uint32_t removedAt = 0; // offsets into the step's byte stores
    std::uint32_t addedAt = 0;
};

// Runs of one kind of step merge while the cursor stays where the last one left it.
enum class StepRun : std::uint8_t {
    None,
    Typing,
    DeleteLeft,
    DeleteRight,
};

struct HistoryStep {
    HistorySelection before;
    HistorySelection after;
    StepRun run = StepRun::None;
    std::vector<HistoryRecord> records;
    std::vector<std::uint8_t> removed;
    std::vector<std::uint8_t> added;
    std::size_t charged = 0; // bytes counted for this step

    const std::uint8_t* removedBytes(const HistoryRecord& r) const {
        return removed.data() + r.removedAt;
    }
    const std::uint8_t* addedBytes(const HistoryRecord& r) const {
        return added.data() + r.addedAt;
    }
};

class EditHistory {
public:
    static constexpr std::size_t maxSteps = 1000;
    static constexpr std::size_t maxBytes = 256 * 1024;
    // Past these a step is collapsed into one record of the range it changed.
    static constexpr std::size_t collapseRecords = 48;
    static constexpr std::size_t collapseBytes = 64 * 1024;

    // memory may be none: the bytes are then bounded but counted nowhere.
    explicit EditHistory(std::unique_ptr<HistoryMemory> memory = nullptr);
    ~EditHistory();
    EditHistory(const EditHistory&) = delete;
    EditHistory& operator=(const EditHistory&) = delete;

    bool canUndo() const { return !done.empty(); }
    bool canRedo() const { return !undone.empty(); }
    std::size_t undoSteps() const { return done.size(); }
    std::size_t redoSteps() const { return undone.size(); }
    std::size_t bytes() const { return charged; }

    // ---- Recording. Steps nest: the outermost begin and end bound one step.
    void beginStep(StepRun run, const HistorySelection& now) {
        if (stepDepth++ > 0)
            return;
        pendingRun = run;
        pendingBefore = now;
        stepOpen = folding = dead = collapsed = false;
        if (run == StepRun::None || done.empty() || done.back().run != run)
            runOpen = false;
    }
    void endStep(const HistorySelection& now, const TextPieces& text);
    // Ends a step that recorded nothing (a cursor move, say) or an inner one, without needing
    // the selection and the text; false when endStep has work to do.
    bool endQuietly() {
        if (stepDepth > 1) {
            --stepDepth;
            return true;
        }
        if (stepDepth != 1 || stepOpen || foldedAny || collapsed)
            return false;
        stepDepth = 0;
        folding = dead = false;
        return true;
    }
    int depth() const { return stepDepth; }
    // Before a change of the text (text is as it is before it): the removedLength bytes at pos
    // give way to the addedLength bytes at added.
    void record(std::uint16_t pos, const std::uint8_t* removedBytes, std::uint16_t removedLength,
                const std::uint8_t* addedBytes, std::uint16_t addedLength, const TextPieces& text);
    // A change the history was not told of: nothing older can be undone any more.
    void lose();
    // The gap moved, so the one-level record starts again here; outside a step this also ends
    // a run of typing or deleting.
    void cursorMoved() {
        if (replaying())
            return;
        resetMark();
        if (stepDepth == 0)
            runOpen = false;
    }
    // The one-level undo took back the changes since the cursor last moved: at pos, takenOut
    // (what had come in) gave way to putBack (what had gone); before and after are the
    // selections around it. The steps that covered those changes become one step to redo.
    void recordUndone(std::uint16_t pos, const std::uint8_t* takenOut, std::uint16_t takenOutLength,
                      const std::uint8_t* putBack, std::uint16_t putBackLength,
                      const HistorySelection& before, const HistorySelection& after);
    void clear();

    // ---- Replaying. The editor applies the step, then says so.
    // True from the start of a replay to its end: changes made then are the history's own.
    bool replaying() const { return replayDepth > 0; }
    void beginReplay() { ++replayDepth; }
    void endReplay() { --replayDepth; }
    const HistoryStep& undoTop() const { return done.back(); }
    const HistoryStep& redoTop() const { return undone.back(); }
    void undid();
    void redid();
    // Forgets the next step to redo (one that would change nothing).
    void discardRedo();

    // Gives back at least wanted bytes when it can, oldest steps first (not while replaying,
    // nor the step being recorded).
    std::size_t shed(std::size_t wanted);

private:
    HistoryStep* openStep(const HistorySelection& before);
    bool mergeInto(HistoryStep& s, std::uint32_t serial, std::uint16_t pos,
                   const std::uint8_t* removedBytes, std::uint16_t removedLength,
                   const std::uint8_t* addedBytes, std::uint16_t addedLength);
    bool append(HistoryStep& s, std::uint32_t serial, std::uint32_t serialEnd, std::uint16_t pos,
                const std::uint8_t* removedBytes, std::uint16_t removedLength,
                const std::uint8_t* addedBytes, std::uint16_t addedLength);
    void collapse(HistoryStep& s, const TextPieces& text, std::uint32_t serial);
    void widenCollapsed(std::uint16_t pos, std::uint16_t removedLength, std::uint16_t addedLength,
                        const TextPieces& text);
    void finishCollapsed(HistoryStep& s, const TextPieces& text);
    void fold(std::uint32_t serial, std::uint16_t pos, const std::uint8_t* removedBytes,
              std::uint16_t removedLength, const std::uint8_t* addedBytes,
              std::uint16_t addedLength);
    template <class T> bool reserve(HistoryStep& s, std::vector<T>& v, std::size_t extra);
    // Counts bytes for keep, dropping older steps while the memory refuses; false when it
    // still refuses with nothing left to drop but keep and the step being built.
    bool charge(HistoryStep& keep, std::size_t bytes);
    void refund(HistoryStep& s);
    void dropOldest();
    // Drops the oldest step that may go (never the one being built), else the furthest redo:
    // false when neither is left.
    bool dropOne();
    void dropRedo();
    void keepWithinBounds();
    void resetMark() {
        mark = nextSerial;
        markValid = true;
    }

    std::unique_ptr<HistoryMemory> memory;
    std::deque<HistoryStep> done;    // back() is the next to undo
    std::vector<HistoryStep> undone; // back() is the next to redo
    std::size_t charged = 0;         // bytes of every step, as counted
    std::uint32_t nextSerial = 1;
    // The one-level record holds the changes from serial mark on, when markValid.
    std::uint32_t mark = 1;
    bool markValid = true;
    // Changes before this serial may have been dropped.
    std::uint32_t droppedBefore = 1;
    int stepDepth = 0;
    int replayDepth = 0;
    StepRun pendingRun = StepRun::None;
    HistorySelection pendingBefore;
    bool stepOpen = false; // done.back() is the step being recorded
    bool runOpen = false;  // done.back() may take the next step of its run
    bool dead = false;     // the history gave up during this step: record nothing until it ends
    bool folding = false;  // this step follows a one-level undo: its changes fold into the history
    bool foldedAny = false;
    bool collapsed = false;
    std::string collapsedFrom; // the text at the start of a collapsed step
    // Bytes at its start and its end that no change of the step has touched.
    std::uint32_t collapsedFirst = 0;
    std::uint32_t collapsedLast = 0;
    std::uint32_t collapsedSerial = 0;
};

} // namespace editor
