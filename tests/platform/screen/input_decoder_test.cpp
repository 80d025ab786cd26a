/*
 * Feeds raw terminal bytes to the input decoder and checks the events that come back. Time is
 * passed in as a number, so timeouts can be tested to the millisecond without waiting. The decoder
 * keeps state between calls: unfinished bytes, modifiers, the last click, a held button and an
 * open paste. The tables of byte sequences therefore use a fresh decoder for each case, while the
 * tests of that state keep one decoder and move its time forward. Bytes go in with feed, and next
 * is called until it gives Nothing; keysOf and miceOf do both and keep one kind of event.
 */
#include "platform/screen/input_decoder.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/screen/keys.h"
#include "tests/platform/screen/decoder_events.h"

namespace screen {
namespace {

// Bits of the shift state, joined with | in the tables. Terminals send modifiers as 1 plus Shift
// 1, Alt 2 and Ctrl 4, so 6 gives S | C and 7 gives C | A. Legacy sequences don't tell left from
// right, and Shift is reported as the left one.
constexpr std::uint8_t S = kbLeftShift;
constexpr std::uint8_t C = kbCtrlShift;
constexpr std::uint8_t A = kbAltShift;

// The low byte of word is the character: 1E61 is a and 1E41 is A, with the same high byte for the
// same key. what names the case when a check fails.
struct Case {
    const char* bytes;
    std::uint16_t word;
    std::uint8_t shift;
    const char* what;
};

// Recorded sequences from xterm, tmux (3.3a), the Linux console, kitty and modifyOtherKeys.
const Case legacyCases[] = {
    {"\x01", kbCtrlA, C, "Ctrl+A"},
    {"\x1a", kbCtrlZ, C, "Ctrl+Z"},
    {"\x0b", kbCtrlK, C, "Ctrl+K"},
    {"\x11", kbCtrlQ, C, "Ctrl+Q"},
    {"\x0d", kbEnter, 0, "Enter"},
    {"\x09", kbTab, 0, "Tab"},
    {"\x0a", kbCtrlJ, C, "Ctrl+J"},
    {"\x1b[Z", kbShiftTab, S, "Shift+Tab"},
    {"\x7f", kbBack, 0, "Backspace (VERASE 7F)"},
    {"\x08", kbCtrlH, C, "Ctrl+H (VERASE 7F)"},
    {"\x00", kbCtrlSpace, C, "Ctrl+Space"},
    {"\x1c", 0x2B1C, C, "Ctrl+\\"},
    {"\x1b[A", kbUp, 0, "Up"},
    {"\x1bOB", kbDown, 0, "Down, application mode"},
    {"\x1b[1;2A", kbUp, S, "Shift+Up"},
    {"\x1b[1;5D", kbCtrlLeft, C, "Ctrl+Left"},
    {"\x1b[1;5C", kbCtrlRight, C, "Ctrl+Right"},
    {"\x1b[1;6C", kbCtrlRight, S | C, "Ctrl+Shift+Right"},
    {"\x1b[1;3D", kbAltLeft, A, "Alt+Left"},
    {"\x1b[1;7D", kbAltLeft, C | A, "Ctrl+Alt+Left"},
    {"\x1b\x1b[D", kbAltLeft, A, "Alt+Left as ESC prefix"},
    {"\x1b[H", kbHome, 0, "Home xterm"},
    {"\x1b[1~", kbHome, 0, "Home tmux"},
    {"\x1b[7~", kbHome, 0, "Home rxvt"},
    {"\x1bOH", kbHome, 0, "Home application mode"},
    {"\x1b[F", kbEnd, 0, "End xterm"},
    {"\x1b[4~", kbEnd, 0, "End tmux"},
    {"\x1b[1;5H", kbCtrlHome, C, "Ctrl+Home"},
    {"\x1b[1;5F", kbCtrlEnd, C, "Ctrl+End"},
    {"\x1b[1;2F", kbEnd, S, "Shift+End"},
    {"\x1b[5~", kbPgUp, 0, "PgUp"},
    {"\x1b[6~", kbPgDn, 0, "PgDn"},
    {"\x1b[5;5~", kbCtrlPgUp, C, "Ctrl+PgUp"},
    {"\x1b[6;5~", kbCtrlPgDn, C, "Ctrl+PgDn"},
    {"\x1b[2~", kbIns, 0, "Ins"},
    {"\x1b[3~", kbDel, 0, "Del"},
    {"\x1b[2;2~", kbShiftIns, S, "Shift+Ins"},
    {"\x1b[3;2~", kbShiftDel, S, "Shift+Del"},
    {"\x1b[2;5~", kbCtrlIns, C, "Ctrl+Ins"},
    {"\x1b[3;5~", kbCtrlDel, C, "Ctrl+Del"},
    {"\x1bOP", kbF1, 0, "F1"},
    {"\x1bOR", kbF3, 0, "F3"},
    {"\x1b[11~", kbF1, 0, "F1 VT220"},
    {"\x1b[[A", kbF1, 0, "F1 Linux console"},
    {"\x1b[[E", kbF5, 0, "F5 Linux console"},
    {"\x1b[15~", kbF5, 0, "F5"},
    {"\x1b[21~", kbF10, 0, "F10"},
    {"\x1b[24~", kbF12, 0, "F12"},
    {"\x1b[1;2P", kbShiftF1, S, "Shift+F1"},
    {"\x1b[17;2~", kbShiftF6, S, "Shift+F6"},
    {"\x1b[15;5~", kbCtrlF5, C, "Ctrl+F5"},
    {"\x1b[1;5P", kbCtrlF1, C, "Ctrl+F1"},
    {"\x1b[1;3R", kbAltF3, A, "Alt+F3"},
    {"\x1b[21;3~", kbAltF10, A, "Alt+F10"},
    {"\x1bO2P", kbShiftF1, S, "Shift+F1 with the modifier in SS3"},
    {"\x1bx", kbAltX, A, "Alt+X"},
    {"\x1bX", kbAltX, A, "Alt+Shift+X"},
    {"\x1b"
     "1",
     kbAlt1, A, "Alt+1"},
    {"\x1b"
     "0",
     kbAlt0, A, "Alt+0"},
    {"\x1b-", kbAltMinus, A, "Alt+-"},
    {"\x1b\x0d", kbAltEnter, A, "Alt+Enter"},
    {"\x1b\x7f", kbAltBack, A, "Alt+Backspace"},
    {"\x1b\x01", kbAltA, C | A, "Ctrl+Alt+A"},
    {"\x1b\x1b[Z", kbAltTab, S | A, "Alt+Shift+Tab"},
    {"a", 0x1E61, 0, "a"},
    {"A", 0x1E41, 0, "A"},
    {" ", kbSpace, 0, "space"},
    {"\xc3\xa9", 0x0082, 0, "e acute typed in UTF-8 gives CP437 82"},
    {"\xe2\x94\x80", 0x00C4, 0, "box drawing typed gives C4"},
    {"\x1b[27;5;9~", kbCtrlTab, C, "Ctrl+Tab, modifyOtherKeys"},
    {"\x1b[9;5u", kbCtrlTab, C, "Ctrl+Tab, CSI u form"},
    {"\x1b[105;5u", kbCtrlI, C, "Ctrl+I, CSI u form"},
    {"\x1b[2$", kbShiftIns, S, "Shift+Ins, rxvt"},
    {"\x1b[3^", kbCtrlDel, C, "Ctrl+Del, rxvt"},
    {"\x1b[7^", kbCtrlHome, C, "Ctrl+Home, rxvt"},
    {"\x1b[a", kbUp, S, "Shift+Up, rxvt"},
    {"\x1bOd", kbCtrlLeft, C, "Ctrl+Left, rxvt"},
};

TEST(InputDecoder, LegacySequencesGiveKeyWordsAndShiftState) {
    for (const Case& c : legacyCases) {
        SCOPED_TRACE(c.what);
        InputDecoder d;
        // The Ctrl+Space byte is a NUL, so pass the length for it.
        const std::string bytes = c.bytes[0] == 0 ? std::string(1, '\0') : std::string(c.bytes);
        // No time passes inside keysOf, so a key that came out only after a timeout would be
        // missing here: each sequence must be complete with its last byte.
        const auto keys = keysOf(d, bytes);
        // Stops the test on a wrong count, since keys[0] is read next.
        ASSERT_EQ(keys.size(), 1u);
        EXPECT_EQ(keys[0].keyWord, c.word) << std::hex << keys[0].keyWord;
        EXPECT_EQ(keys[0].shiftState, c.shift);
    }
}

TEST(InputDecoder, RxvtShiftFormDoesNotSwallowTheNextKey) {
    InputDecoder d;
    // In an ordinary sequence '$' is an intermediate byte and the x after it would be the final
    // byte. For rxvt's form the '$' itself has to end the sequence, or the x would be lost.
    const auto keys = keysOf(d, "\x1b[2$x");
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].keyWord, kbShiftIns);
    EXPECT_EQ(keys[1].ch, 'x');
}

