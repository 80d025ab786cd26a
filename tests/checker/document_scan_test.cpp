#include "checker/document_scan.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "checker/error_box.h"
#include "checker/toolkit.h"
#include "tests/checker/fake_dictionary.h"
#include "tests/checker/headless_port.h"
#include "tests/support/temp_dir.h"

namespace checker {
namespace {

namespace fs = std::filesystem;

using test_support::readFile;

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A fresh directory that is also the current one, since the work file goes there.
struct ScanFixture : testing::Test {
    test_support::TempDir temp;
    fs::path directory = temp.path;
    fs::path file;
    HeadlessPort port;
    Toolkit kit{port};
    FakeDictionary dictionary;
    RunSettings settings;
    CorrectionContext correction{kit, dictionary, ColourSettings{}, false, 0, {}};
    ScanContext scan{correction, settings, {}, std::mt19937(7)};

    void SetUp() override {
        ASSERT_FALSE(directory.empty());
        fs::current_path(directory);
        file = directory / "letter.txt";
        kit.SetPausesEnabled(false);
        dictionary.known = {"THE", "CAT", "SAT", "ON", "MAT", "A", "DOG", "HOUSE", "AND"};
        dictionary.suggestions["hous"] = {"house"};
        kit.OpenWindow(1, 1, 25, 80, 0x1F, 0x17, frameSingle, shadowRight, effectNone);
    }
    void TearDown() override { fs::current_path("/"); }
    bool Check() { return CheckDocument(scan, file.string(), 2, 2, 0x1F, 0x2F); }
    bool OnlyTextFilesLeft() {
        for (const auto& entry : fs::directory_iterator(directory))
            if (entry.path().extension() == ".$$$")
                return false;
        return true;
    }
};

TEST_F(ScanFixture, CorrectionsRewriteTheFileAndKeepABackup) {
    const std::string original = "the hous sat\r\non a mat\nthe dgo and the kat\n";
    WriteFile(file, original);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    port.Press('l'); // hous: from the look-up list
    port.Press(kwEnter);
    port.Type("e"); // dgo: typed
    port.Type("dog");
    port.Press(kwEnter);
    port.Type("a"); // kat: added
    EXPECT_TRUE(Check());
    EXPECT_EQ(readFile(file), "the house sat\r\non a mat\nthe dog and the kat\n")
        << "each line keeps its own ending";
    EXPECT_EQ(readFile(directory / "letter.BAK"), original);
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(dictionary.added, std::vector<std::string>{"kat"});
    const CheckStatistics& s = scan.statistics;
    EXPECT_EQ(s.FileSize, static_cast<std::int32_t>(original.size()));
    EXPECT_EQ(s.BadWords, 3);
    EXPECT_EQ(s.Corrections, 2);
    EXPECT_EQ(s.TotalLines, 3);
    EXPECT_EQ(s.TotalWords, 11);
    EXPECT_TRUE(OnlyTextFilesLeft());
    EXPECT_TRUE(port.NoKeysLeft());
}

TEST_F(ScanFixture, NoCorrectionLeavesTheFileUntouched) {
    WriteFile(file, "the zzq sat\nxxv\n");
    const auto stamp = fs::last_write_time(file);
    port.Type("d"); // ignore zzq
    port.Type("s"); // skip xxv
    EXPECT_TRUE(Check());
    EXPECT_FALSE(fs::exists(directory / "letter.BAK"));
    EXPECT_EQ(fs::last_write_time(file), stamp);
    EXPECT_TRUE(OnlyTextFilesLeft());
}

TEST_F(ScanFixture, MarkingCountsAndTheLoopGoesOnAfterTheMark) {
    WriteFile(file, "zzq cat qqz");
    port.Type("m");
    port.Type("m");
    EXPECT_TRUE(Check());
    EXPECT_EQ(readFile(file), "~zzq cat ~qqz") << "a missing last line end stays missing";
    EXPECT_EQ(scan.statistics.Corrections, 2);
}

TEST_F(ScanFixture, QuitThenNoKeepsCorrectionsAndCopiesTheRest) {
    WriteFile(file, "zzq cat\nqqz cat\nxxv\n");
    settings.MakeBackup = false;
    port.Type("m");
    port.Type("q");
    port.Type("n");
    EXPECT_TRUE(Check());
    EXPECT_EQ(readFile(file), "~zzq cat\nqqz cat\nxxv\n");
    EXPECT_FALSE(fs::exists(directory / "letter.BAK")) << "/NB";
    EXPECT_EQ(scan.statistics.TotalLines, 3);
}

TEST_F(ScanFixture, QuitThenYesAbandons) {
    const std::string original = "zzq cat\nqqz cat\n";
    WriteFile(file, original);
    port.Type("m");
    port.Type("q");
    port.onKey = [](HeadlessPort& p) {
        if (p.NoKeysLeft()) {
            EXPECT_TRUE(p.Contains(" Abandon Changes !! (Y/N) N"));
        }
    };
    port.Type("y");
    EXPECT_FALSE(Check());
    EXPECT_EQ(readFile(file), original);
    EXPECT_FALSE(fs::exists(directory / "letter.BAK"));
    EXPECT_TRUE(OnlyTextFilesLeft());
}

TEST_F(ScanFixture, EscWhileWalkingKnownWordsQuitsAfterTheLine) {
    WriteFile(file, "the cat\nzzq\n");
    port.Press(kwEsc);
    port.Type("n");
    EXPECT_TRUE(Check());
    EXPECT_EQ(scan.statistics.BadWords, 0) << "the second line was copied, not checked";
    EXPECT_EQ(scan.statistics.TotalLines, 2);
}

TEST_F(ScanFixture, QuotedLinesAndLongLines) {
    std::string longLine = std::string(70, 'a') + " cat      zzq " + std::string(20, 'b');
    WriteFile(file, "NK> zzq quoted\n  \xB3 zzq boxed\n" + longLine + "\n");
    port.Type("s"); // aaaa...
    port.Type("m"); // zzq in the second segment
    port.Type("s"); // bbbb
    EXPECT_TRUE(Check());
    EXPECT_EQ(scan.statistics.BadWords, 3);
    EXPECT_EQ(readFile(file), "NK> zzq quoted\n  \xB3 zzq boxed\n" + std::string(70, 'a') +
                                  " cat ~zzq " + std::string(20, 'b') + "\n");
    EXPECT_EQ(port.Read(4, 80).character, '>') << "the long line's marker";
    EXPECT_EQ(port.Read(2, 80).character, 179);
}

// A paragraph kept on one line (as many editors save them) is checked to its end: a word far
// past the third segment is offered and corrected, and the rest of the line is written back.
TEST_F(ScanFixture, EveryWordOfAVeryLongLineIsChecked) {
    std::string known;
    for (int i = 0; i < 120; ++i)
        known += "the cat sat ";
    const std::string line = known + "hous on a mat";
    WriteFile(file, line + "\nthe dog\n");
    port.Press('l'); // hous, near column 1440
    port.Press(kwEnter);
    EXPECT_TRUE(Check());
    EXPECT_EQ(scan.statistics.BadWords, 1);
    EXPECT_EQ(scan.statistics.TotalWords, 360 + 4 + 2);
    EXPECT_EQ(readFile(file), known + "house on a mat\nthe dog\n");
    EXPECT_TRUE(port.NoKeysLeft());
}

// A correction that lengthens a 78-character line pushes its last word one column past the
// window; the word is still offered, and replaced, whole.
TEST_F(ScanFixture, AWordPushedPastTheWindowEdgeStaysWhole) {
    std::string filler;
    for (int i = 0; i < 32; ++i)
        filler += "a ";
    const std::string line = "infact " + filler + "elefant";
    ASSERT_EQ(line.size(), 78u);
    WriteFile(file, line + "\n");
    dictionary.suggestions["infact"] = {"in fact"};
    dictionary.suggestions["elefant"] = {"elegant"};
    dictionary.suggestions["elefan"] = {"elegant"}; // what the screen's edge leaves of it
    port.Press(kwEnter);                            // infact: look up
    port.Press(kwEnter);                            // "in fact"
    port.Press(kwEnter);                            // elefant: look up
    port.Press(kwEnter);
    port.onKey = [](HeadlessPort& p) {
        if (p.Contains("Look Up Word : elef")) {
            EXPECT_TRUE(p.Contains("Look Up Word : elefant "));
        }
    };
    EXPECT_TRUE(Check());
    EXPECT_EQ(readFile(file), "in fact " + filler + "elegant\n");
    EXPECT_EQ(port.RowText(2).substr(73, 7), "elegan\xB3") << "what fits is shown";
}

TEST_F(ScanFixture, WithoutQuoteSkippingEveryLineIsChecked) {
    WriteFile(file, "!| zzq\n");
    settings.SkipQuotedLines = false;
    port.Type("s");
    EXPECT_TRUE(Check());
    EXPECT_EQ(scan.statistics.BadWords, 1);
}

TEST_F(ScanFixture, DigitsBelongToWordsUnlessNationalText) {
    WriteFile(file, "cat9 cat\n");
    port.Type("s");
    EXPECT_TRUE(Check());
    EXPECT_EQ(scan.statistics.TotalWords, 2);
    EXPECT_EQ(scan.statistics.BadWords, 1);
    settings.NationalText = true;
    EXPECT_TRUE(Check());
    EXPECT_EQ(scan.statistics.BadWords, 0);
}

TEST_F(ScanFixture, TheWindowScrollsAndTheCornerMarksTheLastRow) {
    std::string text;
    for (int i = 0; i < 30; ++i) {
        text += "cat " + std::to_string(i) + "\n";
        dictionary.known.insert(std::to_string(i));
    }
    WriteFile(file, text);
    EXPECT_TRUE(Check());
    EXPECT_EQ(port.Read(25, 80).character, 217);
    EXPECT_EQ(port.RowText(24).substr(1, 6), "cat 29");
    EXPECT_EQ(port.RowText(2).substr(1, 6), "cat 7 ");
}

std::string Fixture(const std::string& name) {
    return readFile(fs::path(QUIBREN_SOURCE_DIR) / "tests/checker/data" / name);
}

// A row of the main window as the terminal shows it, without the frame and the blanks after
// the text.
std::string Shown(const HeadlessPort& port, int row) {
    std::string text = port.RowUtf8(row);
    text.erase(0, std::string("│").size());
    text.erase(text.find_last_not_of(" │>┘") + 1);
    return text;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

// The mixed UTF-8 fixture: accents, a wide character, a combining mark, an emoji, a tab, a
// letter code page 437 lacks. Its words are taken whole and found at the cells the screen shows
// them in; the corrections change those words and no other byte.
TEST_F(ScanFixture, AUtf8TextIsShownAsItIsAndCorrectedWordByWord) {
    const std::string original = Fixture("mixed_utf8.txt");
    WriteFile(file, original);
    dictionary.known = {"CAFé", "NAïVE", "STRAßE", "漢字",  "CAFe\u0301", "AND",
                        "ŁóDź", "IS",    "FAR",    "DON’T", "WORRY"};
    dictionary.suggestions["teh"] = {"the"};
    port.Type("s"); // teh
    port.Type("s"); // wrold
    port.Type("s"); // qick
    port.Type("l"); // teh, after the tab: the look-up list
    port.Press(kwEnter);
    port.Type("s"); // teh after the decomposed café
    port.Type("e"); // wory: typed
    port.Type("worry");
    port.Press(kwEnter);
    port.onKey = [](HeadlessPort& p) {
        // Each word is highlighted where the screen shows it: after "漢字 " (five cells) and
        // after "漢字 wrold 😀 " (fourteen); the column of "teh" counts the tab as one cell.
        if (p.Contains("Look Up Word : wrold")) {
            EXPECT_EQ(p.AttributeAt(3, 7), 0x2F);
            EXPECT_EQ(p.AttributeAt(3, 6), 0x1F);
        }
        if (p.Contains("Look Up Word : qick")) {
            EXPECT_EQ(p.AttributeAt(3, 16), 0x2F);
            EXPECT_EQ(p.AttributeAt(3, 15), 0x1F);
        }
        if (p.Contains("Look Up Word : wory")) {
            EXPECT_EQ(p.AttributeAt(5, 21), 0x2F);
        }
    };
    EXPECT_TRUE(Check());
    EXPECT_EQ(dictionary.kind, spelling::TextKind::Utf8);
    std::string expected = Replaced(original, "qick\tteh", "qick\tthe");
    expected = Replaced(expected, "wory", "worry");
    EXPECT_EQ(readFile(file), expected);
    EXPECT_EQ(scan.statistics.BadWords, 6);
    EXPECT_EQ(scan.statistics.Corrections, 2);
    // The text as it is, in the cells the terminal shows; a tab is the code page's glyph, as it
    // is in a code page 437 text.
    EXPECT_EQ(Shown(port, 2), "Café naïve teh Straße");
    EXPECT_EQ(Shown(port, 3), "漢字 wrold 😀 qick○the");
    EXPECT_EQ(Shown(port, 4), "cafe\u0301 and teh");
    EXPECT_EQ(Shown(port, 5), "Łódź is far, don’t worry");
    // And so the terminal gets it: the wide characters in two cells each (22 cells of text),
    // the frame in its place.
    port.Present();
    EXPECT_EQ(port.TerminalRow(3), "│漢字 wrold 😀 qick○the" + std::string(56, ' ') + "│");
    EXPECT_EQ(port.Read(2, 80).character, 179) << "no line there is longer than 78 cells";
}

// A line of wide characters is cut at 78 cells; the word in its second segment is offered,
// shown and written back, with the line's one blank at the cut.
TEST_F(ScanFixture, AUtf8LineIsCutByCells) {
    std::string wide;
    for (int k = 0; k < 36; ++k)
        wide += "漢";
    WriteFile(file, wide + " abc zzq\n");
    dictionary.known = {"ABC", "漢" /* never asked: a word the engine passes over */};
    for (int k = 0; k < 36; ++k)
        dictionary.known.insert(wide.substr(0, 3 * (k + 1)));
    port.onKey = [](HeadlessPort& p) {
        if (p.Contains("Look Up Word")) {
            EXPECT_TRUE(p.Contains("Look Up Word : zzq "));
            EXPECT_EQ(p.AttributeAt(2, 2), 0x2F) << "zzq begins its segment";
            EXPECT_EQ(p.RowUtf8(2).substr(0, 12), "│zzq        ");
        }
    };
    port.Type("m");
    EXPECT_TRUE(Check());
    EXPECT_EQ(readFile(file), wide + " abc ~zzq\n");
    EXPECT_EQ(port.Read(2, 80).character, '>');
    EXPECT_EQ(Shown(port, 2), wide + " abc");
    EXPECT_EQ(port.RowUtf8(2).substr(port.RowUtf8(2).size() - 3), "  >") << "76 cells shown";
}

// In a UTF-8 text the quoted-line rule counts a letter as a letter; as code page 437 bytes the
// same line still looks like initials and a quote mark.
TEST_F(ScanFixture, AUtf8LetterIsNoQuoteMark) {
    struct Case {
        std::string text;
        int badWords;
    };
    const Case cases[] = {{"Señor zzqa\n", 1}, {"Se\xA4or zzqa\n", 0}};
    dictionary.known.insert("SEñOR");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WriteFile(file, c.text);
        if (c.badWords > 0)
            port.Type("s");
        EXPECT_TRUE(Check());
        EXPECT_EQ(scan.statistics.BadWords, c.badWords);
        EXPECT_TRUE(port.NoKeysLeft());
    }
}

// Typing é into the edit box of a UTF-8 text puts it in as UTF-8, and Backspace takes a
// whole character back; a code page 437 text takes the byte, as before.
TEST_F(ScanFixture, TheEditBoxWritesTheTextsOwnEncoding) {
    struct Case {
        std::string text, expected;
        bool national;
    };
    const Case cases[] = {
        {"the cafx\n", "the café\n", false},
        {"the cafx \xB3\n", "the caf\x82 \xB3\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WriteFile(file, c.text);
        settings.NationalText = c.national;
        correction.nationalText = c.national;
        dictionary.known = {"THE", "CAFé", "CAF\x82"};
        port.Type("e");
        port.Type("caf\x82\x82"); // é twice, as the terminal's key gives it
        port.Press(kwBackspace);
        port.Press(kwEnter);
        EXPECT_TRUE(Check());
        EXPECT_EQ(readFile(file), c.expected);
    }
}

// A code page 437 text is read, shown and rewritten byte for byte as before: its letters are
// one byte each, shown through the code page.
TEST_F(ScanFixture, ACodePage437TextIsCheckedAsBefore) {
    const std::string original = Fixture("cp437.txt");
    WriteFile(file, original);
    settings.NationalText = true;
    dictionary.known = {"CAF\x82", "NA\x8BVE",
                        "STRA\xE1"
                        "E",
                        "SE\xA4OR",
                        "GR\x81\xE1"
                        "E"};
    dictionary.suggestions["teh"] = {"the"};
    port.Type("l");
    port.Press(kwEnter);
    port.Type("s"); // wrold
    port.Type("s"); // qick
    port.Type("s"); // teh
    EXPECT_TRUE(Check());
    EXPECT_EQ(dictionary.kind, spelling::TextKind::Cp437);
    EXPECT_EQ(readFile(file), Replaced(original, "teh", "the"));
    EXPECT_EQ(scan.statistics.BadWords, 4);
    EXPECT_EQ(port.RowText(2).substr(0, 22), "\xB3"
                                             "Caf\x82 na\x8Bve the Stra\xE1"
                                             "e");
    EXPECT_EQ(Shown(port, 3), "╔═╗ wrold │ qick○teh");
}

int messagePipe = -1;

// How a check that ends the program with its error line went: the bottom line it showed and
// the exit status. The check runs in a child, after prepare, whose program end leaves at once.
struct EndedCheck {
    std::string bottomLine;
    int status = 0;
};

EndedCheck CheckInChild(ScanFixture& fixture, void (*prepare)(ScanFixture&)) {
    EndedCheck ended;
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        messagePipe = fds[1];
        SetProgramEnd([](int code) { _exit(code); });
        prepare(fixture);
        fixture.port.onWait = [](HeadlessPort& p) {
            const std::string row = p.RowText(25);
            (void)!write(messagePipe, row.data(), row.size());
            p.Type(" ");
            p.onWait = nullptr;
        };
        fixture.Check();
        _exit(99);
    }
    close(fds[1]);
    char buffer[100] = {};
    const ssize_t got = read(fds[0], buffer, sizeof buffer - 1);
    close(fds[0]);
    waitpid(pid, &ended.status, 0);
    EXPECT_GT(got, 0) << "no error line was shown";
    ended.bottomLine = buffer;
    return ended;
}

// A current directory that is gone takes no work file.
void LeaveForAGoneDirectory(const fs::path& parent) {
    const fs::path gone = parent / "gone";
    fs::create_directory(gone);
    fs::current_path(gone);
    fs::remove(gone);
}

TEST_F(ScanFixture, AWorkFileThatCannotBeMadeIsAFileError) {
    WriteFile(file, "the cat\n");
    const EndedCheck ended = CheckInChild(*this, [](ScanFixture& f) {
        LeaveForAGoneDirectory(f.directory);
        // Nor does the folder of this text, whoever runs the test.
        f.file = "/proc/version";
    });
    EXPECT_NE(ended.bottomLine.find("File Error - 2 .. Any key continues .."), std::string::npos);
    ASSERT_TRUE(WIFEXITED(ended.status));
    EXPECT_EQ(WEXITSTATUS(ended.status), 2) << "the error number is the exit code";
    EXPECT_EQ(readFile(file), "the cat\n");
}

// Where the current directory takes no work file (one this user may not write, or one that is
// gone), the text's own folder takes it, and the check goes on as ever.
TEST_F(ScanFixture, TheWorkFileGoesBesideTheTextWhenTheCurrentDirectoryTakesNone) {
    WriteFile(file, "the hous sat\n");
    LeaveForAGoneDirectory(directory);
    port.Press('l'); // hous: from the look-up list
    port.Press(kwEnter);
    EXPECT_TRUE(Check());
    EXPECT_EQ(readFile(file), "the house sat\n");
    EXPECT_EQ(readFile(directory / "letter.BAK"), "the hous sat\n");
    EXPECT_TRUE(OnlyTextFilesLeft());
}

TEST_F(ScanFixture, EmptyFileCompletes) {
    WriteFile(file, "");
    EXPECT_TRUE(Check());
    EXPECT_EQ(scan.statistics.TotalLines, 0);
    EXPECT_TRUE(OnlyTextFilesLeft());
}

std::string turnsReadOnly;

// The text turns read-only while the user works (another program, or its owner, changed it):
// the corrections are not lost, and the message names the work file that holds them.
TEST_F(ScanFixture, ALateFailureNamesTheWorkFileThatKeepsTheCorrections) {
    WriteFile(file, "the hous sat\n");
    turnsReadOnly = file.string();
    const EndedCheck ended = CheckInChild(*this, [](ScanFixture& f) {
        f.port.onKey = [](HeadlessPort& p) {
            chmod(turnsReadOnly.c_str(), 0444);
            p.onKey = nullptr;
        };
        f.port.Press('l'); // hous: from the look-up list
        f.port.Press(kwEnter);
    });
    const std::string& row = ended.bottomLine;
    EXPECT_NE(row.find("File Error - 5, corrections kept in \"xxx"), std::string::npos) << row;
    ASSERT_TRUE(WIFEXITED(ended.status));
    EXPECT_EQ(WEXITSTATUS(ended.status), 5);
    EXPECT_EQ(readFile(file), "the hous sat\n");
    EXPECT_FALSE(fs::exists(directory / "letter.BAK"));
    const std::size_t open = row.find('"');
    const std::string work = row.substr(open + 1, row.find('"', open + 1) - open - 1);
    EXPECT_EQ(readFile(directory / work), "the house sat\n");
}

} // namespace
} // namespace checker
