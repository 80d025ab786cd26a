// Dictionary files are outside input. Each corruption here must either fail the open with a
// clear error or make the damaged entries match nothing, and never read or write out of
// bounds, crash or hang (the suite also runs under the address sanitizer).

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "spelling/spell_engine.h"
#include "tests/spelling/engine_fixture.h"

namespace spelling {
namespace {

using spelling_test::ReadBytes;
using spelling_test::WriteBytes;

using Image = std::vector<std::uint8_t>;

// Stores the low byte first, as the file format does: 65000 is 0xFDE8 and becomes E8 FD. Higher
// bits of v are dropped, and the image must already reach at + 1.
void Put16(Image& image, std::size_t at, std::uint32_t v) {
    image[at] = static_cast<std::uint8_t>(v);
    image[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void Put32(Image& image, std::size_t at, std::uint32_t v) {
    Put16(image, at, v & 0xFFFF);
    Put16(image, at + 2, v >> 16);
}

// The top byte is widened to unsigned before the shift, because shifting an int by 24 could run
// into its sign bit.
std::uint32_t Get32(const Image& image, std::size_t at) {
    return image[at] | image[at + 1] << 8 | image[at + 2] << 16 |
           std::uint32_t{image[at + 3]} << 24;
}

// The first and last non-empty buckets of an image.
std::pair<int, int> UsedBuckets(const Image& image) {
    // Both stay -1 when no bucket is in use.
    int first = -1, last = -1;
    // There is one bucket for each pair of letters, 26 x 26 = 676, with four-byte file offsets
    // starting at 88. A zero offset marks an empty bucket.
    for (int b = 0; b < 676; ++b)
        if (Get32(image, 88 + 4 * b) != 0) {
            if (first < 0)
                first = b;
            last = b;
        }
    return {first, last};
}

// Builds on EngineTest, so each test starts from freshly written, valid dictionaries and damages
// only copies of them in memory.
class HostileDictionary : public spelling_test::EngineTest {
protected:
    // Opens a damaged copy of the main dictionary (and the supplemental one, if given) and
    // exercises every operation that reads what it holds.
    void Exercise(const Image& mainImage, const Image* userImage, bool mustFail) {
        // The damaged image gets a name of its own, which leaves the good master file as it was
        // for the next case.
        std::string path = dir.File("DAMAGED.SPL");
        WriteBytes(path, mainImage);
        // Stays empty when no supplemental image is given, and Open then runs without one.
        std::string user;
        if (userImage != nullptr) {
            user = dir.File("DAMAGEDU.SPL");
            WriteBytes(user, *userImage);
        }
        auto engine = Open(path, user);
        if (mustFail) {
            EXPECT_FALSE(engine);
            EXPECT_NE(errorCode, 0);
            return;
        }
        if (!engine)
            return; // refusing the file is always an acceptable answer
        // Both orders are tried because each may walk the damaged entries in its own way.
        for (SuggestOrder order : {SuggestOrder::Classic, SuggestOrder::Ranked}) {
            engine->SetSuggestOrder(order);
            for (const char* w :
                 {"the", "cat", "zebra", "aardvark", "qick", "x", "infact", "teh", "hte"}) {
                (void)engine->LookupWord(w);
                // The list may be null, so the loop tests the pointer as well as the count. Each
                // suggestion must fit its fixed capacity, however long the damaged entry claims to
                // be.
                std::uint16_t count = 0;
                const Suggestion* list = engine->Suggest(w, count);
                for (std::uint16_t k = 0; list != nullptr && k < count; ++k)
                    EXPECT_LE(list[k].View().size(), std::size_t{Suggestion::capacity});
            }
        }
        // Changes come after the lookups, so those see the damage as written. Added words may
        // alter the supplemental copy, which DamagedSupplementalBlocks reads back afterwards.
        engine->AddWord("zebra");
        engine->AddWord("aardvark");
        engine->IgnoreWord("qick");
    }
};

TEST_F(HostileDictionary, BrokenTablesFailTheOpen) {
    const Image good = ReadBytes(master);
    auto [first, last] = UsedBuckets(good);
    // The cases need two different buckets: with only one, the offsets could not be put out of
    // order.
    ASSERT_LT(first, last);
    struct Case {
        const char* what;
        std::function<void(Image&)> damage;
    };
    // The fields hit are the resident length at 82, the resident offset at 84, the bucket offsets
    // from 88 and the section table from 2792. Entry 19 there is the letter T, a 16-bit offset
    // followed by a 16-bit length. Offset 100 falls among the tables themselves, and the 70000
    // added bytes lengthen the last bucket, which runs to the end of the file.
    const Case cases[] = {
        {"bucket offset past the end", [&](Image& i) { Put32(i, 88 + 4 * last, 0x7FFFFFFF); }},
        {"bucket offsets out of order",
         [&](Image& i) { Put32(i, 88 + 4 * last, Get32(i, 88 + 4 * first) - 1); }},
        {"bucket inside the header", [&](Image& i) { Put32(i, 88 + 4 * first, 100); }},
        {"bucket longer than 65520 bytes", [&](Image& i) { i.resize(i.size() + 70000, 'A'); }},
        {"resident block past the end", [&](Image& i) { Put32(i, 84, 0x10000000); }},
        {"resident length past the end", [&](Image& i) { Put16(i, 82, 65000); }},
        {"section beyond the resident block", [&](Image& i) { Put16(i, 2792 + 4 * 19, 60000); }},
        {"section length beyond the resident block",
         [&](Image& i) { Put16(i, 2792 + 4 * 19 + 2, 60000); }},
    };
    // Each case damages a new copy, so faults do not pile up and the error belongs to the one
    // named in the trace.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image bad = good;
        c.damage(bad);
        Exercise(bad, nullptr, true);
        EXPECT_EQ(errorCode, ErrNotStandardDictionary);
    }
}

TEST_F(HostileDictionary, DamagedEntriesMatchNothing) {
    const Image good = ReadBytes(master);
    auto [first, last] = UsedBuckets(good);
    // The resident block lies before the first bucket, and the buckets run to the end of the file.
    // These two offsets therefore let a case damage one region without touching the other or the
    // tables.
    std::size_t firstBucket = Get32(good, 88 + 4 * first);
    std::uint32_t resident = Get32(good, 84);
    struct Case {
        const char* what;
        std::function<void(Image&)> damage;
    };
    // In the entries, bytes below 0x20 are prefix counts and higher ones are letters, so 31 is the
    // largest count. Taking k % 32 leaves counts only, while turning counts into Q joins the words
    // into one. Since 37 is odd, k * 37 cut to a byte takes each of the 256 values once in 256
    // steps, mixing counts, letters and high bytes.
    const Case cases[] = {
        {"prefix counts longer than the word before",
         [&](Image& i) {
             for (std::size_t k = firstBucket; k < i.size(); ++k)
                 if (i[k] < 0x20)
                     i[k] = 31;
         }},
        {"no prefix counts at all: one long word",
         [&](Image& i) {
             for (std::size_t k = firstBucket; k < i.size(); ++k)
                 if (i[k] < 0x20)
                     i[k] = 'Q';
         }},
        {"only prefix counts",
         [&](Image& i) {
             for (std::size_t k = firstBucket; k < i.size(); ++k)
                 i[k] = static_cast<std::uint8_t>(k % 32);
         }},
        {"resident block of noise",
         [&](Image& i) {
             for (std::size_t k = resident; k < firstBucket; ++k)
                 i[k] = static_cast<std::uint8_t>(k * 37);
         }},
        {"unsorted entries",
         [&](Image& i) {
             std::reverse(i.begin() + static_cast<std::ptrdiff_t>(firstBucket), i.end());
         }},
        {"high bytes",
         [&](Image& i) {
             for (std::size_t k = resident; k < i.size(); k += 3)
                 i[k] |= 0x80;
         }},
        {"file cut inside the last bucket", [&](Image& i) { i.erase(i.end() - 3, i.end()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image bad = good;
        c.damage(bad);
        // The tables are still mostly believable here, so the open may succeed; if it does, the
        // operations run on the damaged entries.
        Exercise(bad, nullptr, false);
    }
}

TEST_F(HostileDictionary, DamagedSupplementalBlocks) {
    const Image good = ReadBytes(master);
    Image header = ReadBytes(supplemental);
    // Keeps the 84 header bytes and drops the block, so each case can supply its own.
    header.resize(84);
    // Joins the valid header, a capacity at offset 82 and the given block. The capacity need not
    // match the block's size, which is how the overfull case is made.
    auto Supplemental = [&](std::uint16_t capacity, std::vector<std::uint8_t> block) {
        Image image = header;
        Put16(image, 82, capacity);
        image.insert(image.end(), block.begin(), block.end());
        return image;
    };
    // A count of 0 followed by 60 letters makes a single entry almost twice the longest storable
    // word.
    std::vector<std::uint8_t> overlong{0};
    overlong.insert(overlong.end(), 60, 'M');
    const std::vector<Image> cases = {
        Supplemental(10, std::vector<std::uint8_t>(200, 'Z')),      // block over its capacity
        Supplemental(100, {5, 'A', 'B', 0, 'C', 9, 'D'}),           // counts beyond the word
        Supplemental(100, {0, 'Z', 'Z', 0, 'A', 'A', 0, 'M'}),      // unsorted
        Supplemental(100, overlong),                                // a word over 32 letters
        Supplemental(100, {'N', 'O', 1, 'P'}),                      // no first count
        Supplemental(100, {0, 1, 2, 3, 4, 5}),                      // counts only
        Supplemental(1, {}),                                        // smallest capacity
        Supplemental(65520, std::vector<std::uint8_t>(65520, 'A')), // one huge word, full
    };
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(k);
        // The main dictionary is sound, so anything that goes wrong comes from the supplemental
        // block.
        Exercise(good, &cases[k], false);
        std::vector<std::uint8_t> after = ReadBytes(dir.File("DAMAGEDU.SPL"));
        // Must stop the test on a short file, because the comparison below reads 84 bytes.
        ASSERT_GE(after.size(), 84u);
        EXPECT_TRUE(std::equal(after.begin(), after.begin() + 84, cases[k].begin()));
        std::uint16_t capacity = static_cast<std::uint16_t>(cases[k][82] | cases[k][83] << 8);
        // A block may grow up to its capacity, and one already above it may not grow at all. The
        // first case has 200 bytes against a capacity of 10, so its limit is 200; the second has 7
        // against 100, so its limit is 100.
        EXPECT_LE(after.size() - 84, std::max<std::size_t>(capacity, cases[k].size() - 84));
    }
}

TEST_F(HostileDictionary, OverlongWordsInABucketAreNotSuggested) {
    const Image good = ReadBytes(master);
    Image bad = good;
    auto [first, last] = UsedBuckets(good);
    // Append a 40-letter word to the last bucket, which ends the file.
    bad.push_back(1);
    // The entry is well past the 32-letter limit but breaks no table, so the file must still open.
    bad.insert(bad.end(), 40, 'Z');
    std::string path = dir.File("LONG.SPL");
    WriteBytes(path, bad);
    auto engine = Open(path, "");
    ASSERT_TRUE(engine);
    for (SuggestOrder order : {SuggestOrder::Classic, SuggestOrder::Ranked}) {
        engine->SetSuggestOrder(order);
        std::uint16_t count = 0;
        // The longest word that can be asked for, and as close to the appended run of Z as
        // possible. Had the engine cut the long entry to 32 letters and offered it, the length
        // check below would fail.
        const Suggestion* list = engine->Suggest(std::string(32, 'Z'), count);
        for (std::uint16_t k = 0; list != nullptr && k < count; ++k)
            EXPECT_LT(list[k].View().size(), 32u) << list[k].View();
    }
    (void)last;
}

} // namespace
} // namespace spelling