TEST(InputDecoder, BackspaceFollowsTheTerminalsEraseByte) {
    DecoderOptions o;
    // With 08 as the erase byte, 08 is Backspace and 7F becomes Ctrl+Backspace. In the table
    // above, with the default options, 7F is Backspace and 08 is Ctrl+H.
    o.eraseByte = 0x08;
    InputDecoder d(o);
    auto keys = keysOf(d, "\x08\x7f");
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].keyWord, kbBack);
    EXPECT_EQ(keys[1].keyWord, kbCtrlBack);
}

// Every character reaches the program with its code point; one code page 437 has comes with
// its usual key word too, one it lacks with word 0000. Keys that are no character carry none.
TEST(InputDecoder, EveryCharacterComesWithItsCodePoint) {
    // word is 0 for a character code page 437 lacks, and cp is 0 for a key that is no character.
    struct Key {
        std::uint16_t word;
        char32_t cp;
    };
    struct CharCase {
        const char* bytes;
        std::vector<Key> keys;
        const char* what;
    };
    const CharCase cases[] = {
        {"x", {{0x2D78, U'x'}}, "ASCII"},
        {"\xc3\xa9", {{0x0082, U'\u00e9'}}, "e acute, a code page letter"},
        {"\xce\xb2", {{0x00E1, U'\u03b2'}}, "beta, typed for the sharp s"},
        {"\xe2\x9c\x93", {{0, U'\u2713'}}, "check mark"},
        {"\xe4\xb8\xad", {{0, U'\u4e2d'}}, "a wide CJK character"},
        {"\xf0\x9f\x98\x80", {{0, U'\U0001F600'}}, "a four-byte emoji"},
        {"e\xcc\x81", {{0x1265, U'e'}, {0, U'\u0301'}}, "e and a combining acute"},
        {"\x1b[10003u", {{0, U'\u2713'}}, "kitty: the check mark by its code"},
        {"\x1bx", {{kbAltX, 0}}, "Alt+X is a key, not a character"},
        {"\x01\x1bOP\r", {{kbCtrlA, 0}, {kbF1, 0}, {kbEnter, 0}}, "control keys"},
        // Nothing that is not a character passes as one, and what follows is not lost.
        {"\xc0\xafy", {{0x1579, U'y'}}, "an overlong slash"},
        {"\xe0\x80\xafy", {{0x1579, U'y'}}, "an overlong slash of three bytes"},
        {"\xed\xa0\x80y", {{0x1579, U'y'}}, "a surrogate"},
        {"\xf4\x90\x80\x80y", {{0x1579, U'y'}}, "past U+10FFFF"},
        {"\xc2\x85y", {{0x1579, U'y'}}, "a C1 control"},
        {"\xa9\xffy", {{0x1579, U'y'}}, "stray bytes"},
        {"\xe2\x9cy", {{0x1579, U'y'}}, "a sequence broken off"},
    };
    for (const CharCase& c : cases) {
        SCOPED_TRACE(c.what);
        InputDecoder d;
        const auto keys = keysOf(d, c.bytes);
        // The count is what catches malformed input: its bytes must give no key at all, and the y
        // after them exactly one.
        ASSERT_EQ(keys.size(), c.keys.size());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            EXPECT_EQ(keys[i].keyWord, c.keys[i].word) << i;
            EXPECT_EQ(keys[i].codePoint, c.keys[i].cp) << i;
            // ch is the low byte of the key word, so it is 0 for a character that has only a code
            // point.
            EXPECT_EQ(keys[i].ch, charCodeOf(c.keys[i].word)) << i;
        }
    }
}

