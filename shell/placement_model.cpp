#include "shell/placement_model.h"

#include <algorithm>
#include <optional>
#include <tuple>

namespace orv::placement {

const Frame* PlacementModel::Find(const std::string& name) const {
    for (const Frame& f : frames_)
        if (f.name == name) return &f;
    return nullptr;
}

Frame* PlacementModel::Get(const std::string& name) { return const_cast<Frame*>(Find(name)); }

std::vector<std::string> PlacementModel::Stacking() const {
    std::vector<std::string> names;
    for (size_t i : stack_) names.push_back(frames_[i].name);
    return names;
}

std::string PlacementModel::Active() const { return stack_.empty() ? std::string() : frames_[stack_.back()].name; }

Size PlacementModel::SizeInArea(const Frame& f) const {
    return {std::min(f.size.width, area_.width), std::min(f.size.height, area_.height)};
}

std::vector<Standing> PlacementModel::StackOf(const std::vector<size_t>& members) const {
    std::vector<Standing> stack;
    for (size_t i : stack_)
        if (std::find(members.begin(), members.end(), i) != members.end())
            stack.push_back({frames_[i].at, frames_[i].title});
    return stack;
}

namespace {

// Where I stands among the frames of Order.
size_t IndexIn(const std::vector<size_t>& order, size_t i) {
    return static_cast<size_t>(std::find(order.begin(), order.end(), i) - order.begin());
}

// The members of Order that are among Members, in Order's order.
std::vector<size_t> Among(const std::vector<size_t>& order, const std::vector<size_t>& members) {
    std::vector<size_t> kept;
    for (size_t i : order)
        if (std::find(members.begin(), members.end(), i) != members.end()) kept.push_back(i);
    return kept;
}

Rect Clamped(Rect r, const Rect& area) {
    r.x = std::clamp(r.x, area.x, std::max(area.x, area.right() - r.width));
    r.y = std::clamp(r.y, area.y, std::max(area.y, area.bottom() - r.height));
    return r;
}

}  // namespace

void PlacementModel::Start(Stored stored, Size area) {
    frames_ = std::move(stored.frames);
    area_ = area;
    started_ = true;
    stack_.clear();
    layouts_.clear();
    steps_ = 0;
    for (AreaLayout& l : stored.layouts)
        if (l.at.size() == frames_.size()) layouts_.push_back({std::move(l), 0});
    ForgetOldLayouts();
    // The frames the last Quit left shown, as it stacked them; those the start shows of its own
    // accord (shown, without a turn, where others have one) go below them, in the rules' order,
    // once the others stand.
    bool anyTurn = false;
    for (const Frame& f : frames_) anyTurn = anyTurn || (f.shown && f.stackTurn > 0);
    startShown_.clear();
    for (size_t i = 0; i < frames_.size(); ++i)
        if (frames_[i].shown) (anyTurn && frames_[i].stackTurn == 0 ? startShown_ : stack_).push_back(i);
    std::stable_sort(stack_.begin(), stack_.end(),
                     [this](size_t a, size_t b) { return frames_[a].stackTurn < frames_[b].stackTurn; });
    for (Frame& f : frames_) {
        f.stackTurn = 0;
        if (f.placedSize.width <= 0 || f.placedSize.height <= 0) f.placedSize = f.size;
        // (What the content of a frame the user sized asks for may be unknown, from an earlier
        // build's store: the first size it asks for is then the one the user's size goes with.)
        if (!f.userSized && (f.content.width <= 0 || f.content.height <= 0)) f.content = f.size;
    }
    std::vector<size_t> fresh;
    if (Recall(fresh)) {
        ShowBelow(startShown_, fresh);
    } else {
        // In an area of another size the frames stand anew from their places: one the user placed
        // takes part, below the others, its place kept as every place of the user's is.
        std::vector<size_t> users, others;
        for (size_t i : startShown_) (frames_[i].owner == Owner::User ? users : others).push_back(i);
        stack_.insert(stack_.begin(), users.begin(), users.end());
        std::vector<Rect> stood;
        for (const Frame& f : frames_) stood.push_back(f.at);
        const std::vector<size_t> moved = Settle();
        // The others below them; where one's title bar is hidden, the frames that moved anyway may
        // make room for it: those that could not stand at their places first, then any other the
        // program placed that stands elsewhere than the Quit left it (back at its place, or moved
        // off a title bar). A frame that stands where the Quit left it stays there.
        ShowBelow(others, others);
        const std::vector<size_t> alsoMoved = MovedAnyway(stood, moved);
        if (!others.empty()) Repair(moved, alsoMoved, false);
        // One whose title bar the frames above it hide (at the user's place, or after the others
        // moved) goes to the nearest place where it shows, below them still; where none does, the
        // frames that moved anyway may make room for it there.
        KeepStartShownInSight(moved, alsoMoved);
    }
    Remember();
}

void PlacementModel::ShowBelow(const std::vector<size_t>& shown, const std::vector<size_t>& fresh) {
    const Rect area = AreaRect();
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        const size_t i = *it;
        Frame& f = frames_[i];
        stack_.insert(stack_.begin(), i);
        if (area.empty() || std::find(fresh.begin(), fresh.end(), i) == fresh.end()) continue;
        // Where it belongs, as far as the area holds it, while a quarter of its title bar shows
        // there; else at the nearest place where it does: no other frame moves for it.
        f.at = Rect::At(f.place, SizeInArea(f));
        const bool holds = area.contains(f.at) || (f.owner == Owner::User && f.placedIn == area_);
        if (f.owner != Owner::Rules && holds && TitleBarSeen(StackOf(stack_), 0, area)) continue;
        if (f.owner == Owner::Rules)
            Displace(i, f.place, Priority::Clear);
        else
            ToSight(i);
    }
}

