// Edit windows through the desktop file: three files come back in their order with their
// cursors, selections, modes, margins, tab rulers and bookmarks, their texts read from disk.

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "editor/file_text_editor.h"
#include "editor/text/editor_settings.h"
#include "platform/screen/headless.h"
#include "platform/ui/application.h"
#include "platform/ui/desktop.h"
#include "platform/ui/message_box.h"
#include "platform/ui/stream.h"
#include "shell/desktop_file.h"
#include "shell/shell_state.h"
#include "tests/support/temp_dir.h"

namespace {

// The program around the desktop file keeps its messages.
class Host : public shell::DesktopHost {
public:
    // Stored with the name already put in, so a test that expects no trouble just checks that the
    // list is empty.
    void desktopError(const char* text, const std::string& name) override {
        messages.push_back(ui::formatMessage(text, name));
    }
    std::vector<std::string> messages;
};

// Copies of the values that must survive a save and a load. Nothing in it points into a window, so
// it can still be compared after the application that owned the windows is gone.
struct EditorState {
    std::string fileName;
    std::string text;
    std::uint16_t selStart, selEnd, cursor;
    bool autoIndent, wordWrap;
    std::int16_t rightMargin;
    std::string tabRuler;
    std::uint16_t marker3;
    ui::Rect bounds;

    // The values are matched to the fields by position, so a new field needs its value at the same
    // place here. Bookmark 3 stands for the whole set.
    static EditorState of(const editor::TextEditWindow& w) {
        const editor::FileTextEditor& e = *w.editor;
        return {e.fileName,   e.text(),      e.selStart,
                e.selEnd,     e.cursor,      e.autoIndent,
                e.wordWrap,   e.rightMargin, std::string(e.tabRuler.view()),
                e.markers[3], w.getBounds()};
    }
    // Compares every field, so a field added later is checked without a change here.
    bool operator==(const EditorState&) const = default;
};

// Used by the test library to print a mismatch. Text, modes, ruler, bookmark and bounds are not
// printed, so two states that differ only there look alike in the message.
std::ostream& operator<<(std::ostream& os, const EditorState& s) {
    return os << s.fileName << " sel " << s.selStart << "-" << s.selEnd << " cursor " << s.cursor
              << " margin " << s.rightMargin;
}

// Calling start() a second time plays the next run of the program: a new screen and application
// with no edit windows, while the directory, the shell state and the messages stay.
class DesktopEditorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.empty());
        shell::shellState().desktopEnabled = true;
        shell::shellState().config.desktopFileName = dir + "/QUIBREN.DSK";
        savedLeft = editor::printLeftMargin;
        start();
    }
    // The printing margin is a global that outlives the application, so it is put back for the
    // tests that follow.
    void TearDown() override {
        app.reset();
        dev.reset();
        editor::printLeftMargin = savedLeft;
    }
    // The old application goes before the device it draws on. The stream registry belongs to the
    // application, so the edit window types are registered anew each time; reading stops at a type
    // that is not registered.
    void start() {
        app.reset();
        dev = std::make_unique<screen::HeadlessDevice>(80, 25);
        app = std::make_unique<ui::Application>(*dev);
        app->initViews();
        editor::registerEditorStreamTypes(app->streamRegistry());
    }
    // The file is written and closed before the window is built, because the window reads its text
    // from it. The desktop owns the window, so the returned pointer is dead after the next
    // start().
    editor::TextEditWindow* open(const std::string& name, const std::string& text, ui::Rect r,
                                 std::int16_t number) {
        std::ofstream(dir + "/" + name, std::ios::binary) << text;
        auto w = std::make_unique<editor::TextEditWindow>(r, dir + "/" + name, number);
        return app->desktop->insert(std::move(w));
    }
    // Listed in desktop order, so comparing two lists checks the stacking of the windows too.
    std::vector<EditorState> states() {
        std::vector<EditorState> s;
        for (ui::View* v : app->desktop->views())
            if (auto* w = dynamic_cast<editor::TextEditWindow*>(v))
                s.push_back(EditorState::of(*w));
        return s;
    }
    test_support::TempDir temp;
    std::string dir = temp.path;
    std::unique_ptr<screen::HeadlessDevice> dev;
    std::unique_ptr<ui::Application> app;
    // TearDown runs even when SetUp stops at its first check, and then writes this value back.
    std::int16_t savedLeft = 5;
    Host host;
    std::vector<std::string>& messages = host.messages;
};