TEST(InputDecoder, ACharacterSplitAcrossReadsIsOneKey) {
    InputDecoder d;
    // Two of the emoji's four bytes give no key yet; they stay in the decoder until the next read
    // brings the rest.
    EXPECT_TRUE(keysOf(d, "\xf0\x9f").empty());
    EXPECT_TRUE(d.unfinished());
    const auto keys = keysOf(d, "\x98\x80");
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].codePoint, U'\U0001F600');
    // Cut off for good: dropped when its time is up, not taken for anything else.
    d.feed("\xe2\x9c", 2000);
    EXPECT_EQ(d.next(2000).kind, EventKind::Nothing);
    EXPECT_EQ(d.next(3000).kind, EventKind::Nothing);
    // The two stray bytes are gone, so they can't be joined to whatever is typed later.
    EXPECT_FALSE(d.unfinished());
}

TEST(InputDecoder, LoneEscWaitsForItsTimeout) {
    InputDecoder d;
    d.feed("\x1b", 1000);
    EXPECT_EQ(d.next(1000).kind, EventKind::Nothing);
    // An ESC may be the start of a sequence, so it is held for 50 ms. At 1049 it is still waiting;
    // at 1050, the deadline itself, it becomes the Esc key.
    EXPECT_EQ(d.msUntilDeadline(1000), 50);
    EXPECT_EQ(d.next(1049).kind, EventKind::Nothing);
    const Event e = d.next(1050);
    ASSERT_EQ(e.kind, EventKind::KeyDown);
    EXPECT_EQ(e.key.keyWord, kbEsc);
}

TEST(InputDecoder, EscEscIsTwoEscPresses) {
    InputDecoder d;
    d.feed("\x1b\x1b", 0);
    // Two ESC bytes may also begin Alt with an arrow key, as in the table's ESC ESC [ D, so
    // neither is settled on arrival. By 100 the timeout is over and each call gives one Esc.
    EXPECT_EQ(d.next(100).key.keyWord, kbEsc);
    EXPECT_EQ(d.next(100).key.keyWord, kbEsc);
    EXPECT_EQ(d.next(100).kind, EventKind::Nothing);
    // Esc then a key in the same read stays Alt + that key.
    EXPECT_EQ(keysOf(d, "\x1b\x1bx").size(), 2u);
}

