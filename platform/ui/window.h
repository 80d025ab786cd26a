#pragma once
// Window: a framed group that can be moved, resized, zoomed and closed, by mouse through its
// frame and by keyboard after cmResize (arrows move, Shift+arrows resize, Enter keeps, Esc
// restores). Windows carry an optional number (1-9) shown on the frame.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui/group.h"

namespace ui {

class Frame;
class ScrollBar;

// Window flags.
constexpr std::uint8_t wfMove = 0x01;
constexpr std::uint8_t wfGrow = 0x02;
constexpr std::uint8_t wfClose = 0x04;
constexpr std::uint8_t wfZoom = 0x08;

constexpr std::int16_t wnNoNumber = 0;

enum class WindowColor : std::uint8_t {
    Blue,
    Cyan,
    Gray,
};

// Which scroll bar standardScrollBar makes.
enum class ScrollBarSide {
    Vertical,
    Horizontal,
};

class Window : public Group {
public:
    Window(const Rect& bounds, std::string_view title, std::int16_t number);
    explicit Window(Stream& in);

    // Closes the window when valid(cmClose) agrees: it leaves its owner and is destroyed.
    virtual void close();
    // The title shown on the frame, at most maxSize characters.
    virtual std::string getTitle(int maxSize) const;
    // A few characters the frame shows on its top row right of the title, before the zoom
    // icon (an edit window's kind of text); none by default. The title gives way to it.
    virtual std::string frameNote() const { return {}; }
    // Full size within the owner, or back to the size before.
    virtual void zoom();
    // A scroll bar along the right or bottom edge, inserted into the window.
    ScrollBar* standardScrollBar(ScrollBarSide side);

    void handleEvent(Event& event) override;
    void setState(std::uint16_t flag, bool enable) override;
    void sizeLimits(Point& min, Point& max) override;
    Palette getPalette() const override;
    std::uint16_t streamType() const override;
    void store(Stream& out) const override;

    std::uint8_t flags = wfMove | wfGrow | wfClose | wfZoom;
    Rect zoomRect; // the bounds to go back to after a zoom
    std::int16_t number = wnNoNumber;
    WindowColor palette = WindowColor::Blue;
    Frame* frame = nullptr; // a subview of the window
    std::string title;

    // The smallest a window can be made by dragging.
    static constexpr Point minWinSize{16, 6};
};

} // namespace ui
