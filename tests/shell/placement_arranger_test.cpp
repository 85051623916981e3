// The first start's search (shell/placement_arranger.h) against a reference of this file's own: the
// layouts the header allows, enumerated whole, each ranked from scratch. On small random cases the
// reference enumerates every allowed layout; on the program's own frames in the common areas it
// enumerates every allowed layout that could rank before the search's, leaving out only branches
// whose frames laid down already rank after it (what a frame loses is final once it is laid down
// under those above it), and finds none. Also: a layout wherever the frames fit stacked, which the
// old search, stopped after 40 000 positions, cascaded or left short of the best.
#include "shell/placement_arranger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "support/first_start_frames.h"
#include "support/placement_sessions.h"

namespace orv::placement {
namespace {

namespace frames = orv::testing::placement;

std::string AreaText(Size a) { return std::to_string(a.width) + "x" + std::to_string(a.height); }

// ---- The reference ------------------------------------------------------------------------------

// How many of [A, A + Length) lie in [B, B + Other).
int64_t Common(int a, int length, int b, int other) { return std::max(0, std::min(a + length, b + other) - std::max(a, b)); }

struct Box {
    int x, y, width, height;
};

int64_t Covered(const Box& a, const Box& b) { return Common(a.x, a.width, b.x, b.width) * Common(a.y, a.height, b.y, b.height); }

// Where the header lets piece K stand under the frames Above: each coordinate one of its own lines
// (default place, the area's limits) or one where its edge or its title bar's lower edge meets an
// edge of a frame above that shares rows (for an x) or columns (for a y) with it there; or docked
// beside the default place of a piece below it given before it, while that place lies inside the
// area clear of the frames above; inside the area, its title bar clear of them.
std::vector<Point> Allowed(const std::vector<Piece>& pieces, size_t k, const std::vector<Box>& above, Size area) {
    const Piece& p = pieces[k];
    const int lastX = area.width - p.size.width, lastY = area.height - p.size.height;
    struct Value {
        int at;
        int from;  // the frame above it comes from, -1 for the piece's own
    };
    std::vector<Value> xs = {{p.home.x, -1}, {0, -1}, {lastX, -1}}, ys = {{p.home.y, -1}, {0, -1}, {lastY, -1}};
    for (int q = 0; q < static_cast<int>(above.size()); ++q) {
        const Box& b = above[static_cast<size_t>(q)];
        xs.push_back({b.x - p.size.width, q});
        xs.push_back({b.x + b.width, q});
        ys.push_back({b.y - p.size.height, q});
        ys.push_back({b.y - p.title, q});
        ys.push_back({b.y + b.height, q});
    }
    for (Value& v : xs) v.at = std::clamp(v.at, 0, lastX);
    for (Value& v : ys) v.at = std::clamp(v.at, 0, lastY);
    const auto values = [](const std::vector<Value>& lines) {
        std::vector<int> v;
        for (const Value& l : lines) v.push_back(l.at);
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end()), v.end());
        return v;
    };
    std::vector<Point> places;
    for (const int x : values(xs))
        for (const int y : values(ys)) {
            const Box title{x, y, p.size.width, p.title};
            const auto sharesRows = [&](int q) {
                return q < 0 || Common(y, p.size.height, above[static_cast<size_t>(q)].y, above[static_cast<size_t>(q)].height) > 0;
            };
            const auto sharesColumns = [&](int q) {
                return q < 0 || Common(x, p.size.width, above[static_cast<size_t>(q)].x, above[static_cast<size_t>(q)].width) > 0;
            };
            const bool xLine = std::any_of(xs.begin(), xs.end(), [&](const Value& v) { return v.at == x && sharesRows(v.from); });
            const bool yLine = std::any_of(ys.begin(), ys.end(), [&](const Value& v) { return v.at == y && sharesColumns(v.from); });
            const bool clear = std::none_of(above.begin(), above.end(), [&](const Box& b) { return Covered(title, b) > 0; });
            if (xLine && yLine && clear) places.push_back({x, y});
        }
    const int w = p.size.width, h = p.size.height;
    for (size_t q = 0; q < k; ++q) {
        const Piece& below = pieces[q];
        const Box home{below.home.x, below.home.y, below.size.width, below.size.height};
        if (below.level >= p.level || home.x < 0 || home.y < 0 || home.x + home.width > area.width ||
            home.y + home.height > area.height ||
            std::any_of(above.begin(), above.end(), [&](const Box& b) { return Covered(home, b) > 0; }))
            continue;
        const int left = home.x, right = home.x + home.width, top = home.y, bottom = home.y + home.height;
        for (const Point at : {Point{left - w, top}, Point{left - w, bottom - h}, Point{right, top}, Point{right, bottom - h},
                               Point{left, top - h}, Point{right - w, top - h}, Point{left, bottom}, Point{right - w, bottom}}) {
            const Box title{at.x, at.y, w, p.title};
            if (at.x < 0 || at.y < 0 || at.x + w > area.width || at.y + h > area.height) continue;
            if (std::any_of(above.begin(), above.end(), [&](const Box& b) { return Covered(title, b) > 0; })) continue;
            if (std::find(places.begin(), places.end(), at) == places.end()) places.push_back(at);
        }
    }
    return places;
}

