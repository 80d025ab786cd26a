#include "platform/ui/file_dialog.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/screen/keys.h"
#include "platform/ui/input_line.h"
#include "platform/ui/list_viewer.h"
#include "tests/platform/ui/control_harness.h"
#include "tests/support/scoped_state.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace screen;

class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.empty());
        for (const char* name : {"a.txt", "B.TXT", "c.cpp", ".hidden.txt", "sub/d.txt"}) {
            fs::create_directories((dir / name).parent_path());
            std::ofstream(dir / name) << "hello";
        }
        fs::create_directory(dir / "zdir");
        fs::create_directory(dir / ".git");
    }

    std::vector<std::string> names(ui::FileDialog& d) {
        // The list is the dialog's only list viewer; read it through its texts on screen.
        std::vector<std::string> out;
        ui::View* v = d.firstThat(
            [](ui::View* view) { return dynamic_cast<ui::ListViewer*>(view) != nullptr; });
        auto* list = static_cast<ui::ListViewer*>(v);
        for (int i = 0; i < list->range; ++i)
            out.push_back(list->getText(i));
        return out;
    }

    test_support::TempDir temp;
    fs::path dir = temp.path;
    test_support::ScopedCurrentDirectory kept; // the tests move into dir and below
};

TEST_F(FileDialogTest, ListsMatchingFilesThenTheParentAndSubdirectories) {
    uitest::Harness h;
    ui::FileDialog d((dir / "*.txt").string(), "Edit A File", "~N~ame", ui::fdOpenButton, 100);
    EXPECT_EQ(d.directory(), dir.string() + "/");
    EXPECT_EQ(names(d), (std::vector<std::string>{"a.txt", "B.TXT", "../", "sub/", "zdir/"}));
    // A typed wildcard shows what matches it, and stays in the name line.
    h.text("*.cpp");
    h.key(kbEnter);
    h.check([&] {
        EXPECT_EQ(names(d), (std::vector<std::string>{"c.cpp", "../", "sub/", "zdir/"}));
        EXPECT_EQ(d.wildcard(), "*.cpp");
    });
    h.key(kbEsc);
    EXPECT_EQ(h.exec(d), ui::cmCancel);
    EXPECT_TRUE(d.fileName().empty());
}

TEST_F(FileDialogTest, TypingADirectoryEntersItAndAFileNameEndsWithItsFullPath) {
    uitest::Harness h;
    ui::FileDialog d((dir / "*.*").string(), "Edit A File", "~N~ame", ui::fdOpenButton, 100);
    h.text("sub");
    h.key(kbEnter);
    h.check([&] {
        EXPECT_EQ(d.directory(), (dir / "sub").string() + "/");
        EXPECT_EQ(names(d), (std::vector<std::string>{"d.txt", "../"}));
    });
    // A folder that does not exist keeps the dialog open and says so.
    h.text("nowhere/x.txt");
    h.key(kbEnter);
    h.check([&] {
        EXPECT_NE(h.row(d.getBounds().a.y + 18).find("Invalid drive or directory"),
                  std::string::npos);
    });
    h.key(kbCtrlY);
    h.text("d.txt");
    h.key(kbEnter);
    EXPECT_EQ(h.exec(d), ui::cmFileOpen);
    EXPECT_EQ(d.fileName(), (dir / "sub" / "d.txt").string());
    std::uint8_t record[80];
    d.getData(record);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(record + 1), record[0]), d.fileName());
}

TEST_F(FileDialogTest, TheFileListNamesTheFocusedEntryAndEnterGoesUpOrChooses) {
    uitest::Harness h;
    ui::FileDialog d((dir / "sub" / "*.*").string(), "Edit A File", "~N~ame", ui::fdOpenButton,
                     100);
    h.key(kbAltF); // to the list: d.txt, ../
    h.key(kbDown);
    h.key(kbEnter); // "../": back up to the parent
    h.check([&] { EXPECT_EQ(d.directory(), dir.string() + "/"); });
    h.key(kbAltF);
    h.key(kbHome); // a.txt
    h.check([&] {
        // The information pane shows the focused file with its size.
        std::string line = h.row(d.getBounds().a.y + 18);
        EXPECT_NE(line.find("a.txt"), std::string::npos) << line;
        EXPECT_NE(line.find(" 5 "), std::string::npos) << line;
    });
    h.key(kbEnter);
    EXPECT_EQ(h.exec(d), ui::cmFileOpen);
    EXPECT_EQ(d.fileName(), (dir / "a.txt").string());
}

