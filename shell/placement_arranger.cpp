#include "shell/placement_arranger.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace orv::placement {

namespace {

constexpr long kArrangeBudget = 40000;


// Frames of which half or more is hidden, then the pixels hidden.
using Cost = std::pair<int, int64_t>;

class Arranger {
public:
    Arranger(const std::vector<Piece>& pieces, Size area) : pieces_(pieces), area_(area) {}

    std::optional<std::vector<Point>> Run() {
        for (const Piece& p : pieces_)
            if (p.size.width > area_.width || p.size.height > area_.height) return std::nullopt;
        hidden_.assign(pieces_.size(), 0);
        Place(0, {0, 0});
        if (!best_) return std::nullopt;
        return bestAt_;
    }

private:
    struct Candidate {
        Cost cost;
        int64_t distance;
        Point at;
        bool operator<(const Candidate& c) const {
            return std::tie(cost, distance, at.y, at.x) < std::tie(c.cost, c.distance, c.at.y, c.at.x);
        }
    };

    static bool MostlyHidden(int64_t hidden, Size size) { return 2 * hidden >= int64_t{size.width} * size.height; }

    // The cost with piece K at R over those placed, or none where a title bar would be covered;
    // Hidden takes the pixels hidden of each piece then.
    std::optional<Cost> With(size_t k, const Rect& r, Cost cost, std::vector<int64_t>& hidden) const {
        const Piece& p = pieces_[k];
        hidden = hidden_;
        for (size_t q = 0; q < k; ++q) {
            const Piece& o = pieces_[q];
            const bool over = p.level > o.level;
            const Rect& lower = over ? at_[q] : r;
            const Rect& upper = over ? r : at_[q];
            if (TitleBarOf(lower, over ? o.title : p.title).intersects(upper)) return std::nullopt;
            const int64_t overlap = r.intersected(at_[q]).area();
            if (overlap == 0) continue;
            const size_t under = over ? q : k;
            const Size size = over ? o.size : p.size;
            const bool was = MostlyHidden(hidden[under], size);
            hidden[under] += overlap;
            cost.second += overlap;
            if (!was && MostlyHidden(hidden[under], size)) ++cost.first;
        }
        return cost;
    }

    void Place(size_t k, Cost cost) {
        if (k == pieces_.size()) {
            if (!best_ || cost < *best_) {
                best_ = cost;
                bestAt_.clear();
                for (const Rect& r : at_) bestAt_.push_back(r.topLeft());
            }
            return;
        }
        const Piece& p = pieces_[k];
        const int lastX = area_.width - p.size.width, lastY = area_.height - p.size.height;
        std::vector<int> xs = {p.home.x, 0, lastX}, ys = {p.home.y, 0, lastY};
        for (size_t q = 0; q < k; ++q) {
            const Rect& r = at_[q];
            xs.insert(xs.end(), {r.x - p.size.width, r.x, r.right() - p.size.width, r.right()});
            ys.insert(ys.end(), {r.y - p.size.height, r.y, r.bottom() - p.size.height, r.bottom(),
                                 r.y + pieces_[q].title, r.y - p.title});
        }
        Clamped(xs, lastX);
        Clamped(ys, lastY);
        std::vector<Candidate> candidates;
        std::vector<int64_t> hidden;
        for (const int y : ys)
            for (const int x : xs) {
                if (--budget_ < 0) return;
                const Rect r = Rect::At({x, y}, p.size);
                const std::optional<Cost> c = With(k, r, cost, hidden);
                if (!c || (best_ && !(*c < *best_))) continue;
                candidates.push_back({*c, Distance({x, y}, p.home), {x, y}});
            }
        std::sort(candidates.begin(), candidates.end());
        for (const Candidate& c : candidates) {
            if (budget_ < 0 || (best_ && !(c.cost < *best_))) return;
            const Rect r = Rect::At(c.at, p.size);
            const std::vector<int64_t> before = hidden_;
            With(k, r, cost, hidden_);
            at_.push_back(r);
            Place(k + 1, c.cost);
            at_.pop_back();
            hidden_ = before;
        }
    }

    const std::vector<Piece>& pieces_;
    Size area_;
    std::vector<Rect> at_;  // the pieces placed so far
    std::vector<int64_t> hidden_;
    std::optional<Cost> best_;
    std::vector<Point> bestAt_;
    long budget_ = kArrangeBudget;
};

}  // namespace

std::optional<std::vector<Point>> Arrange(const std::vector<Piece>& pieces, Size area) {
    return Arranger(pieces, area).Run();
}

}  // namespace orv::placement