TEST(InputDecoder, SequenceSplitAcrossReadsIsJoined) {
    InputDecoder d;
    d.feed("\x1b", 1000);
    d.feed("[1;5", 1010);
    // 20 ms after the ESC the sequence may still be completed, so asking for an event now must not
    // break it up into Alt+[ and digits.
    EXPECT_EQ(d.next(1020).kind, EventKind::Nothing);
    d.feed("D", 1020);
    const Event e = d.next(1020);
    ASSERT_EQ(e.kind, EventKind::KeyDown);
    EXPECT_EQ(e.key.keyWord, kbCtrlLeft);
}

TEST(InputDecoder, EscBracketAloneIsAltBracketAfterTheTimeout) {
    InputDecoder d;
    d.feed("\x1b[", 0);
    // ESC [ opens most sequences, so only the timeout can show that Alt+[ was meant. The low byte
    // of 1A00 is 0 because an Alt key gives no character.
    const Event e = d.next(100);
    ASSERT_EQ(e.kind, EventKind::KeyDown);
    EXPECT_EQ(e.key.keyWord, 0x1A00);
    EXPECT_EQ(e.key.shiftState, A);
}

TEST(InputDecoder, LegacyModifiersLapseAfterAboutASecond) {
    InputDecoder d;
    // Only the shift state matters here, so the keys are ignored. A legacy terminal reports no
    // release of Shift; the state is therefore kept for 1000 ms after the key, still set at 1999
    // and gone at 2000.
    keysOf(d, "\x1b[1;2C", 1000);
    EXPECT_EQ(d.shiftState(1000), S);
    EXPECT_EQ(d.shiftState(1999), S);
    EXPECT_EQ(d.shiftState(2000), 0);
    // The next key without modifiers clears them at once.
    keysOf(d, "\x1b[1;2C", 3000);
    // At 3100 the Shift from 3000 would have 900 ms left, so the zero below comes from the plain x
    // and not from the lapse.
    keysOf(d, "x", 3100);
    EXPECT_EQ(d.shiftState(3100), 0);
}

// Everything the bytes give at once: keys as their characters, a paste as [its text].
std::string eventsOf(InputDecoder& d, std::string_view bytes, std::uint64_t now = 1000) {
    // Keys and pastes go into one string so that their order is checked too: x[]y is a key, an
    // empty paste and another key.
    std::string out;
    for (const Event& e : eventsAt(d, bytes, now)) {
        if (e.kind == EventKind::KeyDown)
            out += static_cast<char>(e.key.ch);
        else if (e.kind == EventKind::Paste)
            out += "[" + e.paste.text + "]";
    }
    return out;
}

TEST(InputDecoder, BracketedPasteIsOneEventOfPcText) {
    struct PasteCase {
        const char* bytes;
        const char* events;
        const char* what;
    };
    // Between the marks, only the end mark counts as a sequence. Of a pasted ESC [ A just the ESC
    // is dropped and [A stays as text; taken as the Up key, it would move the cursor in the middle
    // of the paste.
    const PasteCase cases[] = {
        {"\x1b[200~def f():\r    if x:\r        return 1\r    return 2\r\x1b[201~",
         "[def f():\r\n    if x:\r\n        return 1\r\n    return 2\r\n]",
         "indented code as tmux sends it, CR line ends"},
        {"\x1b[200~a\nb\r\nc\r\rd\x1b[201~", "[a\r\nb\r\nc\r\n\r\nd]",
         "LF, CR LF and CR CR: one, one and two line ends"},
        {"\x1b[200~a\x1b[A\xc3\xa9\tb\x01\x7f\xe2\x82\xac\x1b[201~c", "[a[A\x82\tb]c",
         "escapes and controls dropped, UTF-8 to code page 437, a TAB kept, the euro sign "
         "(no such byte) dropped, the key after it a key"},
        {"x\x1b[200~\x1b[201~y", "x[]y", "an empty paste"},
        {"\x1b[200~\x1b \x1b[201~", "[ ]", "a pasted ESC and space are text"},
    };
    for (const PasteCase& c : cases) {
        SCOPED_TRACE(c.what);
        InputDecoder d;
        EXPECT_EQ(eventsOf(d, c.bytes), c.events);
    }
}

TEST(InputDecoder, PasteSplitAcrossReads) {
    InputDecoder d;
    // The start mark, a CR LF and the end mark each cut in two.
    EXPECT_EQ(eventsOf(d, "\x1b[20", 0), "");
    // The read ends on a CR, and the LF that belongs to it comes with the next one. The decoder
    // has to remember the CR, or the pair would give two line ends.
    EXPECT_EQ(eventsOf(d, "0~xy\r", 1), "");
    EXPECT_EQ(eventsOf(d, "\n\xc3", 2), "");
    // A9 completes the é begun in the read before. The ESC [20 after it may be the start of the
    // end mark, so it can't be judged until more bytes come.
    EXPECT_EQ(eventsOf(d, "\xa9\x1b[20", 3), "");
    // The paste comes out whole once its end mark is complete, and the z behind the mark is an
    // ordinary key again.
    EXPECT_EQ(eventsOf(d, "1~z", 4), "[xy\r\n\x82]z");
}

