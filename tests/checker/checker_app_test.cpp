/*
 * Runs the whole checker in-process through RunChecker, with a headless port for screen and
 * keyboard and a fake dictionary opener, and checks exit codes, screen rows and the dictionary
 * names asked for. Each test lays out files in a temporary current directory, sets a hook on the
 * port and then calls Run; the hook looks at the screen while the program is waiting, since the
 * screen of interest is the one before the key. The key is either queued before the run or typed
 * by the hook itself.
 */
#include "checker/checker_app.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/checker/fake_dictionary.h"
#include "tests/checker/headless_port.h"
#include "tests/support/scoped_state.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_dir.h"

namespace checker {
namespace {

namespace fs = std::filesystem;

struct AppFixture : testing::Test {
    // The order of these three matters: directory copies temp.path and here is built from
    // directory. Destruction runs in reverse, so here ends before temp does.
    test_support::TempDir temp;
    fs::path directory = temp.path;
    test_support::ScopedCurrentDirectory here{directory.string()};
    HeadlessPort port;
    CheckerServices services;
    std::string mainNamesAsked, supplementalAsked, personalAsked;

    void SetUp() override {
        // With an empty path the lines below would make bin in whatever directory happens to be
        // current.
        ASSERT_FALSE(directory.empty());
        services.programDirectory = (directory / "bin").string() + "/";
        fs::create_directory(directory / "bin");
        // One byte is enough: the fake opener reads none of these files, so only their presence
        // and their names count.
        std::ofstream(directory / "bin" / "MASTER.SPL") << "m";
        std::ofstream(directory / "bin" / "NAMES.SPL") << "n";
        std::ofstream(directory / "bin" / "AUXILARY.SPL") << "a";
        // Keeps the names of the latest call. Main names still empty after a run therefore show
        // that the opener was not reached, which the refusal tests rely on.
        services.openDictionaries = [this](const std::string& mainNames,
                                           const std::string& supplemental,
                                           const std::string& personal) {
            mainNamesAsked = mainNames;
            supplementalAsked = supplemental;
            personalAsked = personal;
            // Made anew on each call because ownership moves out with the result; a test may run
            // the checker several times.
            auto dictionary = std::make_unique<FakeDictionary>();
            // No text in these tests uses another word, so a checked file leads straight to the
            // summary.
            dictionary->known = {"THE", "CAT"};
            OpenedDictionaries opened;
            opened.dictionary = std::move(dictionary);
            return opened;
        };
    }
    int Run(const std::vector<std::string>& arguments) {
        return RunChecker(arguments, port, services);
    }
    // Checks file, with look called on the screen when the program first waits for the key
    // that ends a message or the summary; its exit code. A run that never waits fails.
    int RunLooking(const fs::path& file, void (*look)(HeadlessPort&)) {
        // The hook captures nothing, so the function to call reaches it through a static, set
        // again on each call.
        static void (*looking)(HeadlessPort&) = nullptr;
        looking = look;
        port.onWait = [](HeadlessPort& p) {
            looking(p);
            p.Type(" ");
            // Clearing the hook limits it to the first wait and also leaves the trace that the
            // check after the run looks for.
            p.onWait = nullptr;
        };
        const int exitCode = Run({file.string()});
        EXPECT_EQ(port.onWait, nullptr) << "the program waited for a key";
        return exitCode;
    }
};

TEST_F(AppFixture, NoArgumentsEndWith255) {
    EXPECT_EQ(Run({}), 255);
}

TEST_F(AppFixture, MissingFileIsReportedOnTheBottomLine) {
    port.onKey = [](HeadlessPort& p) {
        // With only an option given there is no name to show, hence the two spaces between the
        // dash and the dots.
        EXPECT_NE(p.RowText(25).find("Can NOT find file -  .. Any key continues .."),
                  std::string::npos);
        EXPECT_EQ(p.AttributeAt(25, 1), 0x4F);
    };
    port.Type(" ");
    // A missing file ends with 0, unlike the 255 for no arguments at all.
    EXPECT_EQ(Run({"/NI"}), 0);
    EXPECT_TRUE(mainNamesAsked.empty()) << "the dictionaries are not opened";

    fs::create_directory(directory / "adir");
    port.onKey = [](HeadlessPort& p) {
        // The full path, its front cut when it is long (a long TMPDIR).
        EXPECT_NE(p.RowText(25).find("Can NOT find file - "), std::string::npos);
        EXPECT_NE(p.RowText(25).find("/adir .. Any key continues .."), std::string::npos)
            << "a directory is no file";
    };
    port.Type(" ");
    EXPECT_EQ(Run({"adir"}), 0);
}

TEST_F(AppFixture, ChecksTheFileWithResolvedDictionaries) {
    std::ofstream(directory / "Letter.txt") << "the cat\n";
    std::ofstream(directory / "MY.SPL") << "x";
    port.onWait = [](HeadlessPort& p) {
        // The summary waits for its key over the main window.
        EXPECT_NE(p.RowText(1).find(" SPELL CHECK - "), std::string::npos);
        EXPECT_NE(p.RowText(1).find("/Letter.txt "), std::string::npos) << "case kept";
        EXPECT_NE(p.RowText(2).find("the cat"), std::string::npos);
        EXPECT_TRUE(p.Contains(" Spell Check Complete "));
        EXPECT_TRUE(p.Contains("Total Words    : 2"));
        p.Type(" ");
        p.onWait = nullptr;
    };
    // The blanks around the name after /D: are dropped, as the expected path shows. The main names
    // are not in the current directory, so both are expected from the program directory, joined by
    // a semicolon.
    EXPECT_EQ(Run({"Letter.txt", "/D: MY.SPL "}), 0);
    EXPECT_EQ(mainNamesAsked,
              services.programDirectory + "MASTER.SPL;" + services.programDirectory + "NAMES.SPL");
    EXPECT_EQ(supplementalAsked, (directory / "MY.SPL").string());
    EXPECT_EQ(personalAsked, "") << "a named user dictionary is used as it is";
    EXPECT_TRUE(port.NoKeysLeft());
}

TEST_F(AppFixture, UserDictionaryFoundNowhereIsMadeWhereAddedWordsGo) {
    // Set before the run so that the expected path does not depend on the environment of whoever
    // runs the tests.
    test_support::ScopedVariable data("XDG_DATA_HOME", (directory / "data").c_str());
    // SetUp puts this file beside the program; with it there, the dictionary would not be missing
    // everywhere.
    fs::remove(directory / "bin" / "AUXILARY.SPL");
    std::ofstream(directory / "a.txt") << "the\n";
    port.onWait = [](HeadlessPort& p) {
        EXPECT_TRUE(p.Contains(" Spell Check Complete "));
        p.Type(" ");
        p.onWait = nullptr;
    };
    EXPECT_EQ(Run({"a.txt"}), 0);
    EXPECT_EQ(supplementalAsked, "");
    EXPECT_EQ(personalAsked, (directory / "data/quibren/AUXILARY.SPL").string());
}

TEST_F(AppFixture, DictionaryInTheCurrentDirectoryComesFirst) {
    std::ofstream(directory / "NAMES.SPL") << "n";
    // NAMES.SPL now exists in both places, so this shows the order of the search. A name found in
    // neither comes back as it was given, without a path.
    EXPECT_EQ(ResolveDictionaryName("NAMES.SPL", services.programDirectory),
              (directory / "NAMES.SPL").string());
    EXPECT_EQ(ResolveDictionaryName("MASTER.SPL", services.programDirectory),
              services.programDirectory + "MASTER.SPL");
    EXPECT_EQ(ResolveDictionaryName("NOWHERE.SPL", services.programDirectory), "NOWHERE.SPL");
}

TEST_F(AppFixture, MonochromeDisplayTakesTheMonochromeColours) {
    std::ofstream(directory / "a.txt") << "the\n";
    port.SetMonochrome(true);
    port.onWait = [](HeadlessPort& p) {
        EXPECT_EQ(p.AttributeAt(2, 2), 0x3F);
        p.Type(" ");
        p.onWait = nullptr;
    };
    // The same option that gives attribute 112 on a colour display is expected to have no effect
    // on this one.
    EXPECT_EQ(Run({"a.txt", "/W:112"}), 0);
}

TEST_F(AppFixture, ColourOptionsColourTheWindow) {
    std::ofstream(directory / "a.txt") << "the\n";
    port.onWait = [](HeadlessPort& p) {
        // The number in the option is decimal and applies inside the window; the top left cell
        // keeps its own colour. The option letter is accepted in either case.
        EXPECT_EQ(p.AttributeAt(2, 2), 112);
        EXPECT_EQ(p.AttributeAt(1, 1), 0x17);
        p.Type(" ");
        p.onWait = nullptr;
    };
    EXPECT_EQ(Run({"a.txt", "/w:112"}), 0);
}

// A text whose corrections could not be written back is refused before the first word.
TEST_F(AppFixture, ATextThatCannotBeWrittenBackIsSaidAtOnce) {
    std::ofstream(directory / "ro.txt") << "the cat\n";
    fs::permissions(directory / "ro.txt", fs::perms::owner_read | fs::perms::group_read);
    port.onKey = [](HeadlessPort& p) {
        EXPECT_NE(p.RowText(25).find("Can NOT write file - "), std::string::npos);
        EXPECT_NE(p.RowText(25).find("/ro.txt .. Any key continues .."), std::string::npos);
    };
    port.Type(" ");
    // A file that exists but cannot be written ends with 5, which sets it apart from a missing
    // one.
    EXPECT_EQ(Run({"ro.txt"}), 5);
    EXPECT_TRUE(mainNamesAsked.empty()) << "no session starts";
    EXPECT_TRUE(port.NoKeysLeft());
}

// A long path loses its front, behind "...", wherever the checker names the text: in the
// title and the summary, where its end would be cut off, and on the bottom line, whose message
// and prompt must fit the row.
TEST_F(AppFixture, ALongPathKeepsItsEndWhereverTheTextIsNamed) {
    const fs::path deep = directory / std::string(40, 'd') / std::string(40, 'e');
    fs::create_directories(deep);
    std::ofstream(deep / "long.txt") << "the cat\n";
    std::ofstream(deep / "ro.txt") << "the cat\n";
    fs::permissions(deep / "ro.txt", fs::perms::owner_read | fs::perms::group_read);
    struct Case {
        const char* name;
        int exitCode;
        void (*look)(HeadlessPort&);
    };
    const Case cases[] = {
        {"gone.txt", 0,
         [](HeadlessPort& p) {
             // Position 0 means that the message starts the row: the path gave up its front, not
             // the message.
             EXPECT_EQ(p.RowText(25).find("Can NOT find file - ..."), 0u) << p.RowText(25);
             EXPECT_NE(p.RowText(25).find("eee/gone.txt .. Any key continues .."),
                       std::string::npos);
         }},
        {"ro.txt", 5,
         [](HeadlessPort& p) {
             EXPECT_EQ(p.RowText(25).find("Can NOT write file - ..."), 0u) << p.RowText(25);
             EXPECT_NE(p.RowText(25).find("eee/ro.txt .. Any key continues .."), std::string::npos);
         }},
        {"long.txt", 0,
         [](HeadlessPort& p) {
             const std::string title = " SPELL CHECK - ..." + std::string(9, 'd') + "/" +
                                       std::string(40, 'e') + "/long.txt ";
             // The title fills the 78 columns exactly: 15 for the heading, 3 dots, 9 d, a slash,
             // 40 e, 9 for /long.txt and the closing blank. The summary has less room and leaves
             // 36 characters for the name, so there the cut falls inside the e directory.
             EXPECT_EQ(p.RowText(1).substr(1, 78), title);
             EXPECT_NE(
                 p.RowText(6).find("File Name      : ..." + std::string(24, 'e') + "/long.txt"),
                 std::string::npos)
                 << p.RowText(6);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RunLooking(deep / c.name, c.look), c.exitCode);
    }
}

// A file name that is UTF-8 is shown as the terminal has it, not through code page 437,
// wherever the checker names the text.
TEST_F(AppFixture, AUtf8FileNameIsShownAsItIs) {
    std::ofstream(directory / "r\xC3\xA9sum\xC3\xA9.txt") << "the cat\n";
    struct Case {
        const char* name;
        void (*look)(HeadlessPort&);
    };
    const Case cases[] = {
        {"gon\xC3\xA9.txt",
         [](HeadlessPort& p) {
             // C3 A9 is one character in UTF-8; taken through code page 437 the two bytes would
             // show as two signs. This file is not created, so the name is tested in the message
             // as well as in the title and summary.
             EXPECT_NE(p.RowUtf8(25).find("/gon\xC3\xA9.txt .. Any key continues .."),
                       std::string::npos)
                 << p.RowUtf8(25);
         }},
        {"r\xC3\xA9sum\xC3\xA9.txt",
         [](HeadlessPort& p) {
             EXPECT_NE(p.RowUtf8(1).find("/r\xC3\xA9sum\xC3\xA9.txt "), std::string::npos)
                 << p.RowUtf8(1);
             EXPECT_NE(p.RowUtf8(6).find("/r\xC3\xA9sum\xC3\xA9.txt"), std::string::npos)
                 << p.RowUtf8(6);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RunLooking(directory / c.name, c.look), 0);
    }
}

TEST_F(AppFixture, FailedOpenShowsTheErrorBox) {
    std::ofstream(directory / "a.txt") << "the\n";
    services.openDictionaries = [](const std::string&, const std::string&, const std::string&) {
        OpenedDictionaries opened;
        opened.errorCode = 801;
        opened.errorName = "/somewhere/AUXILARY.SPL";
        return opened;
    };
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    static int screenPipe = -1;
    screenPipe = fds[1];
    // The error box ends the program through endProgram, so the run needs a process of its own.
    // Failed expectations in the child would not reach the parent's test; the child therefore
    // sends rows 10 to 20 through the pipe and the parent checks them.
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        port.onKey = [](HeadlessPort& p) {
            std::string rows;
            for (int r = 10; r <= 20; ++r)
                rows += p.RowText(r) + "\n";
            (void)!write(screenPipe, rows.data(), rows.size());
        };
        port.Type(" ");
        // _exit skips destructors and exit handlers, so the fixture is torn down only in the
        // parent. Adding 10 tells an end with code 0 (status 10) from a run that returned instead
        // (status 99).
        services.endProgram = [](int code) { _exit(code + 10); };
        Run({"a.txt"});
        _exit(99);
    }
    // The parent must drop its own writing end, or the read loop would never see the end of the
    // data once the child is gone.
    close(fds[1]);
    std::string rows;
    char buffer[4096];
    ssize_t got;
    while ((got = read(fds[0], buffer, sizeof buffer)) > 0)
        rows.append(buffer, static_cast<std::size_t>(got));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 10) << "exit code 0 through the program's end";
    EXPECT_NE(rows.find(" Unrecoverable Error "), std::string::npos);
    EXPECT_NE(rows.find("file is not an auxilary dictionary"), std::string::npos);
    EXPECT_NE(rows.find("/somewhere/AUXILARY.SPL"), std::string::npos);
    EXPECT_NE(rows.find("Correct and Retry"), std::string::npos);
}

} // namespace
} // namespace checker
