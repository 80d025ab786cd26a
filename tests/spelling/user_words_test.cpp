#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include <dirent.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "spelling/personal_dictionary.h"
#include "spelling/spell_engine.h"
#include "tests/spelling/engine_fixture.h"
#include "tests/spelling/lock_holder.h"

namespace spelling {
namespace {

using spelling_test::Bytes;
using spelling_test::ReadBytes;

// The block part of a supplemental file, with prefix counts shown as digits.
std::string BlockOf(const std::string& path) {
    std::vector<std::uint8_t> bytes = ReadBytes(path);
    std::string out;
    for (std::size_t k = 84; k < bytes.size(); ++k)
        out += bytes[k] < 0x20 ? static_cast<char>('0' + bytes[k]) : static_cast<char>(bytes[k]);
    return out;
}

class AddWord : public spelling_test::EngineTest {
protected:
    // A supplemental dictionary holding CAT, CATS and COT, with room to spare.
    std::string CatCatsCot(std::uint32_t capacity = 200) {
        return spelling_test::MakeSupplemental(dir, "USER.SPL", capacity, {"CATS", "COT", "CAT"});
    }
    std::string other = spelling_test::MakeMain(dir, "OTHER.SPL", {"dog", "mouse"});
};

TEST_F(AddWord, InsertsAndReencodesTheFollowingEntry) {
    struct Case {
        const char* word;
        const char* block;
    };
    const Case cases[] = {{"CAR", "0CAR2T3S1OT"}, {"CB", "0CAT3S1B1OT"}, {"DOG", "0CAT3S1OT0DOG"},
                          {"Cat's", "0CAT3S1OT"}, {"ca", "0CA2T3S1OT"},  {"ZZ", "0CAT3S1OT0ZZ"},
                          {"A", "0A0CAT3S1OT"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        std::string user = CatCatsCot();
        auto engine = Open(names, user);
        ASSERT_TRUE(engine);
        engine->AddWord(c.word);
        EXPECT_EQ(engine->ErrorCode(), 0);
        EXPECT_EQ(BlockOf(user), c.block);
        EXPECT_EQ(ReadBytes(user).size(), 84 + std::string(c.block).size());
    }
}

TEST_F(AddWord, KnownWordsWriteNothing) {
    std::string user = CatCatsCot();
    auto engine = Open(other, user);
    ASSERT_TRUE(engine);
    std::vector<std::uint8_t> before = ReadBytes(user);
    for (const char* w : {"dog", "CATS", "'tis", "1990", ""})
        engine->AddWord(w);
    EXPECT_EQ(engine->ErrorCode(), 0);
    EXPECT_EQ(ReadBytes(user), before);
}

TEST_F(AddWord, AWordAnotherUserAddedIsFoundAfterTheReload) {
    std::string user = CatCatsCot();
    auto mine = Open(other, user);
    auto theirs = Open(other, user);
    ASSERT_TRUE(mine && theirs);
    theirs->AddWord("ELK");
    std::vector<std::uint8_t> after = ReadBytes(user);
    mine->AddWord("ELK");
    EXPECT_EQ(ReadBytes(user), after);
    mine->AddWord("ANT");
    EXPECT_EQ(BlockOf(user), "0ANT0CAT3S1OT0ELK");
    EXPECT_TRUE(mine->LookupWord("elk"));
}

// Words with national letters (code page 437 bytes from 0x80 on, such as \x82 for e acute)
// sort after the ASCII letters in the block; the scan must follow that order.
TEST_F(AddWord, WordsWithNationalLettersAreFoundOnceAdded) {
    std::string user =
        spelling_test::MakeSupplemental(dir, "USER.SPL", 200, {"CAFE", "CAFES", "CAT"});
    auto engine = Open(other, user);
    ASSERT_TRUE(engine);
    const char* words[] = {"caf\x82", "CAF\x82S", "na\x8Bve",
                           "Stra\xE1"
                           "e"};
    for (const char* w : words)
        EXPECT_FALSE(engine->LookupWord(w)) << w;
    for (const char* w : words)
        EXPECT_EQ(engine->AddWord(w), 0) << w;
    EXPECT_EQ(BlockOf(user), "0CAFE4S3\x82"
                             "4S2T0NA\x8BVE0STRA\xE1"
                             "E");
    auto again = Open(other, user);
    ASSERT_TRUE(again);
    for (auto* e : {engine.get(), again.get()}) {
        for (const char* w : words)
            EXPECT_TRUE(e->LookupWord(w)) << w;
        for (const char* w : {"cafe", "cafes", "cat"})
            EXPECT_TRUE(e->LookupWord(w)) << w;
        EXPECT_FALSE(e->LookupWord("caf\x83"));
    }
}

TEST_F(AddWord, EmptySupplementalGetsItsFirstEntry) {
    std::string user = spelling_test::MakeSupplemental(dir, "EMPTY.SPL", 50);
    auto engine = Open(other, user);
    ASSERT_TRUE(engine);
    engine->AddWord("zebra");
    EXPECT_EQ(BlockOf(user), "0ZEBRA");
    EXPECT_TRUE(engine->LookupWord("Zebra"));
}

TEST_F(AddWord, RefusalsLeaveTheFileAndTheEngineAsTheyWere) {
    struct Case {
        const char* word;
        bool ordinals;
        std::uint16_t code;
    };
    // The block is 9 bytes; a capacity of 11 leaves room for the letters of ZZ but not for the
    // prefix count a word that shares nothing needs as well.
    const Case cases[] = {{"ZEBRA", false, ErrUserListFull},
                          {"ZZ", false, ErrUserListFull},
                          {"21TH", true, ErrWordNotAlphabetic}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        std::string user = CatCatsCot(11);
        auto engine = Open(other, user);
        ASSERT_TRUE(engine);
        if (!c.ordinals)
            engine->ClearOptions(CheckOrdinals);
        std::vector<std::uint8_t> before = ReadBytes(user);
        EXPECT_EQ(engine->AddWord(c.word), c.code);
        EXPECT_EQ(engine->AddFailureFile(), user);
        EXPECT_EQ(ReadBytes(user), before);
        {
            // Another process can take the lock at once.
            spelling_test::LockHolder holder(user, 84, 1);
        }
        // Nothing is pending: the buckets are still read, the word stands for the rest of the
        // run (a digit word is tested as an ordinal first), and a word that fits is added.
        EXPECT_EQ(engine->ErrorCode(), 0);
        EXPECT_TRUE(engine->LookupWord("mouse"));
        EXPECT_EQ(engine->LookupWord(c.word), !c.ordinals);
        EXPECT_EQ(engine->AddWord("B"), 0);
        EXPECT_EQ(BlockOf(user), "0B0CAT3S1OT");
    }
    // With ordinals unchecked a digit word counts as known and nothing happens.
    std::string user = CatCatsCot(11);
    auto engine = Open(other, user);
    engine->ClearOptions(CheckOrdinals);
    EXPECT_EQ(engine->AddWord("21TH"), 0);
    EXPECT_EQ(engine->ErrorCode(), 0);
}

TEST_F(AddWord, DeclinedLockConflictLeavesTheEngineWorking) {
    std::string user = CatCatsCot();
    auto engine = Open(other, user);
    ASSERT_TRUE(engine);
    engine->SetRetryPolicy(1, 0);
    std::uint16_t code = 0;
    {
        spelling_test::LockHolder holder(user, 84, 1);
        code = engine->AddWord("ZEBRA");
    }
    EXPECT_EQ(code, 33);
    EXPECT_EQ(engine->AddFailureFile(), user);
    EXPECT_EQ(BlockOf(user), "0CAT3S1OT");
    EXPECT_EQ(engine->ErrorCode(), 0);
    EXPECT_TRUE(engine->LookupWord("zebra"));
    std::uint16_t count = 0;
    ASSERT_NE(engine->Suggest("dgo", count), nullptr);
    EXPECT_EQ(engine->Suggest("dgo", count)[0].View(), "dog");
    // Once the other program lets go, words are added again.
    EXPECT_EQ(engine->AddWord("ELK"), 0);
    EXPECT_EQ(BlockOf(user), "0CAT3S1OT0ELK");
}

TEST_F(AddWord, SeveralProcessesAddingAtOnceLoseNothing) {
    std::string user = spelling_test::MakeSupplemental(dir, "SHARED.SPL", 4000);
    constexpr int processes = 6;
    constexpr int wordsEach = 15;
    auto WordOf = [](int p, int k) {
        return std::string("W") + static_cast<char>('A' + p) + static_cast<char>('A' + k) + "X";
    };
    std::vector<pid_t> children;
    for (int p = 0; p < processes; ++p) {
        pid_t child = ::fork();
        if (child == 0) {
            std::uint16_t code = 0;
            std::string name;
            auto engine = SpellEngine::Open(other, user, 10, 5, code, name);
            // Enough patience for the others' additions.
            if (engine) {
                engine->SetRetryPolicy(60000, 1);
                engine->SetDelayHook([](std::uint16_t ms) { ::usleep(ms * 1000u); });
            }
            bool added = engine != nullptr;
            for (int k = 0; engine && k < wordsEach; ++k)
                added = engine->AddWord(WordOf(p, k)) == 0 && added;
            ::_exit(added && engine->ErrorCode() == 0 ? 0 : 1);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // Every word is there, once, in order, and the file still opens as a dictionary.
    auto engine = Open(other, user);
    ASSERT_TRUE(engine) << errorCode;
    for (int p = 0; p < processes; ++p)
        for (int k = 0; k < wordsEach; ++k)
            EXPECT_TRUE(engine->LookupWord(WordOf(p, k))) << WordOf(p, k);
    std::vector<std::uint8_t> bytes = ReadBytes(user);
    std::vector<std::string> decoded;
    std::size_t position = 84;
    BlockWord w;
    while (position < bytes.size()) {
        NextBlockWord(bytes.data(), position, bytes.size(), w);
        EXPECT_FALSE(w.bad);
        decoded.emplace_back(w.word.View());
    }
    EXPECT_EQ(decoded.size(), std::size_t{processes * wordsEach});
    EXPECT_TRUE(std::is_sorted(decoded.begin(), decoded.end()));
    EXPECT_TRUE(std::adjacent_find(decoded.begin(), decoded.end()) == decoded.end());
}

// A user dictionary file of exactly 4096 bytes, so that a longer block needs one more block of
// the disk.
std::string PageSizedDictionary(const spelling_test::TempDir& dir) {
    constexpr std::size_t page = 4096;
    auto Image = [](const std::vector<std::string>& words) {
        std::vector<std::uint8_t> image;
        std::string error;
        EXPECT_TRUE(dictbuild::BuildSupplemental("LEXIKOTE Supplemental Dictionary", 8000, words,
                                                 image, error))
            << error;
        return image;
    };
    std::vector<std::string> words;
    std::vector<std::uint8_t> image = Image(words);
    for (int i = 0; image.size() + maxWordLength + 1 < page; ++i) {
        words.push_back(std::string("B") + static_cast<char>('A' + i / 676 % 26) +
                        static_cast<char>('A' + i / 26 % 26) + static_cast<char>('A' + i % 26));
        image = Image(words);
    }
    // A last word that shares nothing with the one before fills the page exactly.
    words.push_back(std::string(page - image.size() - 1, 'Z'));
    image = Image(words);
    EXPECT_EQ(image.size(), page);
    std::string path = dir.File("PAGE.SPL");
    spelling_test::WriteBytes(path, image);
    return path;
}

// Adds a word that no longer fits on the disk: the answer is a full disk, the file keeps every
// byte, and the engine goes on. When the disk had no room to take, the file was not even
// written to. Returns the number of the first check that failed, or 0.
enum class Room {
    Taken,  // the room is there, but the file may not grow into it
    Missing // nothing is left on the disk
};
int AddOnAFullDisk(const std::string& main, const std::string& user, Room room) {
    std::uint16_t code = 0;
    std::string name;
    auto engine = SpellEngine::Open(main, user, 10, 10, code, name);
    if (!engine)
        return 1;
    const std::vector<std::uint8_t> before = ReadBytes(user);
    struct stat was, is;
    ::stat(user.c_str(), &was);
    code = engine->AddWord("AQZX");
    if (code != dos::errDiskFull && code != ErrShortWrite)
        return 2;
    if (ReadBytes(user) != before)
        return 3;
    ::stat(user.c_str(), &is);
    if (room == Room::Missing &&
        (is.st_mtim.tv_sec != was.st_mtim.tv_sec || is.st_mtim.tv_nsec != was.st_mtim.tv_nsec))
        return 6;
    if (engine->ErrorCode() != 0 || engine->AddFailureFile() != user)
        return 4;
    if (!engine->LookupWord("aqzx") || !engine->LookupWord("mouse") || !engine->LookupWord("BAAC"))
        return 5;
    return 0;
}

TEST_F(AddWord, FailedAddOnAFullDiskChangesNoByte) {
    const std::string page = PageSizedDictionary(dir);
    constexpr int cannotFill = 99;
    struct Case {
        const char* how;
        std::function<int()> run; // in a child process of its own
    };
    const Case cases[] = {
        {"past the file size limit",
         [&] {
             std::signal(SIGXFSZ, SIG_IGN);
             rlimit limit{4096, 4096};
             const std::string user = dir.File("LIMITED.SPL");
             spelling_test::WriteBytes(user, ReadBytes(page));
             if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                 return cannotFill;
             return AddOnAFullDisk(other, user, Room::Taken);
         }},
        {"on a file system that is full",
         [&] {
             // A small memory file system, seen by this process only and gone with it.
             const std::string disk = dir.File("disk");
             if (::mkdir(disk.c_str(), 0700) != 0 || ::unshare(CLONE_NEWNS) != 0 ||
                 ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                 ::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
                 return cannotFill;
             const std::string user = disk + "/USER.SPL";
             spelling_test::WriteBytes(user, ReadBytes(page));
             std::FILE* filler = std::fopen((disk + "/FILLER").c_str(), "wb");
             const std::vector<char> chunk(4096, 'x');
             while (filler != nullptr &&
                    std::fwrite(chunk.data(), 1, chunk.size(), filler) == chunk.size() &&
                    std::fflush(filler) == 0) {
             }
             if (filler == nullptr)
                 return cannotFill;
             std::fclose(filler);
             return AddOnAFullDisk(other, user, Room::Missing);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        pid_t child = ::fork();
        if (child == 0)
            ::_exit(c.run());
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == cannotFill) {
            std::printf("note: cannot fill a disk %s here; that case was skipped\n", c.how);
            continue;
        }
        EXPECT_EQ(WEXITSTATUS(status), 0) << "first failed check";
    }
}

TEST_F(AddWord, ReadOnlyUserDictionaryGivesWayToAPersonalCopy) {
    const std::string shipped = CatCatsCot();
    ASSERT_EQ(::chmod(shipped.c_str(), 0444), 0);
    ASSERT_EQ(::chmod(dir.path.c_str(), 0755), 0);
    const std::string home = dir.File("home");
    ASSERT_EQ(::mkdir(home.c_str(), 0755), 0);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(home.c_str(), 65534, 65534), 0);
    }
    const std::string personal = home + "/data/quibren/AUXILARY.SPL";
    const std::vector<std::uint8_t> before = ReadBytes(shipped);
    int failed = spelling_test::AsOrdinaryUser([&] {
        auto engine = Open(other, shipped);
        if (!engine)
            return 1;
        engine->SetPersonalDictionary(personal);
        if (engine->AddWord("dog") != 0 || ::access(personal.c_str(), F_OK) == 0)
            return 2; // a known word makes nothing
        if (engine->AddWord("zebra") != 0 || engine->AddWord("Ant's") != 0)
            return 3;
        if (engine->ErrorCode() != 0 || !engine->LookupWord("zebra") || !engine->LookupWord("cats"))
            return 4;
        return 0;
    });
    if (failed == spelling_test::cannotBecomeOrdinary)
        GTEST_SKIP() << "cannot become an ordinary user here";
    ASSERT_EQ(failed, 0) << "first failed check";
    EXPECT_EQ(ReadBytes(shipped), before);
    // The copy has the shipped header byte for byte, the shipped words and the new ones, and
    // is the user's alone.
    const std::vector<std::uint8_t> copy = ReadBytes(personal);
    ASSERT_GE(copy.size(), 84u);
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + 84, copy.begin()));
    EXPECT_EQ(BlockOf(personal), "0ANT0CAT3S1OT0ZEBRA");
    struct stat info;
    ASSERT_EQ(::stat(personal.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat((home + "/data").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // The next run takes it in place of the shipped one.
    failed = spelling_test::AsOrdinaryUser([&] {
        ::setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
        UserDictionaryChoice choice = ChooseUserDictionary(shipped);
        return choice.open == personal && choice.personal.empty() ? 0 : 1;
    });
    EXPECT_EQ(failed, 0);
}

TEST_F(AddWord, WithoutAnyUserDictionaryTheFirstAddMakesAnEmptyOne) {
    const std::string personal = dir.File("data/quibren/AUXILARY.SPL");
    auto engine = Open(other, "");
    ASSERT_TRUE(engine);
    engine->SetPersonalDictionary(personal);
    EXPECT_EQ(engine->AddWord("zebra"), 0);
    EXPECT_EQ(BlockOf(personal), "0ZEBRA");
    std::uint8_t header[supplementalHeaderSize];
    EmptySupplementalHeader(header);
    const std::vector<std::uint8_t> made = ReadBytes(personal);
    EXPECT_TRUE(std::equal(header, header + supplementalHeaderSize, made.begin()));
    auto later = Open(other, personal);
    ASSERT_TRUE(later) << errorCode;
    EXPECT_TRUE(later->LookupWord("zebra"));
}

TEST_F(AddWord, ProgramsMakingThePersonalDictionaryAtOnceShareOneFile) {
    constexpr int programs = 4;
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        const std::string folder = dir.File("race" + std::to_string(round));
        const std::string personal = folder + "/AUXILARY.SPL";
        int start[2];
        ASSERT_EQ(::pipe(start), 0);
        std::vector<pid_t> children;
        for (int p = 0; p < programs; ++p) {
            pid_t child = ::fork();
            if (child == 0) {
                ::close(start[1]);
                auto engine = Open(other, "");
                if (!engine)
                    ::_exit(1);
                engine->SetPersonalDictionary(personal);
                engine->SetRetryPolicy(60000, 1);
                engine->SetDelayHook([](std::uint16_t ms) { ::usleep(ms * 1000u); });
                char go;
                (void)!::read(start[0], &go, 1); // returns when the parent closes its end
                ::_exit(engine->AddWord(std::string("WORD") + static_cast<char>('A' + p)) == 0 ? 0
                                                                                               : 2);
            }
            children.push_back(child);
        }
        ::close(start[0]);
        ::close(start[1]);
        for (pid_t child : children) {
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        EXPECT_EQ(BlockOf(personal), "0WORDA4B4C4D");
        // Nothing else is left in the folder.
        int entries = 0;
        if (DIR* d = ::opendir(folder.c_str())) {
            while (dirent* e = ::readdir(d))
                entries += e->d_name[0] != '.' || std::string(e->d_name).size() > 2;
            ::closedir(d);
        }
        EXPECT_EQ(entries, 1);
    }
}

class IgnoreWord : public spelling_test::EngineTest {};

TEST_F(IgnoreWord, FullListDropsTheLeastUsedEntry) {
    std::uint16_t code = 0;
    std::string name;
    auto engine = SpellEngine::Open(master, "", 3, 25, code, name);
    ASSERT_TRUE(engine);
    auto Listed = [&] {
        std::uint16_t count = 0;
        const IgnoreEntry* list = engine->IgnoreList(count);
        std::string out;
        for (std::uint16_t k = 0; k < count; ++k)
            out += std::string(list[k].word.View()) + std::to_string(list[k].hits) + " ";
        return out;
    };
    engine->IgnoreWord("bb");
    engine->IgnoreWord("aa");
    engine->IgnoreWord("cc's");
    EXPECT_EQ(Listed(), "AA0 BB0 CC0 ");
    // Full, and nobody hit yet: the first in word order goes.
    engine->IgnoreWord("dd");
    EXPECT_EQ(Listed(), "BB0 CC0 DD0 ");
    EXPECT_TRUE(engine->LookupWord("bb"));
    EXPECT_TRUE(engine->LookupWord("cc"));
    EXPECT_TRUE(engine->LookupWord("cc"));
    // Ignoring a listed word when the list is full still makes room first.
    engine->IgnoreWord("cc");
    EXPECT_EQ(Listed(), "BB1 CC2 ");
    engine->IgnoreWord("ee");
    engine->IgnoreWord("ff");
    EXPECT_EQ(Listed(), "BB1 CC2 FF0 ");
}

} // namespace
} // namespace spelling
