#pragma once
// Frame: the border of a window, with its title, number, close and zoom icons. It draws in
// three looks (active, inactive, dragged) and turns mouse presses on its parts into moving,
// resizing, closing and zooming its window.

#include <cstdint>

#include "platform/ui/view.h"

namespace ui {

class Frame : public View {
public:
    explicit Frame(const Rect& bounds);
    explicit Frame(Stream& in);

    void draw() override;
    void handleEvent(Event& event) override;
    Palette getPalette() const override;
    std::uint16_t streamType() const override;
};

} // namespace ui
