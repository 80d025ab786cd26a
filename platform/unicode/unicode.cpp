/*
 * Decodes, checks and encodes UTF-8, groups code points into the characters a reader sees, and
 * answers questions of width, class, case and composition from utf8proc's tables. The byte
 * functions report failure as a length of 0, and callers here test for that before moving on.
 * characterSize finds where a character ends by asking of each neighbouring pair whether it joins,
 * and composed then tries to bring such a character down to a single code point. Nothing is kept
 * between calls.
 */
#include "platform/unicode/unicode.h"

#include <cstring>

#include <utf8proc.h>

namespace unicode {

namespace {

int boundClass(char32_t cp) {
    return utf8proc_get_property(static_cast<utf8proc_int32_t>(cp))->boundclass;
}

bool isExtendedPictographic(int boundclass) {
    return boundclass == UTF8PROC_BOUNDCLASS_EXTENDED_PICTOGRAPHIC ||
           boundclass == UTF8PROC_BOUNDCLASS_E_ZWG;
}

} // namespace

// Length of the sequence a lead byte announces, or 0 for a byte that cannot lead: 80 to BF
// continue a sequence, C0 and C1 could only begin overlong pairs, and F5 and up would pass
// U+10FFFF.
int sequenceLength(std::uint8_t lead) {
    if (lead < 0x80)
        return 1;
    if (lead < 0xC2)
        return 0;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    if (lead < 0xF5)
        return 4;
    return 0;
}

// Returns the number of bytes used, or 0 for a bad or cut-off sequence; cp is written only on
// success.
int decodeSlow(const std::uint8_t* bytes, std::size_t n, char32_t& cp) {
    if (n == 0)
        return 0;
    const int len = sequenceLength(bytes[0]);
    // The length is compared with n before any further byte is read, which keeps the loop below
    // inside the buffer.
    if (len == 0 || static_cast<std::size_t>(len) > n)
        return 0;
    if (len == 1) {
        cp = bytes[0];
        return 1;
    }
    // The mask keeps the payload of the lead byte, 0x0F for three bytes. E2 82 AC gives 2, then
    // 0x82, then 0x20AC.
    char32_t value = bytes[0] & (0x7F >> len);
    for (int k = 1; k < len; ++k) {
        if (!isContinuation(bytes[k]))
            return 0;
        value = (value << 6) | (bytes[k] & 0x3F);
    }
    // The shortest form only: a lead byte of C2 or more already rules out overlong pairs.
    static constexpr char32_t least[5] = {0, 0, 0x80, 0x800, 0x10000};
    // E0 80 AF, for one, decodes to 0x2F, which is below 0x800 and so refused as overlong.
    // Surrogates are refused as well.
    if (value < least[len] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    cp = value;
    return len;
}

// Writes 1 to 4 bytes and no terminator. Surrogates and values above U+10FFFF return 0 and leave
// out untouched.
int encode(char32_t cp, char out[4]) {
    if (cp < 0x80) {
        out[0] = static_cast<char>(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = static_cast<char>(0xC0 | (cp >> 6));
        out[1] = static_cast<char>(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp >= 0xD800 && cp <= 0xDFFF)
        return 0;
    if (cp < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (cp >> 12));
        out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (cp & 0x3F));
        return 3;
    }
    if (cp > 0x10FFFF)
        return 0;
    out[0] = static_cast<char>(0xF0 | (cp >> 18));
    out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (cp & 0x3F));
    return 4;
}

void append(std::string& s, char32_t cp) {
    char bytes[4];
    // A code point that cannot be encoded has length 0, so nothing is appended.
    s.append(bytes, static_cast<std::size_t>(encode(cp, bytes)));
}

// Counts the bytes at the end that begin a sequence not yet complete, so that a text arriving in
// pieces can hold them back. A text ending in E2 82 gives 2, as E2 announces three bytes; one
// ending in C3 A9 gives 0. Three bytes back is enough, since the longest sequence has four.
std::size_t cutTail(const std::uint8_t* bytes, std::size_t n) {
    for (std::size_t back = 1; back <= 3 && back <= n; ++back) {
        const std::uint8_t b = bytes[n - back];
        if (isContinuation(b))
            continue;
        return static_cast<std::size_t>(sequenceLength(b)) > back ? back : 0;
    }
    return 0;
}

bool isAscii(const std::uint8_t* bytes, std::size_t n) {
    std::size_t i = 0;
    std::uint64_t bits = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        // memcpy reads the word without needing bytes + i to be aligned.
        std::memcpy(&word, bytes + i, sizeof word);
        bits |= word;
    }
    for (; i < n; ++i)
        bits |= bytes[i];
    // All bytes were merged by OR, so one test of the top bits covers the whole text. An empty
    // text counts as ASCII.
    return (bits & 0x8080808080808080ull) == 0;
}

