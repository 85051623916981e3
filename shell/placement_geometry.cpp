#include "shell/placement_geometry.h"

#include <algorithm>
#include <array>

namespace orv::placement {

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

namespace {

// The part of A inside B as left, top, right and bottom edges; false when they do not meet. The
// placement searches call it millions of times: it is this file's own, so that it is inlined
// whatever the rest of the program is compiled with.
struct Edges {
    int left, top, right, bottom;
};
bool Clip(const Rect& a, const Rect& b, Edges& out) {
    out = {std::max(a.x, b.x), std::max(a.y, b.y), std::min(a.x + a.width, b.x + b.width),
           std::min(a.y + a.height, b.y + b.height)};
    return out.left < out.right && out.top < out.bottom;
}

}  // namespace

int64_t UncoveredArea(const Rect& strip, const std::vector<Rect>& covers) {
    if (strip.width <= 0 || strip.height <= 0) return 0;
    // Few covers meet a strip: their parts inside it, on the stack, in bands as Uncovered does.
    constexpr size_t kFew = 16;
    std::array<Edges, kFew> inside;
    size_t n = 0;
    for (const Rect& c : covers) {
        Edges common;
        if (!Clip(c, strip, common)) continue;
        if (n == kFew) return AreaOf(Uncovered(strip, covers));
        inside[n++] = common;
    }
    if (n == 0) return int64_t{strip.width} * strip.height;
    std::array<int, 2 * kFew + 2> ys;
    size_t m = 0;
    ys[m++] = strip.y;
    ys[m++] = strip.y + strip.height;
    for (size_t k = 0; k < n; ++k) {
        ys[m++] = inside[k].top;
        ys[m++] = inside[k].bottom;
    }
    std::sort(ys.begin(), ys.begin() + static_cast<std::ptrdiff_t>(m));
    m = static_cast<size_t>(std::unique(ys.begin(), ys.begin() + static_cast<std::ptrdiff_t>(m)) - ys.begin());
    int64_t area = 0;
    std::array<std::pair<int, int>, kFew> spans;
    for (size_t b = 0; b + 1 < m; ++b) {
        const int top = ys[b], bottom = ys[b + 1];
        size_t count = 0;
        for (size_t k = 0; k < n; ++k)
            if (inside[k].top <= top && inside[k].bottom >= bottom) spans[count++] = {inside[k].left, inside[k].right};
        std::sort(spans.begin(), spans.begin() + static_cast<std::ptrdiff_t>(count));
        int x = strip.x;
        const int end = strip.x + strip.width;
        int64_t open = 0;
        for (size_t k = 0; k < count; ++k) {
            if (spans[k].first > x) open += spans[k].first - x;
            x = std::max(x, spans[k].second);
        }
        if (x < end) open += end - x;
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
