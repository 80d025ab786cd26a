/*
 * Checks that entries are kept in separate lists by number, with the newest at index 0, and that
 * the number and length of entries are bounded.
 */
#include "platform/ui/history_lists.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(HistoryLists, EachNumberKeepsItsOwnListNewestFirst) {
    ui::HistoryLists lists;
    lists.add(10, "alpha");
    lists.add(11, "other");
    lists.add(10, "beta");
    lists.add(10, "alpha"); // typed again: moves to the front, not kept twice
    lists.add(10, "   ");   // blank: not kept
    ASSERT_EQ(lists.count(10), 2u);
    EXPECT_EQ(lists.entry(10, 0), "alpha");
    EXPECT_EQ(lists.entry(10, 1), "beta");
    // An index past the end gives an empty string, not a failure.
    EXPECT_EQ(lists.entry(10, 2), "");
    ASSERT_EQ(lists.count(11), 1u);
    EXPECT_EQ(lists.entry(11, 0), "other");
    EXPECT_EQ(lists.count(12), 0u);
}

TEST(HistoryLists, TheOldestEntryDropsOutOfAFullList) {
    ui::HistoryLists lists;
    // The loop adds one entry more than the list holds, so "entry0" is pushed out and "entry1"
    // becomes the oldest.
    for (std::size_t i = 0; i <= ui::HistoryLists::maxEntries; ++i)
        lists.add(1, "entry" + std::to_string(i));
    ASSERT_EQ(lists.count(1), ui::HistoryLists::maxEntries);
    EXPECT_EQ(lists.entry(1, 0), "entry" + std::to_string(ui::HistoryLists::maxEntries));
    EXPECT_EQ(lists.entry(1, ui::HistoryLists::maxEntries - 1), "entry1");
    // An entry that is too long is cut to the limit, not refused.
    lists.add(2, std::string(300, 'x'));
    EXPECT_EQ(lists.entry(2, 0).size(), ui::HistoryLists::maxEntryLength);
}

} // namespace
