// The built-in spell check on the headless screen: the word walk, each choice of the dialog,
// where the dialog goes, the list's two-click rule, and the engine's errors, with dictionaries
// made for each test in a fresh temporary directory.

#include "editor_spell/spell_edit_window.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <dirent.h>

#include <gtest/gtest.h>

#include "editor/file_text_editor.h"
#include "editor/text/commands.h"
#include "editor/text/dialog_hook.h"
#include "editor/text/editor_core.h"
#include "editor_spell/spell_check_dialog.h"
#include "platform/screen/headless.h"
#include "platform/screen/keys.h"
#include "platform/ui/application.h"
#include "platform/ui/desktop.h"
#include "platform/ui/input_line.h"
#include "platform/ui/stream.h"
#include "spelling/spell_engine.h"
#include "tests/spelling/lock_holder.h"
#include "tests/spelling/spelling_fixture.h"
#include "tests/support/editor_globals.h"
#include "tests/support/scoped_variable.h"

namespace {

using editor_spell::SpellCheckDialog;
using editor_spell::SpellEditWindow;
using spelling_test::TempDir;

const std::vector<std::string> knownWords = {
    "hello", "world",       "this",    "is",    "a",    "test", "of",   "the",  "it",   "fine",
    "don't", "rock'n'roll", "testing", "words", "line", "here", "word", "wold", "would"};

// One showing of the dialog as the test saw it.
struct Showing {
    std::string wordLine;
    std::string original;
    ui::Rect bounds;
    std::uint16_t selStart = 0;
    std::uint16_t selEnd = 0;
    bool cursorShown = false;
};

// A dialog that tells its window when it goes.
class TestDialog : public SpellCheckDialog {
public:
    TestDialog(ui::Point area, SpellCheckDialog*& slot)
        : SpellCheckDialog(area)
        , self(slot) {
        self = this;
    }
    ~TestDialog() override { self = nullptr; }
    SpellCheckDialog*& self;
};

// The window with the dialog and the error box in reach of the test.
class TestWindow : public SpellEditWindow {
public:
    using SpellEditWindow::SpellEditWindow;
    std::unique_ptr<SpellCheckDialog> createDialog(std::uint16_t& code,
                                                   std::string& name) override {
        auto d = std::make_unique<TestDialog>(owner->size, dialog);
        if (!d->start(code, name))
            return nullptr;
        return d;
    }
    void ShowSpellError(std::uint16_t code, const std::string& text) override {
        errors.push_back(editor_spell::spellErrorText(code, text));
    }
    SpellCheckDialog* dialog = nullptr;
    std::vector<std::string> errors;
};

int openDescriptors() {
    int n = 0;
    if (DIR* d = ::opendir("/proc/self/fd")) {
        while (::readdir(d))
            ++n;
        ::closedir(d);
    }
    return n;
}

class SpellRun : public ::testing::Test {
protected:
    void SetUp() override {
        master = spelling_test::MakeMain(dir, "MASTER.SPL", knownWords);
        supplemental = spelling_test::MakeSupplemental(dir, "AUXILARY.SPL", 4000);
        editor_spell::setSpellDictionaries({master, supplemental, ""});
        app = std::make_unique<ui::Application>(device);
        app->initViews();
        window = app->desktop->insert(
            std::make_unique<TestWindow>(app->desktop->getExtent(), "", ui::wnNoNumber));
    }
    void TearDown() override { app.reset(); }

    void setText(const std::string& text) {
        editor::EditorCore& e = *window->editor;
        e.setSelection(0, e.textLength, false);
        e.insertText(text);
        e.setSelection(0, 0, false);
    }
    std::string text() const { return window->editor->text(); }

