#include "shell/placement_model.h"

#include <algorithm>
#include <tuple>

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
    // What the frame covers of the title bars below it, and the frames above it of its own, change
    // only where an edge of the frame meets an edge of another: the best position lies on such
    // edges, at the default place's own coordinates, or at the area's limits.
    const Point home = Standing(defaultPlace, size, title, area);
    std::vector<int> xs = {home.x, 0, std::max(0, area.width - size.width)};
    std::vector<int> ys = {home.y, 0, std::max(0, area.height - size.height)};
    for (const Rect& t : titleBars) {
        xs.insert(xs.end(), {t.x - size.width, t.right()});
        ys.insert(ys.end(), {t.y - size.height, t.bottom()});
    }
    for (const Rect& r : above) {
        xs.insert(xs.end(), {r.x - size.width, r.right()});
        ys.insert(ys.end(), {r.y - title, r.bottom()});
    }
    const Rect inside{0, 0, area.width, area.height};
    Point best = home;
    // Title bar covered, then the frame's part outside the area, then the distance from its default.
    std::optional<std::tuple<int64_t, int64_t, int64_t, int, int>> bestScore;
    for (const int x : xs)
        for (const int y : ys) {
            if (Standing({x, y}, size, title, area) != Point{x, y}) continue;
            const Rect frame = Rect::At({x, y}, size), own = TitleBarOf(frame, title).intersected(inside);
            int64_t covered = 0;
            for (const Rect& t : titleBars) covered += frame.intersected(t.intersected(inside)).area();
            for (const Rect& r : above) covered += own.intersected(r).area();
            const std::tuple<int64_t, int64_t, int64_t, int, int> score{
                covered, frame.area() - frame.intersected(inside).area(), Distance({x, y}, defaultPlace), y, x};
            if (!bestScore || score < *bestScore) {
                bestScore = score;
                best = {x, y};
            }
        }
    return best;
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
    stack_.push_back(name);
}

void PlacementModel::Start(std::vector<Frame> frames, Size area) {
    frames_ = std::move(frames);
    area_ = area;
    started_ = true;
    stack_.clear();
    // The frames the last Quit left shown, as it stacked them; those the start shows of its own
    // accord below them, in the order of their default places.
    std::vector<const Frame*> turned, own;
    for (Frame& f : frames_) {
        f.extra = {std::max(0, f.extra.width), std::max(0, f.extra.height)};
        f.size = Plus(f.content, f.extra);
        if (f.shown) (f.stackTurn > 0 ? turned : own).push_back(&f);
    }
    std::stable_sort(turned.begin(), turned.end(),
                     [](const Frame* a, const Frame* b) { return a->stackTurn < b->stackTurn; });
    for (const Frame* f : own) stack_.push_back(f->name);
    for (const Frame* f : turned) stack_.push_back(f->name);
    for (Frame& f : frames_) f.stackTurn = 0;
    untouched_ = std::none_of(frames_.begin(), frames_.end(), [](const Frame& f) { return f.place.has_value(); });
    if (untouched_) {
        FirstStart();
        return;
    }
    // A window the start shows that never had a place opens as one opened by the user does, among
    // the frames that stand at theirs.
    for (const std::string& name : std::vector<std::string>(stack_))
        if (Frame* f = Get(name); !f->place) PlaceOpening(*f);
}

void PlacementModel::FirstStart() {
    // The shown frames open one by one, bottom first, as a window without a place opens (rule 4):
    // each at its default place where that covers no title bar and lies inside the area, else
    // where it covers least, nearest that place.
    for (const std::string& name : stack_) Get(name)->place.reset();
    for (const std::string& name : stack_) PlaceOpening(*Get(name));
    // Where one then lies partly outside the area or over a title bar (a small area), a cascade.
    const Rect inside{0, 0, area_.width, area_.height};
    bool cascade = false;
    for (size_t i = 0; i < stack_.size() && !cascade; ++i) {
        const Frame& f = *Find(stack_[i]);
        const Rect title = TitleBarOf(At(f), f.title);
        cascade = !inside.contains(At(f));
        for (size_t j = i + 1; j < stack_.size() && !cascade; ++j) cascade = At(*Find(stack_[j])).intersects(title);
    }
    if (!cascade) return;
    // Bottom first, each a title bar lower and further right than the one below it: the frames
    // above leave every title bar below whole.
    int offset = 0;
    for (const std::string& name : stack_) {
        Frame& f = *Get(name);
        f.place = Point{offset, offset};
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
        if (!g || g == &f || !g->shown || !g->place) continue;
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
    if (!started_) return;
    untouched_ = false;
    if (!f->place) PlaceOpening(*f);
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
    f->place = to;
    ToTop(name);
}

void PlacementModel::UserResize(const std::string& name, Rect to) {
    Frame* f = Get(name);
    if (!f || !f->shown || !started_) return;
    untouched_ = false;
    f->place = to.topLeft();
    f->size = to.size();
    f->extra = {std::max(0, to.width - f->content.width), std::max(0, to.height - f->content.height)};
    ToTop(name);
}

void PlacementModel::Raise(const std::string& name) {
    const Frame* f = Find(name);
    if (!f || !f->shown || !started_ || Active() == name) return;
    untouched_ = false;
    ToTop(name);
}

void PlacementModel::AreaResized(Size area) {
    area_ = area;
    if (untouched_) FirstStart();
}

void PlacementModel::ContentResized(const std::string& name, Size content) {
    Frame* f = Get(name);
    // The same content again (every refresh asks) leaves a size the user gave as it is.
    if (!f || f->content == content) return;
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
