#include "shell/frame_fitting.h"

#include <QEvent>
#include <QMdiSubWindow>
#include <QVariant>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <tuple>

namespace orv {
namespace {

constexpr const char* kHeld = "orvMouseHeld";
constexpr const char* kUserSized = "orvUserSized";

}  // namespace

void WatchUserSizing(QMdiSubWindow* frame, const QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            frame->setProperty(kHeld, true);
            break;
        case QEvent::MouseButtonRelease:
            frame->setProperty(kHeld, false);
            break;
        case QEvent::Resize:
            if (frame->property(kHeld).toBool()) frame->setProperty(kUserSized, true);
            break;
        default:
            break;
    }
}

bool UserSized(const QMdiSubWindow* frame) { return frame && frame->property(kUserSized).toBool(); }

namespace {

// Area of Rect that Others cover, counted once per window that covers it. The sum only grows, so
// the count stops once it passes Enough: the caller only needs to know it is more than that.
int64_t CoveredArea(const QRect& rect, const std::vector<QRect>& others,
                    int64_t enough = std::numeric_limits<int64_t>::max()) {
    int64_t covered = 0;
    for (const QRect& o : others) {
        const QRect common = rect.intersected(o);
        if (!common.isEmpty()) covered += static_cast<int64_t>(common.width()) * common.height();
        if (covered > enough) break;
    }
    return covered;
}

int64_t Distance(QPoint a, QPoint b) {
    const int64_t dx = a.x() - b.x(), dy = a.y() - b.y();
    return dx * dx + dy * dy;
}

// The places tried for a window of Size: lined up with the area's edges and with the other
// windows' edges, Gap apart, and Preferred itself.
std::vector<QPoint> Candidates(QPoint preferred, QSize size, const std::vector<QRect>& others, const QRect& area,
                               int gap) {
    const int maxX = std::max(area.left(), area.right() + 1 - size.width());
    const int maxY = std::max(area.top(), area.bottom() + 1 - size.height());
    std::vector<int> xs = {preferred.x(), area.left(), maxX}, ys = {preferred.y(), area.top(), maxY};
    for (const QRect& o : others) {
        xs.insert(xs.end(), {o.right() + 1 + gap, o.left() - gap - size.width(), o.left()});
        ys.insert(ys.end(), {o.bottom() + 1 + gap, o.top() - gap - size.height(), o.top()});
    }
    // Many lines coincide once kept inside the area; each place is tried once, in the order of
    // its first appearance (the searches keep the first of equals).
    const auto firstOfEach = [](std::vector<int>& v, int low, int high) {
        std::vector<int> kept;
        for (int c : v)
            if (c = std::clamp(c, low, high); std::find(kept.begin(), kept.end(), c) == kept.end()) kept.push_back(c);
        v.swap(kept);
    };
    firstOfEach(xs, area.left(), maxX);
    firstOfEach(ys, area.top(), maxY);
    std::vector<QPoint> points;
    points.reserve(xs.size() * ys.size());
    for (int x : xs)
        for (int y : ys) points.emplace_back(x, y);
    return points;
}

// Where a window of Rect's size goes in Area among Others: Rect itself when it lies inside Area
// clear of them; else the nearest place inside Area clear of them; else the place inside Area
// they cover least, the nearest of those.
QPoint FreeOrVisiblePlace(const QRect& rect, const std::vector<QRect>& others, const QRect& area, int gap) {
    if (area.contains(rect) && CoveredArea(rect, others) == 0) return rect.topLeft();
    QPoint best = rect.topLeft();
    int64_t bestCovered = -1, bestDistance = 0;
    for (const QPoint at : Candidates(rect.topLeft(), rect.size(), others, area, gap)) {
        const int64_t distance = Distance(at, rect.topLeft());
        // Nothing covers less than nothing: once a clear place is found, only a nearer one counts.
        if (bestCovered == 0 && distance >= bestDistance) continue;
        const int64_t covered = CoveredArea(QRect(at, rect.size()), others,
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
// top-left corner at At that keeps Gap from every other window; empty when At lies in one's way.
QRect FreeColumn(QPoint at, int width, int minWidth, const std::vector<QRect>& others, const QRect& area, int gap) {
    const int w = std::min(width, area.right() + 1 - at.x());
    if (w < minWidth || !area.contains(at)) return {};
    int bottom = area.bottom();
    for (const QRect& o : others) {
        const QRect kept = o.adjusted(-gap, -gap, gap, gap);
        if (kept.right() < at.x() || kept.left() >= at.x() + w || kept.bottom() < at.y()) continue;
        if (kept.top() <= at.y()) return {};
        bottom = std::min(bottom, kept.top() - 1);
    }
    return QRect(at.x(), at.y(), w, bottom - at.y() + 1);
}

// The free rectangle for a flexible frame with the most of its wanted height, then the widest,
// then the nearest its default place; nothing when none is at least its minimum size.
std::optional<QRect> RoomiestPlace(const FrameToPlace& f, const std::vector<QRect>& others, const QRect& area,
                                   int gap) {
    std::vector<int> xs = {f.rule.x(), area.left()}, ys = {f.rule.y(), area.top()};
    for (const QRect& o : others) {
        xs.insert(xs.end(), {o.right() + 1 + gap, o.left()});
        ys.insert(ys.end(), {o.bottom() + 1 + gap, o.top()});
    }
    std::optional<QRect> best;
    int64_t bestDistance = 0;
    for (int x : xs) {
        for (int y : ys) {
            QRect free = FreeColumn(QPoint(x, y), f.rule.width(), f.minSize.width(), others, area, gap);
            if (free.isEmpty() || free.height() < f.minSize.height()) continue;
            free.setHeight(std::min(free.height(), f.wanted));
            const int64_t distance = Distance(free.topLeft(), f.rule.topLeft());
            if (!best || std::tuple(-free.height(), -free.width(), distance) <
                             std::tuple(-best->height(), -best->width(), bestDistance)) {
                best = free;
                bestDistance = distance;
            }
        }
    }
    return best;
}

QRect PlaceOne(const FrameToPlace& f, const std::vector<QRect>& others, const QRect& area, int gap) {
    if (f.flexible)
        if (const auto room = RoomiestPlace(f, others, area, gap)) return *room;
    return QRect(FreeOrVisiblePlace(f.rule, others, area, gap), f.rule.size());
}

struct Arrangement {
    std::vector<QRect> places;
    int64_t covered = 0;    // area where windows cover one another
    int64_t shortBy = 0;    // height the flexible frames lack of their wanted height
    int64_t moved = 0;      // squared distances from the default places
    auto Key() const { return std::tuple(covered, shortBy, moved); }
};

// Places the frames in Order (the first one, when At is given, at At) and scores the result. With
// Beaten given, only an arrangement in which no window covers another and that scores below
// Beaten is wanted: the placing stops as soon as the result cannot be one (each score only grows
// as frames are placed), and the result is then nullopt.
std::optional<Arrangement> Place(const std::vector<FrameToPlace>& frames, const std::vector<size_t>& order,
                                 std::optional<QPoint> at, const std::vector<QRect>& fixed, const QRect& area,
                                 int gap, const Arrangement* beaten = nullptr) {
    Arrangement a;
    a.places.resize(frames.size());
    std::vector<QRect> taken = fixed;
    taken.reserve(fixed.size() + order.size());
    for (size_t i : order) {
        const FrameToPlace& f = frames[i];
        QRect place = at ? QRect(*at, f.rule.size()) : PlaceOne(f, taken, area, gap);
        at.reset();
        a.covered += CoveredArea(place, taken);
        if (f.flexible) a.shortBy += std::max(0, f.wanted - place.height());
        a.moved += Distance(place.topLeft(), f.rule.topLeft());
        if (beaten && (a.covered > 0 || a.Key() >= beaten->Key())) return std::nullopt;
        a.places[i] = place;
        taken.push_back(place);
    }
    return a;
}

}  // namespace

std::vector<QRect> ArrangeFrames(const std::vector<FrameToPlace>& frames, const std::vector<QRect>& fixed,
                                 const QRect& area, int gap) {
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
        const FrameToPlace& f = frames[first[0]];
        for (const QPoint at : Candidates(f.rule.topLeft(), f.rule.size(), fixed, area, gap)) {
            if (!area.contains(QRect(at, f.rule.size())) || CoveredArea(QRect(at, f.rule.size()), fixed) > 0) continue;
            // Only an arrangement that shows every window whole replaces the plain one: where
            // the area is too small for that, the windows keep to their default order.
            if (auto tried = Place(frames, first, at, fixed, area, gap, &best)) best = std::move(*tried);
        }
    }
    return best.places;
}

}  // namespace orv
