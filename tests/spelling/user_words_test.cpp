#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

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

TEST_F(AddWord, EmptySupplementalGetsItsFirstEntry) {
    std::string user = spelling_test::MakeSupplemental(dir, "EMPTY.SPL", 50);
    auto engine = Open(other, user);
    ASSERT_TRUE(engine);
    engine->AddWord("zebra");
    EXPECT_EQ(BlockOf(user), "0ZEBRA");
    EXPECT_TRUE(engine->LookupWord("Zebra"));
}

TEST_F(AddWord, RefusalsLeaveTheFileAsItWasAndUnlocked) {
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
        engine->AddWord(c.word);
        EXPECT_EQ(engine->ErrorCode(), c.code);
        EXPECT_EQ(ReadBytes(user), before);
        // Another process can take the lock at once.
        spelling_test::LockHolder holder(user, 84, 1);
        // Every later addition does nothing.
        engine->AddWord("B");
        EXPECT_EQ(ReadBytes(user), before);
    }
    // With ordinals unchecked a digit word counts as known and nothing happens.
    std::string user = CatCatsCot(11);
    auto engine = Open(other, user);
    engine->ClearOptions(CheckOrdinals);
    engine->AddWord("21TH");
    EXPECT_EQ(engine->ErrorCode(), 0);
}

TEST_F(AddWord, DeclinedLockConflictLeavesTheDosCodeAndStopsLaterWork) {
    std::string user = CatCatsCot();
    auto engine = Open(other, user);
    ASSERT_TRUE(engine);
    engine->SetRetryPolicy(1, 0);
    {
        spelling_test::LockHolder holder(user, 84, 1);
        engine->AddWord("ZEBRA");
    }
    EXPECT_EQ(engine->ErrorCode(), 33);
    EXPECT_EQ(std::string(engine->ErrorFile()), user);
    engine->AddWord("ZEBRA");
    std::uint16_t count = 5;
    EXPECT_EQ(engine->Suggest("dgo", count), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(BlockOf(user), "0CAT3S1OT");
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
            for (int k = 0; engine && k < wordsEach; ++k)
                engine->AddWord(WordOf(p, k));
            ::_exit(engine && engine->ErrorCode() == 0 ? 0 : 1);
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
