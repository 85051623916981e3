#include "shell/placement_geometry.h"

#include <algorithm>
#include <array>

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

int64_t UncoveredArea(const Rect& strip, const std::vector<Rect>& covers) {
    if (strip.empty()) return 0;
    // Few covers meet a strip: their parts inside it, on the stack, in bands as Uncovered does.
    constexpr size_t kFew = 16;
    std::array<Rect, kFew> inside;
    size_t n = 0;
    for (const Rect& c : covers) {
        const Rect common = c.intersected(strip);
        if (common.empty()) continue;
        if (n == kFew) return AreaOf(Uncovered(strip, covers));
        inside[n++] = common;
    }
    if (n == 0) return strip.area();
    std::array<int, 2 * kFew + 2> ys;
    size_t m = 0;
    ys[m++] = strip.y;
    ys[m++] = strip.bottom();
    for (size_t k = 0; k < n; ++k) {
        ys[m++] = inside[k].y;
        ys[m++] = inside[k].bottom();
    }
    std::sort(ys.begin(), ys.begin() + static_cast<std::ptrdiff_t>(m));
    m = static_cast<size_t>(std::unique(ys.begin(), ys.begin() + static_cast<std::ptrdiff_t>(m)) - ys.begin());
    int64_t area = 0;
    std::array<std::pair<int, int>, kFew> spans;
    for (size_t b = 0; b + 1 < m; ++b) {
        const int top = ys[b], bottom = ys[b + 1];
        size_t count = 0;
        for (size_t k = 0; k < n; ++k)
            if (inside[k].y <= top && inside[k].bottom() >= bottom) spans[count++] = {inside[k].x, inside[k].right()};
        std::sort(spans.begin(), spans.begin() + static_cast<std::ptrdiff_t>(count));
        int x = strip.x;
        int64_t open = 0;
        for (size_t k = 0; k < count; ++k) {
            if (spans[k].first > x) open += spans[k].first - x;
            x = std::max(x, spans[k].second);
        }
        if (x < strip.right()) open += strip.right() - x;
        area += open * (bottom - top);
    }
    return area;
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
