#include "shell/placement_model.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "shell/placement_arranger.h"

namespace orv::placement {

namespace {

Size Plus(Size a, Size b) { return {a.width + b.width, a.height + b.height}; }

// The part of Width that must lie inside the area for the title bar to be reachable: a quarter,
// rounded up.
int Quarter(int width) { return (std::max(width, 0) + 3) / 4; }

}  // namespace

Point Standing(Point place, Size size, int title, Size area) {
    const int quarter = Quarter(size.width);
    const int left = quarter - size.width, right = area.width - quarter;
    return {std::clamp(place.x, left, std::max(left, right)), std::clamp(place.y, 0, std::max(0, area.height - title))};
}

Point LeastCovering(Size size, int title, Point defaultPlace, const std::vector<Rect>& titleBars,
                    const std::vector<Rect>& above, Size area) {
    // Wholly inside wherever it fits; at the area's left or top edge where it is wider or taller.
    const int lastX = std::max(0, area.width - size.width), lastY = std::max(0, area.height - size.height);
    // What the frame covers of the title bars below it, and the frames above it of its own, change
    // slope only where an edge of the frame meets an edge of another: the best position lies on
    // such edges, at the default place's own coordinates, or at the area's limits.
    std::vector<int> xs = {defaultPlace.x, 0, lastX}, ys = {defaultPlace.y, 0, lastY};
    const auto edges = [&](const Rect& r, int height) {
        xs.insert(xs.end(), {r.x - size.width, r.x, r.right() - size.width, r.right()});
        ys.insert(ys.end(), {r.y - height, r.y, r.bottom() - height, r.bottom()});
    };
    for (const Rect& t : titleBars) edges(t, size.height);
    for (const Rect& r : above) edges(r, title);
    Clamped(xs, lastX);
    Clamped(ys, lastY);
    const Rect inside{0, 0, area.width, area.height};
    Point best{xs.front(), ys.front()};
    // Title bar covered, then the distance from its default place.
    std::optional<std::tuple<int64_t, int64_t, int, int>> bestScore;
    for (const int x : xs)
        for (const int y : ys) {
            const Rect frame = Rect::At({x, y}, size), own = TitleBarOf(frame, title).intersected(inside);
            int64_t covered = 0;
            for (const Rect& t : titleBars) covered += frame.intersected(t.intersected(inside)).area();
            for (const Rect& r : above) covered += own.intersected(r).area();
            const std::tuple<int64_t, int64_t, int, int> score{covered, Distance({x, y}, defaultPlace), y, x};
            if (!bestScore || score < *bestScore) {
                bestScore = score;
                best = {x, y};
            }
        }
    return best;
}

Point Inside(Point place, Size size, Size area) {
    const int lastX = area.width - size.width, lastY = area.height - size.height;
    return {std::clamp(place.x, std::min(0, lastX), std::max(0, lastX)),
            std::clamp(place.y, std::min(0, lastY), std::max(0, lastY))};
}

const Frame* PlacementModel::Find(const std::string& name) const {
    for (const Frame& f : frames_)
        if (f.name == name) return &f;
    return nullptr;
}

Frame* PlacementModel::Get(const std::string& name) { return const_cast<Frame*>(Find(name)); }

Rect PlacementModel::At(const Frame& f) const {
    return Rect::At(Standing(f.place.value_or(f.defaultPlace), f.size, f.title, area_), f.size);
}

std::vector<std::string> PlacementModel::Stacking() const { return stack_; }

std::string PlacementModel::Active() const { return stack_.empty() ? std::string() : stack_.back(); }

void PlacementModel::ToTop(const std::string& name) {
    std::erase(stack_, name);
    // The minimised frames below the others, as the area lowers them when another comes on top.
    std::stable_partition(stack_.begin(), stack_.end(),
                          [&](const std::string& n) { return Find(n)->state == State::Minimised; });
    stack_.push_back(name);
}

void PlacementModel::Start(std::vector<Frame> frames, Size area, Size largest) {
    frames_ = std::move(frames);
    area_ = area;
    started_ = true;
    stack_.clear();
    // The frames the last Quit left shown, as it stacked them; those the start shows of its own
    // accord below them, in the order of their default places.
    std::vector<const Frame*> turned, own;
    for (Frame& f : frames_) {
        f.state = State::Normal;
        f.extra = {std::max(0, f.extra.width), std::max(0, f.extra.height)};
        // Rule 3: no larger than Largest where the content is not; the extra gives way.
        const Size most{std::max(f.content.width, std::min(f.content.width + f.extra.width, largest.width)),
                        std::max(f.content.height, std::min(f.content.height + f.extra.height, largest.height))};
        if (most != Plus(f.content, f.extra)) {
            f.extra = {most.width - f.content.width, most.height - f.content.height};
            if (f.place) f.place = Inside(*f.place, most, area_);
        }
        // A size stored without what its window asked for, cut so for the window's first ask.
        if (f.unasked)
            f.unasked = Size{std::min(f.unasked->width, largest.width), std::min(f.unasked->height, largest.height)};
        f.size = Plus(f.content, f.extra);
        if (f.shown) (f.stackTurn > 0 ? turned : own).push_back(&f);
    }
    std::stable_sort(turned.begin(), turned.end(),
                     [](const Frame* a, const Frame* b) { return a->stackTurn < b->stackTurn; });
    for (const Frame* f : own) stack_.push_back(f->name);
    for (const Frame* f : turned) stack_.push_back(f->name);
    for (Frame& f : frames_) f.stackTurn = 0;
    untouched_ = true;
    startPlaced_.clear();
    firstStart_ = std::none_of(frames_.begin(), frames_.end(), [](const Frame& f) { return f.place.has_value(); });
    if (firstStart_) {
        FirstStart();
        return;
    }
    for (const std::string& name : stack_)
        if (!Find(name)->place) startPlaced_.push_back(name);
    PlaceStartShown();
}

void PlacementModel::PlaceStartShown() {
    // A window the start shows that never had a place opens as one opened by the user does, among
    // the frames that stand at theirs.
    for (const std::string& name : startPlaced_) Get(name)->place.reset();
    for (const std::string& name : startPlaced_) PlaceOpening(*Get(name));
}

void PlacementModel::FirstStart() {
    for (const std::string& name : stack_) Get(name)->place.reset();
    // The shown frames in the order of their default places, each with its turn in the stacking.
    std::vector<Piece> pieces;
    std::vector<Frame*> placed;
    for (Frame& f : frames_) {
        const auto turn = std::find(stack_.begin(), stack_.end(), f.name);
        if (turn == stack_.end()) continue;
        pieces.push_back({f.size, f.title, f.defaultPlace, static_cast<int>(turn - stack_.begin())});
        placed.push_back(&f);
    }
    if (const auto at = Arrange(pieces, area_)) {
        for (size_t k = 0; k < placed.size(); ++k) placed[k]->place = (*at)[k];
        return;
    }
    // No such layout (a small area): a cascade, bottom first, each a title bar lower and further
    // right than the one below it, so that the frames above leave the title bars below whole; a
    // frame that fits the area stays wholly inside it, the top one (the active one) with it.
    int offset = 0;
    for (const std::string& name : stack_) {
        Frame& f = *Get(name);
        f.place = Point{std::clamp(offset, 0, std::max(0, area_.width - f.size.width)),
                        std::clamp(offset, 0, std::max(0, area_.height - f.size.height))};
        offset += f.title;
    }
}

void PlacementModel::PlaceOpening(Frame& f) {
    // The frames below it, whose title bars it may cover, and those above it (a window the start
    // shows goes below them), which may cover its own; frames still without a place stand nowhere.
    std::vector<Rect> titleBars, above;
    bool over = false;
    for (const std::string& name : stack_) {
        const Frame* g = Find(name);
        if (g == &f) over = true;
        if (!g || g == &f || !g->shown || !g->place || g->state != State::Normal) continue;
        if (over)
            above.push_back(At(*g));
        else
            titleBars.push_back(TitleBarOf(At(*g), g->title));
    }
    f.place = LeastCovering(f.size, f.title, f.defaultPlace, titleBars, above, area_);
}

void PlacementModel::Open(const std::string& name) {
    Frame* f = Get(name);
    if (!f || f->shown) return;
    f->shown = true;
    // Closed minimised, it opens normal: its window shows.
    if (f->state == State::Minimised) f->state = State::Normal;
    if (!started_) return;
    untouched_ = false;
    if (!f->place)
        PlaceOpening(*f);
    else
        f->place = Inside(*f->place, f->size, area_);
    ToTop(name);
}

void PlacementModel::Close(const std::string& name) {
    Frame* f = Get(name);
    if (!f || !f->shown) return;
    untouched_ = false;
    f->shown = false;
    std::erase(stack_, name);
}

void PlacementModel::UserMove(const std::string& name, Point to) {
    Frame* f = Get(name);
    if (!f || !f->shown || !started_) return;
    untouched_ = false;
    if (f->state == State::Normal) f->place = to;
    ToTop(name);
}

void PlacementModel::UserResize(const std::string& name, Rect to) {
    Frame* f = Get(name);
    if (!f || !f->shown || !started_) return;
    untouched_ = false;
    if (f->state == State::Normal) {
        f->place = to.topLeft();
        f->size = to.size();
        f->extra = {std::max(0, to.width - f->content.width), std::max(0, to.height - f->content.height)};
    }
    ToTop(name);
}

void PlacementModel::Raise(const std::string& name) {
    const Frame* f = Find(name);
    if (!f || !f->shown || !started_ || Active() == name) return;
    untouched_ = false;
    ToTop(name);
}

void PlacementModel::SetState(const std::string& name, State state) {
    Frame* f = Get(name);
    if (!f || !started_ || f->state == state) return;
    untouched_ = false;
    f->state = state;
}

void PlacementModel::AreaResized(Size area) {
    area_ = area;
    if (!untouched_) return;
    if (firstStart_)
        FirstStart();
    else
        PlaceStartShown();
}

void PlacementModel::ContentResized(const std::string& name, Size content) {
    Frame* f = Get(name);
    if (!f) return;
    // The window's first ask where the start only guessed it: the frame keeps the stored size, no
    // smaller than what the window asks.
    if (const std::optional<Size> stored = std::exchange(f->unasked, std::nullopt))
        f->extra = {std::max(0, stored->width - content.width), std::max(0, stored->height - content.height)};
    // The same content again (every refresh asks) leaves a size the user gave as it is.
    else if (f->content == content)
        return;
    f->content = content;
    f->size = Plus(content, f->extra);
}

std::vector<Frame> PlacementModel::Quit() const {
    std::vector<Frame> frames = frames_;
    for (Frame& f : frames) {
        const auto turn = std::find(stack_.begin(), stack_.end(), f.name);
        f.stackTurn = turn == stack_.end() ? 0 : static_cast<int>(turn - stack_.begin()) + 1;
    }
    return frames;
}

Rect OnScreen(const Rect& stored, const Rect& screen) {
    Rect r = stored;
    r.width = std::min(r.width, screen.width);
    r.height = std::min(r.height, screen.height);
    r.x = std::clamp(r.x, screen.x, screen.right() - r.width);
    r.y = std::clamp(r.y, screen.y, screen.bottom() - r.height);
    return r;
}

}  // namespace orv::placement