TEST_F(DesktopEditorsTest, ThreeEditorsComeBackAsTheyWere) {
    editor::TextEditWindow* a = open("a.txt", "alpha one\r\nalpha two\r\n", {0, 0, 50, 12}, 1);
    editor::TextEditWindow* b = open("b.txt", "bravo text here", {10, 2, 70, 18}, 2);
    editor::TextEditWindow* c = open("c.txt", "charlie\r\n\r\nlast line", {20, 4, 80, 22}, 3);
    ASSERT_EQ(a->editor->text(), "alpha one\r\nalpha two\r\n");
    // Offsets count from 0 and the end is not included: 2 to 9 selects "pha one" in the first
    // line.
    a->editor->setSelection(2, 9, false); // cursor at the selection's end
    a->editor->autoIndent = true;
    a->editor->rightMargin = 40;
    b->editor->setSelection(6, 10, true); // cursor at its start
    b->editor->wordWrap = true;
    b->editor->tabRuler.assign("    x       x");
    b->editor->markers[3] = 12;
    // An empty selection behind a blank line: "charlie" and two line ends take 11 bytes, so 18
    // lies between "last li" and "ne".
    c->editor->setSelection(18, 18, false);
    editor::printLeftMargin = 9;
    std::vector<EditorState> before = states();
    ASSERT_EQ(before.size(), 3u);

    shell::saveDesktop(*app, host);
    ASSERT_TRUE(messages.empty());
    // Changed after the save, so that the 9 found at the end can only have come out of the desktop
    // file.
    editor::printLeftMargin = 5;
    start();
    shell::loadDesktop(*app, host);
    EXPECT_TRUE(messages.empty());
    std::vector<EditorState> after = states();
    EXPECT_EQ(after, before);
    EXPECT_EQ(editor::printLeftMargin, 9); // the printing values travel with the editors
}

TEST_F(DesktopEditorsTest, AFileThatIsGoneOpensEmptyUnderItsName) {
    open("gone.txt", "soon gone", {0, 0, 50, 12}, 1);
    shell::saveDesktop(*app, host);
    // Removed after the save: the desktop file still has the name, and the empty text below shows
    // that it does not hold the contents.
    ASSERT_EQ(unlink((dir + "/gone.txt").c_str()), 0);
    start();
    shell::loadDesktop(*app, host);
    std::vector<EditorState> after = states();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].fileName, dir + "/gone.txt");
    EXPECT_EQ(after[0].text, "");
}

TEST_F(DesktopEditorsTest, DamagedEditWindowsStopTheReadAndNeverCrash) {
    open("a.txt", "alpha\r\n", {0, 0, 50, 12}, 1);
    open("b.txt", "bravo", {10, 2, 70, 18}, 2);
    ui::MemoryStream out;
    out.setRegistry(&app->streamRegistry());
    shell::writeDesktop(*app, out);
    ASSERT_TRUE(out.ok());
    const std::vector<std::uint8_t> good = out.bytes();
    std::vector<std::vector<std::uint8_t>> cases;
    // Every proper beginning of the good bytes, from one byte up to all but the last.
    for (std::size_t n = 1; n < good.size(); ++n)
        cases.emplace_back(good.begin(), good.begin() + static_cast<long>(n));
    // Starts behind the two-byte screen mode. A byte may already have the value put there, so not
    // every one of these cases is damaged.
    for (std::size_t at = 2; at < good.size(); ++at)
        for (std::uint8_t v : {std::uint8_t(0x00), std::uint8_t(0x80), std::uint8_t(0xFF)}) {
            std::vector<std::uint8_t> b = good;
            b[at] = v;
            cases.push_back(b);
        }
    int failures = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        ui::MemoryStream in(cases[i]);
        in.setRegistry(&app->streamRegistry());
        shell::readDesktop(*app, in);
        // Whatever was read must also draw without a crash.
        app->flushScreen();
        // With 100 good bytes there are 99 cuts at indexes 0 to 98; index 99 is the first changed
        // byte, and 99 + 1 < 100 is false.
        if (i + 1 < good.size()) { // the cuts come first; every one is noticed
            EXPECT_NE(in.status(), ui::stOk);
        }
        failures += !in.ok();
        // Destroyed and not asked to close, since a damaged window might refuse. One view stays,
        // and the next case starts without windows.
        while (app->desktop->count() > 1)
            app->desktop->destroy(app->desktop->first());
    }
    EXPECT_GT(failures, 0);
}

} // namespace
