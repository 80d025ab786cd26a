// The characters of a UTF-8 text: where one begins and ends, and how many screen cells it
// takes. A character is one UTF-8 sequence with the combining marks (and joiners, variation
// selectors, skin tones) that follow it, as unicode::joins has them; a byte that starts no
// valid sequence is a character of its own, one cell wide, as the screen shows it. The text
// is read through the gap, so a character is found wherever the cursor stands.

#include <algorithm>
#include <cstring>

#include "editor/text/editor_core.h"
#include "platform/unicode/unicode.h"

namespace editor {

namespace {

// No code point below U+0300 joins the one before it, and every one from there on starts with
// a byte of CC or more: a byte below that after a character ends it.
constexpr std::uint8_t firstJoiningLead = 0xCC;

constexpr std::uint64_t highBits = 0x8080808080808080ull;
constexpr std::uint64_t lowBits = 0x0101010101010101ull;

// What stepping needs to know of a code point outside ASCII, kept by code point: a text repeats
// its few such letters on every line, and asking the Unicode tables costs far more than a look
// here.
struct CodePointFacts {
    char32_t cp = 0; // 0: empty (U+0000 is ASCII and never asked for)
    std::uint8_t cells = 1;
    bool joinsAny = false;
};
CodePointFacts knownFacts[64]; // the programs draw and edit on one thread

const CodePointFacts& factsOf(char32_t cp) {
    CodePointFacts& slot = knownFacts[(cp ^ (cp >> 6)) & 63];
    if (slot.cp != cp) {
        slot.cp = cp;
        slot.cells =
            static_cast<std::uint8_t>(unicode::isPrintable(cp) ? unicode::cellWidth(cp) : 1);
        slot.joinsAny = unicode::joinsAny(cp);
    }
    return slot;
}

// Eight bytes at r, all ASCII, none of them a TAB unless tabsToo.
bool plainWord(const std::uint8_t* r, bool tabsToo) {
    std::uint64_t w;
    std::memcpy(&w, r, sizeof w);
    if ((w & highBits) != 0)
        return false;
    if (tabsToo)
        return true;
    const std::uint64_t t = w ^ (lowBits * TAB); // a TAB byte becomes 00
    return ((t - lowBits) & ~t & highBits) == 0;
}

} // namespace

int EditorCore::decodeAt(std::uint16_t p, char32_t& cp) const {
    const std::size_t n = std::min<std::size_t>(4, textLength - p);
    if (p >= cursor || p + n <= cursor)
        return unicode::decode(buffer + physicalIndex(p), n, cp);
    std::uint8_t bytes[4];
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = charAt(static_cast<std::uint16_t>(p + i));
    return unicode::decode(bytes, n, cp);
}

std::uint16_t EditorCore::codePointStart(std::uint16_t end) const {
    // The lead byte is at most three continuation bytes back; a sequence that does not end
    // exactly at end leaves end - 1 a byte of its own.
    std::uint16_t k = static_cast<std::uint16_t>(end - 1);
    for (int back = 0; back < 3 && k > 0 && unicode::isContinuation(charAt(k)); ++back)
        --k;
    char32_t cp = 0;
    const int len = decodeAt(k, cp);
    return len > 0 && k + len == end ? k : static_cast<std::uint16_t>(end - 1);
}

std::uint16_t EditorCore::stepUtf8(std::uint16_t p, int& cells) const {
    const std::uint8_t b = charAt(p);
    if (b < 0x80) {
        cells = 1;
        if (b == CR && p + 1 < textLength && charAt(static_cast<std::uint16_t>(p + 1)) == LF)
            return static_cast<std::uint16_t>(p + 2);
        // An ASCII character is never joined by what follows unless a mark does.
        if (p + 1 >= textLength || charAt(static_cast<std::uint16_t>(p + 1)) < firstJoiningLead)
            return static_cast<std::uint16_t>(p + 1);
    }
    char32_t cp = 0;
    const int len = decodeAt(p, cp);
    if (len == 0) {
        cells = 1;
        return static_cast<std::uint16_t>(p + 1);
    }
    cells = cp < 0x80 ? 1 : factsOf(cp).cells;
    std::uint16_t q = static_cast<std::uint16_t>(p + len);
    while (q < textLength && charAt(q) >= firstJoiningLead) {
        char32_t next = 0;
        const int l = decodeAt(q, next);
        if (l == 0 || !factsOf(next).joinsAny || !unicode::joins(cp, next))
            break;
        q = static_cast<std::uint16_t>(q + l);
        cp = next;
    }
    return q;
}

std::uint16_t EditorCore::prevUtf8(std::uint16_t p) const {
    if (p >= 2 && charAt(static_cast<std::uint16_t>(p - 1)) == LF &&
        charAt(static_cast<std::uint16_t>(p - 2)) == CR)
        return static_cast<std::uint16_t>(p - 2);
    if (charAt(static_cast<std::uint16_t>(p - 1)) < 0x80)
        return static_cast<std::uint16_t>(p - 1); // no ASCII byte ends a longer character
    std::uint16_t s = codePointStart(p);
    char32_t cp = 0;
    if (decodeAt(s, cp) != p - s)
        return s; // a byte of its own
    // Back over the code points this one joins, while it is one that joins at all.
    while (s > 0 && cp >= 0x300) {
        const std::uint16_t before = codePointStart(s);
        char32_t prev = 0;
        if (decodeAt(before, prev) != s - before || !unicode::joins(prev, cp))
            break;
        s = before;
        cp = prev;
    }
    return s;
}

std::uint16_t EditorCore::charStart(std::uint16_t p) const {
    if (kind != TextKind::Utf8 || p == 0 || p >= textLength)
        return std::min(p, textLength);
    // The code point p lies in: a continuation byte belongs to the lead before it when that
    // sequence is valid and reaches p, else it is a byte of its own.
    std::uint16_t q = p;
    if (unicode::isContinuation(charAt(p))) {
        std::uint16_t k = p;
        for (int back = 0; back < 3 && k > 0 && unicode::isContinuation(charAt(k)); ++back)
            --k;
        char32_t lead = 0;
        const int len = decodeAt(k, lead);
        if (len > 0 && k + len > p)
            q = k;
    }
    // Back over the code points it joins, as stepping back does.
    char32_t cp = 0;
    if (decodeAt(q, cp) > 0) {
        while (q > 0 && cp >= 0x300) {
            const std::uint16_t before = codePointStart(q);
            char32_t prev = 0;
            if (decodeAt(before, prev) != q - before || !unicode::joins(prev, cp))
                break;
            q = before;
            cp = prev;
        }
    }
    if (charAt(q) == LF && q > 0 && charAt(static_cast<std::uint16_t>(q - 1)) == CR)
        --q;
    return q;
}

int EditorCore::cellsAt(std::uint16_t p) const {
    if (p >= textLength)
        return 0;
    if (kind != TextKind::Utf8)
        return 1;
    int cells = 1;
    stepUtf8(p, cells);
    return cells;
}

int EditorCore::spanCells(std::uint16_t from, std::uint16_t to) const {
    if (kind != TextKind::Utf8)
        return to - from;
    return cellsBetween(from, to, false);
}

int EditorCore::cellsBetween(std::uint16_t from, std::uint16_t to, bool tabStops) const {
    // Runs of ASCII are counted straight from the block, piece by piece; the rest character
    // by character. Nearly every line of nearly every text is all ASCII.
    int col = 0;
    std::uint16_t q = from;
    while (q < to) {
        const bool before = q < cursor;
        const std::uint8_t* base = before ? buffer : buffer + gapLength;
        const std::uint16_t pieceEnd = before ? std::min(to, cursor) : to;
        const std::uint8_t* r = base + q;
        const std::uint8_t* end = base + pieceEnd;
        // Eight plain bytes at a time, then one; a TAB stops only the word loop.
        for (;;) {
            while (end - r >= 8 && plainWord(r, !tabStops)) {
                col += 8;
                r += 8;
            }
            if (r == end)
                break;
            if (*r >= 0x80) {
                // A letter of two bytes below U+0300 (the accented Latin letters) is one cell
                // and joins nothing before it; it is a character alone when the byte after it
                // cannot start a mark.
                if (*r >= 0xC2 && *r < firstJoiningLead && end - r >= 3 && (r[1] & 0xC0) == 0x80 &&
                    r[2] < firstJoiningLead) {
                    ++col;
                    r += 2;
                    continue;
                }
                // One of three bytes (a CJK character, a dash) likewise, when it joins nothing.
                if (*r >= 0xE1 && *r < 0xED && end - r >= 4 && (r[1] & 0xC0) == 0x80 &&
                    (r[2] & 0xC0) == 0x80 && r[3] < firstJoiningLead) {
                    const auto cp = static_cast<char32_t>((*r & 0x0F) << 12 | (r[1] & 0x3F) << 6 |
                                                          (r[2] & 0x3F));
                    const CodePointFacts& f = factsOf(cp);
                    if (!f.joinsAny) {
                        col += f.cells;
                        r += 3;
                        continue;
                    }
                }
                break;
            }
            if (*r == TAB && tabStops)
                col |= 7;
            ++col;
            ++r;
        }
        q = static_cast<std::uint16_t>(r - base);
        if (r == end)
            continue;
        // A mark may join the ASCII letter just counted; that character is then one cell
        // with its marks.
        if (q > from) {
            const std::uint8_t prev = charAt(static_cast<std::uint16_t>(q - 1));
            if (prev >= 0x20 && prev < 0x80) {
                int w = 1;
                const std::uint16_t next = stepUtf8(static_cast<std::uint16_t>(q - 1), w);
                if (next > q) {
                    q = next;
                    continue;
                }
            }
        }
        int w = 1;
        q = stepUtf8(q, w);
        col += w;
    }
    return col;
}

int EditorCore::cellsOf(std::string_view bytes, TextKind kind) {
    if (kind != TextKind::Utf8)
        return static_cast<int>(bytes.size());
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const std::size_t n = bytes.size();
    int cells = 0;
    std::size_t i = 0;
    while (i < n) {
        char32_t cp = 0;
        const int len = unicode::decode(p + i, n - i, cp);
        if (len == 0) {
            ++cells;
            ++i;
            continue;
        }
        cells += p[i] < 0x80 ? 1 : unicode::isPrintable(cp) ? unicode::cellWidth(cp) : 1;
        i += static_cast<std::size_t>(len);
        while (i < n && p[i] >= firstJoiningLead) {
            char32_t next = 0;
            const int l = unicode::decode(p + i, n - i, next);
            if (l == 0 || !unicode::joins(cp, next))
                break;
            i += static_cast<std::size_t>(l);
            cp = next;
        }
    }
    return cells;
}

std::int16_t EditorCore::columnOfUtf8(std::uint16_t lineStart, std::uint16_t p) const {
    return static_cast<std::int16_t>(std::min(cellsBetween(lineStart, p, true), 32767));
}

std::uint16_t EditorCore::posAtColumnUtf8(std::uint16_t lineStart, int column) const {
    std::uint16_t p = lineStart;
    int col = 0;
    while (col < column && p < textLength) {
        const std::uint8_t b = charAt(p);
        if (b == CR)
            break;
        const std::uint16_t start = p;
        int w = 1;
        if (b < 0x80 &&
            (p + 1 >= textLength || charAt(static_cast<std::uint16_t>(p + 1)) < firstJoiningLead))
            ++p;
        else
            p = stepUtf8(p, w);
        if (b == TAB)
            col |= 7;
        col += w;
        // A column inside a TAB or inside a wide character is that character's.
        if (col > column)
            return start;
    }
    return p;
}

} // namespace editor
