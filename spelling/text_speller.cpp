#include "spelling/text_speller.h"

#include <array>

#include "platform/unicode/cp437.h"
#include "platform/unicode/unicode.h"
#include "spelling/spell_engine.h"

namespace spelling {

namespace {

constexpr char32_t curlyApostrophe = 0x2019;
constexpr char curlyApostropheUtf8[] = "\xE2\x80\x99";

// One character of a UTF-8 text.
struct Character {
    std::size_t size = 0; // 0 at the end of the text
    char32_t first = 0;
};

Character CharacterAt(std::string_view text, std::size_t at) {
    Character c;
    if (at < text.size()) {
        const auto b = static_cast<std::uint8_t>(text[at]);
        // Nearly every character is ASCII with no mark after it.
        if (b < 0x80 && (at + 1 >= text.size() || static_cast<std::uint8_t>(text[at + 1]) < 0xC0))
            return {1, b};
        c.size = unicode::characterSize(text, at, c.first);
    }
    return c;
}

bool IsLetterCharacter(const Character& c) {
    return c.size > 0 && c.first != unicode::replacementChar && unicode::isLetter(c.first);
}

// Is the character at `at` a word character? inWord: a word character came just before it.
bool IsWordCharacter(std::string_view text, std::size_t at, const Character& c,
                     WordCharacters chars, bool inWord) {
    if (c.first < 0x80)
        return IsWordByte(static_cast<std::uint8_t>(c.first), {chars.digits, false});
    if (c.first == curlyApostrophe)
        return inWord && IsLetterCharacter(CharacterAt(text, at + c.size));
    return IsLetterCharacter(c);
}

} // namespace

TextKind KindOfText(std::string_view bytes) {
    return unicode::isValid(bytes) ? TextKind::Utf8 : TextKind::Cp437;
}

namespace {

// The word bytes for each choice of WordCharacters: bit digits + 2 * nationalLetters.
constexpr auto wordBytes = [] {
    std::array<std::uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c)
        for (int v = 0; v < 4; ++v)
            if (IsWordByte(static_cast<std::uint8_t>(c), {(v & 1) != 0, (v & 2) != 0}))
                t[c] = static_cast<std::uint8_t>(t[c] | (1 << v));
    return t;
}();

} // namespace

bool NextWord(std::string_view text, TextKind kind, WordCharacters chars, std::size_t from,
              TextWord& word) {
    const std::size_t n = text.size();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    std::size_t at = from;
    if (kind == TextKind::Cp437) {
        const std::uint8_t want = static_cast<std::uint8_t>(
            1 << ((chars.digits ? 1 : 0) + (chars.nationalLetters ? 2 : 0)));
        while (at < n && (wordBytes[bytes[at]] & want) == 0)
            ++at;
        if (at >= n)
            return false;
        std::size_t end = at;
        while (end < n && (wordBytes[bytes[end]] & want) != 0)
            ++end;
        word = {at, end - at};
        return true;
    }
    // Nearly every character is one ASCII byte with no mark after it; those are decided here,
    // a byte at a time.
    const std::uint8_t want = chars.digits ? 2 : 1;
    // The word class of the byte at i when it is a character of its own, else 0x80.
    auto plain = [&](std::size_t i) -> std::uint8_t {
        const std::uint8_t b = bytes[i];
        if (b >= 0x80 || (i + 1 < n && bytes[i + 1] >= 0xC0))
            return 0x80;
        return wordBytes[b] & want;
    };
    while (at < n) {
        const std::uint8_t p = plain(at);
        if (p != 0x80) {
            if (p != 0)
                break;
            ++at;
            continue;
        }
        const Character c = CharacterAt(text, at);
        if (IsWordCharacter(text, at, c, chars, false))
            break;
        at += c.size;
    }
    if (at >= n)
        return false;
    std::size_t end = at;
    while (end < n) {
        const std::uint8_t p = plain(end);
        if (p != 0x80) {
            if (p == 0)
                break;
            ++end;
            continue;
        }
        const Character c = CharacterAt(text, end);
        if (!IsWordCharacter(text, end, c, chars, true))
            break;
        end += c.size;
    }
    word = {at, end - at};
    return true;
}

std::size_t CharacterCount(std::string_view text, TextKind kind) {
    if (kind == TextKind::Cp437)
        return text.size();
    std::size_t count = 0;
    for (char b : text)
        count += !unicode::isContinuation(static_cast<std::uint8_t>(b));
    return count;
}

bool EngineWord(std::string_view word, TextKind kind, std::string& out) {
    if (kind == TextKind::Cp437) {
        out.assign(word);
        return true;
    }
    out.clear();
    std::size_t at = 0;
    while (at < word.size()) {
        const Character c = CharacterAt(word, at);
        const std::string_view character = word.substr(at, c.size);
        at += c.size;
        if (c.first < 0x80 && c.size == 1) {
            out += static_cast<char>(c.first);
            continue;
        }
        if (c.first == curlyApostrophe && c.size == character.size() && c.size == 3) {
            out += '\'';
            continue;
        }
        const char32_t one = unicode::composed(character);
        const int byte = one != 0 ? unicode::exactCp437(one) : -1;
        // A byte below 20h would read as a prefix count in a word block.
        if (byte < 0x20)
            return false;
        out += static_cast<char>(byte);
    }
    return true;
}

void TextWordOf(std::string_view engineWord, TextKind kind, bool curly, std::string& out) {
    if (kind == TextKind::Cp437) {
        out.assign(engineWord);
        return;
    }
    out.clear();
    for (char b : engineWord) {
        if (b == '\'' && curly)
            out += curlyApostropheUtf8;
        else
            out += unicode::cp437Utf8(static_cast<std::uint8_t>(b));
    }
}

namespace {

bool IsAscii(std::string_view word) {
    for (char b : word)
        if (static_cast<std::uint8_t>(b) >= 0x80)
            return false;
    return true;
}

} // namespace

bool TextSpeller::Lookup(std::string_view word) {
    // A code page 437 word, and an ASCII word of any text, is its own form: no copy on the
    // way of nearly every word.
    if (kind == TextKind::Cp437 || IsAscii(word))
        return engine.LookupWord(word);
    return !EngineWord(word, kind, form) || engine.LookupWord(form);
}

const std::vector<std::string>& TextSpeller::Suggest(std::string_view word) {
    suggestions.clear();
    if (!EngineWord(word, kind, form))
        return suggestions;
    std::uint16_t count = 0;
    const Suggestion* list = engine.Suggest(form, count);
    // A word written with typographic apostrophes gets them in its suggestions too.
    const bool curly = word.find(curlyApostropheUtf8) != std::string_view::npos &&
                       word.find('\'') == std::string_view::npos;
    for (std::uint16_t k = 0; list != nullptr && k < count; ++k) {
        TextWordOf(list[k].View(), kind, curly, text);
        suggestions.push_back(text);
    }
    return suggestions;
}

void TextSpeller::Ignore(std::string_view word) {
    if (EngineWord(word, kind, form))
        engine.IgnoreWord(form);
}

std::uint16_t TextSpeller::Add(std::string_view word) {
    return EngineWord(word, kind, form) ? engine.AddWord(form) : 0;
}

} // namespace spelling
