#pragma once
// HistoryButton: the small button beside an input line that drops down the earlier entries of
// one history list. A click on it, or Down while the input line has the focus, opens the list;
// Enter or a double click puts the chosen entry into the input line, Esc or a click elsewhere
// leaves it as it was. The input line's text joins the list when the dialog ends with anything
// but Cancel, and when the list is opened (so what was typed can be fetched back).

#include <cstdint>

#include "platform/ui/view.h"

namespace ui {

class InputLine;

class HistoryButton : public View {
public:
    HistoryButton(const Rect& bounds, InputLine* link, std::uint16_t historyId);
    explicit HistoryButton(Stream& in);

    void draw() override;
    void handleEvent(Event& event) override;
    std::uint16_t streamType() const override;
    void store(Stream& out) const override;

    std::uint16_t historyId() const { return id; }

private:
    void recordLink();
    void dropDown();

    InputLine* linked;
    std::uint16_t id;
};

} // namespace ui