void PlacementModel::ToSight(size_t index) {
    // Where no place shows a quarter of it, where most of it shows: the frames that may move can
    // still make room.
    Displace(index, frames_[index].place, Priority::Shown);
    if (!TitleBarSeen(StackOf(stack_), IndexIn(stack_, index), AreaRect()))
        Displace(index, frames_[index].place, Priority::Nearest);
}

void PlacementModel::ShowInSight(const std::vector<size_t>& shown) {
    const Rect area = AreaRect();
    for (size_t i : shown) {
        const std::vector<Standing> stack = StackOf(stack_);
        if (area.empty() || TitleBarSeen(stack, IndexIn(stack_, i), area)) continue;
        ToSight(i);
    }
}

std::vector<size_t> PlacementModel::MovedAnyway(const std::vector<Rect>& stood, const std::vector<size_t>& moved) const {
    std::vector<size_t> also;
    for (size_t i : stack_)
        if (frames_[i].owner != Owner::User && frames_[i].at != stood[i] &&
            std::find(moved.begin(), moved.end(), i) == moved.end() &&
            std::find(startShown_.begin(), startShown_.end(), i) == startShown_.end())
            also.push_back(i);
    return also;
}

void PlacementModel::KeepStartShownInSight(const std::vector<size_t>& moved, const std::vector<size_t>& alsoMoved) {
    ShowInSight(startShown_);
    const std::vector<Standing> stack = StackOf(stack_);
    if (std::any_of(startShown_.begin(), startShown_.end(),
                    [&](size_t i) { return !TitleBarSeen(stack, IndexIn(stack_, i), AreaRect()); }))
        Repair(moved, alsoMoved, false);
}

void PlacementModel::Remember() {
    AreaLayout now{area_, {}};
    for (const Frame& f : frames_) now.at.push_back(f.shown ? f.at : Rect{});
    // The area's layout goes last, as the latest; the oldest beyond the bound are forgotten.
    std::erase_if(layouts_, [this](const Kept& k) { return k.layout.area == area_; });
    layouts_.push_back({std::move(now), steps_});
    ForgetOldLayouts();
}

void PlacementModel::ForgetOldLayouts() {
    if (layouts_.size() > kKeptLayouts)
        layouts_.erase(layouts_.begin(), layouts_.end() - static_cast<std::ptrdiff_t>(kKeptLayouts));
}

bool PlacementModel::Recall(std::vector<size_t>& fresh) {
    // A layout holds while the frames shown then are shown, at the sizes they have now; a frame the
    // start showed of its own accord since may be missing from it (Fresh: it takes a place below).
    fresh.clear();
    std::vector<size_t> members = stack_;
    for (size_t i : startShown_)
        if (std::find(members.begin(), members.end(), i) == members.end()) members.push_back(i);
    const auto holds = [&](const AreaLayout& l) {
        if (l.area != area_ || l.at.size() != frames_.size()) return false;
        fresh.clear();
        for (size_t i : members) {
            if (l.at[i].empty() && std::find(startShown_.begin(), startShown_.end(), i) != startShown_.end()) {
                fresh.push_back(i);
                continue;
            }
            if (l.at[i].empty() || (l.at[i].size() != SizeInArea(frames_[i]) && !frames_[i].flexible)) return false;
        }
        return true;
    };
    for (const Kept& k : layouts_)
        if (k.steps == steps_ && holds(k.layout)) {
            for (size_t i = 0; i < frames_.size(); ++i)
                if (std::find(fresh.begin(), fresh.end(), i) == fresh.end()) frames_[i].at = k.layout.at[i];
            return true;
        }
    fresh.clear();
    return false;
}

void PlacementModel::UsersStep() {
    ++steps_;
    startShown_.clear();
    const Rect area = AreaRect();
    for (size_t i : stack_) {
        Frame& f = frames_[i];
        if (f.owner == Owner::Program && (f.at.topLeft() != f.place || !area.contains(Rect::At(f.place, f.at.size()))))
            f.placedIn = {};
    }
    for (size_t i : stack_) {
        Frame& f = frames_[i];
        if (f.owner != Owner::Rules) continue;
        f.owner = Owner::Program;
        f.place = f.at.topLeft();
        // (The arrangement's size is the events list's own from now on, as if its content asked
        // for it.)
        if (f.flexible) f.size = f.content = f.at.size();
        f.placedIn = area_;
        f.placedSize = f.size;
    }
}

