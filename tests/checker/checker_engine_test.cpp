// The whole interactive run on the headless screen with the real spelling engine and the
// dictionaries of the build.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include <gtest/gtest.h>

#include "checker/checker_app.h"
#include "checker/interactive_main.h"
#include "tests/checker/headless_port.h"
#include "tests/support/temp_dir.h"

namespace checker {
namespace {

namespace fs = std::filesystem;

using test_support::readFile;

TEST(CheckerWithEngine, ReplaceEditAndAdd) {
    char pattern[] = "/tmp/checker-engine.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path directory = pattern;
    fs::current_path(directory);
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
    fs::current_path("/");
    fs::remove_all(directory);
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
        if (c.order == nullptr)
            ::unsetenv("ZEPSPELL_ORDER");
        else
            ::setenv("ZEPSPELL_ORDER", c.order, 1);
        OpenedDictionaries opened = OpenSpellEngine(bin + "/MASTER.SPL;" + bin + "/NAMES.SPL", "");
        ASSERT_TRUE(opened.dictionary) << opened.errorCode;
        std::vector<std::string> list = opened.dictionary->Suggest("hte");
        ASSERT_FALSE(list.empty());
        EXPECT_EQ(list[0], c.first);
    }
    ::unsetenv("ZEPSPELL_ORDER");
}

} // namespace
} // namespace checker
