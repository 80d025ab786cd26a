/*
 * Drives the file editor, its window and their stored forms through an application on an 80 by 25
 * headless screen, with real files in a temporary folder. A test fills answers, and saveAsName
 * where a name is wanted, before the action; scriptedHook notes each code in asked and hands the
 * answers out in order, so asked shows afterwards which questions came and in what order. These
 * three are file-wide because the hook is a plain function, and SetUp empties them. Windows belong
 * to the desktop, so the pointers the tests hold are borrowed.
 */
#include "editor/file_text_editor.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "editor/text/commands.h"
#include "editor/text/dialog_hook.h"
#include "editor/text/editor_settings.h"
#include "platform/screen/headless.h"
#include "platform/ui/application.h"
#include "platform/ui/commands.h"
#include "platform/ui/desktop.h"
#include "platform/ui/stream.h"
#include "tests/support/editor_globals.h"
#include "tests/support/temp_dir.h"

namespace {

// The dialog hook of these tests: answers from a script, records what was asked.
std::vector<std::uint16_t> asked;
// Taken from the front, one for each question. When it is empty the answer is Cancel, so an
// unexpected question does not go through as a yes.
std::vector<std::uint16_t> answers;
// The name put into the Save As dialog. Empty leaves the dialog's own name as it is.
std::string saveAsName;

std::uint16_t scriptedHook(std::uint16_t code, void* argument) {
    asked.push_back(code);
    // For this code the argument is the name field, which is filled before the answer is looked
    // up, as a user types a name before pressing OK.
    if (code == editor::dlgSaveAs && !saveAsName.empty())
        static_cast<editor::ShortString<255>*>(argument)->assign(saveAsName);
    if (answers.empty())
        return editor::cmCancel;
    std::uint16_t a = answers.front();
    answers.erase(answers.begin());
    return a;
}

class FileEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.empty());
        asked.clear();
        answers.clear();
        saveAsName.clear();
        app = std::make_unique<ui::Application>(device);
        app->initViews();
        // Storing and loading windows looks types up in the application's registry, so they are
        // entered before a test opens a stream.
        editor::registerEditorStreamTypes(app->streamRegistry());
    }
    // The application goes first, with its windows, while the device it draws on, the hook and the
    // folder still exist.
    void TearDown() override { app.reset(); }
    std::string at(const std::string& name) { return temp.file(name); }
    void put(const std::string& name, const std::string& bytes) { temp.write(name, bytes); }
    std::string get(const std::string& name) { return temp.read(name); }
    editor::TextEditWindow* open(const std::string& name) {
        auto w = std::make_unique<editor::TextEditWindow>(ui::Rect(0, 0, 80, 23), name, 0);
        // The desktop takes ownership, and insert gives back a plain pointer that is good until
        // the window is destroyed.
        return app->desktop->insert(std::move(w));
    }

    test_support::ScopedDialogHook hook{scriptedHook};
    // Off at the start, so that closing a changed text asks; one test turns it on.
    test_support::ScopedValue<bool> saveAll{editor::saveAllOnExit, false};
    test_support::ScopedValue<editor::EditorCore*> clipboard{editor::EditorCore::clipboard};
    test_support::TempDir temp;
    // Has to come after temp, since members are initialised in the order they are declared.
    std::string dir = temp.path;
    screen::HeadlessDevice device{80, 25};
    std::unique_ptr<ui::Application> app;
};

TEST_F(FileEditorTest, LoadsFilesUpTo65520BytesAndGrowsItsBlock) {
    // 65520 bytes is the largest text that loads, and one byte more is refused with a dialog. The
    // window still comes into being then, but valid says no.
    put("full", std::string(65520, 'a'));
    put("over", std::string(65521, 'a'));
    editor::TextEditWindow* full = open(at("full"));
    EXPECT_TRUE(full->valid(ui::cmValid));
    EXPECT_EQ(full->editor->textLength, 65520);
    EXPECT_TRUE(asked.empty());
    editor::TextEditWindow* over = open(at("over"));
    EXPECT_FALSE(over->valid(ui::cmValid));
    EXPECT_EQ(asked, std::vector<std::uint16_t>{editor::dlgNoMemory});

    put("empty", "");
    editor::TextEditWindow* empty = open(at("empty"));
    EXPECT_TRUE(empty->valid(ui::cmValid));
    EXPECT_EQ(asked.size(), 1u); // nothing more than the refusal above
    // An empty file needs no memory to load, and the block must still be able to grow once
    // something is typed.
    EXPECT_TRUE(empty->editor->insertText("now"));

    // A path with no file behind it opens as a new, empty text and is no error.
    editor::TextEditWindow* fresh = open(at("new.txt"));
    EXPECT_TRUE(fresh->valid(ui::cmValid));
    std::string text(10000, 'x');
    EXPECT_TRUE(fresh->editor->insertText(text));
    EXPECT_EQ(fresh->editor->text(), text);
    EXPECT_GE(fresh->editor->bufferSize, 10000);
}

