/*
 * Checks the summary popup cell by cell on a headless port. The tests that show the box queue a
 * key and set the port's onKey hook before they call ShowSummary, because the box is closed again
 * by the time the call returns. The checks therefore run inside the hook, while the box is still
 * up. The box starts in column 22 and its width follows the longest contents, between 35 and 57
 * columns.
 */
#include "checker/summary.h"

#include <gtest/gtest.h>

#include "checker/toolkit.h"
#include "tests/checker/headless_port.h"

namespace checker {
namespace {

// The port stands before the kit because the kit is built on it, and members are built in the
// order of declaration. The two zeros in facts are shown as "12:00M", and the -1 is printed as it
// stands.
struct Fixture {
    HeadlessPort port;
    Toolkit kit{port};
    RunSettings settings;
    CheckStatistics stats{1234, 3, 2, 12345, 99999};
    SummaryFacts facts{true, 1993, 3, 5, 0, 0, 8000000, -1};
    Fixture() { kit.SetPausesEnabled(false); }
};

TEST(Summary, RowsFormatsAndWidth) {
    Fixture f;
    f.settings.FileName = "/home/a/letter12.txt"; // 20 characters: 42 columns
    f.port.onKey = [](HeadlessPort& p) {
        // Read counts columns from 1 but substr counts from 0, so offset 23 below is column 24.
        // The right corner is at 22 + 42 - 1 = 63.
        EXPECT_EQ(p.Read(4, 22).character, 218);
        EXPECT_EQ(p.Read(4, 63).character, 191);
        EXPECT_NE(p.RowText(4).find(" Spell Check Complete "), std::string::npos);
        EXPECT_EQ(p.RowText(6).substr(23, 37), "File Name      : /home/a/letter12.txt");
        EXPECT_EQ(p.RowText(7).substr(23, 28), "File Size      : 1234 Bytes ");
        EXPECT_EQ(p.RowText(8).substr(23, 25), "File Date      : 03/05/93");
        EXPECT_EQ(p.RowText(9).substr(23, 24), "File Time      : 12:00M ");
        EXPECT_EQ(p.RowText(13).substr(23, 22), "Total Lines    : 12345");
        EXPECT_EQ(p.RowText(14).substr(23, 22), "Total Words    : 99999");
        EXPECT_EQ(p.RowText(16).substr(23, 30), "RAM Free       : 8000000 Bytes");
        EXPECT_EQ(p.RowText(17).substr(23, 25), "Disk Free      : -1 Bytes");
        EXPECT_NE(p.RowText(19).find(" Any Key To Continue .. "), std::string::npos);
        const ColourSettings colours;
        EXPECT_EQ(p.AttributeAt(6, 24), colours.window) << "the label";
        EXPECT_EQ(p.AttributeAt(6, 41), colours.highlight) << "the value";
        EXPECT_EQ(p.AttributeAt(19, 63), (colours.window & 0xF0) | 0x0F) << "relief";
        EXPECT_EQ(p.AttributeAt(4, 22), colours.window) << "no relief at the top";
        p.onKey = nullptr;
    };
    f.port.Type(" ");
    ShowSummary(f.kit, f.settings, f.stats, f.facts);
    EXPECT_EQ(f.kit.OpenCount(), 0);
    EXPECT_EQ(f.port.Bells(), 1);

    Fixture shortName;
    // Eight characters of name would need less than the minimum width, so the corner lands at 22 +
    // 35 - 1 = 56.
    shortName.settings.FileName = "/a/b.txt";
    shortName.port.onKey = [](HeadlessPort& p) {
        EXPECT_EQ(p.Read(4, 56).character, 191) << "at least 35 columns";
        p.onKey = nullptr;
    };
    shortName.port.Type(" ");
    ShowSummary(shortName.kit, shortName.settings, shortName.stats, shortName.facts);
}

TEST(Summary, LongFiguresWidenTheBox) {
    Fixture f;
    f.settings.FileName = "/a/b.txt";
    // The row becomes 17 + 11 + 6 = 34 characters, columns 24 to 57, so here a figure and not the
    // name sets the width.
    f.facts.ramFree = 22817898496;
    f.port.onKey = [](HeadlessPort& p) {
        EXPECT_EQ(p.RowText(16).substr(23, 34), "RAM Free       : 22817898496 Bytes");
        EXPECT_EQ(p.Read(16, 58).character, ' ') << "one blank before the frame";
        EXPECT_EQ(p.Read(4, 59).character, 191);
        p.onKey = nullptr;
    };
    f.port.Type(" ");
    ShowSummary(f.kit, f.settings, f.stats, f.facts);
}

// A name too long for the widest box keeps its end, where the file's name is, behind "...".
TEST(Summary, ALongNameKeepsItsEndBehindAMark) {
    Fixture f;
    f.settings.FileName = "/tmp/quibren-e2e.AbCdEf/" + std::string(40, 'd') + "/long.txt";
    f.port.onKey = [](HeadlessPort& p) {
        // 57 columns from column 22, the last before the shadow; 36 for the value.
        EXPECT_EQ(p.Read(4, 78).character, 191);
        // The name has 73 characters. The mark takes 3 of the 36 columns, which leaves the last
        // 33: 24 of the d's and the 9 of "/long.txt".
        EXPECT_EQ(p.RowText(6).substr(23, 53),
                  "File Name      : ..." + std::string(24, 'd') + "/long.txt");
        EXPECT_EQ(p.Read(6, 77).character, ' ') << "one blank before the frame";
        p.onKey = nullptr;
    };
    f.port.Type(" ");
    ShowSummary(f.kit, f.settings, f.stats, f.facts);
}

// No key is queued, since nothing should ask for one. A shown box would have rung the bell once
// and drawn its top on row 4.
TEST(Summary, SwitchedOffShowsNothing) {
    Fixture f;
    f.settings.ShowSummary = false;
    ShowSummary(f.kit, f.settings, f.stats, f.facts);
    EXPECT_EQ(f.port.Bells(), 0);
    EXPECT_TRUE(f.port.RowText(4).find_first_not_of(' ') == std::string::npos);
}

} // namespace
} // namespace checker