bool isValid(const std::uint8_t* bytes, std::size_t n) {
    std::size_t i = 0;
    while (i < n) {
        // Eight ASCII bytes at a time: most texts are mostly ASCII.
        while (i + 8 <= n) {
            std::uint64_t word;
            std::memcpy(&word, bytes + i, sizeof word);
            if ((word & 0x8080808080808080ull) != 0)
                break;
            i += 8;
        }
        if (i >= n)
            break;
        char32_t cp;
        // Reached at a non-ASCII byte or in the last seven bytes. One code point is decoded, then
        // the loop tries eight at a time again.
        const int len = decode(bytes + i, n - i, cp);
        if (len == 0)
            return false;
        i += static_cast<std::size_t>(len);
    }
    return true;
}

// Whether no character boundary lies between two adjacent code points, judged from this pair
// alone.
bool joinsSlow(char32_t before, char32_t after) {
    const int b = boundClass(before);
    const int a = boundClass(after);
    // Tested first, so that even a combining mark does not attach to a control or line end.
    if (b == UTF8PROC_BOUNDCLASS_CR || b == UTF8PROC_BOUNDCLASS_LF ||
        b == UTF8PROC_BOUNDCLASS_CONTROL)
        return false;
    switch (a) {
    case UTF8PROC_BOUNDCLASS_EXTEND:
    case UTF8PROC_BOUNDCLASS_SPACINGMARK:
    case UTF8PROC_BOUNDCLASS_ZWJ:
    case UTF8PROC_BOUNDCLASS_E_MODIFIER:
        return true;
    case UTF8PROC_BOUNDCLASS_REGIONAL_INDICATOR:
        return b == UTF8PROC_BOUNDCLASS_REGIONAL_INDICATOR;
    // Hangul: a leading consonant takes a vowel and a vowel takes a trailing consonant, so U+1112
    // U+1161 U+11AB holds together as one syllable.
    case UTF8PROC_BOUNDCLASS_V:
        return b == UTF8PROC_BOUNDCLASS_L || b == UTF8PROC_BOUNDCLASS_V ||
               b == UTF8PROC_BOUNDCLASS_LV;
    case UTF8PROC_BOUNDCLASS_T:
        return b == UTF8PROC_BOUNDCLASS_V || b == UTF8PROC_BOUNDCLASS_T ||
               b == UTF8PROC_BOUNDCLASS_LV || b == UTF8PROC_BOUNDCLASS_LVT;
    case UTF8PROC_BOUNDCLASS_L:
    case UTF8PROC_BOUNDCLASS_LV:
    case UTF8PROC_BOUNDCLASS_LVT:
        return b == UTF8PROC_BOUNDCLASS_L;
    default:
        // Emoji sequences: in U+1F468 U+200D U+1F469 the joiner attaches to the first by its own
        // class, and the second attaches because the joiner stands before it.
        return isExtendedPictographic(a) && before == 0x200D;
    }
}

// Whether some code point before it could make this one join. The classes listed must match those
// joinsSlow can answer true for; a class added there belongs here too.
bool joinsAny(char32_t after) {
    if (after < 0x300)
        return false;
    switch (const int a = boundClass(after)) {
    case UTF8PROC_BOUNDCLASS_EXTEND:
    case UTF8PROC_BOUNDCLASS_SPACINGMARK:
    case UTF8PROC_BOUNDCLASS_ZWJ:
    case UTF8PROC_BOUNDCLASS_E_MODIFIER:
    case UTF8PROC_BOUNDCLASS_REGIONAL_INDICATOR:
    case UTF8PROC_BOUNDCLASS_V:
    case UTF8PROC_BOUNDCLASS_T:
    case UTF8PROC_BOUNDCLASS_L:
    case UTF8PROC_BOUNDCLASS_LV:
    case UTF8PROC_BOUNDCLASS_LVT:
        return true;
    default:
        return isExtendedPictographic(a);
    }
}

