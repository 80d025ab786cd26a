#include "platform/screen/input_decoder.h"

#include <algorithm>

#include "platform/screen/cp437.h"
#include "platform/screen/input_internal.h"
#include "platform/screen/keys.h"

namespace screen {

using detail::decodeUtf8;
using detail::Params;
using detail::parseParams;

namespace {

constexpr std::size_t maxPending = 256; // an unfinished sequence longer than this is junk
constexpr std::size_t maxSequence = 64; // a CSI longer than this is dropped
constexpr std::size_t maxReady = 16384; // events waiting to be taken

// rxvt's lowercase arrow finals a..d, in its order.
constexpr detail::NamedKey rxvtArrows[] = {detail::NamedKey::Up, detail::NamedKey::Down,
                                           detail::NamedKey::Right, detail::NamedKey::Left};

} // namespace

InputDecoder::InputDecoder(DecoderOptions options)
    : opt(options)
    , mouse(std::make_unique<detail::MouseTracker>(options)) {}

InputDecoder::~InputDecoder() = default;
InputDecoder::InputDecoder(InputDecoder&&) noexcept = default;
InputDecoder& InputDecoder::operator=(InputDecoder&&) noexcept = default;

void InputDecoder::push(const Event& e) {
    if (ready.size() < maxReady)
        ready.push_back(e);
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
    emitChar(cp, Mods{}, nowMs, false);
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
    emitChar(cp, alt, nowMs, false);
    return 1 + static_cast<std::size_t>(len);
}

// A CSI or SS3 sequence starting at in[at] (in[at] is ESC). alt: an ESC came before it.
std::size_t InputDecoder::parseSequence(std::string_view in, std::size_t at, std::uint64_t nowMs,
                                        bool atEnd, bool alt) {
    const bool ss3 = in[at + 1] == 'O';
    std::size_t i = at + 2;
    if (i >= in.size()) {
        if (!atEnd)
            return 0;
        // ESC [ or ESC O alone: Alt+[ or Alt+Shift+O.
        Mods m;
        m.alt = true;
        emitChar(ss3 ? U'O' : U'[', m, nowMs, false);
        return in.size();
    }
    if (!ss3 && in[i] == '[') {
        // Linux console F1-F5: ESC [ [ A .. E.
        if (i + 1 >= in.size())
            return atEnd ? in.size() : 0;
        const char f = in[i + 1];
        if (f >= 'A' && f <= 'E') {
            Mods m;
            m.alt = alt;
            emitNamed(static_cast<Key>(static_cast<int>(Key::F1) + (f - 'A')), m, 1, nowMs);
        }
        return i + 2;
    }
    const std::size_t paramStart = i;
    while (i < in.size() && static_cast<std::uint8_t>(in[i]) >= 0x30 &&
           static_cast<std::uint8_t>(in[i]) <= 0x3F)
        ++i;
    const std::size_t interStart = i;
    if (!ss3 && i < in.size() && in[i] == '$' && i > paramStart && i - at <= maxSequence &&
        in[paramStart] >= '0' && in[paramStart] <= '9') {
        // rxvt's Shift form of a VT220 key (CSI 2 $): '$' ends it, although it is no final.
        Mods m;
        m.shift = true;
        m.alt = alt;
        if (Key key;
            detail::keyOfTilde(parseParams(in.substr(paramStart, i - paramStart)).get(0), key))
            emitNamed(key, m, 1, nowMs);
        return i + 1;
    }
    while (i < in.size() && static_cast<std::uint8_t>(in[i]) >= 0x20 &&
           static_cast<std::uint8_t>(in[i]) <= 0x2F)
        ++i;
    if (i >= in.size()) {
        if (i - at > maxSequence) {
            discarding = true; // far too long: drop it, and what follows up to its end
            discardingInter = i > interStart;
            return i;
        }
        return atEnd ? in.size() : 0;
    }
    const auto final = static_cast<std::uint8_t>(in[i]);
    if (final < 0x40 || final > 0x7E) {
        if (i == at + 2 && final == 0x1B) {
            // ESC [ or ESC O with the next sequence right behind: Alt+[ or Alt+Shift+O, typed
            // just before the terminal sent something else (a reply to its queries, say).
            Mods m;
            m.alt = true;
            emitChar(ss3 ? U'O' : U'[', m, nowMs, false);
            return i;
        }
        // Broken off by a byte that ends no sequence: drop the start, keep that byte.
        return i;
    }
    if (i - at > maxSequence)
        return i + 1; // too long to be a key or a report
    const std::string_view params = in.substr(paramStart, interStart - paramStart);
    const std::string_view inter = in.substr(interStart, i - interStart);
    if (ss3) {
        // SS3 keys, some with a modifier digit in front (ESC O 2 P).
        const Params p = parseParams(params);
        Mods m = detail::modsFromParam(p.count > 0 ? p.get(p.count - 1, 0, 1) : 1, kittyReplied);
        m.alt = m.alt || alt;
        Key key;
        if (final >= 'a' && final <= 'd') {
            m.ctrl = true; // rxvt: Ctrl+arrows as SS3 a..d
            emitNamed(rxvtArrows[final - 'a'], m, 1, nowMs);
        } else if (final == 'M')
            emitNamed(Key::Enter, m, 1, nowMs); // keypad Enter
        else if (detail::keyOfFinal(static_cast<char>(final), key))
            emitNamed(key, m, 1, nowMs);
        // Keypad digits in application mode and the like have no word here.
        return i + 1;
    }
    if (final == 'M' && params.empty() && inter.empty()) {
        // An old X10 mouse report, three raw bytes after CSI M; never asked for, so skip it
        // whole rather than let its bytes pass as typed characters.
        if (i + 4 > in.size())
            return atEnd ? in.size() : 0;
        return i + 4;
    }
    handleCsi(params, inter, static_cast<char>(final), alt, nowMs);
    return i + 1;
}

std::size_t InputDecoder::parsePaste(std::string_view in, bool atEnd) {
    static constexpr std::string_view endMark = "\x1b[201~";
    const auto b = static_cast<std::uint8_t>(in[0]);
    if (b == 0x1B) {
        if (in.substr(0, endMark.size()) == endMark) {
            inPaste = false;
            pasteAfterCr = false;
            return endMark.size();
        }
        if (in.size() < endMark.size() && endMark.substr(0, in.size()) == in && !atEnd)
            return 0;
        return 1; // an escape inside pasted text is not a character
    }
    Mods none;
    if (b == '\r' || b == '\n') {
        if (!(b == '\n' && pasteAfterCr))
            emitWord(kbEnter, none, 0, true);
        pasteAfterCr = b == '\r';
        return 1;
    }
    pasteAfterCr = false;
    if (b == '\t') {
        emitWord(kbTab, none, 0, true);
        return 1;
    }
    if (b < 0x20 || b == 0x7F)
        return 1;
    char32_t cp = 0;
    const int len = decodeUtf8(in, cp);
    if (len == 0)
        return atEnd ? in.size() : 0;
    if (len < 0)
        return 1;
    emitChar(cp, none, 0, true);
    return static_cast<std::size_t>(len);
}

void InputDecoder::handleCsi(std::string_view params, std::string_view inter, char final, bool alt,
                             std::uint64_t nowMs) {
    const char marker = params.empty() ? '\0' : params[0];
    const bool report = marker == '<' || marker == '=' || marker == '>' || marker == '?' ||
                        (params.empty() && inter.empty() && (final == 'I' || final == 'O')) ||
                        (final == '~' && params == "200");
    if (alt && report) {
        // No terminal puts an ESC before a report (a reply to the start-up queries, a mouse or
        // focus report, a paste): that ESC was the Esc key, pressed just before it came.
        emitNamed(Key::Esc, Mods{}, 1, nowMs);
        alt = false;
    }
    if (marker == '<') {
        if ((final == 'M' || final == 'm') && inter.empty())
            handleMouse(params.substr(1), final == 'm', nowMs);
        return;
    }
    if (marker == '?') {
        if (final == 'c') {
            daSeen = true;
        } else if (final == 'u') {
            kittyReplied = true;
            kittyFlags = static_cast<int>(parseParams(params.substr(1)).get(0));
        } else if (final == 'y' && inter == "$") {
            const Params p = parseParams(params.substr(1));
            if (p.get(0) == 2026)
                syncMode = static_cast<int>(p.get(1));
        }
        return; // other mode reports and the like
    }
    if (marker == '>' || marker == '=' || !inter.empty())
        return;

    const Params p = parseParams(params);
    Mods m = detail::modsFromParam(p.get(1, 0, 1), kittyReplied);
    m.alt = m.alt || alt;
    const int eventType = static_cast<int>(p.get(1, 1, 1));
    if (Key key; detail::keyOfFinal(final, key)) {
        emitNamed(key, m, eventType, nowMs);
        return;
    }
    switch (final) {
    case 'a':
    case 'b':
    case 'c':
    case 'd':
        // rxvt: Shift+arrows as CSI a..d, in the order up, down, right, left.
        m.shift = true;
        emitNamed(rxvtArrows[final - 'a'], m, eventType, nowMs);
        return;
    case '^':
    case '@':
        // rxvt: Ctrl (^) and Ctrl+Shift (@) forms of the VT220 keys, CSI 7 ^.
        m.ctrl = true;
        m.shift = final == '@';
        if (Key key; detail::keyOfTilde(p.get(0), key))
            emitNamed(key, m, eventType, nowMs);
        return;
    case 'Z':
        m.shift = true;
        emitNamed(Key::Tab, m, eventType, nowMs);
        return;
    case 'I':
        return; // focus in
    case 'O':
        releaseAll(); // focus out: the releases happen elsewhere
        return;
    case 'u':
        handleCodeKey(p.get(0, 0), p.get(0, 1), p.get(0, 2), m, eventType, p.text, nowMs);
        return;
    case '~':
        break;
    default:
        return;
    }
    const std::uint32_t n = p.get(0);
    if (Key key; detail::keyOfTilde(n, key)) {
        emitNamed(key, m, eventType, nowMs);
    } else if (n == 27) {
        // xterm modifyOtherKeys: CSI 27 ; m ; code ~
        handleCodeKey(p.get(2), 0, 0, m, 1, {}, nowMs);
    } else if (n == 200) {
        inPaste = true;
        pasteAfterCr = false;
    }
}

void InputDecoder::handleModifierKey(std::uint32_t code, bool down, Mods m) {
    switch (code) {
    case 57441:
        heldBits =
            static_cast<std::uint8_t>(down ? (heldBits | kbLeftShift) : (heldBits & ~kbLeftShift));
        break;
    case 57447:
        heldBits = static_cast<std::uint8_t>(down ? (heldBits | kbRightShift)
                                                  : (heldBits & ~kbRightShift));
        break;
    case 57442:
        leftCtrl = down;
        break;
    case 57448:
        rightCtrl = down;
        break;
    case 57443: // Alt, and Meta counted as Alt
    case 57446:
        leftAlt = down;
        break;
    case 57449:
    case 57452:
        rightAlt = down;
        break;
    default:
        break; // Super and Hyper have no BIOS bit
    }
    // Ctrl and Alt stay held while either side is down.
    heldBits = static_cast<std::uint8_t>(heldBits & ~(kbCtrlShift | kbAltShift));
    if (leftCtrl || rightCtrl)
        heldBits |= kbCtrlShift;
    if (leftAlt || rightAlt)
        heldBits |= kbAltShift;
    if (m.locksKnown) {
        heldBits = static_cast<std::uint8_t>(heldBits & ~(kbCapsState | kbNumState));
        heldBits |= (m.caps ? kbCapsState : 0) | (m.num ? kbNumState : 0);
    }
}

// A key given by its code: kitty's CSI code ; mods ; text u, or a modifyOtherKeys report.
void InputDecoder::handleCodeKey(std::uint32_t code, std::uint32_t shifted, std::uint32_t base,
                                 Mods m, int eventType, std::string_view text,
                                 std::uint64_t nowMs) {
    // Modifier keys themselves: only kitty reports them.
    if (code >= 57441 && code <= 57452) {
        handleModifierKey(code, eventType != 3, m);
        return;
    }
    if (eventType == 3)
        return; // releases of ordinary keys are not events
    switch (code) {
    case 27:
        emitNamed(Key::Esc, m, eventType, nowMs);
        return;
    case 13:
        emitNamed(Key::Enter, m, eventType, nowMs);
        return;
    case 9:
        emitNamed(Key::Tab, m, eventType, nowMs);
        return;
    case 127:
    case 8:
        emitNamed(Key::Backspace, m, eventType, nowMs);
        return;
    default:
        break;
    }
    if (code >= detail::keypadFirst && code <= detail::keypadLast) {
        Key key;
        char ch = 0;
        if (detail::keypadKey(code, m.num, key, ch))
            emitNamed(key, m, eventType, nowMs);
        else if (ch != 0)
            emitChar(static_cast<char32_t>(ch), m, nowMs, false);
        return;
    }
    if (code >= 57344 && code <= 63743)
        return; // other functional keys (F13 and up, media, locks): no PC word
    if (code == 0 || code > 0x10FFFF)
        return;

    if (m.ctrl || m.alt) {
        // Map by the base-layout key, so Ctrl and Alt letters keep their PC scan codes on
        // other layouts.
        if (const std::uint16_t w = detail::modifiedCharWord(base != 0 ? base : code, m); w != 0) {
            emitWord(w, m, nowMs);
            return;
        }
        // No word of its own: the character with the modifiers in the shift state.
        emitCharacter(m.shift && shifted ? shifted : code, m, nowMs, false);
        return;
    }

    // A character: the associated text when the terminal sends it, else the (shifted) key.
    if (!text.empty()) {
        std::uint32_t cp = 0;
        bool any = false;
        for (char c : text) {
            if (c >= '0' && c <= '9') {
                cp = std::min<std::uint32_t>(cp * 10 + static_cast<std::uint32_t>(c - '0'),
                                             0x110000);
                any = true;
            } else if (c == ':') {
                if (any)
                    emitChar(cp, m, nowMs, false);
                cp = 0;
                any = false;
            }
        }
        if (any)
            emitChar(cp, m, nowMs, false);
        return;
    }
    char32_t ch = code;
    if (m.shift) {
        if (shifted != 0)
            ch = shifted;
        else if (ch >= 'a' && ch <= 'z')
            ch = ch - 'a' + 'A';
    }
    if (m.locksKnown && m.caps && !m.shift && ch >= 'a' && ch <= 'z' && shifted == 0)
        ch = ch - 'a' + 'A';
    emitChar(ch, m, nowMs, false);
}

void InputDecoder::handleMouse(std::string_view params, bool release, std::uint64_t nowMs) {
    const Params p = parseParams(params);
    if (p.count < 3)
        return;
    const std::uint32_t b = p.v[0][0];
    const int col = static_cast<int>(std::min<std::uint32_t>(p.get(1, 0, 1), 10000)) - 1;
    const int row = static_cast<int>(std::min<std::uint32_t>(p.get(2, 0, 1), 10000)) - 1;
    // Where modifier keys are reported, they are tracked from the keys; else the report's
    // modifiers are the state of the moment.
    if (!modifiersExact()) {
        Mods m;
        m.shift = (b & 4) != 0;
        m.alt = (b & 8) != 0;
        m.ctrl = (b & 16) != 0;
        noteModifiers(m, nowMs);
    }
    Event e;
    if (mouse->report(b, row, col, release, nowMs, e)) {
        e.mouse.shiftState = shiftState(nowMs);
        push(e);
    }
}

void InputDecoder::noteModifiers(Mods m, std::uint64_t nowMs) {
    if (modifiersExact()) {
        // The report tells the true state: correct it where a release was lost.
        if (!m.shift)
            heldBits = static_cast<std::uint8_t>(heldBits & ~kbShift);
        else if ((heldBits & kbShift) == 0)
            heldBits |= kbLeftShift;
        if (!m.ctrl) {
            heldBits = static_cast<std::uint8_t>(heldBits & ~kbCtrlShift);
            leftCtrl = rightCtrl = false;
        } else {
            heldBits |= kbCtrlShift;
        }
        if (!m.alt) {
            heldBits = static_cast<std::uint8_t>(heldBits & ~kbAltShift);
            leftAlt = rightAlt = false;
        } else {
            heldBits |= kbAltShift;
        }
        if (m.locksKnown) {
            heldBits = static_cast<std::uint8_t>(heldBits & ~(kbCapsState | kbNumState));
            heldBits |= (m.caps ? kbCapsState : 0) | (m.num ? kbNumState : 0);
        }
        return;
    }
    // Sides are unknown: Shift counts as the left one.
    heldBits = static_cast<std::uint8_t>((m.shift ? kbLeftShift : 0) | (m.ctrl ? kbCtrlShift : 0) |
                                         (m.alt ? kbAltShift : 0));
    if (m.locksKnown)
        heldBits |= (m.caps ? kbCapsState : 0) | (m.num ? kbNumState : 0);
    heldUntil = nowMs + static_cast<std::uint64_t>(opt.modifierHoldMs);
}

void InputDecoder::emitWord(std::uint16_t word, Mods m, std::uint64_t nowMs, bool pasted,
                            char32_t codePoint) {
    if (!pasted)
        noteModifiers(m, nowMs);
    Event e;
    e.kind = EventKind::KeyDown;
    e.key.keyWord = word;
    e.key.ch = charCodeOf(word);
    e.key.shiftState = pasted ? 0 : shiftState(nowMs);
    e.key.pasted = pasted;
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

void InputDecoder::emitChar(char32_t cp, Mods m, std::uint64_t nowMs, bool pasted) {
    if (m.alt) {
        if (const std::uint16_t w = detail::modifiedCharWord(cp, m); w != 0) {
            emitWord(w, m, nowMs);
            return;
        }
    }
    emitCharacter(cp, m, nowMs, pasted);
}

void InputDecoder::emitCharacter(char32_t cp, Mods m, std::uint64_t nowMs, bool pasted) {
    // Controls are keys, never characters; what is left is any code point a text can hold.
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
        return;
    // A character code page 437 lacks still reaches the program, by its code point alone.
    const int b = unicodeToCp437(cp);
    const std::uint16_t word = b > 0 ? charKeyWord(static_cast<std::uint8_t>(b)) : 0;
    emitWord(word, m, nowMs, pasted, cp);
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

std::uint8_t InputDecoder::shiftState(std::uint64_t nowMs) const {
    if (modifiersExact())
        return heldBits;
    return nowMs < heldUntil ? heldBits : 0;
}

void InputDecoder::releaseAll() {
    heldBits = static_cast<std::uint8_t>(heldBits & (kbCapsState | kbNumState));
    leftCtrl = rightCtrl = leftAlt = rightAlt = false;
    heldUntil = 0;
    mouse->releaseAll();
}

} // namespace screen