// A layout's rank: frames half hidden or more, pixels hidden (each frame's under those above it),
// the squared distances from the default places in the pieces' order, then y and x in that order.
struct Rank {
    int mostly = 0;
    int64_t hidden = 0;
    std::vector<int64_t> distance;
    std::vector<std::pair<int, int>> at;  // y, x
    auto Key() const { return std::tie(mostly, hidden, distance, at); }
    bool operator<(const Rank& r) const { return Key() < r.Key(); }
    bool operator==(const Rank& r) const { return Key() == r.Key(); }
};

// Pieces from the top of the stacking down (a higher level above; of equal ones, the first given).
std::vector<size_t> TopFirst(const std::vector<Piece>& pieces) {
    std::vector<size_t> order(pieces.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return pieces[a].level > pieces[b].level; });
    return order;
}

Rank RankOf(const std::vector<Piece>& pieces, const std::vector<Point>& at) {
    const std::vector<size_t> order = TopFirst(pieces);
    Rank rank;
    for (size_t t = 0; t < order.size(); ++t) {
        const Piece& p = pieces[order[t]];
        const Box self{at[order[t]].x, at[order[t]].y, p.size.width, p.size.height};
        int64_t hidden = 0;
        for (size_t u = 0; u < t; ++u) {
            const Piece& q = pieces[order[u]];
            hidden += Covered(self, {at[order[u]].x, at[order[u]].y, q.size.width, q.size.height});
        }
        rank.hidden += hidden;
        if (2 * hidden >= int64_t{p.size.width} * p.size.height) ++rank.mostly;
    }
    for (size_t k = 0; k < pieces.size(); ++k) {
        const int64_t dx = at[k].x - pieces[k].home.x, dy = at[k].y - pieces[k].home.y;
        rank.distance.push_back(dx * dx + dy * dy);
        rank.at.emplace_back(at[k].y, at[k].x);
    }
    return rank;
}

// Every allowed layout, the best kept; with Bound, only branches that may rank before it.
class Reference {
public:
    Reference(const std::vector<Piece>& pieces, Size area) : pieces_(pieces), area_(area), order_(TopFirst(pieces)) {}