TEST(InputDecoder, LongPasteKeepsItsSizeAndABoundedText) {
    InputDecoder d;
    // 99 letters and a line end of two bytes make 101 bytes, so 1000 lines give the size of 101000
    // checked below.
    const std::string line(99, 'x');
    std::string body;
    for (int i = 0; i < 1000; ++i)
        body += line + "\n"; // 101 bytes a line once LF is CR LF
    d.feed("\x1b[200~", 0);
    // The 100000 bytes go in as 25 pieces, most of them cut in the middle of a line, as a
    // terminal's reads would be.
    for (std::size_t at = 0; at < body.size(); at += 4096)
        d.feed(std::string_view(body).substr(at, 4096), 1);
    d.feed("\x1b[201~", 2);
    const Event e = d.next(2);
    ASSERT_EQ(e.kind, EventKind::Paste);
    // size counts the whole paste after its line ends are converted, while text stops at the
    // bound; comparing the two shows that a paste was cut.
    EXPECT_EQ(e.paste.size, 101000u);
    EXPECT_EQ(e.paste.text.size(), PasteEvent::maxBytes);
    EXPECT_EQ(e.paste.text.substr(0, 101), line + "\r\n");
    // The part beyond the bound must not turn up as typed keys.
    EXPECT_EQ(d.next(2).kind, EventKind::Nothing);
}

TEST(InputDecoder, APasteAlsoComesAsUtf8WithEveryCharacter) {
    InputDecoder d;
    d.feed("\x1b[200~caf\xc3\xa9 \xe2\x9c\x93\r\xf0\x9f\x98\x80\te\xcc\x81\xc2\x85\x01\x1b[201~",
           0);
    Event e = d.next(0);
    ASSERT_EQ(e.kind, EventKind::Paste);
    // The check mark, the emoji and the combining accent have no code page 437 byte and are
    // missing here, but utf8 keeps them. The C1 control and the 01 are in neither.
    EXPECT_EQ(e.paste.text, "caf\x82 \r\n\te");
    EXPECT_EQ(e.paste.utf8, "caf\xc3\xa9 \xe2\x9c\x93\r\n\xf0\x9f\x98\x80\te\xcc\x81");
    EXPECT_EQ(e.paste.utf8Size, e.paste.utf8.size());

    // Cut at the bound between two characters, not inside one.
    std::string body;
    // 30000 check marks of three bytes each are 90000 bytes, more than the bound.
    for (int i = 0; i < 30000; ++i)
        body += "\xe2\x9c\x93";
    d.feed("\x1b[200~" + body + "\x1b[201~", 1);
    e = d.next(1);
    ASSERT_EQ(e.kind, EventKind::Paste);
    EXPECT_EQ(e.paste.utf8Size, 90000u);
    // Dividing and multiplying by 3 rounds the bound down to whole check marks; a bound of 100
    // would leave 99 bytes.
    EXPECT_EQ(e.paste.utf8.size(), PasteEvent::maxBytes / 3 * 3);
    EXPECT_EQ(e.paste.utf8, body.substr(0, e.paste.utf8.size()));
}

TEST(InputDecoder, PastedLineIsTheFirstLineWithText) {
    // Empty lines at the start are skipped, but spaces at the start of the chosen line stay. A TAB
    // becomes one space, the text from the next line end on is cut, and a paste without text gives
    // an empty line.
    const std::pair<const char*, const char*> cases[] = {
        {"word", "word"},
        {"word\r\n", "word"},
        {"\r\n\r\n  two\tthree\r\nfour", "  two three"},
        {"\r\n", ""},
        {"", ""},
    };
    for (const auto& [pasted, line] : cases)
        EXPECT_EQ(pastedLine(pasted), line) << pasted;
}

struct KittyCase {
    const char* bytes;
    std::uint16_t word;
    std::uint8_t shift;
    const char* what;
};

