// View: bounds, size limits, growing with the owner and coordinates.
#include <algorithm>
#include <climits>

#include "platform/ui/group.h"
#include "platform/ui/view.h"

namespace ui {

Rect View::getBounds() const {
    return Rect(origin, origin + size);
}

// The visible part in this view's own coordinates. Each owner's extent is shifted back by the
// origins passed so far: for a view at (5, 2), an owner extent of (0, 0)-(20, 10) becomes (-5,
// -2)-(15, 8).
Rect View::getClipRect() const {
    Rect clip = getExtent();
    Point offset{}; // from this view to the one whose extent clips next
    for (const View* v = this; v->owner; v = v->owner) {
        offset += v->origin;
        Rect ownerExtent = v->owner->getExtent();
        ownerExtent.move(-offset.x, -offset.y);
        clip.intersect(ownerExtent);
    }
    return clip;
}

void View::changeBounds(const Rect& bounds) {
    origin = bounds.a;
    size = bounds.b - bounds.a;
    drawView();
}

void View::locate(Rect bounds) {
    Point minSize, maxSize;
    sizeLimits(minSize, maxSize);
    // The upper limit is raised to at least the minimum, as std::clamp is undefined when its
    // bounds cross. A minimum of 16 in an owner 10 wide gives 16.
    bounds.b.x = bounds.a.x + std::clamp(bounds.width(), minSize.x, std::max(minSize.x, maxSize.x));
    bounds.b.y =
        bounds.a.y + std::clamp(bounds.height(), minSize.y, std::max(minSize.y, maxSize.y));
    if (bounds != getBounds()) {
        changeBounds(bounds);
        invalidate();
    }
}

void View::moveTo(int x, int y) {
    locate(Rect(x, y, x + size.x, y + size.y));
}

// x and y are the new width and height, not a position; the origin stays.
void View::growTo(int x, int y) {
    locate(Rect(origin.x, origin.y, origin.x + x, origin.y + y));
}

void View::sizeLimits(Point& min, Point& max) {
    min = Point{0, 0};
    // Half of INT_MAX leaves room to add an origin without overflow.
    max = owner ? owner->size : Point{INT_MAX / 2, INT_MAX / 2};
}

// Works out the bounds after the owner has already changed size by delta; it does not apply them.
void View::calcBounds(Rect& bounds, Point delta) {
    bounds = getBounds();
    if (!owner)
        return;
    const Point s = owner->size;
    auto grow = [&](int& i, int ownerSize, int d) {
        if (growMode & gfGrowRel) {
            // The owner's size before the change. With gfGrowRel, an edge at 20 in an owner grown
            // from 80 to 100 moves to (20 * 100 + 40) / 80 = 25; without it, the edge moves by the
            // full 20 to 40. An earlier size of 0 leaves the edge alone.
            int before = ownerSize - d;
            if (before > 0)
                i = (i * ownerSize + before / 2) / before;
        } else {
            i += d;
        }
    };
    if (growMode & gfGrowLoX)
        grow(bounds.a.x, s.x, delta.x);
    if (growMode & gfGrowHiX)
        grow(bounds.b.x, s.x, delta.x);
    if (growMode & gfGrowLoY)
        grow(bounds.a.y, s.y, delta.y);
    if (growMode & gfGrowHiY)
        grow(bounds.b.y, s.y, delta.y);
    Point minSize, maxSize;
    sizeLimits(minSize, maxSize);
    bounds.b.x = bounds.a.x + std::clamp(bounds.width(), minSize.x, std::max(minSize.x, maxSize.x));
    bounds.b.y =
        bounds.a.y + std::clamp(bounds.height(), minSize.y, std::max(minSize.y, maxSize.y));
}

// Adds this view's own origin as well as those of its owners; makeLocal subtracts the same ones
// and is the exact inverse.
Point View::makeGlobal(Point local) const {
    for (const View* v = this; v; v = v->owner)
        local += v->origin;
    return local;
}

Point View::makeLocal(Point global) const {
    for (const View* v = this; v; v = v->owner)
        global -= v->origin;
    return global;
}

bool View::mouseInView(Point global) const {
    return getExtent().contains(makeLocal(global));
}

bool View::containsMouse(const Event& event) const {
    return getState(sfVisible) && mouseInView(event.mouse.where);
}

} // namespace ui
