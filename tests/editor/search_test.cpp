/*
 * Runs the text core's search and replace and compares the selection, the text and the dialogs
 * asked with what each case expects. The fixture gives each test a fresh copy of the global search
 * settings. A test then fills those settings itself or lets a scripted dialog do so, loads a text,
 * and runs a command that reads them, so the settings must be in place before the command. In the
 * pictures a bar marks the cursor and brackets the selection. Replace-all is also run on random
 * texts against a plain string, and the last tests search UTF-8 texts with code page 437 input.
 */
#include <cstring>
#include <random>

#include <gtest/gtest.h>

#include "editor/text/commands.h"
#include "editor/text/editor_core.h"
#include "editor/text/editor_settings.h"
#include "tests/editor/editor_test_support.h"
#include "tests/support/editor_globals.h"
#include "tests/support/scoped_state.h"

using namespace editor;
using namespace editor_test; // the pictures, the scripted dialogs and the invariants

namespace {

// Each test starts from the settings a fresh program has.
struct SearchTest : ::testing::Test {
    // A member rather than a local, so it is in place before the test's body starts and lasts
    // until after it ends.
    test_support::ScopedValue<SearchSettings> fresh{searchSettings, SearchSettings{}};
};

// Replaces the whole option word, so a flag that is not passed is off, prompting and matching case
// among them.
void settings(const char* find, const char* replace, std::uint16_t options) {
    searchSettings.findText.assign(find);
    searchSettings.replaceText.assign(replace);
    searchSettings.options = options;
}

} // namespace

TEST_F(SearchTest, InitialOptionsPromptAndKeepBackups) {
    // The number is written out instead of being built from the flag names, so a change to the
    // starting value shows up here.
    EXPECT_EQ(searchSettings.options, 0x0104);
}

TEST_F(SearchTest, ScansReportTheFirstPlaceOrNone) {
    struct Case {
        const char* block;
        const char* text;
        bool folded;
        std::uint16_t offset;
    };
    // 0xFFFF stands for no match, which is also the answer for an empty find text and for one
    // longer than the block. Folding is for the letters A to Z: @ and ` differ by 32 just as A and
    // a do, yet must not match, and neither do the two accented bytes.
    const Case cases[] = {
        {"abcabc", "c", false, 2},        {"abcabc", "ca", false, 2},
        {"abcabc", "cb", false, 0xFFFF},  {"abcabc", "", false, 0xFFFF},
        {"", "a", false, 0xFFFF},         {"aB", "ab", false, 0xFFFF},
        {"xaB", "Ab", true, 1},           {"xAB", "ab", true, 1},
        {"x@b", "`b", true, 0xFFFF},      {"\x82t\x90", "\x90", true, 2},
        {"\x82t", "\x90t", true, 0xFFFF}, // accented bytes
        {"abc", "abcd", true, 0xFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.block) + " / " + c.text);
        auto block = reinterpret_cast<const std::uint8_t*>(c.block);
        auto size = static_cast<std::uint16_t>(std::strlen(c.block));
        EXPECT_EQ(c.folded ? EditorCore::scanFolded(block, size, c.text)
                           : EditorCore::scanExact(block, size, c.text),
                  c.offset);
    }
}

