#pragma once
// UTF-8 sequences and the few Unicode properties the programs need to treat a text by
// character: where a character (a code point with the marks that follow it) ends, how many
// screen cells it takes, whether it is a letter, and its case-folded form. The tables come
// from utf8proc; ASCII and Latin-1 take inline fast paths, since nearly every byte of a text is
// one of those and the editor asks these questions on every key.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace unicode {

constexpr char32_t replacementChar = 0xFFFD;

inline bool isContinuation(std::uint8_t b) {
    return (b & 0xC0) == 0x80;
}

// The length a sequence announces by its lead byte: 1 to 4, or 0 for a byte that cannot start
// one (a continuation byte, 0xC0, 0xC1 and 0xF5 to 0xFF, which no valid sequence begins with).
int sequenceLength(std::uint8_t lead);

// The length (1 to 4) of the valid sequence that starts bytes, with its code point in cp; 0
// when there is none there: a byte that cannot lead, a continuation byte missing, an overlong
// form, a surrogate, a code point past U+10FFFF, or a sequence cut short by n. cp is written
// only on success.
int decodeSlow(const std::uint8_t* bytes, std::size_t n, char32_t& cp);
inline int decode(const std::uint8_t* bytes, std::size_t n, char32_t& cp) {
    if (n > 0 && bytes[0] < 0x80) {
        cp = bytes[0];
        return 1;
    }
    return decodeSlow(bytes, n, cp);
}
inline int decode(std::string_view s, char32_t& cp) {
    return decode(reinterpret_cast<const std::uint8_t*>(s.data()), s.size(), cp);
}

// Writes the UTF-8 form of cp to out and returns its length, 1 to 4; 0 (and nothing written)
// for a surrogate or a value past U+10FFFF.
int encode(char32_t cp, char out[4]);
// Appends the UTF-8 form of cp to s; nothing for a value encode refuses.
void append(std::string& s, char32_t cp);

// How many bytes at the end of bytes (0 to 3) start a sequence that the end cuts short: the
// place to cut a buffer so that no sequence is split. 0 when the end is whole, or when the
// bytes there could never be UTF-8 anyway.
std::size_t cutTail(const std::uint8_t* bytes, std::size_t n);

// True when all n bytes are ASCII (below 0x80): text that is the same in every encoding.
bool isAscii(const std::uint8_t* bytes, std::size_t n);
inline bool isAscii(std::string_view s) {
    return isAscii(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
}

// True when all n bytes are valid UTF-8 (every sequence whole, none overlong, no surrogates).
bool isValid(const std::uint8_t* bytes, std::size_t n);
inline bool isValid(std::string_view s) {
    return isValid(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
}

// True when after belongs to the same character as before: a combining or spacing mark, a
// variation selector or an emoji modifier after anything but a line end; a zero width joiner
// and the pictograph it joins; the second of a pair of regional indicators (a flag); Hangul
// jamo that build one syllable. This is the Unicode grapheme rule without its state, which
// is what moving by character needs: a run of more than two regional indicators is rare
// enough to be taken as one character.
bool joinsSlow(char32_t before, char32_t after);
inline bool joins(char32_t before, char32_t after) {
    // No code point below U+0300 extends another.
    return after >= 0x300 && joinsSlow(before, after);
}

// True when some code point before after would be joined by it (joins(x, after) for some x):
// false for most letters and signs, which start a character whatever comes before them.
bool joinsAny(char32_t after);

// The screen cells a code point takes when it starts a character: 2 for East Asian wide and
// full-width characters and emoji shown as pictures, 1 for the rest. A code point that joins
// the one before it adds no cells of its own (ask joins first). Control characters count 1,
// as the screen shows them as glyphs.
int cellWidthSlow(char32_t cp);
inline int cellWidth(char32_t cp) {
    return cp < 0x1100 ? 1 : cellWidthSlow(cp);
}

// True for a code point the terminal can show on its own in the cells cellWidth gives:
// false for unassigned and private-use code points, surrogates, and format characters of no
// width (zero width space, byte order mark, direction marks), which a screen shows as a
// stand-in so that the columns stay where they are.
bool isPrintable(char32_t cp);

// Letters of every script, and the marks that belong to them.
bool isLetterSlow(char32_t cp);
inline bool isLetter(char32_t cp) {
    if (cp < 0x80)
        return (cp | 0x20) >= 'a' && (cp | 0x20) <= 'z';
    return isLetterSlow(cp);
}

// The simple lower-case form, for finding text without regard to case; code points without
// one are returned as they are.
char32_t foldCaseSlow(char32_t cp);
inline char32_t foldCase(char32_t cp) {
    if (cp < 0x80)
        return cp >= 'A' && cp <= 'Z' ? cp + 0x20 : cp;
    return foldCaseSlow(cp);
}

// The bytes of the character that starts at byte at of text: a code point and every code point
// that joins it; 1 for a byte that starts no valid sequence (a character of its own, as the
// screen shows it), 0 at the end of the text. first receives the character's first code point
// (U+FFFD for such a byte).
std::size_t characterSize(std::string_view text, std::size_t at, char32_t& first);

// The one code point a character (UTF-8: a code point and the marks that join it) comes to
// under canonical composition, or 0 when it stays more than one or is not valid UTF-8: e and
// U+0301 give é, while a letter with a mark that has no composed form stays two.
char32_t composed(std::string_view character);

} // namespace unicode
