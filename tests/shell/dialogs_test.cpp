/*
 * Drives shell::editorDialog, which shows the editor's questions and forms, on a headless 80 by 25
 * screen. A dialog runs until it is answered, so a test queues its keys first, makes the call, and
 * then checks the command returned, the record passed in or the text on the screen. The screen can
 * still be searched after the call because the last frame with the box stays on the device. Two
 * further fixtures install the same function as the editor's hook, so that failed loads and
 * doubtful saves reach it from inside the editor.
 */
#include "shell/dialogs.h"

#include <memory>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "editor/file_text_editor.h"
#include "editor/load_save.h"
#include "editor/text/dialog_hook.h"
#include "editor/text/editor_core.h"
#include "editor/text/editor_settings.h"
#include "platform/screen/headless.h"
#include "platform/screen/keys.h"
#include "platform/ui/application.h"
#include "platform/ui/buffer_pool.h"
#include "platform/ui/commands.h"
#include "platform/ui/desktop.h"
#include "platform/ui/status_line.h"
#include "tests/support/editor_globals.h"
#include "tests/support/shell_globals.h"
#include "tests/support/temp_dir.h"

namespace {

// Read through currentMode(), so a test can change it between two dialogs. It outlives the test,
// which is why SetUp puts it back.
std::uint16_t mode = 0x0003;
std::uint16_t currentMode() {
    return mode;
}

class Dialogs : public ::testing::Test {
protected:
    void SetUp() override { mode = 0x0003; }
    // Called from the initializer of app. initViews comes before the return because the host,
    // initialized next, takes app->desktop.
    static std::unique_ptr<ui::Application> started(screen::HeadlessDevice& device) {
        auto app = std::make_unique<ui::Application>(device);
        app->initViews();
        return app;
    }
    // Row y of the screen as the last frame left it.
    std::string row(int y) {
        std::string s;
        // One char stands for one cell, so an index into the string is a screen column; the substr
        // checks depend on that.
        for (const screen::Cell& c : device.screen().row(y))
            s += static_cast<char>(c.ch);
        return s;
    }
    // Looks at one row at a time, so a text that a box wraps over two rows is not found; tests
    // search for a piece that stays on one row.
    bool shows(const std::string& text) {
        for (int y = 0; y < device.screen().rows(); ++y)
            if (row(y).find(text) != std::string::npos)
                return true;
        return false;
    }
    // The first row that shows text, -1 for none.
    int rowOf(const std::string& text) {
        for (int y = 0; y < device.screen().rows(); ++y)
            if (row(y).find(text) != std::string::npos)
                return y;
        return -1;
    }

