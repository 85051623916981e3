#include "shell/placement_arranger.h"

#include <algorithm>
#include <bit>
#include <tuple>

namespace orv::placement {

namespace {

// Frames laid down, one bit each by their turn from the top; the top bit marks a line of the piece's
// own (its default place, the area's limits).
using Frames = uint64_t;
constexpr Frames kOwnLine = Frames{1} << 63;
// The program has eleven windows; a piece has an x line for each bit of XLines at most, and the lines
// kept for each piece at each depth grow as the cube.
constexpr size_t kMostPieces = 24;

Frames Bit(size_t turn) { return Frames{1} << turn; }
// A piece's x lines, one bit each: 3 + 2 for each frame above it.
using XLines = uint64_t;

// How much of [A, A + Length) lies in [B, B + Other).
int Shared(int a, int length, int b, int other) { return std::max(0, std::min(a + length, b + other) - std::max(a, b)); }

bool MostlyHidden(int64_t hidden, Size size) { return 2 * hidden >= int64_t{size.width} * size.height; }

// A candidate x of a piece: the frames whose edges it meets, and those that share columns with
// the piece standing there.
struct XLine {
    int at;
    Frames of;
    Frames shared;
};
// A candidate y: the frames whose edges it meets, those that share rows with the piece standing
// there, and those that share rows with its title bar.
struct YLine {
    int at;
    Frames of;
    Frames shared;
    Frames title;
};

// Lines: the sorted Before, each updated by Update, with the sorted Fresh in their places; one of
// Fresh equal to a line before is joined with it.
template <typename L, size_t N, typename Update>
void MergeInto(std::vector<L>& lines, const std::vector<L>& before, const L (&fresh)[N], Update&& update) {
    lines.clear();
    size_t f = 0;
    for (L l : before) {
        for (; f < N && fresh[f].at < l.at; ++f) {
            if (!lines.empty() && lines.back().at == fresh[f].at)
                lines.back().of |= fresh[f].of;
            else
                lines.push_back(fresh[f]);
        }
        update(l);
        for (; f < N && fresh[f].at == l.at; ++f) l.of |= fresh[f].of;
        lines.push_back(l);
    }
    for (; f < N; ++f) {
        if (!lines.empty() && lines.back().at == fresh[f].at)
            lines.back().of |= fresh[f].of;
        else
            lines.push_back(fresh[f]);
    }
}

class Arranger {
public:
    Arranger(const std::vector<Piece>& pieces, Size area, int64_t limit)
        : pieces_(pieces), area_(area), limit_(limit), n_(pieces.size()) {}

    std::optional<Arrangement> Run() {
        if (n_ > kMostPieces) return std::nullopt;
        for (const Piece& p : pieces_)
            if (p.size.width > area_.width || p.size.height > area_.height) return std::nullopt;
        for (size_t k = 0; k < n_; ++k) order_.push_back(k);
        std::stable_sort(order_.begin(), order_.end(),
                         [this](size_t a, size_t b) { return pieces_[a].level > pieces_[b].level; });
        down_.assign(n_, {});
        where_.assign(n_, {});
        distance_.assign(n_, 0);
        candidates_.resize(n_);
        least_.resize(n_ * n_);
        path_.assign(n_ + 1, 0);
        path_[0] = nextNode_++;
        lines_.resize(n_ * (n_ + 1));
        for (LineSet& set : lines_) {
            set.xs.reserve(3 + 2 * n_);
            set.ys.reserve(3 + 3 * n_);
        }
        xLines_.resize(n_ + 1);
        xShared_.resize(n_);
        Descend(0, 0, 0);
        if (!found_) return std::nullopt;
        return Arrangement{bestAt_, !stopped_, positions_};
    }

private:
    struct Candidate {
        int mostly;
        int64_t hidden;
        int64_t distance;
        Point at;
        bool operator<(const Candidate& c) const {
            return std::tie(mostly, hidden, distance, at.y, at.x) < std::tie(c.mostly, c.hidden, c.distance, c.at.y, c.at.x);
        }
    };
    struct Least {
        int64_t hidden = 0;
        Point at;
    };
    // A piece's candidate lines under the frames laid down on the search's current path; Node names
    // the path's node they were made for.
    struct LineSet {
        uint64_t node = 0;
        std::vector<XLine> xs;
        std::vector<YLine> ys;
    };