    // Answers the showings in order: each answer first records what the dialog shows, then
    // queues its keys. A box at the end of the run is recorded as a showing too.
    void answer(std::function<void()> keys) {
        app->atInputEnd([this, keys] {
            Showing s;
            if (window->dialog && window->dialog->owner) {
                s.wordLine = window->dialog->wordLine->text();
                s.original = window->dialog->originalWord;
                s.bounds = window->dialog->getBounds();
            } else {
                s.wordLine = screenText();
            }
            s.selStart = window->editor->selStart;
            s.selEnd = window->editor->selEnd;
            s.cursorShown = window->editor->cursorVisible();
            shown.push_back(s);
            keys();
        });
    }
    void answerKey(std::uint16_t key) {
        answer([this, key] { device.pushKey(key); });
    }
    // Lets one event reach the dialog (which computes its suggestions) before the next answer.
    void settle() {
        app->atInputEnd([] {});
    }
    std::string screenText() {
        std::string s;
        for (int y = 0; y < device.screen().rows(); ++y) {
            for (const screen::Cell& c : device.screen().row(y))
                s += static_cast<char>(c.ch);
            s += '\n';
        }
        return s;
    }
    void run() { window->runSpellCheck(); }
    void click(int row, int col) {
        screen::MouseEvent down;
        down.action = screen::MouseAction::Down;
        down.row = row;
        down.col = col;
        down.button = down.buttons = 1;
        device.pushMouse(down);
        screen::MouseEvent up = down;
        up.action = screen::MouseAction::Up;
        up.buttons = 0;
        device.pushMouse(up);
    }
    // A new engine on the same files: does it know the word?
    bool knownLater(const std::string& word) {
        std::uint16_t code = 0;
        std::string name;
        auto engine = spelling::SpellEngine::Open(master, supplemental, 10, 10, code, name);
        return engine && engine->LookupWord(word);
    }

    // The editor's own questions go unanswered (Cancel) here, whatever ran before.
    test_support::ScopedDialogHook silent{nullptr};
    TempDir dir;
    std::string master;
    std::string supplemental;
    screen::HeadlessDevice device{80, 25};
    std::unique_ptr<ui::Application> app;
    TestWindow* window = nullptr;
    std::vector<Showing> shown;
    std::string second; // a suggestion a test remembers
};

struct WalkCase {
    const char* text;
    std::vector<std::pair<std::uint16_t, std::string>> words;
};

TEST(NextWord, TakesLettersDigitsAndApostrophesUpToTheTextsEnd) {
    const std::string longRun(300, 'x');
    const WalkCase cases[] = {
        {"", {}},
        {" \r\n\t ,.;", {}},
        {"it's don't rock'n'roll", {{0, "it's"}, {5, "don't"}, {11, "rock'n'roll"}}},
        {"21st 1990, a-b", {{0, "21st"}, {5, "1990"}, {11, "a"}, {13, "b"}}},
        {"  end", {{2, "end"}}},
        {"x\r\ny", {{0, "x"}, {3, "y"}}},
        {"\x82t\xe9 caf\x82", {{1, "t"}, {4, "caf"}}},
    };
    for (const WalkCase& c : cases) {
        editor::EditorCore core(1000);
        core.insertText(std::string_view(c.text));
        std::uint16_t scan = 0, start = 0;
        std::string word;
        std::vector<std::pair<std::uint16_t, std::string>> got;
        while (editor_spell::nextWord(core, scan, start, word)) {
            got.emplace_back(start, word);
            EXPECT_EQ(scan, start + word.size()) << c.text;
        }
        EXPECT_EQ(got, c.words) << c.text;
        EXPECT_EQ(scan, core.textLength) << c.text;
    }

    // A run longer than 255 characters is passed over whole, its text cut at 255.
    editor::EditorCore core(1000);
    core.insertText(longRun + " y");
    std::uint16_t scan = 0, start = 0;
    std::string word;
    ASSERT_TRUE(editor_spell::nextWord(core, scan, start, word));
    EXPECT_EQ(word, std::string(255, 'x'));
    EXPECT_EQ(scan, 300);
    ASSERT_TRUE(editor_spell::nextWord(core, scan, start, word));
    EXPECT_EQ(word, "y");
}

TEST(NextWord, ALongUtf8WordIsCutWhereACharacterEnds) {
    std::string longWord;
    for (int i = 0; i < 200; ++i)
        longWord += "e\xCC\x81"; // three bytes a character
    std::uint16_t scan = 0, start = 0;
    std::string word;
    ASSERT_TRUE(editor_spell::nextWord(longWord + " y", editor::TextKind::Utf8, scan, start, word));
    EXPECT_EQ(word, longWord.substr(0, 255));
    EXPECT_EQ(scan, 600);
    longWord.insert(0, "x");
    scan = 0;
    ASSERT_TRUE(editor_spell::nextWord(longWord, editor::TextKind::Utf8, scan, start, word));
    EXPECT_EQ(word, longWord.substr(0, 253));
}

TEST(SpellErrorText, NumberInFourPlaces) {
    EXPECT_EQ(editor_spell::spellErrorText(2, "C:\\SPELL\\MASTER.SPL"),
              "Error    2: C:\\SPELL\\MASTER.SPL");
    EXPECT_EQ(editor_spell::spellErrorText(805, ""), "Error  805: ");
    EXPECT_EQ(editor_spell::spellErrorText(65535, "x"), "Error 65535: x");
}

TEST_F(SpellRun, DialogLayoutAndPlacement) {
    std::uint16_t code = 0;
    std::string name;
    auto d = SpellCheckDialog::create(ui::Point{80, 23}, code, name);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->getBounds(), ui::Rect(24, 9, 79, 22));
    EXPECT_EQ(d->title, "Spell Checker");
    EXPECT_EQ(editor_spell::dialogTopBounds(ui::Point{80, 23}), ui::Rect(24, 1, 79, 14));
    EXPECT_EQ(d->current, d->wordLine);
    EXPECT_TRUE(ui::View::commandEnabled(editor_spell::cmSpellReplace));
    EXPECT_EQ(d->wordLine->getBounds(), ui::Rect(31, 1, 53, 2));
    EXPECT_EQ(d->wordLine->maxLength(), 32u);
    EXPECT_EQ(d->list->getBounds(), ui::Rect(2, 2, 26, 12));
    EXPECT_TRUE(d->engine->HasOptions(spelling::SuggestSplits));
    EXPECT_FALSE(d->engine->HasOptions(spelling::CheckOrdinals));
}

