/*
 * Checks where a user's own supplemental dictionary lives, which dictionary gets opened for a
 * user, and that placing a new one leaves existing files alone. XDG_DATA_HOME and HOME steer the
 * paths. The choice depends on real permission bits, which root would bypass, so those steps run
 * in a child process as an ordinary user and come back as an exit code.
 */
#include "spelling/personal_dictionary.h"

#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/spelling/spelling_fixture.h"
#include "tests/support/scoped_variable.h"

namespace spelling {
namespace {

using test_support::ScopedVariable;

TEST(PersonalDictionaryPath, FollowsTheUsersDataFolder) {
    struct Case {
        const char* dataHome;
        const char* home;
        const char* path;
    };
    const Case cases[] = {
        {"/srv/data", "/home/ann", "/srv/data/quibren/AUXILARY.SPL"},
        {"/srv/data//", "/home/ann", "/srv/data/quibren/AUXILARY.SPL"},
        {nullptr, "/home/ann/", "/home/ann/.local/share/quibren/AUXILARY.SPL"},
        // The data folder must be absolute to count.
        {"", "/home/ann", "/home/ann/.local/share/quibren/AUXILARY.SPL"},
        {"data", "/home/ann", "/home/ann/.local/share/quibren/AUXILARY.SPL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataHome ? c.dataHome : "(unset)");
        ScopedVariable data("XDG_DATA_HOME", c.dataHome);
        ScopedVariable home("HOME", c.home);
        EXPECT_EQ(PersonalDictionaryPath(), c.path);
    }
}

TEST(ChooseUserDictionary, SharedWhenWritableElseThePersonalOne) {
    spelling_test::TempDir dir;
    ASSERT_EQ(::chmod(dir.path.c_str(), 0755), 0);
    const std::string shared = spelling_test::MakeSupplemental(dir, "SHARED.SPL", 100);
    const std::string shipped = spelling_test::MakeSupplemental(dir, "SHIPPED.SPL", 100);
    // Set outright, whatever the umask: 0666 lets the child write a file it does not own, 0444
    // refuses even the owner.
    ASSERT_EQ(::chmod(shared.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(shipped.c_str(), 0444), 0);
    const std::string data = dir.File("data");
    ASSERT_EQ(::mkdir(data.c_str(), 0777), 0);
    // The umask cuts down mkdir's mode, and the child needs full rights here to create the quibren
    // folder.
    ASSERT_EQ(::chmod(data.c_str(), 0777), 0);
    const std::string personal = data + "/quibren/AUXILARY.SPL";
    ScopedVariable dataHome("XDG_DATA_HOME", data.c_str());
    // Expectations that fail in a forked child never reach this process, so each stage returns its
    // own number instead.
    int failed = spelling_test::AsOrdinaryUser([&] {
        struct Case {
            std::string found;
            std::string open, personal;
        };
        // A personal path comes back only when the dictionary found cannot be written: the
        // read-only one is still opened, and the path says where a new one could go.
        const Case before[] = {
            {shared, shared, ""}, {shipped, shipped, personal}, {"", "", personal}};
        for (const Case& c : before) {
            UserDictionaryChoice choice = ChooseUserDictionary(c.found);
            if (choice.open != c.open || choice.personal != c.personal)
                return 1;
        }
        // Once the personal one exists it stands in for a dictionary this user cannot write.
        std::uint8_t header[supplementalHeaderSize];
        EmptySupplementalHeader(header);
        if (PlaceNewDictionary(personal, header, nullptr, 0) != 0)
            return 2;
        // With the personal file in place nothing is left to create, so its path moves from
        // personal to open.
        const Case after[] = {{shared, shared, ""}, {shipped, personal, ""}, {"", personal, ""}};
        for (const Case& c : after) {
            UserDictionaryChoice choice = ChooseUserDictionary(c.found);
            if (choice.open != c.open || choice.personal != c.personal)
                return 3;
        }
        return 0;
    });
    if (failed == spelling_test::cannotBecomeOrdinary)
        GTEST_SKIP() << "cannot become an ordinary user here";
    EXPECT_EQ(failed, 0) << "first failed step";
}

TEST(PlaceNewDictionary, NeverReplacesOrWritesThroughWhatIsThere) {
    spelling_test::TempDir dir;
    std::uint8_t header[supplementalHeaderSize];
    EmptySupplementalHeader(header);
    // A file that is there stays as it is, and so does what a link there points to.
    dir.write("taken.SPL", "mine");
    dir.write("target", "theirs");
    ASSERT_EQ(::symlink(dir.File("target").c_str(), dir.File("link.SPL").c_str()), 0);
    for (const char* name : {"taken.SPL", "link.SPL"}) {
        SCOPED_TRACE(name);
        // A name already taken counts as success, so only the contents read below show that
        // nothing was written.
        EXPECT_EQ(PlaceNewDictionary(dir.File(name), header, nullptr, 0), 0);
    }
    EXPECT_EQ(dir.read("taken.SPL"), "mine");
    EXPECT_EQ(dir.read("target"), "theirs");
    // A folder in the way is an error, not a file.
    dir.write("plain", "x");
    EXPECT_NE(PlaceNewDictionary(dir.File("plain/quibren/AUXILARY.SPL"), header, nullptr, 0), 0);
}

} // namespace
} // namespace spelling
