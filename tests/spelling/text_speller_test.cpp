/*
 * Checks how text is cut into words and how those words travel to and from a spell engine that
 * works in code page 437 bytes. The plain tests take the stages one at a time: judging the
 * encoding, walking the words, counting characters, and converting a word to the engine's form and
 * back. The fixture test then runs them together through one speller on one engine. Its steps
 * build on each other, since words added or ignored early on must still be known after the text
 * kind changes.
 */
#include "spelling/text_speller.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "spelling/spell_engine.h"
#include "tests/spelling/engine_fixture.h"

namespace spelling {
namespace {

std::vector<std::string> Words(std::string_view text, TextKind kind, WordCharacters chars = {}) {
    std::vector<std::string> words;
    TextWord w;
    // NextWord reports a byte offset and a byte length, and the search resumes just past the word:
    // in "x86 libgl1" the first word is start 0, size 3, so the next search begins at 3.
    for (std::size_t from = 0; NextWord(text, kind, chars, from, w); from = w.start + w.size)
        words.emplace_back(text.substr(w.start, w.size));
    return words;
}

using List = std::vector<std::string>;

TEST(TextWords, TheKindOfATextIsWhetherItIsValidUtf8) {
    EXPECT_EQ(KindOfText(""), TextKind::Utf8);
    // Pure ASCII reads the same under both kinds, so a tie goes to Utf8, as does empty text.
    EXPECT_EQ(KindOfText("plain ASCII\r\n\t"), TextKind::Utf8);
    EXPECT_EQ(KindOfText("caf\xC3\xA9 \xF0\x9F\x98\x80"), TextKind::Utf8);
    EXPECT_EQ(KindOfText("caf\x82"), TextKind::Cp437);      // a code page 437 letter
    EXPECT_EQ(KindOfText("\xC0\xAF"), TextKind::Cp437);     // overlong
    EXPECT_EQ(KindOfText("caf\xC3"), TextKind::Cp437);      // cut short
    EXPECT_EQ(KindOfText("\xED\xA0\x80"), TextKind::Cp437); // a surrogate
}

TEST(TextWords, WordsAreWholeCharactersOfAnyScript) {
    struct Case {
        const char* text;
        List words;
    };
    const Case cases[] = {
        {"café naïve Straße", {"café", "naïve", "Straße"}},
        {"cafe\u0301, na\u0131ve!", {"cafe\u0301", "na\u0131ve"}}, // a combining mark stays
        {"漢字 teh 😀 teh\ttehh", {"漢字", "teh", "teh", "tehh"}},
        {"αβγ Жук ŁÓDŹ", {"αβγ", "Жук", "ŁÓDŹ"}},
        {"don’t ’quoted’ it's", {"don’t", "quoted", "it's"}},
        {"’’a’’", {"a"}},
        {"x86 libgl1 3rd", {"x86", "libgl1", "3rd"}},
        {"— ✓ …", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Words(c.text, TextKind::Utf8), c.words);
    }
    // Without digits x86 shrinks to x, yet é stays: the second flag governs the high bytes of code
    // page 437 text, as the next test shows, not UTF-8 letters.
    EXPECT_EQ(Words("x86 caf\xC3\xA9", TextKind::Utf8, {false, false}), (List{"x", "caf\xC3\xA9"}));
}

TEST(TextWords, CodePage437WordsAreAsTheyWere) {
    const char* text = "caf\x82 na\x8Bve x86";
    EXPECT_EQ(Words(text, TextKind::Cp437), (List{"caf", "na", "ve", "x86"}));
    EXPECT_EQ(Words(text, TextKind::Cp437, {false, true}), (List{"caf\x82", "na\x8Bve", "x"}));
    // A UTF-8 text read as code page 437 bytes splits as it always did.
    EXPECT_EQ(Words("café", TextKind::Cp437), (List{"caf"}));
}

TEST(TextWords, CharactersAreCountedAsThePipeProtocolCountsThem) {
    EXPECT_EQ(CharacterCount("^café naïve ", TextKind::Utf8), 12u);
    // Code points are counted, not bytes or visible letters: four letters, the combining mark, a
    // space, the emoji and the tab make 8.
    EXPECT_EQ(CharacterCount("cafe\u0301 😀\t", TextKind::Utf8), 8u);
    EXPECT_EQ(CharacterCount("caf\x82\xFF", TextKind::Cp437), 5u);
}

TEST(TextWords, TheEngineGetsCodePage437Bytes) {
    struct Case {
        const char* word;
        bool converted;
        const char* form;
    };
    // The literal for Straße is split because a hex escape swallows every hex digit after it, so
    // the e would join \xE1.
    const Case cases[] = {
        {"teh", true, "teh"},
        {"café", true, "caf\x82"},
        {"cafe\u0301", true, "caf\x82"}, // composed first
        {"CAFÉ", true, "CAF\x90"},
        {"Straße", true,
         "Stra\xE1"
         "e"},
        {"naïve", true, "na\x8Bve"},
        {"don’t", true, "don't"},
        {"Łódź", false, ""}, // ł has no byte
        {"漢字", false, ""},
        {"x\u0301", false, ""},   // a mark with no precomposed letter
        {"\u03B2eta", false, ""}, // beta only looks like sharp s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        std::string form;
        ASSERT_EQ(EngineWord(c.word, TextKind::Utf8, form), c.converted);
        // A refused word promises nothing about form, so the empty strings in the table are not
        // compared.
        if (c.converted) {
            EXPECT_EQ(form, c.form);
        }
    }
    std::string form;
    ASSERT_TRUE(EngineWord("caf\x82", TextKind::Cp437, form));
    EXPECT_EQ(form, "caf\x82");

    std::string text;
    // The way back: the flag asks for the curly apostrophe, and for a Cp437 text the bytes pass
    // through unchanged.
    TextWordOf("CAF\x82S", TextKind::Utf8, false, text);
    EXPECT_EQ(text, "CAFéS");
    TextWordOf("don't", TextKind::Utf8, true, text);
    EXPECT_EQ(text, "don’t");
    TextWordOf("CAF\x82S", TextKind::Cp437, false, text);
    EXPECT_EQ(text, "CAF\x82S");
}

class TextSpellerTest : public spelling_test::EngineTest {};

TEST_F(TextSpellerTest, UnicodeWordsMeetTheEngineInItsOwnForm) {
    auto engine = OpenAll();
    TextSpeller speller(*engine);
    EXPECT_TRUE(speller.Lookup("the"));
    EXPECT_FALSE(speller.Lookup("teh"));
    EXPECT_TRUE(speller.Lookup("Łódź")) << "passed over: ł has no byte";
    EXPECT_TRUE(speller.Suggest("Łódź").empty());
    const std::vector<std::string>& teh = speller.Suggest("Teh");
    ASSERT_FALSE(teh.empty());
    EXPECT_EQ(teh[0], "The");
    // Suggestions come back with the word's kind of apostrophe.
    EXPECT_TRUE(speller.Lookup("don’t"));
    List dont = speller.Suggest("dont’t");
    EXPECT_NE(std::find(dont.begin(), dont.end(), "don’t"), dont.end());

    EXPECT_FALSE(speller.Lookup("café"));
    EXPECT_EQ(speller.Add("café"), 0);
    EXPECT_TRUE(speller.Lookup("café"));
    // Both spellings compose to caf\x82 before they reach the engine, so one Add covers them.
    EXPECT_TRUE(speller.Lookup("cafe\u0301")) << "the same letter, decomposed";
    EXPECT_FALSE(speller.Lookup("cafè"));
    List cafe = speller.Suggest("cafè");
    EXPECT_NE(std::find(cafe.begin(), cafe.end(), "café"), cafe.end());
    // Zero here does not mean the word was stored, as these characters have no engine form.
    EXPECT_EQ(speller.Add("漢字"), 0);

    // The same engine on a code page 437 text: bytes in, bytes out.
    speller.SetKind(TextKind::Cp437);
    // The word added as UTF-8 is found by its byte form; below, \x8A is è, the same slip as cafè
    // above.
    EXPECT_TRUE(speller.Lookup("caf\x82"));
    cafe = speller.Suggest("caf\x8A");
    EXPECT_NE(std::find(cafe.begin(), cafe.end(), "caf\x82"), cafe.end());

    speller.SetKind(TextKind::Utf8);
    // Ignored words are shared between the kinds too: ï becomes \x8B, which the Cp437 lookup then
    // matches.
    speller.Ignore("naïve");
    speller.SetKind(TextKind::Cp437);
    EXPECT_TRUE(speller.Lookup("na\x8Bve"));
}

} // namespace
} // namespace spelling
