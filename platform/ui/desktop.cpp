#include "platform/ui/desktop.h"

#include <cmath>
#include <memory>
#include <vector>

#include "platform/ui/stream.h"
#include "platform/ui/window.h"

namespace ui {

namespace {

constexpr Palette backgroundPalette{"\x01", 1};

bool isTileable(const View* v) {
    return (v->options & ofTileable) && v->getState(sfVisible);
}

} // namespace

Background::Background(const Rect& bounds, char p)
    : View(bounds)
    , pattern(p) {
    growMode = gfGrowHiX | gfGrowHiY;
}

Background::Background(Stream& in)
    : View(in)
    , pattern(static_cast<char>(in.read8())) {}

std::uint16_t Background::streamType() const {
    return streamBackground;
}

void Background::store(Stream& out) const {
    View::store(out);
    out.write8(static_cast<std::uint8_t>(pattern));
}

Palette Background::getPalette() const {
    return backgroundPalette;
}

void Background::draw() {
    for (int y = 0; y < size.y; ++y)
        writeChar(0, y, pattern, 1, size.x);
}

Desktop::Desktop(const Rect& bounds)
    : Group(bounds) {
    growMode = gfGrowHiX | gfGrowHiY;
    background = insert(std::make_unique<Background>(getExtent(), defaultPattern));
}

void Desktop::tile(const Rect& r) {
    std::vector<View*> views;
    // Back to front, so the window in front takes the first place of the grid.
    for (int i = count() - 1; i >= 0; --i)
        if (isTileable(at(i)))
            views.insert(views.begin(), at(i));
    const int n = static_cast<int>(views.size());
    if (n == 0)
        return;
    // The most nearly square grid: columns, then rows enough for all.
    int cols = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    int rows = (n + cols - 1) / cols;
    const int w = r.width(), h = r.height();
    lock();
    int index = 0;
    for (int c = 0; c < cols; ++c) {
        // Columns that come up short take fewer rows so that the grid has no holes.
        const int left = n - index;
        const int colRows = std::min(rows, (left + (cols - c) - 1) / (cols - c));
        for (int row = 0; row < colRows && index < n; ++row, ++index) {
            Rect cell(r.a.x + w * c / cols, r.a.y + h * row / colRows, r.a.x + w * (c + 1) / cols,
                      r.a.y + h * (row + 1) / colRows);
            views[index]->locate(cell);
        }
    }
    unlock();
}

void Desktop::cascade(const Rect& r) {
    std::vector<View*> views;
    for (int i = count() - 1; i >= 0; --i)
        if (isTileable(at(i)))
            views.push_back(at(i)); // back-most first
    const int n = static_cast<int>(views.size());
    if (n == 0)
        return;
    Point minSize, maxSize;
    views.front()->sizeLimits(minSize, maxSize);
    // Too many windows for the room: each steps on fewer cells, the front ones keep a
    // usable size.
    int steps = n - 1;
    if (r.width() - steps < minSize.x || r.height() - steps < minSize.y)
        steps = std::max(0, std::min(r.width() - minSize.x, r.height() - minSize.y));
    lock();
    for (int i = 0; i < n; ++i) {
        int k = std::min(i, steps);
        views[i]->locate(Rect(r.a.x + k, r.a.y + k, r.b.x, r.b.y));
    }
    unlock();
}

void Desktop::handleEvent(Event& event) {
    Group::handleEvent(event);
    if (event.what != evCommand)
        return;
    switch (event.message.command) {
    case cmNext: {
        // The current window goes to the back and the one behind it comes forward, so
        // repeating cmNext visits every window.
        View* cur = current;
        if (!cur || !valid(cmReleasedFocus))
            break;
        View* next = nullptr;
        for (int i = indexOf(cur) + 1; i < count(); ++i)
            if ((at(i)->options & ofSelectable) && at(i)->getState(sfVisible) &&
                at(i) != background) {
                next = at(i);
                break;
            }
        if (next) {
            cur->putInFrontOf(background);
            next->select();
        }
        clearEvent(event);
        break;
    }
    case cmPrev: {
        View* back = nullptr;
        for (int i = count() - 1; i >= 0; --i)
            if (at(i) != background && (at(i)->options & ofSelectable) &&
                at(i)->getState(sfVisible)) {
                back = at(i);
                break;
            }
        if (back && back != current && valid(cmReleasedFocus))
            back->select();
        clearEvent(event);
        break;
    }
    default:
        break;
    }
}

} // namespace ui
