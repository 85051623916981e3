// What must hold of the frames after every step of a session, checked from what the user sees
// alone (the frames' rectangles, their stacking, the active one) and from what the user did, so
// that the same checks hold the placement model and the real windows to account. No Qt.
//
// After each step:
// - every frame lies inside the area and no larger than it, unless it stands where the user put it;
// - the active frame is the top one; the stacking changes only as the step says (a raised, moved,
//   resized or opened frame goes on top, a closed one leaves), and a start stacks the frames as the
//   Quit before it left them;
// - a frame that moves as a window opens moves only where a title bar would otherwise be hidden,
//   and no farther beyond the nearest place that keeps title bars in sight than across the window;
// - a frame the user moved or resized stands where the user put it, at the user's size, whenever
//   the area holds that (a window a start shows of its own accord below the others leaves it where
//   the frames above would hide its title bar there); a step of the user moves no other frame, a
//   close moves none, an opening moves none the user placed;
// - a window a start shows of its own accord shows a quarter of its title bar wherever some place
//   below the others allows it;
// - an area that returns to a size it had gives back the very layout it had then, unless a window
//   was opened, closed, moved, resized or raised in between (a Quit and a start are no such step),
//   or a window's content changed its size;
// - no title bar is less than a quarter visible by the program's doing: a title bar that is, after
//   a step of the program (a start, an area change, an opening), is excused only when what buries
//   it is what buried it before at those very places (a state the user made, or a state checked
//   as good), or a frame standing where the user put it.
//
// How much of a title bar shows is counted here, pixel by pixel on a raster of its own, never with
// the geometry the program places the frames with: a rule weakened there fails here.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "placement_sessions.h"
#include "shell/placement_geometry.h"  // the rectangles only

namespace orv::testing::placement {

// Whether two rectangles share a pixel.
inline bool Overlap(const Rect& a, const Rect& b) {
    return a.width > 0 && a.height > 0 && b.width > 0 && b.height > 0 && a.x < b.x + b.width && b.x < a.x + a.width &&
           a.y < b.y + b.height && b.y < a.y + a.height;
}

// The strip at the top of a frame that the user takes hold of.
inline Rect TitleOf(const Rect& frame) { return {frame.x, frame.y, frame.width, kTitleBar}; }

// Whether Visible of Whole pixels is at least a quarter: enough of a title bar to read and hold.
inline bool AQuarter(int64_t visible, int64_t whole) { return 4 * visible >= whole; }

// The pixels of a strip (a title bar) inside an area, painted over by the frames above it, counted
// one by one. Rows the same frames cross look alike: each such band is painted and counted once.
inline int64_t PixelsSeen(const Rect& strip, Size area, const std::vector<Rect>& covers) {
    const int left = std::max(strip.x, 0), right = std::min(strip.x + strip.width, area.width);
    const int top = std::max(strip.y, 0), bottom = std::min(strip.y + strip.height, area.height);
    if (left >= right || top >= bottom) return 0;
    std::vector<int> edges = {top, bottom};
    for (const Rect& c : covers)
        for (const int e : {c.y, c.y + c.height})
            if (e > top && e < bottom) edges.push_back(e);
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<unsigned char> row(static_cast<size_t>(right - left));
    int64_t seen = 0;
    for (size_t b = 0; b + 1 < edges.size(); ++b) {
        const int y = edges[b];
        std::fill(row.begin(), row.end(), 1);
        for (const Rect& c : covers) {
            if (y < c.y || y >= c.y + c.height) continue;
            const int from = std::max(c.x, left), to = std::min(c.x + c.width, right);
            for (int x = from; x < to; ++x) row[static_cast<size_t>(x - left)] = 0;
        }
        seen += static_cast<int64_t>(std::count(row.begin(), row.end(), 1)) * (edges[b + 1] - y);
    }
    return seen;
}

// A raster of pixels, painted over by rectangles, that counts the pixels left in any rectangle at
// once (a table of sums over it): for a frame tried at every place.
class Raster {
public:
    Raster(const Rect& extent, const std::vector<Rect>& covers)
        : x_(extent.x), y_(extent.y), w_(std::max(0, extent.width)), h_(std::max(0, extent.height)),
          sums_(static_cast<size_t>(w_ + 1) * static_cast<size_t>(h_ + 1), 0) {
        std::vector<unsigned char> free(static_cast<size_t>(w_) * static_cast<size_t>(h_), 1);
        for (const Rect& c : covers)
            for (int y = std::max(c.y, y_); y < std::min(c.y + c.height, y_ + h_); ++y)
                for (int x = std::max(c.x, x_); x < std::min(c.x + c.width, x_ + w_); ++x)
                    free[static_cast<size_t>(y - y_) * static_cast<size_t>(w_) + static_cast<size_t>(x - x_)] = 0;
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x)
                Sum(x + 1, y + 1) = Sum(x, y + 1) + Sum(x + 1, y) - Sum(x, y) +
                                    free[static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)];
    }
    // The unpainted pixels of R that lie on the raster.
    int64_t Left(const Rect& r) const {
        const int l = std::clamp(r.x - x_, 0, w_), rr = std::clamp(r.x + r.width - x_, 0, w_);
        const int t = std::clamp(r.y - y_, 0, h_), b = std::clamp(r.y + r.height - y_, 0, h_);
        if (l >= rr || t >= b) return 0;
        return Sum(rr, b) - Sum(l, b) - Sum(rr, t) + Sum(l, t);
    }

