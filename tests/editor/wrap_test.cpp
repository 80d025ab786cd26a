/*
 * Drives an editor core by typed keys and by commands, and checks how lines are broken, joined,
 * padded and centred at the right margin. A test sets the margin and flags on a fresh core, loads
 * a text, in many cases with a | for the cursor, and compares the text, the cursor or both
 * afterwards. Where a question or message matters, a ScriptedDialogs made before the core records
 * the codes; its answers and edit hook must be set before the command runs. The texts are plain
 * ASCII, so a line's size in bytes is also its width.
 */
#include <sstream>

#include <gtest/gtest.h>

#include "editor/text/commands.h"
#include "editor/text/editor_core.h"
#include "tests/editor/editor_test_support.h"

using namespace editor;
using namespace editor_test; // the pictures, the scripted dialogs and the invariants

namespace {

// Runs a command with selection mode 0 and checks the invariants after it. Tests that need another
// mode call runCommand themselves.
void run(EditorCore& e, std::uint16_t command) {
    EXPECT_TRUE(e.runCommand(command, 0, false)) << command;
    EXPECT_TRUE(invariantsHold(e)) << command;
}

// Types one byte at a time and checks the invariants after each key, so a state broken halfway is
// caught even if later keys would mend it. A failed ASSERT leaves only this helper; the calling
// test goes on.
void type(EditorCore& e, const std::string& s) {
    for (char c : s) {
        e.typeChar(static_cast<std::uint8_t>(c), false);
        ASSERT_TRUE(invariantsHold(e));
    }
}

// Splits at blanks and line ends alike, so comparing two results shows that no word was lost,
// added or moved, whatever the breaks and the padding.
std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// Splits at CR LF only. An empty text gives one empty line, and a text ending in CR LF gives an
// empty last one.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        std::size_t cr = text.find("\r\n", start);
        if (cr == std::string::npos) {
            out.push_back(text.substr(start));
            return out;
        }
        out.push_back(text.substr(start, cr - start));
        start = cr + 2;
    }
}

} // namespace

// The four words and the blank after them fill the 20 columns, so the j is the 21st byte and
// breaks the line. The blank at the break is dropped.
TEST(WordWrap, TypingPastTheMarginMovesTheLastWord) {
    EditorCore e(512);
    e.wordWrap = true;
    e.rightMargin = 20;
    type(e, "the quick brown fox j");
    EXPECT_EQ(picture(e), "the quick brown fox\r\nj|");
    type(e, "umps over the lazy dog again");
    for (const std::string& l : lines(e.text()))
        EXPECT_LE(l.size(), 21u) << l;
    EXPECT_EQ(words(e.text()), words("the quick brown fox jumps over the lazy dog again"));
}

// The o of "go" is the 21st byte. The whole word moves down, behind four blanks copied from the
// line above, and typing goes on after it.
TEST(WordWrap, AutoIndentCarriesTheIndentationToTheWrappedLine) {
    EditorCore e(512);
    e.wordWrap = true;
    e.autoIndent = true;
    e.rightMargin = 20;
    type(e, "    indented words go on");
    EXPECT_EQ(picture(e), "    indented words\r\n    go on|");
}

// A single word offers no place to break, so each key past the margin is taken back.
TEST(WordWrap, OneLongWordLosesTheCharactersPastTheMargin) {
    ScriptedDialogs dialogs;
    EditorCore e(512);
    e.wordWrap = true;
    e.rightMargin = 20;
    type(e, std::string(30, 'w'));
    EXPECT_EQ(e.text(), std::string(20, 'w'));
    // The parentheses make ten equal codes, one for each of the w's from the 21st to the 30th.
    EXPECT_EQ(dialogs.codes, std::vector<std::uint16_t>(10, dlgWrapNoRoom));
}

// The blank itself is the 21st byte. It is refused with the same message as a letter, and the word
// before it stays whole.
TEST(WordWrap, ABlankTypedAfterAFullLengthWordKeepsTheWord) {
    ScriptedDialogs dialogs;
    EditorCore e(512);
    e.wordWrap = true;
    e.rightMargin = 20;
    type(e, std::string(20, 'w') + " ");
    EXPECT_EQ(e.text(), std::string(20, 'w'));
    EXPECT_EQ(dialogs.codes, std::vector<std::uint16_t>{dlgWrapNoRoom});
}

