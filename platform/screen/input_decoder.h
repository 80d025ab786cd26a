#pragma once
// Terminal bytes to PC events. Takes whatever the terminal sends (legacy xterm, tmux and
// Linux console forms, the kitty keyboard protocol, modifyOtherKeys reports, SGR mouse
// reports, bracketed paste) and gives key events with PC key words, mouse events, and the
// BIOS shift state. It owns the timers that need the clock: the lone Esc, mouse double clicks
// and auto-repeat, and the lapse of modifiers on terminals that do not report them.
// Input is untrusted: buffers are bounded, and any byte sequence yields events or nothing.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "platform/screen/screen.h"

namespace screen {

struct DecoderOptions {
    int escTimeoutMs = 50;         // a lone 1B with nothing after it this long is the Esc key
    int modifierHoldMs = 1000;     // without modifier reports, the last modifiers hold this long
    int doubleClickMs = 400;       // a second press of a button within this on the same cell
    int repeatDelayMs = 400;       // first mouse auto-repeat after a press with no release
    int repeatIntervalMs = 80;     // later auto-repeats
    std::uint8_t eraseByte = 0x7F; // the terminal's Backspace byte (termios VERASE), 7F or 08
};

class InputDecoder {
public:
    explicit InputDecoder(DecoderOptions options = {});

    // Adds bytes read from the terminal at time nowMs. Complete sequences become events at
    // once; an unfinished one waits for more bytes or for its timeout.
    void feed(std::string_view bytes, std::uint64_t nowMs);

    // The next event ready at nowMs, or one of kind Nothing. Timed events (the lone Esc, mouse
    // auto-repeat) become ready here when their time has come.
    Event next(std::uint64_t nowMs);

    // Milliseconds from nowMs until a timer may produce an event or change the shift state;
    // negative when no timer runs. The device waits no longer than this.
    int msUntilDeadline(std::uint64_t nowMs) const;

    // The BIOS shift-state byte at nowMs.
    std::uint8_t shiftState(std::uint64_t nowMs) const;

    // True once the terminal has answered the kitty keyboard query (CSI ? flags u); the
    // decoder then trusts modifier key presses and releases and keeps no lapse timer.
    bool kittyActive() const { return kitty; }
    // Seen the primary device attributes reply (CSI ? ... c), the end of the start-up query.
    bool deviceAttributesSeen() const { return daSeen; }
    // Forget held modifiers and mouse buttons (focus lost, or leaving for the user screen).
    void releaseAll();

private:
    struct Parsed;
    void parse(std::uint64_t nowMs, bool flushPending);
    std::size_t parseOne(std::string_view in, std::uint64_t nowMs, bool atEnd);
    std::size_t parseEscape(std::string_view in, std::uint64_t nowMs, bool atEnd);
    void handleCsi(std::string_view params, char final, std::uint64_t nowMs, bool altPrefix);
    void handleSs3(std::string_view params, char final, std::uint64_t nowMs, bool altPrefix);
    void handleKittyKey(std::string_view params, std::uint64_t nowMs, bool altPrefix);
    void handleMouse(std::string_view params, bool release, std::uint64_t nowMs);
    void emitKey(std::uint16_t word, std::uint8_t ch, std::uint8_t mods, std::uint64_t nowMs,
                 bool fromModifierReport);
    void emitChar(char32_t cp, std::uint8_t mods, std::uint64_t nowMs, bool fromReport);
    void emitControl(std::uint8_t byte, std::uint8_t mods, std::uint64_t nowMs);
    void noteModifiers(std::uint8_t mods, std::uint64_t nowMs, bool exact);
    void pasteByte(std::uint8_t byte, std::uint64_t nowMs);

    DecoderOptions opt;
    std::string pending;            // bytes not yet parsed, bounded
    std::uint64_t pendingSince = 0; // when the first pending byte arrived
    std::deque<Event> ready;        // bounded
    bool kitty = false;
    bool daSeen = false;
    bool inPaste = false;
    std::string pasteUtf8; // a partial UTF-8 character inside a paste

    // Shift state: held bits and, without kitty, when they lapse.
    std::uint8_t heldBits = 0; // kbRightShift .. kbAltShift, kbNumState, kbCapsState
    std::uint64_t heldUntil = 0;
    bool leftCtrl = false, rightCtrl = false, leftAlt = false, rightAlt = false;

    // Mouse state.
    std::uint8_t mouseButtons = 0;
    int mouseRow = 0, mouseCol = 0;
    std::uint8_t lastPressButton = 0;
    int lastPressRow = -1, lastPressCol = -1;
    std::uint64_t lastPressTime = 0;
    bool lastPressWasDouble = false;
    std::uint64_t nextRepeat = 0; // 0: no auto-repeat pending
};

} // namespace screen