TEST_F(SearchTest, WholeWordsDoNotTouchWordCharacters) {
    struct Case {
        const char* text;
        const char* found; // the picture after the search, or nullptr for none
    };
    // A word may be bounded by a blank, a line break or either end of the text. In "cats cat" the
    // first hit is followed by an s, so the search has to go on to the one at 5.
    const Case cases[] = {
        {"|a cat sat", "a [cat|] sat"},
        {"|cats cat", "cats [cat|]"},
        {"|cat. cats", nullptr}, // the full stop is a word character
        {"|cat", "[cat|]"},
        {"|x\r\ncat", "x\r\n[cat|]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ScriptedDialogs dialogs;
        EditorCore e(256);
        setUp(e, c.text);
        bool found = e.search("cat", findWholeWords | findCaseSensitive);
        EXPECT_EQ(found, c.found != nullptr);
        if (c.found != nullptr) {
            EXPECT_EQ(picture(e), c.found);
        }
        EXPECT_TRUE(invariantsHold(e));
    }
}

TEST_F(SearchTest, CaseFoldingFindsEveryMix) {
    EditorCore e(256);
    setUp(e, "|ab AB aB Ab");
    int count = 0;
    // Each hit leaves the cursor behind it, so the next call goes on from there. The loop ends
    // because a search does not wrap round to the start.
    while (e.search("Ab", 0))
        ++count;
    EXPECT_EQ(count, 4);
    setUp(e, "|ab AB");
    EXPECT_TRUE(e.search("AB", findCaseSensitive));
    // The folded match at 0 is passed over when case counts.
    EXPECT_EQ(e.selStart, 3);
}

TEST_F(SearchTest, FindThenSearchAgainGoesForwardWithoutWrapping) {
    ScriptedDialogs dialogs;
    EditorCore e(256);
    setUp(e, "one two one two one");
    // Offset 5 is inside the first "two", so the "one" at 0 lies behind the cursor and the one at
    // 8 is the next.
    e.setSelection(5, 5, false);
    dialogs.answers = {cmOK};
    dialogs.edit = [](std::uint16_t code, void* arg) {
        ASSERT_EQ(code, dlgFind);
        auto* r = static_cast<FindRecord*>(arg);
        r->findText.assign("one");
        r->options = findDoReplace | findCaseSensitive; // the find dialog never replaces
    };
    e.runCommand(cmFind, 0, false);
    EXPECT_EQ(picture(e), "one two [one|] two one");
    // The replace flag set by the dialog has been dropped before the options were stored, so the
    // searches that follow replace nothing.
    EXPECT_EQ(searchSettings.options, findCaseSensitive);
    // The next dialog is the not-found message, which would fail the code check in the function
    // above.
    dialogs.edit = nullptr;
    e.runCommand(cmSearchAgain, 0, false);
    EXPECT_EQ(picture(e), "one two one two [one|]");
    e.runCommand(cmSearchAgain, 0, false);
    EXPECT_EQ(picture(e), "one two one two [one|]"); // nothing more: no wrap to the start
    EXPECT_EQ(dialogs.codes, (std::vector<std::uint16_t>{dlgFind, dlgNotFound}));
}

TEST_F(SearchTest, EmptyFindTextIsNeverFound) {
    ScriptedDialogs dialogs;
    EditorCore e(64);
    setUp(e, "text");
    e.runCommand(cmSearchAgain, 0, false);
    EXPECT_EQ(dialogs.codes, std::vector<std::uint16_t>{dlgNotFound});
}

TEST_F(SearchTest, NothingFoundWithTheDefaultHookShowsNothing) {
    // With no hook to show a message, the failed search must still return normally and leave the
    // cursor where it was.
    test_support::ScopedDialogHook silent(nullptr);
    EditorCore e(64);
    setUp(e, "te|xt");
    settings("zz", "", 0);
    e.runCommand(cmSearchAgain, 0, false);
    EXPECT_EQ(picture(e), "te|xt");
}

TEST_F(SearchTest, ReplaceAllWithPromptingSkipsOnNoAndStopsOnCancel) {
    ScriptedDialogs dialogs;
    EditorCore e(256);
    setUp(e, "|a x b x c x d x");
    // OK goes to the replace dialog, the rest to the prompts in turn. No leaves the x at 2, Yes
    // turns the x at 6 into YY, and that moves the third x from 10 to 11, so its prompt is given
    // column 12. Cancel there ends the run before the fourth x is asked about.
    dialogs.answers = {cmOK, cmNo, cmYes, cmCancel};
    std::vector<std::pair<int, int>> points;
    dialogs.edit = [&](std::uint16_t code, void* arg) {
        // What arg points to depends on the code, so the code has to be checked before the cast.
        if (code == dlgReplace) {
            auto* r = static_cast<ReplaceRecord*>(arg);
            r->findText.assign("x");
            r->replaceText.assign("YY");
            r->options = findReplaceAll | findPromptReplace;
        } else if (code == dlgReplacePrompt) {
            points.emplace_back(screenPointColumn(arg), screenPointRow(arg));
        }
    };
    e.runCommand(cmReplace, 0, false);
    EXPECT_EQ(e.text(), "a x b YY c x d x");
    EXPECT_EQ(dialogs.codes, (std::vector<std::uint16_t>{dlgReplace, dlgReplacePrompt,
                                                         dlgReplacePrompt, dlgReplacePrompt}));
    // The prompt is given the hardware cursor's place: the end of the occurrence.
    EXPECT_EQ(points, (std::vector<std::pair<int, int>>{{3, 0}, {7, 0}, {12, 0}}));
    // The dialog's options did not hold this flag; the replace command adds it, and a later search
    // again therefore replaces too.
    EXPECT_TRUE(searchSettings.options & findDoReplace);
}

TEST_F(SearchTest, ReplaceAllWithoutPromptEndsSilently) {
    ScriptedDialogs dialogs;
    EditorCore e(256);
    setUp(e, "|the cat and the dog and the end");
    settings("the", "a", findReplaceAll | findDoReplace | findWholeWords);
    e.markers[0] = 30; // the "e" of "end"
    e.runCommand(cmSearchAgain, 0, false);
    EXPECT_EQ(e.text(), "a cat and a dog and a end");
    // Three replacements before the marker take two bytes away each: 30 - 3 * 2 = 24, the same
    // character as before.
    EXPECT_EQ(e.markers[0], 24);
    EXPECT_TRUE(dialogs.codes.empty());
    e.runCommand(cmSearchAgain, 0, false); // nothing left: still no message
    EXPECT_TRUE(dialogs.codes.empty());
}

TEST_F(SearchTest, ReplaceThatContainsTheFindTextDoesNotLoop) {
    EditorCore e(256);
    setUp(e, "|aaa");
    settings("a", "aa", findReplaceAll | findDoReplace);
    e.runCommand(cmSearchAgain, 0, false);
    // The search goes on behind each replacement, so the three letters become six. Going on from
    // the replacement's start would find its own letters again.
    EXPECT_EQ(e.text(), "aaaaaa");
}

TEST_F(SearchTest, RefusedReplacementsPastTheMarginAreSkipped) {
    ScriptedDialogs dialogs;
    EditorCore e(256);
    e.wordWrap = true;
    e.rightMargin = 12;
    setUp(e, "|ab\r\n0123456789ab\r\nab");
    settings("ab", "abcd", findReplaceAll | findDoReplace);
    e.runCommand(cmSearchAgain, 0, false);
    // The middle line is exactly 12 columns wide and would grow to 14, so its replacement is
    // refused with one message. The run goes on to the last line, which has room.
    EXPECT_EQ(e.text(), "abcd\r\n0123456789ab\r\nabcd");
    EXPECT_EQ(dialogs.codes, std::vector<std::uint16_t>{dlgReplaceNoRoom});
}

TEST_F(SearchTest, ReplaceAllAgreesWithAStringModel) {
    ScriptedDialogs dialogs;
    std::mt19937 random(1234);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // Folds ASCII letters alone, so the accented byte 82 matches nothing but itself.
    auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const char* pieces[] = {"ab", "Ab", "b", " ", "a.", "\r\n", "ba", "AB", "\x82"};
        std::string text;
        for (int i = pick(30); i > 0; --i)
            text += pieces[pick(9)];
        // The find text has one to three bytes and is never empty. The replacement may be, which
        // makes the run a deletion.
        std::string find;
        for (int i = pick(3) + 1; i > 0; --i)
            find += "aAb.\x82"[pick(5)];
        std::string with;
        for (int i = pick(4); i > 0; --i)
            with += "xyA"[pick(3)];
        std::uint16_t options = findReplaceAll | findDoReplace;
        if (pick(2))
            options |= findCaseSensitive;
        if (pick(2))
            options |= findWholeWords;
        std::size_t start = static_cast<std::size_t>(pick(static_cast<int>(text.size()) + 1));

        // The model: left to right from the start, each search on the text as it now is.
        std::string model = text;
        for (std::size_t p = start;;) {
            std::size_t hit = std::string::npos;
            // Written as a sum because model.size() - find.size() would wrap round when the find
            // text is the longer one.
            for (std::size_t i = p; i + find.size() <= model.size(); ++i) {
                bool same = true;
                for (std::size_t k = 0; k < find.size() && same; ++k)
                    same = (options & findCaseSensitive) ? model[i + k] == find[k]
                                                         : fold(model[i + k]) == fold(find[k]);
                if (!same)
                    continue;
                // The cast makes byte 82 count as 130. As a signed char it would be negative and
                // so not a word character.
                auto word = [&](std::size_t q) { return static_cast<std::uint8_t>(model[q]) > 32; };
                // The neighbours are read from the text as already replaced, so an earlier
                // replacement can decide whether a later hit is a whole word. The ends of the text
                // are tested before indexing.
                if ((options & findWholeWords) &&
                    ((i > 0 && word(i - 1)) ||
                     (i + find.size() < model.size() && word(i + find.size()))))
                    continue;
                hit = i;
                break;
            }
            if (hit == std::string::npos)
                break;
            model.replace(hit, find.size(), with);
            // Going on behind the replacement keeps the text just put in from being searched, and
            // moves on by the hit alone when the replacement is empty.
            p = hit + with.size();
        }

        EditorCore e(4096);
        e.kind = TextKind::Cp437; // the model's bytes: 82 is one letter, as in an old PC file
        editor_test::load(e, text, static_cast<std::uint16_t>(start));
        settings(find.c_str(), with.c_str(), options);
        e.runCommand(cmSearchAgain, 0, false);
        ASSERT_EQ(e.text(), model) << "find [" << find << "] with [" << with << "]";
        ASSERT_TRUE(invariantsHold(e));
    }
    EXPECT_TRUE(dialogs.codes.empty()); // a replace-all never says "not found"
}