TEST_F(SpellRun, ReplaceContinuesAfterTheNewTextAndClosesTheEngine) {
    setText("Hello wrold, tset 21st 1990 it's don't rock'n'roll. teh");
    const int before = openDescriptors();
    // wrold -> world (shorter text than typed: same length), tset -> "testing test" (longer, and
    // not checked again), teh -> "a" (shorter).
    answer([this] {
        device.pushText("world");
        device.pushKey(screen::kbEnter);
    });
    answer([this] {
        device.pushText("testing tset");
        device.pushKey(screen::kbEnter);
    });
    answer([this] {
        device.pushText("a");
        device.pushKey(screen::kbEnter);
    });
    run();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].original, "wrold");
    EXPECT_EQ(shown[0].wordLine, "wrold");
    EXPECT_EQ(shown[0].selStart, 6);
    EXPECT_EQ(shown[0].selEnd, 11);
    EXPECT_EQ(shown[1].original, "tset");
    EXPECT_EQ(shown[2].original, "teh");
    EXPECT_EQ(text(), "Hello world, testing tset 21st 1990 it's don't rock'n'roll. a");
    EXPECT_EQ(window->editor->selStart, window->editor->selEnd);
    EXPECT_EQ(openDescriptors(), before) << "the engine's files are still open";
    EXPECT_TRUE(window->errors.empty());

    // Each correction is a change of its own for undo, the last one first.
    const char* const undone[] = {
        "Hello world, testing tset 21st 1990 it's don't rock'n'roll. teh",
        "Hello world, tset 21st 1990 it's don't rock'n'roll. teh",
        "Hello wrold, tset 21st 1990 it's don't rock'n'roll. teh",
    };
    for (const char* t : undone) {
        window->editor->runCommand(editor::cmUndo, 0, false);
        EXPECT_EQ(text(), t);
    }
}

