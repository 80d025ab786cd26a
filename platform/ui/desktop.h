#pragma once
// The desktop: the group between the menu bar and the status line that holds the windows,
// over a patterned background. It arranges its tileable windows (tile, cascade) and cycles
// the focus through them (cmNext, cmPrev).

#include <cstdint>

#include "platform/ui/group.h"

namespace ui {

class Background : public View {
public:
    Background(const Rect& bounds, char pattern);
    explicit Background(Stream& in);

    void draw() override;
    Palette getPalette() const override;
    std::uint16_t streamType() const override;
    void store(Stream& out) const override;

    char pattern;
};

class Desktop : public Group {
public:
    explicit Desktop(const Rect& bounds);

    // Arranges the visible tileable views within r: side by side in a grid, or overlapping
    // each one row and column down and right of the one behind it.
    void tile(const Rect& r);
    void cascade(const Rect& r);
    void handleEvent(Event& event) override;

    Background* background = nullptr; // the back-most subview
    static constexpr char defaultPattern = '\xB0';
};

} // namespace ui
