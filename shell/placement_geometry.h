// Rectangles of the document area and of the frames in it. No Qt: the placement model and its
// tests run without a window system. Coordinates are pixels of the document area, y growing
// downward; a rectangle's right and bottom edges are exclusive (x + width, y + height).
#pragma once

#include <cstdint>
#include <vector>

namespace orv::placement {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    static Rect At(Point p, Size s) { return {p.x, p.y, s.width, s.height}; }
    Point topLeft() const { return {x, y}; }
    Size size() const { return {width, height}; }
    int right() const { return x + width; }
    int bottom() const { return y + height; }
    bool empty() const { return width <= 0 || height <= 0; }
    int64_t area() const { return empty() ? 0 : int64_t{width} * height; }
    bool contains(const Rect& r) const {
        return r.x >= x && r.y >= y && r.right() <= right() && r.bottom() <= bottom();
    }
    bool intersects(const Rect& r) const {
        return !empty() && !r.empty() && r.x < right() && x < r.right() && r.y < bottom() && y < r.bottom();
    }
    Rect intersected(const Rect& r) const {
        const int left = x > r.x ? x : r.x, top = y > r.y ? y : r.y;
        const int w = (right() < r.right() ? right() : r.right()) - left;
        const int h = (bottom() < r.bottom() ? bottom() : r.bottom()) - top;
        if (w <= 0 || h <= 0) return {left, top, 0, 0};
        return {left, top, w, h};
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// The squared distance between two points.
int64_t Distance(Point a, Point b);

// Each of Values brought into 0 to Last, sorted, once each: the candidate coordinates of a search.
void Clamped(std::vector<int>& values, int last);

// The strip at the top of a frame where its title bar is.
inline Rect TitleBarOf(const Rect& frame, int title) { return {frame.x, frame.y, frame.width, title}; }

}  // namespace orv::placement
