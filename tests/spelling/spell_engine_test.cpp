/*
 * Drives the engine from Open through lookups to Close against dictionaries made in a temporary
 * directory. The Open tests damage header bytes, capacities and permissions, and check both the
 * error code and the file name reported. The lookup tests follow a word through the ignore list,
 * the resident words, the user block and the buckets, counting bucket reads on the way. Two kinds
 * of failure are kept apart: a refusal that AddWord merely returns, and an error that stays
 * pending in ErrorCode and limits later lookups.
 */
#include "spelling/spell_engine.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/spelling/engine_fixture.h"
#include "tests/support/scoped_state.h"

namespace spelling {
namespace {

using spelling_test::Bytes;
using spelling_test::FixtureLines;
using spelling_test::WriteBytes;

class SpellEngineOpen : public spelling_test::EngineTest {};

TEST_F(SpellEngineOpen, CompletesNamesAndReportsNothingOnSuccess) {
    // Relative names without an extension, from the directory they are in.
    std::unique_ptr<spelling::SpellEngine> engine;
    {
        // The current directory is changed for the Open call only; the lookups below run after
        // this scope has ended and must not depend on it.
        test_support::ScopedCurrentDirectory here(dir.path);
        engine = Open("MASTER;NAMES", "AUXILARY");
    }
    ASSERT_TRUE(engine);
    EXPECT_EQ(errorCode, 0);
    EXPECT_EQ(errorName, "");
    EXPECT_TRUE(engine->LookupWord("Oslo"));
    EXPECT_TRUE(engine->HasOptions(CheckOrdinals | SuggestSplits));
}

TEST_F(SpellEngineOpen, ErrorsNameTheCompletedFile) {
    std::string badHeader = dir.File("BAD.SPL");
    std::vector<std::uint8_t> image = spelling_test::ReadBytes(master);
    // Damage to the first byte of the header text is reported as 800 for a main dictionary and as
    // 801 for a supplemental one.
    image[0] = 'X';
    WriteBytes(badHeader, image);
    std::string version2 = dir.File("V2.SPL");
    image = spelling_test::ReadBytes(master);
    // Another value at byte 80 is a version error: 802 for a main dictionary, 803 for a
    // supplemental one.
    image[80] = 2;
    WriteBytes(version2, image);
    std::string shortMain = dir.File("SHORT.SPL");
    // These 28 bytes end long before byte 80, so the file fails as a wrong version (802) and not
    // as a bad header text (800).
    WriteBytes(shortMain, Bytes("LEXIKOTE ORBEN WORDCRAFT CO\x1a"));

    auto supplementalWith = [&](const std::string& name, std::vector<std::uint8_t> bytes) {
        std::string path = dir.File(name);
        WriteBytes(path, bytes);
        return path;
    };
    std::vector<std::uint8_t> aux = spelling_test::ReadBytes(supplemental);
    std::vector<std::uint8_t> auxBadText = aux;
    auxBadText[0] = 'x';
    std::vector<std::uint8_t> auxVersion = aux;
    auxVersion[80] = 3;
    // The capacity takes bytes 82 and 83. A file of 83 bytes holds only the first of them and gets
    // 809, while one of 81 bytes already fails the version check with 803.
    std::vector<std::uint8_t> auxNoCapacity(aux.begin(), aux.begin() + 83);
    std::vector<std::uint8_t> auxNoVersion(aux.begin(), aux.begin() + 81);
    std::vector<std::uint8_t> auxZero = aux;
    // Both ends of the capacity's range, 0 here and 65535 below, are refused with code 8, and the
    // file is named.
    auxZero[82] = auxZero[83] = 0;
    std::vector<std::uint8_t> auxHuge = aux;
    auxHuge[82] = auxHuge[83] = 0xFF;

    struct Case {
        std::string mains, supplemental;
        std::uint16_t code;
        std::string name;
    };
    // The name expected is the completed one: NONE is reported as NONE.SPL. When a list is given,
    // it is the entry that failed, not the first. An empty list has no file to blame, so its name
    // stays empty.
    const Case cases[] = {
        {"", "", 8, ""},
        {badHeader, "", 800, badHeader},
        {version2, "", 802, version2},
        {shortMain, "", 802, shortMain},
        {dir.File("NONE"), "", 2, dir.File("NONE.SPL")},
        {master + ";" + dir.File("NONE"), "", 2, dir.File("NONE.SPL")},
        {master, supplementalWith("A1.SPL", auxBadText), 801, dir.File("A1.SPL")},
        {master, supplementalWith("A2.SPL", auxVersion), 803, dir.File("A2.SPL")},
        {master, supplementalWith("A3.SPL", auxNoVersion), 803, dir.File("A3.SPL")},
        {master, supplementalWith("A4.SPL", auxNoCapacity), 809, dir.File("A4.SPL")},
        {master, supplementalWith("A5.SPL", auxZero), 8, dir.File("A5.SPL")},
        {master, supplementalWith("A6.SPL", auxHuge), 8, dir.File("A6.SPL")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mains + " | " + c.supplemental);
        auto engine = Open(c.mains, c.supplemental);
        EXPECT_FALSE(engine);
        EXPECT_EQ(errorCode, c.code);
        EXPECT_EQ(errorName, c.name);
    }
}

TEST_F(SpellEngineOpen, OpensAtMostFourMainDictionaries) {
    // The fifth name does not exist and is never tried.
    std::string list = master + ";" + master + ";" + master + ";" + names + ";" + dir.File("NONE");
    auto engine = Open(list, "");
    ASSERT_TRUE(engine);
    EXPECT_TRUE(engine->LookupWord("Tarnwick"));
    // A single name without ";" and no supplemental dictionary.
    engine = Open(master, "");
    ASSERT_TRUE(engine);
    // The refusal is only returned. It does not become a pending error, which would hold back
    // later lookups.
    EXPECT_EQ(engine->AddWord("zebra"), ErrNoUserDictionary);
    EXPECT_EQ(engine->ErrorCode(), 0);
}

TEST_F(SpellEngineOpen, MainDictionaryWithOnlyEmptyBucketsCannotOpen) {
    // The file itself is well formed, so this fails with code 8 and no file name, unlike the
    // errors that blame a file.
    std::string empty = spelling_test::MakeMain(dir, "EMPTY.SPL", {});
    auto engine = Open(empty, "");
    EXPECT_FALSE(engine);
    EXPECT_EQ(errorCode, 8);
    EXPECT_EQ(errorName, "");
}

TEST_F(SpellEngineOpen, SupplementalBlockIsLoadedUpToItsCapacity) {
    // An empty block, then a block longer than the capacity: only the first bytes count.
    std::string aux = spelling_test::MakeSupplemental(dir, "U.SPL", 200);
    auto engine = Open(master, aux);
    ASSERT_TRUE(engine);
    EXPECT_FALSE(engine->LookupWord("zebra"));
    std::vector<std::uint8_t> bytes = spelling_test::ReadBytes(aux);
    // The capacity is stored low byte first, so 5 and 0 replace the 200 written by
    // MakeSupplemental and leave room for five bytes of the block.
    bytes[82] = 5;
    bytes[83] = 0;
    // The length is given because the text starts with a zero byte; without it the view would be
    // empty. It counts 1 + 5 + 1 + 3 = 10 bytes.
    for (char c : std::string_view("\0ZEBRA\0ZOO", 10))
        bytes.push_back(static_cast<std::uint8_t>(c));
    WriteBytes(aux, bytes);
    engine = Open(master, aux);
    ASSERT_TRUE(engine);
    EXPECT_FALSE(engine->LookupWord("ZEBRA")); // cut to 00 Z E B R
    EXPECT_TRUE(engine->LookupWord("ZEBR"));
    EXPECT_FALSE(engine->LookupWord("ZOO"));
}

TEST_F(SpellEngineOpen, ClosedEngineKnowsNothingAndWritesNothing) {
    auto engine = OpenAll();
    std::vector<std::uint8_t> before = spelling_test::ReadBytes(supplemental);
    EXPECT_TRUE(engine->LookupWord("cat"));
    engine->Close();
    EXPECT_FALSE(engine->LookupWord("dog"));
    // Starts at 3 so that the 0 checked below must have been written by Suggest.
    std::uint16_t count = 3;
    EXPECT_EQ(engine->Suggest("dgo", count), nullptr);
    EXPECT_EQ(count, 0);
    // Changes made after Close, and a second Close, have to be harmless: the supplemental file
    // must keep the bytes it had before.
    engine->IgnoreWord("qick");
    engine->AddWord("zebra");
    engine->Close();
    EXPECT_EQ(spelling_test::ReadBytes(supplemental), before);
}

TEST_F(SpellEngineOpen, DictionariesThisUserMayNotWriteStillAnswer) {
    for (const std::string& path : {master, names, supplemental})
        ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    // The child may run as another user and has to be able to pass through the directory to reach
    // the files.
    ASSERT_EQ(::chmod(dir.path.c_str(), 0755), 0);
    std::vector<std::uint8_t> before = spelling_test::ReadBytes(supplemental);
    int failed = spelling_test::AsOrdinaryUser([&] {
        std::uint16_t code = 0;
        std::string name;
        auto engine = SpellEngine::Open(master + ";" + names, supplemental, 10, 10, code, name);
        if (!engine)
            return 1;
        if (!engine->LookupWord("cart") || !engine->LookupWord("Oslo"))
            return 2;
        // Refused plainly, without touching the file, and the engine goes on.
        if (engine->AddWord("zebra") != dos::errAccessDenied ||
            engine->AddFailureFile() != supplemental)
            return 3;
        if (engine->ErrorCode() != 0 || !engine->LookupWord("zebra") || !engine->LookupWord("dog"))
            return 4;
        return 0;
    });
    if (failed == spelling_test::cannotBecomeOrdinary)
        GTEST_SKIP() << "cannot become an ordinary user here";
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(spelling_test::ReadBytes(supplemental), before);
}

// Dictionaries root installed for everyone (mode 0644) are not read-only files, but another
// user may still not write them: they are opened for reading all the same.
TEST_F(SpellEngineOpen, DictionariesOfAnotherUserStillAnswer) {
    // Mode 0644 lets the owner write, so the case exists only when the reader is someone other
    // than the owner.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to own the files and an ordinary user to read them";
    for (const std::string& path : {master, names, supplemental})
        ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    ASSERT_EQ(::chmod(dir.path.c_str(), 0755), 0);
    pid_t child = ::fork();
    if (child == 0) {
        // The group goes first: once the user is no longer root, the process may not change its
        // group.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(20);
        std::uint16_t code = 0;
        std::string name;
        auto engine = SpellEngine::Open(master + ";" + names, supplemental, 10, 10, code, name);
        ::_exit(!engine ? 11 : engine->LookupWord("cart") && engine->LookupWord("Oslo") ? 0 : 12);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child that crashed ends by a signal and has no exit code to read, so this is checked
    // before the code is used.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 20)
        GTEST_SKIP() << "cannot become an ordinary user here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "11 no engine, 12 lookups";
}

class LookupWord : public spelling_test::EngineTest {};

TEST_F(LookupWord, FixtureWordsPassAndFail) {
    auto engine = OpenAll();
    for (const std::string& w : FixtureLines("must_pass.txt")) {
        SCOPED_TRACE(w);
        EXPECT_TRUE(engine->LookupWord(w));
    }
    for (const std::string& w : FixtureLines("must_fail.txt")) {
        SCOPED_TRACE(w);
        EXPECT_FALSE(engine->LookupWord(w));
    }
    EXPECT_EQ(engine->ErrorCode(), 0);
}

TEST_F(LookupWord, LongWordsAreCheckedOnTheirFirst32Letters) {
    // Exactly 32 letters. The same word with eight more, 40 in all, is cut back to it and passes,
    // while 31 letters fail: the comparison covers the whole word and a mere beginning does not
    // match.
    std::string word32(32, 'Q');
    auto dict = spelling_test::MakeMain(dir, "LONG.SPL", {word32, "a"});
    auto engine = Open(dict, "");
    ASSERT_TRUE(engine);
    EXPECT_TRUE(engine->LookupWord(word32 + "ZZZZZZZZ"));
    EXPECT_FALSE(engine->LookupWord(std::string(31, 'Q')));
}

TEST_F(LookupWord, OrdinalsAreTestedOnlyWhenAsked) {
    auto engine = OpenAll();
    EXPECT_FALSE(engine->LookupWord("1th"));
    EXPECT_FALSE(engine->LookupWord("10am"));
    EXPECT_TRUE(engine->LookupWord("3-D"));
    // With the option off, a word that starts with a digit is no longer judged by its ending, so
    // even 10amx passes.
    engine->ClearOptions(CheckOrdinals);
    EXPECT_FALSE(engine->HasOptions(CheckOrdinals));
    EXPECT_TRUE(engine->LookupWord("1th"));
    EXPECT_TRUE(engine->LookupWord("10amx"));
}

TEST_F(LookupWord, IgnoredWordsCountTheirHitsAndLeaveTheCacheAlone) {
    auto engine = OpenAll();
    engine->IgnoreWord("Qick");
    EXPECT_TRUE(engine->LookupWord("qick"));
    EXPECT_TRUE(engine->LookupWord("QICK"));
    EXPECT_TRUE(engine->LookupWord("Qick's"));
    std::uint16_t count = 0;
    // The list keeps the word in capitals, and all three spellings above, the possessive included,
    // count as hits on the one entry.
    const IgnoreEntry* list = engine->IgnoreList(count);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(list[0].word.View(), "QICK");
    EXPECT_EQ(list[0].hits, 3);
}

TEST_F(LookupWord, BucketsAreReadOnlyWhenMemoryCannotAnswer) {
    auto engine = OpenAll();
    // Opening may read buckets too, so the counts below are relative to this one. They build on
    // the buffer left by the lookup before, which makes the order of the words matter: the total
    // goes 0, 2, 2, 3, 3.
    std::uint32_t reads = engine->BucketReads();
    // Resident words and the last word found cost no read.
    EXPECT_TRUE(engine->LookupWord("the"));
    EXPECT_TRUE(engine->LookupWord("and"));
    EXPECT_EQ(engine->BucketReads(), reads);
    // A word of the second dictionary: the first dictionary's bucket, then the second's.
    EXPECT_TRUE(engine->LookupWord("Theo"));
    EXPECT_EQ(engine->BucketReads(), reads + 2);
    EXPECT_TRUE(engine->LookupWord("Theo"));
    EXPECT_EQ(engine->BucketReads(), reads + 2);
    // Same bucket, in neither dictionary: the second's is still in the buffer, so only the
    // first dictionary's bucket is read again.
    EXPECT_FALSE(engine->LookupWord("Thexx"));
    EXPECT_EQ(engine->BucketReads(), reads + 3);
    // A word of the first dictionary's bucket now in the buffer costs nothing.
    EXPECT_TRUE(engine->LookupWord("them"));
    EXPECT_EQ(engine->BucketReads(), reads + 3);
}

TEST_F(LookupWord, RepeatedWordsKeepTheirAnswersAsTheUserListGrows) {
    auto engine = OpenAll();
    EXPECT_FALSE(engine->LookupWord("zebra"));
    EXPECT_TRUE(engine->LookupWord("dog"));
    // Asked again after another word, so that a miss is repeated both with and without a word
    // found in between. A miss remembered from here must not outlive the AddWord that follows.
    EXPECT_FALSE(engine->LookupWord("zebra"));
    engine->AddWord("Zebra");
    EXPECT_EQ(engine->ErrorCode(), 0);
    EXPECT_TRUE(engine->LookupWord("zebra"));
    EXPECT_TRUE(engine->LookupWord("dog"));
}

TEST_F(LookupWord, WithAnErrorPendingOnlyMemoryAndTheLoadedBucketAnswer) {
    auto engine = Open(master, supplemental);
    ASSERT_TRUE(engine);
    EXPECT_TRUE(engine->LookupWord("dog"));
    EXPECT_TRUE(engine->LookupWord("cart")); // bucket CA stays loaded
    // A reload of the user block that fails leaves the block in doubt: that error stays.
    spelling_test::BreakReadsOf(supplemental);
    EXPECT_NE(engine->AddWord("cazzle"), 0);
    EXPECT_NE(engine->ErrorCode(), 0);
    EXPECT_EQ(std::string(engine->ErrorFile()), supplemental);
    // Only the supplemental file's handle was replaced, and the main dictionary can still be read.
    // A word that needs another bucket is refused all the same while the error is pending.
    EXPECT_FALSE(engine->LookupWord("dog"));
    EXPECT_TRUE(engine->LookupWord("cat"));
    EXPECT_TRUE(engine->LookupWord("the")); // resident
}

} // namespace
} // namespace spelling