TEST_F(FileEditorTest, TitlesOfFilesUntitledTextsAndTheClipboard) {
    // Wherever the tests run from: a relative name is expanded against that directory.
    editor::TextEditWindow* named = open("notes.txt");
    EXPECT_EQ(named->editor->fileName[0], '/'); // expanded to a full path
    // 255 is the room the caller offers, but the title stays within 80 characters whatever the
    // room.
    const std::string title = named->getTitle(255);
    EXPECT_LE(title.size(), 80u);
    EXPECT_EQ(title.substr(title.size() - 10), "/notes.txt");
    // A path of up to 80 characters is the title as it is; a longer one keeps its end.
    EXPECT_EQ(open("/srv/notes.txt")->getTitle(255), "/srv/notes.txt");
    const std::string longPath = "/home/someone/a_very_long_directory_name/"
                                 "another_quite_long_subdirectory/and_deeper_still/notes.txt";
    ASSERT_GT(longPath.size(), 80u);
    // Three dots and the last 77 characters make 80.
    EXPECT_EQ(open(longPath)->getTitle(255), "..." + longPath.substr(longPath.size() - 77));
    // A UTF-8 path is cut between its characters: an é whose lead byte would go goes whole.
    editor::TextEditWindow* accented = open("/srv/xx/r\xC3\xA9sum\xC3\xA9.txt");
    // Each é is two bytes, so this title is 3 + 2 + 3 + 2 + 4 = 14 bytes. With room for 13 the cut
    // would fall between C3 and A9, so the A9 goes too and 12 bytes are left.
    EXPECT_EQ(accented->getTitle(14), "...\xC3\xA9sum\xC3\xA9.txt");
    EXPECT_EQ(accented->getTitle(13), "...sum\xC3\xA9.txt");
    editor::TextEditWindow* untitled = open("");
    EXPECT_EQ(untitled->getTitle(255), "Untitled");
    // The clipboard is known by this pointer alone: the same untitled window changes its title as
    // soon as the pointer names its editor.
    editor::EditorCore::clipboard = untitled->editor;
    EXPECT_EQ(untitled->getTitle(255), "Clipboard");
    // The clipboard's window must outlive its closing, because its text is still needed for
    // pasting. So it stays in the desktop and just loses its visible state.
    untitled->close(); // only hides
    EXPECT_EQ(app->desktop->indexOf(untitled) >= 0, true);
    EXPECT_FALSE(untitled->getState(ui::sfVisible));
}

TEST_F(FileEditorTest, ALongPathShowsItsFileNameInTheFrameAtAnyWidth) {
    const std::string longPath = "/home/someone/a_very_long_directory_name/"
                                 "another_quite_long_subdirectory/and_deeper_still/notes.txt";
    editor::TextEditWindow* w = open(longPath);
    for (int width : {80, 60, 30, 24}) { // 24: the room for "...notes.txt" exactly
        SCOPED_TRACE(width);
        // The title is cut again for each width. "...notes.txt" takes 12 of the 24 columns and
        // leaves 12 for the rest of the frame.
        w->changeBounds(ui::Rect(0, 0, width, 10));
        app->flushScreen();
        EXPECT_NE(device.rowText(0).find("notes.txt"), std::string::npos) << device.rowText(0);
    }
}