private:
    int64_t& Sum(int x, int y) { return sums_[static_cast<size_t>(y) * static_cast<size_t>(w_ + 1) + static_cast<size_t>(x)]; }
    int64_t Sum(int x, int y) const {
        return sums_[static_cast<size_t>(y) * static_cast<size_t>(w_ + 1) + static_cast<size_t>(x)];
    }
    int x_, y_, w_, h_;
    std::vector<int64_t> sums_;
};

class Checker {
public:
    // Checks the layout After a Step taken on Before; each failure is a line of Failures.
    void Check(const Step& step, const Layout& before, const Layout& after, std::vector<std::string>& failures) {
        const auto fail = [&](const std::string& what) { failures.push_back(what); };
        area_ = after.area;
        if (step.act == Act::Restart) quitStack_ = Names(before);
        // What the user does is the user's from now on.
        if (step.act == Act::Move) {
            const Seen* was = before.Find(step.name);
            user_[step.name].place = step.rect.topLeft();
            if (was) user_[step.name].then = was->rect.size();
        }
        if (step.act == Act::Resize)
            user_[step.name] = {step.rect.topLeft(), step.rect.size(), step.rect.size(), Content(step.name)};
        // A window's content asks for another size: a size the user gave changes by as much. Where
        // the step does not say what the content asks for (the real windows), the sizes the frames
        // take are the users' from now on.
        if (step.act == Act::Content && step.rect.width > 0 && step.rect.height > 0) content_[step.name] = step.rect.size();
        if (step.act == Act::Content && !(step.rect.width > 0 && step.rect.height > 0))
            for (auto& [name, users] : user_)
                if (const Seen* s = after.Find(name); s && users.size) {
                    users.size = s->rect.size();
                    users.content = Content(name);
                }
        if (step.act == Act::Move || step.act == Act::Resize) offUsersPlace_.erase(step.name);
        // Where the frames stand.
        for (const Seen& s : after.stack) {
            const bool users = IsUsers(s);
            if (!users && !Inside(s.rect, after.area)) fail(s.name + " lies outside the area");
            if (!users && (s.rect.width > after.area.width || s.rect.height > after.area.height))
                fail(s.name + " is larger than the area");
        }
        for (const auto& [name, users] : user_) {
            const Seen* s = after.Find(name);
            // A frame whose window grew since the user placed it may have to move off a title bar.
            if (!s || (s->rect.width > users.then.width || s->rect.height > users.then.height)) continue;
            // A window a start shows of its own accord, below the others, leaves the user's place
            // where the frames above would hide its title bar there.
            // It may stand there again until the user moves it (a layout given back).
            if (ByTheStart(step, name) && s->rect.topLeft() != users.place && ShownBelow(after, name) &&
                !TitleBarShows(after, name, Rect::At(users.place, s->rect.size())))
                offUsersPlace_[name].insert(RectKey(s->rect));
            if (const auto off = offUsersPlace_.find(name); off != offUsersPlace_.end() && off->second.count(RectKey(s->rect)))
                continue;
            if (Inside(Rect::At(users.place, s->rect.size()), after.area) && s->rect.topLeft() != users.place)
                fail(name + " no longer stands where the user put it");
            const std::optional<Size> size = UsersSize(name);
            if (size && Inside(Rect::At(users.place, *size), after.area) && s->rect.size() != *size)
                fail(name + " no longer has the size the user gave it, changed by as much as its content");
        }
        // The stacking.
        if (after.stack.empty() || after.active != after.stack.back().name)
            fail("the active frame, " + after.active + ", is not the top one");
        std::vector<std::string> expected = Names(before);
        switch (step.act) {
            case Act::Open:
                expected.push_back(step.name);
                break;
            case Act::Close:
                std::erase(expected, step.name);
                break;
            case Act::Move:
            case Act::Resize:
            case Act::Raise:
                std::erase(expected, step.name);
                expected.push_back(step.name);
                break;
            case Act::Restart:
                // A start shows a frame the Quit left hidden only below the others (the Symmetry
                // window, which every start shows); it moves none of the others for it.
                expected.clear();
                for (const Seen& s : after.stack)
                    if (std::find(quitStack_.begin(), quitStack_.end(), s.name) == quitStack_.end())
                        expected.push_back(s.name);
                startShown_.insert(expected.begin(), expected.end());
                expected.insert(expected.end(), quitStack_.begin(), quitStack_.end());
                break;
            case Act::Start:
                expected = Names(after);
                break;
            case Act::Area:
            case Act::Content:
                break;
        }
        if (Names(after) != expected) fail("the stacking is not what the step leaves");
        // What moved.
        for (const Seen& s : after.stack) {
            const Seen* was = before.Find(s.name);
            if (!was || was->rect == s.rect) continue;
            const bool acted = s.name == step.name && (step.act == Act::Move || step.act == Act::Resize);
            if (step.act == Act::Move || step.act == Act::Resize || step.act == Act::Raise || step.act == Act::Close) {
                if (!acted) fail(s.name + " moved though the user did not touch it");
            } else if (step.act == Act::Open && user_.count(s.name)) {
                fail(s.name + ", placed by the user, moved as a window opened");
            } else if (step.act == Act::Content && was->rect.size() == s.rect.size()) {
                fail(s.name + " moved as another window's content changed");
            }
        }
        // A window whose content changed its size stays where it stood wherever, at its new size
        // there, every title bar it takes part in (its own, and those below it that it lies over)
        // still shows a quarter; it may only go back toward where the user or the program put it.
        const auto nearer = [&](const std::string& name, const Rect& from, const Rect& to) {
            const auto d = [](const Rect& r, int x, int y) {
                return int64_t{r.x - x} * (r.x - x) + int64_t{r.y - y} * (r.y - y);
            };
            if (const auto it = user_.find(name); it != user_.end())
                return d(to, it->second.place.x, it->second.place.y) < d(from, it->second.place.x, it->second.place.y);
            for (const auto& [x, y] : programPlaces_[name])
                if (d(to, x, y) < d(from, x, y)) return true;
            return false;
        };
        if (step.act == Act::Content)
            if (const Seen *s = after.Find(step.name), *was = before.Find(step.name);
                s && was && s->rect.topLeft() != was->rect.topLeft() && !IsUsers(*s) &&
                !nearer(step.name, was->rect, s->rect)) {
                Layout inPlace = after;
                size_t index = 0;
                while (inPlace.stack[index].name != step.name) ++index;
                inPlace.stack[index].rect = Rect::At(was->rect.topLeft(), s->rect.size());
                if (Inside(inPlace.stack[index].rect, after.area) && TitleBarsInSight(inPlace, index))
                    fail(step.name + " moved from " + std::to_string(was->rect.x) + "," + std::to_string(was->rect.y) +
                         " as its content changed, though there every title bar it takes part in stays in sight");
            }
        // A window opening moves no other frame where it has a place that keeps every title bar
        // visible among them as they stood (one at the user's place has only that place).
        if (step.act == Act::Open && after.Find(step.name) && !IsUsers(*after.Find(step.name))) {
            std::string movedOthers;
            for (const Seen& s : after.stack)
                if (const Seen* was = before.Find(s.name); was && was->rect != s.rect) movedOthers += " " + s.name;
            if (!movedOthers.empty()) {
                Layout alone = before;
                alone.stack.push_back(*after.Find(step.name));
                const size_t top = alone.stack.size() - 1;
                if (const auto at = PlaceKeepingTitleBars(alone, top, top))
                    fail(step.name + " opened and moved" + movedOthers + ", though it could stand at " +
                         std::to_string(at->x) + "," + std::to_string(at->y) + " among them as they stood");
            }
        }
        // A frame that makes way for a window opening moves only where a title bar would
        // otherwise be hidden, and no farther than its title bar needs.
        if (step.act == Act::Open && after.Find(step.name)) {
            std::vector<size_t> hiddenAfter;
            HiddenTitleBars(after, &hiddenAfter);
            for (size_t k = 0; k + 1 < after.stack.size(); ++k) {
                const Seen& s = after.stack[k];
                const Seen* was = before.Find(s.name);
                if (!was || was->rect == s.rect || s.name == step.name) continue;
                Layout stayed = after;
                stayed.stack[k].rect = was->rect;
                std::vector<size_t> hiddenStayed;
                HiddenTitleBars(stayed, &hiddenStayed);
                const bool needed = std::any_of(hiddenStayed.begin(), hiddenStayed.end(), [&](size_t h) {
                    return std::find(hiddenAfter.begin(), hiddenAfter.end(), h) == hiddenAfter.end();
                });
                if (!needed) fail(s.name + " moved as " + step.name + " opened, though no title bar needed it");
                // Beyond the nearest place where its title bar and those it touches show, no farther
                // than across the window that opened: out from under it sideways and down.
                const double by = std::hypot(s.rect.x - was->rect.x, s.rect.y - was->rect.y);
                if (const auto nearest = PlaceKeepingTitleBars(after, k, k, was->rect.topLeft())) {
                    const double need = std::hypot(nearest->x - was->rect.x, nearest->y - was->rect.y);
                    const Rect opened = after.Find(step.name)->rect;
                    if (by > need + opened.width + opened.height)
                        fail(s.name + " moved " + std::to_string(static_cast<int>(by)) + " px as " + step.name +
                             " opened, where " + std::to_string(static_cast<int>(need)) + " px would do");
                }
            }
        }
        if (step.act == Act::Move) {
            const Seen* s = after.Find(step.name);
            const Seen* was = before.Find(step.name);
            if (s && was && s->rect != Rect::At(step.rect.topLeft(), was->rect.size()))
                fail(step.name + " does not stand where the user dragged it");
        }
        if (step.act == Act::Resize) {
            const Seen* s = after.Find(step.name);
            if (s && s->rect != step.rect) fail(step.name + " does not have the size the user gave it");
        }
        // Where the program stood each frame (a frame away from its place may go back there as its
        // content changes); the user's move makes the frame's place the user's.
        if (step.act == Act::Move || step.act == Act::Resize) programPlaces_.erase(step.name);
        if (step.act == Act::Start || step.act == Act::Open || step.act == Act::Area || step.act == Act::Restart)
            for (const Seen& f : after.stack) programPlaces_[f.name].insert({f.rect.x, f.rect.y});
        // The same area, nothing done in between: the same layout.
        const std::pair<int, int> key{after.area.width, after.area.height};
        if (step.act == Act::Open || step.act == Act::Close || step.act == Act::Move || step.act == Act::Resize ||
            step.act == Act::Raise || step.act == Act::Content) {
            ++version_;
            // A window's content is no step of the user's: what the start showed of its own accord
            // stays so.
            if (step.act != Act::Content) startShown_.clear();
        }
        // Across a Quit, the layout of the area at Quit, and of any larger one (a Quit made while
        // the area was smaller); a start in a smaller area than at Quit may arrange the frames anew.
        const bool sameOrLarger = step.act == Act::Area || (after.area.width >= before.area.width &&
                                                            after.area.height >= before.area.height);
        // Given back (asked for or not), a layout that lacks a frame a start showed since has the
        // frame below it, where the frames above may bury its title bar: those frames stand where
        // the user left them in an area of this size, and none of them is to blame.
        std::set<std::string> givenBackOver;
        if (step.act == Act::Area || step.act == Act::Restart) {
            const auto it = layouts_.find(key);
            if (it != layouts_.end() && it->second.second == version_ && SameSizes(it->second.first, after)) {
                if (SameLayout(it->second.first, after, startShown_)) {
                    for (const Seen& s : after.stack)
                        if (!(startShown_.count(s.name) && !it->second.first.Find(s.name))) givenBackOver.insert(s.name);
                } else if (sameOrLarger) {
                    fail("the area is back at a size it had, but the frames do not stand as they stood then:" +
                         it->second.first.Text());
                }
            }
        }
        layouts_[key] = {after, version_};
        // Title bars.
        const bool programs = step.act == Act::Start || step.act == Act::Open || step.act == Act::Area ||
                              step.act == Act::Restart || step.act == Act::Content;
        for (size_t i = 0; i < after.stack.size(); ++i) {
            const Seen& f = after.stack[i];
            const Rect title = TitleOf(f.rect);
            const int64_t whole = int64_t{title.width} * title.height;
            std::vector<Rect> all, excused;
            std::vector<const Seen*> coverers;
            for (size_t j = i + 1; j < after.stack.size(); ++j) {
                const Seen& g = after.stack[j];
                if (!Overlap(g.rect, title)) continue;
                all.push_back(g.rect);
                coverers.push_back(&g);
                if (excused_.count(Pair(f, g)) || IsUsers(g)) excused.push_back(g.rect);
            }
            if (AQuarter(PixelsSeen(title, after.area, all), whole)) continue;
            // A window a start shows of its own accord goes where a quarter of its title bar shows,
            // if there is such a place below the others.
            if (ByTheStart(step, f.name) && startShown_.count(f.name) && i == 0 && ShownBelow(after, f.name)) {
                if (const auto at = PlaceKeepingTitleBars(after, i, i)) {
                    fail("the start shows " + f.name + " with its title bar hidden, though it could stand at " +
                         std::to_string(at->x) + "," + std::to_string(at->y));
                    continue;
                }
            }
            const bool byTheProgram =
                programs && excused.size() < all.size() && AQuarter(PixelsSeen(title, after.area, excused), whole);
            // Less than a quarter inside the area, with nothing above it.
            const bool outside = all.empty() && programs && !IsUsers(f);
            if (outside) fail("the title bar of " + f.name + " lies outside the area");
            if (byTheProgram) {
                // Excused only where none of the frames the program moved onto it, or it itself
                // if the program moved it, had a place that would keep every title bar visible.
                std::vector<size_t> blamed;
                const auto moved = [&](size_t k) {
                    const Seen& s = after.stack[k];
                    const Seen* was = before.Find(s.name);
                    return !IsUsers(s) && (!was || was->rect != s.rect || step.act == Act::Start);
                };
                // A frame the start showed of its own accord, under a layout given back, is to blame
                // alone: it could have stood where it alone buries least.
                const auto givenBack = [&](size_t j) {
                    return startShown_.count(f.name) && givenBackOver.count(after.stack[j].name);
                };
                if (moved(i)) blamed.push_back(i);
                for (size_t j = i + 1; j < after.stack.size(); ++j)
                    if (Overlap(after.stack[j].rect, title) && !excused_.count(Pair(f, after.stack[j])) && moved(j) &&
                        !givenBack(j))
                        blamed.push_back(j);
                std::string better;
                for (size_t k : blamed)
                    if (const auto at = PlaceKeepingTitleBars(after, k, i)) {
                        better += " " + after.stack[k].name + " could stand at " + std::to_string(at->x) + "," +
                                  std::to_string(at->y) + ";";
                    }
                // Nor, for a window opening, where it and one frame the program placed that makes
                // way for it could stand so that fewer title bars are hidden (a search of its own,
                // two frames moved).
                if (better.empty() && step.act == Act::Open && f.name != step.name && !IsUsers(after.stack.back()) &&
                    after.stack.back().name == step.name) {
                    // Frames the user placed never make way (a window the area keeps off the
                    // user's place neither: it goes back there).
                    std::set<std::string> fixed;
                    for (const Seen& s : after.stack)
                        if (user_.count(s.name)) fixed.insert(s.name);
                    if (const auto two = TwoPlacesKeepingTitleBars(after, after.stack.size() - 1, fixed, i))
                        better += " " + step.name + " could stand at " + std::to_string(two->first.x) + "," +
                                  std::to_string(two->first.y) + " and a frame it covers move to " +
                                  std::to_string(two->second.x) + "," + std::to_string(two->second.y) + ";";
                }
                if (!better.empty()) {
                    fail("the title bar of " + f.name + " is less than a quarter visible;" + better);
                    continue;
                }
            }
            for (const Seen* g : coverers) excused_.insert(Pair(f, *g));
        }
    }

private:
    // A place, on a grid of 3 pixels inside the area, where the frame at Index of Layout's stack
    // keeps its own title bar and those of the frames below it at least a quarter visible, that of
    // the frame at Hidden among them, every other frame standing where it stands; with From, the
    // nearest such place to it. Counted on rasters: the area under the frames above it, and each
    // title bar below it under the frames above that but the one moved.
    static std::optional<Point> PlaceKeepingTitleBars(const Layout& layout, size_t index, size_t hidden,
                                                      std::optional<Point> from = std::nullopt, int step = 3) {
        const Rect area{0, 0, layout.area.width, layout.area.height};
        const Size size = layout.stack[index].rect.size();
        std::vector<Rect> above;
        for (size_t j = index + 1; j < layout.stack.size(); ++j) above.push_back(layout.stack[j].rect);
        const Raster under(area, above);
        struct Below {
            Rect title;
            Raster raster;
            int64_t seen;
        };
        std::vector<Below> below;
        for (size_t b = 0; b < index; ++b) {
            const Rect title = TitleOf(layout.stack[b].rect);
            std::vector<Rect> covers;
            for (size_t j = b + 1; j < layout.stack.size(); ++j)
                if (j != index) covers.push_back(layout.stack[j].rect);
            Raster raster(title, covers);
            const int64_t seen = raster.Left(area);
            below.push_back({title, std::move(raster), seen});
        }
        const auto grid = [step](int high) {
            std::vector<int> v;
            for (int c = 0; c < high; c += step) v.push_back(c);
            v.push_back(high);
            return v;
        };
        std::optional<Point> best;
        int64_t bestDistance = 0;
        for (int y : grid(area.height - size.height))
            for (int x : grid(area.width - size.width)) {
                const int64_t distance =
                    from ? int64_t{x - from->x} * (x - from->x) + int64_t{y - from->y} * (y - from->y) : 0;
                if (best && distance >= bestDistance) continue;
                const Rect r = Rect::At({x, y}, size);
                const Rect own = TitleOf(r);
                if (!AQuarter(under.Left(own), int64_t{own.width} * own.height)) continue;
                bool good = true;
                for (size_t b = 0; b < below.size() && good; ++b) {
                    const Below& t = below[b];
                    if (!Overlap(r, t.title) && b != hidden) continue;
                    const int l = std::max({r.x, t.title.x, 0});
                    const int rr = std::min({r.x + r.width, t.title.x + t.title.width, area.width});
                    const int tp = std::max({r.y, t.title.y, 0});
                    const int bt = std::min({r.y + r.height, t.title.y + t.title.height, area.height});
                    const int64_t covered = l < rr && tp < bt ? t.raster.Left({l, tp, rr - l, bt - tp}) : 0;
                    good = AQuarter(t.seen - covered, int64_t{t.title.width} * t.title.height);
                }
                if (!good) continue;
                if (!from) return Point{x, y};
                best = Point{x, y};
                bestDistance = distance;
            }
        return best;
    }

