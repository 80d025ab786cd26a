#pragma once
// Label: the caption of another control. It lights up while that control has the focus, and a
// click on it, Alt with its hot key, or the bare hot key where the focused control does not
// take it (no input line has the focus) moves the focus to that control.

#include <string>

#include "platform/ui/view.h"

namespace ui {

class Label : public View {
public:
    // text marks its hot key between '~'; link is the control it names (not owned).
    Label(const Rect& bounds, std::string text, View* link);
    explicit Label(Stream& in);

    void draw() override;
    void handleEvent(Event& event) override;
    std::uint16_t streamType() const override;
    void store(Stream& out) const override;

    View* link() const { return linked; }

private:
    void focusLink(Event& event);

    std::string text;
    View* linked;
    bool light = false; // the linked control has the focus
};

} // namespace ui
