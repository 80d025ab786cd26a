// The printer byte stream of whole texts, sent to real files, pipes and devices.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "editor/printer_device.h"
#include "editor/printing.h"
#include "editor/text/editor_core.h"
#include "editor/text/editor_settings.h"
#include "tests/editor/utf8_fixture.h"
#include "tests/support/editor_globals.h"
#include "tests/support/temp_dir.h"

namespace {

using editor::EditorCore;
using editor::PrinterDevice;

// Plays the user during a print job: it decides when a key is pressed and how each not-ready box
// is answered, and counts what the job asks of it.
class ScriptedHost : public editor::PrintHost {
public:
    int keyAfterLines = -1; // a key arrives once this many lines were sent
    int linesAsked = 0;
    int tones = 0;
    int boxes = 0;
    std::vector<std::uint16_t> answers; // one per box, Cancel when they run out
    bool cursorShown = true;
    int cursorHides = 0;

    // With keyAfterLines at -1 the test stops before the counter, so linesAsked stays 0. With 2,
    // the first call gives 1 >= 2, false, and the second gives true, as does each later one.
    bool keyWaiting() override { return keyAfterLines >= 0 && ++linesAsked >= keyAfterLines; }
    void tone(int, int) override { ++tones; }
    std::uint16_t notReadyBox() override {
        // Counted first, so box 1 reads answers[0]. Cancel after the last answer matters, because
        // a host that kept answering OK would have the job retry without end.
        ++boxes;
        return static_cast<std::size_t>(boxes) <= answers.size() ? answers[boxes - 1]
                                                                 : editor::cmCancel;
    }
    void showHardwareCursor(bool visible) override {
        cursorShown = visible;
        if (!visible)
            ++cursorHides;
    }
};

using test_support::readFile;

// Replaces the whole text by inserting over a selection of all of it, then puts the cursor at the
// start and clears the flag the insertion set, as after a load.
void setText(EditorCore& e, const std::string& text) {
    e.setSelection(0, e.textLength, false);
    e.insertText(text);
    e.setSelection(0, 0, false);
    e.modified = false;
}

class PrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With an empty directory name the output path would become "/printer.out", in the root
        // directory.
        ASSERT_FALSE(dir.empty());
        out = dir + "/printer.out";
        // Settings are globals, so every test starts from type 270, two blanks on the left and one
        // line on top unless it changes them.
        editor::printerType = 270;
        editor::printLeftMargin = 2;
        editor::printTopMargin = 1;
    }
    // Prints text to a fresh file and returns what arrived there.
    std::string print(const std::string& text, ScriptedHost& host) {
        EditorCore e(4096);
        setText(e, text);
        // Removes the last output, so bytes from an earlier case cannot pass for this one's.
        std::remove(out.c_str());
        PrinterDevice printer(out);
        EXPECT_TRUE(editor::printText(e, printer, host));
        // The printer is still in scope here, so this relies on printText having delivered every
        // byte before it returns.
        return readFile(out);
    }
    test_support::TempDir temp;
    // Must stay declared after temp: members are initialised in declaration order, and this one
    // copies temp.path.
    std::string dir = temp.path;
    std::string out;
    test_support::ScopedPrinterSettings keptPrinter; // the tests change them freely
};

