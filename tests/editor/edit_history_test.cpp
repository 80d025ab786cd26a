// The edit history beside the one-level undo record: edit sequences undone to the loaded text
// and redone to the end, the record and the history taking turns, the bounds, and long random
// sessions that undo and redo everything.

#include "editor/text/edit_history.h"

#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/text/commands.h"
#include "editor/text/editor_core.h"
#include "editor/text/editor_settings.h"
#include "tests/editor/editor_test_support.h"

using namespace editor;
using editor_test::invariantsHold;
using editor_test::picture;
using editor_test::ScriptedDialogs;

namespace {

// A clock that stands still, so that justify's gaps and the stamps come out the same each run.
struct StillCore : EditorCore {
    StillCore()
        : EditorCore(maxTextSize) {}
    std::time_t now() const override { return 700000000; }
};

// A text core with a history, loaded the way a file is: the text at the block's end, the
// cursor at the start.
struct Session {
    StillCore e;
    explicit Session(const std::string& text, std::unique_ptr<HistoryMemory> memory = nullptr) {
        e.setDetachedSize(40, 10);
        e.keepHistory(std::move(memory));
        load(text);
    }
    void load(const std::string& text) {
        std::copy(text.begin(), text.end(), e.buffer + e.bufferSize - text.size());
        e.resetText(static_cast<std::uint16_t>(text.size()));
    }
    void run(std::uint16_t command, std::uint8_t selMode = 0) {
        EXPECT_TRUE(e.runCommand(command, selMode, false)) << command;
        EXPECT_TRUE(invariantsHold(e)) << command;
    }
    void type(const std::string& s) {
        for (char c : s)
            e.typeChar(static_cast<std::uint8_t>(c), false);
    }
    void select(std::uint16_t from, std::uint16_t to) { e.setSelection(from, to, false); }
    // Undoes until nothing is left, every text on the way one that was there before, except
    // what the one-level record gives back: the text as it was when the cursor last moved,
    // which may have been in the middle of a command.
    int undoAll(std::set<std::string>* seen = nullptr) {
        int steps = 0;
        while (e.canUndo()) {
            bool record = e.undoDeleted != 0 || e.undoInserted != 0;
            run(cmUndo);
            ++steps;
            if (seen != nullptr && record) {
                seen->insert(e.text());
            } else if (seen != nullptr) {
                EXPECT_TRUE(seen->count(e.text())) << "undo " << steps << " made a new text";
            }
            if (steps > 5000)
                break;
        }
        return steps;
    }
    int redoAll(const std::set<std::string>* seen = nullptr) {
        int steps = 0;
        while (e.canRedo()) {
            run(cmRedo);
            ++steps;
            if (seen != nullptr) {
                EXPECT_TRUE(seen->count(e.text())) << "redo " << steps << " made a new text";
            }
            if (steps > 5000)
                break;
        }
        return steps;
    }
};

struct Clipboard {
    EditorCore editor{maxTextSize};
    Clipboard() {
        editor.undoEnabled = false;
        EditorCore::clipboard = &editor;
    }
    ~Clipboard() { EditorCore::clipboard = nullptr; }
};

// The search settings are the program's; each test leaves them as it found them.
struct KeptSearchSettings {
    SearchSettings saved = searchSettings;
    ~KeptSearchSettings() { searchSettings = saved; }
    void replaceAll(const char* find, const char* with) {
        searchSettings.findText.assign(find);
        searchSettings.replaceText.assign(with);
        searchSettings.options = findReplaceAll | findDoReplace;
    }
};

std::string paragraphs(int count) {
    std::string s;
    for (int p = 0; p < count; ++p) {
        for (int l = 0; l < 4; ++l)
            s += "the words of line " + std::to_string(l) + " in paragraph " + std::to_string(p) +
                 " and   more\r\n";
        s += "\r\n";
    }
    return s;
}

// Counts its bytes, and refuses past a limit.
struct LimitedMemory : HistoryMemory {
    std::size_t* used;
    std::size_t limit;
    LimitedMemory(std::size_t* u, std::size_t l)
        : used(u)
        , limit(l) {}
    bool take(std::size_t bytes) override {
        if (*used + bytes > limit)
            return false;
        *used += bytes;
        return true;
    }
    void giveBack(std::size_t bytes) override { *used -= bytes; }
};

} // namespace

