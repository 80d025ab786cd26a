#pragma once
// ScrollBar: a value in a range shown as a thumb on a track with arrows at the ends,
// vertical when one column wide. The mouse moves it by line (arrows), by page (track) or to
// a place (thumb); every change of value is broadcast to its owner as cmScrollBarChanged.
// Keys reach a bar only when its owner routes them there (ofPreProcess or ofPostProcess);
// a visible bar then takes its own: vertical Up, Down, PgUp, PgDn, Ctrl+PgUp and Ctrl+PgDn
// (to the ends), horizontal Left, Right, Ctrl+Left, Ctrl+Right (by page), Home and End. The
// two sets do not overlap, so a window can give keys to both of its bars.

#include <array>
#include <cstdint>

#include "platform/ui/view.h"

namespace ui {

// Parts of a scroll bar, as scrollStep receives them.
enum class ScrollPart {
    LeftArrow,
    RightArrow,
    PageLeft,
    PageRight,
    UpArrow,
    DownArrow,
    PageUp,
    PageDown,
    Indicator,
};

class ScrollBar : public View {
public:
    explicit ScrollBar(const Rect& bounds);
    explicit ScrollBar(Stream& in);

    void draw() override;
    void handleEvent(Event& event) override;
    Palette getPalette() const override;
    std::uint16_t streamType() const override;
    void store(Stream& out) const override;

    // Sets everything at once; value is kept within the range, the owner hears of a change
    // of value, and the bar redraws when anything changed.
    void setParams(int value, int min, int max, int pageStep, int arrowStep);
    void setRange(int min, int max) { setParams(value, min, max, pgStep, arStep); }
    void setStep(int pageStep, int arrowStep) {
        setParams(value, minVal, maxVal, pageStep, arrowStep);
    }
    void setValue(int v) { setParams(v, minVal, maxVal, pgStep, arStep); }

    // Called when the value changed; broadcasts cmScrollBarChanged to the owner.
    virtual void scrollDraw();
    // How far a click on part moves the value.
    virtual int scrollStep(ScrollPart part);

    bool vertical() const { return size.x == 1; }
    // The thumb's place on the track, 1 to length - 2.
    int thumbPos() const;

    int value = 0;
    int minVal = 0;
    int maxVal = 0;
    int pgStep = 1;
    int arStep = 1;
    // Arrow towards the start, arrow towards the end, track, thumb.
    std::array<char, 4> chars;

private:
    int length() const { return vertical() ? size.y : size.x; }
    ScrollPart partAt(Point local) const;
};

} // namespace ui
