/*
 * Checks how the number of colours is read from compiled terminfo data and how that number decides
 * whether a display counts as monochrome. Entries are built in memory, first parsed directly, then
 * written to a temporary directory that TERMINFO points to, so lookup by name runs on known files.
 * A count of 0 means the entry names no colours, -1 that it is damaged or not found.
 */
#include "platform/screen/terminal_colors.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/scoped_variable.h"
#include "tests/support/temp_dir.h"

namespace screen {
namespace {

// A compiled terminfo entry in the legacy format with the given numbers.
std::string entry(const std::string& names, int boolCount, const std::vector<int>& numbers,
                  int magic = 0432) {
    std::string d;
    // Numbers are 16 bits with the low byte first, whatever the host's byte order.
    auto put = [&](int v) {
        d += static_cast<char>(v & 0xFF);
        d += static_cast<char>((v >> 8) & 0xFF);
    };
    put(magic);
    // The names size counts the terminating NUL appended below.
    put(static_cast<int>(names.size()) + 1);
    put(boolCount);
    put(static_cast<int>(numbers.size()));
    put(0); // strings
    put(0); // string table
    d += names;
    d += '\0';
    d.append(static_cast<std::size_t>(boolCount), '\1');
    // Numbers must start at an even offset. For "mono" with 2 booleans, 12 header bytes + 5 + 2
    // make 19, so one byte is added.
    if (d.size() % 2)
        d += '\0';
    for (int n : numbers)
        put(n);
    return d;
}

std::vector<int> withColors(int colors) {
    // 0xFFFF marks a number as absent; the maximum of colours is the one at index 13.
    std::vector<int> n(16, 0xFFFF);
    n[13] = colors;
    return n;
}

TEST(TerminalColors, ReadsMaxColorsFromAnEntry) {
    EXPECT_EQ(terminfoColors(entry("odd|an odd name length", 3, withColors(8))), 8);
    EXPECT_EQ(terminfoColors(entry("even|name", 2, withColors(256))), 256);
    EXPECT_EQ(terminfoColors(entry("mono", 2, withColors(0xFFFF))), 0); // absent
    // Five numbers end before index 13, which is a valid entry without colours, not a damaged one.
    EXPECT_EQ(terminfoColors(entry("short", 2, std::vector<int>(5, 1))), 0);
}

TEST(TerminalColors, RejectsDamagedEntries) {
    EXPECT_EQ(terminfoColors(""), -1);
    EXPECT_EQ(terminfoColors(entry("x", 2, withColors(8), 0x1234)), -1); // bad magic
    std::string cut = entry("cut", 2, withColors(8));
    // The numbers start at 18, so index 13 sits at bytes 44 and 45. Cutting 50 bytes to 44 removes
    // just that value and the two after it.
    cut.resize(cut.size() - 6);
    EXPECT_EQ(terminfoColors(cut), -1);
    std::string huge = entry("huge", 2, withColors(8));
    // Low byte first, this makes the names size 0x7FFF, or 32767.
    huge[2] = '\xff';
    huge[3] = '\x7f'; // a names size far past the end
    EXPECT_EQ(terminfoColors(huge), -1);
}

TEST(TerminalColors, FindsEntriesAndDecidesMonochrome) {
    test_support::TempDir temp;
    const std::filesystem::path dir = temp.path;
    ASSERT_FALSE(dir.empty());
    std::filesystem::create_directories(dir / "c");
    std::filesystem::create_directories(dir / "g");
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the lookup. Its directory is the first letter of the name.
    std::ofstream(dir / "c" / "colourful", std::ios::binary)
        << entry("colourful", 2, withColors(16));
    std::ofstream(dir / "g" / "greyish", std::ios::binary) << entry("greyish", 2, withColors(2));
    test_support::ScopedVariable terminfo("TERMINFO", dir.c_str());
    EXPECT_EQ(terminalColors("colourful"), 16);
    EXPECT_EQ(terminalColors("greyish"), 2);
    EXPECT_EQ(terminalColors("../c/colourful"), -1); // never a path
    EXPECT_FALSE(monochromeDisplay(nullptr, "colourful"));
    // Two colours still count as monochrome.
    EXPECT_TRUE(monochromeDisplay(nullptr, "greyish"));
    EXPECT_TRUE(monochromeDisplay("1", "colourful"));
    EXPECT_FALSE(monochromeDisplay("", "colourful")); // an empty NO_COLOR does not count
    // Names without an entry anywhere.
    EXPECT_TRUE(monochromeDisplay(nullptr, "dumb"));
    EXPECT_TRUE(monochromeDisplay(nullptr, nullptr));
    // Without an entry the name decides.
    EXPECT_TRUE(monochromeDisplay(nullptr, "nosuchterminal-mono"));
    EXPECT_FALSE(monochromeDisplay(nullptr, "nosuchterminal-256color"));
}

TEST(TerminalColors, SystemEntries) {
    test_support::ScopedVariable terminfo("TERMINFO", nullptr);
    if (terminalColors("xterm-256color") < 0)
        GTEST_SKIP() << "no terminfo entries on this machine";
    EXPECT_EQ(terminalColors("xterm-256color"), 256);
    EXPECT_FALSE(monochromeDisplay(nullptr, "xterm-256color"));
    // Asked separately, since a machine may have one entry without the other.
    if (terminalColors("vt100") >= 0) {
        EXPECT_TRUE(monochromeDisplay(nullptr, "vt100"));
    }
}

} // namespace
} // namespace screen