TEST_F(SpellRun, SkipIgnoreAndAddActOnTheWordLine) {
    setText("zorp blick zorp blick quux");
    answerKey(screen::kbAltI); // zorp ignored for the run
    answerKey(screen::kbAltS); // blick skipped
    answerKey(screen::kbAltS); // blick again
    answer([this] {
        device.pushText("Quuxy");
        device.pushKey(screen::kbAltA);
    });
    run();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].original, "zorp");
    EXPECT_EQ(shown[1].original, "blick");
    EXPECT_EQ(shown[2].original, "blick");
    EXPECT_EQ(shown[3].original, "quux");
    EXPECT_EQ(text(), "zorp blick zorp blick quux");
    EXPECT_TRUE(knownLater("quuxy"));
    EXPECT_FALSE(knownLater("quux"));
    EXPECT_FALSE(knownLater("zorp"));

    // A new run has a new ignore list.
    shown.clear();
    setText("zorp quuxy");
    answerKey(screen::kbEsc);
    run();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].original, "zorp");
}

TEST_F(SpellRun, CancelStopsAtOnceAndDropsTheSelection) {
    setText("one two three");
    answerKey(screen::kbAltS);
    answerKey(screen::kbEsc);
    run();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].original, "two");
    EXPECT_EQ(window->editor->selStart, window->editor->selEnd);
    EXPECT_EQ(window->editor->cursor, 7);
}

TEST_F(SpellRun, NoUnknownWordShowsTheBoxButASkippedOneDoesNot) {
    for (const char* doc : {"", "Hello world, it's 21st 1990."}) {
        shown.clear();
        setText(doc);
        answerKey(screen::kbEnter);
        run();
        ASSERT_EQ(shown.size(), 1u) << doc;
        EXPECT_NE(shown[0].wordLine.find("There were no misspelled words."), std::string::npos)
            << doc;
    }
    shown.clear();
    setText("hello zorp");
    answerKey(screen::kbAltS);
    answerKey(screen::kbEnter); // would answer a box, if one came
    run();
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(SpellRun, DialogMovesUpWhenTheWordIsBelowItsTop) {
    std::string doc = "zorp";
    for (int i = 0; i < 15; ++i)
        doc += "\r\nhello";
    doc += "\r\nquux";
    setText(doc);
    answerKey(screen::kbAltS);
    answerKey(screen::kbAltS);
    run();
    ASSERT_EQ(shown.size(), 2u);
    // The first word is above the dialog's top, the last one below it.
    const ui::Point area = app->desktop->size;
    EXPECT_EQ(shown[0].bounds, editor_spell::dialogHomeBounds(area));
    EXPECT_EQ(shown[1].bounds, ui::Rect(area.x - 56, 1, area.x - 1, 14));
}

TEST_F(SpellRun, AWordBelowTheWindowIsScrolledIntoView) {
    std::string doc;
    for (int i = 0; i < 60; ++i)
        doc += "hello\r\n";
    doc += "zorp";
    setText(doc);
    answerKey(screen::kbEsc);
    run();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].cursorShown);
    EXPECT_GT(window->editor->scrollLine, 0);
    EXPECT_EQ(shown[0].bounds,
              ui::Rect(app->desktop->size.x - 56, 1, app->desktop->size.x - 1, 14));
}

TEST_F(SpellRun, SuggestionsFillTheWordLineAndOriginalPutsTheWordBack) {
    setText("wrold");
    settle();
    answer([this] {
        ASSERT_GT(window->dialog->list->count, 1);
        second = window->dialog->list->getText(0);
        EXPECT_NE(second, "");
        EXPECT_EQ(window->dialog->wordLine->text(), "wrold");
        device.pushKey(screen::kbTab); // into the list: its item shows in the word line
    });
    answer([this] {
        EXPECT_EQ(window->dialog->wordLine->text(), second);
        device.pushKey(screen::kbAltO);
    });
    settle();
    answer([this] {
        EXPECT_EQ(window->dialog->wordLine->text(), "wrold");
        EXPECT_EQ(window->dialog->list->focused, 0);
        EXPECT_FALSE(window->dialog->suggestionsDue);
        device.pushKey(screen::kbShiftTab);
        device.pushKey(screen::kbTab);   // back into the list, whose item fills the word line
        device.pushKey(screen::kbEnter); // and Replace, the default button
    });
    run();
    EXPECT_EQ(text(), second);
}