void PlacementModel::ToTop(size_t index) {
    stack_.erase(std::remove(stack_.begin(), stack_.end(), index), stack_.end());
    stack_.push_back(index);
}

void PlacementModel::Displace(size_t index, Point from, Priority priority) {
    Frame& f = frames_[index];
    f.at = Rect::At(f.at.topLeft(), SizeInArea(f));
    std::vector<size_t> present;
    for (size_t i : stack_)
        if (i == index || frames_[i].shown) present.push_back(i);
    const std::vector<Standing> stack = StackOf(present);
    f.at = Rect::At(LeastBuryingPlace(stack, IndexIn(present, index), from, AreaRect(), gap_, priority), f.at.size());
}

std::vector<size_t> PlacementModel::Settle() {
    const Rect area = AreaRect();
    if (area.empty()) return {};
    // The frames at their places first: the user's, and those whose places were taken in an area
    // of this size (the layout the user had here), whatever they bury; then those placed in
    // another area, each unless it would take part in a title bar less than a quarter visible.
    std::vector<size_t> kept, foreign, displaced, rules;
    for (size_t i : stack_) {
        Frame& f = frames_[i];
        f.at = Rect::At(f.place, SizeInArea(f));
        if (f.owner == Owner::Rules)
            rules.push_back(i);
        else if (!area.contains(f.at) && !(f.owner == Owner::User && f.placedIn == area_))
            displaced.push_back(i);
        else if (f.owner == Owner::User || f.placedIn == area_)
            kept.push_back(i);
        else
            foreign.push_back(i);
    }
    for (size_t i : foreign) {
        std::vector<size_t> with = kept;
        with.push_back(i);
        with = Among(stack_, with);
        if (BuryingAt(StackOf(with), IndexIn(with, i), area).hidden > 0)
            displaced.push_back(i);
        else
            kept = with;
    }
    // A frame whose content grew since it took its place, and that hides a title bar at its place
    // that it did not hide at its size then, moves: no farther than that needs.
    std::vector<size_t> grownOff;
    for (size_t i : std::vector<size_t>(kept)) {
        Frame& f = frames_[i];
        if (f.at.width <= f.placedSize.width && f.at.height <= f.placedSize.height) continue;
        const std::vector<size_t> order = Among(stack_, kept);
        const Burying grown = BuryingAt(StackOf(order), IndexIn(order, i), area);
        const Rect now = f.at;
        f.at = Rect::At(f.place, {std::min(f.placedSize.width, area_.width), std::min(f.placedSize.height, area_.height)});
        const Burying was = BuryingAt(StackOf(order), IndexIn(order, i), area);
        f.at = now;
        if (grown.hidden > was.hidden) {
            kept.erase(std::find(kept.begin(), kept.end(), i));
            displaced.push_back(i);
            grownOff.push_back(i);
        }
    }
    // The others, bottom first, each at the place nearest its own that buries least among those
    // standing.
    displaced = Among(stack_, displaced);
    std::vector<size_t> standing = kept;
    for (size_t i : displaced) {
        standing.push_back(i);
        const std::vector<size_t> order = Among(stack_, standing);
        const std::vector<Standing> stack = StackOf(order);
        Frame& f = frames_[i];
        const bool grew = std::find(grownOff.begin(), grownOff.end(), i) != grownOff.end();
        f.at = Rect::At(LeastBuryingPlace(stack, IndexIn(order, i), f.place, area, gap_,
                                          grew ? Priority::Shown : Priority::Nearest),
                        f.at.size());
    }
    // The frames at the rules' places are arranged among all these.
    if (!rules.empty()) {
        std::vector<size_t> byRules;
        for (size_t i = 0; i < frames_.size(); ++i)
            if (std::find(rules.begin(), rules.end(), i) != rules.end()) byRules.push_back(i);
        std::vector<RuleFrame> toArrange;
        for (size_t i : byRules) {
            const Frame& f = frames_[i];
            toArrange.push_back({f.at, f.title, f.flexible, f.minSize, f.wantedHeight});
        }
        const std::vector<Rect> arranged = ArrangeAtRules(toArrange, StackOf(Among(stack_, standing)), area, gap_);
        for (size_t k = 0; k < byRules.size(); ++k) frames_[byRules[k]].at = arranged[k];
    }
    // Any of these that still buries a title bar moves again, now that all stand; last, for a
    // hidden title bar, a frame the program placed that stands at its place (in an area of this
    // size, its layout here is kept while the user does nothing, but after a step of the user's it
    // may have to give way).
    std::vector<size_t> movable = displaced;
    movable.insert(movable.end(), rules.begin(), rules.end());
    std::vector<size_t> atPlaces;
    for (size_t i : kept)
        if (frames_[i].owner == Owner::Program) atPlaces.push_back(i);
    Repair(movable, atPlaces, true);
    std::vector<size_t> all = movable;
    all.insert(all.end(), atPlaces.begin(), atPlaces.end());
    // Then single moves again, among the frames as they now stand.
    if (Spread(all)) Repair(movable, atPlaces, true);
    return movable;
}

