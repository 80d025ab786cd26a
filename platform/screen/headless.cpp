/*
 * Plays a scripted session: the push methods queue input, poll hands it out in order, and the
 * clock moves forward in place of real waiting. Queued bytes go through the decoder as terminal
 * input would, while keys, mouse events and Terminate are delivered ready made. Because the shift
 * state can come from either route, shiftFromDecoder records which one spoke last. The row
 * functions turn the virtual screen back into text for comparison.
 */
#include "platform/screen/headless.h"

#include "platform/screen/cp437.h"
#include "platform/screen/keys.h"

namespace screen {

// The terminal size is read back from virt, not from the arguments, so both start equal; virt must
// therefore be initialised first.
HeadlessDevice::HeadlessDevice(int cols, int rows, DecoderOptions options)
    : virt(cols, rows)
    , decoder(options)
    , termCols(virt.cols())
    , termRows(virt.rows()) {}

// A limit of 25 on 50 rows gives 25, and a limit of 60 gives 50. The limit itself is kept, so a
// later resize of the terminal applies it again.
void HeadlessDevice::setRowLimit(int rows) {
    rowLimit = rows > 0 ? rows : 0;
    virt.resize(termCols, rowLimit > 0 && rowLimit < termRows ? rowLimit : termRows);
}

Event HeadlessDevice::poll(int timeoutMs) {
    for (;;) {
        // One string of bytes can hold several events, so what the decoder still has must come out
        // before the next queued item.
        if (Event e = decoder.next(clock); e.kind != EventKind::Nothing) {
            shiftFromDecoder = true;
            return e;
        }
        if (queue.empty())
            break;
        Item item = std::move(queue.front());
        queue.pop_front();
        switch (item.kind) {
        case Item::Kind::Event:
            // These events carry their own shift state, which shiftState() reports until the
            // decoder next has something to say.
            if (item.event.kind == EventKind::KeyDown)
                shift = item.event.key.shiftState;
            else if (item.event.kind == EventKind::Mouse)
                shift = item.event.mouse.shiftState;
            shiftFromDecoder = false;
            return item.event;
        case Item::Kind::Resize: {
            // Sizes below 1 are raised to 1. Going through setRowLimit resizes the screen under
            // the current limit before the program sees the event.
            termCols = item.cols > 0 ? item.cols : 1;
            termRows = item.rows > 0 ? item.rows : 1;
            setRowLimit(rowLimit);
            Event e;
            e.kind = EventKind::Resize;
            return e;
        }
        case Item::Kind::Bytes:
            // One queued string is one read from the terminal; an unfinished sequence at its
            // end (a lone Esc) is settled by its timeout before the next queued item.
            {
                // Taken before feeding, since the comparison below needs the state the program
                // last could see.
                const std::uint8_t before = shiftState();
                decoder.feed(item.bytes, clock);
                if (Event e = decoder.next(clock); e.kind != EventKind::Nothing) {
                    shiftFromDecoder = true;
                    return e;
                }
                if (decoder.shiftState(clock) != before) {
                    // Only a modifier moved: the program hears of it as the terminal tells it.
                    shiftFromDecoder = true;
                    return Event{};
                }
                // Moves the clock to the deadline so that the next turn of the loop settles the
                // sequence. Timers that run with no unfinished sequence do not move the clock
                // here.
                if (const int wait = decoder.msUntilDeadline(clock);
                    wait >= 0 && decoder.unfinished())
                    clock += static_cast<std::uint64_t>(wait);
                continue;
            }
        }
    }

    // Nothing queued: let time pass up to the timeout or the next timer.
    const int deadline = decoder.msUntilDeadline(clock);
    // A poll that does not wait leaves the clock alone and is not counted as idle.
    if (timeoutMs == 0)
        return Event{};
    // With a deadline in 30 ms and a timeout of 100, the clock moves by 30 and poll returns at
    // once, perhaps with Nothing, before the full timeout has passed.
    if (deadline >= 0 && (timeoutMs < 0 || deadline <= timeoutMs)) {
        clock += static_cast<std::uint64_t>(deadline);
        Event e = decoder.next(clock);
        if (e.kind != EventKind::Nothing)
            shiftFromDecoder = true;
        return e;
    }
    // A negative timeout with no timer pending returns Nothing at once: with the queue empty, no
    // event could ever end the wait.
    if (timeoutMs > 0)
        clock += static_cast<std::uint64_t>(timeoutMs);
    ++idle;
    return Event{};
}

std::uint8_t HeadlessDevice::shiftState() {
    return shiftFromDecoder ? decoder.shiftState(clock) : shift;
}

void HeadlessDevice::delay(int ms) {
    // A negative value would become a huge unsigned step, so it is ignored.
    if (ms > 0)
        clock += static_cast<std::uint64_t>(ms);
}

void HeadlessDevice::suspend() {
    // A repeated call changes nothing, so suspends counts real changes of state and not calls.
    if (isSuspended)
        return;
    isSuspended = true;
    ++suspends;
    decoder.releaseAll();
}

void HeadlessDevice::resume() {
    isSuspended = false;
}

// Discards events until a key or Terminate arrives. A script that runs out counts as a key press,
// so the call cannot hang.
bool HeadlessDevice::showUserScreen() {
    ++userScreens;
    while (!queue.empty() || decoder.unfinished()) {
        const Event e = poll(0);
        if (e.kind == EventKind::KeyDown)
            return true;
        if (e.kind == EventKind::Terminate)
            return false;
        // Nothing may also mean that only a modifier changed, so it ends the loop only when the
        // queue is empty too.
        if (e.kind == EventKind::Nothing && queue.empty())
            break;
    }
    return true;
}

void HeadlessDevice::pushKey(std::uint16_t keyWord, std::uint8_t shiftState) {
    Item item;
    item.event.kind = EventKind::KeyDown;
    item.event.key.keyWord = keyWord;
    item.event.key.ch = charCodeOf(keyWord);
    item.event.key.shiftState = shiftState;
    // A typed character's word is the one charKeyWord gives it; Ctrl, Alt and named keys
    // have other words (Ctrl+A 1E01, not 0001).
    const std::uint8_t ch = charCodeOf(keyWord);
    // Only a typed character gets a code point; for other keys the field keeps its default.
    if (ch != 0 && charKeyWord(ch) == keyWord)
        item.event.key.codePoint = cp437ToUnicode(ch);
    queue.push_back(std::move(item));
}

void HeadlessDevice::pushText(std::string_view cp437Text) {
    for (char c : cp437Text)
        pushKey(charKeyWord(static_cast<std::uint8_t>(c)));
}

// The bytes are copied, and each call stands for one read. An escape sequence split over two calls
// may therefore be settled by its timeout before the second part is fed.
void HeadlessDevice::pushBytes(std::string_view bytes) {
    Item item;
    item.kind = Item::Kind::Bytes;
    item.bytes = std::string(bytes);
    queue.push_back(std::move(item));
}

void HeadlessDevice::pushMouse(const MouseEvent& mouse) {
    Item item;
    item.event.kind = EventKind::Mouse;
    item.event.mouse = mouse;
    queue.push_back(std::move(item));
}

void HeadlessDevice::pushResize(int cols, int rows) {
    Item item;
    item.kind = Item::Kind::Resize;
    item.cols = cols;
    item.rows = rows;
    queue.push_back(std::move(item));
}

void HeadlessDevice::pushTerminate(int signal) {
    Item item;
    item.event.kind = EventKind::Terminate;
    item.event.signal = signal;
    queue.push_back(std::move(item));
}

// Gives one byte per cell, so before trimming an index into the string is a column. A character
// stored as text shows as its fallback byte, and a right half as the space rightHalfOf puts there.
std::string HeadlessDevice::rowText(int row, bool trim) const {
    std::string out;
    for (const Cell& c : virt.row(row))
        out += static_cast<char>(c.ch);
    if (trim)
        while (!out.empty() && (out.back() == ' ' || out.back() == '\0'))
            out.pop_back();
    return out;
}

// Gives the real characters, so positions in the string are not columns. Trimming stops at a cell
// that is not a plain byte, which keeps a wide character at the end of the row.
std::string HeadlessDevice::rowUtf8(int row, bool trim) const {
    const std::span<const Cell> cells = virt.row(row);
    std::size_t end = cells.size();
    if (trim)
        while (end > 0 && cells[end - 1].form == Cell::Byte &&
               (cells[end - 1].ch == ' ' || cells[end - 1].ch == 0))
            --end;
    std::string out;
    for (std::size_t i = 0; i < end; ++i)
        out += cells[i].utf8();
    return out;
}

std::string HeadlessDevice::screenUtf8() const {
    std::string out;
    for (int r = 0; r < virt.rows(); ++r) {
        // Blank rows still add their newline, so line n of the result is row n of the screen.
        out += rowUtf8(r, true);
        out += '\n';
    }
    return out;
}

} // namespace screen
