/*
 * Drives the word correction dialogue against a fake dictionary and a headless screen that takes
 * its keys from a queue. Tests queue the keys first, then call CorrectWord through the fixture, or
 * LookUpWord and EditWord directly, and compare the returned action, the word changed in place,
 * the bell count and the windows left open. What shows only while a window waits is checked from
 * the port's onKey and onWait callbacks, which run in the middle of the call. The dictionary and
 * the context keep their state between calls on one fixture, so ignored words and the bad word
 * count carry over.
 */
#include "checker/correction.h"

#include <gtest/gtest.h>

#include "checker/toolkit.h"
#include "tests/checker/fake_dictionary.h"
#include "tests/checker/headless_port.h"

namespace checker {
namespace {

// The order of the members matters: each is built from those above it, the toolkit from the port
// and the context from the toolkit and the dictionary.
struct Fixture {
    HeadlessPort port;
    Toolkit kit{port};
    FakeDictionary dictionary;
    CorrectionContext context{kit, dictionary, ColourSettings{}, false, 0, {}};
    Fixture() {
        kit.SetPausesEnabled(false);
        // Known words stand in capitals, yet "The" and "house" must match them; suggestions are
        // keyed by the word as the text has it. The order of the three suggestions decides what
        // the bar and the search text reach in the look-up list.
        dictionary.known = {"THE", "HOUSE", "HORSE", "HOSE"};
        dictionary.suggestions["huose"] = {"house", "horse", "hose"};
    }
    WordAction Correct(std::string& word, int row = 5, int column = 10) {
        return CorrectWord(context, row, column, word);
    }
};

TEST(CorrectWord, PopupAnchor) {
    struct Case {
        int row, column, anchorRow, anchorColumn;
    };
    // On the 80 by 25 screen, 2,2 gives 4,20: two rows down and 18 columns right. For 5,70 the row
    // is again two down, 7, but the column stops at 57.
    const Case cases[] = {
        {2, 2, 4, 20},   // below and right of the word
        {5, 70, 7, 57},  // pushed left to 80 - 23
        {11, 10, 4, 45}, // R' past 12 starts at 4; the word is in the left half
        {12, 50, 4, 6},  // right half: column 6
        {12, 20, 4, 45}, // column 20 outside 45..75: no move down
        {14, 40, 4, 45}, // word inside rows 4..14 but column 40 outside 45..75
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.column);
        PopupAnchor a = ComputePopupAnchor(c.row, c.column, 80, 25);
        EXPECT_EQ(a.row, c.anchorRow);
        EXPECT_EQ(a.column, c.anchorColumn);
    }
}

TEST(CorrectWord, KnownWordsPassSilently) {
    Fixture f;
    std::string word = "The";
    // No key is queued, so a menu would have nothing to read. An open count of 0 also holds after
    // a menu has closed; the bad word count is what shows that the word passed.
    EXPECT_EQ(f.Correct(word), WordLeft);
    EXPECT_EQ(f.context.badWords, 0);
    EXPECT_EQ(f.kit.OpenCount(), 0);
}

TEST(CorrectWord, MenuShowsSevenItemsWithHotKeys) {
    Fixture f;
    std::string word = "huose";
    f.port.onKey = [](HeadlessPort& p) {
        // Looked at while the menu waits for its first key.
        EXPECT_TRUE(p.Contains(" Look Up Word : huose "));
        EXPECT_TRUE(p.Contains(" Add Word To Dictionary "));
        EXPECT_TRUE(p.Contains(" Select Option "));
        // Cleared so that the look happens once; the later keys must not repeat it.
        p.onKey = nullptr;
    };
    f.port.Type("x"); // does nothing
    f.port.Type("Q");
    EXPECT_EQ(f.Correct(word), WordQuit);
    EXPECT_EQ(word, "huose");
    EXPECT_EQ(f.context.badWords, 1);
    EXPECT_EQ(f.kit.OpenCount(), 0);
}

TEST(CorrectWord, MenuLayoutForALongWord) {
    Fixture f;
    std::string word(40, 'w');
    f.port.onKey = [](HeadlessPort& p) {
        // 17 label characters (one is the removed "^") leave 33 of the word, no blank after.
        const std::string item = " Look Up Word : " + std::string(33, 'w');
        bool found = false;
        for (int r = 1; r <= 25; ++r) {
            const std::string text = p.RowText(r);
            const std::size_t at = text.find(item);
            if (at == std::string::npos)
                continue;
            found = true;
            // Frame double top: 52 columns from corner to corner.
            const std::size_t left = text.rfind('\xB3', at);
            // A row's text has one byte for each cell, so offsets are columns. Searching outwards
            // from the item finds the sides of its own frame, even with another frame on the same
            // row.
            const std::size_t right = text.find('\xB3', at);
            ASSERT_NE(left, std::string::npos);
            // Both sides count, hence the + 1. Between them lie 50 cells, the 17 of the label with
            // its "^" and the 33 of the word: 50 + 2 = 52.
            EXPECT_EQ(right - left + 1, 52u);
        }
        // Without this the test would pass when no row shows the item, as the checks in the loop
        // would be skipped.
        EXPECT_TRUE(found);
        p.onKey = nullptr;
    };
    f.port.Press(kwEsc);
    EXPECT_EQ(f.Correct(word), WordLeft);
}

TEST(CorrectWord, Choices) {
    struct Case {
        const char* name;
        std::vector<std::uint16_t> keys;
        WordAction action;
        const char* word;
    };
    // Down once reaches skip and Up from the first item wraps to quit. Typing h, o, s in the list
    // passes over house and horse to hose. After a refused edit, s gives back huose but Esc keeps
    // huosex. In the last row Home and Right put the cursor after h, two Del leave hse, and o and
    // u make house; the leading Home also keeps the first letter typed from emptying the field.
    const Case cases[] = {
        {"skip by hot key", {'s'}, WordLeft, "huose"},
        {"skip by bar", {kwDown, kwEnter}, WordLeft, "huose"},
        {"wrap up to quit", {kwUp, kwEnter}, WordQuit, "huose"},
        {"End then Home is look-up",
         {kwEnd, kwHome, kwEnter, kwDown, kwEnter},
         WordReplaced,
         "horse"},
        {"ignore", {'D'}, WordIgnored, "huose"},
        {"mark", {'m'}, WordMarked, "~huose"},
        {"add", {'a'}, WordAdded, "huose"},
        {"look up first", {'l', kwEnter}, WordReplaced, "house"},
        {"look up by search text", {'l', 'h', 'o', 's', kwEnter}, WordReplaced, "hose"},
        {"look up left with Esc, then Esc", {'l', kwEsc, kwEsc}, WordReplaced, "huose"},
        {"edit: typing replaces", {'e', 'H', 'o', 'u', 's', 'e', kwEnter}, WordEdited, "House"},
        {"edit: End appends", {'e', kwEnd, 'x', kwEnter, 's'}, WordLeft, "huose"},
        {"edit refused keeps text on Esc", {'e', kwEnd, 'x', kwEnter, kwEsc}, WordLeft, "huosex"},
        {"edit to a known word with Tab is refused",
         {'e', 'h', 'o', 's', 'e', kwTab, kwEsc},
         WordLeft,
         "hose"},
        {"edit keys", {'e', kwHome, kwRight, kwDel, kwDel, 'o', 'u', kwEnter}, WordEdited, "house"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, so that a word ignored or added in one is not already
        // accepted in the next.
        Fixture f;
        for (std::uint16_t k : c.keys)
            f.port.Press(k);
        std::string word = "huose";
        EXPECT_EQ(f.Correct(word), c.action);
        EXPECT_EQ(word, c.word);
        // Leftover keys would mean that the dialogue ended earlier than the case expects, even if
        // action and word happen to match.
        EXPECT_TRUE(f.port.NoKeysLeft());
        EXPECT_EQ(f.kit.OpenCount(), 0);
    }
}

TEST(CorrectWord, IgnoredAndAddedWordsPassLater) {
    Fixture f;
    f.port.Type("d");
    std::string word = "huose";
    f.Correct(word);
    EXPECT_EQ(f.dictionary.ignored, std::vector<std::string>{"huose"});
    // No key is queued this time: the word must pass on the strength of the first answer, and the
    // count stays at 1.
    EXPECT_EQ(f.Correct(word), WordLeft);
    EXPECT_EQ(f.context.badWords, 1);
}

TEST(CorrectWord, FailedAddIsToldOnceForEachReasonAndTheWordStands) {
    Fixture f;
    // Static, so the callback reaches it without a capture; it outlives the test body and is
    // therefore emptied first.
    static std::vector<std::string> told;
    told.clear();
    // Each message waits for a key; one is given only then.
    f.port.onWait = [](HeadlessPort& p) {
        told.push_back(p.RowText(25));
        EXPECT_EQ(p.AttributeAt(25, 1), 0x4F);
        p.Type(" ");
    };
    const std::string bottom = f.port.RowText(25);
    struct Step {
        std::uint16_t failure;
        const char* word;
        std::size_t toldSoFar;
    };
    // The first 5 is told as read-only and the second stays silent; 805 is a new reason, told as
    // full; 0 lets the add succeed, so the count stays at 2.
    const Step steps[] = {{5, "huose", 1}, {5, "hoose", 1}, {805, "hooze", 2}, {0, "hoise", 2}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.word);
        f.dictionary.addFailure = step.failure;
        f.port.Type("a");
        std::string word = step.word;
        EXPECT_EQ(f.Correct(word), WordAdded);
        EXPECT_EQ(told.size(), step.toldSoFar);
        EXPECT_EQ(f.port.RowText(25), bottom);
        EXPECT_EQ(f.Correct(word), WordLeft) << "accepted for the rest of the run";
    }
    ASSERT_EQ(told.size(), 2u);
    EXPECT_NE(told[0].find("User dictionary read-only - word accepted for this run .. Any key "
                           "continues .."),
              std::string::npos)
        << told[0];
    EXPECT_NE(told[1].find("User dictionary full - word accepted for this run"), std::string::npos)
        << told[1];
    EXPECT_TRUE(f.port.NoKeysLeft());
}

TEST(CorrectWord, LookUpListShowsHelpLineAndRestoresRow25) {
    Fixture f;
    f.kit.Write(25, 1, 0x4F, "bottom row");
    f.port.onKey = [](HeadlessPort& p) {
        // The first key is looked at while the menu is up, which shows huose and not house, so the
        // callback stays set until the list is drawn.
        if (!p.Contains(" house"))
            return;
        EXPECT_TRUE(p.Contains("Home,End,\x18\x19\x1B\x1A - Cursor"));
        EXPECT_EQ(p.AttributeAt(25, 6), ColourSettings{}.highlight);
        EXPECT_EQ(p.AttributeAt(25, 9), ColourSettings{}.window);
        p.onKey = nullptr;
    };
    f.port.Press('l');
    f.port.Press(kwEnter);
    std::string word = "huose";
    EXPECT_EQ(f.Correct(word), WordReplaced);
    // Both the text and the colour written before the call must come back from under the help
    // line.
    EXPECT_EQ(f.port.RowText(25).substr(0, 10), "bottom row");
    EXPECT_EQ(f.port.AttributeAt(25, 1), 0x4F);
}

TEST(CorrectWord, LookUpListScrollsPastTwelveRows) {
    Fixture f;
    std::vector<std::string> many;
    for (char c = 'a'; c <= 'p'; ++c)
        many.push_back(std::string("w") + c);
    f.dictionary.suggestions["wz"] = many;
    struct Case {
        const char* name;
        std::vector<std::uint16_t> keys;
        const char* chosen;
    };
    // The list runs from wa to wp, 16 words, so a letter tells the position. A page of twelve from
    // wa lands on the 13th, wm; thirteen times Down lands on the 14th, wn. In the last case wx
    // matches nothing, and the search begins afresh with the next w, so wk is found.
    const Case cases[] = {
        {"End goes to the last", {kwEnd, kwEnter}, "wp"},
        {"Ctrl-Q C and Ctrl-Q R", {0x1011, 'c', 0x1011, 'r', kwEnter}, "wa"},
        {"PgDn moves a page of twelve", {0x5100, kwEnter}, "wm"},
        {"Down past the last row scrolls",
         {kwDown, kwDown, kwDown, kwDown, kwDown, kwDown, kwDown, kwDown, kwDown, kwDown, kwDown,
          kwDown, kwDown, kwEnter},
         "wn"},
        {"a search that fails starts again", {'w', 'x', 'w', 'k', kwEnter}, "wk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::uint16_t k : c.keys)
            f.port.Press(k);
        std::string word = "wz";
        EXPECT_TRUE(LookUpWord(f.context, {4, 20}, "wz", word));
        EXPECT_EQ(word, c.chosen);
        EXPECT_TRUE(f.port.NoKeysLeft());
    }
    // Twelve rows show; the frame closes under the twelfth.
    f.port.onKey = [](HeadlessPort& p) {
        EXPECT_TRUE(p.Contains(" wl "));
        EXPECT_FALSE(p.Contains(" wm "));
        p.onKey = nullptr;
    };
    f.port.Press(kwEsc);
    std::string word = "wz";
    // Esc returns false and must leave the word as it was.
    EXPECT_FALSE(LookUpWord(f.context, {4, 20}, "wz", word));
    EXPECT_EQ(word, "wz");
}

TEST(CorrectWord, EditBoxRejectsAndBeeps) {
    Fixture f;
    f.port.Press(0x86); // å is accepted only with national text
    f.port.Type("ab");
    f.port.Press(kwEnter);
    std::string word = "xy";
    const int bells = f.port.Bells();
    EXPECT_EQ(EditWord(f.context, 4, word), key::enter);
    // The refused key still uses up the moment when typing replaces the word, so a and b go in at
    // the start, before xy.
    EXPECT_EQ(word, "abxy") << "a refused first key does not empty the field";
    EXPECT_EQ(f.port.Bells() - bells, 2) << "chirp and low beep";

    f.context.nationalText = true;
    // Now the letter is accepted, and as the first key it replaces xy.
    f.port.Press(0x86);
    f.port.Press(kwEnter);
    word = "xy";
    EditWord(f.context, 4, word);
    EXPECT_EQ(word, "\x86");

    // A full field drops its last character to make room.
    word = std::string(32, 'a');
    // Home comes first so that b is inserted and does not replace the whole word. The field holds
    // 32: b and 31 of the old letters remain.
    f.port.Press(kwHome);
    f.port.Type("b");
    f.port.Press(kwEnter);
    EditWord(f.context, 4, word);
    EXPECT_EQ(word, "b" + std::string(31, 'a'));
}

TEST(CorrectWord, APasteIsNoMenuKey) {
    Fixture f;
    std::string word = "huose";
    f.port.Paste("Q"); // typed, Q quits
    f.port.Press(kwEsc);
    EXPECT_EQ(f.Correct(word), WordLeft);
}

TEST(CorrectWord, APasteInTheEditBoxIsTypedAsFarAsTheBoxTakesIt) {
    struct Case {
        std::vector<std::uint16_t> keysBefore;
        std::string pasted;
        std::string result;
        int beeps; // besides the chirp
    };
    const Case cases[] = {
        {{}, " horse\r\n", "horse", 0},   // the first input replaces the word, blanks go
        {{kwEnd}, "s", "xys", 0},         // after a key: at the cursor
        {{}, "hose\xc3\xa5s", "hose", 1}, // up to a character the box refuses (å)
        {{}, std::string(40, 'a'), std::string(32, 'a'), 0}, // as much as the field holds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pasted);
        Fixture f;
        for (std::uint16_t k : c.keysBefore)
            f.port.Press(k);
        f.port.Paste(c.pasted);
        f.port.Press(kwEnter);
        std::string word = "xy";
        const int bells = f.port.Bells();
        EXPECT_EQ(EditWord(f.context, 4, word), key::enter);
        EXPECT_EQ(word, c.result);
        EXPECT_EQ(f.port.Bells() - bells, 1 + c.beeps);
    }
}

// Carries the measured width out of the callback to the test.
int frameWidth = 0;

// The widest row of a single frame around the text's row: its corners' distance in cells.
void NoteMenuWidth(HeadlessPort& p) {
    for (int r = 1; r <= 25; ++r) {
        const std::string row = p.RowText(r);
        if (row.find(" Look Up Word : ") == std::string::npos)
            continue;
        // Takes the first two bars of the row, so it measures the menu only while no other frame
        // stands to its left.
        const std::size_t left = row.find('\xB3');
        frameWidth = static_cast<int>(row.find('\xB3', left + 1) - left + 1);
    }
    p.onKey = nullptr;
}

// A word of a UTF-8 text in the menu, the look-up list and the edit box: widths are cells,
// moves and deletions whole characters, typed and pasted letters UTF-8.
TEST(CorrectWord, Utf8WordsInTheMenuTheListAndTheEditBox) {
    Fixture f;
    f.context.kind = spelling::TextKind::Utf8;
    std::string word = "naive";
    f.port.onKey = NoteMenuWidth;
    f.port.Press(kwEsc);
    f.Correct(word);
    const int asciiWidth = frameWidth;
    word = "naïve";
    // A menu that is not found leaves the width untouched; zeroing it keeps the ASCII width from
    // passing as the new one.
    frameWidth = 0;
    f.port.onKey = [](HeadlessPort& p) {
        EXPECT_TRUE(p.Contains(" Look Up Word : na\x8Bve "));
        NoteMenuWidth(p);
    };
    f.port.Press(kwEsc);
    f.Correct(word);
    EXPECT_EQ(frameWidth, asciiWidth) << "ï is one cell, though two bytes";

    // The list's search text folds the case of every letter.
    f.dictionary.suggestions["naïve"] = {"native", "naïve", "naive"};
    // N and A stop at native, the first entry; the third key moves on to naïve. The capitals must
    // match small letters.
    for (std::uint16_t k : {std::uint16_t{'N'}, std::uint16_t{'A'}, std::uint16_t{0x8B}, kwEnter})
        f.port.Press(k); // 8B: ï as the keyboard gives it
    EXPECT_TRUE(LookUpWord(f.context, {4, 20}, "naïve", word));
    EXPECT_EQ(word, "naïve");

    struct Case {
        const char* name;
        std::string word;
        std::vector<std::uint16_t> keys;
        std::string sent; // after the keys: bytes from the terminal
        bool paste;       // sent as a paste, not typed
        std::string result;
    };
    // The wide characters take two cells each, so 16 of them fill the 32 cells; dropping the last
    // leaves 30, and the a makes 31. In the Backspace case Left steps before the s, and one
    // Backspace removes both e and the mark after it.
    const Case cases[] = {
        {"Right and Del take whole characters", "漢字x", {kwRight, kwDel}, "", false, "漢x"},
        {"Backspace takes a letter and its mark",
         "cafe\u0301s",
         {kwEnd, kwLeft, kwBackspace},
         "",
         false,
         "cafs"},
        {"typed é goes in as UTF-8", "caf", {kwEnd, 0x82}, "", false, "café"},
        {"a full field of wide characters makes room",
         "漢漢漢漢漢漢漢漢漢漢漢漢漢漢漢漢",
         {kwEnd, 'a'},
         "",
         false,
         "漢漢漢漢漢漢漢漢漢漢漢漢漢漢漢a"},
        {"a letter code page 437 lacks goes in too", "odz", {kwEnd, kwLeft}, "ź", false, "odźz"},
        {"a paste is UTF-8 too", "x", {}, "Łódź", true, "Łódź"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::uint16_t k : c.keys)
            f.port.Press(k);
        if (c.paste)
            f.port.Paste(c.sent);
        else if (!c.sent.empty())
            f.port.Send(c.sent);
        // Enter is queued after the sent bytes, so the keys place the cursor, the text arrives
        // there and only then is the box closed.
        f.port.Press(kwEnter);
        word = c.word;
        EXPECT_EQ(EditWord(f.context, 4, word), key::enter);
        EXPECT_EQ(word, c.result);
    }
    // A code page 437 text has no byte for it: a beep, and the word stays.
    f.context.kind = spelling::TextKind::Cp437;
    f.port.Send("ź");
    f.port.Press(kwEnter);
    word = "odz";
    const int bells = f.port.Bells();
    EditWord(f.context, 4, word);
    EXPECT_EQ(word, "odz");
    EXPECT_EQ(f.port.Bells() - bells, 2) << "chirp and low beep";
}

} // namespace
} // namespace checker