bool PlacementModel::Spread(const std::vector<size_t>& movable) {
    const Rect area = AreaRect();
    const auto start = TitleBurial();
    if (std::get<0>(start) == 0 || movable.empty() || area.empty()) return false;
    std::vector<Rect> kept;
    for (const Frame& f : frames_) kept.push_back(f.at);
    const std::vector<size_t> order = Among(stack_, movable);
    std::vector<size_t> fixed;
    for (size_t i : stack_)
        if (std::find(movable.begin(), movable.end(), i) == movable.end()) fixed.push_back(i);
    // Fewer hidden title bars, then less title bar buried, then the frames moved least.
    auto bestKey = std::tuple(std::get<0>(start), std::get<1>(start), int64_t{0});
    std::optional<std::vector<Rect>> best;
    // A title bar's quarter and a pixel: how far each frame of a cascade stands below the last.
    int title = 0;
    for (size_t i : order) title = std::max(title, frames_[i].title);
    const int step = (title + 3) / 4 + 1;
    for (const bool cascade : {false, true}) {
        std::vector<size_t> laid = fixed;
        int k = 0;
        for (size_t i : order) {
            Frame& f = frames_[i];
            const Size size = SizeInArea(f);
            laid.push_back(i);
            if (cascade) {
                f.at = Clamped(Rect::At({area.x, area.y + k * step}, size), area);
            } else {
                // Among the fixed frames and those laid so far: those above it come later and
                // keep clear of its title bar themselves.
                f.at = Rect::At(kept[i].topLeft(), size);
                const std::vector<size_t> members = Among(stack_, laid);
                f.at = Rect::At(LeastBuryingPlace(StackOf(members), IndexIn(members, i), kept[i].topLeft(), area, gap_,
                                                  Priority::Shown),
                                size);
            }
            ++k;
        }
        const auto [hidden, titles, overlap] = TitleBurial();
        int64_t moved = 0;
        for (size_t i : order) moved += Distance(kept[i].topLeft(), frames_[i].at.topLeft());
        const auto key = std::tuple(hidden, titles, moved);
        if (hidden < std::get<0>(start) && key < bestKey) {
            bestKey = key;
            best.emplace();
            for (const Frame& f : frames_) best->push_back(f.at);
        }
        for (size_t i = 0; i < frames_.size(); ++i) frames_[i].at = kept[i];
    }
    if (!best) return false;
    for (size_t i = 0; i < frames_.size(); ++i) frames_[i].at = (*best)[i];
    return true;
}

std::tuple<int, int64_t, int64_t> PlacementModel::TitleBurial() const {
    const Rect area = AreaRect();
    const std::vector<Standing> stack = StackOf(stack_);
    std::tuple<int, int64_t, int64_t> total{0, 0, 0};
    std::vector<Rect> above;
    for (size_t k = 0; k < stack.size(); ++k) {
        above.clear();
        const Rect title = TitleBarOf(stack[k].rect, stack[k].title);
        for (size_t j = k + 1; j < stack.size(); ++j) {
            above.push_back(stack[j].rect);
            std::get<2>(total) += stack[j].rect.intersected(title).area();
        }
        const int64_t seen = UncoveredArea(title.intersected(area), above);
        if (!QuarterVisible(seen, title.area())) ++std::get<0>(total);
        std::get<1>(total) += title.area() - seen;
    }
    return total;
}

