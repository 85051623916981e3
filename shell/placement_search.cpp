#include "shell/placement_search.h"

#include <algorithm>
#include <limits>
#include <tuple>

namespace orv::placement {
namespace {

// The step of the grid searched where no place lined up with the frames keeps every title bar seen.
constexpr int kGridStep = 8;

// The area two rectangles share. The searches call it millions of times: it is this file's own,
// so that it is inlined whatever the rest of the program is compiled with.
int64_t Common(const Rect& a, const Rect& b) {
    const int w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const int h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? int64_t{w} * h : 0;
}

// The places tried for a frame of Size: Preferred itself; lined up with the area's edges and with
// the other frames' edges, Gap apart; just below their title bars; and where a quarter of a title
// bar the frame covers stays visible at its left or its right end. Each once, in the order of its
// first appearance, kept inside the area.
std::vector<Point> Candidates(Point preferred, Size size, int ownTitle, const std::vector<Standing>& others,
                              const Rect& area, int gap, bool partial) {
    const int maxX = std::max(area.x, area.right() - size.width);
    const int maxY = std::max(area.y, area.bottom() - size.height);
    std::vector<int> xs = {preferred.x, area.x, maxX}, ys = {preferred.y, area.y, maxY};
    for (const Standing& f : others) {
        const Rect& o = f.rect;
        xs.insert(xs.end(), {o.right() + gap, o.x - gap - size.width, o.x});
        ys.insert(ys.end(), {o.bottom() + gap, o.y - gap - size.height, o.y});
        // The edges of the places clear of its title bar, exactly: beside it, above it, and (for
        // the frame's own title bar, under a frame above it) just above it.
        if (partial) {
            xs.insert(xs.end(), {o.right(), o.x - size.width});
            ys.insert(ys.end(), {o.bottom(), o.y - size.height, o.y - ownTitle});
        }
        // Where room is short: on the other frame's content, below its title bar.
        if (f.title > 0) ys.push_back(o.y + f.title);
        if (partial) {
            // A quarter of the other's title bar left of the frame, or right of it; a quarter of
            // the frame's own left of the other, or right of it; the top quarter of the other's.
            const int quarter = (o.width + 3) / 4, own = (size.width + 3) / 4;
            xs.insert(xs.end(), {o.x + quarter, o.right() - quarter - size.width, o.right() - size.width,
                                 o.x - own, o.right() - size.width + own});
            ys.push_back(o.y + (f.title + 3) / 4);
        }
    }
    const auto firstOfEach = [](std::vector<int>& v, int low, int high) {
        std::vector<std::pair<int, size_t>> found;
        found.reserve(v.size());
        for (size_t i = 0; i < v.size(); ++i) found.emplace_back(std::clamp(v[i], low, high), i);
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
                    found.end());
        std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        v.clear();
        for (const auto& f : found) v.push_back(f.first);
    };
    firstOfEach(xs, area.x, maxX);
    firstOfEach(ys, area.y, maxY);
    std::vector<Point> points;
    points.reserve(xs.size() * ys.size());
    for (int x : xs)
        for (int y : ys) points.push_back({x, y});
    return points;
}

// The title bars around one frame of a stack, measured once for all the places the frame may take:
// for each frame below it, what of its title bar shows without it; the frames above it.
struct Surroundings {
    struct Below {
        Rect title;              // its title bar
        std::vector<Rect> seen;  // its title bar's visible pieces, the moving frame left out
        int64_t seenArea = 0;
        int64_t whole = 0;
        bool hiddenAnyway = false;  // less than a quarter visible whatever the frame does
    };
    std::vector<Below> below;
    std::vector<Rect> above;
    std::vector<Rect> others;
};

Surroundings Survey(const std::vector<Standing>& stack, size_t index, const Rect& area) {
    Surroundings s;
    for (size_t i = 0; i < stack.size(); ++i) {
        if (i == index) continue;
        s.others.push_back(stack[i].rect);
        if (i > index) {
            s.above.push_back(stack[i].rect);
            continue;
        }
        std::vector<Rect> covers;
        for (size_t j = i + 1; j < stack.size(); ++j)
            if (j != index) covers.push_back(stack[j].rect);
        Surroundings::Below b;
        const Rect title = TitleBarOf(stack[i].rect, stack[i].title);
        b.title = title;
        b.whole = title.area();
        b.seen = Uncovered(title.intersected(area), covers);
        b.seenArea = AreaOf(b.seen);
        b.hiddenAnyway = !QuarterVisible(b.seenArea, b.whole);
        s.below.push_back(std::move(b));
    }
    return s;
}

// Beaten: the best so far; a place that buries more than it is not measured further (its content
// is left at the most there is).
Burying Measure(const Surroundings& s, const Rect& at, int title, const Rect& area, const Burying* beaten = nullptr) {
    Burying b;
    for (const Surroundings::Below& below : s.below) {
        const int64_t over = Common(below.title, at);
        if (over == 0) continue;
        b.overlap += over;
        int64_t seen = below.seenArea;
        for (const Rect& piece : below.seen) seen -= Common(piece, at);
        b.titles += below.seenArea - seen;
        if (!below.hiddenAnyway && !QuarterVisible(seen, below.whole)) ++b.hidden;
    }
    // What the frame buries of those below only grows with its own title bar: already beaten, it
    // is not measured further.
    if (beaten && std::tie(b.hidden, b.titles, b.overlap) > std::tie(beaten->hidden, beaten->titles, beaten->overlap)) {
        b.content = std::numeric_limits<int64_t>::max();
        return b;
    }
    const Rect own = TitleBarOf(at, title);
    const int64_t seen = UncoveredArea(own.intersected(area), s.above);
    b.titles += own.area() - seen;
    if (!QuarterVisible(seen, own.area())) ++b.hidden;
    for (const Rect& a : s.above) b.overlap += Common(a, own);
    if (beaten && std::tie(b.hidden, b.titles, b.overlap) > std::tie(beaten->hidden, beaten->titles, beaten->overlap)) {
        b.content = std::numeric_limits<int64_t>::max();
        return b;
    }
    for (const Rect& o : s.others) b.content += Common(o, at);
    return b;
}

}  // namespace