// The first field is the key code, with the shifted and the base-layout code after colons; then
// come the modifiers plus 1 and the text. In 97:65;2;65 the key is a, 2 is Shift and the text is
// A. In 1092::97;5 the base code 97 is what makes the key Ctrl+A. Num Lock counts 128, so 129 is
// Num Lock alone, and keypad 1 is then a digit instead of End.
const KittyCase kittyCases[] = {
    {"\x1b[97;;97u", 0x1E61, 0, "a with text"},
    {"\x1b[97:65;2;65u", 0x1E41, S, "Shift+A"},
    {"\x1b[99;5u", kbCtrlC, C, "Ctrl+C"},
    {"\x1b[27u", kbEsc, 0, "Esc"},
    {"\x1b[127;5u", kbCtrlBack, C, "Ctrl+Backspace"},
    {"\x1b[104;5u", kbCtrlH, C, "Ctrl+H"},
    {"\x1b[13u", kbEnter, 0, "Enter as a code"},
    {"\x1b[9;2u", kbShiftTab, S, "Shift+Tab as a code"},
    {"\x1b[17;2~", kbShiftF6, S, "Shift+F6"},
    {"\x1b[1;5A", kbCtrlUp, C, "Ctrl+Up"},
    {"\x1b[120;3u", kbAltX, A, "Alt+X"},
    {"\x1b[1092::97;5u", kbCtrlA, C, "Ctrl+A on a Cyrillic layout, by the base key"},
    {"\x1b[57417u", kbLeft, 0, "keypad Left"},
    {"\x1b[57400;129u", 0x0231, kbNumState, "keypad 1 with Num Lock"},
    {"\x1b[57400u", kbEnd, 0, "keypad 1 without Num Lock"},
};

TEST(InputDecoder, KittyKeyEvents) {
    for (const KittyCase& c : kittyCases) {
        SCOPED_TRACE(c.what);
        InputDecoder d;
        d.feed("\x1b[?31u\x1b[?62;c", 0); // the terminal's answers to the start-up query
        ASSERT_TRUE(d.kittySupported());
        // The reply's flags 31 say that the protocol is switched on. Flags of 0 would show only
        // that the terminal knows it, and the modifiers would not count as exact.
        ASSERT_TRUE(d.modifiersExact());
        const auto keys = keysOf(d, c.bytes);
        ASSERT_EQ(keys.size(), 1u);
        EXPECT_EQ(keys[0].keyWord, c.word) << std::hex << keys[0].keyWord;
        EXPECT_EQ(keys[0].shiftState, c.shift);
    }
}

TEST(InputDecoder, KittyTracksModifierPressesAndReleases) {
    InputDecoder d;
    d.feed("\x1b[?31u", 0);
    // The second field is the modifiers plus 1, as they stand after the change, and :3 marks a
    // release. So 2 is Shift, 6 is Shift with Ctrl, 5:3 leaves Ctrl alone and 1:3 leaves none.
    keysOf(d, "\x1b[57441;2u", 10); // left Shift down
    EXPECT_EQ(d.shiftState(10), kbLeftShift);
    EXPECT_EQ(d.shiftState(60000), kbLeftShift); // held keys never lapse
    keysOf(d, "\x1b[57448;6u", 20);              // right Ctrl down
    EXPECT_EQ(d.shiftState(20), kbLeftShift | kbCtrlShift);
    keysOf(d, "\x1b[57441;5:3u", 30); // left Shift up
    EXPECT_EQ(d.shiftState(30), kbCtrlShift);
    keysOf(d, "\x1b[57448;1:3u", 40); // right Ctrl up
    EXPECT_EQ(d.shiftState(40), 0);
    // A lost release is corrected by the next key's modifiers.
    keysOf(d, "\x1b[57447;2u", 50);
    EXPECT_EQ(d.shiftState(50), kbRightShift);
    // The empty second field means no modifiers, so the right Shift, whose release never came, has
    // to be let go.
    keysOf(d, "\x1b[97;;97u", 60);
    EXPECT_EQ(d.shiftState(60), 0);
    // Releases of ordinary keys are no events.
    EXPECT_TRUE(keysOf(d, "\x1b[97;1:3u", 70).empty());
    // Focus out drops everything held.
    keysOf(d, "\x1b[57443;3u", 80);
    EXPECT_EQ(d.shiftState(80), kbAltShift);
    // Keys released while another window has the focus are not reported to this terminal's
    // program, so without this the Alt would stay held.
    keysOf(d, "\x1b[O", 90);
    EXPECT_EQ(d.shiftState(90), 0);
}

TEST(InputDecoder, RepliesAreNotKeys) {
    InputDecoder d;
    // In the middle reply a '$' follows a digit, as in rxvt's Shift form. The '?' marks it as a
    // reply, and the whole of it up to the y must go, or a y would appear as typed.
    EXPECT_TRUE(keysOf(d, "\x1b[?1;2c\x1b[?2026;2$y\x1b[?0u").empty());
    EXPECT_TRUE(d.deviceAttributesSeen());
    EXPECT_TRUE(d.kittySupported());
    EXPECT_FALSE(d.modifiersExact()); // flags 0: nothing pushed yet
}

