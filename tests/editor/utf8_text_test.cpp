// The text core on a UTF-8 text: steps, columns, word moves and deletions by character, and a
// code page 437 text beside it that keeps every byte a character.

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/text/commands.h"
#include "editor/text/editor_core.h"
#include "platform/unicode/unicode.h"
#include "tests/editor/editor_test_support.h"
#include "tests/editor/utf8_fixture.h"

using namespace editor;
using namespace editor_test;

namespace {

// Runs one command and checks both its result and the core's invariants. The checks are EXPECT, so
// a failure names the command by its number and the rest of the test still runs.
void run(EditorCore& e, std::uint16_t command, std::uint8_t selMode = 0) {
    EXPECT_TRUE(e.runCommand(command, selMode, false)) << command;
    EXPECT_TRUE(invariantsHold(e)) << command;
}

// The places a walk of cmGoRight (or cmGoLeft from the end) stops at.
std::vector<std::uint16_t> walk(EditorCore& e, std::uint16_t command) {
    // The starting place is the first stop, so a walk over the fourteen characters of mixedUtf8
    // gives fifteen places, the last one being the text's end at 25.
    std::vector<std::uint16_t> stops{e.cursor};
    for (;;) {
        const std::uint16_t before = e.cursor;
        run(e, command);
        // A step that leaves the cursor where it was ends the walk. runCommand must still return
        // true for that step, because run expects it.
        if (e.cursor == before)
            return stops;
        stops.push_back(e.cursor);
    }
}

} // namespace

// The gap is asked for at each byte place in turn, also inside é and the emoji, so a step that
// reads wrongly across the gap shows up at the place where it splits a character. The walks at the
// end repeat the steps through the commands.
TEST(Utf8Text, CursorStepsCharacterByCharacterWhereverTheGapIs) {
    for (std::uint16_t gap = 0; gap <= mixedUtf8.size(); ++gap) {
        SCOPED_TRACE(gap);
        EditorCore e(256);
        load(e, mixedUtf8, gap);
        // The test sets no kind itself. ASSERT stops it here if the text is not taken as UTF-8,
        // because the places below hold for that kind only.
        ASSERT_EQ(e.kind, TextKind::Utf8);
        // The table's last entry is the text's end, so the last pair is 24 and 25. The column of
        // the end itself is checked through cmGoLineEnd below.
        for (std::size_t i = 0; i + 1 < mixedStarts.size(); ++i) {
            EXPECT_EQ(e.nextCharPos(mixedStarts[i]), mixedStarts[i + 1]) << i;
            EXPECT_EQ(e.prevCharPos(mixedStarts[i + 1]), mixedStarts[i]) << i;
            EXPECT_EQ(e.columnOf(0, mixedStarts[i]), mixedColumns[i]) << i;
        }
        // Every byte place belongs to the character it lies in.
        for (std::uint16_t p = 0; p < mixedUtf8.size(); ++p) {
            // The expected start is the last table entry not beyond p: for p = 7, inside the
            // combining acute, it is 6, where its e stands; for p = 22 it is 20.
            std::uint16_t start = 0;
            for (std::uint16_t s : mixedStarts)
                if (s <= p)
                    start = s;
            EXPECT_EQ(e.charStart(p), start) << p;
        }
    }
    EditorCore e(256);
    load(e, mixedUtf8);
    EXPECT_EQ(walk(e, cmGoRight), mixedStarts);
    // This walk begins where the one before it ended, at 25, so the text must not be loaded again
    // in between. Its stops run from high to low and are reversed to match the table.
    std::vector<std::uint16_t> back = walk(e, cmGoLeft);
    EXPECT_EQ(std::vector<std::uint16_t>(back.rbegin(), back.rend()), mixedStarts);
    run(e, cmGoLineEnd);
    EXPECT_EQ(e.cursorCol, 24); // the indicator's column 25, not byte 26
}

