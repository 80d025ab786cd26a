// CSI and SS3 sequences: the key forms of xterm, rxvt, tmux and the Linux console, kitty's
// CSI u keys, modifyOtherKeys reports, and the replies and reports that are no keys.

#include <algorithm>

#include "platform/screen/cp437.h"
#include "platform/screen/input_decoder.h"
#include "platform/screen/input_internal.h"
#include "platform/screen/keys.h"

namespace screen {

using detail::Params;
using detail::parseParams;

namespace {

constexpr std::size_t maxSequence = 64; // a CSI longer than this is dropped

// rxvt's lowercase arrow finals a..d, in its order.
constexpr detail::NamedKey rxvtArrows[] = {detail::NamedKey::Up, detail::NamedKey::Down,
                                           detail::NamedKey::Right, detail::NamedKey::Left};

} // namespace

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
        emitChar(ss3 ? U'O' : U'[', m, nowMs);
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
            emitChar(ss3 ? U'O' : U'[', m, nowMs);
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
        paste = PasteEvent{};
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
            emitChar(static_cast<char32_t>(ch), m, nowMs);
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
        emitCharacter(m.shift && shifted ? shifted : code, m, nowMs);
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
                    emitChar(cp, m, nowMs);
                cp = 0;
                any = false;
            }
        }
        if (any)
            emitChar(cp, m, nowMs);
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
    emitChar(ch, m, nowMs);
}

} // namespace screen
