#pragma once
// The headless device: the same virtual screen and input decoder as the terminal, with an
// event queue the test fills, a clock the test moves, and a size the test sets. A whole
// program runs against it with scripted keys and mouse events, and the test reads the screen
// back as text and attributes.
//
// Time: poll(timeoutMs) with nothing queued moves the clock forward by the timeout (or to the
// next decoder timer, if that comes first) and returns Nothing, so timers fire as they would
// in real time, but at once. poll(-1) with nothing queued and no timer returns Nothing at
// once instead of waiting forever, and counts an idle poll, so a test can see that a program
// is waiting for input it will never get.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "platform/screen/device.h"
#include "platform/screen/input_decoder.h"

namespace screen {

class HeadlessDevice : public Device {
public:
    explicit HeadlessDevice(int cols = 80, int rows = 25, DecoderOptions options = {});

    // Device.
    Screen& screen() override { return virt; }
    Event poll(int timeoutMs) override;
    std::uint8_t shiftState() override;
    void setRowLimit(int rows) override;
    int terminalRows() const override { return termRows; }
    void flush() override { ++flushes; }
    void invalidate() override {}
    std::uint64_t nowMs() override { return clock; }
    void delay(int ms) override;
    void bell() override { ++bells; }
    void suspend() override;
    void resume() override;
    // Takes queued events up to and including the next key press.
    bool showUserScreen() override;
    bool monochrome() const override { return mono; }

    // Queues a key press as a key word, with the shift state of that moment. The character
    // is the word's low byte (its code point too, for a typed character's word). The shift
    // state stays as given until the next queued event. UTF-8 typed as a terminal sends it
    // goes through pushBytes.
    void pushKey(std::uint16_t keyWord, std::uint8_t shiftState = 0);
    // Queues each byte of text (code page 437) as a typed character with its US key word.
    void pushText(std::string_view cp437Text);
    // Queues raw terminal bytes; they pass through the real decoder when they are polled.
    void pushBytes(std::string_view bytes);
    // Queues a mouse event as the program will see it.
    void pushMouse(const MouseEvent& mouse);
    // Queues a resize of the terminal: when it is polled, the screen takes the new size (within
    // the row limit), then Resize comes.
    void pushResize(int cols, int rows);
    // Queues a Terminate event as if SIGTERM (or SIGHUP) had arrived.
    void pushTerminate(int signal);
    // Queued events not yet polled.
    std::size_t queued() const { return queue.size(); }

    // The clock.
    void setTime(std::uint64_t ms) { clock = ms; }
    void advance(std::uint64_t ms) { clock += ms; }
    // Sets the shift state reported from now on, until a queued event changes it.
    void setShiftState(std::uint8_t state) {
        shift = state;
        shiftFromDecoder = false;
    }
    void setMonochrome(bool on) { mono = on; }

    // Reading the screen back.
    // A row's characters as code page 437 bytes (cols() of them; trailing blanks kept unless
    // trim is set). A Unicode character shows as its code page 437 stand-in (Cell::ch): the byte
    // of its first code point where there is one, else '?', and ' ' for a right half.
    std::string rowText(int row, bool trim = false) const;
    // The same row as UTF-8, each character as it is (code page 437 bytes through the table), a
    // wide one once, for its two cells.
    std::string rowUtf8(int row, bool trim = false) const;
    // The whole screen as UTF-8, rows trimmed, one line each.
    std::string screenUtf8() const;
    std::uint8_t attrAt(int row, int col) const { return virt.cell(row, col).attr; }
    std::uint8_t charAt(int row, int col) const { return virt.cell(row, col).ch; }
    // The character of one cell as UTF-8: empty for the right half of a wide character (ask
    // virt.cell(row, col).wide() / rightHalf() which a cell is).
    std::string textAt(int row, int col) const { return std::string(virt.cell(row, col).utf8()); }

    // Counters a test may check.
    int flushCount() const { return flushes; }
    int bellCount() const { return bells; }
    int idlePolls() const { return idle; }
    bool suspended() const { return isSuspended; }
    int suspendCount() const { return suspends; }
    int userScreenCount() const { return userScreens; }

private:
    struct Item {
        enum class Kind {
            Event,
            Bytes,
            Resize
        } kind = Kind::Event;
        Event event;
        std::string bytes;
        int cols = 0;
        int rows = 0;
    };

    Screen virt;
    InputDecoder decoder;
    int termCols;
    int termRows;
    int rowLimit = 0;
    std::deque<Item> queue;
    std::uint64_t clock = 0;
    std::uint8_t shift = 0;
    bool shiftFromDecoder = false; // the last event came through the decoder
    bool mono = false;
    int flushes = 0;
    int bells = 0;
    int idle = 0;
    bool isSuspended = false;
    int suspends = 0;
    int userScreens = 0;
};

} // namespace screen