TEST_F(SearchTest, AUtf8TextIsSearchedForTheDialogsCharactersByWholeCharacters) {
    // The dialogs give code page 437 bytes: 82 is e acute, 90 capital E acute, 81 u umlaut.
    struct Case {
        const char* text;
        const char* find;
        bool matchCase;
        std::uint16_t start;  // 0xFFFF: not found
        std::uint16_t length; // the bytes found
    };
    // Lengths are in bytes of the text, not of the find text: four bytes typed in the dialog match
    // the five of "café". In the third case the plain e is at 4, after an e, a two-byte mark and a
    // blank. In the last one the byte E6 also begins the text's first character, which must not
    // count as a match.
    const Case cases[] = {
        {"caf\xC3\xA9", "caf\x82", true, 0, 5},
        {"cafe\xCC\x81 caf\xC3\xA9", "cafe", true, 0xFFFF, 0}, // never the e of e + mark
        {"e\xCC\x81 e", "e", true, 4, 1},
        {"e\xCC\x81", "\x82", true, 0xFFFF, 0}, // another form of the letter: not the same
        {"x CAF\xC3\x89", "caf\x82", false, 2, 5},
        {"\xC3\xBC"
         "ber",
         "\x9A"
         "BER",
         false, 0, 5},                                         // U umlaut folds to u umlaut
        {"\xCF\x83", "\xE4", false, 0, 2},                     // capital sigma to small sigma
        {"o\xE2\x84\xAA", "ok", false, 0, 4},                  // the Kelvin sign folds to k
        {"\xE6\x97\xA5\xE6\x9C\xAC", "\xE6", true, 0xFFFF, 0}, // no byte of a character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SCOPED_TRACE(c.find);
        ScriptedDialogs dialogs;
        EditorCore e(256);
        editor_test::load(e, c.text);
        ASSERT_EQ(e.kind, TextKind::Utf8);
        settings(c.find, "", c.matchCase ? findCaseSensitive : 0);
        e.runCommand(cmSearchAgain, 0, false);
        if (c.start == 0xFFFF) {
            EXPECT_EQ(dialogs.codes, std::vector<std::uint16_t>{dlgNotFound});
            // A failed search leaves nothing selected.
            EXPECT_EQ(e.selStart, e.selEnd);
        } else {
            EXPECT_TRUE(dialogs.codes.empty());
            EXPECT_EQ(e.selStart, c.start);
            EXPECT_EQ(e.selEnd, c.start + c.length);
        }
    }
}

