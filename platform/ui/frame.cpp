#include "platform/ui/frame.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/dos/file_names.h"
#include "platform/ui/stream.h"
#include "platform/ui/window.h"

namespace ui {

namespace {

// Frame palette: passive frame, passive title, active frame, active title, icons.
constexpr Palette framePalette{"\x01\x01\x02\x02\x03", 5};

struct Lines {
    char topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};
constexpr Lines singleLines{'\xDA', '\xBF', '\xC0', '\xD9', '\xC4', '\xB3'};
constexpr Lines doubleLines{'\xC9', '\xBB', '\xC8', '\xBC', '\xCD', '\xBA'};

// Icon places on the top row, in frame columns.
constexpr int closeIconX = 2;    // "[■]" at 2-4
constexpr int zoomIconRight = 2; // "[↑]" ends 2 columns before the right edge

// The most of a title the frame asks its window for; it fits the title to its width itself.
constexpr int longestTitle = 255;

} // namespace

Frame::Frame(const Rect& bounds)
    : View(bounds) {
    growMode = gfGrowHiX | gfGrowHiY;
    eventMask |= evBroadcast;
}

Frame::Frame(Stream& in)
    : View(in) {}

std::uint16_t Frame::streamType() const {
    return streamFrame;
}

Palette Frame::getPalette() const {
    return framePalette;
}

void Frame::draw() {
    auto* win = dynamic_cast<Window*>(owner);
    const bool active = owner && owner->getState(sfActive);
    const bool dragging = owner && owner->getState(sfDragging);
    std::uint8_t frameColor = 1, titleColor = 2;
    const Lines* lines = &singleLines;
    if (dragging) {
        frameColor = titleColor = 5;
    } else if (active) {
        frameColor = 3;
        titleColor = 4;
        lines = &doubleLines;
    }
    const std::uint8_t frameAttr = mapColor(frameColor);
    const std::uint8_t iconAttr = mapColor(5);
    const int w = size.x;
    if (w <= 0 || size.y <= 0)
        return;

    DrawBuffer b(w);
    b.moveChar(0, lines->horizontal, frameAttr, w);
    b.putChar(0, lines->topLeft);
    b.putChar(w - 1, lines->topRight);
    if (win) {
        // The icons and the number keep their places clear of the title; without a zoom icon
        // the title may come two columns nearer the right corner.
        int reserved = (win->flags & wfZoom) ? 12 : 10;
        // The note stands between the title and the zoom icon, a frame line's column clear of
        // both; in a window too narrow to show it beside the title's last 16 characters, the
        // title comes first.
        const std::string note = win->frameNote();
        std::string title = win->getTitle(longestTitle);
        const int noteWidth = note.empty() ? 0 : static_cast<int>(note.size()) + 4;
        const int titleWanted = std::min(nameWidth(title), 16);
        const bool withNote = noteWidth > 0 && w - reserved - noteWidth >= titleWanted;
        const int noteEnd = ((win->flags & wfZoom) ? w - zoomIconRight - 3 : w - 2) - 1;
        const int noteAt = noteEnd - static_cast<int>(note.size()) - 2; // " NOTE " starts
        if (withNote)
            reserved += noteWidth;
        const int room = w - reserved;
        // A title that does not fit keeps its end, where a path has its file name.
        if (room > 0)
            title = dos::shownPath(title, static_cast<std::size_t>(room));
        if (!title.empty() && w > reserved) {
            // A title is a file's name, mostly: UTF-8 is shown as it is (nameWidth counts its
            // columns, which may be fewer than its bytes).
            const std::string shown = " " + title + " ";
            const int shownWidth = nameWidth(shown);
            int x = (w - shownWidth) / 2;
            // The room kept for the icons is more on the right than on the left, so a title
            // that fills it, centred, would start on the close icon's last column.
            if (withNote && x + shownWidth > noteAt - 1)
                x = noteAt - 1 - shownWidth;
            if ((win->flags & wfClose) && x < closeIconX + 3)
                x = closeIconX + 3;
            b.moveName(x, shown, mapColor(titleColor), shownWidth);
        }
        if (withNote)
            b.moveStr(noteAt, " " + note + " ", mapColor(titleColor));
        if (win->number > 0 && win->number < 10 && w > 8) {
            int x = w - 3 - ((win->flags & wfZoom) ? 4 : 0);
            b.putChar(x, static_cast<char>('0' + win->number));
        }
        if (active && !dragging) {
            if ((win->flags & wfClose) && w > 8)
                b.moveStr(closeIconX, "[\xFE]", iconAttr);
            if ((win->flags & wfZoom) && w > 8) {
                Point minSize, maxSize;
                win->sizeLimits(minSize, maxSize);
                const bool zoomed = win->size == maxSize;
                b.moveStr(w - zoomIconRight - 3, zoomed ? "[\x12]" : "[\x18]", iconAttr);
            }
        }
    }
    writeLine(0, 0, w, 1, b);

    DrawBuffer side(w);
    side.moveChar(0, ' ', frameAttr, w);
    side.putChar(0, lines->vertical);
    side.putChar(w - 1, lines->vertical);
    // The interior is cleared too: whatever the window's subviews leave uncovered shows
    // the window's own colour, not what lies behind the window.
    for (int y = 1; y < size.y - 1; ++y)
        writeLine(0, y, w, 1, side);
    if (size.y > 1) {
        DrawBuffer bottom(w);
        bottom.moveChar(0, lines->horizontal, frameAttr, w);
        bottom.putChar(0, lines->bottomLeft);
        bottom.putChar(w - 1, lines->bottomRight);
        if (active && !dragging && win && (win->flags & wfGrow) && w > 2) {
            bottom.moveChar(w - 2, '\xC4', iconAttr, 1);
            bottom.moveChar(w - 1, '\xD9', iconAttr, 1);
        }
        writeLine(0, size.y - 1, w, 1, bottom);
    }
}

void Frame::handleEvent(Event& event) {
    View::handleEvent(event);
    auto* win = dynamic_cast<Window*>(owner);
    if (!win || event.what != evMouseDown)
        return;
    const Point p = makeLocal(event.mouse.where);
    const int w = size.x;
    auto trackIcon = [&](int left, int right) {
        // The icon acts when the button comes up over it, as a button does.
        Event e = event;
        while (mouseEvent(e, evMouseMove | evMouseAuto)) {
        }
        Point up = makeLocal(e.mouse.where);
        return up.y == 0 && up.x >= left && up.x <= right;
    };
    Group* limitsOwner = win->owner;
    if (p.y == 0) {
        if ((win->flags & wfClose) && win->getState(sfActive) && p.x >= closeIconX &&
            p.x <= closeIconX + 2) {
            if (trackIcon(closeIconX, closeIconX + 2))
                putEvent(Event::command(cmClose, win));
            clearEvent(event);
            return;
        }
        const int zoomLeft = w - zoomIconRight - 3;
        if ((win->flags & wfZoom) && win->getState(sfActive) &&
            (event.mouse.doubleClick || (p.x >= zoomLeft && p.x <= zoomLeft + 2))) {
            if (event.mouse.doubleClick || trackIcon(zoomLeft, zoomLeft + 2))
                putEvent(Event::command(cmZoom, win));
            clearEvent(event);
            return;
        }
        if ((win->flags & wfMove) && limitsOwner) {
            Point minSize, maxSize;
            win->sizeLimits(minSize, maxSize);
            win->dragView(event, win->dragMode | dmDragMove, limitsOwner->getExtent(), minSize,
                          maxSize);
            clearEvent(event);
        }
    } else if (p.y == size.y - 1 && p.x >= w - 2 && (win->flags & wfGrow) && limitsOwner) {
        Point minSize, maxSize;
        win->sizeLimits(minSize, maxSize);
        win->dragView(event, win->dragMode | dmDragGrow, limitsOwner->getExtent(), minSize,
                      maxSize);
        clearEvent(event);
    }
}

} // namespace ui
