/*
 * Stores earlier entries in a map from history number to texts; add creates a list on first use,
 * while count and entry look it up without creating one.
 */
#include "platform/ui/history_lists.h"

#include <algorithm>

#include "platform/ui/application.h"

namespace ui {

void HistoryLists::add(std::uint16_t id, std::string_view text) {
    if (text.find_first_not_of(' ') == std::string_view::npos)
        return;
    // The text is cut before the comparison, so two long texts alike in their first 255 characters
    // count as one entry and the later one replaces the earlier.
    std::string entryText(text.substr(0, maxEntryLength));
    std::vector<std::string>& list = lists[id];
    list.erase(std::remove(list.begin(), list.end(), entryText), list.end());
    list.insert(list.begin(), std::move(entryText));
    if (list.size() > maxEntries)
        list.resize(maxEntries);
}

std::size_t HistoryLists::count(std::uint16_t id) const {
    auto it = lists.find(id);
    return it == lists.end() ? 0 : it->second.size();
}

std::string HistoryLists::entry(std::uint16_t id, std::size_t index) const {
    auto it = lists.find(id);
    if (it == lists.end() || index >= it->second.size())
        return {};
    return it->second[index];
}

void HistoryLists::clear() {
    lists.clear();
}

HistoryLists& historyLists() {
    if (Application* app = Application::current())
        return app->histories();
    static HistoryLists withoutApplication;
    return withoutApplication;
}

} // namespace ui
