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
constexpr const char* kUserDragged = "orvUserDragged";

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
        case QEvent::Move:
            if (frame->property(kHeld).toBool()) frame->setProperty(kUserDragged, true);
            break;
        default:
            break;
    }
}

bool UserSized(const QMdiSubWindow* frame) { return frame && frame->property(kUserSized).toBool(); }

bool UserDragged(const QMdiSubWindow* frame) { return frame && frame->property(kUserDragged).toBool(); }

void MarkUserSized(QMdiSubWindow* frame) { frame->setProperty(kUserSized, true); }

int TitleBarHeight(const QMdiSubWindow* frame) {
    // The frame lays its window out below the title bar; before that, its margins say where.
    if (!frame) return 0;
    if (const QWidget* w = frame->widget(); w && w->y() > 0) return w->y();
    return frame->contentsMargins().top();
}

namespace {

// A covered title bar hides what the window is and where to take hold of it: each of its pixels
// weighs more than any window's whole content, so a place that buries no title bar wins over
// every place that buries one.
constexpr int64_t kTitleWeight = int64_t{1} << 32;

int64_t AreaOf(const QRect& r) { return r.isEmpty() ? 0 : static_cast<int64_t>(r.width()) * r.height(); }

QRect TitleOf(const StandingFrame& f) { return QRect(f.rect.topLeft(), QSize(f.rect.width(), f.title)); }

// How Rect, a window above Other, and Other cover one another: the area they share, the part of
// Other's title bar in it weighing kTitleWeight times as much.
int64_t Coverage(const QRect& rect, const StandingFrame& other) {
    const QRect common = rect.intersected(other.rect);
    if (common.isEmpty()) return 0;
    return AreaOf(common) + kTitleWeight * AreaOf(common.intersected(TitleOf(other)));
}

// How Rect, a window above Others, and Others cover one another, counted once per other window.
// The sum only grows, so the count stops once it passes Enough: the caller only needs to know it
// is more than that.
int64_t CoveredArea(const QRect& rect, const std::vector<StandingFrame>& others,
                    int64_t enough = std::numeric_limits<int64_t>::max()) {
    int64_t covered = 0;
    for (const StandingFrame& o : others) {
        covered += Coverage(rect, o);
        if (covered > enough) break;
    }
    return covered;
}

// The area of the title bars of Others that Rect, a window above them, covers.
int64_t CoveredTitles(const QRect& rect, const std::vector<StandingFrame>& others) {
    int64_t covered = 0;
    for (const StandingFrame& o : others) covered += AreaOf(rect.intersected(TitleOf(o)));
    return covered;
}

std::vector<QRect> RectsOf(const std::vector<StandingFrame>& frames) {
    std::vector<QRect> rects;
    rects.reserve(frames.size());
    for (const StandingFrame& f : frames) rects.push_back(f.rect);
    return rects;
}

int64_t Distance(QPoint a, QPoint b) {
    const int64_t dx = a.x() - b.x(), dy = a.y() - b.y();
    return dx * dx + dy * dy;
}

// The places tried for a window of Size: lined up with the area's edges and with the other
// windows' edges, Gap apart, just below their title bars, and Preferred itself.
std::vector<QPoint> Candidates(QPoint preferred, QSize size, const std::vector<StandingFrame>& others,
                               const QRect& area, int gap) {
    const int maxX = std::max(area.left(), area.right() + 1 - size.width());
    const int maxY = std::max(area.top(), area.bottom() + 1 - size.height());
    std::vector<int> xs = {preferred.x(), area.left(), maxX}, ys = {preferred.y(), area.top(), maxY};
    for (const StandingFrame& f : others) {
        const QRect& o = f.rect;
        xs.insert(xs.end(), {o.right() + 1 + gap, o.left() - gap - size.width(), o.left()});
        ys.insert(ys.end(), {o.bottom() + 1 + gap, o.top() - gap - size.height(), o.top()});
        // Where room is short: on the other window's content, below its title bar.
        if (f.title > 0) ys.push_back(o.top() + f.title);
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

// Where a window of Rect's size, above Others, goes in Area: Rect itself when it lies inside Area
// clear of them; else the nearest place inside Area clear of them; else the place inside Area
// where it covers least of them, their title bars weighing most, the nearest of those.
QPoint FreeOrVisiblePlace(const QRect& rect, const std::vector<StandingFrame>& others, const QRect& area,
                          int gap) {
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

QRect PlaceOne(const FrameToPlace& f, const std::vector<StandingFrame>& others, const QRect& area, int gap) {
    if (f.flexible)
        if (const auto room = RoomiestPlace(f, RectsOf(others), area, gap)) return *room;
    return QRect(FreeOrVisiblePlace(f.rule, others, area, gap), f.rule.size());
}

struct Arrangement {
    std::vector<QRect> places;
    int64_t covered = 0;    // area where windows cover one another, title bars weighing more
    int64_t shortBy = 0;    // height the flexible frames lack of their wanted height
    int64_t moved = 0;      // squared distances from the default places
    auto Key() const { return std::tuple(covered, shortBy, moved); }
};

// Places the frames in Order (the first one, when At is given, at At) and scores the result. With
// Beaten given, only an arrangement in which no window covers another and that scores below
// Beaten is wanted: the placing stops as soon as the result cannot be one (each score only grows
// as frames are placed), and the result is then nullopt.
std::optional<Arrangement> Place(const std::vector<FrameToPlace>& frames, const std::vector<size_t>& order,
                                 std::optional<QPoint> at, const std::vector<StandingFrame>& fixed, const QRect& area,
                                 int gap, const Arrangement* beaten = nullptr) {
    Arrangement a;
    a.places.resize(frames.size());
    std::vector<StandingFrame> taken = fixed;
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
        taken.push_back({place, f.title});
    }
    return a;
}

}  // namespace

std::vector<QRect> ArrangeFrames(const std::vector<FrameToPlace>& frames, const std::vector<StandingFrame>& fixed,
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
            if (!area.contains(QRect(at, f.rule.size())) || CoveredArea(QRect(at, f.rule.size()), fixed) > 0)
                continue;
            // Only an arrangement that shows every window whole replaces the plain one: where
            // the area is too small for that, the windows keep to their default order.
            if (auto tried = Place(frames, first, at, fixed, area, gap, &best)) best = std::move(*tried);
        }
    }
    return best.places;
}