    // Piece K's lines under the first Laid frames laid down: those under one frame fewer, with the
    // last one's lines added and what it shares with each.
    const LineSet& LinesOf(size_t k, size_t laid) {
        LineSet& set = lines_[k * (n_ + 1) + laid];
        if (set.node == path_[laid]) return set;
        const Piece& p = pieces_[k];
        const int lastX = area_.width - p.size.width, lastY = area_.height - p.size.height;
        const auto x = [lastX](int v) { return std::clamp(v, 0, lastX); };
        const auto y = [lastY](int v) { return std::clamp(v, 0, lastY); };
        if (laid == 0) {
            set.xs.clear();
            set.ys.clear();
            for (const int v : {x(p.home.x), 0, lastX})
                if (std::none_of(set.xs.begin(), set.xs.end(), [v](const XLine& l) { return l.at == v; }))
                    set.xs.push_back({v, kOwnLine, 0});
            for (const int v : {y(p.home.y), 0, lastY})
                if (std::none_of(set.ys.begin(), set.ys.end(), [v](const YLine& l) { return l.at == v; }))
                    set.ys.push_back({v, kOwnLine, 0, 0});
            const auto byPlace = [](const auto& a, const auto& b) { return a.at < b.at; };
            std::sort(set.xs.begin(), set.xs.end(), byPlace);
            std::sort(set.ys.begin(), set.ys.end(), byPlace);
        } else {
            const LineSet& before = LinesOf(k, laid - 1);
            const Rect& r = down_[laid - 1];
            const Frames bit = Bit(laid - 1);
            // The last frame's lines, with what they share with every frame laid down.
            XLine newX[2];
            for (size_t i = 0; i < 2; ++i) {
                newX[i] = {x(i == 0 ? r.x - p.size.width : r.right()), bit, 0};
                for (size_t d = 0; d < laid; ++d)
                    if (newX[i].at < down_[d].right() && down_[d].x < newX[i].at + p.size.width) newX[i].shared |= Bit(d);
            }
            YLine newY[3];
            const int ys[3] = {r.y - p.size.height, r.y - p.title, r.bottom()};
            for (size_t i = 0; i < 3; ++i) {
                newY[i] = {y(ys[i]), bit, 0, 0};
                for (size_t d = 0; d < laid; ++d) {
                    if (newY[i].at >= down_[d].bottom()) continue;
                    if (down_[d].y < newY[i].at + p.size.height) newY[i].shared |= Bit(d);
                    if (down_[d].y < newY[i].at + p.title) newY[i].title |= Bit(d);
                }
            }
            // The lines before, with what each shares with the last frame, and the new ones in
            // their places (those equal to one before joined with it).
            MergeInto(set.xs, before.xs, newX, [&](XLine& l) {
                if (l.at < r.right() && r.x < l.at + p.size.width) l.shared |= bit;
            });
            MergeInto(set.ys, before.ys, newY, [&](YLine& l) {
                if (l.at >= r.bottom()) return;
                if (r.y < l.at + p.size.height) l.shared |= bit;
                if (r.y < l.at + p.title) l.title |= bit;
            });
        }
        set.node = path_[laid];
        return set;
    }

    // Calls Visit(position, hidden) for each position of piece K on its lines under the first Laid
    // frames laid down where its title bar is clear of them, with what they hide of it there;
    // Visit returns whether to go on.
    template <typename Visit>
    void ForEachPosition(size_t k, size_t laid, Visit&& visit) {
        const Piece& p = pieces_[k];
        const LineSet& lines = LinesOf(k, laid);
        const std::vector<XLine>& xs = lines.xs;
        // By frame laid down: the x lines it makes (the last for the piece's own), and those where
        // the piece shares columns with it; one bit each.
        std::fill(xLines_.begin(), xLines_.begin() + static_cast<std::ptrdiff_t>(laid) + 1, 0);
        std::fill(xShared_.begin(), xShared_.begin() + static_cast<std::ptrdiff_t>(laid), 0);
        for (size_t i = 0; i < xs.size(); ++i) {
            const XLines bit = XLines{1} << i;
            for (Frames made = xs[i].of & ~kOwnLine; made != 0; made &= made - 1)
                xLines_[static_cast<size_t>(std::countr_zero(made))] |= bit;
            if (xs[i].of & kOwnLine) xLines_[laid] |= bit;
            for (Frames shared = xs[i].shared; shared != 0; shared &= shared - 1)
                xShared_[static_cast<size_t>(std::countr_zero(shared))] |= bit;
        }
        const auto of = [](const std::vector<XLines>& byFrame, Frames frames) {
            XLines made = 0;
            for (; frames != 0; frames &= frames - 1) made |= byFrame[static_cast<size_t>(std::countr_zero(frames))];
            return made;
        };
        for (const YLine& y : lines.ys) {
            // An x made only by frames that share no rows with the piece, or a y made only by frames
            // that share no columns, is no line of what it hides: a position off the lines slides
            // to one without hiding more. Nor is a position where a frame covers its title bar.
            XLines at = xLines_[laid] | of(xLines_, y.shared);
            if ((y.of & kOwnLine) == 0) at &= of(xShared_, y.of);
            at &= ~of(xShared_, y.title);
            for (; at != 0; at &= at - 1) {
                const XLine& x = xs[static_cast<size_t>(std::countr_zero(at))];
                ++positions_;
                int64_t hidden = 0;
                for (Frames over = x.shared & y.shared; over != 0; over &= over - 1) {
                    const Rect& r = down_[static_cast<size_t>(std::countr_zero(over))];
                    hidden += int64_t{Shared(x.at, p.size.width, r.x, r.width)} * Shared(y.at, p.size.height, r.y, r.height);
                }
                if (!visit(Point{x.at, y.at}, hidden)) return;
            }
        }
    }

