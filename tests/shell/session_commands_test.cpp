// The session features reached through the editor application's commands, on the headless
// screen: the DOS shell swaps every editor's text out, the line switch, the user screen and
// clearing the desktop; every edit window checks spelling.

#include <cstdlib>
#include <deque>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "editor/file_text_editor.h"
#include "editor_spell/spell_edit_window.h"
#include "platform/screen/headless.h"
#include "platform/screen/keys.h"
#include "platform/ui/desktop.h"
#include "shell/commands.h"
#include "shell/config_block.h"
#include "shell/dialogs.h"
#include "shell/editor_application.h"
#include "shell/screen_modes.h"
#include "shell/session_views.h"
#include "shell/shell_state.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_dir.h"

namespace {

using test_support::readFile;

// Tests work in a fresh directory: they write their files, call start() for an application on the
// headless device and drive it with command(). What came of it is read from the edit windows, the
// device's counters and the files left on disk. The shell state is shared by the whole program, so
// a test changes its settings after SetUp and before start().
class SessionCommands : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.empty());
        shell_test::freshShellState(dir);
        // Recorded before a test can overwrite them with setenv, so that the old values come back
        // when the fixture goes.
        for (const char* v : {"TMP", "COMSPEC"})
            saved.emplace_back(v);
    }
    // The application was built on *device, so it has to go while the device is still there.
    void TearDown() override { app.reset(); }
    void start(std::vector<std::string> args) {
        app = std::make_unique<shell::EditorApplication>(*device, args);
        ASSERT_FALSE(app->configWriteFailed());
        app->pump();
    }
    // The pump handles the queued command before it returns, so a test can check the effect on its
    // next line.
    void command(std::uint16_t c) {
        app->putEvent(ui::Event::command(c));
        app->pump();
    }
    // The windows come front to back, so index 0 is the one opened last: after a.txt and then
    // b.txt, [0] is b.txt. The clipboard's window is an edit window too and is told apart by its
    // pointer. Ask again after a command that closes or loads windows, as the old pointers may be
    // dead.
    std::vector<editor::TextEditWindow*> editWindows() {
        std::vector<editor::TextEditWindow*> w;
        for (ui::View* v : app->desktop->views())
            if (auto* t = dynamic_cast<editor::TextEditWindow*>(v); t && t != app->clipboardWindow)
                w.push_back(t);
        return w;
    }
    // A deque builds its elements in place and does not move them as it grows. Declared first, it
    // is destroyed last, after the application.
    std::deque<test_support::ScopedVariable> saved;
    test_support::TempDir temp;
    std::string dir = temp.path;
    // Held by pointer so that a test can put in a screen of another size, which it may do only
    // while no application exists.
    std::unique_ptr<screen::HeadlessDevice> device =
        std::make_unique<screen::HeadlessDevice>(80, 25);
    std::unique_ptr<shell::EditorApplication> app;
};

TEST_F(SessionCommands, TheDosShellSwapsOutEveryEditorsText) {
    std::ofstream(dir + "/a.txt") << "first text AAAA";
    std::ofstream(dir + "/b.txt") << "second text BBBB";
    mkdir((dir + "/swap").c_str(), 0700);
    // The swap file is expected in this directory, and the child inherits the variable, which its
    // script uses to find the file.
    setenv("TMP", (dir + "/swap").c_str(), 1);
    // The child keeps a copy of the swap file as it found it.
    std::ofstream(dir + "/shell") << "#!/bin/sh\ncat \"$TMP\"/.qsw* > \"$TMP/../copy\"\n";
    // A file made by ofstream has no execute permission, and the script is run as a program.
    chmod((dir + "/shell").c_str(), 0755);
    setenv("COMSPEC", (dir + "/shell").c_str(), 1);
    start({dir + "/a.txt", dir + "/b.txt"});
    ASSERT_EQ(editWindows().size(), 2u);
    // Only the front window, b.txt, gets this text, and it is not saved. Finding it in the copy
    // shows that the swap file is filled from the editor and not from the disk.
    editWindows()[0]->editor->insertText("UNSAVED ");

    command(shell::cmDosShell);
    EXPECT_EQ(device->suspendCount(), 1);
    EXPECT_FALSE(device->suspended());
    std::string copy = readFile(dir + "/copy");
    EXPECT_NE(copy.find("AAAA"), std::string::npos);
    EXPECT_NE(copy.find("BBBB"), std::string::npos);
    EXPECT_NE(copy.find("UNSAVED"), std::string::npos);
    // The swap file existed while the child ran, as the copy proves, and must be gone once the
    // shell returns.
    EXPECT_THAT(test_support::entryNames(dir + "/swap"), testing::IsEmpty());
    std::vector<editor::TextEditWindow*> w = editWindows();
    ASSERT_EQ(w.size(), 2u);
    EXPECT_NE(w[0]->editor->text().find("UNSAVED"), std::string::npos);
}

TEST_F(SessionCommands, ClearDesktopAndTheLineSwitchAndTheUserScreen) {
    device = std::make_unique<screen::HeadlessDevice>(80, 50);
    std::ofstream(dir + "/a.txt") << "text";
    start({dir + "/a.txt"});
    ASSERT_NE(shell::sessionViews().clock, nullptr);
    // Rows count from 0, so 49 is the bottom line of 50; after the switch to 25 lines the view
    // must have moved up to 24.
    EXPECT_EQ(shell::sessionViews().freeMemory->getBounds().a.y, 49);

    command(shell::cmToggleLines);
    EXPECT_EQ(shell::sessionViews().freeMemory->getBounds().a.y, 24);
    EXPECT_EQ(shell::shellState().savedScreenMode, app->screenMode());

    // Queued before the command, because command() returns only after the user screen has come and
    // gone.
    device->pushKey(screen::charKeyWord('k'));
    command(shell::cmUserScreen);
    EXPECT_EQ(device->userScreenCount(), 1);
    EXPECT_EQ(editWindows()[0]->editor->text(), "text"); // the key did nothing

    command(shell::cmClearDesktop);
    EXPECT_TRUE(editWindows().empty());
    EXPECT_NE(app->clipboardWindow, nullptr); // only hidden
}

