/*
 * Loads files with different line breaks into an editor, saves them again and compares the bytes.
 * A file whose breaks are all bare LF is held with CR LF and reported as Lf; a file with any CR is
 * held unchanged and reported as AsStored. The load writes that answer into a LineEnds variable,
 * and the same variable must be passed to the save for the file to come back as it was. Dialogs
 * are answered by a hook that notes the last code asked.
 */
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "editor/load_save.h"
#include "editor/text/dialog_hook.h"
#include "editor/text/editor_core.h"
#include "editor/text_file.h"
#include "tests/support/editor_globals.h"
#include "tests/support/file_fixture.h"

namespace {

std::uint16_t lastAsked = 0;

// Answers Cancel to every dialog, so a failing load or save returns instead of waiting for a user.
std::uint16_t recordingHook(std::uint16_t code, void*) {
    lastAsked = code;
    return editor::cmCancel;
}

class LineEnds : public test_support::FileFixture {
protected:
    void SetUp() override {
        FileFixture::SetUp();
        // The variable is global and would otherwise keep a code from an earlier test.
        lastAsked = 0;
    }
    test_support::ScopedDialogHook hook{recordingHook};
};

TEST_F(LineEnds, EveryKindOfFileComesBackByteForByte) {
    struct Case {
        const char* file;
        const char* text; // what the editor holds
        editor::LineEnds ends;
    };
    const Case cases[] = {
        {"one\ntwo\n", "one\r\ntwo\r\n", editor::LineEnds::Lf},
        {"one\ntwo", "one\r\ntwo", editor::LineEnds::Lf},
        {"\n\n\n", "\r\n\r\n\r\n", editor::LineEnds::Lf},
        {"no break", "no break", editor::LineEnds::Lf},
        {"", "", editor::LineEnds::Lf},
        {"one\r\ntwo\r\n", "one\r\ntwo\r\n", editor::LineEnds::AsStored},
        {"one\r\ntwo", "one\r\ntwo", editor::LineEnds::AsStored},
        {"one\r\ntwo\nthree\rfour\n", "one\r\ntwo\nthree\rfour\n", editor::LineEnds::AsStored},
        {"old\rmac\r", "old\rmac\r", editor::LineEnds::AsStored},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.file)));
        put("f.txt", c.file);
        editor::EditorCore e(4096);
        // Starts as AsStored, so the Lf cases pass only if the load really writes the variable.
        editor::LineEnds ends = editor::LineEnds::AsStored;
        ASSERT_TRUE(editor::loadFileInto(e, at("f.txt"), ends));
        EXPECT_EQ(ends, c.ends);
        EXPECT_EQ(e.text(), c.text);
        // The gap in the middle of a line break must not split the pair on the way out.
        std::string text = e.text();
        // For "one\r\ntwo" the CR is at 3, so the cursor goes to 4, between CR and LF. A text
        // without a CR gets the cursor at 0.
        std::size_t cr = text.find('\r');
        e.setSelection(cr == std::string::npos ? 0 : cr + 1, cr == std::string::npos ? 0 : cr + 1,
                       false);
        // Moving the cursor edits nothing, so the flag is set by hand.
        e.modified = true;
        ASSERT_TRUE(editor::saveFileFrom(e, at("f.txt"), ends));
        EXPECT_EQ(get("f.txt"), c.file);
    }
}

TEST_F(LineEnds, AnEditedLfFileIsSavedWithLf) {
    put("notes", "alpha\nbeta\n");
    editor::EditorCore e(4096);
    editor::LineEnds ends{};
    ASSERT_TRUE(editor::loadFileInto(e, at("notes"), ends));
    // Offset 5 is the end of "alpha", before its CR LF. Each insertion leaves the cursor behind
    // the new text, so "gamma" lands on the new line.
    e.setSelection(5, 5, false);
    e.insertText("\r\n"); // what Enter puts in
    e.insertText("gamma");
    ASSERT_TRUE(editor::saveFileFrom(e, at("notes"), ends));
    EXPECT_EQ(get("notes"), "alpha\ngamma\nbeta\n");
}

// A missing file counts as a successful load of an empty text, and the load must replace the
// AsStored set beforehand with Lf.
TEST_F(LineEnds, NewAndUntitledTextsAreWrittenWithLf) {
    editor::EditorCore e(4096);
    editor::LineEnds ends = editor::LineEnds::AsStored;
    ASSERT_TRUE(editor::loadFileInto(e, at("new.txt"), ends));
    EXPECT_EQ(ends, editor::LineEnds::Lf);
    e.insertText("first");
    e.insertText("\r\n");
    e.insertText("second");
    e.insertText("\r\n");
    ASSERT_TRUE(editor::saveFileFrom(e, at("new.txt"), ends));
    EXPECT_EQ(get("new.txt"), "first\nsecond\n");
}

TEST_F(LineEnds, SizeLimitIsOnTheConvertedText) {
    // 65520 bytes in the editor exactly: 21840 lines of "a" and a CR LF.
    std::string fits;
    for (int i = 0; i < 21840; ++i)
        fits += "a\n";
    put("fits", fits);
    put("over", fits + "\n");
    // The file has only 40000 bytes, but its text would need 80000. That is also past 65535: cut
    // to 16 bits it would be 14464 and seem to fit.
    put("over-by-breaks", std::string(40000, '\n'));
    std::string bytes;
    editor::LineEnds ends{};
    EXPECT_EQ(editor::loadTextFile(at("fits"), bytes, ends), editor::LoadResult::Loaded);
    EXPECT_EQ(bytes.size(), 65520u);
    EXPECT_EQ(editor::loadTextFile(at("over"), bytes, ends), editor::LoadResult::TooLarge);
    // The buffer still held the 65520 bytes of "fits"; a refused load must empty it.
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(editor::loadTextFile(at("over-by-breaks"), bytes, ends),
              editor::LoadResult::TooLarge);

    // The editor refuses it the way it refuses any file too large.
    editor::EditorCore e(65520);
    EXPECT_FALSE(editor::loadFileInto(e, at("over-by-breaks"), ends));
    EXPECT_EQ(lastAsked, editor::dlgNoMemory);
    EXPECT_EQ(e.textLength, 0);
    // Cleared so that the 0 expected below proves the good load asked nothing.
    lastAsked = 0;
    ASSERT_TRUE(editor::loadFileInto(e, at("fits"), ends));
    EXPECT_EQ(e.textLength, 65520);
    EXPECT_EQ(lastAsked, 0);
    ASSERT_TRUE(editor::saveFileFrom(e, at("fits"), ends));
    EXPECT_EQ(get("fits"), fits);
}

} // namespace