TEST_F(FileEditorTest, EachTextIsUtf8OrCodePage437AsItLoadsAndTheFrameSaysWhich) {
    struct Case {
        const char* name;
        std::string bytes;
        editor::TextKind kind;
    };
    // A text is UTF-8 when its whole content is valid as such, which plain ASCII and an empty file
    // are too. The byte 82 cannot begin a UTF-8 character, and C3 at the end lacks its second
    // byte, so both files fall back to code page 437.
    const Case cases[] = {
        {"ascii.txt", "plain\r\n", editor::TextKind::Utf8},
        {"utf8.txt", "caf\xC3\xA9 \xE2\x9C\x93\n", editor::TextKind::Utf8},
        {"empty.txt", "", editor::TextKind::Utf8},
        {"pc.txt", "caf\x82 \xFB\r\n", editor::TextKind::Cp437},
        {"cut.txt", "caf\xC3", editor::TextKind::Cp437}, // a sequence cut at the end
        {"new.txt", "", editor::TextKind::Utf8},         // not on disk: a new text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This one is left unwritten so that the path is missing on disk.
        if (std::string(c.name) != "new.txt")
            put(c.name, c.bytes);
        editor::TextEditWindow* w = open(at(c.name));
        EXPECT_EQ(w->editor->kind, c.kind);
        app->flushScreen();
        // CD is the double line of code page 437, the frame's own line on both sides of the mark.
        // The space after it also ends the hex escape.
        const char* mark = c.kind == editor::TextKind::Utf8 ? "\xCD UTF-8 \xCD" : "\xCD CP437 \xCD";
        EXPECT_NE(device.rowText(0).find(mark), std::string::npos) << device.rowText(0);
        w->close();
    }
}

TEST_F(FileEditorTest, CharacterSetReopensAFileAsTheOtherKindAskingFirstWhenItHasChanges) {
    const std::string bytes = "na\xC3\xAFve\r\n";
    put("a.txt", bytes);
    editor::TextEditWindow* w = open(at("a.txt"));
    editor::FileTextEditor& e = *w->editor;
    // The bytes are n, a, C3, AF, v, e, so the letter takes positions 2 and 3, and 4 is a
    // character start in both kinds.
    e.setSelection(4, 4, false); // after the i with its two dots, C3 AF
    ui::Event reopen = ui::Event::command(editor::cmReopenOtherKind);
    e.handleEvent(reopen);
    EXPECT_EQ(e.kind, editor::TextKind::Cp437);
    EXPECT_TRUE(asked.empty()); // unchanged: nothing to ask
    // The bytes stay the same; what changes is how they are read.
    EXPECT_EQ(e.text(), bytes);
    EXPECT_EQ(e.cursor, 4);
    e.setSelection(e.textLength, e.textLength, false);
    e.insertText("x");
    e.setSelection(3, 3, false); // between the two bytes of the letter, now two characters
    // No keeps both the change and the present kind.
    answers = {editor::cmNo};
    reopen = ui::Event::command(editor::cmReopenOtherKind);
    e.handleEvent(reopen);
    EXPECT_EQ(asked, std::vector<std::uint16_t>{editor::dlgReopenModified});
    EXPECT_EQ(e.kind, editor::TextKind::Cp437);
    EXPECT_TRUE(e.modified);
    answers = {editor::cmYes};
    reopen = ui::Event::command(editor::cmReopenOtherKind);
    e.handleEvent(reopen);
    EXPECT_EQ(e.kind, editor::TextKind::Utf8);
    EXPECT_EQ(e.text(), bytes); // read again: the change is gone
    EXPECT_FALSE(e.modified);
    // Position 3 was a character start in code page 437, but in UTF-8 it falls on AF, the second
    // byte of the letter. A cursor must not stay inside a character, so it goes back to 2.
    EXPECT_EQ(e.cursor, 2) << "inside the letter: brought to its start";
    EXPECT_FALSE(e.canUndo());
    EXPECT_EQ(get("a.txt"), bytes);

    // A file that went away meanwhile: the text stays.
    std::remove(at("a.txt").c_str());
    asked.clear();
    reopen = ui::Event::command(editor::cmReopenOtherKind);
    e.handleEvent(reopen);
    // A failed read has to leave text and kind untouched, because the editor now holds the one
    // copy there is.
    EXPECT_EQ(asked, std::vector<std::uint16_t>{editor::dlgReadFailed});
    EXPECT_EQ(e.kind, editor::TextKind::Utf8);
    EXPECT_EQ(e.text(), bytes);

    // An untitled text keeps its bytes and reads them the other way.
    editor::TextEditWindow* u = open("");
    u->editor->insertText("\xC3\xA9");
    answers = {editor::cmYes};
    reopen = ui::Event::command(editor::cmReopenOtherKind);
    u->editor->handleEvent(reopen);
    EXPECT_EQ(u->editor->kind, editor::TextKind::Cp437);
    EXPECT_EQ(u->editor->text(), "\xC3\xA9");
    // As UTF-8 the two bytes were one character and the next position was 2; now each byte counts
    // for itself.
    EXPECT_EQ(u->editor->nextCharPos(0), 1);
}

