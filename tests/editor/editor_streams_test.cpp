/*
 * Compares the stored form of an editor's fields with a byte image written out by hand, in both
 * directions, then loads damaged and shortened copies of it. The printing values among the fields
 * live in program-wide variables and not in the editor, so each test holds a Globals object while
 * it changes them.
 */
#include "editor/editor_streams.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "editor/text/editor_core.h"
#include "editor/text/editor_settings.h"
#include "platform/ui/stream.h"
#include "tests/support/editor_globals.h"

namespace {

std::vector<std::uint8_t> expectedFields() {
    // Numbers are two bytes, low byte first. Offsets used below: markers from 8, the four numbers
    // from 28, the ruler from 36 and wordWrap at 111, 112 bytes in all.
    std::vector<std::uint8_t> b = {
        0x00, 0x10,            // bufferSize 4096
        1,                     // autoIndent
        2,    '1',  '2', 0, 0, // jumpLineText "12"
    };
    for (int i = 0; i < 10; ++i) { // markers 3, 0, 0, ...
        b.push_back(i == 0 ? 3 : 0);
        b.push_back(0);
    }
    const std::uint8_t numbers[] = {60, 0, 7, 0, 9, 0, 0x11, 0x01}; // 60, 7, 9, 273
    b.insert(b.end(), std::begin(numbers), std::end(numbers));
    b.push_back(5); // tabRuler "    x", then 69 unused bytes
    const char ruler[] = "    x";
    b.insert(b.end(), ruler, ruler + 5);
    b.insert(b.end(), 69, 0);
    b.push_back(1); // wordWrap
    return b;
}

using Globals = test_support::ScopedPrinterSettings;

TEST(EditorStreams, FieldsByteForByte) {
    Globals keep;
    editor::EditorCore e(4096);
    e.autoIndent = true;
    e.wordWrap = true;
    e.jumpLineText.assign("12");
    e.markers[0] = 3;
    e.rightMargin = 60;
    e.tabRuler.assign("    x");
    editor::printLeftMargin = 7;
    editor::printTopMargin = 9;
    editor::printerType = 273;
    ui::MemoryStream out;
    editor::storeEditorFields(out, e);
    ASSERT_TRUE(out.ok());
    EXPECT_EQ(out.bytes().size(), editor::storedEditorFieldsSize);
    EXPECT_EQ(out.bytes(), expectedFields());
}

TEST(EditorStreams, LoadingSetsThePrintingValuesOfTheProgram) {
    Globals keep;
    editor::printerType = 270;
    ui::MemoryStream in(expectedFields());
    editor::EditorCore e(16);
    // The stored block size is handed back to the caller.
    EXPECT_EQ(editor::loadEditorFields(in, e), 4096u);
    EXPECT_TRUE(in.ok());
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_TRUE(e.autoIndent);
    EXPECT_TRUE(e.wordWrap);
    EXPECT_EQ(e.jumpLineText.view(), "12");
    EXPECT_EQ(e.markers[0], 3);
    EXPECT_EQ(e.rightMargin, 60);
    EXPECT_EQ(e.tabRuler.view(), "    x");
    EXPECT_EQ(editor::printerType, 273);
    EXPECT_EQ(editor::printLeftMargin, 7);
    EXPECT_EQ(editor::printTopMargin, 9);
}

TEST(EditorStreams, DamagedValuesAreNotTaken) {
    Globals keep;
    editor::printerType = 271;
    editor::printTopMargin = 5;
    std::vector<std::uint8_t> b = expectedFields();
    b[28] = 0xFF; // rightMargin -1
    b[29] = 0xFF;
    b[32] = 200; // printTopMargin 200
    b[34] = 0;   // printerType 256
    ui::MemoryStream in(b);
    editor::EditorCore e(16);
    e.rightMargin = 76;
    editor::loadEditorFields(in, e);
    // A value out of range is skipped after its bytes are read, so the stream stays in step and
    // good.
    EXPECT_TRUE(in.ok());
    EXPECT_EQ(e.rightMargin, 76);
    EXPECT_EQ(editor::printTopMargin, 5);
    EXPECT_EQ(editor::printerType, 271);

    // Forty bytes end inside the tab ruler, and a stream that runs out gives 0 as the size.
    std::vector<std::uint8_t> cut(b.begin(), b.begin() + 40);
    ui::MemoryStream shortIn(cut);
    EXPECT_EQ(editor::loadEditorFields(shortIn, e), 0u);
    EXPECT_FALSE(shortIn.ok());
}

} // namespace
