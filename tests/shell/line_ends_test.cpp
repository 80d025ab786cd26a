/*
 * Checks that line breaks survive a load into the editor and a save back to disk. A file of bare
 * LFs is held with CR LF breaks, and the LineEnds value filled in by the load must be handed on to
 * the save, which uses it to write the right breaks. The fixture gives the tests a temporary
 * directory and a dialog hook that records the code asked for, so a refused load can be seen
 * without a user.
 */
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "editor/dialog_hook.h"
#include "editor/editor_core.h"
#include "shell/file_editing.h"
#include "shell/text_file.h"
#include "tests/support/temp_dir.h"

namespace {

// Lives outside the fixture because the hook is a plain function; 0 stands for no dialog since the
// last reset.
std::uint16_t lastAsked = 0;

std::uint16_t recordingHook(std::uint16_t code, void*) {
    lastAsked = code;
    return editor::cmCancel;
}

class LineEnds : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.empty());
        lastAsked = 0;
        editor::EditorDialogHook::install(recordingHook);
    }
    void TearDown() override { editor::EditorDialogHook::install(nullptr); }
    std::string at(const std::string& name) { return temp.file(name); }
    void put(const std::string& name, const std::string& bytes) { temp.write(name, bytes); }
    std::string get(const std::string& name) { return temp.read(name); }
    // Must stay declared before dir, whose initializer reads temp.path: members are built in
    // declaration order.
    test_support::TempDir temp;
    std::string dir = temp.path;
};

TEST_F(LineEnds, EveryKindOfFileComesBackByteForByte) {
    struct Case {
        const char* file;
        const char* text; // what the editor holds
        shell::LineEnds ends;
    };
    // Any CR in these files makes the row AsStored, with the text held unchanged even where breaks
    // are mixed; rows without a CR, the empty file included, give Lf.
    const Case cases[] = {
        {"one\ntwo\n", "one\r\ntwo\r\n", shell::LineEnds::Lf},
        {"one\ntwo", "one\r\ntwo", shell::LineEnds::Lf},
        {"\n\n\n", "\r\n\r\n\r\n", shell::LineEnds::Lf},
        {"no break", "no break", shell::LineEnds::Lf},
        {"", "", shell::LineEnds::Lf},
        {"one\r\ntwo\r\n", "one\r\ntwo\r\n", shell::LineEnds::AsStored},
        {"one\r\ntwo", "one\r\ntwo", shell::LineEnds::AsStored},
        {"one\r\ntwo\nthree\rfour\n", "one\r\ntwo\nthree\rfour\n", shell::LineEnds::AsStored},
        {"old\rmac\r", "old\rmac\r", shell::LineEnds::AsStored},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.file)));
        put("f.txt", c.file);
        editor::EditorCore e(4096);
        shell::LineEnds ends = shell::LineEnds::AsStored;
        ASSERT_TRUE(shell::loadFileInto(e, at("f.txt"), ends));
        EXPECT_EQ(ends, c.ends);
        EXPECT_EQ(e.text(), c.text);
        // The gap in the middle of a line break must not split the pair on the way out.
        std::string text = e.text();
        // In "one\r\ntwo\r\n" the CR is at 3, so the selection collapses at 4, between CR and LF;
        // a text without a CR uses 0.
        std::size_t cr = text.find('\r');
        e.setSelection(cr == std::string::npos ? 0 : cr + 1, cr == std::string::npos ? 0 : cr + 1,
                       false);
        e.modified = true;
        ASSERT_TRUE(shell::saveFileFrom(e, at("f.txt"), ends));
        EXPECT_EQ(get("f.txt"), c.file);
    }
}

TEST_F(LineEnds, AnEditedLfFileIsSavedWithLf) {
    put("notes", "alpha\nbeta\n");
    editor::EditorCore e(4096);
    shell::LineEnds ends{};
    ASSERT_TRUE(shell::loadFileInto(e, at("notes"), ends));
    // Offset 5 is just after "alpha" and before its CR LF, so the insertions form a line of their
    // own.
    e.setSelection(5, 5, false);
    e.insertText("\r\n"); // what Enter puts in
    e.insertText("gamma");
    ASSERT_TRUE(shell::saveFileFrom(e, at("notes"), ends));
    EXPECT_EQ(get("notes"), "alpha\ngamma\nbeta\n");
}

TEST_F(LineEnds, NewAndUntitledTextsAreWrittenWithLf) {
    editor::EditorCore e(4096);
    // Starts as the other value, so the Lf expected below has to come from the load, although no
    // such file exists yet.
    shell::LineEnds ends = shell::LineEnds::AsStored;
    ASSERT_TRUE(shell::loadFileInto(e, at("new.txt"), ends));
    EXPECT_EQ(ends, shell::LineEnds::Lf);
    e.insertText("first");
    e.insertText("\r\n");
    e.insertText("second");
    e.insertText("\r\n");
    ASSERT_TRUE(shell::saveFileFrom(e, at("new.txt"), ends));
    EXPECT_EQ(get("new.txt"), "first\nsecond\n");
}

TEST_F(LineEnds, SizeLimitIsOnTheConvertedText) {
    // 65520 bytes in the editor exactly: 21840 lines of "a" and a CR LF.
    std::string fits;
    for (int i = 0; i < 21840; ++i)
        fits += "a\n";
    // Each LF grows to two bytes: "fits" becomes 21840 * 3 = 65520, "over" 65522, and
    // "over-by-breaks" goes from 40000 to 80000.
    put("fits", fits);
    put("over", fits + "\n");
    put("over-by-breaks", std::string(40000, '\n'));
    std::string bytes;
    shell::LineEnds ends{};
    EXPECT_EQ(shell::loadTextFile(at("fits"), bytes, ends), shell::LoadResult::Loaded);
    EXPECT_EQ(bytes.size(), 65520u);
    EXPECT_EQ(shell::loadTextFile(at("over"), bytes, ends), shell::LoadResult::TooLarge);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(shell::loadTextFile(at("over-by-breaks"), bytes, ends), shell::LoadResult::TooLarge);

    // The editor refuses it the way it refuses any file too large.
    editor::EditorCore e(65520);
    EXPECT_FALSE(shell::loadFileInto(e, at("over-by-breaks"), ends));
    EXPECT_EQ(lastAsked, editor::dlgNoMemory);
    EXPECT_EQ(e.textLength, 0);
    // Cleared so that the 0 expected below proves the accepted load asked nothing.
    lastAsked = 0;
    ASSERT_TRUE(shell::loadFileInto(e, at("fits"), ends));
    EXPECT_EQ(e.textLength, 65520);
    EXPECT_EQ(lastAsked, 0);
    ASSERT_TRUE(shell::saveFileFrom(e, at("fits"), ends));
    EXPECT_EQ(get("fits"), fits);
}

} // namespace