    // How many title bars of Layout are less than a quarter visible.
    static int HiddenTitleBars(const Layout& layout, std::vector<size_t>* which = nullptr) {
        int hidden = 0;
        std::vector<Rect> above;
        for (size_t i = 0; i < layout.stack.size(); ++i) {
            above.clear();
            const Rect title = TitleOf(layout.stack[i].rect);
            for (size_t j = i + 1; j < layout.stack.size(); ++j)
                if (Overlap(layout.stack[j].rect, title)) above.push_back(layout.stack[j].rect);
            if (AQuarter(PixelsSeen(title, layout.area, above), int64_t{title.width} * title.height)) continue;
            ++hidden;
            if (which) which->push_back(i);
        }
        return hidden;
    }

    // Places for the frame at Index of Layout's stack and one other frame the program may move
    // (not Fixed), at which fewer title bars are less than a quarter visible than in Layout, that
    // of the frame at MustShow not among them, nor one of Fixed that shows in Layout: the
    // frame at Index tried on a grid of 8 pixels where it hides no more title bars than now, one of
    // them such a frame's that it lies over, and that frame then searched for a place as above; a
    // few tries per frame, well apart.
    static std::optional<std::pair<Point, Point>> TwoPlacesKeepingTitleBars(const Layout& layout, size_t index,
                                                                            const std::set<std::string>& fixed,
                                                                            size_t mustShow) {
        constexpr int kStep = 8, kTriesEach = 6, kApart = 48;
        const Size area = layout.area;
        const Size size = layout.stack[index].rect.size();
        if (size.width > area.width || size.height > area.height) return std::nullopt;
        std::map<size_t, std::vector<Point>> tried;
        std::vector<size_t> hiddenNow;
        const int now = HiddenTitleBars(layout, &hiddenNow);
        Layout moved = layout;
        std::vector<size_t> hidden;
        for (int y = 0;; y = std::min(y + kStep, area.height - size.height)) {
            for (int x = 0;; x = std::min(x + kStep, area.width - size.width)) {
                moved.stack[index].rect = Rect::At({x, y}, size);
                hidden.clear();
                // At most one more than now: the one that makes way clears it.
                if (HiddenTitleBars(moved, &hidden) <= now)
                    for (size_t m : hidden) {
                        if (m == index || fixed.count(moved.stack[m].name) ||
                            !Overlap(moved.stack[index].rect, TitleOf(moved.stack[m].rect)))
                            continue;
                        std::vector<Point>& before = tried[m];
                        const bool apart = std::none_of(before.begin(), before.end(), [&](Point p) {
                            return std::abs(p.x - x) < kApart && std::abs(p.y - y) < kApart;
                        });
                        if (!apart || before.size() >= static_cast<size_t>(kTriesEach)) continue;
                        before.push_back({x, y});
                        if (const auto other = PlaceKeepingTitleBars(moved, m, m, std::nullopt, 6)) {
                            Layout both = moved;
                            both.stack[m].rect = Rect::At(*other, both.stack[m].rect.size());
                            std::vector<size_t> still;
                            const bool fewer = HiddenTitleBars(both, &still) < now;
                            // It hides no title bar of a frame the user placed that shows now.
                            const bool usersKept = std::none_of(still.begin(), still.end(), [&](size_t h) {
                                return fixed.count(both.stack[h].name) &&
                                       std::find(hiddenNow.begin(), hiddenNow.end(), h) == hiddenNow.end();
                            });
                            if (fewer && usersKept && std::find(still.begin(), still.end(), mustShow) == still.end())
                                return std::pair(Point{x, y}, *other);
                        }
                    }
                if (x >= area.width - size.width) break;
            }
            if (y >= area.height - size.height) break;
        }
        return std::nullopt;
    }