void PlacementModel::MakeWay(size_t opened, Priority priority, std::vector<size_t>& moved, std::vector<size_t>& placed) {
    const Rect area = AreaRect();
    Frame& f = frames_[opened];
    const std::vector<Standing> stack = StackOf(stack_);
    // The places where the window would bury title bars only of frames the program placed: those
    // where fewest title bars stay hidden whatever those frames do first, then burying fewest,
    // then covering least, then nearest.
    struct Try {
        Point at;
        std::vector<size_t> buried;
        int64_t shift = 0;  // how far the buried frames must move at least to clear their title bars
        int64_t content = 0;
        int64_t distance = 0;
        int stuck = 0;  // title bars hidden there that none of Buried clears by moving
    };
    std::vector<Rect> kept;
    for (const Frame& g : frames_) kept.push_back(g.at);
    // Only fewer hidden title bars are worth moving others for: then the fewest, moving least.
    const int hidden0 = std::get<0>(TitleBurial());
    auto bestKey = std::tuple(hidden0, int64_t{0}, int64_t{0}, int64_t{0}, int64_t{0});
    std::optional<std::vector<Rect>> best;
    std::vector<size_t> bestMoved;
    std::vector<Try> tries;
    // The places lined up with the others first; where none of those will do, the whole area on a
    // grid (the window need not line up with anything to let one frame clear it).
    const auto placesOnGrid = [&] {
        constexpr int kStep = 8;
        std::vector<Point> points;
        for (int y = 0;; y = std::min(y + kStep, area.height - f.at.height)) {
            for (int x = 0;; x = std::min(x + kStep, area.width - f.at.width)) {
                points.push_back({x, y});
                if (x >= area.width - f.at.width) break;
            }
            if (y >= area.height - f.at.height) break;
        }
        return points;
    };
    for (const bool grid : {false, true}) {
        if (grid && ((best && std::get<0>(bestKey) == 0) || f.at.width > area.width || f.at.height > area.height)) break;
        tries.clear();
        for (const Point at : grid ? placesOnGrid() : PlacesToTry(stack, stack.size() - 1, f.place, area, gap_)) {
            const Rect r = Rect::At(at, f.at.size());
            Try t{at, {}, 0, 0, Distance(at, f.place), 0};
            bool usersBuried = false;
            std::vector<Standing> with = stack;
            with.back().rect = r;
            for (size_t k = 0; k + 1 < stack_.size(); ++k) {
                const Frame& o = frames_[stack_[k]];
                t.content += o.at.intersected(r).area();
                if (!TitleBarOf(o.at, o.title).intersects(r)) continue;
                // A frame the user placed stays: the window may lie over its title bar only where a
                // quarter of it still shows.
                if (o.owner == Owner::User) {
                    usersBuried = usersBuried || (TitleBarSeen(stack, k, area) && !TitleBarSeen(with, k, area));
                    continue;
                }
                // One whose title bar still shows a quarter need not move.
                if (TitleBarSeen(with, k, area)) continue;
                t.buried.push_back(stack_[k]);
                // Up, down, left or right, its title bar out from under the window.
                t.shift += std::min({o.at.y + o.title - r.y, r.bottom() - o.at.y, o.at.right() - r.x, r.right() - o.at.x});
            }
            if (usersBuried || t.buried.empty()) continue;
            // The title bars hidden there that no frame making way clears: the window's own, those
            // of frames the user placed, those hidden anyway.
            for (size_t k = 0; k < with.size(); ++k)
                if (!TitleBarSeen(with, k, area) &&
                    std::find(t.buried.begin(), t.buried.end(), stack_[k]) == t.buried.end())
                    ++t.stuck;
            tries.push_back(std::move(t));
        }
        std::stable_sort(tries.begin(), tries.end(), [&](const Try& a, const Try& b) {
            const auto ka = priority == Priority::Clear ? std::tuple(a.stuck, a.buried.size(), a.shift, a.content, a.distance)
                                                        : std::tuple(a.stuck, a.buried.size(), a.shift, a.distance, a.content);
            const auto kb = priority == Priority::Clear ? std::tuple(b.stuck, b.buried.size(), b.shift, b.content, b.distance)
                                                        : std::tuple(b.stuck, b.buried.size(), b.shift, b.distance, b.content);
            return ka < kb;
        });
        // A few, each unlike the ones before it: another set of frames to bury, or well away.
        const size_t kTries = grid ? 64 : 16;
        constexpr int kApart = 48;
        std::vector<Try> chosen;
        for (Try& t : tries) {
            if (chosen.size() == kTries) break;
            const bool alike = std::any_of(chosen.begin(), chosen.end(), [&](const Try& c) {
                return c.buried == t.buried && std::abs(c.at.x - t.at.x) < kApart && std::abs(c.at.y - t.at.y) < kApart;
            });
            if (!alike) chosen.push_back(std::move(t));
        }
        tries.swap(chosen);
        // Each tried with the frames it buries moved, each to the nearest place where its title bar
        // shows; the one that leaves fewest title bars hidden, then moves least, wins over the window
        // where it stands.
        for (const Try& t : tries) {
            f.at = Rect::At(t.at, f.at.size());
            int64_t movedBy = 0;
            for (size_t i : t.buried) {
                const Point was = frames_[i].at.topLeft();
                Displace(i, was, Priority::Shown);
                movedBy += Distance(was, frames_[i].at.topLeft());
            }
            const auto [h, ti, o] = TitleBurial();
            const auto key = std::tuple(h, movedBy, ti, o, t.distance);
            if (h < hidden0 && (!best || key < bestKey)) {
                bestKey = key;
                best.emplace();
                for (const Frame& g : frames_) best->push_back(g.at);
                bestMoved = t.buried;
            }
            for (size_t i = 0; i < frames_.size(); ++i) frames_[i].at = kept[i];
        }
    }
    if (!best) return;
    for (size_t i = 0; i < frames_.size(); ++i) frames_[i].at = (*best)[i];
    for (size_t i : bestMoved) {
        if (frames_[i].at == kept[i]) continue;
        moved.push_back(i);
        if (kept[i].topLeft() == frames_[i].place) placed.push_back(i);
    }
}