TEST_F(FileEditorTest, ClosingAModifiedTextAsks) {
    put("a.txt", "keep");
    editor::TextEditWindow* w = open(at("a.txt"));
    w->editor->insertText("x");
    answers = {editor::cmCancel};
    // valid(cmClose) asks whether the editor may close. Cancel makes it false and the text stays
    // modified.
    EXPECT_FALSE(w->editor->valid(ui::cmClose));
    EXPECT_EQ(asked.back(), editor::dlgSaveModified);
    answers = {editor::cmNo};
    EXPECT_TRUE(w->editor->valid(ui::cmClose));
    // No lets the close go on and clears modified although nothing was written, so the same change
    // is not asked about twice.
    EXPECT_FALSE(w->editor->modified);
    EXPECT_EQ(get("a.txt"), "keep");
    w->editor->insertText("y");
    answers = {editor::cmYes};
    EXPECT_TRUE(w->editor->valid(ui::cmClose));
    // The x from before is still in the text, because No dropped the question and not the typing.
    // The y goes in behind it, at the cursor.
    EXPECT_EQ(get("a.txt"), "xykeep");
    // What the file held before the save is kept beside it, with the extension BAK in place of
    // txt.
    EXPECT_EQ(get("a.BAK"), "keep");
}

TEST_F(FileEditorTest, UntitledTextAsksForANameAndCancelKeepsIt) {
    editor::TextEditWindow* w = open("");
    w->editor->insertText("draft");
    // Two questions follow each other here: whether to save, then under which name. Cancelling the
    // second has to stop the close as well, or the draft would be lost after a yes.
    answers = {editor::cmYes, editor::cmCancel};
    EXPECT_FALSE(w->editor->valid(ui::cmClose));
    EXPECT_EQ(asked, (std::vector<std::uint16_t>{editor::dlgSaveUntitled, editor::dlgSaveAs}));
    EXPECT_TRUE(w->editor->modified);

    asked.clear();
    saveAsName = at("draft.txt");
    answers = {editor::cmYes, editor::cmOK};
    EXPECT_TRUE(w->editor->valid(ui::cmClose));
    EXPECT_EQ(get("draft.txt"), "draft");
    // The saved name becomes the editor's own, so the title changes with it.
    EXPECT_EQ(w->getTitle(255), at("draft.txt"));
}

TEST_F(FileEditorTest, SaveAllOnExitSavesWithoutAsking) {
    editor::TextEditWindow* w = open(at("b.txt"));
    w->editor->insertText("bee");
    editor::saveAllOnExit = true;
    // With the setting on, a named text is written at quitting with no question. The empty answers
    // would otherwise cancel.
    EXPECT_TRUE(w->editor->valid(ui::cmQuit));
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(get("b.txt"), "bee");
}

TEST_F(FileEditorTest, ClipboardSavedToAFileStaysTheClipboard) {
    editor::TextEditWindow* w = open("");
    editor::EditorCore::clipboard = w->editor;
    w->editor->insertText("clip");
    saveAsName = at("clip.txt");
    answers = {editor::cmOK};
    EXPECT_TRUE(w->editor->saveAs());
    EXPECT_EQ(get("clip.txt"), "clip");
    // The file is written, but its name is not taken over, so the clipboard keeps its title and
    // does not turn into the editor of that file.
    EXPECT_TRUE(w->editor->fileName.empty());
    EXPECT_EQ(w->getTitle(255), "Clipboard");
}