// The type changes only what goes before and after the page; an unknown type such as 999 sends
// neither sequence.
TEST_F(PrintTest, EachPrinterTypeFramesTheTextWithItsSequences) {
    struct Case {
        std::uint16_t type;
        std::string start;
        std::string end;
    };
    const Case cases[] = {
        {270, "\x1B\x78\x31\x1B\x4D", "\x1B\x40"},
        {271, "\x1B\x78\x31\x1B\x6B\x35\x1B\x4D", "\x1B\x40"},
        {272, std::string("\x1B\x1F\x0B\x0D", 4), ""},
        {273, "\x1B\x2A\x32\x1B\x45\x31\x30", "\x1B\x1A\x49"},
        {274, "\x1B\x45\x1B\x26\x61\x30\x4C\x1B\x26\x61\x31\x33\x32\x4D\x1B\x26\x6B\x31\x30\x48",
         ""},
        {999, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        editor::printerType = c.type;
        ScriptedHost host;
        // The top margin is a bare CR LF without left blanks. The last line gets a CR LF although
        // the text has none, and the form feed comes before the end sequence.
        std::string body = "\r\n  one\r\n  two\r\n\x0C";
        EXPECT_EQ(print("one\r\ntwo", host), c.start + body + c.end);
        EXPECT_TRUE(host.cursorShown);
        EXPECT_EQ(host.cursorHides, 1);
    }
}

TEST_F(PrintTest, LinesGoOutAsTheyStandWithoutLineBreakBytes) {
    editor::printerType = 272; // nothing follows the form feed
    editor::printTopMargin = 0;
    const std::string start("\x1B\x1F\x0B\x0D", 4);
    struct Case {
        const char* name;
        std::string text;
        std::string body;
    };
    // A bare LF does not end a line, so x, y and z stay together. That string is built with its
    // length of 5, since a plain literal would stop at the NUL. A closing break starts one more
    // line, which is printed as its margin alone.
    const Case cases[] = {
        {"empty text", "", "  \r\n\x0C"},
        {"last line without a break", "a\r\nb", "  a\r\n  b\r\n\x0C"},
        {"text ending in a break", "a\r\n", "  a\r\n  \r\n\x0C"},
        {"bare LF and NUL dropped", std::string("x\ny\0z", 5), "  xyz\r\n\x0C"},
        {"TAB and other control bytes kept", "a\tb\x1B", "  a\tb\x1B\r\n\x0C"},
        {"empty lines", "\r\n\r\nq", "  \r\n  \r\n  q\r\n\x0C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedHost host;
        EXPECT_EQ(print(c.text, host), start + c.body);
    }
}

TEST_F(PrintTest, MarginsOfZeroAndMoreSendThatManyBlanksAndLines) {
    // Type 0 sends no sequences, which leaves only margins, text and form feed to compare.
    editor::printerType = 0;
    editor::printLeftMargin = 0;
    editor::printTopMargin = 3;
    ScriptedHost host;
    EXPECT_EQ(print("x", host), "\r\n\r\n\r\nx\r\n\x0C");
    editor::printLeftMargin = 7;
    editor::printTopMargin = 0;
    EXPECT_EQ(print("x", host), "       x\r\n\x0C");
}

TEST_F(PrintTest, AUtf8TextReachesAPrinterInCodePage437AndACommandAsItStands) {
    editor::printerType = 0;
    editor::printTopMargin = 0;
    // Accents precomposed and combining, a TAB, wide characters, an emoji, a letter and a mark
    // the code page lacks, a mark with no letter of its own to make.
    const std::string text = editor_test::mixedUtf8 + "\r\n\xC5\x81x\xCC\x81 \xC3\x86";
    EditorCore e(4096);
    setText(e, text);
    ASSERT_EQ(e.kind, editor::TextKind::Utf8);
    {
        PrinterDevice printer(out);
        ScriptedHost host;
        ASSERT_TRUE(editor::printText(e, printer, host));
    }
    // In the second line the letter C5 81 has no place in the code page and becomes one question
    // mark, x and its combining accent become one together, and C3 86 becomes 0x92.
    EXPECT_EQ(readFile(out), "  caf\x82 \x82t\x82\t?? ?!\r\n  ?? \x92\r\n\x0C");

    std::remove(out.c_str());
    // A leading bar makes the rest a shell command instead of a path. The single quotes keep the
    // path one word for the shell.
    PrinterDevice command("|cat > '" + out + "'");
    ScriptedHost host;
    ASSERT_TRUE(editor::printText(e, command, host));
    EXPECT_EQ(readFile(out),
              "  " + editor_test::mixedUtf8 + "\r\n  \xC5\x81x\xCC\x81 \xC3\x86\r\n\x0C");

    // A code page 437 text goes to both byte for byte.
    e.kind = editor::TextKind::Cp437;
    // The bytes C3 A9 would be one accented letter in UTF-8. Here they are two characters of their
    // own and must not be merged into 0x82.
    setText(e, "caf\x82 \xC3\xA9");
    for (const std::string destination : {out, "|cat > '" + out + "'"}) {
        SCOPED_TRACE(destination);
        std::remove(out.c_str());
        PrinterDevice printer(destination);
        ASSERT_TRUE(editor::printText(e, printer, host));
        printer.endJob();
        EXPECT_EQ(readFile(out), "  caf\x82 \xC3\xA9\r\n\x0C");
    }
}

TEST_F(PrintTest, AKeyPressStopsAfterTheCurrentLineAndTheJobStillEnds) {
    editor::printTopMargin = 0;
    ScriptedHost host;
    host.keyAfterLines = 2;
    EXPECT_EQ(print("1\r\n2\r\n3\r\n4", host), "\x1Bx1\x1BM  1\r\n  2\r\n\x0C\x1B@");
}

TEST_F(PrintTest, CursorComesBackWithoutTheSelection) {
    EditorCore e(4096);
    setText(e, "alpha\r\nbeta\r\ngamma");
    // "alpha" and its CR LF take offsets 0 to 6, so "beta" is 7 to 11. After the job both
    // selection ends sit at the cursor, 11.
    e.setSelection(7, 11, false); // "beta", cursor at its end
    PrinterDevice printer(out);
    ScriptedHost host;
    ASSERT_TRUE(editor::printText(e, printer, host));
    EXPECT_EQ(e.cursor, 11);
    EXPECT_EQ(e.selStart, 11);
    EXPECT_EQ(e.selEnd, 11);
    EXPECT_EQ(e.text(), "alpha\r\nbeta\r\ngamma");
}

TEST_F(PrintTest, NotReadyWarnsUntilCancelledAndChangesNothing) {
    EditorCore e(4096);
    setText(e, "text");
    // The selection has its cursor at the start, 1. Unlike a finished job, a cancelled one must
    // leave both ends where they were.
    e.setSelection(1, 3, true);
    PrinterDevice printer(dir + "/no/such/dir/lp");
    ScriptedHost host;
    host.answers = {editor::cmOK, editor::cmOK}; // retry twice, then Cancel
    EXPECT_FALSE(editor::printText(e, printer, host));
    // Two OK answers and the final Cancel make three boxes, and the cursor is never hidden because
    // no printing began.
    EXPECT_EQ(host.boxes, 3);
    EXPECT_EQ(host.tones, 6); // two tones before each box
    EXPECT_EQ(host.cursorHides, 0);
    EXPECT_EQ(e.cursor, 1);
    EXPECT_EQ(e.selStart, 1);
    EXPECT_EQ(e.selEnd, 3);
    EXPECT_EQ(e.text(), "text");
}

TEST_F(PrintTest, AMissingDeviceIsNotReadyAndIsNeverCreated) {
    const std::string device = "/dev/quibren-no-such-printer";
    PrinterDevice printer(device);
    EXPECT_FALSE(editor::waitReady(printer));
    // A path under /dev must not be created as an ordinary file, whereas the tests writing to out
    // rely on a missing file being created.
    EXPECT_NE(access(device.c_str(), F_OK), 0);
}

TEST_F(PrintTest, AFifoWithoutReaderIsNotReadyInsteadOfHanging) {
    std::string fifo = dir + "/fifo";
    // Opening a FIFO for writing normally blocks until a reader opens it, so a status check that
    // did so would never return here.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    PrinterDevice printer(fifo);
    EXPECT_EQ(printer.status(), editor::printerNotSelected);
}

TEST_F(PrintTest, ARefusedByteSilencesTheJobWhichStillEndsCleanly) {
    EditorCore e(4096);
    setText(e, "abc\r\ndef");
    e.setSelection(5, 5, false);
    PrinterDevice full("/dev/full"); // every write fails with a full disk
    ScriptedHost host;
    // Refused bytes do not make printText fail: it returns true, restores the cursor position and
    // shows the hardware cursor again.
    ASSERT_TRUE(editor::printText(e, full, host));
    EXPECT_EQ(full.error(), 0); // cleared as the job ends
    EXPECT_EQ(e.cursor, 5);
    EXPECT_TRUE(host.cursorShown);

    // The error does not carry over to the next job.
    PrinterDevice file(out);
    editor::printerType = 0;
    editor::printTopMargin = 0;
    ASSERT_TRUE(editor::printText(e, file, host));
    EXPECT_EQ(readFile(out), "  abc\r\n  def\r\n\x0C");
}

TEST_F(PrintTest, ACommandDestinationGetsTheBytesOnItsInput) {
    editor::printerType = 0;
    editor::printTopMargin = 0;
    EditorCore e(4096);
    setText(e, "pipe it");
    // One shell runs the configured command; its quoting is the user's own.
    PrinterDevice printer("|cat > '" + out + "'; echo noise");
    ScriptedHost host;
    ASSERT_TRUE(editor::printText(e, printer, host));
    EXPECT_EQ(readFile(out), "  pipe it\r\n\x0C");
}

TEST_F(PrintTest, ACommandThatStopsReadingDoesNotEndTheEditor) {
    EditorCore e(65520);
    setText(e, std::string(60000, 'x') + "\r\n" + std::string(5000, 'y'));
    // The command exits without reading. Writing to a pipe with no reader raises SIGPIPE, which by
    // default ends the process, so getting past the loop is itself part of the check.
    PrinterDevice printer("|exec true");
    ScriptedHost host;
    editor::printLeftMargin = 200; // enough bytes to fill the pipe after the reader is gone
    // Whether the command is gone before the bytes are written depends on timing, so the job runs
    // three times. It also shows that one device can serve several jobs.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(editor::printText(e, printer, host));
    EXPECT_FALSE(printer.open());
}

} // namespace