TEST(InputDecoder, KeysAroundTheStartUpRepliesKeepTheirPlaceAndMeaning) {
    // The user may type while the terminal answers the start-up queries. Each case is the
    // reads as they come, with their times; the device takes no events while it waits for the
    // replies, so only the decoder itself can tell a lone Esc by its timeout (50 ms).
    const std::string da = "\x1b[?1;2c", kitty = "\x1b[?0u", sync = "\x1b[?2026;2$y";
    // F4 as ESC O S. If it were broken up, its letters would show up among the expected words.
    const std::string f4 = "\x1bOS";
    const std::uint16_t a = charKeyWord('a');
    // at is in milliseconds after the start of the case, which the loop below puts at 1000.
    struct Read {
        std::uint64_t at;
        std::string bytes;
    };
    struct Reads {
        const char* what;
        std::vector<Read> reads;
        std::vector<std::uint16_t> words;
    };
    // ESC before a key's sequence means Alt, but no one types a reply with Alt, so an ESC right
    // before a reply is the Esc key. Before F4 the gap decides: after 10 ms it is Alt+F4, after
    // 200 ms the two are separate keys.
    const Reads cases[] = {
        {"F4 before the replies", {{0, f4 + kitty + sync + da}}, {kbF4}},
        {"F4 and a letter between them", {{0, kitty + f4 + sync + "a" + da}}, {kbF4, a}},
        {"F4 after them", {{0, kitty + sync + da + f4 + "a"}}, {kbF4, a}},
        {"F4 cut by the end of a read", {{0, "\x1bO"}, {1, "S" + kitty + sync + da}}, {kbF4}},
        {"Esc ending the read before the replies", {{0, "\x1b"}, {1, kitty + sync + da}}, {kbEsc}},
        {"Esc right before each reply",
         {{0, "\x1b" + kitty + "\x1b" + sync + "\x1b" + da}},
         {kbEsc, kbEsc, kbEsc}},
        {"Esc, and F4 a while later", {{0, "\x1b"}, {200, f4 + "\x1b" + da}}, {kbEsc, kbF4, kbEsc}},
        {"Esc with F4 at once is Alt+F4", {{0, "\x1b"}, {10, f4 + da}}, {kbAltF4}},
        {"Alt+[ right before a reply", {{0, "\x1b[" + da}, {1, "a"}}, {0x1A00, a}},
    };
    for (const Reads& c : cases) {
        SCOPED_TRACE(c.what);
        InputDecoder d;
        std::vector<std::uint16_t> words;
        // All reads go in before the first event is taken, so a timeout that ran out between two
        // reads has to be noticed from the times given to feed.
        for (const Read& r : c.reads)
            d.feed(r.bytes, 1000 + r.at);
        // The empty read adds no bytes and no time; it just collects the events. An Esc still
        // waiting for its timeout would be missing from the words.
        for (const KeyEvent& k : keysOf(d, "", 1000 + c.reads.back().at))
            words.push_back(k.keyWord);
        EXPECT_EQ(words, c.words);
        EXPECT_TRUE(d.deviceAttributesSeen());
        EXPECT_FALSE(d.unfinished());
    }
}

// The time has no default here, because double clicks and auto-repeat depend on it.
std::vector<MouseEvent> miceOf(InputDecoder& d, std::string_view bytes, std::uint64_t now) {
    std::vector<MouseEvent> out;
    for (const Event& e : eventsAt(d, bytes, now))
        if (e.kind == EventKind::Mouse)
            out.push_back(e.mouse);
    return out;
}

TEST(InputDecoder, SgrMouseReports) {
    InputDecoder d;
    // Reports give the column first and count from 1, so 10;5 is column 9 of row 4. A final M is a
    // press and a final m a release.
    auto m = miceOf(d, "\x1b[<0;10;5M", 1000);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].action, MouseAction::Down);
    EXPECT_EQ(m[0].row, 4);
    EXPECT_EQ(m[0].col, 9);
    EXPECT_EQ(m[0].buttons, mbLeft);
    EXPECT_FALSE(m[0].doubleClick);

    // 32 marks movement, and the 0 left over is the left button, still held.
    m = miceOf(d, "\x1b[<32;11;5M\x1b[<32;11;5M", 1010); // the same cell twice: one move
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].action, MouseAction::Move);
    EXPECT_EQ(m[0].col, 10);
    EXPECT_EQ(m[0].buttons, mbLeft);

    m = miceOf(d, "\x1b[<0;11;5m", 1020);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].action, MouseAction::Up);
    EXPECT_EQ(m[0].button, mbLeft);
    // button names the one let go, while buttons, those still held, no longer has it.
    EXPECT_EQ(m[0].buttons, 0);

    // 18 is 2 for the right button plus 16 for Ctrl.
    m = miceOf(d, "\x1b[<18;3;4M\x1b[<18;3;4m", 1030); // Ctrl + right button
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].button, mbRight);
    EXPECT_EQ(m[0].shiftState, kbCtrlShift);

    m = miceOf(d, "\x1b[<64;40;12M\x1b[<65;40;12M", 1040);
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].action, MouseAction::WheelUp);
    EXPECT_EQ(m[1].action, MouseAction::WheelDown);
}

