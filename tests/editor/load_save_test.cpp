/*
 * Loads and saves whole files through an EditorCore and checks the text, the modified flag and the
 * dialogs raised on failure. A recording hook stands in for the dialogs, keeping each code with
 * its file name and answering Cancel. The fixture's ends variable is filled by a load and handed
 * on to the save that follows.
 */
#include "editor/load_save.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "editor/text/dialog_hook.h"
#include "editor/text/editor_core.h"
#include "tests/support/editor_globals.h"
#include "tests/support/file_fixture.h"

namespace {

std::vector<std::pair<std::uint16_t, std::string>> asked;

std::uint16_t recordingHook(std::uint16_t code, void* argument) {
    std::string name;
    // Only codes 1 to 6 have their argument read as a file name; for other codes the name is
    // recorded as empty.
    if (argument && code >= 1 && code <= 6)
        name = static_cast<editor::ShortString<255>*>(argument)->view();
    asked.emplace_back(code, name);
    return editor::cmCancel;
}

class FileEditing : public test_support::FileFixture {
protected:
    void SetUp() override {
        FileFixture::SetUp();
        // The list is global, and the tests count its entries from zero.
        asked.clear();
    }
    test_support::ScopedDialogHook hook{recordingHook};
    editor::LineEnds ends = editor::LineEnds::Lf;
};

TEST_F(FileEditing, LargestFileLoadsAndOneByteMoreIsRefused) {
    put("full", std::string(65520, 'a'));
    put("over", std::string(65521, 'a'));
    editor::EditorCore e(65520);
    EXPECT_TRUE(editor::loadFileInto(e, at("full"), ends));
    EXPECT_EQ(e.textLength, 65520);
    EXPECT_EQ(e.cursor, 0);
    EXPECT_FALSE(e.modified);
    EXPECT_TRUE(asked.empty());
    // The editor still holds the 65520 bytes of "full", so the length of 0 below shows that a
    // refused load also discards the earlier text.
    EXPECT_FALSE(editor::loadFileInto(e, at("over"), ends));
    EXPECT_EQ(e.textLength, 0);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, editor::dlgNoMemory);
}

TEST_F(FileEditing, MissingFileIsAnEmptyTextAndADirectoryIsAReadError) {
    editor::EditorCore e(4096);
    EXPECT_TRUE(editor::loadFileInto(e, at("new.txt"), ends));
    EXPECT_EQ(e.textLength, 0);
    EXPECT_FALSE(editor::loadFileInto(e, dir, ends));
    // Exactly one entry also proves that the missing file raised no dialog.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], std::make_pair(editor::dlgReadFailed, dir));
}

TEST_F(FileEditing, SaveWritesBothSidesOfTheGapAndKeepsABackup) {
    put("report.txt", "old\r\n");
    editor::EditorCore e(4096);
    ASSERT_TRUE(editor::loadFileInto(e, at("report.txt"), ends));
    e.setSelection(3, 3, false); // the gap in the middle of the text
    e.insertText("er");
    ASSERT_TRUE(e.modified);
    EXPECT_TRUE(editor::saveFileFrom(e, at("report.txt"), ends));
    EXPECT_FALSE(e.modified);
    EXPECT_EQ(get("report.txt"), "older\r\n");
    // The backup replaces the extension instead of adding to it, and holds the bytes from before
    // the save.
    EXPECT_EQ(get("report.BAK"), "old\r\n");
}

TEST_F(FileEditing, FailedSaveKeepsTheTextModified) {
    editor::EditorCore e(4096);
    e.insertText("keep me");
    ASSERT_TRUE(e.modified);
    std::string name = at("missing-dir/x.txt");
    EXPECT_FALSE(editor::saveFileFrom(e, name, editor::LineEnds::Lf));
    // The flag must outlive a failed save, since it is what marks the text as not yet on disk.
    EXPECT_TRUE(e.modified);
    EXPECT_EQ(e.text(), "keep me");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], std::make_pair(editor::dlgCreateFailed, name));
}

} // namespace
