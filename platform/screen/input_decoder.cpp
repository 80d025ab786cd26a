// The decoder's core: bytes in, events out. Plain bytes and the start of escape sequences are
// told apart here, events are queued, and the timers answer; the sequences themselves, paste,
// modifier tracking and the mouse have files of their own.

#include "platform/screen/input_decoder.h"

#include <algorithm>

#include "platform/screen/cp437.h"
#include "platform/screen/input_internal.h"
#include "platform/screen/keys.h"

namespace screen {

using detail::decodeUtf8;

namespace {

constexpr std::size_t maxPending = 256; // an unfinished sequence longer than this is junk
constexpr std::size_t maxReady = 16384; // events waiting to be taken

} // namespace

InputDecoder::InputDecoder(DecoderOptions options)
    : opt(options)
    , mouse(std::make_unique<detail::MouseTracker>(options)) {}

InputDecoder::~InputDecoder() = default;
InputDecoder::InputDecoder(InputDecoder&&) noexcept = default;
InputDecoder& InputDecoder::operator=(InputDecoder&&) noexcept = default;

void InputDecoder::push(Event e) {
    if (ready.size() < maxReady)
        ready.push_back(std::move(e));
}

void InputDecoder::feed(std::string_view bytes, std::uint64_t nowMs) {
    // What waited past its timeout is settled before the new bytes join it: a lone Esc
    // pressed long before the next key is the Esc key, even when nobody asked for events in
    // between (the device waiting for the replies to its start-up queries).
    if (!pending.empty() && !bytes.empty() &&
        nowMs >= pendingSince + static_cast<std::uint64_t>(opt.escTimeoutMs))
        parse(nowMs, true);
    while (!bytes.empty()) {
        // Take the input in slices, so a flood never grows the pending buffer past its bound.
        const std::size_t take = std::min<std::size_t>(bytes.size(), 4096);
        if (pending.empty())
            pendingSince = nowMs;
        pending.append(bytes.substr(0, take));
        bytes.remove_prefix(take);
        parse(nowMs, false);
        if (pending.size() > maxPending) {
            pending.clear(); // not a sequence any terminal sends; drop it
        }
    }
}

void InputDecoder::parse(std::uint64_t nowMs, bool atEnd) {
    std::size_t pos = 0;
    const std::size_t before = pending.size();
    while (pos < pending.size()) {
        if (discarding) {
            // The tail of an over-long sequence: drop it up to its final byte.
            // Parameter bytes after an intermediate one end it, as they do a whole sequence.
            const auto b = static_cast<std::uint8_t>(pending[pos]);
            if (b >= 0x20 && b <= 0x2F)
                discardingInter = true;
            if ((b >= 0x20 && b <= 0x2F) || (b >= 0x30 && b <= 0x3F && !discardingInter)) {
                ++pos;
                continue;
            }
            discarding = false;
            if (b >= 0x40 && b <= 0x7E) {
                ++pos;
                continue;
            }
        }
        const std::string_view rest = std::string_view(pending).substr(pos);
        const std::size_t used = inPaste ? parsePaste(rest, atEnd) : parseOne(rest, nowMs, atEnd);
        if (used == 0)
            break;
        pos += used;
    }
    pending.erase(0, pos);
    if (!pending.empty() && pending.size() != before)
        pendingSince = nowMs;
}

std::size_t InputDecoder::parseOne(std::string_view in, std::uint64_t nowMs, bool atEnd) {
    const auto b = static_cast<std::uint8_t>(in[0]);
    if (b == 0x1B)
        return parseEscape(in, nowMs, atEnd);
    if (b < 0x20 || b == 0x7F) {
        emitControl(b, false, nowMs);
        return 1;
    }
    char32_t cp = 0;
    const int len = decodeUtf8(in, cp);
    if (len == 0)
        return atEnd ? in.size() : 0; // a character cut short by the end: drop it
    if (len < 0)
        return 1;
    emitChar(cp, Mods{}, nowMs);
    return static_cast<std::size_t>(len);
}

std::size_t InputDecoder::parseEscape(std::string_view in, std::uint64_t nowMs, bool atEnd) {
    if (in.size() < 2) {
        if (!atEnd)
            return 0;
        emitNamed(Key::Esc, Mods{}, 1, nowMs);
        return 1;
    }
    const char second = in[1];
    if (second == '[' || second == 'O')
        return parseSequence(in, 0, nowMs, atEnd, false);
    if (second == 0x1B) {
        // ESC ESC [ or ESC ESC O: Alt + the sequence that follows (Alt+arrow in some
        // terminals). ESC ESC otherwise is taken as two Esc presses rather than Alt+Esc: a
        // held Esc repeats faster than the bytes are read, and the programs give Alt+Esc no
        // meaning while a second Esc has one.
        if (in.size() < 3 && !atEnd)
            return 0;
        if (in.size() >= 3 && (in[2] == '[' || in[2] == 'O'))
            return parseSequence(in, 1, nowMs, atEnd, true);
        emitNamed(Key::Esc, Mods{}, 1, nowMs);
        return 1;
    }
    const auto b = static_cast<std::uint8_t>(second);
    if (b < 0x20 || b == 0x7F) {
        emitControl(b, true, nowMs);
        return 2;
    }
    char32_t cp = 0;
    const int len = decodeUtf8(in.substr(1), cp);
    if (len == 0)
        return atEnd ? in.size() : 0;
    if (len < 0) {
        emitNamed(Key::Esc, Mods{}, 1, nowMs);
        return 1;
    }
    Mods alt;
    alt.alt = true;
    emitChar(cp, alt, nowMs);
    return 1 + static_cast<std::size_t>(len);
}

void InputDecoder::emitWord(std::uint16_t word, Mods m, std::uint64_t nowMs, char32_t codePoint) {
    noteModifiers(m, nowMs);
    Event e;
    e.kind = EventKind::KeyDown;
    e.key.keyWord = word;
    e.key.ch = charCodeOf(word);
    e.key.shiftState = shiftState(nowMs);
    e.key.codePoint = codePoint;
    push(e);
}

void InputDecoder::emitNamed(Key key, Mods m, int eventType, std::uint64_t nowMs) {
    if (eventType == 3) {
        if (modifiersExact())
            noteModifiers(m, nowMs);
        return;
    }
    const std::uint16_t word = detail::namedKeyWord(key, m);
    emitWord(word, m, nowMs);
}

void InputDecoder::emitChar(char32_t cp, Mods m, std::uint64_t nowMs) {
    if (m.alt) {
        if (const std::uint16_t w = detail::modifiedCharWord(cp, m); w != 0) {
            emitWord(w, m, nowMs);
            return;
        }
    }
    emitCharacter(cp, m, nowMs);
}

void InputDecoder::emitCharacter(char32_t cp, Mods m, std::uint64_t nowMs) {
    // Controls are keys, never characters; what is left is any code point a text can hold.
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
        return;
    // A character code page 437 lacks still reaches the program, by its code point alone.
    const int b = unicodeToCp437(cp);
    const std::uint16_t word = b > 0 ? charKeyWord(static_cast<std::uint8_t>(b)) : 0;
    emitWord(word, m, nowMs, cp);
}

void InputDecoder::emitControl(std::uint8_t byte, bool alt, std::uint64_t nowMs) {
    Mods m;
    m.alt = alt;
    switch (byte) {
    case 0x09:
        emitNamed(Key::Tab, m, 1, nowMs);
        return;
    case 0x0D:
        emitNamed(Key::Enter, m, 1, nowMs);
        return;
    case 0x1B:
        emitNamed(Key::Esc, m, 1, nowMs);
        return;
    case 0x08:
    case 0x7F:
        // The terminal's erase byte is Backspace. Where that is 7F, a lone 08 is Ctrl+H: some
        // terminals send it for Ctrl+Backspace too, but the user who types Ctrl+H means one
        // character, and Ctrl+Backspace comes unmistakably only through the kitty protocol.
        if (byte == 0x08 && opt.eraseByte != 0x08)
            break;
        if (byte != opt.eraseByte)
            m.ctrl = true;
        emitNamed(Key::Backspace, m, 1, nowMs);
        return;
    default:
        break;
    }
    m.ctrl = true;
    if (const std::uint16_t word = detail::controlByteWord(byte, alt); word != 0)
        emitWord(word, m, nowMs);
}
Event InputDecoder::next(std::uint64_t nowMs) {
    if (ready.empty() && !pending.empty() &&
        nowMs >= pendingSince + static_cast<std::uint64_t>(opt.escTimeoutMs))
        parse(nowMs, true);
    if (Event e; ready.empty() && mouse->repeat(nowMs, e)) {
        e.mouse.shiftState = shiftState(nowMs);
        return e;
    }
    if (ready.empty())
        return Event{};
    Event e = ready.front();
    ready.pop_front();
    return e;
}

int InputDecoder::msUntilDeadline(std::uint64_t nowMs) const {
    if (!ready.empty())
        return 0;
    std::int64_t best = -1;
    auto consider = [&](std::uint64_t at) {
        const std::int64_t d =
            at > nowMs ? static_cast<std::int64_t>(std::min<std::uint64_t>(at - nowMs, 1 << 30))
                       : 0;
        if (best < 0 || d < best)
            best = d;
    };
    if (!pending.empty())
        consider(pendingSince + static_cast<std::uint64_t>(opt.escTimeoutMs));
    if (const std::uint64_t due = mouse->repeatDue(); due != 0)
        consider(due);
    if (!modifiersExact() && (heldBits & (kbShift | kbCtrlShift | kbAltShift)) != 0 &&
        heldUntil > nowMs)
        consider(heldUntil);
    return static_cast<int>(best);
}

void InputDecoder::releaseAll() {
    heldBits = static_cast<std::uint8_t>(heldBits & (kbCapsState | kbNumState));
    leftCtrl = rightCtrl = leftAlt = rightAlt = false;
    heldUntil = 0;
    mouse->releaseAll();
}

} // namespace screen
