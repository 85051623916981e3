#include "shell/placement_geometry.h"

#include <algorithm>

namespace orv::placement {

Rect Rect::intersected(const Rect& r) const {
    const int left = std::max(x, r.x), top = std::max(y, r.y);
    const int w = std::min(right(), r.right()) - left, h = std::min(bottom(), r.bottom()) - top;
    if (w <= 0 || h <= 0) return {left, top, 0, 0};
    return {left, top, w, h};
}

int64_t Distance(Point a, Point b) {
    const int64_t dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

std::vector<Rect> Uncovered(const Rect& strip, const std::vector<Rect>& covers) {
    if (strip.empty()) return {};
    // The strip in bands between the covers' top and bottom edges; in each band, the spans
    // between the covers' left and right edges that no cover takes.
    std::vector<int> ys = {strip.y, strip.bottom()};
    std::vector<Rect> inside;
    for (const Rect& c : covers) {
        const Rect common = c.intersected(strip);
        if (common.empty()) continue;
        inside.push_back(common);
        ys.push_back(common.y);
        ys.push_back(common.bottom());
    }
    if (inside.empty()) return {strip};
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    std::vector<Rect> pieces;
    std::vector<std::pair<int, int>> spans;
    for (size_t b = 0; b + 1 < ys.size(); ++b) {
        const int top = ys[b], bottom = ys[b + 1];
        spans.clear();
        for (const Rect& c : inside)
            if (c.y <= top && c.bottom() >= bottom) spans.emplace_back(c.x, c.right());
        std::sort(spans.begin(), spans.end());
        int x = strip.x;
        for (const auto& [left, right] : spans) {
            if (left > x) pieces.push_back({x, top, left - x, bottom - top});
            x = std::max(x, right);
        }
        if (x < strip.right()) pieces.push_back({x, top, strip.right() - x, bottom - top});
    }
    return pieces;
}

int64_t AreaLeft(const std::vector<Rect>& pieces, const Rect& cover) {
    int64_t left = 0;
    for (const Rect& p : pieces) left += p.area() - p.intersected(cover).area();
    return left;
}

int64_t AreaOf(const std::vector<Rect>& pieces) {
    int64_t area = 0;
    for (const Rect& p : pieces) area += p.area();
    return area;
}

}  // namespace orv::placement