TEST_F(SpellRun, GuessAllSuggestsForTheTypedText) {
    setText("zzzz");
    settle();
    answer([this] {
        EXPECT_EQ(window->dialog->list->count, 0);
        device.pushText("wrld");
        device.pushKey(screen::kbAltG);
    });
    answer([this] {
        std::vector<std::string> items;
        for (int i = 0; i < window->dialog->list->count; ++i)
            items.push_back(window->dialog->list->getText(i));
        EXPECT_NE(std::find(items.begin(), items.end(), "world"), items.end());
        EXPECT_EQ(window->dialog->wordLine->text(), "wrld"); // GuessAll leaves the line alone
        device.pushKey(screen::kbEsc);
    });
    run();
    EXPECT_EQ(text(), "zzzz");
}

TEST_F(SpellRun, TheDialogKeepsTheClassicOrderUnlessAskedForTheRanked) {
    // hte has no word of its first letter near it; only the ranked order looks under T.
    struct Case {
        const char* order; // ZEPSPELL_ORDER, nullptr for unset
        const char* first; // the first suggestion, "" for none
    };
    const Case cases[] = {{nullptr, ""}, {"classic", ""}, {"ranked", "the"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order == nullptr ? "(unset)" : c.order);
        test_support::ScopedVariable order("ZEPSPELL_ORDER", c.order);
        setText("hte");
        settle();
        std::string first = "(not shown)";
        answer([this, &first] {
            first = window->dialog->list->count > 0 ? window->dialog->list->getText(0) : "";
            device.pushKey(screen::kbEsc);
        });
        run();
        EXPECT_EQ(first, c.first);
    }
}

TEST_F(SpellRun, SecondClickOnASuggestionReplaces) {
    setText("wrold hello");
    settle();
    answer([this] {
        ASSERT_GE(window->dialog->list->count, 2);
        ui::Rect b = window->dialog->getBounds();
        ui::Point origin = app->desktop->makeGlobal(b.a);
        // The list starts at (2, 2) in the dialog; its second item is one row down.
        second = window->dialog->list->getText(1);
        click(origin.y + 3, origin.x + 4);
    });
    answer([this] {
        EXPECT_EQ(window->dialog->wordLine->text(), second);
        EXPECT_EQ(text(), "wrold hello");
        ui::Point origin = app->desktop->makeGlobal(window->dialog->getBounds().a);
        click(origin.y + 3, origin.x + 4);
    });
    run();
    EXPECT_EQ(text(), second + " hello");
}

TEST_F(SpellRun, MissingMainDictionaryIsReportedWithItsPath) {
    editor_spell::setSpellDictionaries({dir.File("NONE.SPL"), supplemental, ""});
    setText("zorp");
    run();
    ASSERT_EQ(window->errors.size(), 1u);
    EXPECT_EQ(window->errors[0], "Error    2: " + dir.File("NONE.SPL"));
}

TEST_F(SpellRun, AddThatCannotBeStoredIsToldOnceAndTheWordStandsForTheRun) {
    // A user list with room for no word at all.
    supplemental = spelling_test::MakeSupplemental(dir, "FULL.SPL", 1);
    editor_spell::setSpellDictionaries({master, supplemental, ""});
    setText("zorp blick quux");
    answerKey(screen::kbAltA);
    answer([this] {
        EXPECT_NE(screenText().find("is full."), std::string::npos) << screenText();
        EXPECT_NE(screenText().find("The word is accepted for this check."), std::string::npos);
        device.pushKey(screen::kbEnter);
    });
    answerKey(screen::kbAltA); // blick: the same reason is not told again
    answerKey(screen::kbAltS); // quux: the dialog goes on as before
    run();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[2].original, "blick");
    EXPECT_EQ(shown[3].original, "quux");
    EXPECT_TRUE(window->errors.empty());
    // Later in the run the word passes; a new run, with a new engine, asks again.
    shown.clear();
    setText("zorp quux zorp");
    answerKey(screen::kbAltA);
    answer([this] {
        EXPECT_NE(screenText().find("is full."), std::string::npos) << screenText();
        device.pushKey(screen::kbEnter);
    });
    answerKey(screen::kbAltS);
    run();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2].original, "quux");
    EXPECT_FALSE(knownLater("zorp"));
}

