#pragma once
// The earlier entries of input lines, kept per history number for the whole run: the history
// buttons of every dialog that share a number share one list. Newest entries come first; an
// entry typed again moves to the front instead of appearing twice.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

class HistoryLists {
public:
    static constexpr std::size_t maxEntries = 20;      // per list; the oldest drops out
    static constexpr std::size_t maxEntryLength = 255; // longer entries are cut

    // Blank texts are not kept.
    void add(std::uint16_t id, std::string_view text);
    std::size_t count(std::uint16_t id) const;
    // Entry index of list id, 0 being the newest; empty when out of range.
    std::string entry(std::uint16_t id, std::size_t index) const;
    void clear();

private:
    std::map<std::uint16_t, std::vector<std::string>> lists;
};

// The running application's history lists; without an application (views tried on their
// own) one set that lasts the whole run.
HistoryLists& historyLists();

} // namespace ui
