/*
 * Checks how command arguments become run settings, and how the summary's date and time are laid
 * out as text. The argument tests go through Parse, which starts from fresh settings on each call
 * and answers questions about files from a FakeFiles instead of the disk. A test that needs a file
 * to exist lists it there first.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "checker/run_settings.h"
#include "checker/summary_texts.h"

namespace checker {
namespace {

struct FakeFiles {
    std::set<std::string> existing;
    // The first function keeps a pointer to this object, so the FakeFiles must outlive the
    // services made from it.
    ArgumentServices Services() const {
        return {[this](const std::string& name) { return existing.count(name) != 0; },
                [](const std::string& name) {
                    return name.empty() || name[0] == '/' ? name : "/cwd/" + name;
                }};
    }
};

RunSettings Parse(const std::vector<std::string>& args, const FakeFiles& files = {}) {
    RunSettings settings;
    ParseArguments(args, files.Services(), settings);
    return settings;
}

TEST(RunSettings, OptionMatching) {
    EXPECT_FALSE(Parse({"/nb"}).MakeBackup);
    RunSettings xnb = Parse({"X/NB"});
    EXPECT_TRUE(xnb.MakeBackup);
    EXPECT_EQ(xnb.FileName, "/cwd/X/NB") << "only /NB must match the whole argument";
    // Unlike /NB, /NI takes effect even inside a longer argument.
    EXPECT_FALSE(Parse({"X/NI"}).ShowSummary);
    EXPECT_FALSE(Parse({"/cq"}).SkipQuotedLines);
    EXPECT_EQ(Parse({"one.txt", "Two.TXT"}).FileName, "/cwd/Two.TXT") << "the last file wins";
    EXPECT_EQ(Parse({"/NI"}).FileName, "");
}

TEST(RunSettings, ExistingFileIsAFileArgumentWhateverItContains) {
    FakeFiles files;
    // The path contains /ni, which would switch the summary off if options were matched before the
    // file was looked up.
    files.existing = {"/home/nick/notes.txt", "/NI"};
    RunSettings s = Parse({"/home/nick/notes.txt"}, files);
    EXPECT_TRUE(s.ShowSummary);
    EXPECT_EQ(s.FileName, "/home/nick/notes.txt");
    EXPECT_EQ(Parse({"/NI"}, files).FileName, "/NI");
}

TEST(RunSettings, ColourValues) {
    struct Case {
        const char* argument;
        int value;
    };
    // Numbers wrap to a byte: 300 - 256 = 44, and -1 becomes 255. Text that is not wholly a number
    // gives 0, so 12x does not count as 12.
    const Case cases[] = {{"/W:300", 44}, {"/W:abc", 0},   {"/W:", 0},
                          {"/W:12x", 0},  {"/W:112", 112}, {"/w:-1", 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        EXPECT_EQ(Parse({c.argument}).colours.window, c.value);
    }
    RunSettings all = Parse({"/B:1", "/T:2", "/S:3", "/M:4"});
    EXPECT_EQ(all.colours.border, 1);
    EXPECT_EQ(all.colours.title, 2);
    EXPECT_EQ(all.colours.select, 3);
    EXPECT_EQ(all.colours.highlight, 4);
}

TEST(RunSettings, SupplementalDictionaryOption) {
    FakeFiles files;
    files.existing = {"My.SPL"};
    // The file is found only with the blanks trimmed and before the folder is added, as the set
    // holds the bare name.
    EXPECT_EQ(Parse({"/D:  My.SPL  "}, files).supplementalName, "/cwd/My.SPL");
    EXPECT_EQ(Parse({"/d:missing.spl"}, files).supplementalName, "AUXILARY.SPL");
    EXPECT_EQ(Parse({"/D:missing.spl"}, files).FileName, "") << "ignored, not a file name";
}

TEST(SummaryTexts, DateAndTime) {
    EXPECT_EQ(SummaryDate(true, 1993, 3, 5), "03/05/93");
    EXPECT_EQ(SummaryDate(true, 1999, 12, 31), "12/31/99");
    EXPECT_EQ(SummaryDate(true, 2026, 1, 2), "01/02/26");
    EXPECT_EQ(SummaryDate(false, 0, 0, 0), "00/00/00");
    struct Case {
        int hour, minute;
        const char* text;
    };
    // Exact midnight and noon take M or N and a blank, a minute past midnight already Am. Hours
    // below 10 get a leading blank, so each text is seven characters long.
    const Case cases[] = {{0, 0, "12:00M "},  {0, 1, "12:01Am"},   {9, 5, " 9:05Am"},
                          {12, 0, "12:00N "}, {12, 30, "12:30Pm"}, {23, 30, "11:30Pm"},
                          {13, 0, " 1:00Pm"}, {11, 59, "11:59Am"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SummaryTime(c.hour, c.minute), c.text);
    }
}

} // namespace
} // namespace checker