TEST_F(SpellRun, AddWithoutAnyUserDictionaryMakesTheUsersOwn) {
    const std::string personal = dir.File("data/quibren/AUXILARY.SPL");
    editor_spell::setSpellDictionaries({master, "", personal});
    setText("zorp blick");
    answerKey(screen::kbAltA);
    answerKey(screen::kbEsc);
    run();
    EXPECT_EQ(shown.size(), 2u);
    supplemental = personal;
    EXPECT_TRUE(knownLater("zorp"));
}

TEST_F(SpellRun, LockedSupplementalAsksToRetry) {
    spelling_test::LockHolder holder(supplemental, 84, 1);
    setText("zorp blick");
    answerKey(screen::kbAltA);
    // After the silent retries the question comes up; Cancel gives up.
    answer([this] {
        EXPECT_NE(screenText().find("Someone else is using"), std::string::npos) << screenText();
        EXPECT_NE(screenText().find("Try again?"), std::string::npos);
        device.pushKey(screen::kbEsc);
    });
    // The word is not added, and the check goes on.
    answer([this] {
        EXPECT_NE(screenText().find("is in use by someone else."), std::string::npos)
            << screenText();
        device.pushKey(screen::kbEnter);
    });
    answerKey(screen::kbEsc);
    run();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[3].original, "blick");
    holder.Release();
    EXPECT_FALSE(knownLater("zorp"));
}

TEST_F(SpellRun, RefusedReplacementGoesOnAfterTheWord) {
    window->editor->wordWrap = true;
    window->editor->rightMargin = 10;
    setText("abc wrold zorp");
    answerKey(screen::kbAltS);
    answer([this] {
        device.pushText("worldwideweb");
        device.pushKey(screen::kbEnter);
    });
    answerKey(screen::kbAltS);
    run();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2].original, "zorp");
    EXPECT_EQ(text(), "abc wrold zorp");
}

TEST_F(SpellRun, SpellCheckCommandReachesTheWindow) {
    setText("zorp");
    answerKey(screen::kbEsc);
    ui::Event e = ui::Event::command(editor::cmSpellCheck);
    window->handleEvent(e);
    EXPECT_EQ(e.what, ui::evNothing);
    EXPECT_EQ(shown.size(), 1u);
}

// A UTF-8 text meets the engine and the dialog in code page 437: cafe with a combining acute
// is the same word as the precomposed one, a word with a letter the code page lacks is passed
// over, and what goes back into the text is UTF-8.
class Utf8SpellRun : public SpellRun {
protected:
    void SetUp() override {
        SpellRun::SetUp();
        // The main dictionaries hold A to Z only; the accented words are the user's.
        std::uint16_t code = 0;
        std::string name;
        auto engine = spelling::SpellEngine::Open(master, supplemental, 10, 10, code, name);
        ASSERT_TRUE(engine);
        ASSERT_EQ(engine->AddWord("caf\x82"), 0);
        ASSERT_EQ(engine->AddWord("na\x8Bve"), 0);
    }
    // What the screen shows in the view's cells, as UTF-8.
    std::string shownIn(const ui::View& view) {
        std::string s;
        const ui::Point at = view.makeGlobal(ui::Point{0, 0});
        for (int y = 0; y < view.size.y; ++y, s += '\n')
            for (int x = 0; x < view.size.x; ++x)
                s += device.textAt(at.y + y, at.x + x);
        return s;
    }
};