std::vector<Point> PlacesToTry(const std::vector<Standing>& stack, size_t index, Point from, const Rect& area, int gap) {
    std::vector<Standing> others = stack;
    others.erase(others.begin() + static_cast<std::ptrdiff_t>(index));
    return Candidates(from, stack[index].rect.size(), stack[index].title, others, area, gap, true);
}

Burying BuryingAt(const std::vector<Standing>& stack, size_t index, const Rect& area) {
    return Measure(Survey(stack, index, area), stack[index].rect, stack[index].title, area);
}

bool TitleBarSeen(const std::vector<Standing>& stack, size_t index, const Rect& area) {
    std::vector<Rect> above;
    for (size_t j = index + 1; j < stack.size(); ++j) above.push_back(stack[j].rect);
    const Rect title = TitleBarOf(stack[index].rect, stack[index].title);
    return QuarterVisible(UncoveredArea(title.intersected(area), above), title.area());
}

Point LeastBuryingPlace(const std::vector<Standing>& stack, size_t index, Point from, const Rect& area, int gap,
                        Priority priority) {
    const Size size = stack[index].rect.size();
    if (size.width > area.width || size.height > area.height) return area.topLeft();
    std::vector<Standing> others = stack;
    others.erase(others.begin() + static_cast<std::ptrdiff_t>(index));
    const Surroundings s = Survey(stack, index, area);
    const int title = stack[index].title;
    const auto keyOf = [priority](const Burying& b, int64_t distance) {
        switch (priority) {
            case Priority::Nearest: return std::tuple(b.hidden, b.titles, b.overlap, distance, b.content);
            case Priority::Clear: return std::tuple(b.hidden, b.titles, b.overlap, b.content, distance);
            case Priority::Shown: break;
        }
        return std::tuple(b.hidden, distance, b.titles, b.overlap, b.content);
    };
    const std::vector<Point> candidates = Candidates(from, size, title, others, area, gap, true);
    // Among equals, the place found first. Once a place buries nothing (and, for a window opening,
    // covers nothing), only a nearer one can win: the others are not measured.
    std::optional<Point> best;
    std::tuple<int, int64_t, int64_t, int64_t, int64_t> bestKey;
    Burying bestBurying;
    bool perfect = false;
    int64_t perfectDistance = 0;
    for (const Point at : candidates) {
        const int64_t distance = Distance(at, from);
        if (perfect && distance > perfectDistance) continue;
        // (Moving least first, a place that buries more title bar than the best may still win.)
        const Burying b = Measure(s, Rect::At(at, size), title, area,
                                  best && priority != Priority::Shown ? &bestBurying : nullptr);
        const auto key = keyOf(b, distance);
        if (best && !(key < bestKey)) continue;
        best = at;
        bestKey = key;
        bestBurying = b;
        if (b.hidden == 0 && (priority == Priority::Shown || (b.titles == 0 && b.overlap == 0 &&
                                                              (priority == Priority::Nearest || b.content == 0)))) {
            perfect = true;
            perfectDistance = distance;
        }
    }
    const auto consider = [&](Point at) {
        const Burying b = Measure(s, Rect::At(at, size), title, area, priority == Priority::Shown ? nullptr : &bestBurying);
        const auto key = keyOf(b, Distance(at, from));
        if (key < bestKey) {
            best = at;
            bestKey = key;
            bestBurying = b;
        }
    };
    // Where every such place leaves a title bar hidden: the places where the frame leaves exactly a
    // quarter of a title bar below it visible, the others over it as they stand, along the lines
    // of those places; then the whole area on a grid.
    if (best && std::get<0>(bestKey) > 0) {
        const int maxX = std::max(area.x, area.right() - size.width);
        const int maxY = std::max(area.y, area.bottom() - size.height);
        std::vector<int> xs, ys;
        for (const Point at : candidates) {
            if (std::find(xs.begin(), xs.end(), at.x) == xs.end()) xs.push_back(at.x);
            if (std::find(ys.begin(), ys.end(), at.y) == ys.end()) ys.push_back(at.y);
        }
        for (const Surroundings::Below& below : s.below) {
            if (below.hiddenAnyway) continue;
            const Rect& t = below.title;
            const auto seen = [&](Point at) { return QuarterVisible(AreaLeft(below.seen, Rect::At(at, size)), below.whole); };
            // The last place, from Low toward High, where the title bar still shows a quarter.
            const auto edge = [&](int low, int high, const auto& at) {
                if (!seen(at(low))) return low;
                const int step = high > low ? 1 : -1;
                while (low != high) {
                    const int mid = low + (high - low + step) / 2;
                    if (seen(at(mid)))
                        low = mid;
                    else
                        high = mid - step;
                }
                return low;
            };
            for (int x : xs) {
                // The frame's top edge in the title bar, moving up; its bottom edge, moving down.
                const auto atX = [&](int y) { return Point{x, y}; };
                for (const int y : {edge(std::min(t.bottom(), maxY), std::max(t.y, area.y), atX),
                                    edge(std::max(t.y - size.height, area.y), std::min(t.bottom() - size.height, maxY), atX)})
                    if (y >= area.y && y <= maxY) consider({x, y});
            }
            for (int y : ys) {
                const auto atY = [&](int x) { return Point{x, y}; };
                for (const int x : {edge(std::min(t.right(), maxX), std::max(t.x, area.x), atY),
                                    edge(std::max(t.x - size.width, area.x), std::min(t.right() - size.width, maxX), atY)})
                    if (x >= area.x && x <= maxX) consider({x, y});
            }
        }
    }
    if (best && std::get<0>(bestKey) > 0) {
        for (int y = area.y;; y = std::min(y + kGridStep, area.bottom() - size.height)) {
            for (int x = area.x;; x = std::min(x + kGridStep, area.right() - size.width)) {
                consider({x, y});
                if (x >= area.right() - size.width) break;
            }
            if (y >= area.bottom() - size.height) break;
        }
    }
    return best ? *best : from;
}

