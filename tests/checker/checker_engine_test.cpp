// The whole interactive run on the headless screen with the real spelling engine and the
// dictionaries of the build.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "checker/checker_app.h"
#include "checker/interactive_main.h"
#include "tests/checker/headless_port.h"
#include "tests/support/scoped_state.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_dir.h"

namespace checker {
namespace {

namespace fs = std::filesystem;

using test_support::readFile;

TEST(CheckerWithEngine, ReplaceEditAndAdd) {
    test_support::TempDir temp;
    const fs::path directory = temp.path;
    ASSERT_FALSE(directory.empty());
    test_support::ScopedCurrentDirectory here(directory.string());
    const fs::path binDirectory = QUIBREN_BIN_DIR;
    // A copy, so the build's own supplemental dictionary never changes.
    fs::copy_file(binDirectory / "AUXILARY.SPL", directory / "AUX.SPL");
    const std::string original = "This speling is wrld zorbix.\n";
    std::ofstream(directory / "letter.txt") << original;

    HeadlessPort port;
    CheckerServices services;
    services.openDictionaries = OpenSpellEngine;
    services.programDirectory = binDirectory.string() + "/";
    port.Type("l");
    port.Type("spelling");
    port.Press(kwEnter);
    port.Type("e");
    port.Type("world");
    port.Press(kwEnter);
    port.Type("a");
    port.onWait = [](HeadlessPort& p) {
        EXPECT_TRUE(p.Contains(" Spell Check Complete "));
        EXPECT_TRUE(p.Contains("Bad Words      : 3"));
        EXPECT_TRUE(p.Contains("Corrections    : 2"));
        EXPECT_TRUE(p.Contains("Total Lines    : 1"));
        EXPECT_TRUE(p.Contains("Total Words    : 5"));
        p.Type(" ");
        p.onWait = nullptr;
    };
    EXPECT_EQ(RunChecker({"letter.txt", "/D:" + (directory / "AUX.SPL").string()}, port, services),
              0);
    EXPECT_EQ(readFile(directory / "letter.txt"), "This spelling is world zorbix.\n");
    EXPECT_EQ(readFile(directory / "letter.BAK"), original);
    EXPECT_NE(readFile(directory / "AUX.SPL").find("ZORBIX"), std::string::npos);
    EXPECT_TRUE(port.NoKeysLeft());
}

// A fresh folder to check in, removed at the end, with the current directory put back.
struct CheckFolder {
    CheckFolder() { EXPECT_FALSE(path.empty()); }
    test_support::TempDir temp;
    fs::path path = temp.path;
    test_support::ScopedCurrentDirectory here{path.string()};
};

TEST(CheckerWithEngine, FullUserListLeavesTheCheckWorking) {
    CheckFolder folder;
    const fs::path binDirectory = QUIBREN_BIN_DIR;
    fs::copy_file(binDirectory / "AUXILARY.SPL", folder.path / "AUX.SPL");
    {
        // Room for no word at all.
        std::fstream f(folder.path / "AUX.SPL", std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(82);
        f.put(1).put(0);
    }
    std::ofstream(folder.path / "letter.txt") << "zorbix zebra apple speling zorbix\n";

    HeadlessPort port;
    CheckerServices services;
    services.openDictionaries = OpenSpellEngine;
    services.programDirectory = binDirectory.string() + "/";
    static int toldFull;
    toldFull = 0;
    port.onKey = [](HeadlessPort& p) {
        toldFull += p.RowText(25).find("User dictionary full") != std::string::npos;
    };
    port.Type("a"); // zorbix: the list is full
    port.Type(" "); // the message
    port.Type("l"); // speling: its close words
    port.Press(kwEnter);
    port.onWait = [](HeadlessPort& p) {
        // Known words still pass, and the word that did not fit stands for the run.
        EXPECT_TRUE(p.Contains("Bad Words      : 2"));
        p.Type(" ");
        p.onWait = nullptr;
    };
    EXPECT_EQ(
        RunChecker({"letter.txt", "/D:" + (folder.path / "AUX.SPL").string()}, port, services), 0);
    EXPECT_EQ(toldFull, 1);
    EXPECT_EQ(readFile(folder.path / "letter.txt"), "zorbix zebra apple spelling zorbix\n");
    EXPECT_TRUE(port.NoKeysLeft());
}

TEST(CheckerWithEngine, WithoutAnyUserDictionaryAddedWordsGoToTheUsersOwn) {
    CheckFolder folder;
    const fs::path binDirectory = QUIBREN_BIN_DIR;
    // A program folder with the main dictionaries only, and no user dictionary on the way.
    fs::create_directory(folder.path / "bin");
    for (const char* name : {"MASTER.SPL", "NAMES.SPL"})
        fs::create_symlink(binDirectory / name, folder.path / "bin" / name);
    test_support::ScopedVariable path("PATH", (folder.path / "bin").c_str());
    test_support::ScopedVariable data("XDG_DATA_HOME", (folder.path / "data").c_str());
    std::ofstream(folder.path / "letter.txt") << "zorbix\n";

    HeadlessPort port;
    CheckerServices services;
    services.openDictionaries = OpenSpellEngine;
    services.programDirectory = (folder.path / "bin").string() + "/";
    port.Type("a");
    port.onWait = [](HeadlessPort& p) {
        EXPECT_TRUE(p.Contains(" Spell Check Complete "));
        p.Type(" ");
        p.onWait = nullptr;
    };
    EXPECT_EQ(RunChecker({"letter.txt"}, port, services), 0);
    EXPECT_NE(readFile(folder.path / "data/quibren/AUXILARY.SPL").find("ZORBIX"),
              std::string::npos);
    EXPECT_TRUE(port.NoKeysLeft());
}

TEST(CheckerWithEngine, ThePopupKeepsTheClassicOrderUnlessAskedForTheRanked) {
    const std::string bin = QUIBREN_BIN_DIR;
    struct Case {
        const char* order; // ZEPSPELL_ORDER, nullptr for unset
        const char* first; // the first suggestion for hte
    };
    const Case cases[] = {{nullptr, "hate"}, {"classic", "hate"}, {"ranked", "the"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order == nullptr ? "(unset)" : c.order);
        test_support::ScopedVariable order("ZEPSPELL_ORDER", c.order);
        OpenedDictionaries opened =
            OpenSpellEngine(bin + "/MASTER.SPL;" + bin + "/NAMES.SPL", "", "");
        ASSERT_TRUE(opened.dictionary) << opened.errorCode;
        std::vector<std::string> list = opened.dictionary->Suggest("hte");
        ASSERT_FALSE(list.empty());
        EXPECT_EQ(list[0], c.first);
    }
}

std::vector<std::string> offered;

// The mixed UTF-8 fixture with the real engine: the screen check flags the words the pipe mode
// flags, each whole; the word added in UTF-8 goes to the user dictionary as code page 437, and
// the same word spelled with a combining mark is known from then on.
TEST(CheckerWithEngine, AUtf8TextMeetsTheEngineInCodePage437) {
    CheckFolder folder;
    const fs::path binDirectory = QUIBREN_BIN_DIR;
    fs::copy_file(binDirectory / "AUXILARY.SPL", folder.path / "AUX.SPL");
    const std::string original =
        readFile(fs::path(QUIBREN_SOURCE_DIR) / "tests/checker/data/mixed_utf8.txt");
    std::ofstream(folder.path / "mixed.txt") << original;

    HeadlessPort port;
    CheckerServices services;
    services.openDictionaries = OpenSpellEngine;
    services.programDirectory = binDirectory.string() + "/";
    offered.clear();
    // One key at a time, looked at on the screen it answers: the menu's word decides it.
    port.onWait = [](HeadlessPort& p) {
        if (p.Contains(" Spell Check Complete ")) {
            EXPECT_TRUE(p.Contains("Bad Words      : 9"));
            p.Type(" ");
            return;
        }
        if (p.Contains("Home,End")) {
            p.Press(kwEnter); // the look-up list: its first word
            return;
        }
        std::string word;
        for (int r = 1; r <= 25 && word.empty(); ++r) {
            const std::string row = p.RowUtf8(r);
            if (const std::size_t at = row.find(" Look Up Word : "); at != std::string::npos)
                word = row.substr(at + 16, row.find(' ', at + 16) - at - 16);
        }
        offered.push_back(word);
        p.Type(word == "Café" ? "a" : word == "wory" ? "l" : "s");
    };
    const std::string dictionary = "/D:" + (folder.path / "AUX.SPL").string();
    EXPECT_EQ(RunChecker({"mixed.txt", dictionary}, port, services), 0);
    const std::vector<std::string> words = {"Café", "naïve", "teh", "Straße", "wrold",
                                            "qick", "teh",   "teh", "wory"};
    EXPECT_EQ(offered, words);
    // Every byte but the corrected word's is as it was.
    const std::string corrected = readFile(folder.path / "mixed.txt");
    const std::size_t wory = original.rfind("wory");
    EXPECT_EQ(corrected.substr(0, wory), original.substr(0, wory));
    EXPECT_EQ(corrected.back(), '\n');
    EXPECT_NE(corrected.substr(wory), "wory\n");
    EXPECT_NE(readFile(folder.path / "AUX.SPL").find("CAF\x82"), std::string::npos);
    EXPECT_TRUE(port.NoKeysLeft());
}

} // namespace
} // namespace checker