    // Whether the title bar of the frame at Index of Layout's stack, and that of every frame below
    // it that it lies over, shows at least a quarter under the frames above it.
    static bool TitleBarsInSight(const Layout& layout, size_t index) {
        const Rect frame = layout.stack[index].rect;
        for (size_t b = 0; b <= index; ++b) {
            const Rect title = TitleOf(layout.stack[b].rect);
            if (b != index && !Overlap(frame, title)) continue;
            std::vector<Rect> above;
            for (size_t j = b + 1; j < layout.stack.size(); ++j) above.push_back(layout.stack[j].rect);
            if (!AQuarter(PixelsSeen(title, layout.area, above), int64_t{title.width} * title.height)) return false;
        }
        return true;
    }
    // Whether Step is a start, or an area change after it while the window it showed of its own
    // accord is untouched.
    bool ByTheStart(const Step& step, const std::string& name) const {
        return step.act == Act::Restart || (step.act == Act::Area && startShown_.count(name));
    }
    // Whether Name is the bottom frame of Layout, shown there by the start of its own accord.
    bool ShownBelow(const Layout& layout, const std::string& name) const {
        return !layout.stack.empty() && layout.stack.front().name == name &&
               (startShown_.count(name) || std::find(quitStack_.begin(), quitStack_.end(), name) == quitStack_.end());
    }
    // Whether a quarter of the title bar of Name, standing at At, shows under the frames above it.
    static bool TitleBarShows(const Layout& layout, const std::string& name, const Rect& at) {
        std::vector<Rect> above;
        bool over = false;
        for (const Seen& s : layout.stack) {
            if (over) above.push_back(s.rect);
            over = over || s.name == name;
        }
        const Rect title = TitleOf(at);
        return AQuarter(PixelsSeen(title, layout.area, above), int64_t{title.width} * title.height);
    }

