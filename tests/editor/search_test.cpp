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
    test_support::ScopedValue<SearchSettings> fresh{searchSettings, SearchSettings{}};
};

void settings(const char* find, const char* replace, std::uint16_t options) {
    searchSettings.findText.assign(find);
    searchSettings.replaceText.assign(replace);
    searchSettings.options = options;
}

} // namespace

TEST_F(SearchTest, InitialOptionsPromptAndKeepBackups) {
    EXPECT_EQ(searchSettings.options, 0x0104);
}

TEST_F(SearchTest, ScansReportTheFirstPlaceOrNone) {
    struct Case {
        const char* block;
        const char* text;
        bool folded;
        std::uint16_t offset;
    };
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
    while (e.search("Ab", 0))
        ++count;
    EXPECT_EQ(count, 4);
    setUp(e, "|ab AB");
    EXPECT_TRUE(e.search("AB", findCaseSensitive));
    EXPECT_EQ(e.selStart, 3);
}

TEST_F(SearchTest, FindThenSearchAgainGoesForwardWithoutWrapping) {
    ScriptedDialogs dialogs;
    EditorCore e(256);
    setUp(e, "one two one two one");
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
    EXPECT_EQ(searchSettings.options, findCaseSensitive);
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
    dialogs.answers = {cmOK, cmNo, cmYes, cmCancel};
    std::vector<std::pair<int, int>> points;
    dialogs.edit = [&](std::uint16_t code, void* arg) {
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
    EXPECT_EQ(e.text(), "abcd\r\n0123456789ab\r\nabcd");
    EXPECT_EQ(dialogs.codes, std::vector<std::uint16_t>{dlgReplaceNoRoom});
}

TEST_F(SearchTest, ReplaceAllAgreesWithAStringModel) {
    ScriptedDialogs dialogs;
    std::mt19937 random(1234);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const char* pieces[] = {"ab", "Ab", "b", " ", "a.", "\r\n", "ba", "AB", "\x82"};
        std::string text;
        for (int i = pick(30); i > 0; --i)
            text += pieces[pick(9)];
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
            for (std::size_t i = p; i + find.size() <= model.size(); ++i) {
                bool same = true;
                for (std::size_t k = 0; k < find.size() && same; ++k)
                    same = (options & findCaseSensitive) ? model[i + k] == find[k]
                                                         : fold(model[i + k]) == fold(find[k]);
                if (!same)
                    continue;
                auto word = [&](std::size_t q) { return static_cast<std::uint8_t>(model[q]) > 32; };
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
            p = hit + with.size();
        }

        EditorCore e(4096);
        editor_test::load(e, text, static_cast<std::uint16_t>(start));
        settings(find.c_str(), with.c_str(), options);
        e.runCommand(cmSearchAgain, 0, false);
        ASSERT_EQ(e.text(), model) << "find [" << find << "] with [" << with << "]";
        ASSERT_TRUE(invariantsHold(e));
    }
    EXPECT_TRUE(dialogs.codes.empty()); // a replace-all never says "not found"
}