// ---------------------------------------------------------------------------------------------
// The arrangement of the frames at the placement rules' places.
// ---------------------------------------------------------------------------------------------

namespace {

// A covered title bar hides what the window is and where to take hold of it: each of its pixels
// weighs more than any frame's whole content, so a place that buries no title bar wins over every
// place that buries one.
constexpr int64_t kTitleWeight = int64_t{1} << 32;

// How Rect, a frame above Other, and Other cover one another: the area they share, the part of
// Other's title bar in it weighing kTitleWeight times as much.
int64_t Coverage(const Rect& rect, const Standing& other) {
    const Rect common = rect.intersected(other.rect);
    if (common.empty()) return 0;
    return common.area() + kTitleWeight * common.intersected(TitleBarOf(other.rect, other.title)).area();
}

// How Rect, above Others, and Others cover one another, counted once per other frame. The sum
// only grows, so the count stops once it passes Enough.
int64_t CoveredArea(const Rect& rect, const std::vector<Standing>& others,
                    int64_t enough = std::numeric_limits<int64_t>::max()) {
    int64_t covered = 0;
    for (const Standing& o : others) {
        covered += Coverage(rect, o);
        if (covered > enough) break;
    }
    return covered;
}

bool Holds(const Rect& area, Point p) { return p.x >= area.x && p.x < area.right() && p.y >= area.y && p.y < area.bottom(); }

// Where a frame of Rect's size, above Others, goes in Area: Rect itself when it lies inside Area
// clear of them; else the nearest place inside Area clear of them; else the place inside Area
// where it covers least of them, their title bars weighing most, the nearest of those.
Point FreeOrVisiblePlace(const Rect& rect, const std::vector<Standing>& others, const Rect& area, int gap) {
    if (area.contains(rect) && CoveredArea(rect, others) == 0) return rect.topLeft();
    Point best = rect.topLeft();
    int64_t bestCovered = -1, bestDistance = 0;
    for (const Point at : Candidates(rect.topLeft(), rect.size(), 0, others, area, gap, false)) {
        const int64_t distance = Distance(at, rect.topLeft());
        if (bestCovered == 0 && distance >= bestDistance) continue;
        const int64_t covered = CoveredArea(Rect::At(at, rect.size()), others,
                                            bestCovered < 0 ? std::numeric_limits<int64_t>::max() : bestCovered);
        if (bestCovered < 0 || covered < bestCovered || (covered == bestCovered && distance < bestDistance)) {
            best = at;
            bestCovered = covered;
            bestDistance = distance;
        }
    }
    return best;
}

// The tallest rectangle of Width (narrowed by the area's right edge, not below MinWidth) with its
// top-left corner at At that keeps Gap from every other frame; empty when At lies in one's way.
Rect FreeColumn(Point at, int width, int minWidth, const std::vector<Rect>& others, const Rect& area, int gap) {
    const int w = std::min(width, area.right() - at.x);
    if (w < minWidth || !Holds(area, at)) return {};
    int bottom = area.bottom();
    for (const Rect& o : others) {
        const Rect kept{o.x - gap, o.y - gap, o.width + 2 * gap, o.height + 2 * gap};
        if (kept.right() <= at.x || kept.x >= at.x + w || kept.bottom() <= at.y) continue;
        if (kept.y <= at.y) return {};
        bottom = std::min(bottom, kept.y);
    }
    return {at.x, at.y, w, bottom - at.y};
}

std::vector<Rect> RectsOf(const std::vector<Standing>& frames) {
    std::vector<Rect> rects;
    rects.reserve(frames.size());
    for (const Standing& f : frames) rects.push_back(f.rect);
    return rects;
}

// The free rectangle for a flexible frame with the most of its wanted height, then the widest,
// then the nearest its rules' place; nothing when none is at least its minimum size.
std::optional<Rect> RoomiestPlace(const RuleFrame& f, const std::vector<Rect>& others, const Rect& area, int gap) {
    std::vector<int> xs = {f.rule.x, area.x}, ys = {f.rule.y, area.y};
    for (const Rect& o : others) {
        xs.insert(xs.end(), {o.right() + gap, o.x});
        ys.insert(ys.end(), {o.bottom() + gap, o.y});
    }
    std::optional<Rect> best;
    int64_t bestDistance = 0;
    for (int x : xs) {
        for (int y : ys) {
            Rect free = FreeColumn({x, y}, f.rule.width, f.minSize.width, others, area, gap);
            if (free.empty() || free.height < f.minSize.height) continue;
            free.height = std::min(free.height, f.wanted);
            const int64_t distance = Distance(free.topLeft(), f.rule.topLeft());
            if (!best || std::tuple(-free.height, -free.width, distance) <
                             std::tuple(-best->height, -best->width, bestDistance)) {
                best = free;
                bestDistance = distance;
            }
        }
    }
    return best;
}

Rect PlaceOne(const RuleFrame& f, const std::vector<Standing>& others, const Rect& area, int gap) {
    if (f.flexible)
        if (const auto room = RoomiestPlace(f, RectsOf(others), area, gap)) return *room;
    return Rect::At(FreeOrVisiblePlace(f.rule, others, area, gap), f.rule.size());
}

struct Arrangement {
    std::vector<Rect> places;
    int64_t covered = 0;  // area where frames cover one another, title bars weighing more
    int64_t shortBy = 0;  // height the flexible frames lack of their wanted height
    int64_t moved = 0;    // squared distances from the rules' places
    auto Key() const { return std::tuple(covered, shortBy, moved); }
};

// Places the frames in Order (the first one, when At is given, at At) and scores the result. With
// Beaten given, only an arrangement in which no frame covers another and that scores below Beaten
// is wanted: the placing stops as soon as the result cannot be one, and the result is then nullopt.
std::optional<Arrangement> Place(const std::vector<RuleFrame>& frames, const std::vector<size_t>& order,
                                 std::optional<Point> at, const std::vector<Standing>& fixed, const Rect& area, int gap,
                                 const Arrangement* beaten = nullptr) {
    Arrangement a;
    a.places.resize(frames.size());
    std::vector<Standing> taken = fixed;
    taken.reserve(fixed.size() + order.size());
    for (size_t i : order) {
        const RuleFrame& f = frames[i];
        const Rect place = at ? Rect::At(*at, f.rule.size()) : PlaceOne(f, taken, area, gap);
        at.reset();
        a.covered += CoveredArea(place, taken);
        if (f.flexible) a.shortBy += std::max(0, f.wanted - place.height);
        a.moved += Distance(place.topLeft(), f.rule.topLeft());
        if (beaten && (a.covered > 0 || a.Key() >= beaten->Key())) return std::nullopt;
        a.places[i] = place;
        taken.push_back({place, f.title});
    }
    return a;
}

}  // namespace