int cellWidthSlow(char32_t cp) {
    // Marks and other code points of width 0 count as one cell here, so the result is 1 or 2.
    return utf8proc_charwidth(static_cast<utf8proc_int32_t>(cp)) >= 2 ? 2 : 1;
}

bool isPrintable(char32_t cp) {
    if (cp < 0x80)
        return true; // controls are shown as the code page's glyphs
    switch (utf8proc_category(static_cast<utf8proc_int32_t>(cp))) {
    case UTF8PROC_CATEGORY_CN:
    case UTF8PROC_CATEGORY_CO:
    case UTF8PROC_CATEGORY_CS:
    // Only U+0080 to U+009F get here, since the controls below were accepted above.
    case UTF8PROC_CATEGORY_CC:
    case UTF8PROC_CATEGORY_ZL:
    case UTF8PROC_CATEGORY_ZP:
        return false;
    case UTF8PROC_CATEGORY_CF:
        // Format characters that terminals draw (the soft hyphen, say) have a width.
        return utf8proc_charwidth(static_cast<utf8proc_int32_t>(cp)) > 0;
    default:
        return true;
    }
}

bool isLetterSlow(char32_t cp) {
    switch (utf8proc_category(static_cast<utf8proc_int32_t>(cp))) {
    case UTF8PROC_CATEGORY_LU:
    case UTF8PROC_CATEGORY_LL:
    case UTF8PROC_CATEGORY_LT:
    case UTF8PROC_CATEGORY_LM:
    case UTF8PROC_CATEGORY_LO:
    // Combining marks count as letters, so a word with accents written as separate marks is not
    // split at them.
    case UTF8PROC_CATEGORY_MN:
    case UTF8PROC_CATEGORY_MC:
    case UTF8PROC_CATEGORY_ME:
        return true;
    default:
        return false;
    }
}

char32_t foldCaseSlow(char32_t cp) {
    // Maps one code point to one, so foldings that need more, such as sharp s to ss, do not
    // happen.
    return static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(cp)));
}

// Size in bytes of the character that starts at at, with its first code point in first. For e
// followed by U+0301 it is 3. Past the end it returns 0 and leaves first as it was.
std::size_t characterSize(std::string_view text, std::size_t at, char32_t& first) {
    if (at >= text.size())
        return 0;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::size_t n = text.size();
    char32_t cp = 0;
    int len = decode(bytes + at, n - at, cp);
    if (len == 0) {
        // A byte that does not decode is a character of its own, so a caller stepping by the
        // result always moves forward.
        first = replacementChar;
        return 1;
    }
    first = cp;
    std::size_t end = at + static_cast<std::size_t>(len);
    char32_t next = 0;
    // No code point below U+0300 joins another, so an ASCII byte next ends the character.
    while (end < n && bytes[end] >= 0xC0 && (len = decode(bytes + end, n - end, next)) > 0 &&
           joins(cp, next)) {
        end += static_cast<std::size_t>(len);
        // Each code point is tested against the one just before it, not against the first.
        cp = next;
    }
    return end - at;
}

// The single code point a character comes to, or 0 when there is none: e with U+0301 gives U+00E9,
// while x with U+0301 stays two code points and gives 0.
char32_t composed(std::string_view character) {
    // Nothing below U+0300 changes when composed, nor takes a mark to make another.
    char32_t cp = 0;
    const int len = decode(character, cp);
    if (len > 0 && static_cast<std::size_t>(len) == character.size() && cp < 0x300)
        return cp;
    // Canonical decomposition takes at most four code points for one; a character with more
    // marks than fit cannot come to one code point anyway.
    constexpr utf8proc_ssize_t room = 32;
    utf8proc_int32_t buffer[room];
    const utf8proc_ssize_t used =
        utf8proc_decompose(reinterpret_cast<const utf8proc_uint8_t*>(character.data()),
                           static_cast<utf8proc_ssize_t>(character.size()), buffer, room,
                           static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_DECOMPOSE));
    // utf8proc returns a negative value on error and the room needed when the buffer is too small.
    // In that case the contents must not be used.
    if (used <= 0 || used > room)
        return 0;
    // Composes in place and returns the new count, so only a length of 1 means that everything
    // merged.
    const utf8proc_ssize_t length = utf8proc_normalize_utf32(
        buffer, used, static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
    return length == 1 ? static_cast<char32_t>(buffer[0]) : 0;
}

} // namespace unicode