    using PairKey = std::tuple<std::string, std::string, int, int, int, int, int, int, int, int>;
    static PairKey Pair(const Seen& below, const Seen& above) {
        return {below.name, above.name, below.rect.x, below.rect.y, below.rect.width, below.rect.height,
                above.rect.x, above.rect.y, above.rect.width, above.rect.height};
    }
    static std::vector<std::string> Names(const Layout& l) {
        std::vector<std::string> names;
        for (const Seen& s : l.stack) names.push_back(s.name);
        return names;
    }
    static bool Inside(const Rect& r, Size area) { return Rect{0, 0, area.width, area.height}.contains(r); }
    // The same frames in the same places and the same stacking, but for frames of Fresh that B
    // shows and A did not (shown by a start since A was seen).
    static bool SameLayout(const Layout& a, Layout b, const std::set<std::string>& fresh) {
        std::erase_if(b.stack, [&](const Seen& s) { return fresh.count(s.name) && !a.Find(s.name); });
        if (a.stack.size() != b.stack.size() || a.active != b.active) return false;
        for (size_t i = 0; i < a.stack.size(); ++i)
            if (a.stack[i].name != b.stack[i].name || a.stack[i].rect != b.stack[i].rect) return false;
        return true;
    }
    // Whether every frame of B that A shows has the size it had in A: a window whose content
    // changed its size since may stand elsewhere.
    static bool SameSizes(const Layout& a, const Layout& b) {
        for (const Seen& s : b.stack)
            if (const Seen* was = a.Find(s.name); was && was->rect.size() != s.rect.size()) return false;
        return true;
    }
    // Whether the frame stands where the user put it, at the user's size if the user gave one.
    // (In an area narrower or lower than the user's size, the frame is as wide or high as the area.)
    bool IsUsers(const Seen& s) const {
        const auto it = user_.find(s.name);
        if (it == user_.end() || it->second.place != s.rect.topLeft()) return false;
        if (!it->second.size) return true;
        const Size size = *UsersSize(s.name);
        return Size{std::min(size.width, area_.width), std::min(size.height, area_.height)} == s.rect.size();
    }
    // What the window of Name asks for now: what the last content step said, else its first size.
    Size Content(const std::string& name) const {
        if (const auto it = content_.find(name); it != content_.end()) return it->second;
        const ProgramFrame* frame = ProgramFrameNamed(name);
        return frame ? frame->size : Size{};
    }
    // The size the user gave the frame, changed by as much as its content changed since (never
    // less than a title bar and a row below it); nothing when the user gave it none.
    std::optional<Size> UsersSize(const std::string& name) const {
        const auto it = user_.find(name);
        if (it == user_.end() || !it->second.size) return std::nullopt;
        const Size now = Content(name), then = it->second.content, given = *it->second.size;
        return Size{std::max(kTitleBar + 1, given.width + now.width - then.width),
                    std::max(kTitleBar + 1, given.height + now.height - then.height)};
    }