// The two views are known program-wide; a second application must not find the first one's.
TEST_F(SessionCommands, TheClockAndMemoryViewsGoWithTheApplication) {
    start({});
    ASSERT_NE(shell::sessionViews().clock, nullptr);
    app.reset();
    EXPECT_EQ(shell::sessionViews().clock, nullptr);
    EXPECT_EQ(shell::sessionViews().freeMemory, nullptr);
}

TEST_F(SessionCommands, EveryEditWindowChecksSpellingAndComesBackFromTheDesktop) {
    shell::shellState().desktopEnabled = true;
    shell::shellState().config.desktopFileName = dir + "/QUIBREN.DSK";
    std::ofstream(dir + "/a.txt") << "text";
    start({dir + "/a.txt"});
    // The new window opens in front of a.txt, which makes a.txt index 1 here and again after the
    // load.
    command(shell::cmNewFile);
    ASSERT_EQ(editWindows().size(), 2u);
    for (editor::TextEditWindow* w : editWindows())
        EXPECT_NE(dynamic_cast<editor_spell::SpellEditWindow*>(w), nullptr);
    EXPECT_NE(dynamic_cast<editor_spell::SpellEditWindow*>(app->clipboardWindow), nullptr);

    command(shell::cmSaveDesktop);
    command(shell::cmClearDesktop);
    // With nothing left open, the two windows counted below can only come from the desktop file.
    ASSERT_TRUE(editWindows().empty());
    command(shell::cmLoadDesktop);
    ASSERT_EQ(editWindows().size(), 2u);
    for (editor::TextEditWindow* w : editWindows())
        EXPECT_NE(dynamic_cast<editor_spell::SpellEditWindow*>(w), nullptr);
    EXPECT_EQ(editWindows()[1]->editor->fileName, dir + "/a.txt");
}

TEST_F(SessionCommands, TheClipboardIsNeverStoredAndIsEmptyAfterASave) {
    shell::shellState().desktopEnabled = true;
    shell::shellState().config.desktopFileName = dir + "/QUIBREN.DSK";
    start({});
    editor::TextEditWindow* clipboard = app->clipboardWindow;
    ASSERT_NE(clipboard, nullptr);
    EXPECT_EQ(clipboard->helpCtx, shell::hcClipboard);
    EXPECT_FALSE(clipboard->options & ui::ofTileable);
    EXPECT_FALSE(clipboard->getState(ui::sfVisible));
    // This pointer is shared by all editors, so it has to follow the clipboard window whenever
    // that is built anew.
    EXPECT_EQ(editor::EditorCore::clipboard, clipboard->editor);
    EXPECT_FALSE(clipboard->editor->undoEnabled);
    clipboard->editor->insertText("held text");

    command(shell::cmSaveDesktop);
    // Read from the application again, since the save may have replaced the window that the
    // earlier pointer names.
    ASSERT_NE(app->clipboardWindow, nullptr);
    EXPECT_EQ(editor::EditorCore::clipboard, app->clipboardWindow->editor);
    EXPECT_EQ(app->clipboardWindow->editor->text(), "");
    // An empty desktop: the screen mode and the end mark, no window.
    EXPECT_EQ(readFile(dir + "/QUIBREN.DSK").size(), 4u);
}

TEST_F(SessionCommands, AfterAnUnreadableDesktopAltXEndsTheProgram) {
    // Damaged at start-up: the error box, OK, then the empty desktop takes keys at once. No
    // About box may come between, modal, to swallow the Alt+X.
    std::string good;
    {
        shell::shellState().desktopEnabled = true;
        shell::shellState().config.desktopFileName = dir + "/QUIBREN.DSK";
        std::ofstream(dir + "/a.txt") << "text";
        start({dir + "/a.txt"});
        app->putEvent(ui::Event::command(shell::cmSaveDesktop));
        app->pump();
        app.reset();
        good = readFile(dir + "/QUIBREN.DSK");
        // The longest cut below keeps 20 bytes, so the whole file must be longer for that to be
        // damage.
        ASSERT_GT(good.size(), 20u);
    }
    // In turn: nothing at all, half of the two-byte screen mode, the mode without an end mark, and
    // a cut further on.
    const std::string cases[] = {"", good.substr(0, 1), good.substr(0, 2), good.substr(0, 20)};
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes.size());
        std::ofstream(dir + "/QUIBREN.DSK", std::ios::binary | std::ios::trunc) << bytes;
        device = std::make_unique<screen::HeadlessDevice>(80, 25);
        // The box comes up inside the constructor, so its key must be waiting before the
        // application is built.
        device->pushKey(screen::kbEnter); // OK in the error box
        // Not built through start(), whose pump could take events before the queue is checked.
        app = std::make_unique<shell::EditorApplication>(*device, std::vector<std::string>{});
        EXPECT_EQ(device->queued(), 0u) << "the box took the Enter";
        // Pushed only now, so that the error box cannot take it; anything modal that still came up
        // would.
        device->pushKey(screen::kbAltX);
        EXPECT_EQ(app->execute(), ui::cmQuit);
        EXPECT_TRUE(editWindows().empty());
        app.reset();
    }
}

} // namespace