// Names are bytes on Linux and nearly always UTF-8: the lists and the information pane show a
// UTF-8 name as it is, any other name through the code page, and a chosen name keeps its bytes.
TEST_F(FileDialogTest, Utf8NamesAreShownAsTheyAreAndChosenByTheirBytes) {
    const fs::path names = dir / "n\xC3\xA4mes";
    fs::create_directory(names);
    for (const char* name :
         {"r\xC3\xA9sum\xC3\xA9.txt", "\xE6\xBC\xA2\xE5\xAD\x97.txt", "caf\x82.txt"})
        std::ofstream(names / name) << "hello";
    uitest::Harness h;
    ui::FileDialog d((names / "*.txt").string(), "Edit A File", "~N~ame", ui::fdOpenButton, 100);
    h.key(kbAltF);
    h.key(kbHome); // caf\x82.txt, by byte order the first
    h.check([&] {
        std::string list;
        for (int y = d.getBounds().a.y; y < d.getBounds().b.y; ++y)
            list += h.rowUtf8(y) + "\n";
        for (const char* shown : {"r\xC3\xA9sum\xC3\xA9.txt", "\xE6\xBC\xA2\xE5\xAD\x97.txt",
                                  "caf\xC3\xA9.txt", "n\xC3\xA4mes"})
            EXPECT_NE(list.find(shown), std::string::npos) << shown << "\n" << list;
    });
    h.key(kbDown); // résumé.txt
    h.key(kbEnter);
    EXPECT_EQ(h.exec(d), ui::cmFileOpen);
    EXPECT_EQ(d.fileName(), (names / "r\xC3\xA9sum\xC3\xA9.txt").string());
}