    struct UsersPlace {
        Point place;
        std::optional<Size> size;
        Size then;     // its size when the user placed it
        Size content;  // what its window asked for when the user gave it its size
    };
    std::map<std::string, UsersPlace> user_;  // where the user last put each frame, and its size if given
    std::map<std::string, Size> content_;     // what each window's content asked for last
    std::map<std::string, std::set<std::pair<int, int>>> programPlaces_;  // since the user's last move
    Size area_;                               // the area after the step checked
    // Where a start put a window it showed, off the user's place, since the user last placed it.
    static std::tuple<int, int, int, int> RectKey(const Rect& r) { return {r.x, r.y, r.width, r.height}; }
    std::map<std::string, std::set<std::tuple<int, int, int, int>>> offUsersPlace_;
    std::map<std::pair<int, int>, std::pair<Layout, int>> layouts_;  // by the area's size
    int version_ = 0;                   // how many opens, closes, moves, resizes and raises so far
    std::set<PairKey> excused_;         // a frame over a title bar, at those places, found good
    std::vector<std::string> quitStack_;
    std::set<std::string> startShown_;  // shown by a start of its own accord, since the user's last step
};

// Plays the session of Seed, Steps steps after the first start, on what Take plays a step on and Now
// reads the frames of (the model, or the real windows), checking every step. Take may change the
// step to what it could do (a drag the frame did not follow all the way) and returns false for a
// step that changed nothing, which is not checked. The failure's text with the steps that led to
// it and what State adds; empty when the session keeps every rule.
template <typename TakeStep, typename ReadLayout, typename ReadState>
std::string CheckedSession(uint64_t seed, int steps, TakeStep take, ReadLayout now, ReadState state) {
    SessionMaker maker(seed);
    Checker checker;
    std::string done;
    Layout before;
    for (int k = 0; k <= steps; ++k) {
        Step step = k == 0 ? maker.First() : maker.Next(before);
        const bool taken = take(step);
        done += "\n  " + std::to_string(k) + ". " + step.Text() + (taken ? "" : " (nothing changed)");
        if (!taken) continue;
        const Layout after = now();
        std::vector<std::string> failures;
        checker.Check(step, before, after, failures);
        if (!failures.empty()) {
            std::string text = "seed " + std::to_string(seed) + ", step " + std::to_string(k) + ":";
            for (const std::string& f : failures) text += "\n  " + f;
            return text + "\nbefore:" + before.Text() + "\nafter:" + after.Text() + state() + "\nsteps:" + done;
        }
        before = after;
    }
    return {};
}

// The sessions First to Last (ORV_PLACEMENT_SEEDS=first-last runs others, for a longer search by
// hand; ORV_PLACEMENT_ALL=1 prints the first lines of every failure): the failures of the first
// three that break a rule, and how many do.
template <typename Play>
std::pair<std::string, int> CheckedSessions(unsigned long long first, unsigned long long last, Play play) {
    if (const char* seeds = std::getenv("ORV_PLACEMENT_SEEDS")) {
        unsigned long long a = 0, b = 0;
        if (std::sscanf(seeds, "%llu-%llu", &a, &b) == 2) first = a, last = b;
    }
    std::string failures;
    int failing = 0;
    for (unsigned long long seed = first; seed <= last; ++seed) {
        const std::string failure = play(seed);
        if (failure.empty()) continue;
        if (std::getenv("ORV_PLACEMENT_ALL"))
            std::fprintf(stderr, "%s\n", failure.substr(0, failure.find("\nbefore")).c_str());
        if (++failing <= 3) failures += failure + "\n";
    }
    return {failures + std::to_string(failing) + " of " + std::to_string(last - first + 1) + " sessions break a rule",
            failing};
}

}  // namespace orv::testing::placement
