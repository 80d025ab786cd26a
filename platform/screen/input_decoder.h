#pragma once
// Terminal bytes to PC events. Takes whatever the terminal sends (legacy xterm, tmux and
// Linux console forms, the kitty keyboard protocol, modifyOtherKeys reports, SGR mouse
// reports, bracketed paste) and gives key events with PC key words, mouse events, and the
// BIOS shift state. It owns the timers that need the clock: the lone Esc, mouse double clicks
// and auto-repeat, and the lapse of modifiers on terminals that do not report them.
// Input is untrusted: buffers are bounded, and any byte sequence yields events or nothing.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "platform/screen/screen.h"

namespace screen {

namespace detail {
enum class NamedKey : int;
struct KeyMods;
class MouseTracker;
} // namespace detail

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
    ~InputDecoder();
    InputDecoder(InputDecoder&&) noexcept;
    InputDecoder& operator=(InputDecoder&&) noexcept;

    // Adds bytes read from the terminal at time nowMs. Complete sequences become events at
    // once; an unfinished one waits for more bytes or for its timeout.
    void feed(std::string_view bytes, std::uint64_t nowMs);

    // The next event ready at nowMs, or one of kind Nothing. Timed events (the lone Esc, mouse
    // auto-repeat) become ready here when their time has come.
    Event next(std::uint64_t nowMs);

    // Milliseconds from nowMs until a timer may produce an event or change the shift state;
    // negative when no timer runs. The device waits no longer than this.
    int msUntilDeadline(std::uint64_t nowMs) const;

    // True while the bytes fed so far end inside a sequence (a lone Esc, say), which the next
    // bytes or the Esc timeout will settle.
    bool unfinished() const { return !pending.empty(); }

    // The BIOS shift-state byte at nowMs.
    std::uint8_t shiftState(std::uint64_t nowMs) const;

    // True once the terminal has answered the kitty keyboard query (CSI ? flags u).
    bool kittySupported() const { return kittyReplied; }
    // True when the flags the terminal last reported include modifier key reports and event
    // types (8 and 2): the shift state then follows the held keys and never lapses.
    bool modifiersExact() const { return kittyReplied && (kittyFlags & 10) == 10; }
    // The terminal's answer about synchronized output (DECRQM of mode 2026): -1 no answer
    // yet, else the state it gave (0 not recognised, 1 set, 2 reset, 3/4 permanently so).
    int syncOutputMode() const { return syncMode; }
    // Seen the primary device attributes reply (CSI ? ... c), the end of the start-up query.
    bool deviceAttributesSeen() const { return daSeen; }
    // Forget held modifiers and mouse buttons (focus lost, or leaving for the user screen).
    void releaseAll();
    // Sets the terminal's Backspace byte once it is known (termios VERASE).
    void setEraseByte(std::uint8_t byte) { opt.eraseByte = byte; }

private:
    using Key = detail::NamedKey;
    using Mods = detail::KeyMods;

    void parse(std::uint64_t nowMs, bool atEnd);
    std::size_t parseOne(std::string_view in, std::uint64_t nowMs, bool atEnd);
    std::size_t parseEscape(std::string_view in, std::uint64_t nowMs, bool atEnd);
    std::size_t parseSequence(std::string_view in, std::size_t at, std::uint64_t nowMs, bool atEnd,
                              bool alt);
    std::size_t parsePaste(std::string_view in, bool atEnd);
    void handleCsi(std::string_view params, std::string_view inter, char final, bool alt,
                   std::uint64_t nowMs);
    void handleCodeKey(std::uint32_t code, std::uint32_t shifted, std::uint32_t base, Mods mods,
                       int eventType, std::string_view text, std::uint64_t nowMs);
    void handleModifierKey(std::uint32_t code, bool down, Mods mods);
    void handleMouse(std::string_view params, bool release, std::uint64_t nowMs);
    void emitNamed(Key key, Mods mods, int eventType, std::uint64_t nowMs);
    void emitChar(char32_t cp, Mods mods, std::uint64_t nowMs);
    // A typed character as such (no Alt or Ctrl word of its own looked for).
    void emitCharacter(char32_t cp, Mods mods, std::uint64_t nowMs);
    void emitControl(std::uint8_t byte, bool alt, std::uint64_t nowMs);
    void emitWord(std::uint16_t word, Mods mods, std::uint64_t nowMs, char32_t codePoint = 0);
    void addPasted(const char* bytes, std::size_t length);
    void addPastedUtf8(const char* bytes, std::size_t length);
    void noteModifiers(Mods mods, std::uint64_t nowMs);
    void push(Event e);

    DecoderOptions opt;
    std::string pending;            // bytes not yet parsed: at most one unfinished sequence
    std::uint64_t pendingSince = 0; // when the oldest pending byte arrived
    std::deque<Event> ready;        // bounded; events past the bound are dropped
    bool kittyReplied = false;
    int kittyFlags = 0;
    bool daSeen = false;
    int syncMode = -1;
    bool inPaste = false;
    bool discarding = false;      // inside an over-long sequence, dropping up to its final byte
    bool discardingInter = false; // and past its parameters, in its intermediate bytes
    bool pasteAfterCr = false;    // a CR LF pair in a paste is one line end
    PasteEvent paste;             // the paste so far, told when its end mark comes

    // Shift state in BIOS bits. With exact reports the held sides are kept; without, the
    // bits of the last event hold until heldUntil.
    std::uint8_t heldBits = 0;
    std::uint64_t heldUntil = 0;
    bool leftCtrl = false, rightCtrl = false, leftAlt = false, rightAlt = false;

    std::unique_ptr<detail::MouseTracker> mouse;
};

} // namespace screen