std::vector<Rect> ArrangeAtRules(const std::vector<RuleFrame>& frames, const std::vector<Standing>& fixed,
                                 const Rect& area, int gap) {
    // Flexible frames take what the others leave.
    std::vector<size_t> order;
    for (size_t i = 0; i < frames.size(); ++i)
        if (!frames[i].flexible) order.push_back(i);
    for (size_t i = 0; i < frames.size(); ++i)
        if (frames[i].flexible) order.push_back(i);
    Arrangement best = *Place(frames, order, std::nullopt, fixed, area, gap);
    if (best.covered == 0 && best.shortBy == 0) return best.places;
    for (size_t k = 0; k < order.size(); ++k) {
        if (frames[order[k]].flexible) continue;
        std::vector<size_t> first = order;
        std::rotate(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(k),
                    first.begin() + static_cast<std::ptrdiff_t>(k) + 1);
        const RuleFrame& f = frames[first[0]];
        for (const Point at : Candidates(f.rule.topLeft(), f.rule.size(), 0, fixed, area, gap, false)) {
            const Rect r = Rect::At(at, f.rule.size());
            if (!area.contains(r) || CoveredArea(r, fixed) > 0) continue;
            // Only an arrangement that shows every frame whole replaces the plain one: where the
            // area is too small for that, the frames keep to their rules' order.
            if (auto tried = Place(frames, first, at, fixed, area, gap, &best)) best = std::move(*tried);
        }
    }
    return best.places;
}

}  // namespace orv::placement
