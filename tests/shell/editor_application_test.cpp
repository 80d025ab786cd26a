/*
 * Starts the complete editor on a headless screen and follows events through it: a test queues
 * keys, mouse input or commands, lets the loop run, and then looks at the screen cells, the menu,
 * the enabled commands or the settings file. Fresh shell state has to be in place before the
 * application is built, as start-up reads it and writes the settings block. Where a test must see
 * an event and not its effect, it calls getEvent itself. The margins and the printer type are
 * global and outlive the application, so tests that change them put the built-in values back.
 */
#include "shell/editor_application.h"

#include <cstdlib>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "editor/file_text_editor.h"
#include "editor/text/editor_settings.h"
#include "platform/screen/headless.h"
#include "platform/screen/keys.h"
#include "platform/ui/desktop.h"
#include "platform/ui/menu.h"
#include "platform/ui/menu_view.h"
#include "platform/ui/status_line.h"
#include "shell/commands.h"
#include "shell/config_block.h"
#include "shell/dialogs.h"
#include "shell/screen_modes.h"
#include "shell/shell_state.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_dir.h"

namespace {

class Application : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.empty());
        // Leaves an empty settings file in dir and points the shell state at it; the read-only
        // case below relies on the file being there.
        shell_test::freshShellState(dir);
    }
    void TearDown() override { app.reset(); }
    void start(std::vector<std::string> args = {}) {
        app = std::make_unique<shell::EditorApplication>(device, args);
        ASSERT_FALSE(app->configWriteFailed());
    }
    // Runs the queued input, then lets the loop settle.
    void run() { app->pump(); }
    std::string row(int y) {
        std::string s;
        for (const screen::Cell& c : device.screen().row(y))
            s += static_cast<char>(c.ch);
        return s;
    }
    std::string statusRow() { return row(device.screen().rows() - 1); }
    void command(std::uint16_t c) { app->putEvent(ui::Event::command(c)); }

    test_support::TempDir temp;
    std::string dir = temp.path;
    screen::HeadlessDevice device{80, 25};
    std::unique_ptr<shell::EditorApplication> app;
};

TEST_F(Application, AboutBoxComesFirstWhenNothingWasOpened) {
    start();
    ui::Event first;
    app->getEvent(first);
    EXPECT_EQ(first.what, ui::evCommand);
    EXPECT_EQ(first.message.command, shell::cmAbout);
    EXPECT_NE(app->clipboardWindow, nullptr);
    EXPECT_EQ(app->clipboardWindow->getTitle(80), "Clipboard");
    EXPECT_FALSE(app->clipboardWindow->getState(ui::sfVisible));
}

// A settings file that cannot be written does not keep the editor from starting: it says so
// once, still shows the About box, and writes nothing at exit.
TEST_F(Application, SettingsThatCannotBeWrittenAreSaidOnceAndTheEditorRuns) {
    shell::ShellState& st = shell::shellState();
    std::ofstream(dir + "/file.txt") << "to view\n";
    struct Case {
        const char* name;
        std::string path;
        const char* shown;
    };
    // A read-only file is refused for root too, so this row gives the same result for whoever runs
    // the tests.
    ASSERT_EQ(::chmod(st.settingsPath.c_str(), 0444), 0);
    const Case cases[] = {
        {"a read-only settings file", st.settingsPath, "cannot be written."},
        {"no place for one", "", "(set HOME or QUIBREN_CFG)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        st.settingsPath = c.path;
        st.settingsSaved = !c.path.empty();
        app = std::make_unique<shell::EditorApplication>(device, std::vector<std::string>{});
        EXPECT_TRUE(app->configWriteFailed());
        std::string seen;
        device.pushKey(screen::kbEnter);
        app->showSettingsNotice();
        for (int y = 0; y < device.screen().rows(); ++y)
            seen += row(y);
        EXPECT_NE(seen.find("Settings will not be saved:"), std::string::npos);
        EXPECT_NE(seen.find(c.shown), std::string::npos);
        ui::Event next;
        app->getEvent(next);
        EXPECT_EQ(next.what, ui::evCommand);
        EXPECT_EQ(next.message.command, shell::cmAbout) << "the About box still comes";
        EXPECT_TRUE(app->finish());
        // The next row builds its application before the assignment lets go of an old one, so
        // without this two would share the device.
        app.reset();
    }
    struct stat info {};
    ASSERT_EQ(::stat((dir + "/QUIBREN.CFG").c_str(), &info), 0);
    EXPECT_EQ(info.st_size, 0) << "nothing was written into the read-only file";
}

TEST_F(Application, PlusOpensTheStartupFilesCountsFourAndTheAboutBoxStaysAway) {
    // Points HOME at the test directory, so the files of the user who runs the test stay out of
    // it. Just one startup file is created there, yet the count is 4.
    test_support::ScopedVariable home("HOME", dir.c_str());
    std::ofstream(dir + "/.profile") << "PATH=/bin\n";
    std::ofstream(dir + "/ignored.txt") << "not opened";
    start({"+", dir + "/ignored.txt"});
    EXPECT_EQ(shell::shellState().autoLoadCount, 4);
    ui::Event first;
    app->getEvent(first);
    EXPECT_FALSE(first.what == ui::evCommand && first.message.command == shell::cmAbout);
    std::vector<std::string> opened;
    for (ui::View* v : app->desktop->views())
        if (auto* w = dynamic_cast<editor::TextEditWindow*>(v); w && w->getState(ui::sfVisible))
            opened.push_back(w->editor->fileName);
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back(), dir + "/.profile"); // the first one opened is at the back
    for (const std::string& name : opened)
        EXPECT_EQ(name.find("ignored"), std::string::npos) << "nothing after + is opened";
}