// Another program's change since the text was read is written over only when the user says so;
// the editor's own saves are no such change.
TEST_F(FileEditorTest, AFileChangedOnDiskIsWrittenOverOnlyWhenTheUserSaysYes) {
    struct Change {
        const char* name;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        void (*make)(const std::string& path);
    };
    const Change changes[] = {
        {"rewritten in place, same size, new time",
         [](const std::string& path) {
             // Opening for reading as well keeps ofstream from emptying the file, so it is changed
             // in place. "other\n" and "first\n" are both six bytes long, so the size cannot give
             // the change away.
             std::ofstream(path, std::ios::binary | std::ios::in) << "other\n";
             // The access time is left alone and the modification time set five seconds ahead, so
             // it differs even if the file was read within the same clock tick.
             struct timespec later[2] = {{0, UTIME_OMIT}, {std::time(nullptr) + 5, 0}};
             ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), later, 0), 0);
         }},
        {"replaced by another file",
         [](const std::string& path) {
             std::ofstream(path + ".new", std::ios::binary) << "other\n";
             // rename puts a different file under the old name in one step, so here the file
             // itself is another one, not just its content.
             ASSERT_EQ(std::rename((path + ".new").c_str(), path.c_str()), 0);
         }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        put("n.txt", "first\n");
        editor::TextEditWindow* w = open(at("n.txt"));
        w->editor->insertText("mine ");
        c.make(at("n.txt"));
        asked.clear();
        answers = {editor::cmNo};
        // A no makes save fail, and neither the other program's file nor the modified mark is
        // touched.
        EXPECT_FALSE(w->editor->save());
        EXPECT_EQ(asked, (std::vector<std::uint16_t>{editor::dlgFileChanged}));
        EXPECT_EQ(get("n.txt"), "other\n");
        EXPECT_TRUE(w->editor->modified);
        answers = {editor::cmYes};
        EXPECT_TRUE(w->editor->save());
        EXPECT_EQ(get("n.txt"), "mine first\n");
        // The backup holds what was on disk at the moment of saving, so the other program's text
        // is not lost by the yes.
        EXPECT_EQ(get("n.BAK"), "other\n");
        asked.clear();
        w->editor->insertText("again ");
        // The save has to note the new state of the file it wrote, or this second save would take
        // its own work for a foreign change.
        EXPECT_TRUE(w->editor->save());
        EXPECT_TRUE(asked.empty()) << "the editor's own save is no change by another program";
        // Closes this round's window before the next round writes n.txt anew.
        app->desktop->destroy(w);
    }
}

TEST_F(FileEditorTest, SaveAsOntoAFileThatExistsAsksFirst) {
    put("taken.txt", "someone's\n");
    editor::TextEditWindow* w = open("");
    w->editor->insertText("draft");
    saveAsName = at("taken.txt");
    // The first answer accepts the name, the second refuses to write over the file.
    answers = {editor::cmOK, editor::cmNo};
    EXPECT_FALSE(w->editor->saveAs());
    EXPECT_EQ(asked, (std::vector<std::uint16_t>{editor::dlgSaveAs, editor::dlgOverwriteFile}));
    EXPECT_EQ(get("taken.txt"), "someone's\n");
    EXPECT_EQ(w->getTitle(255), "Untitled") << "a refused name is not taken";

    asked.clear();
    answers = {editor::cmOK, editor::cmYes};
    EXPECT_TRUE(w->editor->saveAs());
    EXPECT_EQ(asked, (std::vector<std::uint16_t>{editor::dlgSaveAs, editor::dlgOverwriteFile}));
    EXPECT_EQ(get("taken.txt"), "draft");

    // Its own name again, or a name nothing has, asks nothing more.
    for (const char* name : {"taken.txt", "fresh.txt"}) {
        // The order counts: taken.txt is the editor's own name in the first round. After fresh.txt
        // it would belong to another file again and bring the question back.
        SCOPED_TRACE(name);
        asked.clear();
        saveAsName = at(name);
        answers = {editor::cmOK};
        EXPECT_TRUE(w->editor->saveAs());
        EXPECT_EQ(asked, (std::vector<std::uint16_t>{editor::dlgSaveAs}));
        EXPECT_EQ(get(name), "draft");
    }
}