    // None where a piece is larger than the area: no layout has it inside.
    std::optional<Rank> Best(const std::optional<Rank>& bound = std::nullopt) {
        for (const Piece& p : pieces_)
            if (p.size.width > area_.width || p.size.height > area_.height) return std::nullopt;
        bound_ = bound;
        at_.assign(pieces_.size(), {});
        laid_.clear();
        best_.reset();
        Lay(0, 0, 0);
        return best_;
    }
    int64_t layouts() const { return layouts_; }
    const std::vector<Point>& bestAt() const { return bestAt_; }

private:
    void Lay(size_t t, int mostly, int64_t hidden) {
        if (bound_) {
            // What the frames laid down lose, and their distances (0 for the others), already rank
            // after the bound: so does every layout of the branch.
            std::vector<int64_t> distance(pieces_.size(), 0);
            for (size_t u = 0; u < t; ++u) {
                const size_t k = order_[u];
                const int64_t dx = at_[k].x - pieces_[k].home.x, dy = at_[k].y - pieces_[k].home.y;
                distance[k] = dx * dx + dy * dy;
            }
            if (std::tie(mostly, hidden, distance) > std::tie(bound_->mostly, bound_->hidden, bound_->distance)) return;
        }
        if (t == pieces_.size()) {
            ++layouts_;
            const Rank rank = RankOf(pieces_, at_);
            if (!best_ || rank < *best_) {
                best_ = rank;
                bestAt_ = at_;
            }
            return;
        }
        const Piece& p = pieces_[order_[t]];
        for (const Point at : Allowed(pieces_, order_[t], laid_, area_)) {
            const Box self{at.x, at.y, p.size.width, p.size.height};
            int64_t h = 0;
            for (const Box& b : laid_) h += Covered(self, b);
            at_[order_[t]] = at;
            laid_.push_back(self);
            Lay(t + 1, mostly + (2 * h >= int64_t{p.size.width} * p.size.height ? 1 : 0), hidden + h);
            laid_.pop_back();
        }
    }

    const std::vector<Piece>& pieces_;
    Size area_;
    std::vector<size_t> order_;
    std::optional<Rank> bound_;
    std::vector<Point> at_;
    std::vector<Box> laid_;
    std::optional<Rank> best_;
    std::vector<Point> bestAt_;
    int64_t layouts_ = 0;
};

// The program's frames of a first start.
std::vector<Piece> FirstStartPieces() {
    std::vector<Piece> pieces;
    for (const frames::FirstStartFrame& f : frames::FirstStartFrames())
        pieces.push_back({f.size, frames::kFirstStartTitle, f.home, f.turn});
    return pieces;
}

// What a user sees of a layout, measured on its own: every frame inside the area, and no frame over
// the title bar of one below it.
void ExpectInsideWithTitleBarsWhole(const std::vector<Piece>& pieces, const std::vector<Point>& at, Size area,
                                    const std::string& where) {
    for (size_t k = 0; k < pieces.size(); ++k) {
        const Piece& p = pieces[k];
        EXPECT_TRUE(at[k].x >= 0 && at[k].y >= 0 && at[k].x + p.size.width <= area.width &&
                    at[k].y + p.size.height <= area.height)
            << where << ": piece " << k << " outside";
        for (size_t j = 0; j < pieces.size(); ++j) {
            if (pieces[j].level <= p.level) continue;
            const Box title{at[k].x, at[k].y, p.size.width, p.title};
            EXPECT_EQ(Covered(title, {at[j].x, at[j].y, pieces[j].size.width, pieces[j].size.height}), 0)
                << where << ": piece " << j << " over the title bar of " << k;
        }
    }
}

// ---- The tests ----------------------------------------------------------------------------------

