#pragma once
// Points and rectangles in cell coordinates. A rectangle runs from its top-left corner a to
// its bottom-right corner b, with b exclusive: (0, 0, 80, 25) covers an 80 x 25 screen.

#include <algorithm>

namespace ui {

struct Point {
    int x = 0;
    int y = 0;

    Point operator+(Point o) const { return {x + o.x, y + o.y}; }
    Point operator-(Point o) const { return {x - o.x, y - o.y}; }
    Point& operator+=(Point o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Point& operator-=(Point o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
    Point a; // top-left, inclusive
    Point b; // bottom-right, exclusive

    Rect() = default;
    Rect(int ax, int ay, int bx, int by)
        : a{ax, ay}
        , b{bx, by} {}
    Rect(Point pa, Point pb)
        : a(pa)
        , b(pb) {}

    int width() const { return b.x - a.x; }
    int height() const { return b.y - a.y; }
    bool empty() const { return a.x >= b.x || a.y >= b.y; }
    bool contains(Point p) const { return p.x >= a.x && p.x < b.x && p.y >= a.y && p.y < b.y; }

    Rect& move(int dx, int dy) {
        a.x += dx;
        a.y += dy;
        b.x += dx;
        b.y += dy;
        return *this;
    }
    // Grows every side outward by dx and dy (negative shrinks).
    Rect& grow(int dx, int dy) {
        a.x -= dx;
        a.y -= dy;
        b.x += dx;
        b.y += dy;
        return *this;
    }
    // The part both rectangles share; empty (a == b) when they do not overlap.
    Rect& intersect(const Rect& r) {
        a.x = std::max(a.x, r.a.x);
        a.y = std::max(a.y, r.a.y);
        b.x = std::min(b.x, r.b.x);
        b.y = std::min(b.y, r.b.y);
        if (empty())
            b = a;
        return *this;
    }
    // The smallest rectangle holding both.
    Rect& unite(const Rect& r) {
        a.x = std::min(a.x, r.a.x);
        a.y = std::min(a.y, r.a.y);
        b.x = std::max(b.x, r.b.x);
        b.y = std::max(b.y, r.b.y);
        return *this;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace ui