// The stored window: type 74, the window, its editor (type 72) with the editor fields, the file
// name, then selStart, selEnd and cursor. The text is not stored; the file is read again.
TEST_F(FileEditorTest, StoredWindowComesBackWithItsSelectionAndPrinterType) {
    put("s.txt", "0123456789\r\nabcdef\r\n");
    test_support::ScopedPrinterSettings keptPrinter;
    editor::TextEditWindow* w = open(at("s.txt"));
    // The cursor lands on the end, 7, which is why the tail below holds 3, 7, 7.
    w->editor->setSelection(3, 7, false);
    w->editor->markers[2] = 5;
    w->editor->rightMargin = 60;
    editor::printerType = 273;
    ui::MemoryStream out;
    // putObject finds the type number of each object through the registry, so it must be set
    // before the first object is written.
    out.setRegistry(&app->streamRegistry());
    out.putObject(w);
    ASSERT_TRUE(out.ok()) << out.status() << " " << out.errorInfo();
    const std::vector<std::uint8_t>& b = out.bytes();
    // Numbers are stored low byte first, so the type is put together from two bytes.
    EXPECT_EQ(b[0] | b[1] << 8, editor::streamEditWindow);
    // The file editor's own tail: name, then 3, 7, 7.
    std::string name = at("s.txt");
    std::vector<std::uint8_t> tail;
    tail.push_back(static_cast<std::uint8_t>(name.size()));
    tail.insert(tail.end(), name.begin(), name.end());
    const std::uint8_t positions[] = {3, 0, 7, 0, 7, 0};
    tail.insert(tail.end(), std::begin(positions), std::end(positions));
    // The tail is searched for, not read at a fixed offset, because the window's own data and the
    // path in front of the positions vary in length.
    auto found = std::search(b.begin(), b.end(), tail.begin(), tail.end());
    ASSERT_NE(found, b.end());
    // Directly before the name: the editor fields, ending with the printer type, the tab ruler
    // (length byte and 74 characters) and the word-wrap byte.
    std::size_t fields = static_cast<std::size_t>(found - b.begin()) - 112;
    // The fields take 112 bytes, so they start that far before the name. Within them the printer
    // type is at 34, the right margin at 28, and the markers begin at 8 with two bytes each, which
    // puts markers[2] at 12.
    EXPECT_EQ(b[fields + 34] | b[fields + 35] << 8, 273);
    EXPECT_EQ(b[fields + 28] | b[fields + 29] << 8, 60);
    EXPECT_EQ(b[fields + 8 + 2 * 2], 5);

    // Changed to another value so that the 273 seen after loading can have come just from the
    // stream.
    editor::printerType = 270;
    ui::MemoryStream in(b);
    in.setRegistry(&app->streamRegistry());
    auto back = in.getObjectAs<editor::TextEditWindow>();
    ASSERT_TRUE(back);
    ASSERT_TRUE(in.ok());
    EXPECT_EQ(editor::printerType, 273);
    EXPECT_EQ(back->editor->fileName, name);
    EXPECT_EQ(back->editor->text(), "0123456789\r\nabcdef\r\n");
    EXPECT_EQ(back->editor->selStart, 3);
    EXPECT_EQ(back->editor->selEnd, 7);
    EXPECT_EQ(back->editor->rightMargin, 60);
    EXPECT_NE(back->editor->indicator, nullptr);

    // A selection beyond the file's present end is dropped.
    put("s.txt", "01234");
    ui::MemoryStream again(b);
    again.setRegistry(&app->streamRegistry());
    auto shorter = again.getObjectAs<editor::TextEditWindow>();
    ASSERT_TRUE(shorter);
    // The file now has five bytes and the stored selection runs to 7. It is dropped as a whole and
    // not cut to 3 and 5, while marker 5 stays, as the text end is still a valid place.
    EXPECT_EQ(shorter->editor->selStart, 0);
    EXPECT_EQ(shorter->editor->selEnd, 0);
    EXPECT_EQ(shorter->editor->markers[2], 5);
}

TEST_F(FileEditorTest, DamagedStoredWindowIsRefused) {
    editor::TextEditWindow* w = open(at("d.txt"));
    ui::MemoryStream out;
    out.setRegistry(&app->streamRegistry());
    out.putObject(w);
    std::vector<std::uint8_t> b = out.bytes();
    // Starts after the two type bytes and goes up in steps of 7, always short of the full length,
    // so each part lacks something that the loader needs.
    for (std::size_t cut = 2; cut < b.size(); cut += 7) {
        std::vector<std::uint8_t> part(b.begin(), b.begin() + static_cast<long>(cut));
        ui::MemoryStream in(part);
        in.setRegistry(&app->streamRegistry());
        auto back = in.getObjectAs<editor::TextEditWindow>();
        EXPECT_FALSE(in.ok()) << cut;
    }
}