void PlacementModel::Repair(const std::vector<size_t>& movable, const std::vector<size_t>& alsoMovable, bool overlaps,
                            const std::vector<Rect>* madeWayFrom) {
    const Rect area = AreaRect();
    // The frames of Among that take part in a buried title bar, lowest first: its own, or lying
    // over it; those of hidden title bars first.
    const auto involved = [&](const std::vector<size_t>& among, bool hiddenOnly) {
        const std::vector<Standing> stack = StackOf(stack_);
        std::vector<size_t> found;
        for (size_t k = 0; k < stack.size(); ++k) {
            if (hiddenOnly && TitleBarSeen(stack, k, area)) continue;
            const Rect title = TitleBarOf(stack[k].rect, stack[k].title);
            bool buried = false;
            for (size_t j = k + 1; j < stack.size() && !buried; ++j) buried = stack[j].rect.intersects(title);
            if (!buried && !title.intersected(area).empty() && area.contains(title)) continue;
            for (size_t j = k; j < stack.size(); ++j)
                if ((j == k || stack[j].rect.intersects(title)) &&
                    std::find(among.begin(), among.end(), stack_[j]) != among.end() &&
                    std::find(found.begin(), found.end(), stack_[j]) == found.end())
                    found.push_back(stack_[j]);
        }
        std::sort(found.begin(), found.end(), [&](size_t a, size_t b) { return IndexIn(stack_, a) < IndexIn(stack_, b); });
        return found;
    };
    // A frame moves only where that leaves fewer title bars hidden, or as many with less buried;
    // frames away from their places before those at them.
    auto now = TitleBurial();
    const auto wanted = [&] { return overlaps ? std::get<2>(now) > 0 : std::get<0>(now) > 0; };
    for (size_t round = 0; round < 4 * (movable.size() + alsoMovable.size()) && wanted(); ++round) {
        bool better = false;
        for (const std::vector<size_t>* among : {&movable, &alsoMovable}) {
            // Frames at their places move only for a hidden title bar.
            std::vector<size_t> frames = involved(*among, true);
            if (among == &movable && overlaps)
                for (size_t i : involved(*among, false))
                    if (std::find(frames.begin(), frames.end(), i) == frames.end()) frames.push_back(i);
            for (size_t i : frames) {
                Frame& f = frames_[i];
                const Rect was = f.at;
                // A frame that made way for a window opening moves again only for a title bar still
                // hidden, and then to the nearest place from where it stood before the window opened
                // that keeps title bars in sight: not back toward a place it left long ago just to
                // bury less of a title bar that stays hidden whatever it does.
                const bool madeWay = madeWayFrom && !(*madeWayFrom)[i].empty() && f.at != (*madeWayFrom)[i];
                if (madeWay)
                    Displace(i, (*madeWayFrom)[i].topLeft(), Priority::Shown);
                else
                    Displace(i, f.owner == Owner::Rules ? was.topLeft() : f.place, Priority::Nearest);
                const auto then = TitleBurial();
                if (madeWay ? std::get<0>(then) < std::get<0>(now)
                    : overlaps ? then < now
                               : std::tie(std::get<0>(then), std::get<1>(then)) < std::tie(std::get<0>(now), std::get<1>(now))) {
                    now = then;
                    better = true;
                    break;
                }
                f.at = was;
            }
            if (better) break;
        }
        if (!better) return;
    }
}

void PlacementModel::Nudge(size_t opened, std::vector<size_t>& moved, std::vector<size_t>& placed) {
    const Rect area = AreaRect();
    const Rect opening = frames_[opened].at;
    std::vector<size_t> without = stack_;
    std::erase(without, opened);
    for (size_t i : std::vector<size_t>(stack_)) {
        Frame& f = frames_[i];
        if (i == opened || f.owner == Owner::User) continue;
        // Only a title bar the window hides: one hidden anyway is not its to clear.
        if (!TitleBarOf(f.at, f.title).intersects(opening) || TitleBarSeen(StackOf(stack_), IndexIn(stack_, i), area) ||
            !TitleBarSeen(StackOf(without), IndexIn(without, i), area))
            continue;
        const Rect was = f.at;
        const int hidden = std::get<0>(TitleBurial());
        Displace(i, was.topLeft(), Priority::Shown);
        if (std::get<0>(TitleBurial()) >= hidden) {
            f.at = was;
            continue;
        }
        // Moved out of the way, it belongs there now (a frame kept short of its place by the area
        // keeps its place).
        moved.push_back(i);
        if (was.topLeft() == f.place) placed.push_back(i);
    }
}