namespace {

// How much title bar and how much content the windows of Frames, bottom first, cover of one another.
struct Cover {
    int64_t titles = 0;
    int64_t content = 0;
};
Cover PairCoverage(const std::vector<StandingFrame>& frames) {
    Cover c;
    for (size_t i = 0; i < frames.size(); ++i)
        for (size_t j = i + 1; j < frames.size(); ++j) {
            const QRect common = frames[i].rect.intersected(frames[j].rect);
            if (common.isEmpty()) continue;
            c.content += AreaOf(common);
            c.titles += AreaOf(common.intersected(TitleOf(frames[i])));
        }
    return c;
}

// A place inside Area for Frame, the window at Index of Frames (bottom first), and how much title
// bar it and the others bury of one another there.
struct BuryingPlace {
    QPoint at;
    int64_t titles = 0;
};

// The place inside Area for Frame, the window at Index of Frames (bottom first), where it and the
// others bury least title bar of one another, the nearest of those, covering the least content
// of those; nothing when no place of its size lies inside Area.
std::optional<BuryingPlace> LeastBuryingPlace(const std::vector<StandingFrame>& frames, size_t index, const QRect& area,
                                              int gap) {
    const StandingFrame& frame = frames[index];
    std::vector<StandingFrame> others = frames;
    others.erase(others.begin() + static_cast<std::ptrdiff_t>(index));
    std::optional<BuryingPlace> best;
    std::tuple<int64_t, int64_t, int64_t> bestKey;
    for (const QPoint at : Candidates(frame.rect.topLeft(), frame.rect.size(), others, area, gap)) {
        StandingFrame moved = frame;
        moved.rect.moveTo(at);
        if (!area.contains(moved.rect)) continue;
        int64_t content = 0, titles = 0;
        for (size_t i = 0; i < frames.size(); ++i) {
            if (i == index) continue;
            const QRect common = moved.rect.intersected(frames[i].rect);
            if (common.isEmpty()) continue;
            content += AreaOf(common);
            titles += AreaOf(common.intersected(TitleOf(i < index ? frames[i] : moved)));
        }
        const auto key = std::tuple(titles, Distance(at, frame.rect.topLeft()), content);
        if (!best || key < bestKey) {
            best = BuryingPlace{at, titles};
            bestKey = key;
        }
    }
    return best;
}

// The place inside Area for Frame, the window at Index of Frames (bottom first), where it covers
// no title bar of the windows below it and those above it cover none of its own, the nearest,
// covering the least content of those; nothing when there is none.
std::optional<QPoint> TitleClearPlace(const std::vector<StandingFrame>& frames, size_t index, const QRect& area,
                                      int gap) {
    const auto place = LeastBuryingPlace(frames, index, area, gap);
    return place && place->titles == 0 ? std::optional<QPoint>(place->at) : std::nullopt;
}

}  // namespace

