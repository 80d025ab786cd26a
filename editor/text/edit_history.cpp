#include "editor/text/edit_history.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <utility>

namespace editor {

namespace {

// What a step costs beyond its byte stores: the step itself and its place in the list.
constexpr std::size_t stepOverhead = sizeof(HistoryStep) + 2 * sizeof(void*);

std::string textOf(const TextPieces& t) {
    std::string s;
    s.reserve(t.length());
    s.append(reinterpret_cast<const char*>(t.before), t.beforeLength);
    s.append(reinterpret_cast<const char*>(t.after), t.afterLength);
    return s;
}

// The bytes from to end (exclusive) of the text.
std::string textRange(const TextPieces& t, std::uint32_t from, std::uint32_t to) {
    std::string s;
    s.reserve(to - from);
    if (from < t.beforeLength)
        s.append(reinterpret_cast<const char*>(t.before) + from,
                 std::min<std::uint32_t>(to, t.beforeLength) - from);
    if (to > t.beforeLength) {
        std::uint32_t a = std::max<std::uint32_t>(from, t.beforeLength) - t.beforeLength;
        s.append(reinterpret_cast<const char*>(t.after) + a, to - t.beforeLength - a);
    }
    return s;
}

// How many bytes a and b have alike from their start, up to n.
std::size_t commonPrefix(const char* a, const char* b, std::size_t n) {
    constexpr std::size_t chunk = 64;
    std::size_t i = 0;
    while (i + chunk <= n && std::memcmp(a + i, b + i, chunk) == 0)
        i += chunk;
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

} // namespace

EditHistory::EditHistory(std::unique_ptr<HistoryMemory> m)
    : memory(std::move(m)) {
    if (memory)
        memory->owner = this;
}

EditHistory::~EditHistory() {
    clear();
    if (memory)
        memory->owner = nullptr;
}

// ---- Counting.

bool EditHistory::charge(HistoryStep& keep, std::size_t bytes) {
    if (memory) {
        while (!memory->take(bytes)) {
            // Older steps make room for newer ones; the step being built and keep stay.
            bool openProtected = stepOpen && done.size() == 1;
            if (done.empty() || &done.front() == &keep || openProtected)
                return false;
            dropOldest();
        }
    }
    keep.charged += bytes;
    charged += bytes;
    return true;
}

void EditHistory::refund(HistoryStep& s) {
    if (memory && s.charged > 0)
        memory->giveBack(s.charged);
    charged -= std::min(charged, s.charged);
    s.charged = 0;
}

template <class T> bool EditHistory::reserve(HistoryStep& s, std::vector<T>& v, std::size_t extra) {
    std::size_t need = v.size() + extra;
    if (need <= v.capacity())
        return true;
    // Exact at first (most steps hold one small record), then half as much again each time.
    std::size_t grown = std::max(need, v.capacity() + v.capacity() / 2);
    if (!charge(s, (grown - v.capacity()) * sizeof(T)))
        return false;
    v.reserve(grown);
    return true;
}

void EditHistory::dropOldest() {
    HistoryStep& s = done.front();
    for (const HistoryRecord& r : s.records)
        droppedBefore = std::max(droppedBefore, r.serialEnd);
    refund(s);
    done.pop_front();
    if (done.empty())
        stepOpen = runOpen = false;
}

void EditHistory::dropRedo() {
    for (HistoryStep& s : undone)
        refund(s);
    undone.clear();
}

bool EditHistory::dropOne() {
    if (!done.empty() && !(stepOpen && done.size() == 1)) {
        dropOldest();
        return true;
    }
    if (undone.empty())
        return false; // only the step being built is left; it is bounded by collapsing
    // The furthest redo goes first.
    refund(undone.front());
    undone.erase(undone.begin());
    return true;
}

void EditHistory::keepWithinBounds() {
    while ((charged > maxBytes || done.size() + undone.size() > maxSteps) && dropOne()) {
    }
}

void EditHistory::clear() {
    for (HistoryStep& s : done)
        refund(s);
    done.clear();
    dropRedo();
    droppedBefore = nextSerial;
    resetMark();
    stepOpen = runOpen = folding = collapsed = false;
    std::string().swap(collapsedFrom);
    // Changes still to come in this step have no start the history knows of.
    dead = stepDepth > 0;
}

void EditHistory::lose() {
    clear();
    markValid = false;
}

std::size_t EditHistory::shed(std::size_t wanted) {
    if (replaying())
        return 0;
    std::size_t before = charged;
    while (before - charged < wanted && dropOne()) {
    }
    return before - charged;
}

// ---- Recording.

HistoryStep* EditHistory::openStep(const HistorySelection& before) {
    if (stepOpen)
        return &done.back();
    if (runOpen && !done.empty()) {
        stepOpen = true;
        return &done.back();
    }
    done.emplace_back();
    HistoryStep& s = done.back();
    s.before = before;
    s.after = before;
    s.run = pendingRun;
    stepOpen = true;
    if (!charge(s, stepOverhead)) {
        refund(s);
        done.pop_back();
        stepOpen = false;
        return nullptr;
    }
    return &s;
}

bool EditHistory::append(HistoryStep& s, std::uint32_t serial, std::uint32_t serialEnd,
                         std::uint16_t pos, const std::uint8_t* removedBytes,
                         std::uint16_t removedLength, const std::uint8_t* addedBytes,
                         std::uint16_t addedLength) {
    if (!reserve(s, s.records, 1) || !reserve(s, s.removed, removedLength) ||
        !reserve(s, s.added, addedLength))
        return false;
    HistoryRecord r;
    r.serial = serial;
    r.serialEnd = serialEnd;
    r.pos = pos;
    r.removedLength = removedLength;
    r.addedLength = addedLength;
    r.removedAt = static_cast<std::uint32_t>(s.removed.size());
    r.addedAt = static_cast<std::uint32_t>(s.added.size());
    s.removed.insert(s.removed.end(), removedBytes, removedBytes + removedLength);
    s.added.insert(s.added.end(), addedBytes, addedBytes + addedLength);
    s.records.push_back(r);
    return true;
}

bool EditHistory::mergeInto(HistoryStep& s, std::uint32_t serial, std::uint16_t pos,
                            const std::uint8_t* removedBytes, std::uint16_t removedLength,
                            const std::uint8_t* addedBytes, std::uint16_t addedLength) {
    // A change right behind the last one (typing, overwriting, deleting forward) extends it:
    // the last record put I in place of old bytes from its pos on; this one puts J in place of
    // the bytes after I, which are the old bytes that follow, so together they put I + J in
    // place of both runs of old bytes. Never across the start of the one-level record, whose
    // changes must stay apart from older ones.
    if (s.records.empty())
        return false;
    HistoryRecord& last = s.records.back();
    if (last.serial < mark || pos != last.pos + last.addedLength ||
        last.removedAt + last.removedLength != s.removed.size() ||
        last.addedAt + last.addedLength != s.added.size() ||
        last.removedLength + removedLength > 0xFFFF || last.addedLength + addedLength > 0xFFFF)
        return false;
    if (!reserve(s, s.removed, removedLength) || !reserve(s, s.added, addedLength))
        return false;
    if (removedLength > 0)
        s.removed.insert(s.removed.end(), removedBytes, removedBytes + removedLength);
    if (addedLength == 1)
        s.added.push_back(*addedBytes); // a typed key
    else
        s.added.insert(s.added.end(), addedBytes, addedBytes + addedLength);
    last.removedLength = static_cast<std::uint16_t>(last.removedLength + removedLength);
    last.addedLength = static_cast<std::uint16_t>(last.addedLength + addedLength);
    last.serialEnd = serial + 1;
    return true;
}

void EditHistory::collapse(HistoryStep& s, const TextPieces& text, std::uint32_t serial) {
    // The text as it was when the step began: the present text with the step's records taken
    // back, newest first. Only the range between the bytes no record touched at either end
    // need be rebuilt; from here on the step only widens that range with each change, and
    // when it ends, the range becomes its one record.
    std::uint32_t length = text.length();
    std::uint32_t first = length; // bytes before the range, untouched since the step began
    std::uint32_t last = length;  // bytes after it
    std::uint32_t oldLength = length;
    for (const HistoryRecord& r : s.records)
        oldLength = oldLength + r.removedLength - r.addedLength;
    std::uint32_t l = oldLength;
    // A command that works its way forward (a replace-all, a reformat) never changes text
    // before its last change, so each record's bytes still stand at its pos.
    bool forward = true;
    std::uint32_t reached = 0;
    for (const HistoryRecord& r : s.records) {
        l = l - r.removedLength + r.addedLength;
        first = std::min<std::uint32_t>(first, r.pos);
        last = std::min<std::uint32_t>(last, l - r.pos - r.addedLength);
        forward = forward && r.pos >= reached;
        reached = std::uint32_t(r.pos) + r.addedLength;
    }
    std::string now = textOf(text);
    if (forward) {
        // Then the old text is the present one with each record's bytes put back in one pass.
        std::string old;
        old.reserve(oldLength);
        std::uint32_t at = 0;
        for (const HistoryRecord& r : s.records) {
            old.append(now, at, r.pos - at);
            old.append(reinterpret_cast<const char*>(s.removedBytes(r)), r.removedLength);
            at = std::uint32_t(r.pos) + r.addedLength;
        }
        old.append(now, at, std::string::npos);
        now = std::move(old);
    } else {
        std::string middle = now.substr(first, length - first - last);
        for (auto r = s.records.rbegin(); r != s.records.rend(); ++r)
            middle.replace(r->pos - first, r->addedLength,
                           reinterpret_cast<const char*>(s.removedBytes(*r)), r->removedLength);
        now.replace(first, length - first - last, middle);
    }
    collapsedFrom = std::move(now);
    collapsedFirst = first;
    collapsedLast = last;
    collapsedSerial = s.records.empty() ? serial : s.records.front().serial;
    std::vector<HistoryRecord>().swap(s.records);
    std::vector<std::uint8_t>().swap(s.removed);
    std::vector<std::uint8_t>().swap(s.added);
    refund(s);
    charge(s, stepOverhead); // a step's own size fits where its bytes did
    s.run = StepRun::None;
    collapsed = true;
}

void EditHistory::widenCollapsed(std::uint16_t pos, std::uint16_t removedLength,
                                 std::uint16_t addedLength, const TextPieces& text) {
    std::uint32_t after = text.length() - removedLength + addedLength;
    collapsedFirst = std::min<std::uint32_t>(collapsedFirst, pos);
    collapsedLast = std::min<std::uint32_t>(collapsedLast, after - pos - addedLength);
}

void EditHistory::finishCollapsed(HistoryStep& s, const TextPieces& text) {
    const std::string& old = collapsedFrom;
    std::uint32_t length = text.length();
    std::uint32_t first = std::min<std::uint32_t>(collapsedFirst, length);
    std::uint32_t last = std::min<std::uint32_t>(collapsedLast, length - first);
    std::string now = textRange(text, first, length - last);
    std::string_view was(old.data() + first, old.size() - first - last);
    // Within the range, bytes that came back as they were at either end need no keeping.
    std::size_t common = std::min(was.size(), now.size());
    std::size_t prefix = commonPrefix(was.data(), now.data(), common);
    std::size_t suffix = 0;
    while (suffix < common - prefix && was[was.size() - 1 - suffix] == now[now.size() - 1 - suffix])
        ++suffix;
    auto removedLength = static_cast<std::uint16_t>(was.size() - prefix - suffix);
    auto addedLength = static_cast<std::uint16_t>(now.size() - prefix - suffix);
    collapsed = false;
    if (removedLength == 0 && addedLength == 0 && mark <= collapsedSerial) {
        // Nothing changed in the end, and the one-level record holds the whole step or none of
        // it: there is nothing to undo.
        refund(s);
        done.pop_back();
        stepOpen = false;
    } else if (!append(s, collapsedSerial, nextSerial, static_cast<std::uint16_t>(first + prefix),
                       reinterpret_cast<const std::uint8_t*>(was.data()) + prefix, removedLength,
                       reinterpret_cast<const std::uint8_t*>(now.data()) + prefix, addedLength)) {
        std::string().swap(collapsedFrom);
        lose();
        return;
    }
    std::string().swap(collapsedFrom);
}

void EditHistory::fold(std::uint32_t serial, std::uint16_t pos, const std::uint8_t* removedBytes,
                       std::uint16_t removedLength, const std::uint8_t* addedBytes,
                       std::uint16_t addedLength) {
    // A change in the same command as a one-level undo (the frame trims blanks after it): it
    // goes on the end of the last step to undo and, reversed, in front of the next step to
    // redo, so that both still start and end at the text as it is.
    if (done.empty()) {
        done.emplace_back();
        HistoryStep& s = done.back();
        s.before = s.after = undone.empty() ? pendingBefore : undone.back().before;
        if (!charge(s, stepOverhead)) {
            lose();
            return;
        }
    }
    if (!append(done.back(), serial, serial + 1, pos, removedBytes, removedLength, addedBytes,
                addedLength)) {
        lose();
        return;
    }
    if (!undone.empty()) {
        HistoryStep& next = undone.back();
        if (!append(next, serial, serial + 1, pos, addedBytes, addedLength, removedBytes,
                    removedLength)) {
            lose();
            return;
        }
        std::rotate(next.records.begin(), next.records.end() - 1, next.records.end());
    }
    foldedAny = true;
}

void EditHistory::record(std::uint16_t pos, const std::uint8_t* removedBytes,
                         std::uint16_t removedLength, const std::uint8_t* addedBytes,
                         std::uint16_t addedLength, const TextPieces& text) {
    assert(stepDepth > 0 && "a change outside a step");
    std::uint32_t serial = nextSerial++;
    if (dead || replaying())
        return;
    if (collapsed && stepOpen) {
        // The many changes of a long command: each only widens the range read back at its end.
        widenCollapsed(pos, removedLength, addedLength, text);
        return;
    }
    if (folding) {
        fold(serial, pos, removedBytes, removedLength, addedBytes, addedLength);
        keepWithinBounds();
        return;
    }
    dropRedo(); // a new change: what was undone cannot come back on top of it
    HistoryStep* s = openStep(pendingBefore);
    if (s == nullptr) {
        lose();
        return;
    }
    if (mergeInto(*s, serial, pos, removedBytes, removedLength, addedBytes, addedLength)) {
        if (charged > maxBytes) // no step came, so only the bytes can be over
            keepWithinBounds();
        return;
    }
    if (s->records.size() >= collapseRecords ||
        (!s->records.empty() &&
         s->removed.size() + s->added.size() + removedLength + addedLength > collapseBytes)) {
        collapse(*s, text, serial);
        return;
    }
    if (!append(*s, serial, serial + 1, pos, removedBytes, removedLength, addedBytes,
                addedLength)) {
        lose();
        return;
    }
    keepWithinBounds();
}

void EditHistory::endStep(const HistorySelection& now, const TextPieces& text) {
    if (stepDepth == 0 || --stepDepth > 0)
        return;
    if (collapsed && stepOpen && !dead)
        finishCollapsed(done.back(), text);
    collapsed = false;
    if (stepOpen && !done.empty()) {
        done.back().after = now;
        runOpen = done.back().run != StepRun::None;
    }
    if (foldedAny) {
        if (!done.empty())
            done.back().after = now;
        if (!undone.empty())
            undone.back().before = now;
    }
    stepOpen = folding = foldedAny = dead = false;
    // Each change kept the bounds as it came; only the collapsed range can have added since.
    if (charged > maxBytes)
        keepWithinBounds();
}

void EditHistory::recordUndone(std::uint16_t pos, const std::uint8_t* takenOut,
                               std::uint16_t takenOutLength, const std::uint8_t* putBack,
                               std::uint16_t putBackLength, const HistorySelection& before,
                               const HistorySelection& after) {
    std::uint32_t serial = nextSerial++;
    stepOpen = runOpen = false;
    // The done steps end where the one-level record started: the text as it is now.
    if (!markValid || mark < droppedBefore) {
        for (HistoryStep& s : done)
            refund(s);
        done.clear();
    } else {
        // The record's changes are the newest ones, serial mark on: find where they begin.
        std::size_t j = done.size();
        std::size_t kept = 0;
        bool straddles = false;
        while (j > 0) {
            const HistoryStep& s = done[j - 1];
            std::size_t n = s.records.size();
            while (n > 0 && s.records[n - 1].serial >= mark)
                --n;
            if (n > 0) {
                kept = n;
                straddles = s.records[n - 1].serialEnd > mark;
                break;
            }
            --j;
        }
        if (j == 0) {
            // Every step kept lies within the record: undone, the text is where they began.
            for (HistoryStep& s : done)
                refund(s);
            done.clear();
        } else if (!straddles) {
            HistoryStep& s = done[j - 1];
            const HistoryRecord& last = s.records[kept - 1];
            s.records.resize(kept);
            s.removed.resize(last.removedAt + last.removedLength);
            s.added.resize(last.addedAt + last.addedLength);
            s.after = after;
            while (done.size() > j) {
                refund(done.back());
                done.pop_back();
            }
        } else {
            // A collapsed record spans the record's start, so its steps cannot be cut there:
            // they become one step that ends with this undo, from the start of the first.
            std::vector<HistoryStep> later;
            while (done.size() > j) {
                later.push_back(std::move(done.back()));
                done.pop_back();
            }
            HistoryStep& s = done.back();
            bool ok = true;
            for (auto t = later.rbegin(); ok && t != later.rend(); ++t)
                for (const HistoryRecord& r : t->records)
                    ok = ok && append(s, r.serial, r.serialEnd, r.pos, t->removedBytes(r),
                                      r.removedLength, t->addedBytes(r), r.addedLength);
            for (HistoryStep& t : later)
                refund(t);
            ok = ok && append(s, serial, serial + 1, pos, takenOut, takenOutLength, putBack,
                              putBackLength);
            s.after = after;
            if (!ok) {
                lose();
                return;
            }
        }
    }
    // What the undo took out can be put back with one redo.
    HistoryStep b;
    b.before = after;
    b.after = before;
    if (!charge(b, stepOverhead) ||
        !append(b, serial, serial + 1, pos, putBack, putBackLength, takenOut, takenOutLength)) {
        refund(b);
        lose();
        return;
    }
    undone.push_back(std::move(b));
    resetMark();
    folding = stepDepth > 0;
    keepWithinBounds();
}

// ---- Replaying.

void EditHistory::undid() {
    undone.push_back(std::move(done.back()));
    done.pop_back();
    stepOpen = runOpen = folding = foldedAny = false;
    resetMark();
}

void EditHistory::discardRedo() {
    if (undone.empty())
        return;
    refund(undone.back());
    undone.pop_back();
}

void EditHistory::redid() {
    done.push_back(std::move(undone.back()));
    undone.pop_back();
    stepOpen = runOpen = folding = foldedAny = false;
    resetMark();
}

} // namespace editor