TEST_F(Application, FilesFromTheCommandLineOpenWithTheirModes) {
    // Set before the start so that it reaches both the new window's margin and the settings block.
    // a.txt does not exist yet and gets a window all the same.
    editor::defaultRightMargin = 60;
    start({dir + "/a.txt"});
    run();
    auto* w = dynamic_cast<editor::TextEditWindow*>(app->desktop->first());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->editor->fileName, dir + "/a.txt");
    EXPECT_TRUE(w->editor->autoIndent);
    EXPECT_TRUE(w->editor->wordWrap);
    EXPECT_EQ(w->editor->rightMargin, 60);
    EXPECT_EQ(w->helpCtx, shell::hcEditWindow);
    EXPECT_EQ(shell::shellState().autoLoadCount, 1);
    // The settings block was written at the end of start-up.
    shell::ConfigBlock back;
    ASSERT_EQ(shell::readConfigBlock(shell::shellState().settingsPath, back),
              shell::ReadResult::Read);
    EXPECT_EQ(back.defaultRightMargin, 60);
    editor::defaultRightMargin = 76;
}

TEST_F(Application, ToggleDesktopRewritesItsItemAndCommands) {
    // A file argument keeps the About box away, which would otherwise take the first pass of the
    // loop.
    start({dir + "/a.txt"});
    ui::MenuItem* item = shell::findMenuItem(app->menuBar->rootMenu(), shell::cmToggleDesktop);
    ASSERT_NE(item, nullptr);
    // The item names what choosing it will do, so Enable shows while the desktop is off. The
    // toggle rewrites the same item object, which is why the pointer found once serves for the
    // whole test.
    EXPECT_EQ(item->name, "~E~nable Desktop");
    EXPECT_FALSE(ui::View::commandEnabled(shell::cmLoadDesktop));
    command(shell::cmToggleDesktop);
    run();
    EXPECT_EQ(item->name, "~D~isable Desktop");
    EXPECT_TRUE(ui::View::commandEnabled(shell::cmLoadDesktop));
    EXPECT_TRUE(ui::View::commandEnabled(shell::cmSaveDesktop));
    command(shell::cmToggleDesktop);
    run();
    EXPECT_EQ(item->name, "~E~nable Desktop");
    EXPECT_FALSE(ui::View::commandEnabled(shell::cmSaveDesktop));
    // The state reaches the settings block at exit.
    command(shell::cmToggleDesktop);
    // This third toggle leaves the desktop switched on; off, the built-in state, could not be told
    // from a block that was not updated.
    run();
    ASSERT_TRUE(app->finish());
    shell::ConfigBlock back;
    shell::readConfigBlock(shell::shellState().settingsPath, back);
    EXPECT_TRUE(back.desktopEnabled);
}

TEST_F(Application, PrinterTypeIsTheHighlightedItemOfItsSubmenu) {
    // The printer types share their numbers with the menu commands, so the value 273 selects the
    // item with that command, and choosing an item stores its command number.
    editor::printerType = 273;
    start({dir + "/a.txt"});
    ui::Menu& bar = app->menuBar->rootMenu();
    // Items are found by position here, so an item added before them in the bar or the print menu
    // shifts these numbers.
    ui::Menu* print = bar.at(6)->subMenu.get();
    ASSERT_NE(print, nullptr);
    ui::Menu* types = print->at(4)->subMenu.get();
    ASSERT_NE(types, nullptr);
    ASSERT_NE(types->defaultItem, nullptr);
    EXPECT_EQ(types->defaultItem->command, shell::cmPrinterToshiba);
    command(shell::cmPrinterLaserJet);
    run();
    EXPECT_EQ(editor::printerType, shell::cmPrinterLaserJet);
    editor::printerType = 270;
}

