#pragma once
// The two gadgets at the right end of the menu bar and the status line: the clock and the
// free-memory figure (the free bytes of the buffer pool). Both redraw only when what they
// show has changed, from the application's idle work.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/ui/view.h"

namespace ui {
class Group;
}

namespace shell {

struct TimeOfDay {
    int hour = 0;
    int minute = 0;
    int second = 0;
    int hundredths = 0;
};

class ClockView : public ui::View {
public:
    explicit ClockView(const ui::Rect& bounds);

    void draw() override;
    // Takes the time and redraws once a new second has begun.
    void update();
    // "09:05:00".
    static std::string timeText(int hour, int minute, int second);
    // The local time of day; tests put a clock of their own in.
    virtual TimeOfDay now() const;

    int refresh = 1; // seconds between redraws
    // The time last shown; all bits set until the first update, so that it always draws.
    std::uint16_t lastHour = 0xFFFF;
    std::uint16_t lastMinute = 0xFFFF;
    std::uint16_t lastSecond = 0xFFFF;
    std::string text; // at most 10 characters
};

class FreeMemoryView : public ui::View {
public:
    explicit FreeMemoryView(const ui::Rect& bounds);

    void draw() override;
    // Redraws when the free memory is not what was last shown.
    void update();
    // The buffer pool's free bytes.
    virtual std::size_t freeMemory() const;

    std::uint32_t lastShown = 0;
};

// Where the views go on a screen area of width by height: the clock over the last nine
// columns of the top row, the free memory in the nine columns before the last one of the
// bottom row.
ui::Rect clockBounds(int width, int height);
ui::Rect freeMemoryBounds(int width, int height);

} // namespace shell
