#include "platform/screen/input_decoder.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "platform/screen/cp437.h"
#include "platform/screen/keys.h"

namespace screen {

enum class InputDecoder::Key {
    Esc,
    Enter,
    Backspace,
    Tab,
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    PgUp,
    PgDn,
    Ins,
    Del,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
};

namespace {

// Key words by column: plain, Shift, Ctrl, Alt.
constexpr std::uint16_t wordTable[][4] = {
    {kbEsc, kbEsc, kbEsc, kbAltEsc},          {kbEnter, kbEnter, kbCtrlEnter, kbAltEnter},
    {kbBack, kbBack, kbCtrlBack, kbAltBack},  {kbTab, kbShiftTab, kbCtrlTab, kbAltTab},
    {kbUp, kbUp, kbCtrlUp, kbAltUp},          {kbDown, kbDown, kbCtrlDown, kbAltDown},
    {kbLeft, kbLeft, kbCtrlLeft, kbAltLeft},  {kbRight, kbRight, kbCtrlRight, kbAltRight},
    {kbHome, kbHome, kbCtrlHome, kbAltHome},  {kbEnd, kbEnd, kbCtrlEnd, kbAltEnd},
    {kbPgUp, kbPgUp, kbCtrlPgUp, kbAltPgUp},  {kbPgDn, kbPgDn, kbCtrlPgDn, kbAltPgDn},
    {kbIns, kbShiftIns, kbCtrlIns, kbAltIns}, {kbDel, kbShiftDel, kbCtrlDel, kbAltDel},
    {kbF1, kbShiftF1, kbCtrlF1, kbAltF1},     {kbF2, kbShiftF2, kbCtrlF2, kbAltF2},
    {kbF3, kbShiftF3, kbCtrlF3, kbAltF3},     {kbF4, kbShiftF4, kbCtrlF4, kbAltF4},
    {kbF5, kbShiftF5, kbCtrlF5, kbAltF5},     {kbF6, kbShiftF6, kbCtrlF6, kbAltF6},
    {kbF7, kbShiftF7, kbCtrlF7, kbAltF7},     {kbF8, kbShiftF8, kbCtrlF8, kbAltF8},
    {kbF9, kbShiftF9, kbCtrlF9, kbAltF9},     {kbF10, kbShiftF10, kbCtrlF10, kbAltF10},
    {kbF11, kbShiftF11, kbCtrlF11, kbAltF11}, {kbF12, kbShiftF12, kbCtrlF12, kbAltF12},
};

constexpr std::size_t maxPending = 256; // an unfinished sequence longer than this is junk
constexpr std::size_t maxSequence = 64; // a CSI longer than this is dropped
constexpr std::size_t maxReady = 16384; // events waiting to be taken
constexpr int maxFields = 8;
constexpr int maxSubs = 4;

// The parameters of one CSI: fields split on ';', sub-parameters on ':'. An empty or absent
// number is 0 (callers apply their defaults). Numbers are capped, so no input overflows.
struct Params {
    std::array<std::array<std::uint32_t, maxSubs>, maxFields> v{};
    std::array<int, maxFields> subs{}; // sub-parameters present per field
    int count = 0;
    std::string_view text; // field 2 as written, for kitty's associated text

    std::uint32_t get(int field, int sub = 0, std::uint32_t def = 0) const {
        if (field >= count || sub >= subs[field])
            return def;
        const std::uint32_t n = v[field][sub];
        return n == 0 ? def : n;
    }
};

Params parseParams(std::string_view s) {
    Params p;
    if (s.empty())
        return p;
    p.count = 1;
    p.subs[0] = 1;
    int field = 0;
    int sub = 0;
    bool hasDigit = false;
    for (char c : s) {
        if (c >= '0' && c <= '9') {
            if (field < maxFields && sub < maxSubs) {
                std::uint32_t& n = p.v[field][sub];
                n = std::min<std::uint32_t>(n * 10 + static_cast<std::uint32_t>(c - '0'), 10000000);
            }
            hasDigit = true;
        } else if (c == ';') {
            ++field;
            sub = 0;
            if (field < maxFields) {
                p.count = field + 1;
                p.subs[field] = 1;
            }
        } else if (c == ':') {
            ++sub;
            if (field < maxFields && sub < maxSubs)
                p.subs[field] = sub + 1;
        }
    }
    (void)hasDigit;
    // Keep field 2 as text (kitty: code points separated by ':').
    int semis = 0;
    std::size_t from = std::string_view::npos;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i] == ';' && ++semis == 2) {
            from = i + 1;
            break;
        }
    if (from != std::string_view::npos) {
        std::size_t to = s.find(';', from);
        p.text = s.substr(from, to == std::string_view::npos ? std::string_view::npos : to - from);
    }
    return p;
}