TEST_F(Application, MarginSettingsTakeOnlyValuesInRange) {
    start({dir + "/a.txt"});
    struct Case {
        std::uint16_t command;
        const char* typed;
        std::int16_t* value;
        std::int16_t after;
    };
    // The rows share state and run in order. After 38 is taken, 39 is refused and leaves that 38,
    // not the built-in 5. 300 and abc leave 76, while 256 is accepted.
    const Case cases[] = {
        {shell::cmDefaultRightMargin, "300", &editor::defaultRightMargin, 76},
        {shell::cmDefaultRightMargin, "abc", &editor::defaultRightMargin, 76},
        {shell::cmLeftPrintMargin, "38", &editor::printLeftMargin, 38},
        {shell::cmLeftPrintMargin, "39", &editor::printLeftMargin, 38},
        {shell::cmTopPrintMargin, "20", &editor::printTopMargin, 20},
        {shell::cmDefaultRightMargin, "256", &editor::defaultRightMargin, 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        command(c.command);
        device.pushText(c.typed);
        device.pushKey(screen::kbEnter);
        run();
        EXPECT_EQ(*c.value, c.after);
    }
    shell::applyConfig(shell::ConfigBlock());
}

TEST_F(Application, RightAndMiddleClicksDoNothing) {
    start();
    run(); // the About box
    screen::MouseEvent m;
    m.action = screen::MouseAction::Down;
    m.row = 0;
    m.col = 6; // "File" on the menu bar
    m.buttons = ui::mbRightButton;
    device.pushMouse(m);
    m.action = screen::MouseAction::Up;
    m.buttons = 0;
    device.pushMouse(m);
    run();
    EXPECT_EQ(row(2).find("Open"), std::string::npos);
    // On the status line: "F3:Open" would open the file dialog.
    m.action = screen::MouseAction::Down;
    m.row = 24;
    m.col = static_cast<int>(statusRow().find("F3:Open")) + 1;
    m.buttons = ui::mbRightButton;
    device.pushMouse(m);
    m.action = screen::MouseAction::Up;
    m.buttons = 0;
    device.pushMouse(m);
    ui::Event e;
    bool opened = false;
    // Reads the events one by one and looks for the command itself; run() would already have acted
    // on it.
    for (int i = 0; i < 10; ++i) {
        app->getEvent(e);
        opened = opened || (e.what == ui::evCommand && e.message.command == shell::cmOpenFile);
    }
    EXPECT_FALSE(opened);
}

TEST_F(Application, WindowAndSpellCommandsFollowTheDesktop) {
    start();
    device.pushKey(screen::kbEsc); // the About box
    run();
    // The clipboard window exists but is hidden, and does not count as a window to tile or check.
    EXPECT_FALSE(ui::View::commandEnabled(shell::cmSpellCheck));
    EXPECT_FALSE(ui::View::commandEnabled(shell::cmTile));
    command(shell::cmNewFile);
    run();
    EXPECT_TRUE(ui::View::commandEnabled(shell::cmSpellCheck));
    EXPECT_TRUE(ui::View::commandEnabled(shell::cmTile));
    EXPECT_TRUE(ui::View::commandEnabled(shell::cmSave));
}

TEST_F(Application, TheLineSwitchFollowsTheTerminalsHeight) {
    start();
    device.pushKey(screen::kbEsc); // the About box
    run();
    EXPECT_FALSE(ui::View::commandEnabled(shell::cmToggleLines)) << "25 rows: nothing to switch";
    // Above 25 rows there are two heights to switch between. The screen mode records the taller
    // one in the smFont8x8 bit, which goes off again when the terminal itself returns to 25 rows.
    device.pushResize(120, 40);
    run();
    EXPECT_TRUE(ui::View::commandEnabled(shell::cmToggleLines));
    EXPECT_EQ(device.screen().rows(), 40);
    EXPECT_NE(statusRow().find("F1:Help"), std::string::npos);
    EXPECT_TRUE(shell::shellState().savedScreenMode & ui::smFont8x8);
    shell::toggleScreenLines(*app);
    run();
    EXPECT_EQ(device.screen().rows(), 25);
    device.pushResize(80, 25);
    run();
    EXPECT_FALSE(ui::View::commandEnabled(shell::cmToggleLines));
    EXPECT_FALSE(shell::shellState().savedScreenMode & ui::smFont8x8);
}

TEST_F(Application, KeysRightAfterStartFindTheirCommandsOn) {
    // F4 the moment the first screen is up, before any idle pass has run: Spell Check must
    // already follow the window that was opened.
    start({dir + "/a.txt"});
    device.pushKey(screen::kbF4);
    ui::Event e;
    // getEvent comes straight after the key. A run() before it would include an idle pass and hide
    // a command that was enabled too late.
    app->getEvent(e);
    EXPECT_EQ(e.what, ui::evCommand) << "F4 was dropped as a disabled command";
    EXPECT_EQ(e.message.command, shell::cmSpellCheck);
}

TEST_F(Application, HeldCtrlShowsItsStatusLineWithNoWindowOpen) {
    start();
    device.pushKey(screen::kbEsc);
    run();
    EXPECT_NE(statusRow().find("F10:SaveExit"), std::string::npos);
    // Holding Ctrl queues no key, so the status line learns of it from idle(). flushScreen is
    // needed because the checks read the device's screen.
    device.setShiftState(screen::kbCtrlShift);
    app->idle();
    app->idle(); // the status line follows the context of the pass before
    app->flushScreen();
    EXPECT_NE(statusRow().find("B:Reformat,"), std::string::npos) << statusRow();
    EXPECT_NE(statusRow().find("[CTRL] KEY"), std::string::npos);
    device.setShiftState(0);
    app->idle();
    app->idle();
    app->flushScreen();
    EXPECT_NE(statusRow().find("F10:SaveExit"), std::string::npos);
}

// Without colours every highlight is a text attribute of its own: the selection and the
// menu's highlighted item are reverse against plain, an error box is a reverse block and its
// focused button is marked with arrows.
TEST_F(Application, MonochromeKeepsEveryHighlightVisible) {
    std::ofstream(dir + "/a.txt") << "one two\r\nthree\r\n";
    // Set before start(), so that the application comes up with the monochrome attributes.
    device.setMonochrome(true);
    start({dir + "/a.txt"});
    run();
    auto attr = [&](int y, int x) { return device.attrAt(y, x); };
    // Text from column 1 of row 2, inside the window's frame.
    for (int i = 0; i < 3; ++i)
        device.pushKey(screen::kbRight, screen::kbLeftShift);
    run();
    // Three steps right with Shift select the word one, columns 1 to 3. Column 4 is the blank
    // behind it and stays plain.
    EXPECT_EQ(attr(2, 1), 0x70) << "selected";
    EXPECT_EQ(attr(2, 4), 0x07) << "not selected";

    device.pushKey(screen::kbAltF);
    // run() does not come back while the menu is open, so the check is hung on the moment the
    // input runs out. The callback then pushes the two Esc that close the menu and let run() end.
    app->atInputEnd([&] {
        const int open = static_cast<int>(row(2).find("Open"));
        const int fresh = static_cast<int>(row(3).find("New"));
        ASSERT_GT(open, 0);
        ASSERT_GT(fresh, 0);
        // One column past the first letter, because that letter is the underlined shortcut. The
        // menu is reverse as a whole, so its highlighted item is the plain one.
        EXPECT_EQ(attr(2, open + 1), 0x07) << "the highlighted item";
        EXPECT_EQ(attr(3, fresh + 1), 0x70) << "the others";
        EXPECT_EQ(attr(3, fresh), 0x71) << "a shortcut letter: underlined";
        device.pushKey(screen::kbEsc);
        device.pushKey(screen::kbEsc);
    });
    run();

    // Ctrl-Q F opens the find dialog, zzz is not in the text, and the error box is left open when
    // the keys run out.
    device.pushKey(screen::kbCtrlQ);
    device.pushKey('f');
    device.pushText("zzz");
    device.pushKey(screen::kbEnter);
    // The callback finds the box by searching the rows. The flag, checked after run(), shows that
    // it ran and met the button; without it a box that was not there would go unnoticed.
    bool boxSeen = false;
    app->atInputEnd([&] {
        for (int y = 0; y < 25; ++y) {
            const std::string line = row(y);
            const std::size_t text = line.find("Search string not found.");
            if (text != std::string::npos) {
                EXPECT_EQ(attr(y, static_cast<int>(text) - 1), 0x70) << "the error box";
            }
            const std::size_t ok = line.find("OK");
            if (ok != std::string::npos && line.find('\x10') != std::string::npos &&
                line.find('\x11') != std::string::npos)
                boxSeen = true; // the focused OK button between its arrows
        }
        device.pushKey(screen::kbEnter);
    });
    run();
    EXPECT_TRUE(boxSeen);
}

TEST_F(Application, ClipboardCommandShowsItsWindow) {
    start({dir + "/a.txt"});
    command(shell::cmShowClipboard);
    run();
    // The window was there from the start, hidden, so the command has to show it and make it
    // current in place of a.txt. Row 0 is the menu bar, so the frame with the title is on row 1.
    EXPECT_TRUE(app->clipboardWindow->getState(ui::sfVisible));
    EXPECT_EQ(app->desktop->current, app->clipboardWindow);
    EXPECT_NE(row(1).find("Clipboard"), std::string::npos);
}

} // namespace