// Every single byte of a stored window damaged in turn: loading may refuse it, but never
// crashes, and what loads stays within its block.
TEST_F(FileEditorTest, HostileStoredWindowNeverCrashes) {
    put("h.txt", "some text\r\nmore\r\n");
    editor::TextEditWindow* w = open(at("h.txt"));
    // True puts the cursor at the selection's start, so the stored cursor equals selStart here.
    w->editor->setSelection(2, 6, true);
    ui::MemoryStream out;
    out.setRegistry(&app->streamRegistry());
    out.putObject(w);
    const std::vector<std::uint8_t> good = out.bytes();
    for (std::size_t i = 0; i < good.size(); ++i) {
        // The lowest, the highest and the largest positive signed byte, tried in each place, hit
        // lengths, type numbers and positions alike.
        for (std::uint8_t value : {std::uint8_t(0x00), std::uint8_t(0xFF), std::uint8_t(0x7F)}) {
            std::vector<std::uint8_t> bad = good;
            bad[i] = value;
            ui::MemoryStream in(bad);
            in.setRegistry(&app->streamRegistry());
            auto back = in.getObjectAs<editor::TextEditWindow>();
            // A damaged stream may give no window, or a window without its editor, so both are
            // tested before the limits are looked at.
            if (back && back->editor) {
                const editor::FileTextEditor& e = *back->editor;
                // Positions past the text would later be used to index the block, so selection and
                // markers must end within the text and the text within its block.
                EXPECT_LE(e.selEnd, e.textLength) << i;
                EXPECT_LE(e.textLength, e.bufferSize) << i;
                for (std::uint16_t m : e.markers)
                    EXPECT_LE(m, e.textLength) << i;
            }
        }
    }
}

// A memo editor stores its text after the editor fields: the length, then the bytes.
TEST_F(FileEditorTest, StoredMemoEditorCarriesItsText) {
    ui::Window box(ui::Rect(0, 0, 30, 8), "Memo", 0);
    auto* memo = box.insert(
        std::make_unique<editor::MemoEditor>(ui::Rect(1, 1, 29, 7), nullptr, nullptr, nullptr, 64));
    memo->insertText("ab\r\ncd");
    // The text then lies in two pieces, "ab" before the gap and the rest behind it, and storing
    // has to join them without the bytes between.
    memo->setSelection(2, 2, false); // the gap inside the text
    ui::MemoryStream out;
    out.setRegistry(&app->streamRegistry());
    out.putObject(&box);
    ASSERT_TRUE(out.ok()) << out.status() << " " << out.errorInfo();
    const std::vector<std::uint8_t>& b = out.bytes();
    const std::uint8_t tail[] = {6, 0, 'a', 'b', '\r', '\n', 'c', 'd'};
    EXPECT_NE(std::search(b.begin(), b.end(), std::begin(tail), std::end(tail)), b.end());
    ui::MemoryStream in(b);
    in.setRegistry(&app->streamRegistry());
    auto back = in.getObjectAs<ui::Window>();
    ASSERT_TRUE(back);
    ASSERT_TRUE(in.ok());
    editor::MemoEditor* loaded = nullptr;
    // Loading makes new objects, so memo does not point into this window. The editor is looked for
    // by type among the window's views.
    for (ui::View* v : back->views())
        if (auto* m = dynamic_cast<editor::MemoEditor*>(v))
            loaded = m;
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->text(), "ab\r\ncd");
    // The block size comes from the stored fields and not from the length of the text, so there is
    // still room to type.
    EXPECT_EQ(loaded->bufferSize, 64);
}