void PlacementModel::Open(const std::string& name, Size size) {
    Frame* f = Get(name);
    if (!f) return;
    const size_t index = static_cast<size_t>(f - frames_.data());
    if (f->shown) {
        ContentResized(name, size);
        return;
    }
    f->size = SizeFor(*f, size);
    f->content = size;
    if (started_) UsersStep();
    f->shown = true;
    stack_.push_back(index);
    if (!started_) return;
    const Rect area = AreaRect();
    std::vector<Rect> stood;
    for (const Frame& g : frames_) stood.push_back(g.at);
    f->at = Rect::At(f->place, SizeInArea(*f));
    const bool users = f->owner == Owner::User;
    // The user's place, as far as the area holds it. A window opened again goes back to its place
    // where that leaves every title bar visible; a window opened for the first time goes where it
    // covers least. Elsewhere it takes the place that buries least among the others as they stand.
    const Priority priority = f->owner == Owner::Rules ? Priority::Clear : Priority::Nearest;
    bool movable = false;
    if (users)
        movable = !area.contains(f->at) && f->placedIn != area_;
    else
        movable = f->owner == Owner::Rules || !area.contains(f->at) ||
                  BuryingAt(StackOf(stack_), stack_.size() - 1, area).hidden > 0;
    if (movable) Displace(index, f->place, priority);
    // Only where no such place leaves every title bar visible do the frames the program placed
    // make way, each as little as its title bar needs; the window then takes the best place among
    // them as they stand, and any of them still part of a hidden title bar moves again.
    std::vector<size_t> moved, placed;
    if (movable) moved.push_back(index);
    const auto hides = [&] { return BuryingAt(StackOf(stack_), stack_.size() - 1, area).hidden > 0; };
    for (int round = 0; round < 2 && hides(); ++round) {
        Nudge(index, moved, placed);
        if (!movable) break;
        const Rect was = f->at;
        const Burying nudged = BuryingAt(StackOf(stack_), stack_.size() - 1, area);
        Displace(index, f->place, priority);
        const Burying again = BuryingAt(StackOf(stack_), stack_.size() - 1, area);
        if (std::tie(again.hidden, again.titles, again.overlap) > std::tie(nudged.hidden, nudged.titles, nudged.overlap))
            f->at = was;
    }
    // Each round starts from the frames as the last one left them: a frame that made way may have
    // cleared room for a place the window could not take before.
    // Once frames moved for it anyway, a title bar hidden before that the window lies over too is
    // one a frame making way may clear as well.
    const auto liesOverHidden = [&] {
        if (std::none_of(moved.begin(), moved.end(), [&](size_t i) { return i != index; })) return false;
        const std::vector<Standing> stack = StackOf(stack_);
        for (size_t k = 0; k + 1 < stack.size(); ++k)
            if (TitleBarOf(stack[k].rect, stack[k].title).intersects(f->at) && !TitleBarSeen(stack, k, area)) return true;
        return false;
    };
    for (int round = 0; round < 3 && movable && (hides() || liesOverHidden()); ++round) {
        const int before = std::get<0>(TitleBurial());
        MakeWay(index, priority, moved, placed);
        if (std::get<0>(TitleBurial()) >= before) break;
    }
    // (The window itself moves again as they do, near its place.)
    std::vector<Rect> madeWayFrom = stood;
    madeWayFrom[index] = Rect::At(f->place, f->at.size());
    Repair(moved, {}, false, &madeWayFrom);
    // A frame that made way where the window no longer needs it goes back where it stood.
    for (size_t i : std::vector<size_t>(moved)) {
        if (i == index || frames_[i].at == stood[i]) continue;
        const Rect was = frames_[i].at;
        const int hidden = std::get<0>(TitleBurial());
        frames_[i].at = stood[i];
        if (std::get<0>(TitleBurial()) > hidden) {
            frames_[i].at = was;
            continue;
        }
        std::erase(moved, i);
        std::erase(placed, i);
    }
    for (size_t i : placed) {
        Frame& n = frames_[i];
        n.place = n.at.topLeft();
        n.placedIn = area_;
        n.placedSize = n.size;
    }
    if (users) {
        Remember();
        return;
    }
    f->owner = Owner::Program;
    f->place = f->at.topLeft();
    f->placedIn = area_;
    f->placedSize = f->size;
    Remember();
}

void PlacementModel::Close(const std::string& name) {
    Frame* f = Get(name);
    if (!f || !f->shown) return;
    // A window the program placed comes back where it stood when it is opened again: there is its
    // place now (a frame kept short of its place by the area keeps its place).
    if (started_ && f->owner == Owner::Program && f->at.topLeft() != f->place &&
        AreaRect().contains(Rect::At(f->at.topLeft(), f->size))) {
        f->place = f->at.topLeft();
        f->placedIn = area_;
        f->placedSize = f->size;
    }
    if (started_) UsersStep();
    f->shown = false;
    stack_.erase(std::remove(stack_.begin(), stack_.end(), static_cast<size_t>(f - frames_.data())), stack_.end());
    if (started_) Remember();
}

void PlacementModel::UserMove(const std::string& name, Point to) {
    if (Frame* f = Get(name)) UsersRect(*f, Rect::At(to, f->at.size()), false);
}

void PlacementModel::UserResize(const std::string& name, Rect to) {
    if (Frame* f = Get(name)) UsersRect(*f, to, true);
}

void PlacementModel::UsersRect(Frame& f, Rect to, bool sized) {
    if (!f.shown || !started_) return;
    UsersStep();
    if (sized) {
        // What its content asks for stays as it is: the user's size is kept as the difference.
        f.userSized = true;
        f.size = to.size();
    }
    f.owner = Owner::User;
    f.place = to.topLeft();
    f.placedIn = area_;
    f.placedSize = f.size;
    f.at = to;
    ToTop(static_cast<size_t>(&f - frames_.data()));
    Remember();
}

void PlacementModel::Raise(const std::string& name) {
    Frame* f = Get(name);
    if (!f || !f->shown) return;
    const size_t index = static_cast<size_t>(f - frames_.data());
    if (!stack_.empty() && stack_.back() == index) return;
    if (!started_) {
        ToTop(index);
        return;
    }
    UsersStep();
    ToTop(index);
    Remember();
}