TEST_F(SearchTest, AReplacementGoesIntoAUtf8TextAsUtf8AndInPlaceOfWhatWasFound) {
    ScriptedDialogs dialogs;
    EditorCore e(256);
    editor_test::load(e, "Caf\xC3\xA9s, caf\xC3\xA9 \xE2\x84\xAA");
    // The first word matches when folded but is followed by an s, so the whole-word rule passes it
    // over. The second is replaced, and the accented byte of the replacement becomes two bytes in
    // the text.
    settings("CAF\x90", "th\x82",
             findDoReplace | findReplaceAll | findWholeWords); // whole words, any case
    e.runCommand(cmSearchAgain, 0, false);
    EXPECT_EQ(e.text(), "Caf\xC3\xA9s, th\xC3\xA9 \xE2\x84\xAA");
    settings("k", "K", findDoReplace | findReplaceAll);
    e.setSelection(0, 0, false);
    e.runCommand(cmSearchAgain, 0, false);
    EXPECT_EQ(e.text(), "Caf\xC3\xA9s, th\xC3\xA9 K"); // three bytes found, one put back
    EXPECT_TRUE(invariantsHold(e));
    // Word wrap counts the replacement's cells against the margin, not its bytes: two accented
    // letters for two plain ones still end at column 10.
    load(e, "12345678ab", 0);
    e.wordWrap = true;
    e.rightMargin = 10;
    e.setSelection(8, 10, false);
    e.replaceSelection("ab", "\xC3\xA9\xC3\xA9");
    EXPECT_EQ(e.text(), "12345678\xC3\xA9\xC3\xA9");
    EXPECT_TRUE(dialogs.codes.empty());
    // The two accented letters fill bytes 8 to 12 but two cells. The two wide characters would
    // need four cells and end at column 12, past the margin of 10.
    e.setSelection(8, 12, false);
    e.replaceSelection("\xC3\xA9\xC3\xA9", "\xE6\x97\xA5\xE6\x9C\xAC"); // two cells more
    EXPECT_EQ(dialogs.codes, std::vector<std::uint16_t>{dlgReplaceNoRoom});
}
