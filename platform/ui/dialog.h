#pragma once
// Dialog: a modal window of controls on a gray palette. Esc gives cmCancel, Enter presses the
// default button, Tab and Shift+Tab move the focus in insertion order, and the OK, Cancel, Yes
// and No commands end it. Its data record is the data of its controls in insertion order.

#include <string_view>

#include "platform/ui/window.h"

namespace ui {

enum class DialogPalette {
    Gray,
    Blue,
    Cyan,
};

class Dialog : public Window {
public:
    Dialog(const Rect& bounds, std::string_view titleText);
    explicit Dialog(Stream& in);

    Palette getPalette() const override;
    void handleEvent(Event& event) override;
    // Cancel is always allowed; any other ending asks the controls, and once they agree, the
    // input lines record their texts in their history lists.
    bool valid(std::uint16_t command) override;
    std::uint16_t streamType() const override;
    void store(Stream& out) const override;

    DialogPalette paletteChoice = DialogPalette::Gray;
};

} // namespace ui