// A column inside a character gives that character's start, not the nearest place: the TAB at byte
// 12 covers columns 8 to 15, so 8, 11 and 15 give 12. Column 99 lies past the line and gives its
// end, 25.
TEST(Utf8Text, ColumnsInsideATabOrAWideCharacterAreThatCharacters) {
    EditorCore e(256);
    load(e, mixedUtf8);
    struct Case {
        int column;
        std::uint16_t pos;
    };
    const Case cases[] = {{3, 3},   {4, 5},   {5, 6},   {8, 12},  {11, 12}, {15, 12}, {16, 13},
                          {17, 13}, {18, 16}, {19, 16}, {21, 20}, {22, 20}, {23, 24}, {99, 25}};
    for (const Case& c : cases)
        EXPECT_EQ(e.posAtColumn(0, c.column), c.pos) << c.column;
    // Line moves keep the screen column: from below the emoji's second half the cursor goes
    // to the character that covers that column above.
    load(e, mixedUtf8 + "\r\n0123456789012345678901234", 27 + 22);
    // The second line begins at byte 27, after 25 bytes and a CR LF, and the cursor stands at its
    // column 22. Above, columns 21 and 22 both belong to the emoji, which starts at byte 20.
    run(e, cmGoLineUp);
    EXPECT_EQ(e.cursor, 20);
    run(e, cmGoLineDown);
    // The way down starts from column 21, where the emoji begins, so the cursor does not return to
    // the column 22 it came from.
    EXPECT_EQ(e.cursor, 27 + 21);
}

TEST(Utf8Text, ALineCountsItsCellsWhateverFollowsEachLetter) {
    // Letters of two and three bytes stand alone or take the marks, joiners and selectors
    // after them; counted with the gap at every place.
    struct Case {
        std::string line;
        int cells;
    };
    // Some literals are split before a b because a hex escape takes in each hex digit that follows
    // it, and b is one. The line with the dashes shows the difference that counts here: eight
    // bytes, four cells.
    const Case cases[] = {
        {"caf\xC3\xA9!", 5},
        {"\xC3\xA9\xCC\x81x", 2}, // é with one more acute
        {"a\xE2\x80\x94"
         "b\xE2\x80\x94",
         4},                                     // dashes
        {"\xE6\x97\xA5\xE6\x9C\xAC.", 5},        // two wide characters
        {"\xE6\x97\xA5\xCC\x81\xE6\x9C\xAC", 4}, // a mark on a wide character
        {"1\xEF\xB8\x8F\xE2\x83\xA3 ", 2},       // a keycap: 1, a selector, the enclosing mark
        {"a\xE2\x83\xA3"
         "b",
         2},                              // a mark of three bytes on a letter
        {"\xE2\x9D\xA4\xEF\xB8\x8F!", 2}, // a heart with its selector
        {"\xC2\x85\xC2\xA0\xCB\x86", 3},  // a control, a no-break space, a modifier
    };
    for (const Case& c : cases) {
        for (std::uint16_t gap = 0; gap <= c.line.size(); ++gap) {
            SCOPED_TRACE(testing::Message() << c.line << " gap " << gap);
            EditorCore e(64);
            load(e, c.line + "\r\n", gap);
            // None of these lines holds a TAB, so the column at the line's end and the cells of
            // the whole span are the same number, and the two calls must agree on it.
            EXPECT_EQ(e.columnOf(0, static_cast<std::uint16_t>(c.line.size())), c.cells);
            EXPECT_EQ(e.spanCells(0, static_cast<std::uint16_t>(c.line.size())), c.cells);
        }
    }
}

