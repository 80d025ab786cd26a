/*
 * Compares FindWord and MarkPrefixes with the plain ScanBlock on encoded blocks of random words,
 * then runs the faster searches over malformed blocks. The first test trusts ScanBlock as its
 * reference, so an error shared by all three would not show. The second test checks no search
 * results, only that the calls return and that the skip helpers stay within the block.
 */
#include "spelling/block_search.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "spelling/word_block.h"
#include "tools/dictbuild/dict_writer.h"

namespace spelling {
namespace {

// The run-skipping searches answer as the plain one-entry-at-a-time scan does, on sound
// blocks of random words and for random probes, their prefixes among them.
TEST(BlockSearch, AnswersAsScanBlockDoes) {
    // The fixed seed makes each run use the same words, so a failure can be repeated.
    std::mt19937 random(3);
    auto word = [&](const std::string& letters, int longest) {
        std::string w;
        int n = 1 + static_cast<int>(random() % static_cast<unsigned>(longest));
        for (int k = 0; k < n; ++k)
            w += letters[random() % letters.size()];
        return w;
    };
    // Two letters give many shared prefixes and long runs of counts; the full alphabet with the
    // apostrophe gives few.
    for (const std::string letters : {"AB", "ABCD", "ABCDEFGHIJKLMNOPQRSTUVWXYZ'"}) {
        for (int round = 0; round < 200; ++round) {
            std::vector<std::string> words;
            for (int k = 0; k < 60; ++k)
                words.push_back(word(letters, 9));
            // Sorted, distinct words are what the front coding and the searches expect; duplicates
            // are likely with only two letters.
            dictbuild::SortUnique(words);
            std::vector<std::uint8_t> block = dictbuild::EncodeBlock(words);
            for (int k = 0; k < 40; ++k) {
                // Even rounds append one to three letters to a stored word, so at least one proper
                // prefix of the probe is in the block. Odd rounds mostly try words that may be
                // absent.
                std::string probe =
                    k % 2 ? word(letters, 9) : words[random() % words.size()] + word(letters, 3);
                SCOPED_TRACE(probe);
                ASSERT_EQ(FindWord(block.data(), block.size(), probe),
                          ScanBlock(block.data(), block.size(), probe));
                bool marks[maxWordLength + 2] = {};
                // Only proper prefixes are marked. A one-letter probe gives 0, and the loop below
                // then checks nothing.
                int to = static_cast<int>(probe.size()) - 1;
                MarkPrefixes(block.data(), block.size(), probe, 0, 1, to, marks);
                for (int n = 1; n <= to; ++n)
                    ASSERT_EQ(marks[n], ScanBlock(block.data(), block.size(), probe.substr(0, n)))
                        << n;
            }
        }
    }
}

TEST(BlockSearch, DamagedBlocksStayInBounds) {
    // Counts beyond the word before, letters where a count belongs, entries without letters.
    const std::vector<std::vector<std::uint8_t>> blocks = {
        {5, 'A', 'B', 0, 'C', 9, 'D'}, {'N', 'O', 1, 'P'}, {0, 1, 2, 3, 4, 5},
        {0, 'A', 1, 1, 'B'},           {31, 31, 31},       {0, 0xC1, 0xC2, 1, 0x80}};
    for (const auto& b : blocks) {
        for (const char* probe : {"A", "AB", "ABD", "NOP", "ZZZ"}) {
            (void)FindWord(b.data(), b.size(), probe);
            bool marks[maxWordLength + 2] = {};
            MarkPrefixes(b.data(), b.size(), probe, 0, 1, 3, marks);
        }
        // Equality is allowed: a skip that meets no stopping byte ends at the block's size, one
        // past its last byte.
        EXPECT_EQ(SkipLetters(b.data(), 0, b.size()) <= b.size(), true);
        EXPECT_EQ(SkipCountsFrom(b.data(), 0, b.size(), 1) <= b.size(), true);
    }
}

} // namespace
} // namespace spelling
