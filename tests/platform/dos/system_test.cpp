/*
 * Tests the calls that ask the system about itself: country, environment, free space, network
 * mounts and the program's own directory. Variables are changed through ScopedVariable, so each
 * setting is tied to a scope. Output arguments start with a known value, which shows whether a
 * call wrote to them.
 */
#include <cstdlib>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/dos/dos.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_dir.h"

namespace {

using test_support::ScopedVariable;
using test_support::TempDir;

TEST(System, CountryFromLocale) {
    struct Case {
        const char* all;
        const char* ctype;
        const char* lang;
        std::uint16_t country;
    };
    // LC_ALL goes before LC_CTYPE, and that before LANG. The first one set decides even when it is
    // "C", so the German LC_CTYPE in the second row is ignored. The country comes from the part
    // after the underscore: "de_DE.UTF-8" gives 49, while "de" alone and unknown countries give 1.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, 1},
        {"C", "de_DE.UTF-8", nullptr, 1},
        {"POSIX", nullptr, nullptr, 1},
        {"C.UTF-8", nullptr, "de_DE.UTF-8", 1},
        {"de_DE.UTF-8", "en_US.UTF-8", "en_GB.UTF-8", 49},
        {"", "da_DK.UTF-8", "en_US", 45},
        {nullptr, nullptr, "nb_NO.UTF-8", 47},
        {nullptr, nullptr, "sv_SE", 46},
        {nullptr, "en_GB.ISO-8859-1", nullptr, 44},
        {nullptr, nullptr, "fr_FR@euro", 33},
        {nullptr, nullptr, "en_US.UTF-8", 1},
        {nullptr, nullptr, "fi_FI.UTF-8", 358},
        {nullptr, nullptr, "de", 1},
        {nullptr, nullptr, "xx_ZZ.UTF-8", 1},
    };
    for (const Case& c : cases) {
        // A std::string must not be built from a null pointer, so an unset variable is shown as
        // "-".
        SCOPED_TRACE(std::string(c.all ? c.all : "-") + " " + (c.ctype ? c.ctype : "-") + " " +
                     (c.lang ? c.lang : "-"));
        // All three are set or cleared for each case, or the locale of whoever runs the tests
        // would leak in.
        ScopedVariable all("LC_ALL", c.all);
        ScopedVariable ctype("LC_CTYPE", c.ctype);
        ScopedVariable lang("LANG", c.lang);
        EXPECT_EQ(dos::countryCode(), c.country);
    }
}

TEST(System, Environment) {
    ScopedVariable set("DOS_TEST_VALUE", "/usr/bin/bash");
    ScopedVariable unset("DOS_TEST_UNSET", nullptr);
    char value[32] = "old";
    ASSERT_EQ(dos::getEnvironment("DOS_TEST_VALUE", value, sizeof value), 0);
    EXPECT_STREQ(value, "/usr/bin/bash");
    // "/usr/bin/bash" has 13 characters and needs 14 bytes with its terminator, one more than
    // there is.
    char small[13] = "old";
    EXPECT_EQ(dos::getEnvironment("DOS_TEST_VALUE", small, sizeof small), dos::errNameTooLong);
    EXPECT_STREQ(small, "old");
    EXPECT_EQ(dos::getEnvironment("DOS_TEST_UNSET", value, sizeof value), dos::errFileNotFound);
    EXPECT_STREQ(value, "");
}

TEST(System, FreeSpaceAndRemote) {
    TempDir dir;
    EXPECT_GT(dos::freeSpace(dir.path.c_str()), 0);
    // Failure is -1, which keeps it apart from a full disk with 0 bytes free.
    EXPECT_EQ(dos::freeSpace(dir.file("missing/deeper").c_str()), -1);
    EXPECT_EQ(dos::freeSpace(nullptr), -1);

    // Starts as true so that a call that returns 0 without setting it fails the next check.
    bool remote = true;
    ASSERT_EQ(dos::isRemote(dir.path.c_str(), remote), 0);
    EXPECT_FALSE(remote) << "the test's temporary directory lies on a network mount?";
    EXPECT_EQ(dos::isRemote(dir.file("missing").c_str(), remote), dos::errFileNotFound);
    EXPECT_EQ(dos::isRemote("/proc", remote), 0);
    EXPECT_FALSE(remote);
}

TEST(System, ProgramDirectoryHoldsTheRunningProgram) {
    char directory[dos::maxPath + 1];
    ASSERT_EQ(dos::programDirectory(directory, sizeof directory), 0);
    const std::string found = directory;
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.front(), '/');
    EXPECT_EQ(found.back(), '/');
    // The directory ends in a slash, so the name is appended directly. The test binary must be
    // called dos_tests.
    EXPECT_EQ(access((found + "dos_tests").c_str(), X_OK), 0) << found;

    char tiny[4] = "old";
    EXPECT_EQ(dos::programDirectory(tiny, sizeof tiny), dos::errNameTooLong);
    EXPECT_STREQ(tiny, "old");
}

} // namespace
