// What must hold of the frames after every step of a session, checked from what the user sees
// alone (the frames' rectangles, their stacking, the active one) and from what the user did, so
// that the same checks hold the placement model and the real windows to account. No Qt.
//
// After each step:
// - every frame lies inside the area and no larger than it, unless it stands where the user put it;
// - the active frame is the top one; the stacking changes only as the step says (a raised, moved,
//   resized or opened frame goes on top, a closed one leaves), and a start stacks the frames as the
//   Quit before it left them;
// - a frame the user moved or resized stands where the user put it, at the user's size, whenever
//   the area holds that; a step of the user moves no other frame, a close moves none, an opening
//   moves none the user placed;
// - an area that returns to a size it had gives back the very layout it had then, unless a window
//   was opened, closed, moved, resized or raised in between (a Quit and a start are no such step),
//   or a window's content changed its size;
// - no title bar is less than a quarter visible by the program's doing: a title bar that is, after
//   a step of the program (a start, an area change, an opening), is excused only when what buries
//   it is what buried it before at those very places (a state the user made, or a state checked
//   as good), or a frame standing where the user put it.
#pragma once

#include <algorithm>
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
#include "shell/placement_geometry.h"

namespace orv::testing::placement {

class Checker {
public:
    // Checks the layout After a Step taken on Before; each failure is a line of Failures.
    void Check(const Step& step, const Layout& before, const Layout& after, std::vector<std::string>& failures) {
        const auto fail = [&](const std::string& what) { failures.push_back(what); };
        if (step.act == Act::Restart) quitStack_ = Names(before);
        // What the user does is the user's from now on.
        if (step.act == Act::Move) {
            const Seen* was = before.Find(step.name);
            user_[step.name].place = step.rect.topLeft();
            if (was) user_[step.name].then = was->rect.size();
        }
        if (step.act == Act::Resize) user_[step.name] = {step.rect.topLeft(), step.rect.size(), step.rect.size()};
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
            if (Inside(Rect::At(users.place, s->rect.size()), after.area) && s->rect.topLeft() != users.place)
                fail(name + " no longer stands where the user put it");
            if (users.size && Inside(Rect::At(users.place, *users.size), after.area) && s->rect.size() != *users.size)
                fail(name + " no longer has the size the user gave it");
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
                // window, which every start shows).
                expected.clear();
                for (const Seen& s : after.stack)
                    if (std::find(quitStack_.begin(), quitStack_.end(), s.name) == quitStack_.end())
                        expected.push_back(s.name);
                if (!expected.empty()) ++version_;
                expected.insert(expected.end(), quitStack_.begin(), quitStack_.end());
                break;
            case Act::Start:
                expected = Names(after);
                break;
            case Act::Area:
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
        // The same area, nothing done in between: the same layout.
        const std::pair<int, int> key{after.area.width, after.area.height};
        if (step.act == Act::Open || step.act == Act::Close || step.act == Act::Move || step.act == Act::Resize ||
            step.act == Act::Raise)
            ++version_;
        // Across a Quit, the layout of the area at Quit, and of any larger one (a Quit made while
        // the area was smaller); a start in a smaller area than at Quit arranges the frames anew.
        const bool sameOrLarger = step.act == Act::Area || (after.area.width >= before.area.width &&
                                                            after.area.height >= before.area.height);
        if ((step.act == Act::Area || step.act == Act::Restart) && sameOrLarger) {
            const auto it = layouts_.find(key);
            if (it != layouts_.end() && it->second.second == version_ && SameSizes(it->second.first, after) &&
                !SameLayout(it->second.first, after))
                fail("the area is back at a size it had, but the frames do not stand as they stood then:" +
                     it->second.first.Text());
        }
        layouts_[key] = {after, version_};
        // Title bars.
        const bool programs = step.act == Act::Start || step.act == Act::Open || step.act == Act::Area ||
                              step.act == Act::Restart;
        for (size_t i = 0; i < after.stack.size(); ++i) {
            const Seen& f = after.stack[i];
            const Rect title = orv::placement::TitleBarOf(f.rect, kTitleBar);
            std::vector<Rect> all, excused;
            std::vector<const Seen*> coverers;
            for (size_t j = i + 1; j < after.stack.size(); ++j) {
                const Seen& g = after.stack[j];
                if (!g.rect.intersects(title)) continue;
                all.push_back(g.rect);
                coverers.push_back(&g);
                if (excused_.count(Pair(f, g)) || IsUsers(g)) excused.push_back(g.rect);
            }
            const Rect inside = title.intersected(Rect{0, 0, after.area.width, after.area.height});
            if (orv::placement::QuarterVisible(orv::placement::AreaOf(orv::placement::Uncovered(inside, all)), title.area()))
                continue;
            const bool byTheProgram =
                programs && excused.size() < all.size() &&
                orv::placement::QuarterVisible(orv::placement::AreaOf(orv::placement::Uncovered(inside, excused)), title.area());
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
                if (moved(i)) blamed.push_back(i);
                for (size_t j = i + 1; j < after.stack.size(); ++j)
                    if (after.stack[j].rect.intersects(title) && !excused_.count(Pair(f, after.stack[j])) && moved(j))
                        blamed.push_back(j);
                std::string better;
                for (size_t k : blamed)
                    if (const auto at = PlaceKeepingTitleBars(after, k, i)) {
                        better += " " + after.stack[k].name + " could stand at " + std::to_string(at->x) + "," +
                                  std::to_string(at->y) + ";";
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
    // the frame at Hidden among them, every other frame standing where it stands.
    static std::optional<Point> PlaceKeepingTitleBars(const Layout& layout, size_t index, size_t hidden) {
        const Rect area{0, 0, layout.area.width, layout.area.height};
        const Size size = layout.stack[index].rect.size();
        std::vector<Rect> above;
        for (size_t j = index + 1; j < layout.stack.size(); ++j) above.push_back(layout.stack[j].rect);
        const auto seen = [&](const Rect& title, const std::vector<Rect>& covers) {
            return orv::placement::QuarterVisible(orv::placement::UncoveredArea(title.intersected(area), covers),
                                                  title.area());
        };
        const auto grid = [](int high) {
            std::vector<int> v;
            for (int c = 0; c < high; c += 3) v.push_back(c);
            v.push_back(high);
            return v;
        };
        for (int y : grid(area.height - size.height))
            for (int x : grid(area.width - size.width)) {
                const Rect r = Rect::At({x, y}, size);
                if (!seen(orv::placement::TitleBarOf(r, kTitleBar), above)) continue;
                bool good = true;
                for (size_t b = 0; b < index && good; ++b) {
                    const Rect title = orv::placement::TitleBarOf(layout.stack[b].rect, kTitleBar);
                    if (!r.intersects(title) && b != hidden) continue;
                    std::vector<Rect> covers;
                    for (size_t j = b + 1; j < layout.stack.size(); ++j)
                        covers.push_back(j == index ? r : layout.stack[j].rect);
                    good = seen(title, covers);
                }
                if (good) return Point{x, y};
            }
        return std::nullopt;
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
    static bool SameLayout(const Layout& a, const Layout& b) {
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
    bool IsUsers(const Seen& s) const {
        const auto it = user_.find(s.name);
        return it != user_.end() && it->second.place == s.rect.topLeft() &&
               (!it->second.size || *it->second.size == s.rect.size());
    }

    struct UsersPlace {
        Point place;
        std::optional<Size> size;
        Size then;  // its size when the user placed it
    };
    std::map<std::string, UsersPlace> user_;  // where the user last put each frame, and its size if given
    std::map<std::pair<int, int>, std::pair<Layout, int>> layouts_;  // by the area's size
    int version_ = 0;                   // how many opens, closes, moves, resizes and raises so far
    std::set<PairKey> excused_;         // a frame over a title bar, at those places, found good
    std::vector<std::string> quitStack_;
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
// hand): the failures of the first three that break a rule, and how many do.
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
        if (++failing <= 3) failures += failure + "\n";
    }
    return {failures + std::to_string(failing) + " of " + std::to_string(last - first + 1) + " sessions break a rule",
            failing};
}

}  // namespace orv::testing::placement