TEST_F(Utf8SpellRun, WordsAreCheckedShownAndReplacedByCharacter) {
    setText("caf\xC3\xA9 cafe\xCC\x81 \xC5\x81\xC3\xB3"
            "d\xC5\xBA \xE6\xBC\xA2\xE5\xAD\x97 "
            "caf\xC3\xA8 na\xC3\xAFv d\xE2\x80\x99nt z\xC3\xB6rp z\xC3\xB6rp "
            "zo\xCC\x88rp w\xC3\xB6rld");
    ASSERT_EQ(window->editor->kind, editor::TextKind::Utf8);
    settle();
    // cafe with an accent it has no word for: shown as it stands, with the right word offered.
    answer([this] {
        EXPECT_EQ(window->dialog->wordLine->text(), "caf\x8A");
        // On the screen, in the dialog's own line and list.
        EXPECT_NE(shownIn(*window->dialog->wordLine).find("caf\xC3\xA8"), std::string::npos);
        EXPECT_NE(shownIn(*window->dialog->list).find("caf\xC3\xA9"), std::string::npos);
        std::vector<std::string> items;
        for (int i = 0; i < window->dialog->list->count; ++i)
            items.push_back(window->dialog->list->getText(i));
        EXPECT_NE(std::find(items.begin(), items.end(), "caf\x82"), items.end());
        device.pushText("caf\x82");
        device.pushKey(screen::kbEnter);
    });
    // A replacement typed at the terminal, in UTF-8.
    answer([this] {
        device.pushBytes("na\xC3\xAFve");
        device.pushKey(screen::kbEnter);
    });
    // The typographic apostrophe of the word comes back in its replacement.
    answer([this] {
        EXPECT_EQ(window->dialog->wordLine->text(), "d'nt");
        device.pushText("don't");
        device.pushKey(screen::kbEnter);
    });
    answerKey(screen::kbAltI); // zorp with o umlaut, precomposed: ignored, so its decomposed
                               // form passes too
    answer([this] {
        EXPECT_EQ(window->dialog->originalWord, "w\x94rld");
        device.pushKey(screen::kbAltA);
    });
    run();
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[0].selStart, 28);
    EXPECT_EQ(shown[0].selEnd, 33);
    EXPECT_EQ(shown[3].original, "z\x94rp");
    EXPECT_EQ(text(), "caf\xC3\xA9 cafe\xCC\x81 \xC5\x81\xC3\xB3"
                      "d\xC5\xBA \xE6\xBC\xA2\xE5\xAD\x97 "
                      "caf\xC3\xA9 na\xC3\xAFve don\xE2\x80\x99t z\xC3\xB6rp z\xC3\xB6rp "
                      "zo\xCC\x88rp w\xC3\xB6rld");
    EXPECT_TRUE(knownLater("w\x94rld"));
}

TEST_F(Utf8SpellRun, ReplaceWithTheWordUnchangedKeepsItsBytes) {
    setText("zo\xCC\x88rp");
    answerKey(screen::kbEnter);
    run();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].original, "z\x94rp");
    EXPECT_EQ(text(), "zo\xCC\x88rp");
}

TEST_F(Utf8SpellRun, ACodePage437TextIsCheckedByteForByteAsEver) {
    window->editor->kind = editor::TextKind::Cp437;
    setText("caf\x82 zorp");
    answerKey(screen::kbAltS); // caf: the code page's letters are no word characters here
    answer([this] {
        device.pushText("w\x94rld");
        device.pushKey(screen::kbEnter);
    });
    run();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].original, "caf");
    EXPECT_EQ(text(), "caf\x82 w\x94rld");
}

TEST_F(SpellRun, StoredLikeAnEditWindowUnderItsOwnType) {
    editor::registerEditorStreamTypes(app->streamRegistry());
    editor_spell::registerSpellStreamTypes(app->streamRegistry());
    ui::MemoryStream out;
    out.setRegistry(&app->streamRegistry());
    out.putObject(window);
    ASSERT_TRUE(out.ok());
    ui::MemoryStream in(out.bytes());
    in.setRegistry(&app->streamRegistry());
    std::unique_ptr<ui::Streamable> back = in.getObject();
    ASSERT_TRUE(in.ok());
    auto* w = dynamic_cast<SpellEditWindow*>(back.get());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->streamType(), editor_spell::streamSpellEditWindow);
    ASSERT_NE(w->editor, nullptr);
    EXPECT_EQ(w->getBounds(), window->getBounds());
}

} // namespace