// Small random cases, every allowed layout enumerated: the search gives the best of them, proved,
// or none where there is none.
TEST(PlacementArrangerTest, GivesTheBestAllowedLayoutOfSmallCases) {
    frames::Random random(20261217);
    int found = 0, none = 0;
    for (int c = 0; c < 400; ++c) {
        const int count = random.Between(1, 4);
        const Size area{random.Between(30, 90), random.Between(25, 70)};
        std::vector<Piece> pieces;
        std::vector<int> levels(static_cast<size_t>(count));
        std::iota(levels.begin(), levels.end(), 0);
        for (int k = count - 1; k > 0; --k) std::swap(levels[static_cast<size_t>(k)], levels[static_cast<size_t>(random.Below(k + 1))]);
        for (int k = 0; k < count; ++k) {
            const Size size{random.Between(8, 45), random.Between(6, 35)};
            pieces.push_back({size, random.Between(2, std::min(8, size.height)),
                              {random.Between(-10, 80), random.Between(-10, 60)}, levels[static_cast<size_t>(k)]});
        }
        const std::string where = "case " + std::to_string(c) + " in " + AreaText(area);
        Reference reference(pieces, area);
        const std::optional<Rank> best = reference.Best();
        const std::optional<Arrangement> got = ArrangeFully(pieces, area);
        std::string text;
        for (const Piece& p : pieces)
            text += " {{" + std::to_string(p.size.width) + "," + std::to_string(p.size.height) + "}," + std::to_string(p.title) + ",{" +
                    std::to_string(p.home.x) + "," + std::to_string(p.home.y) + "}," + std::to_string(p.level) + "}";
        ASSERT_EQ(got.has_value(), best.has_value()) << where << text;
        if (!got) {
            ++none;
            continue;
        }
        ++found;
        EXPECT_TRUE(got->best) << where;
        EXPECT_EQ(got->at, reference.bestAt()) << where;
        EXPECT_TRUE(RankOf(pieces, got->at) == *best) << where;
        ExpectInsideWithTitleBarsWhole(pieces, got->at, area, where);
    }
    // Both kinds of case were met.
    EXPECT_GT(found, 100);
    EXPECT_GT(none, 10);
}

// The program's seven frames in the areas a first start meets: maximised under a window manager on
// the common screens (800 x 600 to 2560 x 1440, the screen less the title bar and the menu bar),
// restored at the main window's first size (1024 x 701), with a panel besides (the screen less 69
// pixels), and on the offscreen platform; among them those where the old search, stopped after 40 000
// positions, cascaded (800 x 562 on an 800 x 600 screen, 800 x 531) or gave a layout short of the best
// (1024 x 701, 1280 x 731). The search's layout is allowed, inside with every title bar whole, proved
// the best, and the reference finds none that ranks before it.
TEST(PlacementArrangerTest, GivesTheBestLayoutOfAFirstStartOnTheCommonAreas) {
    const std::vector<Piece> pieces = FirstStartPieces();
    for (const Size area : {Size{800, 562}, Size{1024, 730}, Size{1280, 762}, Size{1366, 730}, Size{1920, 1042},
                            Size{2560, 1402}, Size{1024, 701}, Size{800, 531}, Size{1024, 699}, Size{1280, 731},
                            Size{1366, 699}, Size{1920, 1011}, Size{2560, 1371}, Size{796, 701}, Size{796, 777}}) {
        const std::string where = AreaText(area);
        const std::optional<Arrangement> got = ArrangeFully(pieces, area);
        ASSERT_TRUE(got) << where;
        EXPECT_TRUE(got->best) << where;
        ExpectInsideWithTitleBarsWhole(pieces, got->at, area, where);
        const Rank rank = RankOf(pieces, got->at);
        Reference reference(pieces, area);
        const std::optional<Rank> best = reference.Best(rank);
        ASSERT_TRUE(best) << where << ": the search's layout is not among those allowed";
        EXPECT_TRUE(*best == rank) << where << ": the reference found a layout that ranks before the search's";
    }
}

