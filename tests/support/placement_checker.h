// What must hold of the frames after every step of a session, checked from what the user sees
// alone (the frames' rectangles, their stacking, the active one) and from what the user did, so
// that the same checks hold the placement model and the real windows to account. No Qt.
//
// After each step:
// - every title bar is reachable: its full height and at least a quarter of its width lie inside
//   the area;
// - no frame moved but by the user or to keep its title bar reachable: each frame stands at its
//   place (where the user last put it, else where it first stood) or, where its title bar is out of
//   reach there, at the nearest position where it is not (until the user's first step after a
//   first start, the first start's layout is the area's own); a window opened where part of it
//   would lie outside the area comes at the nearest position wholly inside where it fits (in a
//   dimension where it does not, the nearest where the area shows as much of it as it can), which
//   is its place from then on;
// - each frame is in the state the user gave it (a start shows every frame normal, and a window
//   opens normal where it was closed minimised; while the active frame is maximised, the frame that
//   becomes active comes maximised and that one normal again);
//   minimised or maximised, a frame keeps its normal place and size, at which it stands again
//   once restored; as the area draws it, a minimised frame is a title bar in a row at the area's
//   bottom, below every other frame unless it is the active one, and a maximised one is the whole
//   area;
// - sizes follow the content: a frame the user resized has the user's size until its content
//   changes or the program starts again, and then its content's size plus the user's extra over the
//   content, never less than the content (a window that asks for no size, the events list, keeps
//   the size it had at Quit, all of it the user's); a size larger than the largest area, in width,
//   in height or both (edited into the store), comes no larger than that area where the content
//   is not, wholly inside the area where it fits;
// - the frames shown are those of the windows open: a window the user closed stays hidden, whatever
//   the area does with the others (maximises one, activates one, opens one maximised), until the
//   user opens it;
// - the active frame is the top one; the stacking changes only as the step says (a raised, moved,
//   resized, opened frame or one whose state the user changes goes on top, the minimised ones below
//   every other, a closed one leaves), and a start stacks the frames as the Quit before it left
//   them, a window it shows of its own accord below them;
// - at a first start, and in each area until the user's first step, no frame covers any part of a
//   title bar.
//
// Whether a title bar is reachable, and how much of it shows, is counted here on the checker's own
// geometry, never with the functions the program places the frames with: a rule weakened there
// fails here.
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