TEST_F(FileEditorTest, StoredPlainEditorKeepsItsFieldsButNoText) {
    ui::Window box(ui::Rect(0, 0, 30, 8), "Plain", 0);
    auto* plain = box.insert(std::make_unique<editor::StoredTextEditor>(
        ui::Rect(1, 1, 29, 7), nullptr, nullptr, nullptr, 128));
    plain->insertText("gone");
    plain->rightMargin = 40;
    ui::MemoryStream out;
    out.setRegistry(&app->streamRegistry());
    out.putObject(&box);
    ASSERT_TRUE(out.ok());
    ui::MemoryStream in(out.bytes());
    in.setRegistry(&app->streamRegistry());
    auto back = in.getObjectAs<ui::Window>();
    ASSERT_TRUE(back && in.ok());
    editor::StoredTextEditor* loaded = nullptr;
    for (ui::View* v : back->views())
        if (auto* e = dynamic_cast<editor::StoredTextEditor*>(v))
            loaded = e;
    ASSERT_NE(loaded, nullptr);
    // Nothing follows the fields for this type, so the typed text is gone while margin and block
    // size come back.
    EXPECT_EQ(loaded->text(), "");
    EXPECT_EQ(loaded->rightMargin, 40);
    EXPECT_EQ(loaded->bufferSize, 128);
}

TEST_F(FileEditorTest, MemoEditorExchangesItsRecord) {
    editor::MemoEditor memo(ui::Rect(0, 0, 20, 4), nullptr, nullptr, nullptr, 16);
    // Two bytes for the length and then the whole block of 16, whatever the text's length, so the
    // record has a fixed size.
    EXPECT_EQ(memo.dataSize(), 18u);
    std::uint8_t record[18] = {5, 0, 'h', 'e', 'l', 'l', 'o'};
    memo.setData(record);
    EXPECT_EQ(memo.text(), "hello");
    // The cursor is put behind the text first, so that the mark is added at its end.
    memo.setSelection(5, 5, false);
    memo.insertText("!");
    std::uint8_t back[18];
    // Filled with a value that is not expected anywhere, so a byte getData leaves unwritten would
    // show. The bytes after the text must come out as 0.
    std::memset(back, 0xEE, sizeof back);
    memo.getData(back);
    const std::uint8_t expected[18] = {6, 0, 'h', 'e', 'l', 'l', 'o', '!'};
    EXPECT_EQ(std::memcmp(back, expected, sizeof back), 0);
    std::uint8_t hostile[18] = {0xFF, 0xFF};
    memo.setData(hostile); // a length beyond the block is cut to it
    // The record claims 65535 bytes, but the block holds 16.
    EXPECT_EQ(memo.textLength, 16);
}

} // namespace

TEST_F(FileEditorTest, SavingKeepsTheHistoryAndLoadingStartsItAfresh) {
    std::string text;
    // Each line is 20 bytes, so the loop stops at exactly 60000 bytes, or 3000 lines.
    while (text.size() < 60000)
        text += "a line of the file\r\n";
    put("big.txt", text);
    editor::TextEditWindow* w = open(at("big.txt"));
    editor::FileTextEditor& e = *w->editor;
    ASSERT_EQ(e.textLength, text.size());
    // Loading puts text into the editor but is no edit, so there is nothing to undo yet.
    EXPECT_FALSE(e.canUndo());
    e.runCommand(editor::cmDeleteLine, 0, false);
    e.setSelection(0, e.textLength, false);
    e.runCommand(editor::cmClear, 0, false); // the block shrinks with the text
    e.runCommand(editor::cmGoTextStart, 0, false);
    ASSERT_EQ(e.textLength, 0);
    ASSERT_TRUE(e.saveFile());
    EXPECT_EQ(get("big.txt"), "");
    // Undo after the save: the whole text comes back, and the block grows for it.
    e.runCommand(editor::cmUndo, 0, false);
    // The first undo brings back what cmClear removed, the text without its first 20 bytes. The
    // second one brings back that line.
    EXPECT_EQ(e.text(), text.substr(20));
    e.runCommand(editor::cmUndo, 0, false);
    // Compared inside EXPECT_TRUE, so a failure does not print two texts of 60000 bytes.
    EXPECT_TRUE(e.text() == text);
    // The file on disk is empty since the save, so the full text now differs from it.
    EXPECT_TRUE(e.modified);
    // Leaves one step to undo and one to redo, so the checks after loading show that both sides of
    // the history are emptied.
    e.runCommand(editor::cmRedo, 0, false);
    ASSERT_TRUE(e.loadFile()); // as reverting to the file does
    EXPECT_EQ(e.textLength, 0);
    EXPECT_FALSE(e.canUndo());
    EXPECT_FALSE(e.canRedo());
}