    screen::HeadlessDevice device{80, 25};
    std::unique_ptr<ui::Application> app = started(device);
    test_support::ScopedDialogHost host{app->desktop, currentMode};
};

TEST_F(Dialogs, FindEditsTheRecordAndKeepsHiddenOptionBits) {
    editor::FindRecord record;
    record.findText.assign("old");
    // The two bits have no control in the Find dialog. They must come back beside the case bit set
    // with Alt-C, so the dialog has to change its own bits and not overwrite the whole word.
    record.options = editor::saveBackups | editor::findPromptReplace;
    device.pushText("hello");
    device.pushKey(screen::kbAltC);
    device.pushKey(screen::kbEnter);
    EXPECT_EQ(shell::editorDialog(editor::dlgFind, &record), ui::cmOK);
    EXPECT_EQ(record.findText.view(), "hello");
    std::uint16_t options = record.options; // the record is packed
    EXPECT_EQ(options, editor::saveBackups | editor::findPromptReplace | editor::findCaseSensitive);
}

TEST_F(Dialogs, CancelledDialogLeavesTheRecord) {
    editor::FindRecord record;
    record.findText.assign("old");
    device.pushText("new");
    device.pushKey(screen::kbEsc);
    EXPECT_EQ(shell::editorDialog(editor::dlgFind, &record), ui::cmCancel);
    EXPECT_EQ(record.findText.view(), "old");
}

TEST_F(Dialogs, ReplaceHotKeysReachBothLines) {
    editor::ReplaceRecord record;
    // The lines are filled in reverse order. If a hot key did not move the focus, dog would land
    // in the line to find.
    device.pushKey(screen::kbAltN);
    device.pushText("dog");
    device.pushKey(screen::kbAltT);
    device.pushText("cat");
    device.pushKey(screen::kbEnter);
    EXPECT_EQ(shell::editorDialog(editor::dlgReplace, &record), ui::cmOK);
    EXPECT_EQ(record.findText.view(), "cat");
    EXPECT_EQ(record.replaceText.view(), "dog");
}

TEST_F(Dialogs, PlacedDialogsFollowTheScreenMode) {
    editor::ShortString<4> line;
    // No key is queued here: when the input runs out, the open dialog ends as cancelled.
    EXPECT_EQ(shell::editorDialog(editor::dlgJumpToLine, &line), ui::cmCancel);
    EXPECT_EQ(rowOf("Jump To"), 3); // this bare application's desktop starts at row 0
    // The device keeps its 25 rows, so the move from row 3 to row 7 comes from the mode word
    // alone.
    mode = 0x0103;
    EXPECT_EQ(shell::editorDialog(editor::dlgJumpToLine, &line), ui::cmCancel);
    EXPECT_EQ(rowOf("Jump To"), 7);
}

TEST_F(Dialogs, SettingDialogShowsTheValueAndTakesThreeCharacters) {
    editor::ShortString<3> text;
    text.assign("76");
    // The first character typed replaces 76, and the fourth finds the three-character line full,
    // so 1234 ends as 123.
    device.pushText("1234");
    device.pushKey(screen::kbEnter);
    EXPECT_EQ(shell::editorDialog(editor::dlgDefaultRightMargin, &text), ui::cmOK);
    EXPECT_EQ(text.view(), "123");
    EXPECT_TRUE(shows("Def Right Margin"));
}

// Each setting dialog's title stands clear of the close icon, a blank on either side.
TEST_F(Dialogs, SettingDialogTitlesKeepABlankAfterTheCloseIcon) {
    struct Case {
        std::uint16_t code;
        const char* title;
    };
    const Case cases[] = {{editor::dlgRightMargin, "Page Right Margin"},
                          {editor::dlgTopPrintMargin, "Top Print Margin"},
                          {editor::dlgLeftPrintMargin, "Left Print Margin"},
                          {editor::dlgDefaultRightMargin, "Def Right Margin"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        editor::ShortString<3> text;
        device.pushKey(screen::kbEsc);
        EXPECT_EQ(shell::editorDialog(c.code, &text), ui::cmCancel);
        const int y = rowOf(c.title);
        ASSERT_GE(y, 0);
        // 0xFE is the square of the close icon and 0xCD the double frame line in code page 437.
        // The exact match demands one blank between icon and title and one between title and
        // frame.
        EXPECT_NE(row(y).find("[\xFE] " + std::string(c.title) + " \xCD"), std::string::npos)
            << row(y);
    }
}

TEST_F(Dialogs, MessagesAndQuestions) {
    struct Case {
        std::uint16_t code;
        std::uint16_t key;
        const char* shown;
        std::uint16_t answer;
    };
    // Codes 20 and 25 belong to no dialog: the message appears, and the answer is cancel although
    // Enter was pressed. The same Enter gives OK on the plain messages.
    const Case cases[] = {
        {editor::dlgNotFound, screen::kbEnter, "Search string not found.", ui::cmOK},
        {editor::dlgSaveUntitled, 'n', "Save untitled file?", ui::cmNo},
        {editor::dlgSaveUntitled, screen::kbEsc, "Save untitled file?", ui::cmCancel},
        {editor::dlgPasteNoRoom, screen::kbEnter, "WORDWRAP ON:  Paste not possible", ui::cmOK},
        {20, screen::kbEnter, "Unknown dialog requested!", ui::cmCancel},
        {25, screen::kbEnter, "Unknown dialog requested!", ui::cmCancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        device.pushKey(c.key);
        EXPECT_EQ(shell::editorDialog(c.code, nullptr), c.answer);
        EXPECT_TRUE(shows(c.shown));
    }
    editor::ShortString<255> name;
    name.assign("/tmp/notes.txt");
    device.pushKey('y');
    EXPECT_EQ(shell::editorDialog(editor::dlgSaveModified, &name), ui::cmYes);
    EXPECT_TRUE(shows("/tmp/notes.txt has been"));
    device.pushKey('y');
    EXPECT_EQ(shell::editorDialog(editor::dlgReopenModified, &name), ui::cmYes);
    EXPECT_TRUE(shows("Reopen it and lose the changes?"));
    const char32_t check = 0x2713;
    device.pushKey(screen::kbEnter);
    EXPECT_EQ(shell::editorDialog(editor::dlgPasteNotInCodePage, const_cast<char32_t*>(&check)),
              ui::cmOK);
    EXPECT_TRUE(shows("Nothing was pasted"));
    EXPECT_TRUE(shows("(U+2713)."));
}

TEST_F(Dialogs, ReplacePromptStaysClearOfTheCursor) {
    // The argument carries the cursor position itself, column 5 and row 4, in place of a pointer
    // to a record. The box must keep its distance: below row 12 for a cursor at row 4, above row 8
    // for one at row 20.
    EXPECT_EQ(shell::editorDialog(editor::dlgReplacePrompt, editor::packScreenPoint(5, 4)),
              ui::cmCancel);
    EXPECT_GT(rowOf("Replace this occurence?"), 12);
    EXPECT_EQ(shell::editorDialog(editor::dlgReplacePrompt, editor::packScreenPoint(5, 20)),
              ui::cmCancel);
    EXPECT_LT(rowOf("Replace this occurence?"), 8);
}

TEST_F(Dialogs, LowMemoryRefusesTheFormsAsCancelled) {
    ui::BufferPool& pool = ui::bufferPool();
    std::size_t budget = pool.budget();
    ui::MovableBuffer held;
    ASSERT_TRUE(held.resize(1000));
    pool.setBudget(pool.used()); // nothing free: below the reserve
    ASSERT_TRUE(pool.lowMemory());
    editor::FindRecord record;
    record.findText.assign("old");
    // These keys would give OK and new if the form opened. The cancel and the untouched record
    // therefore come from the refusal.
    device.pushText("new");
    device.pushKey(screen::kbEnter);
    EXPECT_EQ(shell::editorDialog(editor::dlgFind, &record), ui::cmCancel);
    EXPECT_EQ(record.findText.view(), "old");
    EXPECT_EQ(rowOf("Text to find"), -1);
    pool.setBudget(budget);
}

TEST_F(Dialogs, TabSettingsSpanTheScreen) {
    editor::ShortString<74> ruler;
    ruler.assign("    x    x");
    EXPECT_EQ(shell::editorDialog(editor::dlgTabRuler, &ruler), ui::cmCancel);
    int y = rowOf("Tab Settings");
    ASSERT_GE(y, 0);
    // Ruler column n stands at screen column n + 2. The mark for 10 is thus at column 12, and the
    // number 10 fills columns 11 and 12 above it; 70 ends at column 72 in the same way. Column 2
    // is the blank before the first ruler column.
    EXPECT_EQ(row(y + 2).substr(2, 20), " ....|....|....|....");
    EXPECT_EQ(row(y + 1).substr(11, 2), "10");
    EXPECT_EQ(row(y + 1).substr(71, 2), "70");
}

// A file the editor cannot load is refused with the reason beside the message: the editor
// raises the hook, the shell's dialog function shows the box.
class LoadErrors : public Dialogs {
protected:
    void SetUp() override {
        Dialogs::SetUp();
        ASSERT_FALSE(temp.path.empty());
    }
    test_support::ScopedDialogHook hook{shell::editorDialog};
    // Loads path into a fresh editor, answering the box with Enter; false when the load failed.
    bool load(const std::string& path) {
        editor::EditorCore e(4096);
        editor::LineEnds ends{};
        device.pushKey(screen::kbEnter);
        return editor::loadFileInto(e, path, ends);
    }
    test_support::TempDir temp;
};

TEST_F(LoadErrors, TheMessageSaysWhy) {
    temp.write("big.txt", std::string(70000, 'a'));
    std::string lines;
    // 2000 lines of 32 bytes make the 64000. A line end takes one byte more in the window, which
    // gives 2000 * 33 = 66000, so the file is refused for its size in memory and not for that on
    // disk.
    for (int i = 0; i < 2000; ++i)
        lines += std::string(31, 'b') + "\n"; // 64000 bytes on disk, 66000 in a window
    temp.write("lines.txt", lines);
    // Opening a pipe to read would normally wait for a writer, and none comes here, so the load
    // must refuse it without hanging.
    ASSERT_EQ(::mkfifo(temp.file("pipe").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(temp.file("folder").c_str(), 0700), 0);
    struct Case {
        const char* name;
        const char* first;  // the line with the name
        const char* reason; // the line beside it
    };
    const Case cases[] = {
        {"folder", "Error reading file", "It is a directory."},
        {"pipe", "Error reading file", "It is not a regular file."},
        {"big.txt", "This file is too large to edit:", "It has 70000 bytes; a"},
        {"lines.txt", "This file is too large to edit:", "It needs 66000 bytes, 2 for"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(load(temp.file(c.name)));
        EXPECT_TRUE(shows(c.first));
        EXPECT_TRUE(shows(c.reason));
        EXPECT_TRUE(shows(c.name));
        EXPECT_FALSE(shows("Not enough memory"));
    }
    // Memory that runs out is still said so.
    device.pushKey(screen::kbEnter);
    EXPECT_EQ(shell::editorDialog(editor::dlgNoMemory, nullptr), ui::cmOK);
    EXPECT_TRUE(shows("Not enough memory available."));
}

TEST_F(LoadErrors, AFileThisUserMayNotReadSaysPermissionDenied) {
    temp.write("secret.txt", "not for you");
    ASSERT_EQ(::chmod(temp.file("secret.txt").c_str(), 0600), 0);
    ASSERT_EQ(::chmod(temp.path.c_str(), 0755), 0);
    // Giving up root cannot be undone, so it happens in a child. The group goes first because the
    // right to change it is lost with the user id. A failed expectation in the child would not
    // reach the parent, so the exit code tells the result: 20 for no change of user, 11 for a file
    // that loaded, 12 for a missing message.
    pid_t child = ::fork();
    if (child == 0) {
        // Root reads everything; the refusal is seen as an ordinary user.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(20);
        if (load(temp.file("secret.txt")))
            ::_exit(11);
        if (!shows("Error reading file") || !shows("Permission denied."))
            ::_exit(12);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 20)
        GTEST_SKIP() << "cannot become an ordinary user here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace

// The questions a save asks where other programs share the files, as the editor meets them:
// the shell's dialog function is the hook, and the key typed into the box decides what stands
// on disk.
class SaveQuestions : public Dialogs {
protected:
    test_support::ScopedDialogHook hook{shell::editorDialog};
    editor::TextEditWindow* open(const std::string& name) {
        return app->desktop->insert(
            std::make_unique<editor::TextEditWindow>(ui::Rect(0, 0, 80, 23), name, 0));
    }
    // The screen's text as one line, so that a question wrapped in its box reads whole.
    std::string screenText() {
        std::string all;
        for (int y = 0; y < device.screen().rows(); ++y) {
            std::string line = row(y);
            // Frame characters and other bytes outside the printable ASCII range become blanks;
            // the loop below then joins runs of blanks into one.
            for (char& ch : line)
                if (static_cast<unsigned char>(ch) < ' ' || static_cast<unsigned char>(ch) > '~')
                    ch = ' ';
            all += line;
        }
        std::string words;
        for (char ch : all)
            if (ch != ' ' || (!words.empty() && words.back() != ' '))
                words += ch;
        return words;
    }
    test_support::TempDir dir;
};

TEST_F(SaveQuestions, AFileChangedByAnotherProgram) {
    dir.write("n.txt", "first\n");
    editor::TextEditWindow* w = open(dir.file("n.txt"));
    w->editor->insertText("mine ");
    dir.write("n.txt", "the other program's\n");
    device.pushKey('n');
    EXPECT_FALSE(w->editor->save());
    EXPECT_NE(screenText().find("File " + dir.file("n.txt") +
                                " has been changed by another program. Overwrite?"),
              std::string::npos)
        << screenText();
    EXPECT_EQ(dir.read("n.txt"), "the other program's\n");
    // A refused save does not silence the question: Esc here and y below each answer a new one.
    device.pushKey(screen::kbEsc);
    EXPECT_FALSE(w->editor->save());
    EXPECT_EQ(dir.read("n.txt"), "the other program's\n");
    device.pushKey('y');
    EXPECT_TRUE(w->editor->save());
    EXPECT_EQ(dir.read("n.txt"), "mine first\n");
}

TEST_F(SaveQuestions, SaveAsOntoAFileThatExists) {
    dir.write("taken.txt", "someone's\n");
    editor::TextEditWindow* w = open("");
    w->editor->insertText("draft");
    // Two boxes open in turn inside saveAs: the name and Enter answer the first, n the question
    // about the existing file. After the refusal the second call asks for the name again.
    device.pushText(dir.file("taken.txt"));
    device.pushKey(screen::kbEnter);
    device.pushKey('n');
    EXPECT_FALSE(w->editor->saveAs());
    EXPECT_NE(screenText().find(dir.file("taken.txt") + " already exists. Overwrite?"),
              std::string::npos)
        << screenText();
    EXPECT_EQ(dir.read("taken.txt"), "someone's\n");
    device.pushText(dir.file("taken.txt"));
    device.pushKey(screen::kbEnter);
    device.pushKey('y');
    EXPECT_TRUE(w->editor->saveAs());
    EXPECT_EQ(dir.read("taken.txt"), "draft");
}

TEST_F(Dialogs, ACharacterTheCodePageLacksRingsAndSaysSoUntilTheNextKey) {
    app->statusLine = app->insert(std::make_unique<ui::StatusLine>(
        ui::Rect(0, 24, 80, 25),
        std::vector<ui::StatusDef>{{0, 0xFFFF, {{"~F1~:Help", 0x3B00, ui::cmHelp}}}}));
    const char32_t check = 0x2713;
    const int bells = device.bellCount();
    // No key is queued, yet the answer is OK: this message goes to the status line and does not
    // wait.
    EXPECT_EQ(shell::editorDialog(editor::dlgNotInCodePage, const_cast<char32_t*>(&check)),
              ui::cmOK);
    EXPECT_EQ(device.bellCount(), bells + 1);
    app->flushScreen();
    const std::string bottom = device.rowUtf8(24);
    // The whole reason, clear of the free memory figure's ten columns at the right.
    const std::string reason =
        "\xE2\x9C\x93 (U+2713): not in code page 437, not typed (File > Character Set)";
    const std::size_t at = bottom.find(reason);
    ASSERT_NE(at, std::string::npos) << bottom;
    // Both at and size() count bytes. The three bytes of the check mark fill one cell, hence the 2
    // taken off: 68 bytes are 66 columns. With the two spare digits the text may start no later
    // than column 2 to end by 70.
    const std::size_t endColumn = at + reason.size() - 2; // the check mark: 3 bytes, 1 cell
    EXPECT_LE(endColumn + 2, 70u) << "room for two digits more, as in U+10FFFF";
    device.pushText("x");
    app->pump();
    app->flushScreen();
    EXPECT_EQ(device.rowUtf8(24).find("U+2713"), std::string::npos);
}