class Checker {
public:
    // Checks the layout After a Step taken on Before; each failure is a line of Failures.
    void Check(const Step& step, const Layout& before, const Layout& after, std::vector<std::string>& failures) {
        const auto fail = [&](const std::string& what) { failures.push_back(what); };
        if (step.act == Act::Restart) quitStack_ = Names(before);
        const bool sized = step.rect.width > 0 && step.rect.height > 0;
        // A first start's layout is chosen anew for each area until the user's first step.
        if (step.act == Act::Start) untouched_ = true;
        if (step.act != Act::Start && step.act != Act::Area && step.act != Act::Content) untouched_ = false;
        const bool firstStart = untouched_ && (step.act == Act::Start || step.act == Act::Area);
        if (firstStart) place_.clear();
        // The states: the user's, and what the area does as another frame becomes active.
        const std::string top = before.stack.empty() ? std::string() : before.stack.back().name;
        const auto activates = [&](const std::string& name) {
            if (!top.empty() && name != top && state_[top] == FrameState::Maximised) {
                state_[top] = FrameState::Normal;
                state_[name] = FrameState::Maximised;
            }
        };
        switch (step.act) {
            case Act::Start:
            case Act::Restart:
                state_.clear();
                break;
            case Act::Open:
                // Closed minimised, it opens normal.
                if (state_[step.name] == FrameState::Minimised) state_[step.name] = FrameState::Normal;
                activates(step.name);
                break;
            case Act::Raise:
                activates(step.name);
                break;
            case Act::State:
                activates(step.name);
                state_[step.name] = step.state;
                break;
            default:
                break;
        }
        switch (step.act) {
            case Act::Move:
                place_[step.name] = step.rect.topLeft();
                break;
            case Act::Resize:
                place_[step.name] = step.rect.topLeft();
                extra_[step.name] = {std::max(0, step.rect.width - Content(step.name).width),
                                     std::max(0, step.rect.height - Content(step.name).height)};
                size_[step.name] = step.rect.size();
                break;
            case Act::Content:
                // The real windows do not say what their content asks for: their sizes after the
                // step are the ones the next steps keep.
                if (sized && Content(step.name) != step.rect.size()) {
                    content_[step.name] = step.rect.size();
                    size_[step.name] = Plus(content_[step.name], extra_[step.name]);
                } else {
                    measured_ = true;
                }
                break;
            case Act::Restart:
                cut_.clear();
                for (auto& [name, size] : size_) {
                    // A window that asks for no size: all of its size is the user's.
                    const ProgramFrame* frame = ProgramFrameNamed(name);
                    if (frame && !frame->asksItsSize) {
                        content_[name] = {};
                        extra_[name] = size;
                    }
                    // Its content and the user's extra, or the size edited into the store; no larger
                    // than the largest area where the content is not, the extra giving way, and a
                    // frame so cut wholly inside the area where it fits, its place from then on.
                    const Size content = Content(name);
                    const Size stored = Plus(content, extra_[name]);
                    const Size own = name == step.name ? AsEdited(stored, step.rect.size()) : stored;
                    const auto most = [](int asked, int wanted, int largest) {
                        return std::max(asked, std::min(wanted, largest));
                    };
                    size = {most(content.width, own.width, step.largest.width),
                            most(content.height, own.height, step.largest.height)};
                    extra_[name] = {std::max(0, size.width - content.width), std::max(0, size.height - content.height)};
                    if (size == own) continue;
                    cut_.insert(name);
                    // The model starts in the step's area; the real windows in the area the main
                    // window has as the program starts, which the window system may enlarge after:
                    // there the place is where the frame is first seen.
                    const auto place = place_.find(name);
                    if (place != place_.end() && after.drawn)
                        place_.erase(place);
                    else if (place != place_.end())
                        place->second = {Nearest(place->second.x, size.width, step.area.width),
                                         Nearest(place->second.y, size.height, step.area.height)};
                }
                break;
            default:
                break;
        }
        // Which windows are open: a start's own, then as the user opens and closes them.
        if (step.act == Act::Start || step.act == Act::Restart) open_ = std::set<std::string>();
        if (step.act == Act::Start || step.act == Act::Restart)
            for (const Seen& s : after.stack) open_.insert(s.name);
        if (step.act == Act::Open) open_.insert(step.name);
        if (step.act == Act::Close) open_.erase(step.name);
        for (const Seen& s : after.stack)
            if (!open_.count(s.name)) fail(s.name + " is closed, yet its frame is shown");
        for (const std::string& name : open_)
            if (!after.Find(name)) fail(name + " is open, yet its frame is not shown");
        const bool anyMaximised = std::any_of(after.stack.begin(), after.stack.end(),
                                              [](const Seen& s) { return s.state == FrameState::Maximised; });
        for (size_t k = 0; k < after.stack.size(); ++k) {
            const Seen& s = after.stack[k];
            const Rect& r = s.rect;
            if (s.state != state_[s.name]) fail(s.name + " is not in the state the user gave it");
            // Opened where part of it would lie outside: the nearest position wholly inside, for its
            // normal size (known from when it was last seen normal, where the area draws it in
            // another state).
            const bool normalSize = s.state == FrameState::Normal || !after.drawn;
            if (step.act == Act::Open && step.name == s.name && place_.count(s.name) &&
                (normalSize || size_.count(s.name))) {
                const Size size = normalSize ? r.size() : size_[s.name];
                place_[s.name] = {Nearest(place_[s.name].x, size.width, after.area.width),
                                  Nearest(place_[s.name].y, size.height, after.area.height)};
            }
            if (s.state != FrameState::Normal && after.drawn) {
                // Where the area draws it; its normal place and size wait for its restore.
                if (s.state == FrameState::Maximised && r != Rect{0, 0, after.area.width, after.area.height})
                    fail(s.name + " is maximised at " + Text(r.topLeft()) + " " + Text(r.size()) + ", not over the whole area");
                // (Under a maximised frame the area lines the bars up again only after a while.)
                if (s.state == FrameState::Minimised && !anyMaximised && !ABar(r, after.area))
                    fail(s.name + " is minimised at " + Text(r.topLeft()) + " " + Text(r.size()) +
                         ", not as a title bar in a row at the area's bottom");
                if (s.state == FrameState::Minimised && k + 1 < after.stack.size())
                    for (size_t j = 0; j < k; ++j)
                        if (after.stack[j].state != FrameState::Minimised) fail(s.name + " is minimised above " + after.stack[j].name);
                if (measured_ && step.act == Act::Content) unmeasured_.insert(s.name);
                continue;
            }
            // Cut by the start: wholly inside the area where it fits, its place from then on.
            if (step.act == Act::Restart && cut_.count(s.name) && after.drawn) {
                const auto inside = [](int at, int extent, int room) {
                    return extent <= room ? at >= 0 && at + extent <= room : at <= 0 && at + extent >= room;
                };
                if (!inside(r.x, r.width, after.area.width) || !inside(r.y, r.height, after.area.height))
                    fail(s.name + " at " + Text(r.topLeft()) + " " + Text(r.size()) +
                         " is cut by the start, yet not wholly inside the area where it fits");
                place_[s.name] = r.topLeft();
            }
            if (!Reachable(r, after.area))
                fail(s.name + "'s title bar is out of reach at " + Text(r.topLeft()));
            // Where it stands: at its place, or the nearest position from there where its title
            // bar is reachable: one pixel further toward its place it would not be.
            const auto place = place_.find(s.name);
            if (place == place_.end()) {
                // Seen for the first time (a window that opened maximised, now restored): it stands
                // at its place unless that lies beyond where its title bar is in reach, which says
                // nothing more of where.
                if (!AtTheLimit(r, after.area)) place_[s.name] = r.topLeft();
            } else if (r.topLeft() != place->second) {
                const Point p = place->second;
                const bool nearest =
                    Reachable(r, after.area) && !Reachable(Rect::At(p, r.size()), after.area) &&
                    (p.x == r.x || !Reachable({r.x + (p.x > r.x ? 1 : -1), r.y, r.width, r.height}, after.area)) &&
                    (p.y == r.y || !Reachable({r.x, r.y + (p.y > r.y ? 1 : -1), r.width, r.height}, after.area));
                if (!nearest)
                    fail(s.name + " moved: its place is " + Text(p) + ", it stands at " + Text(r.topLeft()));
            }
            // Its size (a window minimised or maximised as its content changed is measured once it
            // is normal again).
            const bool measuredNow = (measured_ && (step.act == Act::Content || step.act == Act::Restart)) ||
                                     unmeasured_.erase(s.name) > 0;
            const auto size = size_.find(s.name);
            // A frame the start cut is no larger than the cut as the start shows it, whatever the
            // real windows measure; a later change of its content sizes it as any other's, the
            // extra kept (a month of six weeks is a row taller than one of five).
            if (step.act == Act::Restart && measuredNow && cut_.count(s.name) && size != size_.end() &&
                (r.width > size->second.width || r.height > size->second.height))
                fail(s.name + " is " + Text(r.size()) + " after the start, larger than " + Text(size->second) +
                     " (the largest area " + Text(step.largest) + ")");
            if (measuredNow || size == size_.end()) {
                size_[s.name] = r.size();
                if (measuredNow || !content_.count(s.name))
                    content_[s.name] = {r.width - extra_[s.name].width, r.height - extra_[s.name].height};
            } else if (r.size() != size->second) {
                fail(s.name + " is " + Text(r.size()) + ", not " + Text(size->second) + " (content " +
                     Text(Content(s.name)) + ", the user's extra " + Text(extra_[s.name]) + ")");
            }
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
            case Act::State:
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
                expected.insert(expected.end(), quitStack_.begin(), quitStack_.end());
                break;
            case Act::Start:
                expected = Names(after);
                break;
            default:
                break;
        }
        // A frame that comes on top leaves the minimised ones below every other, as the area lowers
        // them.
        if (step.act != Act::Close && !expected.empty())
            std::stable_partition(expected.begin(), expected.end() - 1,
                                  [&](const std::string& name) { return state_[name] == FrameState::Minimised; });
        if (Names(after) != expected) fail("the stacking is not what the step makes it");
        // A first start shows every title bar whole.
        if (firstStart)
            for (size_t k = 0; k < after.stack.size(); ++k) {
                std::vector<Rect> above;
                for (size_t j = k + 1; j < after.stack.size(); ++j) above.push_back(after.stack[j].rect);
                const Rect title = TitleOf(after.stack[k].rect);
                if (PixelsSeen(title, after.area, above) != PixelsSeen(title, after.area, {}))
                    fail("at the first start a frame covers part of " + after.stack[k].name + "'s title bar");
            }
    }

private:
    // Whether the title bar of a frame at R has its full height and a quarter of its width inside
    // an area of Area.
    static bool Reachable(const Rect& r, Size area) {
        const int wide = std::min(r.x + r.width, area.width) - std::max(r.x, 0);
        return r.y >= 0 && r.y + kTitleBar <= area.height && AQuarter(wide, r.width);
    }
    // Whether a frame at R stands at the limit where its title bar is in reach: one pixel further
    // out in some direction it would not be.
    static bool AtTheLimit(const Rect& r, Size area) {
        for (const Point by : {Point{1, 0}, Point{-1, 0}, Point{0, 1}, Point{0, -1}})
            if (!Reachable({r.x + by.x, r.y + by.y, r.width, r.height}, area)) return true;
        return false;
    }
    // Whether a minimised frame at R is a title bar in a row at the bottom of an area of Area: no
    // higher than a title bar, wholly inside, its bottom a whole number of bars above the area's.
    static bool ABar(const Rect& r, Size area) {
        return r.height > 0 && r.height <= kTitleBar && r.x >= 0 && r.y >= 0 && r.x + r.width <= area.width &&
               r.y + r.height <= area.height && (area.height - r.y - r.height) % r.height == 0;
    }
    // The coordinate nearest At where a frame Extent long lies wholly inside an area Room long; where
    // it does not fit, the nearest where the area shows as much of it as it can.
    static int Nearest(int at, int extent, int room) {
        const int last = room - extent;
        return std::clamp(at, std::min(0, last), std::max(0, last));
    }
    static Size Plus(Size a, Size b) { return {a.width + b.width, a.height + b.height}; }
    static std::string Text(Point p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
    static std::string Text(Size s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }
    static std::vector<std::string> Names(const Layout& l) {
        std::vector<std::string> names;
        for (const Seen& s : l.stack) names.push_back(s.name);
        return names;
    }
    // What the window of Name asks for now: what the last content step said, else its first size.
    Size Content(const std::string& name) const {
        if (const auto it = content_.find(name); it != content_.end()) return it->second;
        const ProgramFrame* frame = ProgramFrameNamed(name);
        return frame ? frame->size : Size{};
    }

    std::map<std::string, Point> place_;    // where the user last put each frame, else where it first stood
    std::map<std::string, Size> content_;   // what each window's content asks for
    std::map<std::string, Size> extra_;     // the user's extra over it
    std::map<std::string, Size> size_;      // the size each frame must have
    bool measured_ = false;                 // the content steps say no sizes: the windows' own measure
    std::set<std::string> unmeasured_;      // frames minimised or maximised at such a step
    std::map<std::string, FrameState> state_;  // the state each frame must be in
    bool untouched_ = false;                // a first start, and no step of the user's since
    std::vector<std::string> quitStack_;
    std::set<std::string> open_;            // the windows the user has open
    std::set<std::string> cut_;             // the frames the last start cut to the largest area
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
