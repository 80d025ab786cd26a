#pragma once
// StatusLine: the bottom row. Definitions cover ranges of help contexts; the first one whose
// range holds the current help context gives the items. An item shows its text (the part
// between '~' highlighted) and sends its command when clicked or when its key is pressed
// anywhere; an item with an empty text is an invisible key binding, one with command 0 only
// informs. After the items comes the hint for the help context.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/view.h"

namespace ui {

struct StatusItem {
    std::string text;
    std::uint16_t keyCode = 0;
    std::uint16_t command = 0;
};

struct StatusDef {
    std::uint16_t min = 0; // help contexts min to max, both included
    std::uint16_t max = 0xFFFF;
    std::vector<StatusItem> items;
};

class StatusLine : public View {
public:
    StatusLine(const Rect& bounds, std::vector<StatusDef> definitions);

    void draw() override;
    void handleEvent(Event& event) override;
    Palette getPalette() const override;

    // The text shown after the items for a help context; none by default.
    virtual std::string hint(std::uint16_t context) const;
    // Follows the help context of the innermost modal view; redraws when it changed.
    void update();
    // A short message (UTF-8) shown across the line in place of its items and hint until the
    // next key press; the items' keys still work meanwhile.
    void showMessage(std::string text);
    const std::string& message() const { return shownMessage; }

    const std::vector<StatusItem>* items() const { return shown; }
    std::uint16_t shownHelpCtx() const { return helpCtxShown; }

    std::vector<StatusDef> defs;

private:
    void findItems();
    // The shown item under x on the row, or nullptr.
    const StatusItem* itemAt(int x) const;

    const std::vector<StatusItem>* shown = nullptr;
    std::uint16_t helpCtxShown = 0xFFFF;
    bool everUpdated = false;
    const StatusItem* pressed = nullptr; // held down by the mouse
    std::string shownMessage;
};

} // namespace ui
