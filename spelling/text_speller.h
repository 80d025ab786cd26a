#pragma once
// The words of a text in the text's own encoding, for the programs that check one: which kind
// a text is, where its words are, and the engine's calls for them. The engine knows code page
// 437 bytes only, so a word of a UTF-8 text goes to it converted (e with a combining acute, or
// the precomposed letter, is the byte 82), and its suggestions come back as UTF-8. A word with
// a letter code page 437 lacks is passed over as known, as the engine passes over words that
// do not begin with A to Z. A text that is not valid UTF-8 is code page 437 and goes to the
// engine byte for byte, as it always did.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace spelling {

class SpellEngine;

enum class TextKind : std::uint8_t {
    Cp437, // every byte is one character of code page 437
    Utf8,  // valid UTF-8; ASCII and an empty text are UTF-8 too
};

// Utf8 when all the bytes are valid UTF-8, else Cp437.
TextKind KindOfText(std::string_view bytes);

// What makes words besides letters and the apostrophe, as each program has it.
struct WordCharacters {
    bool digits = true; // 0 to 9 are word characters
    // In a code page 437 text, the bytes 128 to 168 and 224 to 239 (the accented and Greek
    // letters of the code page) are letters; otherwise only A to Z and a to z are. A UTF-8
    // text has every Unicode letter either way.
    bool nationalLetters = false;
};

// Is the byte a word character of a code page 437 text (or an ASCII one of a UTF-8 text)?
constexpr bool IsWordByte(std::uint8_t c, WordCharacters chars) {
    if (c == '\'' || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z'))
        return true;
    if (c >= '0' && c <= '9')
        return chars.digits;
    return chars.nationalLetters && ((c >= 128 && c <= 168) || (c >= 224 && c <= 239));
}

// A word of a text, in bytes: text.substr(start, size).
struct TextWord {
    std::size_t start = 0;
    std::size_t size = 0;
};

// Finds the first word of text at or after byte from (the start of a character), and returns
// false when there is none. A word is a run of word characters. In a UTF-8 text these are
// characters (a code point with the marks that join it) whose first code point is a letter of
// any script, the apostrophe ', a digit when chars.digits, and the typographic apostrophe
// U+2019 where it stands between two letters (don’t). Marks stay with their letter, so a word
// never ends inside a character.
bool NextWord(std::string_view text, TextKind kind, WordCharacters chars, std::size_t from,
              TextWord& word);

// The characters of a text as the ispell protocol counts its offsets: bytes of a code page 437
// text, code points of a UTF-8 one (a combining mark or an emoji is one each, as aspell and
// hunspell count them).
std::size_t CharacterCount(std::string_view text, TextKind kind);

// The engine's form of a word of the text: for a UTF-8 text, the code page 437 byte of each
// character (composed first, so that e and U+0301 are the byte of e acute), the typographic
// apostrophe as '. False, with out undefined, when a character has no byte there. A code page
// 437 word is its own form.
bool EngineWord(std::string_view word, TextKind kind, std::string& out);

// A word the engine gave (code page 437 bytes) in the text's kind. With curlyApostrophe the
// apostrophes become U+2019, for a word that was written with those.
void TextWordOf(std::string_view engineWord, TextKind kind, bool curlyApostrophe, std::string& out);

// The engine's word calls for the words of one text, each word given and returned in the
// text's encoding. The engine stays the caller's; the speller only converts.
class TextSpeller {
public:
    explicit TextSpeller(SpellEngine& e, TextKind k = TextKind::Utf8)
        : engine(e)
        , kind(k) {}

    // The kind of the words from now on; a program checking line by line sets it per line.
    void SetKind(TextKind k) { kind = k; }
    TextKind Kind() const { return kind; }
    SpellEngine& Engine() { return engine; }

    // Known: found, or not the engine's to check (see LookupWord), or passed over because a
    // letter has no byte in code page 437.
    bool Lookup(std::string_view word);
    // The engine's suggestions for the word, best first, in the text's encoding, with the
    // word's own kind of apostrophe. Empty when there are none or the word is passed over.
    // The list stays valid until the next Suggest.
    const std::vector<std::string>& Suggest(std::string_view word);
    // Accepts the word for as long as the engine stays open.
    void Ignore(std::string_view word);
    // Adds the word to the user dictionary: 0, or the reason it could not (see
    // SpellEngine::AddWord). A word that is passed over needs no adding and answers 0.
    std::uint16_t Add(std::string_view word);

private:
    SpellEngine& engine;
    TextKind kind;
    std::string form; // the engine's form of the last word, kept to reuse its room
    std::string text;
    std::vector<std::string> suggestions;
};

} // namespace spelling