TEST(Utf8Text, DeletionsAndWordMovesTakeWholeCharacters) {
    struct Case {
        std::uint16_t at;
        std::uint16_t command;
        std::string after; // the text left
        std::uint16_t cursor;
    };
    const std::string& t = mixedUtf8;
    // The place is both the cursor and load's third argument. In the last case the word deletion
    // takes the accented word and the TAB after it, bytes 6 to 12, and stops before the wide
    // character at 13.
    const Case cases[] = {
        {5, cmDeleteLeft, t.substr(0, 3) + t.substr(5), 3},      // é, two bytes
        {6, cmDeleteRight, t.substr(0, 6) + t.substr(9), 6},     // e with its combining acute
        {9, cmDeleteLeft, t.substr(0, 6) + t.substr(9), 6},      // the same from behind
        {20, cmDeleteRight, t.substr(0, 20) + t.substr(24), 20}, // the four-byte emoji
        {24, cmDeleteLeft, t.substr(0, 20) + t.substr(24), 20},
        {16, cmDeleteLeft, t.substr(0, 13) + t.substr(16), 13}, // a wide character
        {6, cmDeleteWord, t.substr(0, 6) + t.substr(13), 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        SCOPED_TRACE(c.command);
        EditorCore e(256);
        load(e, t, c.at);
        run(e, c.command);
        // The exact text is compared because validity alone proves too little: taking just the e
        // at 6 would leave valid UTF-8, with its acute joined to the blank before it.
        EXPECT_EQ(e.text(), c.after);
        EXPECT_EQ(e.cursor, c.cursor);
        EXPECT_TRUE(unicode::isValid(e.text()));
    }
    EditorCore e(256);
    load(e, t);
    // The stops are where words start: 6 after the blank, 13 after the TAB, 20 at the emoji. The
    // two wide characters make one word, so 16 is no stop in either direction.
    run(e, cmGoWordRight);
    EXPECT_EQ(e.cursor, 6);
    run(e, cmGoWordRight);
    EXPECT_EQ(e.cursor, 13);
    run(e, cmGoWordRight);
    EXPECT_EQ(e.cursor, 20);
    run(e, cmGoWordLeft);
    EXPECT_EQ(e.cursor, 13);
}

TEST(Utf8Text, BytesThatAreNoUtf8AreCharactersOfTheirOwn) {
    struct Case {
        std::string text;
        std::vector<std::uint16_t> starts;
        const char* what;
    };
    // A byte that belongs to no valid sequence stands alone, so the four bytes past U+10FFFF give
    // four characters. A mark joins the character before it: in the third text x and its mark run
    // from 1 to 4.
    const Case cases[] = {
        {"a\xC0\xAF"
         "b",
         {0, 1, 2, 3, 4},
         "an overlong slash: two bytes of their own"},
        {"a\xE6\x97", {0, 1, 2, 3}, "a sequence cut by the text's end"},
        {"\xA9x\xCC\x81", {0, 1, 4}, "a lone continuation byte, then x with a mark"},
        {"\xED\xA0\x80", {0, 1, 2, 3}, "a surrogate"},
        {"\xF4\x90\x80\x80", {0, 1, 2, 3, 4}, "past U+10FFFF"},
        {"\xCC\x81"
         "a",
         {0, 2, 3},
         "a mark with nothing to join is a character"},
        {"\r\xCC\x81", {0, 1, 3}, "a mark does not join a line end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (std::uint16_t gap = 0; gap <= c.text.size(); ++gap) {
            EditorCore e(64);
            load(e, c.text, gap);
            std::vector<std::uint16_t> forward{0};
            // The text's end is pushed last, as in the tables of starts. The loop relies on each
            // step moving on; a nextCharPos that returned p would keep it running.
            for (std::uint16_t p = 0; p < e.textLength; p = e.nextCharPos(p))
                forward.push_back(e.nextCharPos(p));
            EXPECT_EQ(forward, c.starts) << gap;
            std::vector<std::uint16_t> backward{e.textLength};
            // Each place goes in at the front, so the backward steps also end up in rising order
            // and can be compared with the same table.
            for (std::uint16_t p = e.textLength; p > 0; p = e.prevCharPos(p))
                backward.insert(backward.begin(), e.prevCharPos(p));
            EXPECT_EQ(backward, c.starts) << gap;
        }
    }
}

// No expected places are written down: the steps forward, the steps back and charStart must agree
// with each other. Neighbouring pieces can complete one another, as F0 9F 98 followed by 80 makes
// the fixture's emoji and CR followed by LF a line end.
TEST(Utf8Text, StepsBothWaysAgreeOnAnyBytes) {
    // Pieces that make every kind of boundary when strung together at random.
    const std::vector<std::string> pieces = {"a",
                                             " ",
                                             "\t",
                                             "\r\n",
                                             "\r",
                                             "\n",
                                             "\xC3\xA9",
                                             "\xCC\x81",
                                             "\xE2\x80\x8D",
                                             "\xF0\x9F\x91\xA8",
                                             "\xF0\x9F\x87\xA9",
                                             "\xE6\x97\xA5",
                                             "\xC0",
                                             "\x80",
                                             "\xE6\x97",
                                             "\xF0\x9F\x98",
                                             "\xEF\xB8\x8F",
                                             "\xE1\x84\x80",
                                             "\xE1\x85\xA1"};
    // The fixed seed gives the same texts on each run, so a failure can be repeated. A change to
    // the pieces or to the order of the draws gives other texts.
    std::mt19937 random(1992);
    for (int round = 0; round < 400; ++round) {
        std::string text;
        // Zero to eleven pieces: the empty text is among the cases, with 0 as the only place both
        // ways. A piece has at most four bytes, so 44 bytes is the longest text.
        const int n = static_cast<int>(random() % 12);
        for (int i = 0; i < n; ++i)
            text += pieces[random() % pieces.size()];
        EditorCore e(256);
        // The + 1 lets the gap stand at the text's end too, and keeps the divisor from being zero
        // when the text is empty.
        load(e, text, static_cast<std::uint16_t>(random() % (text.size() + 1)));
        std::vector<std::uint16_t> forward{0};
        for (std::uint16_t p = 0; p < e.textLength; p = e.nextCharPos(p))
            forward.push_back(e.nextCharPos(p));
        std::vector<std::uint16_t> backward{e.textLength};
        for (std::uint16_t p = e.textLength; p > 0; p = e.prevCharPos(p))
            backward.insert(backward.begin(), e.prevCharPos(p));
        ASSERT_EQ(forward, backward) << testing::PrintToString(text);
        // The end is asked as well: charStart of the text's length must be that length, the last
        // entry of forward.
        for (std::uint16_t p = 0; p <= e.textLength; ++p) {
            std::uint16_t start = 0;
            for (std::uint16_t s : forward)
                if (s <= p)
                    start = s;
            ASSERT_EQ(e.charStart(p), start) << testing::PrintToString(text) << " at " << p;
        }
    }
}

TEST(Cp437Text, EveryByteStaysACharacterOfOneCell) {
    const std::string text = "caf\xC3\xA9 \xE6\x97\xA5\t!"; // read as code page 437 bytes
    EditorCore e(256);
    // The kind is set before load and has to outlast it. These bytes are also valid UTF-8, so the
    // content could not tell the core to read them one by one.
    e.kind = TextKind::Cp437;
    load(e, text);
    for (std::uint16_t p = 0; p < text.size(); ++p) {
        EXPECT_EQ(e.nextCharPos(p), p + 1);
        EXPECT_EQ(e.charStart(p), p);
    }
    // Nine bytes before the TAB are nine cells, and the TAB runs from column 9 to 16.
    EXPECT_EQ(e.columnOf(0, 9), 9);
    EXPECT_EQ(e.columnOf(0, 10), 16);
    run(e, cmGoLineEnd);
    // From the end at 11 the three deletions take the !, the TAB and the byte A5. What stays ends
    // in E6 97, half a character in UTF-8 but two whole ones here.
    run(e, cmDeleteLeft);
    run(e, cmDeleteLeft);
    run(e, cmDeleteLeft);
    EXPECT_EQ(e.text(), "caf\xC3\xA9 \xE6\x97");
    EXPECT_EQ(e.kind, TextKind::Cp437);
}

TEST(Utf8Text, AWideCharacterUnderTheCursorIsScrolledIntoViewWhole) {
    EditorCore e(256);
    // Ten columns are in view, 0 to 9 while nothing is scrolled. A wide character at column 9
    // needs 9 and 10, so the view has to move by one although the cursor's own column was already
    // visible.
    e.setDetachedSize(10, 5);
    load(e, "abcdefgh\xE6\x97\xA5", 8);
    e.trackCursor(false);
    EXPECT_EQ(e.scrollCol, 0); // columns 8 and 9: inside
    load(e, "abcdefghi\xE6\x97\xA5", 9);
    e.trackCursor(false);
    EXPECT_EQ(e.scrollCol, 1); // its second cell would be column 10
    e.setSelection(0, 0, false);
    e.trackCursor(false);
    EXPECT_EQ(e.scrollCol, 0);
}

namespace {

// Each line of the text, without its line end.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find("\r\n", start);
        // With no further line end the count is npos, which takes the rest of the text. A text
        // that ends in CR LF therefore gives an empty last line.
        lines.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos)
            return lines;
        start = end + 2;
    }
}

} // namespace