TEST(EditHistory, EditSequencesUndoToTheLoadedTextAndRedoToTheEnd) {
    ScriptedDialogs dialogs;
    dialogs.answers.assign(100, cmOK);
    dialogs.edit = [](std::uint16_t code, void* arg) {
        if (code == dlgReformatScope)
            *static_cast<std::uint16_t*>(arg) = 1; // the whole document
    };
    Clipboard clip;
    KeptSearchSettings search;
    using Steps = std::function<void(Session&)>;
    struct Case {
        const char* name;
        std::string text;
        Steps steps;
    };
    const std::string lines = "one\r\ntwo two\r\nthree three three\r\nfour\r\n";
    const Case cases[] = {
        {"typing with moves between", lines,
         [](Session& s) {
             s.type("new ");
             s.run(cmGoLineDown);
             s.type("more");
             s.run(cmGoLineEnd);
             s.type(" end");
         }},
        {"deletions of every kind", lines,
         [](Session& s) {
             s.run(cmDeleteLine);
             s.run(cmGoLineDown);
             s.run(cmDeleteWord);
             s.run(cmGoRight);
             s.run(cmDeleteRight);
             s.run(cmDeleteRight);
             s.run(cmGoLineEnd);
             s.run(cmDeleteLeft);
             s.run(cmDeleteToLineStart);
             s.run(cmGoTextStart);
             s.run(cmDeleteToLineEnd);
         }},
        {"block cut and paste", lines,
         [](Session& s) {
             s.select(5, 20);
             s.run(cmCut);
             s.run(cmGoTextEnd);
             s.run(cmPaste);
             s.run(cmGoTextStart);
             s.run(cmPaste);
             s.select(0, 3);
             s.run(cmClear);
         }},
        {"typing over a selection, overwrite, tab and new lines", lines,
         [](Session& s) {
             s.select(0, 3);
             s.type("ONE");
             s.run(cmGoLineDown);
             s.e.overwrite = true;
             s.type("TW");
             s.e.overwrite = false;
             s.run(cmTab);
             s.e.autoIndent = true;
             s.run(cmBreakLine);
             s.type("indented");
             s.run(cmSplitLine);
             s.run(cmInsertDate);
         }},
        {"word wrap while typing", "",
         [](Session& s) {
             s.e.wordWrap = true;
             s.e.rightMargin = 20;
             s.type("the quick brown fox jumps over the lazy dog again and again");
             s.run(cmGoTextStart);
             s.type("At first ");
         }},
        {"reformat a paragraph and the document", paragraphs(6),
         [](Session& s) {
             s.e.rightMargin = 30;
             s.run(cmGoLineDown);
             s.run(cmReformatParagraph);
             s.run(cmGoTextStart);
             s.e.rightMargin = 50;
             s.run(cmReformatDocument);
         }},
        {"justify and centre", paragraphs(2),
         [](Session& s) {
             s.run(cmJustifyParagraph);
             s.run(cmGoTextEnd);
             s.run(cmGoLineUp);
             s.run(cmGoLineUp);
             s.run(cmCenterLine);
         }},
        {"replace-all", paragraphs(3),
         [](Session& s) {
             searchSettings.findText.assign("line");
             searchSettings.replaceText.assign("row");
             searchSettings.options = findReplaceAll | findDoReplace;
             s.run(cmSearchAgain);
             s.run(cmGoTextStart);
             s.type("Rows: ");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s(c.text);
        c.steps(s);
        const std::string final = s.e.text();
        ASSERT_NE(final, c.text);
        s.run(cmGoTextEnd); // the history does not depend on where the cursor is left
        EXPECT_GT(s.undoAll(), 0);
        EXPECT_EQ(s.e.text(), c.text);
        EXPECT_FALSE(s.e.canUndo());
        s.redoAll();
        EXPECT_EQ(s.e.text(), final);
        s.undoAll();
        EXPECT_EQ(s.e.text(), c.text);
    }
}

TEST(EditHistory, StepsAreWhatAUserCallsOneChange) {
    Session s("alpha beta gamma\r\ndelta\r\nend\r\n");
    s.type("xyz");       // a run of typing
    s.run(cmGoLineDown); // ends it
    s.run(cmDeleteLeft); // a run of backspaces
    s.run(cmDeleteLeft);
    s.run(cmGoLineDown);
    s.run(cmDeleteLine); // one deletion
    s.run(cmGoLineUp);
    ASSERT_EQ(s.e.history->undoSteps(), 3u);
    s.run(cmUndo); // each step comes back with the cursor where it was before it
    EXPECT_EQ(picture(s.e), "xyzalpha beta gamma\r\ndta\r\ne|nd\r\n");
    s.run(cmUndo);
    EXPECT_EQ(picture(s.e), "xyzalpha beta gamma\r\ndel|ta\r\nend\r\n");
    s.run(cmUndo);
    EXPECT_EQ(picture(s.e), "|alpha beta gamma\r\ndelta\r\nend\r\n");
}

TEST(EditHistory, TheOneLevelRecordIsUnchangedRightAfterAnEdit) {
    // The record's own cases, with a history beside it: the same bytes back, the same
    // cursor and selection.
    struct Case {
        const char* name;
        const char* text;
        std::uint16_t cursor;
        std::function<void(Session&)> edit;
        const char* afterUndo;
    };
    const Case cases[] = {
        {"typed text goes", "12345", 2, [](Session& s) { s.type("ab"); }, "12|345"},
        {"deleted text comes back selected", "axyzb", 1,
         [](Session& s) {
             for (int i = 0; i < 3; ++i)
                 s.run(cmDeleteRight);
         },
         "a[xyz|]b"},
        {"backspaces then typing", "axyzb", 4,
         [](Session& s) {
             s.run(cmDeleteLeft);
             s.run(cmDeleteLeft);
             s.type("Q");
         },
         "ax[yz|]b"},
        {"overwrite", "abcd", 0,
         [](Session& s) {
             s.e.overwrite = true;
             s.type("XY");
         },
         "[ab|]cd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s(c.text);
        s.select(c.cursor, c.cursor);
        c.edit(s);
        const std::string edited = s.e.text();
        s.run(cmUndo);
        EXPECT_EQ(picture(s.e), c.afterUndo);
        EXPECT_EQ(s.e.undoDeleted + s.e.undoInserted, 0);
        // And the history knows: nothing older to undo, the edit to redo.
        EXPECT_FALSE(s.e.canUndo());
        s.run(cmRedo);
        EXPECT_EQ(s.e.text(), edited);
        s.run(cmUndo);
        EXPECT_EQ(s.e.text(), c.text);
    }
}

TEST(EditHistory, RecordAndHistoryTakeTurnsWithoutStaleBytes) {
    Session s("0123456789\r\nabcdefghij\r\n");
    s.type("AB");
    s.run(cmGoLineDown);
    s.type("CD"); // the record holds CD, the history AB before it
    ASSERT_EQ(s.e.undoInserted, 2);
    s.run(cmUndo); // the record: CD goes
    EXPECT_EQ(picture(s.e), "AB0123456789\r\nab|cdefghij\r\n");
    s.run(cmUndo); // the history: AB goes
    EXPECT_EQ(picture(s.e), "|0123456789\r\nabcdefghij\r\n");
    EXPECT_EQ(s.e.undoDeleted + s.e.undoInserted, 0);
    s.run(cmRedo);
    s.run(cmRedo);
    EXPECT_EQ(s.e.text(), "AB0123456789\r\nabCDcdefghij\r\n");

    // After a history undo the record is empty, and the next edit's record is its own.
    s.run(cmUndo);
    s.run(cmUndo);
    s.run(cmGoTextEnd);
    s.run(cmDeleteLeft);
    s.run(cmDeleteLeft);
    s.run(cmUndo); // the record gives back exactly what the two backspaces took
    EXPECT_EQ(picture(s.e), "0123456789\r\nabcdefghi[j\r\n|]");
    s.run(cmUndo); // nothing older: the new edit dropped the steps to redo
    EXPECT_FALSE(s.e.canUndo());
    EXPECT_EQ(s.e.text(), "0123456789\r\nabcdefghij\r\n");
}

TEST(EditHistory, ARecordThatStartsInsideAStepSplitsIt) {
    // Word wrap moves the cursor while typing, so the record starts again after each break;
    // undo takes back what came after the last break, then the rest of the run.
    Session s("");
    s.e.wordWrap = true;
    s.e.rightMargin = 20;
    s.type("the quick brown fox jumps over");
    ASSERT_NE(s.e.undoInserted, 0);
    std::string full = s.e.text();
    s.run(cmUndo);
    std::string partial = s.e.text();
    EXPECT_NE(partial, full);
    EXPECT_EQ(full.compare(0, partial.size() - 0, partial), 0) << "a prefix of the text stays";
    s.run(cmUndo);
    EXPECT_EQ(s.e.text(), "");
    s.run(cmRedo);
    EXPECT_EQ(s.e.text(), partial);
    s.run(cmRedo);
    EXPECT_EQ(s.e.text(), full);

    // Two Ctrl+Y in a row: one record over two steps; undone together, then the step before.
    Session t("keep\r\nL1\r\nL2\r\nL3\r\n");
    t.type("K");
    t.run(cmGoLineDown);
    t.run(cmDeleteLine);
    t.run(cmDeleteLine);
    t.run(cmUndo);
    EXPECT_EQ(t.e.text(), "Kkeep\r\nL1\r\nL2\r\nL3\r\n");
    t.run(cmUndo);
    EXPECT_EQ(t.e.text(), "keep\r\nL1\r\nL2\r\nL3\r\n");
    t.redoAll();
    EXPECT_EQ(t.e.text(), "Kkeep\r\nL3\r\n");
}

TEST(EditHistory, ReplaceAllIsOneStepAndItsLastReplacementIsTheRecord) {
    KeptSearchSettings search;
    const std::string text = paragraphs(30); // 120 lines: far past the records a step keeps
    Session s(text);
    search.replaceAll("line", "row");
    s.run(cmSearchAgain);
    const std::string all = s.e.text();
    ASSERT_EQ(s.e.history->undoSteps(), 1u);
    ASSERT_NE(s.e.undoInserted, 0); // the last replacement, since the cursor has not moved
    s.run(cmUndo);                  // the record: the last one back
    std::string lastBack = all;
    lastBack.replace(lastBack.rfind("row"), 3, "line");
    EXPECT_EQ(s.e.text(), lastBack);
    s.run(cmUndo); // the history: every other one
    EXPECT_EQ(s.e.text(), text);
    s.run(cmRedo);
    EXPECT_EQ(s.e.text(), lastBack);
    s.run(cmRedo);
    EXPECT_EQ(s.e.text(), all);
}

TEST(EditHistory, ARecordUndoOnATrimmedLineKeepsTheRedo) {
    // The command frame trims trailing blanks after the record's undo; the trim becomes part
    // of the history on both sides, so redo and undo still meet the text.
    Session s("abc   \r\nnext\r\n");
    s.type("Z");
    s.run(cmUndo); // Z goes, and the blanks the file had with it
    EXPECT_EQ(s.e.text(), "abc\r\nnext\r\n");
    s.run(cmRedo);
    EXPECT_EQ(s.e.text(), "Zabc   \r\nnext\r\n");
    s.undoAll();
    EXPECT_EQ(s.e.text(), "abc   \r\nnext\r\n");
    s.redoAll();
    EXPECT_EQ(s.e.text(), "Zabc   \r\nnext\r\n");
}

TEST(EditHistory, ANewEditDropsTheStepsToRedo) {
    Session s("abc");
    s.type("1");
    s.run(cmGoRight);
    s.type("2");
    s.run(cmGoRight);
    s.run(cmUndo);
    ASSERT_TRUE(s.e.canRedo());
    s.run(cmGoTextEnd); // a move keeps them
    EXPECT_TRUE(s.e.canRedo());
    s.type("3");
    EXPECT_FALSE(s.e.canRedo());
    s.undoAll();
    EXPECT_EQ(s.e.text(), "abc");
}

TEST(EditHistory, AFullTextComesBackToItsFullSize) {
    // Text and the record's saved bytes together stay within 65520 bytes; the history's steps
    // are replayed with the record empty, so a step back to the full size fits.
    std::string full;
    while (full.size() < maxTextSize)
        full += "0123456789abcd\r\n";
    full.resize(maxTextSize);
    Session s(full);
    s.run(cmDeleteLine);
    ASSERT_EQ(s.e.textLength + s.e.undoDeleted, maxTextSize);
    s.type("x"); // refused while the record holds the line, as it always was
    EXPECT_EQ(s.e.textLength, maxTextSize - 16);
    s.run(cmGoLineDown);
    s.type("xyz"); // the record is gone with the move, and there is room
    ASSERT_EQ(s.e.textLength, maxTextSize - 16 + 3);
    s.undoAll();
    EXPECT_TRUE(s.e.text() == full);
    s.redoAll();
    EXPECT_EQ(s.e.textLength, maxTextSize - 16 + 3);
}

TEST(EditHistory, LoadingClearsItAndTheClipboardKeepsNone) {
    Clipboard clip;
    Session s("abc");
    s.type("x");
    s.load("other");
    EXPECT_FALSE(s.e.canUndo());
    EXPECT_FALSE(s.e.canRedo());

    clip.editor.keepHistory(nullptr);
    s.select(0, 3);
    s.run(cmCopy);
    EXPECT_EQ(clip.editor.text(), "oth");
    EXPECT_FALSE(clip.editor.canUndo());
    EXPECT_EQ(clip.editor.history->bytes(), 0u);
}

TEST(EditHistory, TheOldestStepsGoFirst) {
    // More steps than the bound: the newest ones stay, and undoing them all gives the text as
    // it was after the ones that went.
    Session s("");
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < EditHistory::maxSteps + 50; ++i) {
        s.type(std::string(1, static_cast<char>('a' + i % 26)));
        s.run(cmGoLeft); // each letter its own step
        texts.push_back(s.e.text());
    }
    EXPECT_EQ(s.e.history->undoSteps(), EditHistory::maxSteps);
    EXPECT_EQ(s.undoAll(), static_cast<int>(EditHistory::maxSteps));
    EXPECT_EQ(s.e.text(), texts[49]);
    s.redoAll();
    EXPECT_EQ(s.e.text(), texts.back());

    // More bytes than the bound: big blocks cut and pasted, each a step of its own.
    Clipboard clip;
    std::string big;
    for (int i = 0; i < 1500; ++i)
        big += "line " + std::to_string(i) + " of a long text\r\n";
    big.resize(60000);
    Session b(big);
    std::set<std::string> states{big};
    for (int i = 0; i < 12; ++i) {
        b.select(0, 23000);
        b.run(cmCut);
        states.insert(b.e.text());
        b.run(cmGoTextEnd);
        b.run(cmPaste);
        states.insert(b.e.text());
    }
    const std::string last = b.e.text();
    EXPECT_LE(b.e.history->bytes(), EditHistory::maxBytes);
    EXPECT_LT(b.e.history->undoSteps(), 24u);
    b.undoAll(&states);
    EXPECT_NE(b.e.text(), big);
    b.redoAll(&states);
    EXPECT_EQ(b.e.text(), last);
}

TEST(EditHistory, MemoryRefusedDropsOldStepsAndNeverAnEdit) {
    std::size_t used = 0;
    Session s("0123456789", std::make_unique<LimitedMemory>(&used, 4000));
    for (int i = 0; i < 200; ++i) {
        s.type("some words ");
        s.run(cmGoTextStart);
    }
    EXPECT_LE(used, 4000u);
    EXPECT_EQ(used, s.e.history->bytes());
    EXPECT_GT(s.e.history->undoSteps(), 0u);
    EXPECT_LT(s.e.history->undoSteps(), 200u);
    std::string now = s.e.text();
    int undone = s.undoAll();
    std::string earliest = s.e.text();
    s.redoAll();
    EXPECT_EQ(s.e.text(), now);
    // What is left undoes to a text the session had: the newest steps' words gone.
    EXPECT_EQ(earliest.size(), now.size() - 11u * static_cast<std::size_t>(undone));

    // No memory at all: every edit still happens, and there is nothing to undo but the record.
    used = 0;
    Session none("abc", std::make_unique<LimitedMemory>(&used, 0));
    none.type("xyz");
    none.run(cmGoLeft);
    none.run(cmDeleteLine);
    EXPECT_EQ(none.e.text(), "");
    none.run(cmUndo); // the record
    EXPECT_EQ(none.e.text(), "xyzabc");
    EXPECT_FALSE(none.e.canUndo());
    EXPECT_EQ(used, 0u);
}

TEST(EditHistory, ReformatOfALargeDocumentIsOneSmallStep) {
    ScriptedDialogs dialogs;
    dialogs.answers = {cmOK};
    dialogs.edit = [](std::uint16_t code, void* arg) {
        if (code == dlgReformatScope)
            *static_cast<std::uint16_t*>(arg) = 1;
    };
    std::string text = paragraphs(320);
    text.resize(text.rfind("\r\n", 60000));
    Session s(text);
    s.e.rightMargin = 60;
    s.run(cmReformatDocument);
    ASSERT_TRUE(s.e.text() != text);
    ASSERT_EQ(s.e.history->undoSteps(), 1u);
    EXPECT_EQ(s.e.history->undoTop().records.size(), 1u); // the range it changed
    EXPECT_LE(s.e.history->bytes(), 2 * text.size() + 1024);
    std::string formatted = s.e.text();
    s.run(cmUndo);
    EXPECT_TRUE(s.e.text() == text);
    s.run(cmRedo);
    EXPECT_TRUE(s.e.text() == formatted);
}

namespace {

// One random session of ops steps from a fresh text, then undo and redo of everything, every
// text on the way one the session had. With memory counted up to limit bytes (0: no limit),
// old steps go; without, undo ends at the loaded text.
void randomSession(unsigned seed, int ops, std::size_t limit = 0) {
    ScriptedDialogs dialogs;
    dialogs.answers.assign(100000, cmOK);
    dialogs.edit = [](std::uint16_t code, void* arg) {
        if (code == dlgReformatScope)
            *static_cast<std::uint16_t*>(arg) = 1;
    };
    Clipboard clip;
    std::mt19937 random(seed);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const std::uint16_t moves[] = {cmGoLeft,       cmGoRight,    cmGoWordLeft, cmGoWordRight,
                                   cmGoLineUp,     cmGoLineDown, cmGoLineEnd,  cmGoTextStart,
                                   cmGoTextEnd,    cmCopy,       cmCopyWord,   cmBeginSelection,
                                   cmDropSelection};
    const std::uint16_t edits[] = {cmDeleteLeft,
                                   cmDeleteRight,
                                   cmDeleteWord,
                                   cmDeleteLine,
                                   cmDeleteToLineStart,
                                   cmDeleteToLineEnd,
                                   cmBreakLine,
                                   cmSplitLine,
                                   cmTab,
                                   cmCut,
                                   cmPaste,
                                   cmClear,
                                   cmInsertTime,
                                   cmReformatParagraph,
                                   cmReformatDocument,
                                   cmCenterLine,
                                   cmJustifyParagraph};
    const std::string start = paragraphs(1 + pick(3));
    std::size_t used = 0;
    Session s(start, limit > 0 ? std::make_unique<LimitedMemory>(&used, limit) : nullptr);
    s.e.rightMargin = static_cast<std::int16_t>(25 + pick(40));
    s.e.autoIndent = pick(2) == 0;
    std::set<std::string> seen{start};
    for (int op = 0; op < ops; ++op) {
        SCOPED_TRACE("op " + std::to_string(op));
        int kind = pick(20);
        std::uint8_t selMode = pick(5) == 0 ? selExtend : 0;
        if (kind < 5) {
            const char* pieces[] = {"word ", "a", "b. ", "  ", "x,", "\t"};
            s.e.wordWrap = pick(2) == 0;
            s.e.overwrite = pick(6) == 0;
            for (int n = pick(4); n >= 0; --n)
                s.type(pieces[pick(6)]);
            s.e.overwrite = false;
        } else if (kind < 9) {
            s.run(moves[pick(sizeof moves / sizeof moves[0])], selMode);
        } else if (kind < 14) {
            s.run(edits[pick(sizeof edits / sizeof edits[0])], selMode);
        } else if (kind < 17) {
            s.run(cmUndo);
        } else if (kind < 19) {
            s.run(cmRedo);
        } else {
            auto a = static_cast<std::uint16_t>(pick(s.e.textLength + 1));
            auto b = static_cast<std::uint16_t>(pick(s.e.textLength + 1));
            s.e.setSelection(std::min(a, b), std::max(a, b), pick(2) == 0);
        }
        ASSERT_TRUE(invariantsHold(s.e));
        ASSERT_EQ(s.e.lockCount, 0);
        seen.insert(s.e.text());
    }
    const std::string end = s.e.text();
    bool endedOnUndos = s.e.canRedo();
    s.undoAll(&seen);
    const std::string oldest = s.e.text();
    if (limit == 0) {
        ASSERT_TRUE(oldest == start)
            << "undone to " << oldest.size() << " bytes, not " << start.size();
    }
    s.redoAll(&seen);
    // Redo ends at the newest text the history holds: the end, unless the session finished
    // on undos, whose steps have now been redone too.
    const std::string newest = s.e.text();
    if (!endedOnUndos) {
        ASSERT_TRUE(newest == end);
    }
    s.undoAll(&seen);
    ASSERT_TRUE(s.e.text() == oldest);
    s.redoAll(&seen);
    ASSERT_TRUE(s.e.text() == newest);
    EXPECT_EQ(used, limit > 0 ? s.e.history->bytes() : 0u);
}

} // namespace

TEST(EditHistory, RandomSessionsUndoAndRedoEverything) {
    for (unsigned round = 0; round < 16; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        randomSession(20261222 + round, 400);
        if (HasFatalFailure())
            return;
    }
    // With little memory the oldest steps keep going, and what is left still undoes and
    // redoes to texts the session had.
    for (unsigned round = 0; round < 8; ++round) {
        SCOPED_TRACE("small memory, round " + std::to_string(round));
        randomSession(4711 + round, 400, 3000 + 1000 * round);
        if (HasFatalFailure())
            return;
    }
}