std::optional<Nudged> NudgeForTitleBars(const FrameToPlace& frame, const QRect& placed,
                                        const std::vector<StandingFrame>& standing, const QRect& area, int gap) {
    // Only a window that buries a title bar where it opens moves others.
    if (CoveredTitles(placed, standing) == 0) return std::nullopt;
    std::vector<StandingFrame> all = standing;
    all.push_back({placed, frame.title});
    const Cover plain = PairCoverage(all);
    std::optional<Nudged> best;
    std::tuple<int64_t, int64_t, int64_t, int64_t> bestKey;
    const QSize size = frame.rule.size();
    for (const QPoint at : Candidates(frame.rule.topLeft(), size, standing, area, gap)) {
        if (!area.contains(QRect(at, size))) continue;
        // The opened window lies above the others; the nudgeable windows whose title bars it
        // would bury move, one after another, to places clear of every title bar.
        std::vector<StandingFrame> now = standing;
        now.push_back({QRect(at, size), frame.title});
        int64_t moved = 0;
        for (size_t i = 0; i + 1 < now.size(); ++i) {
            if (!now[i].nudgeable || AreaOf(now.back().rect.intersected(TitleOf(now[i]))) == 0) continue;
            if (const auto to = TitleClearPlace(now, i, area, gap)) {
                moved += Distance(*to, now[i].rect.topLeft());
                now[i].rect.moveTo(*to);
            }
        }
        const Cover cover = PairCoverage(now);
        if (cover.titles >= plain.titles) continue;
        const auto key = std::tuple(cover.titles, moved, cover.content, Distance(at, frame.rule.topLeft()));
        if (!best || key < bestKey) {
            now.pop_back();
            best = Nudged{QRect(at, size), RectsOf(now)};
            bestKey = key;
        }
    }
    return best;
}

bool TitleBarsClear(const std::vector<StandingFrame>& frames, size_t index) {
    for (size_t i = 0; i < frames.size(); ++i) {
        if (i == index) continue;
        const QRect common = frames[index].rect.intersected(frames[i].rect);
        if (!common.isEmpty() && AreaOf(common.intersected(TitleOf(i < index ? frames[i] : frames[index]))) > 0)
            return false;
    }
    return true;
}

QPoint ClearPlaceInside(const std::vector<StandingFrame>& frames, size_t index, const QRect& area, int gap) {
    if (const auto place = LeastBuryingPlace(frames, index, area, gap)) return place->at;
    const QRect& r = frames[index].rect;
    return {std::clamp(r.x(), area.left(), std::max(area.left(), area.right() + 1 - r.width())),
            std::clamp(r.y(), area.top(), std::max(area.top(), area.bottom() + 1 - r.height()))};
}

}  // namespace orv
