#include <cstring>

#include <gtest/gtest.h>

#include "editor/commands.h"
#include "editor/editor_core.h"
#include "editor/editor_settings.h"
#include "tests/editor/editor_test_support.h"

using namespace editor;
using editor_test::invariantsHold;
using editor_test::picture;
using editor_test::ScriptedDialogs;
using editor_test::setUp;

namespace {

// Each test starts from the settings a fresh program has.
struct SearchTest : ::testing::Test {
    void SetUp() override { searchSettings = SearchSettings{}; }
    void TearDown() override { searchSettings = SearchSettings{}; }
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
    EditorDialogHook::install(nullptr);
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