// Decodes one UTF-8 character at the start of in. Returns its length, 0 when in ends inside
// it, or -1 for a malformed sequence (skip one byte).
int decodeUtf8(std::string_view in, char32_t& cp) {
    const auto lead = static_cast<std::uint8_t>(in[0]);
    int len;
    if (lead < 0x80) {
        cp = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        len = 2;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        len = 3;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        len = 4;
        cp = lead & 0x07;
    } else {
        return -1;
    }
    for (int k = 1; k < len; ++k) {
        if (static_cast<std::size_t>(k) >= in.size())
            return 0;
        const auto b = static_cast<std::uint8_t>(in[k]);
        if ((b & 0xC0) != 0x80)
            return -1;
        cp = (cp << 6) | (b & 0x3F);
    }
    return len;
}

bool isLetter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

InputDecoder::InputDecoder(DecoderOptions options)
    : opt(options) {}

void InputDecoder::push(const Event& e) {
    if (ready.size() < maxReady)
        ready.push_back(e);
}

void InputDecoder::feed(std::string_view bytes, std::uint64_t nowMs) {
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
            const auto b = static_cast<std::uint8_t>(pending[pos]);
            if (b >= 0x20 && b <= 0x3F) {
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
        // ESC ESC: Alt + Esc, or Alt + the sequence that follows (Alt+arrow in some terminals).
        if (in.size() < 3) {
            if (!atEnd)
                return 0;
            Mods alt;
            alt.alt = true;
            emitNamed(Key::Esc, alt, 1, nowMs);
            return 2;
        }
        if (in[2] == '[' || in[2] == 'O')
            return parseSequence(in, 1, nowMs, atEnd, true);
        Mods alt;
        alt.alt = true;
        emitNamed(Key::Esc, alt, 1, nowMs);
        return 2;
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
    while (i < in.size() && static_cast<std::uint8_t>(in[i]) >= 0x20 &&
           static_cast<std::uint8_t>(in[i]) <= 0x2F)
        ++i;
    if (i >= in.size()) {
        if (i - at > maxSequence) {
            discarding = true; // far too long: drop it, and what follows up to its end
            return i;
        }
        return atEnd ? in.size() : 0;
    }
    const auto final = static_cast<std::uint8_t>(in[i]);
    if (final < 0x40 || final > 0x7E) {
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
        Mods m = modsFromParam(p.count > 0 ? p.get(p.count - 1, 0, 1) : 1);
        m.alt = m.alt || alt;
        switch (final) {
        case 'A':
            emitNamed(Key::Up, m, 1, nowMs);
            break;
        case 'B':
            emitNamed(Key::Down, m, 1, nowMs);
            break;
        case 'C':
            emitNamed(Key::Right, m, 1, nowMs);
            break;
        case 'D':
            emitNamed(Key::Left, m, 1, nowMs);
            break;
        case 'H':
            emitNamed(Key::Home, m, 1, nowMs);
            break;
        case 'F':
            emitNamed(Key::End, m, 1, nowMs);
            break;
        case 'P':
            emitNamed(Key::F1, m, 1, nowMs);
            break;
        case 'Q':
            emitNamed(Key::F2, m, 1, nowMs);
            break;
        case 'R':
            emitNamed(Key::F3, m, 1, nowMs);
            break;
        case 'S':
            emitNamed(Key::F4, m, 1, nowMs);
            break;
        case 'M':
            emitNamed(Key::Enter, m, 1, nowMs);
            break; // keypad Enter
        default:
            break; // keypad digits in application mode and the like
        }
        return i + 1;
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

InputDecoder::Mods InputDecoder::modsFromParam(std::uint32_t m) const {
    Mods mods;
    if (m < 1)
        return mods;
    const std::uint32_t bits = m - 1;
    mods.shift = bits & 1;
    mods.alt = (bits & 2) != 0;
    mods.ctrl = (bits & 4) != 0;
    if (kittyReplied) {
        // kitty: 8 Super (ignored), 32 Meta (as Alt), 64 Caps Lock, 128 Num Lock.
        mods.alt = mods.alt || (bits & 32) != 0;
        mods.locksKnown = true;
        mods.caps = (bits & 64) != 0;
        mods.num = (bits & 128) != 0;
    } else {
        mods.alt = mods.alt || (bits & 8) != 0; // xterm's Meta
    }
    return mods;
}

void InputDecoder::handleCsi(std::string_view params, std::string_view inter, char final, bool alt,
                             std::uint64_t nowMs) {
    const char marker = params.empty() ? '\0' : params[0];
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
        }
        return; // DECRQM replies and the like
    }
    if (marker == '>' || marker == '=' || !inter.empty())
        return;

    const Params p = parseParams(params);
    Mods m = modsFromParam(p.get(1, 0, 1));
    m.alt = m.alt || alt;
    const int eventType = static_cast<int>(p.get(1, 1, 1));
    switch (final) {
    case 'A':
        emitNamed(Key::Up, m, eventType, nowMs);
        return;
    case 'B':
        emitNamed(Key::Down, m, eventType, nowMs);
        return;
    case 'C':
        emitNamed(Key::Right, m, eventType, nowMs);
        return;
    case 'D':
        emitNamed(Key::Left, m, eventType, nowMs);
        return;
    case 'H':
        emitNamed(Key::Home, m, eventType, nowMs);
        return;
    case 'F':
        emitNamed(Key::End, m, eventType, nowMs);
        return;
    case 'P':
        emitNamed(Key::F1, m, eventType, nowMs);
        return;
    case 'Q':
        emitNamed(Key::F2, m, eventType, nowMs);
        return;
    case 'R':
        emitNamed(Key::F3, m, eventType, nowMs);
        return; // never a position report: we ask for none
    case 'S':
        emitNamed(Key::F4, m, eventType, nowMs);
        return;
    case 'Z': {
        m.shift = true;
        emitNamed(Key::Tab, m, eventType, nowMs);
        return;
    }
    case 'I':
        return; // focus in
    case 'O':
        releaseAll();
        return; // focus out: the releases happen elsewhere
    case 'u':
        handleCodeKey(p.get(0, 0), p.get(0, 1), p.get(0, 2), m, eventType, p.text, nowMs);
        return;
    case '~':
        break;
    default:
        return;
    }
    const std::uint32_t n = p.get(0);
    switch (n) {
    case 1:
    case 7:
        emitNamed(Key::Home, m, eventType, nowMs);
        return;
    case 2:
        emitNamed(Key::Ins, m, eventType, nowMs);
        return;
    case 3:
        emitNamed(Key::Del, m, eventType, nowMs);
        return;
    case 4:
    case 8:
        emitNamed(Key::End, m, eventType, nowMs);
        return;
    case 5:
        emitNamed(Key::PgUp, m, eventType, nowMs);
        return;
    case 6:
        emitNamed(Key::PgDn, m, eventType, nowMs);
        return;
    case 11:
        emitNamed(Key::F1, m, eventType, nowMs);
        return;
    case 12:
        emitNamed(Key::F2, m, eventType, nowMs);
        return;
    case 13:
        emitNamed(Key::F3, m, eventType, nowMs);
        return;
    case 14:
        emitNamed(Key::F4, m, eventType, nowMs);
        return;
    case 15:
        emitNamed(Key::F5, m, eventType, nowMs);
        return;
    case 17:
        emitNamed(Key::F6, m, eventType, nowMs);
        return;
    case 18:
        emitNamed(Key::F7, m, eventType, nowMs);
        return;
    case 19:
        emitNamed(Key::F8, m, eventType, nowMs);
        return;
    case 20:
        emitNamed(Key::F9, m, eventType, nowMs);
        return;
    case 21:
        emitNamed(Key::F10, m, eventType, nowMs);
        return;
    case 23:
        emitNamed(Key::F11, m, eventType, nowMs);
        return;
    case 24:
        emitNamed(Key::F12, m, eventType, nowMs);
        return;
    case 27: // xterm modifyOtherKeys: CSI 27 ; m ; code ~
        handleCodeKey(p.get(2), 0, 0, m, 1, {}, nowMs);
        return;
    case 200:
        inPaste = true;
        pasteAfterCr = false;
        return;
    default:
        return;
    }
}

// A key given by its code: kitty's CSI code ; mods ; text u, or a modifyOtherKeys report.
void InputDecoder::handleCodeKey(std::uint32_t code, std::uint32_t shifted, std::uint32_t base,
                                 Mods m, int eventType, std::string_view text,
                                 std::uint64_t nowMs) {
    // Modifier keys themselves: only kitty reports them.
    if (code >= 57441 && code <= 57452) {
        const bool down = eventType != 3;
        switch (code) {
        case 57441:
            heldBits = down ? (heldBits | kbLeftShift) : (heldBits & ~kbLeftShift);
            break;
        case 57447:
            heldBits = down ? (heldBits | kbRightShift) : (heldBits & ~kbRightShift);
            break;
        case 57442:
            leftCtrl = down;
            break;
        case 57448:
            rightCtrl = down;
            break;
        case 57443:
        case 57446:
            leftAlt = down;
            break;
        case 57449:
        case 57452:
            rightAlt = down;
            break;
        default:
            break;
        }
        heldBits = static_cast<std::uint8_t>(heldBits & ~(kbCtrlShift | kbAltShift));
        if (leftCtrl || rightCtrl)
            heldBits |= kbCtrlShift;
        if (leftAlt || rightAlt)
            heldBits |= kbAltShift;
        if (m.locksKnown) {
            heldBits = static_cast<std::uint8_t>(heldBits & ~(kbCapsState | kbNumState));
            heldBits |= (m.caps ? kbCapsState : 0) | (m.num ? kbNumState : 0);
        }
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
    if (code >= 57399 && code <= 57427) {
        // Keypad: digits with Num Lock, else the cursor keys they carry.
        static constexpr int kpNav[] = {static_cast<int>(Key::Ins),   static_cast<int>(Key::End),
                                        static_cast<int>(Key::Down),  static_cast<int>(Key::PgDn),
                                        static_cast<int>(Key::Left),  -1,
                                        static_cast<int>(Key::Right), static_cast<int>(Key::Home),
                                        static_cast<int>(Key::Up),    static_cast<int>(Key::PgUp)};
        static constexpr char kpChars[] = "0123456789./*-+\r=";
        static constexpr int kpArrows[] = {static_cast<int>(Key::Left),
                                           static_cast<int>(Key::Right),
                                           static_cast<int>(Key::Up),
                                           static_cast<int>(Key::Down),
                                           static_cast<int>(Key::PgUp),
                                           static_cast<int>(Key::PgDn),
                                           static_cast<int>(Key::Home),
                                           static_cast<int>(Key::End),
                                           static_cast<int>(Key::Ins),
                                           static_cast<int>(Key::Del),
                                           -1};
        const std::uint32_t k = code - 57399;
        if (k <= 9 && !m.num) {
            if (kpNav[k] >= 0)
                emitNamed(static_cast<Key>(kpNav[k]), m, eventType, nowMs);
            return;
        }
        if (k == 10 && !m.num) {
            emitNamed(Key::Del, m, eventType, nowMs);
            return;
        }
        if (k == 15) {
            emitNamed(Key::Enter, m, eventType, nowMs);
            return;
        }
        if (k <= 16) {
            emitChar(static_cast<char32_t>(kpChars[k]), m, nowMs, false);
            return;
        }
        if (k >= 18 && kpArrows[k - 18] >= 0)
            emitNamed(static_cast<Key>(kpArrows[k - 18]), m, eventType, nowMs);
        return;
    }
    if (code >= 57344 && code <= 63743)
        return; // other functional keys (F13 and up, media, locks): no PC word
    if (code == 0 || code > 0x10FFFF)
        return;

    if (m.ctrl || m.alt) {
        // Map by the base-layout key, so Ctrl and Alt letters keep their PC scan codes on
        // other layouts.
        char32_t key = base != 0 ? base : code;
        if (key >= 'A' && key <= 'Z')
            key = key - 'A' + 'a';
        if (m.alt) {
            if (key < 0x80)
                if (const std::uint16_t w = altKeyWord(static_cast<std::uint8_t>(key)); w != 0) {
                    emitWord(w, m, nowMs);
                    return;
                }
            if (key == ' ') {
                emitWord(kbSpace, m, nowMs);
                return;
            }
            if (key < 0x80 && usScanCode(static_cast<std::uint8_t>(key)) != 0) {
                emitWord(keyWord(usScanCode(static_cast<std::uint8_t>(key)), 0), m, nowMs);
                return;
            }
        } else {
            if (isLetter(key) || key == '[' || key == '\\' || key == ']') {
                const auto k8 = static_cast<std::uint8_t>(key);
                emitWord(keyWord(usScanCode(k8), static_cast<std::uint8_t>(k8 & 0x1F)), m, nowMs);
                return;
            }
            switch (key) {
            case '2':
            case '@':
                emitWord(kbCtrlSpace, m, nowMs);
                return;
            case '6':
            case '^':
                emitWord(0x071E, m, nowMs);
                return;
            case '-':
            case '_':
                emitWord(0x0C1F, m, nowMs);
                return;
            case ' ':
                emitWord(kbSpace, m, nowMs);
                return;
            default:
                break;
            }
        }
        // No word of its own: the character with the modifiers in the shift state.
        const int b = unicodeToCp437(m.shift && shifted ? shifted : code);
        if (b > 0)
            emitWord(charKeyWord(static_cast<std::uint8_t>(b)), m, nowMs);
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
    Mods m;
    m.shift = (b & 4) != 0;
    m.alt = (b & 8) != 0;
    m.ctrl = (b & 16) != 0;
    if (kittyReplied && modifiersExact()) {
        // Held modifiers are tracked from the keys; the report only confirms them.
    } else {
        noteModifiers(m, nowMs);
    }
    if (b & 128)
        return; // buttons 8-11
    Event e;
    e.kind = EventKind::Mouse;
    e.mouse.row = row;
    e.mouse.col = col;
    e.mouse.shiftState = shiftState(nowMs);
    if (b & 64) {
        if (release)
            return;
        if ((b & 3) == 0)
            e.mouse.action = MouseAction::WheelUp;
        else if ((b & 3) == 1)
            e.mouse.action = MouseAction::WheelDown;
        else
            return; // sideways wheel
        e.mouse.buttons = mouseButtons;
        push(e);
        return;
    }
    static constexpr std::uint8_t buttonOf[] = {mbLeft, mbMiddle, mbRight, 0};
    const std::uint8_t button = buttonOf[b & 3];
    if (b & 32) {
        if (row == mouseRow && col == mouseCol)
            return;
        mouseRow = row;
        mouseCol = col;
        e.mouse.action = MouseAction::Move;
        e.mouse.buttons = mouseButtons;
        push(e);
        return;
    }
    mouseRow = row;
    mouseCol = col;
    if (release) {
        // SGR names the released button; a report without one releases all.
        const std::uint8_t gone = button != 0 ? button : mouseButtons;
        mouseButtons = static_cast<std::uint8_t>(mouseButtons & ~gone);
        if (mouseButtons == 0)
            nextRepeat = 0;
        e.mouse.action = MouseAction::Up;
        e.mouse.button = gone;
        e.mouse.buttons = mouseButtons;
        push(e);
        return;
    }
    if (button == 0)
        return;
    const bool isDouble = button == lastPressButton && !lastPressWasDouble &&
                          nowMs - lastPressTime <= static_cast<std::uint64_t>(opt.doubleClickMs) &&
                          std::abs(row - lastPressRow) <= 1 && std::abs(col - lastPressCol) <= 1;
    lastPressButton = button;
    lastPressRow = row;
    lastPressCol = col;
    lastPressTime = nowMs;
    lastPressWasDouble = isDouble;
    mouseButtons |= button;
    nextRepeat = nowMs + static_cast<std::uint64_t>(opt.repeatDelayMs);
    if (nextRepeat == 0)
        nextRepeat = 1;
    e.mouse.action = MouseAction::Down;
    e.mouse.button = button;
    e.mouse.buttons = mouseButtons;
    e.mouse.doubleClick = isDouble;
    push(e);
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

void InputDecoder::emitWord(std::uint16_t word, Mods m, std::uint64_t nowMs, bool pasted) {
    if (!pasted)
        noteModifiers(m, nowMs);
    Event e;
    e.kind = EventKind::KeyDown;
    e.key.keyWord = word;
    e.key.ch = charCodeOf(word);
    e.key.shiftState = pasted ? 0 : shiftState(nowMs);
    e.key.pasted = pasted;
    push(e);
}

void InputDecoder::emitNamed(Key key, Mods m, int eventType, std::uint64_t nowMs) {
    if (eventType == 3) {
        if (modifiersExact())
            noteModifiers(m, nowMs);
        return;
    }
    const auto& row = wordTable[static_cast<int>(key)];
    const std::uint16_t word = m.alt ? row[3] : m.ctrl ? row[2] : m.shift ? row[1] : row[0];
    emitWord(word, m, nowMs);
}

void InputDecoder::emitChar(char32_t cp, Mods m, std::uint64_t nowMs, bool pasted) {
    if (m.alt && cp < 0x80) {
        const auto c = static_cast<std::uint8_t>(cp);
        if (const std::uint16_t w = altKeyWord(c); w != 0) {
            emitWord(w, m, nowMs);
            return;
        }
        if (cp == ' ') {
            emitWord(kbSpace, m, nowMs);
            return;
        }
        if (usScanCode(c) != 0) {
            emitWord(keyWord(usScanCode(c), 0), m, nowMs);
            return;
        }
    }
    const int b = unicodeToCp437(cp);
    if (b <= 0)
        return; // code page 437 has no such character: it is dropped
    emitWord(charKeyWord(static_cast<std::uint8_t>(b)), m, nowMs, pasted);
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
        // The terminal's erase byte is Backspace; the other one is Ctrl+Backspace.
        if (byte != opt.eraseByte)
            m.ctrl = true;
        emitNamed(Key::Backspace, m, 1, nowMs);
        return;
    default:
        break;
    }
    m.ctrl = true;
    if (alt) {
        // Ctrl+Alt+letter: the Alt column, both modifiers in the shift state.
        if (byte >= 1 && byte <= 26) {
            emitWord(altKeyWord(static_cast<std::uint8_t>('A' + byte - 1)), m, nowMs);
            return;
        }
    }
    std::uint16_t word = 0;
    if (byte == 0x00)
        word = kbCtrlSpace;
    else if (byte <= 0x1A)
        word = keyWord(usScanCode(static_cast<std::uint8_t>('A' + byte - 1)), byte);
    else if (byte == 0x1C)
        word = 0x2B1C;
    else if (byte == 0x1D)
        word = 0x1B1D;
    else if (byte == 0x1E)
        word = 0x071E;
    else if (byte == 0x1F)
        word = 0x0C1F;
    if (word != 0)
        emitWord(word, m, nowMs);
}

Event InputDecoder::next(std::uint64_t nowMs) {
    if (ready.empty() && !pending.empty() &&
        nowMs >= pendingSince + static_cast<std::uint64_t>(opt.escTimeoutMs))
        parse(nowMs, true);
    if (ready.empty() && nextRepeat != 0 && mouseButtons != 0 && nowMs >= nextRepeat) {
        Event e;
        e.kind = EventKind::Mouse;
        e.mouse.action = MouseAction::AutoRepeat;
        e.mouse.row = mouseRow;
        e.mouse.col = mouseCol;
        e.mouse.buttons = mouseButtons;
        e.mouse.shiftState = shiftState(nowMs);
        nextRepeat = nowMs + static_cast<std::uint64_t>(std::max(opt.repeatIntervalMs, 1));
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
    if (nextRepeat != 0 && mouseButtons != 0)
        consider(nextRepeat);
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
    mouseButtons = 0;
    nextRepeat = 0;
}

} // namespace screen
