/*
 * Draws a clock and a free-byte count as one-row views that repaint on change. Idle work calls
 * update(), which compares the present value with the one last shown and returns without drawing
 * when nothing is due; draw() fills a row buffer and writes it out. The clock draws the text its
 * update() stored, while the memory view reads the figure afresh in draw() and records it there
 * for the next comparison.
 */
#include "shell/session_views.h"

#include <cstdio>
#include <ctime>

#include <sys/time.h>

#include "platform/ui/buffer_pool.h"

namespace shell {

namespace {

// Entry 2 of the application palette: the menu bar's and status line's normal text. The
// views have no palette of their own, so the index reaches the application unchanged.
constexpr std::uint8_t gadgetColour = 2;

} // namespace

ClockView::ClockView(const ui::Rect& bounds)
    : ui::View(bounds) {}

void ClockView::draw() {
    ui::DrawBuffer b(size.x);
    std::uint8_t attr = mapColor(gadgetColour);
    b.moveChar(0, ' ', attr, size.x);
    // The text stops a column short, so the last column stays blank.
    b.moveStr(0, text.substr(0, size.x > 1 ? static_cast<std::size_t>(size.x - 1) : 0), attr);
    writeLine(0, 0, size.x, 1, b);
}

void ClockView::update() {
    TimeOfDay t = now();
    // The 16-bit wrap lets the first call and a minute change pass the test: 0 - 0xFFFF gives 1
    // and 0 - 59 gives 65477, both at least the default refresh of 1.
    std::uint16_t elapsed = static_cast<std::uint16_t>(t.second - lastSecond);
    if (elapsed < refresh)
        return;
    lastHour = static_cast<std::uint16_t>(t.hour);
    lastMinute = static_cast<std::uint16_t>(t.minute);
    lastSecond = static_cast<std::uint16_t>(t.second);
    text = timeText(t.hour, t.minute, t.second).substr(0, 10);
    drawView();
}

std::string ClockView::timeText(int hour, int minute, int second) {
    char s[16];
    std::snprintf(s, sizeof s, "%02d:%02d:%02d", hour % 100, minute % 100, second % 100);
    return s;
}

TimeOfDay ClockView::now() const {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    std::time_t secs = tv.tv_sec;
    std::tm local{};
    localtime_r(&secs, &local);
    // Dividing microseconds by 10000 gives hundredths, 0 to 99.
    return {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(tv.tv_usec / 10000)};
}

FreeMemoryView::FreeMemoryView(const ui::Rect& bounds)
    : ui::View(bounds) {}

void FreeMemoryView::draw() {
    std::size_t free = freeMemory();
    lastShown = static_cast<std::uint32_t>(free > 0xFFFFFFFFu ? 0xFFFFFFFFu : free);
    char digits[16];
    std::snprintf(digits, sizeof digits, "%lu", static_cast<unsigned long>(lastShown));
    std::string s = digits;
    ui::DrawBuffer b(size.x);
    std::uint8_t attr = mapColor(gadgetColour);
    b.moveChar(0, ' ', attr, size.x);
    // Aligns the figure to the right: in nine columns "65536" starts at column 4.
    int at = size.x - static_cast<int>(s.size());
    if (at < 0) {
        s = s.substr(static_cast<std::size_t>(-at)); // only a 4 GiB pool would not fit
        at = 0;
    }
    b.moveStr(at, s, attr);
    writeLine(0, 0, size.x, 1, b);
}

void FreeMemoryView::update() {
    std::size_t free = freeMemory();
    if (free != lastShown)
        drawView();
}

std::size_t FreeMemoryView::freeMemory() const {
    return ui::bufferPool().freeBytes();
}

ui::Rect clockBounds(int width, int height) {
    (void)height;
    // A width of 80 gives columns 71 to 79: eight characters of time and the blank last column.
    return ui::Rect(width - 9, 0, width, 1);
}

ui::Rect freeMemoryBounds(int width, int height) {
    // At 80 by 25 this is columns 70 to 78 of row 24, as the right and bottom edges are exclusive.
    return ui::Rect(width - 10, height - 1, width - 1, height);
}

} // namespace shell