void PlacementModel::AreaResized(Size area) {
    if (area == area_) return;
    area_ = area;
    if (!started_) return;
    // The frames the start showed of its own accord, missing from a layout kept from before that
    // start, take places below the others as at the start.
    std::vector<size_t> fresh;
    if (Recall(fresh)) {
        for (size_t i : fresh) std::erase(stack_, i);
        const std::vector<size_t> missing = Among(startShown_, fresh);
        ShowBelow(missing, missing);
    } else {
        std::vector<Rect> stood;
        for (const Frame& f : frames_) stood.push_back(f.at);
        const std::vector<size_t> moved = Settle();
        // Those the start showed of its own accord stay in sight below the others, as at the start:
        // each to the nearest place where its title bar shows; where none does, the frames the
        // program moved in this new area may make room for it, as they may at a start.
        KeepStartShownInSight(moved, MovedAnyway(stood, moved));
    }
    Remember();
}

void PlacementModel::ContentResized(const std::string& name, Size size) {
    Frame* f = Get(name);
    if (!f) return;
    const Size own = SizeFor(*f, size);
    f->content = size;
    if (f->size == own) return;
    f->size = own;
    if (!f->shown || !started_) return;
    const Rect area = AreaRect();
    if (area.empty()) return;
    // The layouts kept for other areas had the frame at its former size.
    ++steps_;
    const size_t index = static_cast<size_t>(f - frames_.data());
    const Size s = SizeInArea(*f);
    const Rect was = f->at;
    const size_t k = IndexIn(stack_, index);
    const auto hidden = [&] { return BuryingAt(StackOf(stack_), k, area).hidden; };
    // It stays where it stood, at its new size, kept inside the area, wherever every title bar it
    // takes part in (its own, and those below it that it lies over) stays a quarter visible there,
    // however much more title bar it covers (rule 2); a frame away from its place goes back there
    // where the area holds it so and that keeps them in sight too. Else it moves no farther than
    // the title bars need.
    const Rect home = Rect::At(f->place, s);
    const Rect inPlace = Clamped(Rect::At(was.topLeft(), s), area);
    if (f->owner == Owner::User && (area.contains(home) || f->placedIn == area_)) {
        // The user's place holds even partly outside the area it was given in. There the frame
        // stays unless it grew since the user placed it and hides a title bar that showed where it
        // stood, or, back there, at the size the user left it with; then, standing there, it goes
        // no farther than the title bars need, and away from there it stays where it stood as
        // any frame does.
        const bool there = was.topLeft() == f->place;
        f->at = there ? was
                      : Rect::At(f->place, {std::min(f->placedSize.width, area_.width),
                                            std::min(f->placedSize.height, area_.height)});
        const bool inside = area.contains(f->at);
        const int before = hidden();
        f->at = home;
        const bool grown = f->size.width > f->placedSize.width || f->size.height > f->placedSize.height;
        // Grown out of the area, it shifts back in, no farther than that; off the user's place, it
        // buries no title bar it can help.
        if (grown && inside && !area.contains(home)) {
            f->at = Clamped(home, area);
            if (hidden() > 0) Displace(index, f->at.topLeft(), Priority::Shown);
            Remember();
            return;
        }
        if (!grown || hidden() <= before) {
            Remember();
            return;
        }
        if (there) {
            Displace(index, f->at.topLeft(), Priority::Shown);
            Remember();
            return;
        }
    }
    if (f->owner != Owner::Rules && was.topLeft() != f->place && area.contains(home)) {
        f->at = home;
        if (hidden() == 0) {
            Remember();
            return;
        }
    }
    f->at = inPlace;
    if (hidden() > 0) Displace(index, inPlace.topLeft(), Priority::Shown);
    Remember();
}

Stored PlacementModel::Quit() const {
    Stored stored{frames_, {}};
    for (Frame& f : stored.frames) f.stackTurn = 0;
    for (size_t k = 0; k < stack_.size(); ++k) stored.frames[stack_[k]].stackTurn = static_cast<int>(k) + 1;
    // A frame the start showed of its own accord, untouched since, is one again at the next start:
    // below the others, missing from the layouts kept from before.
    for (size_t i : startShown_) stored.frames[i].stackTurn = 0;
    for (const Kept& k : layouts_)
        if (k.steps == steps_) stored.layouts.push_back(k.layout);
    return stored;
}

Size SizeFor(const Frame& f, Size content) {
    if (!f.userSized) return content;
    const Size was = f.content.width > 0 && f.content.height > 0 ? f.content : content;
    return {std::max(f.title + 1, f.size.width + content.width - was.width),
            std::max(f.title + 1, f.size.height + content.height - was.height)};
}

Rect OnScreen(const Rect& stored, const Rect& screen) {
    Rect r = stored;
    r.width = std::min(r.width, screen.width);
    r.height = std::min(r.height, screen.height);
    return Clamped(r, screen);
}

}  // namespace orv::placement