    // Calls Visit(position, hidden) for each position of piece K docked beside the default place of
    // a piece below it that comes before it in the order of their default places, where that place
    // lies inside the area clear of the first Laid frames laid down: edge to edge with it, with a
    // corner at one of its corners; inside the area, its title bar clear of those frames.
    template <typename Visit>
    void ForEachDock(size_t k, size_t laid, Visit&& visit) {
        const Piece& p = pieces_[k];
        const int w = p.size.width, h = p.size.height;
        const Rect inside{0, 0, area_.width, area_.height};
        for (size_t q = 0; q < k; ++q) {
            const Piece& below = pieces_[q];
            if (below.level >= p.level) continue;
            const Rect home = Rect::At(below.home, below.size);
            if (!inside.contains(home) ||
                std::any_of(down_.begin(), down_.begin() + static_cast<std::ptrdiff_t>(laid),
                            [&home](const Rect& r) { return r.intersects(home); }))
                continue;
            const Point docks[] = {{home.x - w, home.y},           {home.x - w, home.bottom() - h},
                                   {home.right(), home.y},         {home.right(), home.bottom() - h},
                                   {home.x, home.y - h},           {home.right() - w, home.y - h},
                                   {home.x, home.bottom()},        {home.right() - w, home.bottom()}};
            for (const Point at : docks) {
                const Rect self = Rect::At(at, p.size), title = TitleBarOf(self, p.title);
                if (!inside.contains(self)) continue;
                int64_t hidden = 0;
                bool clear = true;
                for (size_t d = 0; d < laid && clear; ++d) {
                    clear = !title.intersects(down_[d]);
                    hidden += self.intersected(down_[d]).area();
                }
                if (!clear) continue;
                ++positions_;
                visit(at, hidden);
            }
        }
    }

    // Where piece K stands least hidden under the first Laid frames laid down with its title bar
    // clear of them, and what they hide of it there; none where it has no such place. The frames
    // still to come can only hide more of it, and take no line away from where it stands least
    // hidden. Where it has a place at all, it has one on its lines: the places where its title bar
    // is covered are open rectangles whose sides are its lines.
    std::optional<Least> LeastHidden(size_t k, size_t laid) {
        std::optional<Least> least;
        ForEachPosition(k, laid, [&least](Point at, int64_t hidden) {
            if (!least || hidden < least->hidden) least = Least{hidden, at};
            return least->hidden > 0;
        });
        return least;
    }

    // Whether a layout with at least Mostly and Hidden, and the distances of the frames laid down
    // (0 for the others), may still rank before the best so far.
    bool MayBeat(int mostly, int64_t hidden) const {
        if (!found_) return true;
        if (mostly != bestMostly_) return mostly < bestMostly_;
        if (hidden != bestHidden_) return hidden < bestHidden_;
        return !std::lexicographical_compare(bestDistance_.begin(), bestDistance_.end(), distance_.begin(),
                                             distance_.end());
    }

    void Leaf(int mostly, int64_t hidden) {
        if (found_) {
            const auto before = [](Point a, Point b) { return std::tie(a.y, a.x) < std::tie(b.y, b.x); };
            if (std::tie(mostly, hidden, distance_) != std::tie(bestMostly_, bestHidden_, bestDistance_)
                    ? std::tie(mostly, hidden, distance_) > std::tie(bestMostly_, bestHidden_, bestDistance_)
                    : !std::lexicographical_compare(where_.begin(), where_.end(), bestAt_.begin(), bestAt_.end(), before))
                return;
        }
        found_ = true;
        bestMostly_ = mostly;
        bestHidden_ = hidden;
        bestDistance_ = distance_;
        bestAt_ = where_;
    }

