/*
 * Stores an open editor window in a memory stream, closes it, reads it back and puts it on the
 * desktop, then looks at the indicator before any key is pressed. The types must be registered
 * first, and both streams are given the application's registry.
 */
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "editor/file_text_editor.h"
#include "editor/position_indicator.h"
#include "editor/text/dialog_hook.h"
#include "platform/screen/headless.h"
#include "platform/ui/application.h"
#include "platform/ui/desktop.h"
#include "platform/ui/stream.h"
#include "tests/support/temp_dir.h"

namespace {

// A window restored from its stored form shows where its cursor is from the first frame, not
// only after the first key.
TEST(StoredEditorView, RestoredWindowShowsItsCursorAndModes) {
    test_support::TempDir temp;
    ASSERT_FALSE(temp.path.empty());
    std::string dir = temp.path;
    std::string name = dir + "/s.txt";
    std::ofstream(name, std::ios::binary) << "line one\nline two\nline three\n";

    screen::HeadlessDevice device{80, 25};
    ui::Application app(device);
    app.initViews();
    editor::registerEditorStreamTypes(app.streamRegistry());
    auto* w = app.desktop->insert(
        std::make_unique<editor::TextEditWindow>(ui::Rect(0, 0, 80, 23), name, 0));
    w->editor->setSelection(15, 15, false); // line 2, column 5
    w->editor->wordWrap = true;
    w->editor->autoIndent = true;
    ui::MemoryStream out;
    out.setRegistry(&app.streamRegistry());
    out.putObject(w);
    ASSERT_TRUE(out.ok());
    w->close();

    ui::MemoryStream in(out.bytes());
    in.setRegistry(&app.streamRegistry());
    auto back = in.getObjectAs<editor::TextEditWindow>();
    ASSERT_TRUE(back);
    // Taken before the window is moved into the desktop, which empties back but leaves the window
    // itself in place.
    editor::FileTextEditor* e = back->editor;
    app.desktop->insert(std::move(back));
    ASSERT_NE(e->indicator, nullptr);
    EXPECT_EQ(e->indicator->location.x, 5);
    EXPECT_EQ(e->indicator->location.y, 1);
    EXPECT_TRUE(e->indicator->wordWrap);
    EXPECT_TRUE(e->indicator->autoIndent);
    EXPECT_EQ(e->lockCount, 0);

    // Typing goes on as in any editor.
    e->insertText("X");
    EXPECT_EQ(e->indicator->location.x, 6);
}

} // namespace