// The name line holds code page 437 letters: a typed e acute names the UTF-8 file a Linux
// system has for it, or a new file of that name; a file named by those bytes alone is still
// found, and a listed name chosen from the list is always that file.
TEST_F(FileDialogTest, TypedLettersNameUtf8FilesAndAListedNameIsThatFile) {
    const std::string utf8 = "caf\xC3\xA9.txt", bytes = "caf\x82.txt", old = "old\x82.txt";
    const fs::path in = dir / "typed";
    fs::create_directory(in);
    std::ofstream(in / old) << "old";
    struct Case {
        const char* what;
        bool utf8Exists, bytesExist;
        std::string typed;
        fs::path chosen;
    };
    const Case cases[] = {
        {"a new file", false, false, bytes, in / utf8},
        {"the UTF-8 file", true, false, bytes, in / utf8},
        {"the UTF-8 file before the bytes", true, true, bytes, in / utf8},
        {"a file of the bytes alone", false, false, old, in / old},
        {"UTF-8 typed through the terminal as it is", true, false, utf8, in / utf8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(in / utf8);
        fs::remove(in / bytes);
        if (c.utf8Exists)
            std::ofstream(in / utf8) << "u";
        if (c.bytesExist)
            std::ofstream(in / bytes) << "b";
        uitest::Harness h;
        ui::FileDialog d((in / "*.txt").string(), "Save file as", "~N~ame", ui::fdOKButton, 101);
        h.text(c.typed);
        h.key(kbEnter);
        EXPECT_EQ(h.exec(d), ui::cmOK);
        EXPECT_EQ(d.fileName(), c.chosen.string());
    }
    // Both there: the one chosen in the list, whichever it is.
    std::ofstream(in / utf8) << "u";
    std::ofstream(in / bytes) << "b";
    for (int down : {0, 1}) { // by byte order caf\x82 comes first
        uitest::Harness h;
        ui::FileDialog d((in / "caf*").string(), "Edit A File", "~N~ame", ui::fdOpenButton, 100);
        h.key(kbAltF);
        h.key(kbHome);
        if (down)
            h.key(kbDown);
        h.check([&] {
            auto* line = static_cast<ui::InputLine*>(d.firstThat(
                [](ui::View* v) { return dynamic_cast<ui::InputLine*>(v) != nullptr; }));
            ASSERT_NE(line, nullptr);
            EXPECT_EQ(line->text(), "caf\x82.txt") << "the line holds the name's letters";
        });
        h.key(kbEnter);
        EXPECT_EQ(h.exec(d), ui::cmFileOpen);
        EXPECT_EQ(d.fileName(), (in / (down ? utf8 : bytes)).string());
    }
}

TEST_F(FileDialogTest, TheWheelScrollsTheFileListAndTheNameFieldKeepsTheKeys) {
    for (int i = 10; i < 50; ++i)
        std::ofstream(dir / ("f" + std::to_string(i) + ".txt")) << "x";
    uitest::Harness h;
    ui::FileDialog d((dir / "f*.txt").string(), "Edit A File", "~N~ame", ui::fdOpenButton, 100);
    auto* list = static_cast<ui::ListViewer*>(
        d.firstThat([](ui::View* view) { return dynamic_cast<ui::ListViewer*>(view) != nullptr; }));
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->columns, 1);
    const int rows = list->size.y;
    const ui::Point over = list->makeGlobal(ui::Point{2, 1});
    h.wheel(over.x, over.y, 3);
    h.check([&] {
        EXPECT_EQ(list->topItem, rows);
        // The information pane follows the focus, which moved with the items.
        std::string line = h.row(d.getBounds().a.y + 18);
        EXPECT_NE(line.find(list->getText(list->focused)), std::string::npos) << line;
    });
    h.text("f20.txt");
    h.key(kbEnter);
    EXPECT_EQ(h.exec(d), ui::cmFileOpen);
    EXPECT_EQ(d.fileName(), (dir / "f20.txt").string());
}

TEST_F(FileDialogTest, SetDataWithAWildcardListsIt) {
    uitest::Harness h;
    fs::current_path(dir);
    ui::FileDialog d("*.*", "Save file as", "~N~ame", ui::fdOKButton, 101);
    std::uint8_t record[80] = {5, '*', '.', 'c', 'p', 'p'};
    d.setData(record);
    EXPECT_EQ(names(d), (std::vector<std::string>{"c.cpp", "../", "sub/", "zdir/"}));
    h.text("new.txt");
    h.key(kbEnter);
    EXPECT_EQ(h.exec(d), ui::cmOK);
    EXPECT_EQ(d.fileName(), (dir / "new.txt").string());
}

TEST_F(FileDialogTest, ChangeDirectoryMakesTheChosenDirectoryCurrent) {
    fs::current_path(dir);
    uitest::Harness h;
    ui::ChangeDirDialog d(0);
    EXPECT_EQ(d.directory(), dir.string() + "/");
    h.key(kbCtrlY);
    h.text("zdir");
    h.key(kbEnter); // OK, the default button, makes it current
    EXPECT_EQ(h.exec(d), ui::cmOK);
    EXPECT_EQ(fs::current_path(), dir / "zdir");

    fs::current_path(dir);
    uitest::Harness h2;
    ui::ChangeDirDialog d2(0);
    h2.key(kbCtrlY);
    h2.text("sub");
    h2.key(kbAltC); // Chdir shows it in the tree without making it current
    h2.check([&] {
        EXPECT_EQ(d2.directory(), (dir / "sub").string() + "/");
        EXPECT_EQ(fs::current_path(), dir);
    });
    h2.key(kbCtrlY);
    h2.text("missing");
    h2.key(kbEnter); // refused: the dialog stays
    h2.key(kbAltR);  // Revert
    h2.check([&] { EXPECT_EQ(d2.directory(), dir.string() + "/"); });
    h2.key(kbEsc);
    EXPECT_EQ(h2.exec(d2), ui::cmCancel);
    EXPECT_EQ(fs::current_path(), dir);
}

} // namespace