    // Lays down the piece of turn Depth and those below it, the frames above it hiding Mostly and
    // Hidden.
    void Descend(size_t depth, int mostly, int64_t hidden) {
        if (depth == n_) {
            Leaf(mostly, hidden);
            return;
        }
        // What the frames after this one must lose at least: where one stood least hidden under the
        // frames laid down before the last, it still does unless the last one lies over it there.
        int restMostly = 0;
        int64_t restHidden = 0;
        if (depth > 0) {
            Least* least = &least_[depth * n_];
            const Least* before = depth > 1 ? &least_[(depth - 1) * n_] : nullptr;
            const Rect& last = down_[depth - 1];
            // The lowest first: the most crowded, where a branch ends soonest.
            for (size_t e = n_ - 1; e > depth; --e) {
                const size_t k = order_[e];
                if (before && !Rect::At(before[e].at, pieces_[k].size).intersects(last)) {
                    least[e] = before[e];
                } else if (const std::optional<Least> l = LeastHidden(k, depth)) {
                    least[e] = *l;
                } else {
                    return;
                }
                restHidden += least[e].hidden;
                if (MostlyHidden(least[e].hidden, pieces_[k].size)) ++restMostly;
                if (!MayBeat(mostly + restMostly, hidden + restHidden)) return;
            }
        }
        const size_t k = order_[depth];
        const Piece& p = pieces_[k];
        std::vector<Candidate>& candidates = candidates_[depth];
        candidates.clear();
        const auto candidate = [&](Point at, int64_t h) {
            candidates.push_back({mostly + (MostlyHidden(h, p.size) ? 1 : 0), hidden + h, Distance(at, p.home), at});
            return true;
        };
        ForEachPosition(k, depth, candidate);
        ForEachDock(k, depth, candidate);
        std::sort(candidates.begin(), candidates.end());
        candidates.erase(std::unique(candidates.begin(), candidates.end(),
                                     [](const Candidate& a, const Candidate& b) { return a.at == b.at; }),
                         candidates.end());
        for (const Candidate& c : candidates) {
            if (positions_ > limit_) stopped_ = true;
            if (stopped_) break;
            distance_[k] = c.distance;
            const int m = c.mostly + restMostly;
            const int64_t h = c.hidden + restHidden;
            if (found_ && std::tie(m, h) > std::tie(bestMostly_, bestHidden_)) break;
            if (MayBeat(m, h)) {
                down_[depth] = Rect::At(c.at, p.size);
                path_[depth + 1] = nextNode_++;
                where_[k] = c.at;
                Descend(depth + 1, c.mostly, c.hidden);
            }
        }
        distance_[k] = 0;
    }

    const std::vector<Piece>& pieces_;
    Size area_;
    int64_t limit_;
    size_t n_;
    std::vector<size_t> order_;      // the pieces from the top of the stacking down
    std::vector<Rect> down_;         // by turn: the frames laid down
    std::vector<uint64_t> path_;     // by depth: the node of the search's current path
    uint64_t nextNode_ = 1;
    std::vector<Point> where_;       // by piece
    std::vector<int64_t> distance_;  // by piece: from its default place, 0 while not laid down
    std::vector<std::vector<Candidate>> candidates_;  // by turn
    std::vector<Least> least_;       // by turn laid down and turn still to come
    std::vector<LineSet> lines_;     // by piece and the number of frames laid down
    bool found_ = false;
    bool stopped_ = false;
    int bestMostly_ = 0;
    int64_t bestHidden_ = 0;
    std::vector<int64_t> bestDistance_;
    std::vector<Point> bestAt_;
    int64_t positions_ = 0;
    // Room for ForEachPosition, by frame laid down.
    std::vector<XLines> xLines_, xShared_;
};

}  // namespace

std::optional<Arrangement> ArrangeFully(const std::vector<Piece>& pieces, Size area, int64_t limit) {
    return Arranger(pieces, area, limit).Run();
}

std::optional<std::vector<Point>> Arrange(const std::vector<Piece>& pieces, Size area) {
    std::optional<Arrangement> a = ArrangeFully(pieces, area);
    if (!a) return std::nullopt;
    return std::move(a->at);
}

}  // namespace orv::placement