TEST(Utf8Text, WrapReformatCentreAndJustifyMeasureLinesInCells) {
    // café naïve, three wide characters, é as e with a combining acute, an emoji, über:
    // 4 + 1 + 5 + 1 + 6 + 1 + 3 + 1 + 2 + 1 + 4 cells, but more bytes.
    const std::string words = "caf\xC3\xA9 na\xC3\xAFve \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E "
                              "e\xCC\x81t\xC3\xA9 \xF0\x9F\x98\x80 \xC3\xBC"
                              "ber";
    {
        // The second line is 6 + 1 + 3 = 10 cells but 16 bytes, so counting bytes would break it
        // at margin 12. The emoji after it would need 13 cells and goes down.
        SCOPED_TRACE("reformat at margin 12");
        EditorCore e(512);
        load(e, words);
        e.rightMargin = 12;
        run(e, cmReformatParagraph);
        EXPECT_EQ(linesOf(e.text()), (std::vector<std::string>{
                                         "caf\xC3\xA9 na\xC3\xAFve",
                                         "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E e\xCC\x81t\xC3\xA9",
                                         "\xF0\x9F\x98\x80 \xC3\xBC"
                                         "ber"}));
    }
    {
        // The first two words and their blank fill 11 cells, and the first wide character would
        // reach 13. Each string is one whole character, so typeText is not handed half of one.
        SCOPED_TRACE("typing at margin 12 breaks before the wide word");
        EditorCore e(512);
        e.wordWrap = true;
        e.rightMargin = 12;
        for (const char* c : {"c", "a", "f", "\xC3\xA9", " ", "n", "a", "\xC3\xAF", "v", "e", " ",
                              "\xE6\x97\xA5", "\xE6\x9C\xAC", "\xE8\xAA\x9E"})
            e.typeText(c, false);
        EXPECT_EQ(withCursor(e),
                  "caf\xC3\xA9 na\xC3\xAFve\r\n\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E|");
    }
    {
        // The margin of 20 leaves 14 cells free, half of them on the left: 7 blanks. The nine
        // bytes would give 5.
        SCOPED_TRACE("centre: three wide characters are six cells");
        EditorCore e(512);
        load(e, "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E");
        e.rightMargin = 20;
        run(e, cmCenterLine);
        EXPECT_EQ(e.text(), std::string(7, ' ') + "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E");
    }
    {
        // The first line has 16 cells and needs four more blanks. It is already 20 bytes long, so
        // a count of bytes would find nothing to fill.
        SCOPED_TRACE("justify fills a line to the margin in cells");
        EditorCore e(512);
        load(e, "\xE6\x97\xA5\xE6\x9C\xAC \xC3\xA9\xC3\xA9 ab cd ef\r\nend");
        e.rightMargin = 20;
        run(e, cmJustifyParagraph);
        const std::string first = linesOf(e.text())[0];
        EXPECT_EQ(EditorCore::cellsOf(first, TextKind::Utf8), 20) << first;
        EXPECT_EQ(linesOf(e.text())[1], "end");
    }
}

TEST(Cp437Text, WrapAndCentreCountBytesAsBefore) {
    // The same letters in code page 437 bytes and in UTF-8's: the byte count decides there.
    EditorCore e(512);
    // Set before load, as above, and kept through the second load below: the nine bytes are nine
    // cells here, so (20 - 9) / 2 gives 5 blanks.
    e.kind = TextKind::Cp437;
    load(e, "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E");
    e.rightMargin = 20;
    run(e, cmCenterLine);
    EXPECT_EQ(e.text(), std::string(5, ' ') + "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E");
    load(e, "caf\x82 na\x8Bve \x82t\x82 \x81"
            "ber");
    // The first two words take 4 + 1 + 5 = 10 bytes; the third would bring the line to 14, past
    // the margin of 11.
    e.rightMargin = 11;
    run(e, cmReformatParagraph);
    EXPECT_EQ(e.text(), "caf\x82 na\x8Bve\r\n\x82t\x82 \x81"
                        "ber");
}