// Where the old search, stopped after 40 000 positions, gave a layout, the search's ranks no worse;
// where it cascaded (800 x 562, 800 x 531, 796 x 777), the search gives a layout.
TEST(PlacementArrangerTest, RanksNoWorseThanTheOldSearchAndLaysOutWhereItCascaded) {
    const std::vector<Piece> pieces = FirstStartPieces();
    const struct {
        Size area;
        std::vector<Point> old;
    } cases[] = {
        {{1024, 701}, {{0, 0}, {634, 0}, {0, 277}, {400, 506}, {281, 365}, {26, 519}, {756, 235}}},
        {{1280, 731}, {{0, 0}, {634, 0}, {0, 277}, {656, 324}, {0, 590}, {743, 519}, {1012, 73}}},
        {{1024, 730}, {{0, 0}, {634, 0}, {0, 277}, {0, 535}, {281, 394}, {650, 535}, {756, 235}}},
        {{1280, 762}, {{0, 0}, {634, 0}, {0, 276}, {0, 567}, {537, 518}, {702, 252}, {1012, 1}}},
        {{1366, 730}, {{0, 0}, {634, 0}, {0, 277}, {701, 324}, {0, 589}, {743, 519}, {1078, 73}}},
        {{796, 701}, {{0, 0}, {486, 466}, {0, 442}, {0, 506}, {53, 301}, {422, 276}, {0, 276}}},
    };
    for (const auto& c : cases) {
        const std::optional<Arrangement> got = ArrangeFully(pieces, c.area);
        ASSERT_TRUE(got) << AreaText(c.area);
        ExpectInsideWithTitleBarsWhole(pieces, c.old, c.area, AreaText(c.area) + " (the old layout)");
        EXPECT_FALSE(RankOf(pieces, c.old) < RankOf(pieces, got->at)) << AreaText(c.area);
    }
    for (const Size area : {Size{800, 562}, Size{800, 531}, Size{796, 777}}) EXPECT_TRUE(ArrangeFully(pieces, area)) << AreaText(area);
}

// The frames fit stacked where the top one stands at the area's bottom and each other just above the
// one over it, its title bar showing: then there is a layout of every frame inside with every title
// bar whole, and the search finds one, however crowded (the old search cascaded on an 800 x 600
// screen); an area narrower or lower than a frame has none.
bool FitStacked(const std::vector<Piece>& pieces, Size area) {
    const std::vector<size_t> order = TopFirst(pieces);
    int y = area.height;
    for (size_t t = 0; t < order.size(); ++t) {
        const Piece& p = pieces[order[t]];
        if (p.size.width > area.width) return false;
        // The top frame's top, or this one's title bar just above the top of the one over it.
        const int top = t == 0 ? area.height - p.size.height : y - p.title;
        if (top < 0 || top + p.size.height > area.height) return false;
        y = top;
    }
    return true;
}

TEST(PlacementArrangerTest, FindsALayoutWhereverTheFramesFitStacked) {
    const std::vector<Piece> pieces = FirstStartPieces();
    int stacked = 0;
    for (int width = 700; width <= 2600; width += 190)
        for (int height = 380; height <= 1450; height += 107) {
            const Size area{width, height};
            const std::optional<Arrangement> got = ArrangeFully(pieces, area);
            if (FitStacked(pieces, area)) {
                ++stacked;
                ASSERT_TRUE(got) << AreaText(area);
                EXPECT_TRUE(got->best) << AreaText(area);
                ExpectInsideWithTitleBarsWhole(pieces, got->at, area, AreaText(area));
            }
            if (width < 743 || height < 276) {
                EXPECT_FALSE(got) << AreaText(area);
            }
        }
    EXPECT_GT(stacked, 50);
    // Just high enough to stack them (a title bar for each frame below the top one, 276 + 6 x 24).
    EXPECT_TRUE(FitStacked(pieces, {800, 420}));
    EXPECT_FALSE(FitStacked(pieces, {800, 419}));
    EXPECT_TRUE(ArrangeFully(pieces, {800, 420}));
}

// Its one limit: stopped after so many positions, it gives the best found by then, not proved the
// best.
TEST(PlacementArrangerTest, StoppedAtItsLimitItGivesTheBestFoundNotProved) {
    const std::vector<Piece> pieces = FirstStartPieces();
    const std::optional<Arrangement> stopped = ArrangeFully(pieces, {1024, 701}, 2000);
    ASSERT_TRUE(stopped);
    EXPECT_FALSE(stopped->best);
    ExpectInsideWithTitleBarsWhole(pieces, stopped->at, {1024, 701}, "stopped");
    const std::optional<Arrangement> whole = ArrangeFully(pieces, {1024, 701});
    ASSERT_TRUE(whole);
    EXPECT_TRUE(whole->best);
    EXPECT_FALSE(RankOf(pieces, stopped->at) < RankOf(pieces, whole->at));
    EXPECT_LE(whole->positions, kArrangeLimit / 5);
}

}  // namespace
}  // namespace orv::placement