TEST(InputDecoder, DoubleClickNeedsTheSameButtonSoonOnTheSameCell) {
    InputDecoder d;
    // Sends a click, press and release together, and tells whether the press was a double click.
    // The release matters: without it the next press would come while the button is still held.
    auto press = [&](const char* bytes, std::uint64_t t) {
        auto m = miceOf(d, bytes, t);
        EXPECT_EQ(m.size(), 2u);
        // EXPECT_EQ doesn't stop the test, so the empty case is checked before m[0] is read.
        return !m.empty() && m[0].doubleClick;
    };
    // A gap of 200 ms makes a pair and one of 700 ms does not. The third click comes just 100 ms
    // after the pair and must still be single, or it would form a second pair with the click
    // before it. The last two also follow within 100 ms, so only the cell or the button can be the
    // reason.
    EXPECT_FALSE(press("\x1b[<0;5;5M\x1b[<0;5;5m", 1000));
    EXPECT_TRUE(press("\x1b[<0;5;5M\x1b[<0;5;5m", 1200));
    EXPECT_FALSE(press("\x1b[<0;5;5M\x1b[<0;5;5m", 1300)); // a third click starts anew
    EXPECT_FALSE(press("\x1b[<0;5;5M\x1b[<0;5;5m", 2000)); // too late
    EXPECT_FALSE(press("\x1b[<0;9;5M\x1b[<0;9;5m", 2100)); // elsewhere
    EXPECT_FALSE(press("\x1b[<2;9;5M\x1b[<2;9;5m", 2200)); // another button
}

TEST(InputDecoder, HeldButtonAutoRepeats) {
    InputDecoder d;
    miceOf(d, "\x1b[<0;7;3M", 1000);
    // The first repeat comes 400 ms after the press, at 1400, and the next 80 ms later, at 1480;
    // at 1450 there is none.
    EXPECT_EQ(d.msUntilDeadline(1000), 400);
    EXPECT_EQ(d.next(1399).kind, EventKind::Nothing);
    Event e = d.next(1400);
    ASSERT_EQ(e.kind, EventKind::Mouse);
    EXPECT_EQ(e.mouse.action, MouseAction::AutoRepeat);
    EXPECT_EQ(e.mouse.row, 2);
    EXPECT_EQ(e.mouse.col, 6);
    EXPECT_EQ(d.next(1450).kind, EventKind::Nothing);
    EXPECT_EQ(d.next(1480).mouse.action, MouseAction::AutoRepeat);
    miceOf(d, "\x1b[<0;7;3m", 1490);
    EXPECT_EQ(d.next(5000).kind, EventKind::Nothing);
    // A negative answer means that no timer is running, so the release ended the repeats for good.
    EXPECT_LT(d.msUntilDeadline(5000), 0);
}

TEST(InputDecoder, OverlongAndBrokenSequencesAreDropped) {
    InputDecoder d;
    // 500 digits are far more than a real key has. They must be dropped up to and including the
    // '~', neither typed as digits nor allowed to take the x along.
    std::string junk = "\x1b[" + std::string(500, '1') + "~x";
    auto keys = keysOf(d, junk);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].ch, 'x');
    // The three bytes after the M, a space and two '!', are printable, so a decoder that stopped
    // at the M would type them.
    keys = keysOf(d, "\x1b[M !!z"); // an X10 mouse report is skipped whole
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].ch, 'z');
    keys = keysOf(d, "\x1b[1;5\x01y"); // broken off by a control byte
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].keyWord, kbCtrlA);
    EXPECT_EQ(keys[1].ch, 'y');
}

TEST(InputDecoder, SurvivesRandomBytes) {
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 rng(42);
    for (int round = 0; round < 200; ++round) {
        InputDecoder d;
        std::uint64_t now = 0;
        for (int chunk = 0; chunk < 20; ++chunk) {
            std::string bytes;
            const int len = static_cast<int>(rng() % 64);
            for (int i = 0; i < len; ++i) {
                // Lean towards the bytes sequences are made of.
                static const char alphabet[] = "\x1b[O<;:?0123456789~uMmABCDHFPQRSZ\x7f\x0d";
                // About one byte in three is arbitrary and the rest come from the alphabet; the -
                // 1 leaves out the NUL that ends the literal.
                bytes += (rng() % 3 == 0) ? static_cast<char>(rng() % 256)
                                          : alphabet[rng() % (sizeof alphabet - 1)];
            }
            d.feed(bytes, now);
            // Steps of 0 to 99 ms fall on both sides of the 50 ms timeout, so some sequences are
            // joined across chunks and others run out.
            now += rng() % 100;
            // The bound on k ends the loop even if the decoder went on giving events without end.
            for (int k = 0; k < 100000 && d.next(now).kind != EventKind::Nothing; ++k) {
            }
        }
        // Ten seconds are longer than the timeouts tested above, so a single call to next must
        // settle whatever the last chunk left open.
        now += 10000;
        d.next(now);
        EXPECT_FALSE(d.unfinished());
    }
}

} // namespace
} // namespace screen