// The line is over the margin even before the key, through its three trailing blanks. Both the x
// and those blanks are gone afterwards, while the line end and the next line stay.
TEST(WordWrap, ALetterTypedPastTheMarginBeforeTrailingBlanksIsRemoved) {
    ScriptedDialogs dialogs;
    EditorCore e(512);
    e.wordWrap = true;
    e.rightMargin = 20;
    setUp(e, std::string(20, 'w') + "|   \r\nnext");
    e.typeChar('x', false);
    EXPECT_EQ(e.text(), std::string(20, 'w') + "\r\nnext");
    EXPECT_EQ(dialogs.codes, std::vector<std::uint16_t>{dlgWrapNoRoom});
}

TEST(WordWrap, TypingWhereNoBreakFitsKeepsEveryKeyWhereItWasTyped) {
    // No break point after the line's first one lies within the margin. Typing then never
    // asks and never moves the cursor away: the line breaks where that helps (a word after
    // the long one, or the long one when it fits a line of its own) or stays as it is.
    const std::string url = "https://example.com/docs/index.html"; // 35 bytes
    struct Case {
        const char* what;
        std::int16_t margin;
        bool autoIndent;
        std::string before; // '|' marks the cursor
        std::string typed;
        std::string after;
    };
    // In the first cases the only break is after "see ", and the 35 bytes behind it would not fit
    // 20 columns on a line of their own either, so nothing moves. With "hello abcd" at margin 10
    // the e makes 11 bytes, but "abcde" fits alone and goes down.
    const Case cases[] = {
        {"a URL too long for any line", 20, false, "see " + url + "|", "XY", "see " + url + "XY|"},
        {"a blank typed after it stays", 20, false, "see " + url + "|", "X ", "see " + url + "X |"},
        {"a word typed after it goes down", 20, false, "see " + url + "|", "X Yz",
         "see " + url + "X\r\nYz|"},
        {"inside the long word", 20, false, "see https://example.com/|docs/index.html", "ab",
         "see https://example.com/ab|docs/index.html"},
        {"an indented URL", 20, true, "    " + url + "|", "X", "    " + url + "X|"},
        {"a second word that fits a line of its own", 10, false, "hello abcd|", "e",
         "hello\r\nabcde|"},
        {"a long first word before a short second", 20, false, std::string(25, 'a') + " b|", "c",
         std::string(25, 'a') + "\r\nbc|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, so the empty list of codes checked at the end speaks for that
        // case alone.
        ScriptedDialogs dialogs;
        EditorCore e(512);
        e.wordWrap = true;
        e.autoIndent = c.autoIndent;
        e.rightMargin = c.margin;
        setUp(e, c.before);
        type(e, c.typed);
        EXPECT_EQ(picture(e), c.after);
        EXPECT_TRUE(dialogs.codes.empty());
    }
}

// The same kind of line that typing leaves without a word does bring up a message when the command
// is given. The command still counts as handled, and the text is unchanged.
TEST(Reformat, ALineThatCannotWrapStillSaysSo) {
    ScriptedDialogs dialogs;
    EditorCore e(512);
    e.rightMargin = 20;
    setUp(e, "see |https://example.com/docs/index.html");
    EXPECT_TRUE(e.runCommand(cmReformatParagraph, 0, false));
    EXPECT_EQ(dialogs.codes, std::vector<std::uint16_t>{dlgReformatNoRoom});
    EXPECT_EQ(picture(e), "see |https://example.com/docs/index.html") << "left at the break point";
}

// With no paragraph at the cursor the command changes no text and steps over the empty line, from
// place 3 to place 5.
TEST(Reformat, EmptyLineOnlyMovesDown) {
    EditorCore e(256);
    setUp(e, "a\r\n|\r\nb");
    run(e, cmReformatParagraph);
    EXPECT_EQ(picture(e), "a\r\n\r\n|b");
    EXPECT_TRUE(e.wordWrap); // switched on by the command
}

TEST(Reformat, JoinedLinesGetOneSpaceOrTwoAfterASentence) {
    struct Case {
        const char* before;
        const char* after;
    };
    // A full stop or question mark gets two spaces, a comma one, and the blanks that began the
    // joined line are dropped. The cursor ends on the line after the paragraph. In the last case
    // there is nothing to join, yet the line still gains one space before its line end.
    const Case cases[] = {
        {"|end.\r\nnext\r\n\r\nother", "end.  next\r\n|\r\nother"},
        {"|end,\r\nnext\r\n\r\nother", "end, next\r\n|\r\nother"},
        {"|ask?\r\n  next\r\n\r\n", "ask?  next\r\n|\r\n"},
        {"|one\r\n", "one \r\n|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        EditorCore e(256);
        setUp(e, c.before);
        run(e, cmReformatParagraph);
        EXPECT_EQ(picture(e), c.after);
    }
}

// The first line still has 26 bytes after losing its double spaces, more than the margin of 20,
// and is not broken: wrapping begins at the cursor's line. That line ends with a space, as a last
// line with a line end does above.
TEST(Reformat, LinesAboveTheCursorOnlyLoseDoubleSpaces) {
    EditorCore e(256);
    setUp(e, "aaa  bbb  ccc dd ee ff gg hh\r\n|ddd    eee\r\n");
    e.rightMargin = 20;
    run(e, cmReformatParagraph);
    EXPECT_EQ(e.text(), "aaa bbb ccc dd ee ff gg hh\r\nddd eee \r\n");
}

TEST(Reformat, ParagraphIsRewrappedToTheMargin) {
    EditorCore e(2048);
    e.rightMargin = 30;
    std::string para = "Lorem ipsum dolor sit amet, consectetur adipiscing elit. Sed do\r\n"
                       "eiusmod tempor\r\nincididunt ut labore et dolore magna aliqua. Ut\r\n"
                       "enim ad minim veniam.";
    setUp(e, "|" + para + "\r\n\r\nnext paragraph");
    run(e, cmReformatParagraph);
    std::string t = e.text();
    // The first empty line ends the paragraph, so everything before it is the rewrapped part and
    // everything from it on must be as it was.
    std::string first = t.substr(0, t.find("\r\n\r\n"));
    for (const std::string& l : lines(first))
        EXPECT_LE(l.size(), 30u) << l;
    EXPECT_EQ(words(first), words(para));
    EXPECT_EQ(t.substr(t.find("\r\n\r\n")), "\r\n\r\nnext paragraph");
    EXPECT_EQ(e.cursor, t.find("\r\n\r\n") + 2); // on the empty line after it
}

// Three things are checked together: the first paragraph is done although the cursor stood at the
// end, the second stops the run with a message, and the third keeps its three blanks.
TEST(Reformat, DocumentFromTheStartStopsAtAParagraphThatCannotWrap) {
    ScriptedDialogs dialogs;
    EditorCore e(1024);
    e.rightMargin = 10;
    std::string tooLong(22, 'x');
    setUp(e, "aaa bbb ccc ddd\r\neee\r\n\r\n" + tooLong + " yyy\r\n\r\nccc   ddd|");
    dialogs.answers = {cmOK};
    // The hook is called for the message as well, where the argument need not be a choice word, so
    // it writes only when the code is that of the scope question. The word starts at 0, from the
    // cursor on; 1 means from the start.
    dialogs.edit = [](std::uint16_t code, void* arg) {
        if (code == dlgReformatScope) {
            EXPECT_EQ(*static_cast<std::uint16_t*>(arg), 0);
            *static_cast<std::uint16_t*>(arg) = 1;
        }
    };
    run(e, cmReformatDocument);
    EXPECT_EQ(dialogs.codes, (std::vector<std::uint16_t>{dlgReformatScope, dlgReformatNoRoom}));
    std::string t = e.text();
    EXPECT_EQ(t.substr(0, t.find("\r\n\r\n")), "aaa bbb\r\nccc ddd\r\neee");
    EXPECT_NE(t.find("ccc   ddd"), std::string::npos); // never reached
    // The run ended early, and the lock must still be given back.
    EXPECT_EQ(e.lockCount, 0);
}

TEST(Reformat, WholeDocumentEndsAtTheTextEnd) {
    ScriptedDialogs dialogs;
    EditorCore e(4096);
    e.rightMargin = 30;
    std::string text;
    // Five paragraphs of three lines with four words each. The number p * 100 + i makes each word
    // different, such as word203 in the third paragraph, so a lost or swapped word shows in the
    // comparison.
    for (int p = 0; p < 5; ++p) {
        for (int i = 0; i < 12; ++i)
            text += "word" + std::to_string(p * 100 + i) + (i % 4 == 3 ? "\r\n" : " ");
        text += "\r\n";
    }
    setUp(e, text + "last line|");
    dialogs.answers = {cmOK};
    // No check of the code is needed in this hook, since the scope question is the only dialog
    // that comes up, as the last line confirms.
    dialogs.edit = [](std::uint16_t, void* arg) { *static_cast<std::uint16_t*>(arg) = 1; };
    run(e, cmReformatDocument);
    EXPECT_EQ(e.cursor, e.textLength);
    EXPECT_EQ(words(e.text()), words(text + "last line"));
    for (const std::string& l : lines(e.text()))
        EXPECT_LE(l.size(), 30u) << l;
    EXPECT_EQ(dialogs.codes, std::vector<std::uint16_t>{dlgReformatScope});
}

// The cursor at 40 is inside the second line, which starts at 25, yet the first line is padded
// too: the command works on the whole paragraph.
TEST(Justify, PadsEveryLineButTheLastToTheMargin) {
    EditorCore e(2048);
    e.rightMargin = 30;
    std::string para = "aa bb cc dd ee ff gg hh\r\n"    // 23
                       "ii jj kk ll mm nn oo pp qq\r\n" // 26
                       "short line\r\n"                 // 10: under half the margin
                       "rr ss tt uu vv ww xx yy\r\n"    // 23
                       "the end";
    setUp(e, para + "\r\n\r\nafter");
    e.setSelection(40, 40, false); // on the second line
    run(e, cmJustifyParagraph);
    std::vector<std::string> got = lines(e.text());
    ASSERT_EQ(got.size(), 7u);
    // The line has 23 bytes and eight words, so it needs seven more blanks. Five of its seven gaps
    // may take them, because the first two are kept as they are.
    EXPECT_EQ(got[0].size(), 30u);
    EXPECT_EQ(got[1].size(), 30u);
    EXPECT_EQ(got[2], "short line");
    EXPECT_EQ(got[3].size(), 30u);
    EXPECT_EQ(got[4], "the end");
    EXPECT_EQ(got[6], "after");
    EXPECT_EQ(words(e.text()), words(para + " after"));
    // The gaps before the second and third words are never widened.
    EXPECT_EQ(got[1].substr(0, 9), "ii jj kk ");
}

// The line has 19 bytes, one short of the margin, but its three words leave only the two gaps that
// are not widened.
TEST(Justify, LineWithoutAGapToWidenIsLeftAlone) {
    EditorCore e(256);
    e.rightMargin = 20;
    setUp(e, "|abcdefgh ijklm nopq\r\nend");
    run(e, cmJustifyParagraph);
    EXPECT_EQ(e.text(), "abcdefgh ijklm nopq\r\nend");
}

TEST(CenterLine, CentresBetweenColumnZeroAndTheMargin) {
    struct Case {
        const char* line;
        int spaces; // -1: unchanged
    };
    // The margin is the default 76, so five letters get (76 - 5) / 2 = 35 blanks, rounded down.
    // The second title gives the same number because its own blanks are taken off first.
    const Case cases[] = {
        {"title", 35},
        {"   title  ", 35},
        {"", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EditorCore e(512);
        setUp(e, std::string(c.line) + "\r\nx");
        run(e, cmCenterLine);
        std::string first = lines(e.text())[0];
        if (c.spaces < 0)
            EXPECT_EQ(e.text(), std::string(c.line) + "\r\nx");
        else
            EXPECT_EQ(first, std::string(static_cast<std::size_t>(c.spaces), ' ') + "title");
    }
    EditorCore blank(64);
    setUp(blank, "    \r\nx");
    run(blank, cmCenterLine); // a line of blanks loses them and stays empty
    EXPECT_EQ(blank.text(), "\r\nx");
    // At 75 the one free column halves to zero blanks, at 76 none is free, and at 80 the line is
    // past the margin. Each stays as it is.
    for (int length : {75, 76, 80}) {
        EditorCore e(512);
        std::string line(static_cast<std::size_t>(length), 'z');
        setUp(e, line);
        run(e, cmCenterLine);
        EXPECT_EQ(e.text(), line) << length;
    }
}

TEST(RightMargin, DialogAcceptsTenToTwoHundredFiftySix) {
    ScriptedDialogs dialogs;
    EditorCore e(64);
    struct Case {
        const char* text;
        std::int16_t margin;
    };
    // The cases share one core, so their order matters: a refused text keeps the margin left by
    // the case before it. "abc" is expected to leave 10 and the empty text 256.
    const Case cases[] = {{"9", 76}, {"257", 76}, {"10", 10}, {"abc", 10}, {"256", 256}, {"", 256}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string shown;
        dialogs.answers = {cmOK};
        // The hook first reads what the dialog offers, the margin in force, and only then puts the
        // new text in its place. The string holds three characters, enough for 256.
        dialogs.edit = [&](std::uint16_t, void* arg) {
            auto* t = static_cast<ShortString<3>*>(arg);
            shown = std::string(t->view());
            t->assign(c.text);
        };
        std::int16_t before = e.rightMargin;
        run(e, cmSetRightMargin);
        EXPECT_EQ(shown, std::to_string(before));
        EXPECT_EQ(e.rightMargin, c.margin);
    }
}

// The selection grows with the cursor, and the command moves the cursor through the paragraph
// while it takes out line breaks. A deletion that took the selection along would lose words, which
// the comparison shows.
TEST(Reformat, AStickySelectionIsNotDeletedWithTheLineBreaks) {
    EditorCore e(1024);
    e.rightMargin = 30;
    std::string para = "one two three\r\nfour five six\r\nseven eight nine ten eleven";
    setUp(e, "|" + para);
    run(e, cmBeginSelection);
    // Without a selection under way the rest of the test would prove nothing, so it stops here.
    ASSERT_TRUE(e.selecting);
    EXPECT_TRUE(e.runCommand(cmReformatParagraph, selExtend, false));
    EXPECT_EQ(words(e.text()), words(para));
    EXPECT_TRUE(invariantsHold(e));
}

// The first paragraph is 15 bytes wide, past the margin of 10, and would be broken if the run
// reached it. The two from the cursor on are broken after their second word, since a third would
// make 11 bytes.
TEST(Reformat, DocumentFromTheCursorLeavesTheParagraphsAbove) {
    ScriptedDialogs dialogs;
    EditorCore e(1024);
    e.rightMargin = 10;
    setUp(e, "aaa bbb ccc ddd\r\n\r\n|eee fff ggg hhh\r\n\r\niii jjj kkk");
    dialogs.answers = {cmOK}; // the choice word stays 0: from the cursor on
    run(e, cmReformatDocument);
    EXPECT_EQ(e.text(), "aaa bbb ccc ddd\r\n\r\neee fff\r\nggg hhh\r\n\r\niii jjj\r\nkkk");
    EXPECT_EQ(e.cursor, e.textLength);
}

// The line needs 41 more blanks, and of its 79 gaps all but the first two may take them. The full
// 200 bytes and the unchanged words show that the long line is handled to its end.
TEST(Justify, ALineWithMoreThanFortyWordsIsPaddedToo) {
    EditorCore e(2048);
    e.rightMargin = 200;
    std::string line;
    for (int i = 0; i < 80; ++i)
        line += std::string(1, static_cast<char>('a' + i % 26)) + " ";
    line.pop_back(); // 159 bytes, 80 words
    setUp(e, "|" + line + "\r\nlast");
    run(e, cmJustifyParagraph);
    EXPECT_EQ(lines(e.text())[0].size(), 200u);
    EXPECT_EQ(words(e.text()), words(line + " last"));
}
